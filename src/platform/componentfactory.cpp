#include "platform/componentfactory.h"

#include "platform/library.h"
#include "platform/settings.h"

#include <map>
#include <mutex>

namespace platform {
namespace {

QString classesValue(const QString& key)
{
    return Settings(QStringLiteral("HKCR")).value(key + QStringLiteral("/.")).toString();
}

/// Objects may live until the process ends, and their code must too.
void keepLoaded(const QString& name, const Library& library)
{
    static auto& libraries = *new std::map<QString, Library>;
    static std::mutex mutex;

    const std::lock_guard lock(mutex);
    libraries.emplace(name, library);
}

} // namespace

ComponentPtr<IComponent> createComponent(const Guid& classId)
{
    const QString id = QString::fromStdString(classId.toString());
    const QString name = classesValue(QStringLiteral("CLSID/%1/InprocServer32").arg(id));
    const auto library = Library::load(name);
    if (!library)
        return {};

    auto* create = library->function<decltype(kavrelCreateComponent)>("kavrelCreateComponent");
    if (!create)
        return {};

    keepLoaded(name, *library);
    return ComponentPtr<IComponent>(create(classId));
}

ComponentPtr<IComponent> createComponent(const QString& progId)
{
    const auto classId = Guid::parse(classesValue(progId + QStringLiteral("/CLSID")).toStdString());
    return classId ? createComponent(*classId) : ComponentPtr<IComponent>();
}

} // namespace platform
