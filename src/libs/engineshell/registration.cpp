/*
 * Writes and removes the registry entries that make an engine library known: its component class,
 * its key among the supported applications and, where the descriptor names one, a messaging value.
 * Both public functions take the names from the library and its descriptor, and both end with the
 * descriptor's own hook if it has one. They look at no step's result, so a step that reports
 * failure does not hold up the next.
 */
#include "engineshell/registration.h"

#include "engineshell/enginelibrary.h"

#include "platform/componentfactory.h"
#include "platform/registry.h"

namespace engineshell {

namespace {

const QString kThreadingModel = u"Apartment"_qs;
const QString kSupportedAppsTemplate =
    u"SOFTWARE\\%COMPANY%\\%PRODUCT%\\Settings\\SupportedApps"_qs;
const QString kStopPrefix = u"SOFTWARE"_qs;
const QString kMapiApplicationsKey =
    u"SOFTWARE\\Microsoft\\Windows Messaging Subsystem\\MSMapiApps"_qs;
const QString kMapiProvider = u"Microsoft Outlook"_qs;
const QString kDescriptionValue = u"Description"_qs;

QString supportedAppsKey(CEngineLibrary& library)
{
    return library.environment().ExpandCompanyProduct(kSupportedAppsTemplate);
}

bool registerClass(CEngineLibrary& library)
{
    platform::ClassRegistration registration;
    registration.classId = library.classId();
    registration.progId = library.progId();
    registration.library = library.descriptor().libraryName;
    registration.threadingModel = kThreadingModel;
    return platform::registerClass(registration);
}

void registerSupportedApp(CEngineLibrary& library)
{
    const platform::Registry machine = platform::Registry::machine();
    const QString key = supportedAppsKey(library) + u'\\' + library.descriptor().engineKey;
    machine.createKey(key);
    // The description is optional: without a text the key still stands, since it was created
    // before.
    const QString description = library.string(library.descriptor().descriptionString);
    if (!description.isEmpty())
        machine.setString(key, kDescriptionValue, description);
}

bool isEmptyKey(const platform::Registry& registry, const QString& key)
{
    return registry.subkeys(key).isEmpty() && registry.valueNames(key).isEmpty();
}

/// Deletes the key and each key above it while it is empty, down to the stop prefix, which
/// stays. Nothing outside the prefix is touched.
void removeKeyAndEmptyParents(const platform::Registry& registry, QString key)
{
    if (!key.startsWith(kStopPrefix, Qt::CaseInsensitive))
        return;
    // From "SOFTWARE\A\B\Settings\SupportedApps" the walk goes to "SOFTWARE\A\B\Settings" and so
    // on, and the length test ends it at "SOFTWARE". A key that is absent or still holds something
    // ends it earlier, and the keys above are then not looked at.
    while (key.size() > kStopPrefix.size() && registry.hasKey(key) && isEmptyKey(registry, key)) {
        registry.removeKey(key);
        key.truncate(key.lastIndexOf(u'\\'));
    }
}

void unregisterSupportedApp(CEngineLibrary& library)
{
    const platform::Registry machine = platform::Registry::machine();
    const QString parent = supportedAppsKey(library);
    // The engine's own key has to go first: while it exists its parent has a sub-key, and the walk
    // upwards would stop at once.
    machine.removeKey(parent + u'\\' + library.descriptor().engineKey);
    removeKeyAndEmptyParents(machine, parent);
}

void setMapiValue(CEngineLibrary& library, bool registering)
{
    const QString& name = library.descriptor().mapiValueName;
    if (name.isEmpty())
        return;
    const platform::Registry machine = platform::Registry::machine();
    if (registering)
        machine.setString(kMapiApplicationsKey, name, kMapiProvider);
    else if (machine.hasKey(kMapiApplicationsKey))
        machine.removeValue(kMapiApplicationsKey, name);
}

} // namespace

std::int32_t RegisterEngine(CEngineLibrary& library)
{
    registerClass(library);
    registerSupportedApp(library);
    setMapiValue(library, true);
    if (library.descriptor().registerOwn)
        library.descriptor().registerOwn(true);
    return 0;
}

std::int32_t UnregisterEngine(CEngineLibrary& library)
{
    unregisterSupportedApp(library);
    platform::unregisterClass(library.classId(), library.progId());
    setMapiValue(library, false);
    // The hook gets false here and true when registering, so one function serves both directions.
    if (library.descriptor().registerOwn)
        library.descriptor().registerOwn(false);
    return 0;
}

} // namespace engineshell
