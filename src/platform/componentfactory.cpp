#include "platform/componentfactory.h"

#include "platform/automation/localserver.h"
#include "platform/event.h"
#include "platform/folders.h"
#include "platform/library.h"
#include "platform/registry.h"
#include "platform/registrystore.h"
#include "platform/settings.h"

#include <QProcess>

#include <map>
#include <memory>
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

using CreateFunction = decltype(kavrelCreateComponent);

/// The function that makes the objects of the classes of the library `name`, which stays loaded;
/// null when the library cannot be used.
CreateFunction* loadCreateFunction(const QString& name)
{
    const auto library = Library::load(name);
    if (!library)
        return nullptr;
    auto* create = library->function<CreateFunction>("kavrelCreateComponent");
    if (create)
        keepLoaded(name, *library);
    return create;
}

/// Where the registry says that a class lives.
struct ClassPlace
{
    QString library;
    QString program;
    /// The library's, once it was loaded.
    CreateFunction* create = nullptr;
};

ClassPlace lookUpClass(const Guid& classId)
{
    const QString id = QString::fromStdString(classId.toString());
    return {classesValue(QStringLiteral("CLSID/%1/InprocServer32").arg(id)),
            classesValue(QStringLiteral("CLSID/%1/LocalServer32").arg(id))};
}

/// The registry as far as a class's place could have changed: its file, and the writes to it.
struct RegistryState
{
    QString folder;
    std::uint32_t writesAnywhere = 0;
    std::uint32_t writesHere = 0;

    bool operator==(const RegistryState&) const = default;
};

/// The places of the classes made since the registry was last written, so that making many
/// objects of one class asks the registry once: a process that writes it, this one or another,
/// makes the next object of every class look its class up again.
class KnownClasses
{
public:
    static KnownClasses& instance()
    {
        static auto* known = new KnownClasses;
        return *known;
    }

    /// Where the class lives, from what was found before when the registry is as it was then.
    ClassPlace placeOf(const Guid& classId)
    {
        const RegistryState now = state();
        {
            const std::lock_guard lock(m_mutex);
            if (now != m_state) {
                m_places.clear();
                m_state = now;
            }
            if (const auto known = m_places.find(classId); known != m_places.end())
                return known->second;
        }
        ClassPlace place = lookUpClass(classId);
        if (!place.library.isEmpty())
            place.create = loadCreateFunction(place.library);
        // A library that cannot be used now is looked for again next time.
        if (place.library.isEmpty() || place.create) {
            const std::lock_guard lock(m_mutex);
            if (m_state == now)
                m_places.insert_or_assign(classId, place);
        }
        return place;
    }

private:
    /// Read before the classes are looked up, so that a write meanwhile is not missed.
    RegistryState state()
    {
        const QString folder = knownFolder(Folder::Config);
        const std::lock_guard lock(m_mutex);
        // The event of the writes lies in the folders of the root whose registry this is.
        if (!m_written || folder != m_eventFolder) {
            m_written = std::make_unique<NamedEvent>(kRegistryWrittenEvent);
            m_eventFolder = folder;
        }
        return {folder, m_written->generation(), registryWritesOfThisProcess()};
    }

    std::mutex m_mutex;
    std::unique_ptr<NamedEvent> m_written;
    QString m_eventFolder;
    RegistryState m_state;
    std::map<Guid, ClassPlace> m_places;
};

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

    const ClassPlace place = KnownClasses::instance().placeOf(classId);
    if (!place.library.isEmpty()) {
        reason = kLibraryUnusable;
        if (place.create)
            object = ComponentPtr<IComponent>(place.create(classId));
        if (object)
            reason = 0;
    } else if (!place.program.isEmpty()) {
        object = createInServer(classId, QProcess::splitCommand(place.program), reason);
    }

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
