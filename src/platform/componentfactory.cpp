#include "platform/componentfactory.h"

#include "platform/automation/localserver.h"
#include "platform/library.h"
#include "platform/registry.h"
#include "platform/settings.h"

#include <QProcess>

#include <map>
#include <mutex>

namespace platform {
namespace {

const QString kClasses = QStringLiteral("Software\\Classes");

QString classKey(const Guid& classId)
{
    return kClasses + QStringLiteral("\\CLSID\\") + QString::fromStdString(classId.toString());
}

/// The user's value before the machine's.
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

ComponentPtr<IComponent> createInProcess(const Guid& classId, const QString& name, HResult& failure)
{
    failure = kLibraryUnusable;
    const auto library = Library::load(name);
    if (!library)
        return {};

    auto* create = library->function<decltype(kavrelCreateComponent)>("kavrelCreateComponent");
    if (!create)
        return {};

    keepLoaded(name, *library);
    ComponentPtr<IComponent> object(create(classId));
    if (object)
        failure = 0;
    return object;
}

/// A ProgID is one key's name: anything else would reach other keys.
bool isProgId(const QString& progId)
{
    return !progId.isEmpty() && !progId.contains(u'\\');
}

/// The form that QProcess::splitCommand() reads back.
QString commandLine(const QString& program, const QStringList& arguments)
{
    QStringList words;
    for (const QString& word : QStringList{program} + arguments) {
        const bool plain = !word.isEmpty() && !word.contains(u' ') && !word.contains(u'"');
        QString quoted = word;
        words << (plain ? word : u'"' + quoted.replace(u'"', QStringLiteral("\"\"\"")) + u'"');
    }
    return words.join(u' ');
}

bool isEmptyKey(const Registry& registry, const QString& key)
{
    return registry.subkeys(key).isEmpty() && registry.valueNames(key).isEmpty();
}

/// Removes `key`, then each parent up to `top` that holds nothing else.
bool removeWithEmptyParents(const Registry& registry, QString key, const QString& top)
{
    bool removed = registry.removeKey(key);
    while (key.size() > top.size() && key.startsWith(top, Qt::CaseInsensitive)) {
        key.truncate(key.lastIndexOf(u'\\'));
        if (!registry.hasKey(key) || !isEmptyKey(registry, key))
            break;
        removed = registry.removeKey(key) && removed;
    }
    return removed;
}

/// Where the class lives: one library or one program.
bool namesOnePlace(const ClassRegistration& registration)
{
    return registration.library.isEmpty() != registration.program.isEmpty();
}

} // namespace

ComponentPtr<IComponent> createComponent(const Guid& classId, HResult* failure)
{
    HResult reason = REGDB_E_CLASSNOTREG;
    ComponentPtr<IComponent> object;

    const QString id = QString::fromStdString(classId.toString());
    const QString library = classesValue(QStringLiteral("CLSID/%1/InprocServer32").arg(id));
    const QString program = classesValue(QStringLiteral("CLSID/%1/LocalServer32").arg(id));
    if (!library.isEmpty())
        object = createInProcess(classId, library, reason);
    else if (!program.isEmpty())
        object = createInServer(classId, QProcess::splitCommand(program), reason);

    if (failure)
        *failure = object ? 0 : reason;
    return object;
}

ComponentPtr<IComponent> createComponent(const QString& progId, HResult* failure)
{
    const auto classId = Guid::parse(classesValue(progId + QStringLiteral("/CLSID")).toStdString());
    if (classId && isProgId(progId))
        return createComponent(*classId, failure);
    if (failure)
        *failure = REGDB_E_CLASSNOTREG;
    return {};
}

bool registerClass(const ClassRegistration& registration)
{
    if (!isProgId(registration.progId) || !namesOnePlace(registration))
        return false;

    const Registry user = Registry::user();
    const QString key = classKey(registration.classId);
    const QString id = QString::fromStdString(registration.classId.toString());
    bool stored = user.removeKey(key + QStringLiteral("\\InprocServer32"))
                  && user.removeKey(key + QStringLiteral("\\LocalServer32"))
                  && user.setString(key + QStringLiteral("\\ProgID"), {}, registration.progId)
                  && user.setString(
                      kClasses + u'\\' + registration.progId + QStringLiteral("\\CLSID"), {}, id);

    if (!registration.library.isEmpty()) {
        const QString server = key + QStringLiteral("\\InprocServer32");
        stored = stored && user.setString(server, {}, registration.library);
        if (!registration.threadingModel.isEmpty())
            stored = stored
                     && user.setString(server, QStringLiteral("ThreadingModel"),
                                       registration.threadingModel);
    } else {
        stored = stored
                 && user.setString(key + QStringLiteral("\\LocalServer32"), {},
                                   commandLine(registration.program, registration.arguments));
    }
    return stored;
}

bool unregisterClass(const Guid& classId, const QString& progId)
{
    const Registry user = Registry::user();
    const QString key = classKey(classId);

    bool removed = true;
    for (const char* below : {"InprocHandler32", "LocalServer32", "InprocServer32", "ProgID"})
        removed = user.removeKey(key + u'\\' + QLatin1String(below)) && removed;
    removed = removeWithEmptyParents(user, key, kClasses) && removed;

    if (isProgId(progId)) {
        const QString progIdKey = kClasses + u'\\' + progId;
        removed = user.removeKey(progIdKey + QStringLiteral("\\CLSID")) && removed;
        removed = removeWithEmptyParents(user, progIdKey, kClasses) && removed;
    }
    return removed;
}

} // namespace platform
