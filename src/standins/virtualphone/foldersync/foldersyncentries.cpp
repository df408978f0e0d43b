// Folder synchronisation (FSyncAPI).

#include "phone/api/conversions.h"
#include "phone/api/foldersync.h"
#include "virtualphone/core/entry.h"
#include "virtualphone/foldersync/pcside.h"
#include "virtualphone/foldersync/phoneside.h"
#include "virtualphone/foldersync/synchronizer.h"

using namespace phone;
using namespace virtualphone;
using namespace virtualphone::foldersync;

namespace {

// Allocated and never deleted, so that a call arriving while the process tears down its statics
// still finds it.
Family& family = *new Family;

// The member pointer picks which list of the session is changed, so that the four session
// registrations share one handle lookup.
template<typename Listener>
Code registerOn(FolderSyncHandle session, ListenerList<Listener> FolderSyncSession::*listeners,
                std::uint32_t action, Listener listener)
{
    return family.with<FolderSyncSession>(session, [&](FolderSyncSession& found) {
        return (found.*listeners).apply(action, listener);
    });
}

// Opens the folder behind an item. A PC folder ignores the serial, while a phone folder cannot do
// without one. PcSide gives no reason when it fails, so that becomes ESARV_INVALID_PARAMETER;
// PhoneSide's own error is passed on.
Result<std::unique_ptr<FolderSide>> openSide(std::uint32_t kind, const QString& serial,
                                             const QString& folder)
{
    if (kind == kFolderSyncPcItem) {
        auto side = PcSide::create(folder);
        if (!side)
            return ESARV_INVALID_PARAMETER;
        return std::unique_ptr<FolderSide>(std::move(side));
    }
    if (kind != kFolderSyncPhoneItem || serial.isEmpty())
        return ESARV_INVALID_PARAMETER;
    auto side = PhoneSide::open(serial, folder);
    if (!side)
        return side.error();
    return std::unique_ptr<FolderSide>(std::move(*side));
}

} // namespace

VIRTUALPHONE_ENTRY(FSyncAPI_Initialize)(std::uint32_t, void*)
{
    return family.initialize();
}

VIRTUALPHONE_ENTRY(FSyncAPI_Terminate)(void*)
{
    return family.terminate();
}

VIRTUALPHONE_ENTRY(FSyncAPI_GetAPIVersion)(std::uint32_t* version)
{
    if (!version)
        return ESARV_INVALID_POINTER;
    *version = kFolderSyncApiVersion;
    return SARV_OK;
}

VIRTUALPHONE_ENTRY(DAOpenFolderSync)(std::uint32_t, FolderSyncHandle* session)
{
    if (!session)
        return ESARV_INVALID_POINTER;
    *session = family.open<FolderSyncHandle>(std::make_shared<FolderSyncSession>());
    return SARV_OK;
}

VIRTUALPHONE_ENTRY(DACloseFolderSync)(FolderSyncHandle session)
{
    return family.close<FolderSyncSession>(session);
}

VIRTUALPHONE_ENTRY(FolderSyncRegisterNotificationIF)
(FolderSyncHandle session, std::uint32_t action, IFolderSyncNotify* listener)
{
    return registerOn(session, &FolderSyncSession::notifiers, action, listener);
}

VIRTUALPHONE_ENTRY(FolderSyncRegisterFolderFilterIF)
(FolderSyncHandle session, std::uint32_t action, IFolderSyncFileFilter* filter)
{
    return registerOn(session, &FolderSyncSession::folderFilters, action, filter);
}

VIRTUALPHONE_ENTRY(FolderSyncRegisterFileFilterIF)
(FolderSyncHandle session, std::uint32_t action, IFolderSyncFileFilter* filter)
{
    return registerOn(session, &FolderSyncSession::fileFilters, action, filter);
}

VIRTUALPHONE_ENTRY(FolderSyncRegisterConflictResolverIF)
(FolderSyncHandle session, std::uint32_t action, IFolderSyncConflictResolver* resolver)
{
    return registerOn(session, &FolderSyncSession::resolvers, action, resolver);
}

VIRTUALPHONE_ENTRY(FolderSyncItemCreate)
(FolderSyncHandle session, std::uint32_t kind, const char16_t* serial, const char16_t* folder,
 FolderSyncItemHandle* item)
{
    // Checked before all else, as the handle is cleared next: every later failure then leaves the
    // caller a null item and not an old value.
    if (!item)
        return ESARV_INVALID_POINTER;
    *item = nullptr;
    // The session must exist, but the item is not bound to it: it gets a handle of its own in the
    // family, and its kind, side and paths are all it is made from.
    if (!family.find<FolderSyncSession>(session))
        return ESARV_INVALID_HANDLE;
    if (!folder)
        return ESARV_INVALID_POINTER;
    // A null serial counts as an empty one, which openSide() accepts for a PC folder and refuses
    // for a phone.
    const QString serialText = serial ? fromWide(serial) : QString();
    auto side = openSide(kind, serialText, fromWide(folder));
    if (!side)
        return side.error();
    *item = family.open<FolderSyncItemHandle>(
        std::make_shared<FolderSyncItem>(kind, std::move(*side), serialText, fromWide(folder)));
    return SARV_OK;
}

VIRTUALPHONE_ENTRY(FolderSyncItemClose)(FolderSyncItemHandle item)
{
    return family.close<FolderSyncItem>(item);
}

// Listeners for deletions belong to an item, not to the session, so source and target can each
// have their own; folders and files are kept in separate lists.
VIRTUALPHONE_ENTRY(FolderSyncItemRegisterFolderPreDeleteIF)
(FolderSyncItemHandle item, std::uint32_t action, IFolderSyncPreDeleteAction* listener)
{
    return family.with<FolderSyncItem>(
        item, [&](FolderSyncItem& found) { return found.folderPreDelete.apply(action, listener); });
}

VIRTUALPHONE_ENTRY(FolderSyncItemRegisterFilePreDeleteIF)
(FolderSyncItemHandle item, std::uint32_t action, IFolderSyncPreDeleteAction* listener)
{
    return family.with<FolderSyncItem>(
        item, [&](FolderSyncItem& found) { return found.filePreDelete.apply(action, listener); });
}

// Runs one synchronisation between two open items and returns its code. All three handles are
// resolved first, then the kinds and the option are checked, and only then is the session's lock
// taken.
VIRTUALPHONE_ENTRY(FolderSyncSynchronize)
(FolderSyncHandle session, FolderSyncItemHandle source, FolderSyncItemHandle target,
 std::uint32_t option, std::uint32_t, FolderSyncStatistics* statistics)
{
    const auto found = family.find<FolderSyncSession>(session);
    const auto from = family.find<FolderSyncItem>(source);
    const auto to = family.find<FolderSyncItem>(target);
    if (!found || !from || !to)
        return ESARV_INVALID_HANDLE;
    // openSide() lets only two kinds through, so unequal kinds mean one PC folder and one phone
    // folder. Either may be the source: phone to PC is as valid as PC to phone, but PC to PC is
    // refused.
    if (from->kind() == to->kind() || (option != kFolderSyncTwoWay && option != kFolderSyncOneWay))
        return ESARV_INVALID_PARAMETER;
    // Held until the function returns, so a second run on the same session waits for this one. The
    // lock is the session's own, so it does not hold back runs on another session.
    const std::lock_guard running(found->running);
    // The run counts into a local, which lets the caller pass null for the statistics.
    FolderSyncStatistics counted;
    const Code code = Synchronizer(*found, *from, *to, option == kFolderSyncTwoWay).run(counted);
    // Copied whatever the code was, so a run that failed still reports what it had counted up to
    // then.
    if (statistics) {
        statistics->files = counted.files;
        statistics->folders = counted.folders;
    }
    return code;
}
