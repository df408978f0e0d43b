/*
 * Carries one synchronisation from the profile to its result code. RunFolderSynchronisation
 * attaches the progress sink and loads the profile; runWithProfile derives the direction, makes
 * both folders, may ask about a large PC folder, and has the layer run in a session built by
 * SessionSteps. The callback object outlives that session, whose steps are undone in reverse
 * before the outcome is reported. A result of 0 means success, and a nonzero one from loading,
 * folder making or the question keeps the layer from starting. One ISynchProgress3 carries the
 * reports and may be unattached, while questions move to the window's thread.
 */
#include "folderrun.h"

#include "sync/fenlow/dialogs/messageboxoptions.h"
#include "sync/fenlow/module/fenlowapp.h"
#include "sync/fenlow/run/callbackinterface.h"
#include "sync/fenlow/run/foldertools.h"
#include "sync/fenlow/run/operationtexts.h"

#include "syncmodel/progress/messagepumping.h"
#include "syncmodel/progress/synchprogress.h"
#include "syncmodel/setup/filefoldersetup.h"
#include "syncmodel/setup/synchsetup.h"

#include "syncapi/synchu.h"

#include "phone/api/foldersync.h"

#include "platform/componentfactory.h"
#include "platform/registry.h"
#include "platform/resources/formatmessage.h"
#include "platform/threads/callonthread.h"

#include <QFileInfo>

#include <chrono>
#include <functional>
#include <type_traits>
#include <vector>

namespace fenlow {
namespace {

constexpr int kFilesAndFolders = 16;
// Shares its number with kErrorEntry but is a stage, not a log entry type; the two must not be
// swapped.
constexpr std::int16_t kRunStage = 8;
constexpr std::int16_t kPreviousStage = 7;
constexpr std::int16_t kErrorEntry = 8;
constexpr std::int16_t kConfigurationEntry = 12;
// A bit mask: readRecords tests this one bit of the logging level and ignores the others.
constexpr std::uint16_t kSetupDumpLevel = 0x8000;

// A negative code like a real failure, so runWithProfile has to turn it into 0 before it tests the
// result.
constexpr phone::Code kPhoneFolderExists = phone::Code(0x80500004u);
constexpr phone::Code kPhoneMemoryFull = phone::Code(0x80300001u);
// 10485760 bytes; a folder of exactly this size is still accepted without a question.
constexpr std::uint64_t kLargeFolderBytes = 10ull * 1024 * 1024;

constexpr int kCaptionString = 20000;
constexpr int kRunTitleString = 20127;
constexpr int kPhoneFolderFailedString = 20143;
constexpr int kMemoryFullString = 20145;
constexpr int kMemoryFullFolderString = 20146;
constexpr int kLargeFolderString = 20147;
constexpr int kLargeFolderQuestionString = 20148;
constexpr int kNoPhoneLocationString = 20157;
constexpr int kDoNotAskString = 20710;
constexpr int kHelpTopic = 1033;

// The registry value that silences the large-folder question: missing or 0 asks, any other number
// does not.
const QString kWarnLargeBriefcase = u"FFWarnLargeBriefcase"_qs;

/// What the run takes from the profile.
struct Profile
{
    // Comes from the main stream, and the folders below from the first external engine's; the run
    // needs both.
    syncmodel::CSynchSetup synch;
    syncmodel::CFileFolderSetup folders;
};

/// The derived choices of a run.
struct Direction
{
    bool oneWay = false;
    // Matters in a two-way run too, where it still decides which folder the layer is given as
    // source.
    bool pcIsSource = true;
    // Phrased as source or target, so it is right only together with pcIsSource.
    ConflictPolicy policy = kPolicyNeutral;
};

// Mode 0 gives two-way with the PC as source, mode 1 one-way from the phone, mode 2 one-way from
// the PC. The conflict mode names a device, while the layer wants source or target, so it is
// translated last: with mode 1 the phone is the source, and conflict mode 0 becomes
// kPolicySourceWins; with mode 0 or 2 it becomes kPolicyTargetWins.
Direction directionOf(const syncmodel::CSynchSetup& setup)
{
    Direction direction;
    const std::uint16_t mode = setup.GetDataSynchMode(kFilesAndFolders);
    direction.oneWay = mode != 0;
    // The phone is the profile's application 0: bit 0 runs from it to the PC.
    direction.pcIsSource = (mode & 1) == 0;
    switch (setup.GetDataConflictMode(kFilesAndFolders)) {
    case 0: // the phone wins
        direction.policy = direction.pcIsSource ? kPolicyTargetWins : kPolicySourceWins;
        break;
    case 1: // the PC wins
        direction.policy = direction.pcIsSource ? kPolicySourceWins : kPolicyTargetWins;
        break;
    default:
        direction.policy = kPolicyNeutral;
        break;
    }
    return direction;
}

void logDump(syncmodel::ISynchProgress3& progress, syncmodel::CBaseSetup& setup,
             const QString& title)
{
    QString dump;
    setup.Dump(&dump, true);
    if (!dump.isEmpty())
        progress.LogEx(kConfigurationEntry, 0, 0, 0, title, dump, QString());
}

/// Reads both records from the opened profile: false when either cannot be read. A main block
/// that is missing, unreadable or new would run with zeroed settings, two-way whatever the user
/// chose, so it counts as unreadable.
bool readRecords(ISynchU& synchronizer, syncmodel::ISynchProgress3& progress, Profile& profile)
{
    // Either stream may come back null, which the tests below count as unreadable. Each Load is
    // reached only with a stream to load from.
    platform::IComponent* main = synchronizer.ReadSetup(std::int16_t(SetupStream::Main));
    platform::IComponent* files =
        synchronizer.ReadSetup(std::int16_t(SetupStream::FirstExternalEngine));
    // The version is tested last because it means something only after Load has filled the record;
    // 0 marks a block that holds no saved settings.
    const bool mainRead = main && profile.synch.Load(main) >= 0 && profile.synch.GetVersion() != 0;
    const bool filesRead = files && profile.folders.Load(files) >= 0;
    if (!mainRead || !filesRead)
        return false;
    // Dumped only once both records are loaded. The main block is added only for a profile that
    // synchronises files alone.
    if ((CFenlowApp::instance().loggingLevel() & kSetupDumpLevel) != 0) {
        if (profile.synch.IsFilesOnly())
            logDump(progress, profile.synch, u"Synch Setup (FF Control)"_qs);
        logDump(progress, profile.folders, u"File and Folder Setup (FF Control)"_qs);
    }
    return true;
}

/// Reads the profile through the synchronizer: 0, or the run's end with an error entry.
std::int32_t loadProfile(const FolderRunContext& context, syncmodel::ISynchProgress3& progress,
                         Profile& profile)
{
    CFenlowApp& application = CFenlowApp::instance();
    auto synchronizer = platform::createComponent(application.environment().ExpandProgID(
                                                      QString::fromUtf16(kSynchUProgId)))
                            .as<ISynchU>();
    // Opening a missing profile would create an empty one: the run ends without it instead.
    bool read = false;
    // Both conditions come before Init, so a missing file is neither opened nor created. Term
    // below is paired with Init even when Init failed.
    if (synchronizer && QFileInfo(context.taskPath).isFile()) {
        if (synchronizer->Init(context.taskPath, context.taskWindow) >= 0)
            read = readRecords(*synchronizer.get(), progress, profile);
        synchronizer->Term();
    }
    if (read)
        return 0;
    // One exit for every way of failing here: no synchronizer, no file, a failed Init or an
    // unreadable record. All give the same code as a declined question.
    ReportFolderSyncError(&progress, kFunctionRun, std::uint32_t(kRunDeclined));
    return kRunDeclined;
}

// Joins two texts with a blank line: what could not be made, then the reason behind the code. An
// empty location has a text of its own, as there is no name to insert. The detail travels apart,
// as the entry's third text.
void reportPhoneFolderError(syncmodel::ISynchProgress3& progress, const QString& phoneLocation,
                            phone::Code code)
{
    CFenlowApp& application = CFenlowApp::instance();
    QString message =
        phoneLocation.isEmpty()
            ? application.string(kNoPhoneLocationString)
            : platform::formatMessage(application.string(kPhoneFolderFailedString), phoneLocation);
    QString errorMessage;
    QString detail;
    ConnectivityErrorTexts(std::uint32_t(code), errorMessage, &detail);
    message += u"\n\n"_qs + errorMessage;
    if (progress.IsAttached())
        progress.LogEx(kErrorEntry, 1, 0, 0, application.string(kRunTitleString), message, detail);
}

/// Runs a question on the task window's thread, where the user's windows live.
int askOnWindowThread(const FolderRunContext& context, const std::function<int()>& question)
{
    // Starts as No, and a call that cannot be delivered also answers No, so a question the user
    // did not see is not taken as consent. The question writes to this local by reference, which
    // relies on callOnThread returning only after it has run.
    int answer = syncdialogs::IDNO;
    if (!platform::callOnThread(context.questionThread, [&] { answer = question(); }))
        return syncdialogs::IDNO;
    return answer;
}

// The parent for message boxes, or 0 for none when the run reports nowhere. Callers fetch it on
// the run's thread before the question moves to the other one.
std::int32_t parentWindowOf(syncmodel::ISynchProgress3& progress)
{
    return progress.IsAttached() ? progress.GetParentWnd() : 0;
}

/// The large-folder question: false when the user declined.
bool acceptFolderSize(const FolderRunContext& context, syncmodel::ISynchProgress3& progress,
                      const QString& pcLocation)
{
    CFenlowApp& application = CFenlowApp::instance();
    const platform::Registry registry = platform::Registry::user();
    const QString key = application.environment().GetSettingsKey();
    const bool keyOpen = registry.createKey(key);
    // A key that cannot be opened means asking, since an earlier tick cannot be known.
    const bool warn = !keyOpen || registry.number(key, kWarnLargeBriefcase).value_or(0) == 0;
    // The registry answer is tested first because measuring walks the whole folder tree; a user
    // who silenced the question is spared that.
    if (!warn || GetFolderSize(pcLocation) <= kLargeFolderBytes)
        return true;

    const QString text =
        platform::formatMessage(u"\n%s\n\n%s", application.string(kLargeFolderString),
                                application.string(kLargeFolderQuestionString));
    const std::int32_t parent = parentWindowOf(progress);
    bool checked = false;
    const int answer = askOnWindowThread(context, [&] {
        return ShowMessageBoxOptions(parent, application.string(kCaptionString), text,
                                     application.string(kDoNotAskString), kStyleYesNo, &checked,
                                     kHelpTopic);
    });
    // The tick is stored whatever the answer, so after a No with the box ticked this run ends, but
    // later runs go ahead unasked.
    if (checked && keyOpen)
        registry.setNumber(key, kWarnLargeBriefcase, 1);
    return answer == syncdialogs::IDYES;
}

void logStatistics(syncmodel::ISynchProgress3& progress,
                   const phone::FolderSyncStatistics& statistics)
{
    if (!progress.IsAttached())
        return;
    // The argument order must match the five places in both formats, as nothing but position ties
    // them together. Counts of 12, 3, 1, 0 and 2 read "Unaffected: 12, New: 3, Modified: 1,
    // Conflicts: 0, Deleted: 2".
    const auto line = [](const char16_t* format, const phone::FolderSyncCounts& counts) {
        return platform::formatMessage(format, counts.unaffected, counts.added, counts.modified,
                                       counts.conflicts, counts.deleted);
    };
    progress.LogEx(kConfigurationEntry, 0, 0, 0, u"File Statistics"_qs,
                   line(u"File statistics:   Unaffected: %ld, New: %ld, Modified: %ld, "
                        u"Conflicts: %ld, Deleted: %ld",
                        statistics.files),
                   QString());
    progress.LogEx(kConfigurationEntry, 0, 0, 0, u"Folder Statistics"_qs,
                   line(u"Folder statistics: Unaffected: %ld, New: %ld, Modified: %ld, "
                        u"Conflicts: %ld, Deleted: %ld",
                        statistics.folders),
                   QString());
}

/// The calls of the layer's session, each undone, innermost first, when a later one fails or
/// when the run is over.
class SessionSteps
{
public:
    explicit SessionSteps(syncmodel::ISynchProgress3& progress)
        : m_progress(progress)
    {}
    ~SessionSteps()
    {
        // Reverse order matters: listeners are unregistered while their item or session is still
        // open, items close before the session, and the layer is terminated last.
        for (auto undo = m_undo.rbegin(); undo != m_undo.rend(); ++undo)
            (*undo)();
    }

    /// Makes the call when every earlier one succeeded: false after a failure.
    bool step(int function, const std::function<phone::Code()>& call, std::function<void()> undo)
    {
        // Later calls use handles that earlier ones set, so after a failure nothing more is
        // called. That lets prepareSession list its steps without testing each one.
        if (m_result != 0)
            return false;
        const phone::Code code = call();
        // Only negative codes fail; a positive one counts as success and is not kept.
        if (code < 0) {
            m_result = code;
            ReportFolderSyncError(&m_progress, function, std::uint32_t(code));
            return false;
        }
        // Stored only after success, so a failed call is not itself undone. If registering the
        // folder filter fails, the notification is unregistered, the session closed and the layer
        // terminated, and no item is created.
        m_undo.push_back(std::move(undo));
        return true;
    }

    // 0 or the first failing step's negative code; later steps cannot overwrite it.
    std::int32_t result() const { return m_result; }

private:
    syncmodel::ISynchProgress3& m_progress;
    std::vector<std::function<void()>> m_undo;
    std::int32_t m_result = 0;
};

/// The two folders of a run.
struct RunFolders
{
    QString pc;
    QString phone;
    QString serial;
};

/// What the layer's session holds, each set by the step that makes it.
struct SessionHandles
{
    phone::FolderSyncHandle session = nullptr;
    phone::FolderSyncItemHandle pcItem = nullptr;
    phone::FolderSyncItemHandle phoneItem = nullptr;
};

// Points into the string's own null-terminated buffer, so the string must stay alive and unchanged
// while the pointer is in use.
const char16_t* wide(const QString& text)
{
    return reinterpret_cast<const char16_t*>(text.utf16());
}

/// The step that registers `listener` with the session or item `handle` through `registration`,
/// undone by unregistering it. `handle` is read when the step is made, once an earlier step set it.
template<typename Handle, typename Listener>
void registerListener(SessionSteps& steps, int function,
                      phone::Code (*registration)(Handle, std::uint32_t, Listener*),
                      const Handle& handle, std::type_identity_t<Listener>* listener)
{
    // The listener type is deduced from the registration function alone, so the callback object
    // converts to the one interface that function takes, and both lambdas pass the same converted
    // pointer. The handle is captured by reference because it is still null when the step is
    // described, so it must outlive the undo.
    steps.step(
        function, [=, &handle] { return registration(handle, phone::kRegister, listener); },
        [=, &handle] { registration(handle, phone::kUnregister, listener); });
}

/// The layer bound, its session opened with the callback object registered, and both folders
/// made its items, in the layer's order; the filter is both the folder and the file filter, and
/// only the PC's deletions are asked about.
void prepareSession(SessionSteps& steps, IFFCallbackInterface& callback, SessionHandles& handles,
                    const RunFolders& folders)
{
    using namespace phone;
    // The first step, hence the last undone: every call below needs the layer bound.
    steps.step(
        kFunctionInitialize, [] { return FSyncAPI_Initialize(kFolderSyncApiVersion); },
        [] { FSyncAPI_Terminate(); });
    // Fills handles.session, which the registrations and both items below read.
    steps.step(
        kFunctionOpen, [&] { return DAOpenFolderSync(0, &handles.session); },
        [&] { DACloseFolderSync(handles.session); });
    // Registered before the items exist, so the callback object is in place for whatever the layer
    // reports later.
    registerListener(steps, kFunctionNotification, FolderSyncRegisterNotificationIF,
                     handles.session, &callback);
    registerListener(steps, kFunctionFolderFilter, FolderSyncRegisterFolderFilterIF,
                     handles.session, &callback);
    registerListener(steps, kFunctionFileFilter, FolderSyncRegisterFileFilterIF, handles.session,
                     &callback);
    registerListener(steps, kFunctionConflictResolver, FolderSyncRegisterConflictResolverIF,
                     handles.session, &callback);
    // Must come before the two deletion listeners, which register with this item rather than with
    // the session. The PC item has no serial number.
    steps.step(
        kFunctionItemCreate,
        [&] {
            return FolderSyncItemCreate(handles.session, kFolderSyncPcItem, nullptr,
                                        wide(folders.pc), &handles.pcItem);
        },
        [&] { FolderSyncItemClose(handles.pcItem); });
    registerListener(steps, kFunctionFolderPreDelete, FolderSyncItemRegisterFolderPreDeleteIF,
                     handles.pcItem, &callback);
    registerListener(steps, kFunctionFilePreDelete, FolderSyncItemRegisterFilePreDeleteIF,
                     handles.pcItem, &callback);
    // Carries the serial number that selects the phone. A failure here is reported under the same
    // function as the PC item's.
    steps.step(
        kFunctionItemCreate,
        [&] {
            return FolderSyncItemCreate(handles.session, kFolderSyncPhoneItem, wide(folders.serial),
                                        wide(folders.phone), &handles.phoneItem);
        },
        [&] { FolderSyncItemClose(handles.phoneItem); });
}

struct FolderSyncOutcome
{
    std::int32_t result = 0;
    phone::FolderSyncStatistics statistics;
};

/// The layer's run in the prepared session, then the wait for its last notification, which may
/// come through the thread's queue.
FolderSyncOutcome synchronise(const SessionHandles& handles, IFFCallbackInterface& callback,
                              const Direction& direction)
{
    using namespace phone;
    FolderSyncOutcome outcome;
    // The same flag shaped the conflict policy, so the roles given here must follow it in two-way
    // runs as well, or the wrong side would win conflicts.
    const FolderSyncItemHandle source = direction.pcIsSource ? handles.pcItem : handles.phoneItem;
    const FolderSyncItemHandle target = direction.pcIsSource ? handles.phoneItem : handles.pcItem;
    const std::uint32_t option = direction.oneWay ? kFolderSyncOneWay : kFolderSyncTwoWay;
    outcome.result =
        FolderSyncSynchronize(handles.session, source, target, option, 0, &outcome.statistics);
    // The budget is an atomic in the callback object, lowered by one for each wait: 100 waits of
    // 100 ms come to about ten seconds if nothing else lowers it. The session must stay open
    // meanwhile, or a late notification would have no listener.
    while (callback.waitBudget() >= 1) {
        syncmodel::WaitAndPumpMessages(std::chrono::milliseconds(100));
        callback.spendWait();
    }
    return outcome;
}

FolderSyncOutcome synchroniseFolders(syncmodel::ISynchProgress3& progress,
                                     IFFCallbackInterface& callback, const Direction& direction,
                                     const RunFolders& folders)
{
    // Declared before the steps so that it is destroyed after them: the undo calls read these
    // handles by reference.
    SessionHandles handles;
    SessionSteps steps(progress);
    prepareSession(steps, callback, handles, folders);
    // The steps that did succeed are undone as this returns. The statistics stay unfilled, which
    // is harmless because they are logged only for result 0.
    if (steps.result() != 0)
        return {steps.result(), {}};
    return synchronise(handles, callback, direction);
}

void finishFolderSync(const FolderRunContext& context, syncmodel::ISynchProgress3& progress,
                      const FolderSyncOutcome& outcome, const RunFolders& folders)
{
    CFenlowApp& application = CFenlowApp::instance();
    // The phone location is remembered after success and after a full phone memory, but after no
    // other failure.
    if (outcome.result == 0) {
        RememberBriefcase(folders.serial, folders.phone);
        if (application.diagnostics())
            logStatistics(progress, outcome.statistics);
        return;
    }
    if (outcome.result == kPhoneMemoryFull) {
        RememberBriefcase(folders.serial, folders.phone);
        const QString text = platform::formatMessage(
            u"%s\n\n%s", application.string(kMemoryFullString),
            platform::formatMessage(application.string(kMemoryFullFolderString), folders.pc));
        const std::int32_t parent = parentWindowOf(progress);
        // The box has only an OK button, so its answer is dropped. The call still waits for the
        // user before the error is logged.
        askOnWindowThread(context, [&] {
            return ShowMessageBoxOptions(parent, application.string(kCaptionString), text,
                                         QString(), kStyleOk, nullptr, kHelpTopic);
        });
    }
    ReportFolderSyncError(&progress, kFunctionSynchronize, std::uint32_t(outcome.result));
}

std::int32_t runWithProfile(const FolderRunContext& context, syncmodel::ISynchProgress3& progress,
                            const Profile& profile)
{
    CFenlowApp& application = CFenlowApp::instance();
    if (progress.IsAttached()) {
        progress.SetStageText(-1, application.string(kRunTitleString));
        progress.SetStageComplete(kPreviousStage);
        // Gives the run's stage 300 units, of which 10 are shown as done before any folder is
        // touched.
        progress.SetStageRange(kRunStage, 0, 300);
        progress.SetStageValue(kRunStage, 0);
        progress.SetStageValue(kRunStage, 10);
    }

    const Direction direction = directionOf(profile.synch);
    const RunFolders folders{profile.folders.GetPCLocation(), profile.folders.GetPhoneLocation(),
                             profile.folders.GetSerialNumber()};
    // Made before the size question and the session's PC item, which both work on this folder.
    EnsureFolderExists(folders.pc);

    std::int32_t result = CreatePhoneFolder(folders.serial, folders.phone);
    // A folder from an earlier run, or a drive's root, is as good as one just made.
    if (result == kPhoneFolderExists)
        result = 0;
    if (result != 0)
        reportPhoneFolderError(progress, folders.phone, result);

    // Asked only when the PC is the source, which includes two-way runs. A one-way run from the
    // phone does not measure the folder.
    if (result == 0 && direction.pcIsSource && !acceptFolderSize(context, progress, folders.pc))
        result = kRunDeclined;

    if (result == 0) {
        // A disabled filter is passed as 0 whatever size the profile still holds.
        const std::uint32_t filter =
            profile.folders.GetFilterEnabled() ? std::uint32_t(profile.folders.GetFilterSize()) : 0;
        // Must outlive the session that calls it: synchroniseFolders unregisters it before
        // returning, and only then does this block destroy it.
        IFFCallbackInterface callback(context.sink, context.questionThread, folders.pc, filter,
                                      direction.pcIsSource, direction.policy);
        const FolderSyncOutcome outcome =
            synchroniseFolders(progress, callback, direction, folders);
        finishFolderSync(context, progress, outcome, folders);
        result = outcome.result;
    }
    // Reached by failed and declined runs as well, so the stage does not stay open.
    if (progress.IsAttached())
        progress.SetStageComplete(kRunStage);
    return result;
}

} // namespace

std::int32_t RunFolderSynchronisation(const FolderRunContext& context)
{
    // Comes first because readRecords tests the logging level to decide on the setup dumps.
    CFenlowApp::instance().refreshLoggingLevel();
    syncmodel::ISynchProgress3 progress(CFenlowApp::instance().abortClock());
    // Without a sink the object stays unattached, which is why its users ask IsAttached before
    // reporting.
    if (context.sink)
        progress.AttachDispatch(context.sink.get(), false);

    Profile profile;
    std::int32_t result = loadProfile(context, progress, profile);
    if (result == 0)
        result = runWithProfile(context, progress, profile);
    // Both outcomes pass here, so the sink is let go before the result is returned.
    progress.DetachDispatch();
    return result;
}

} // namespace fenlow
