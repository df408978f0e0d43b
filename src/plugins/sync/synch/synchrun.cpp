// One synchronisation: settings, progress sink, log path, engines, and the stage loop.

#include "codes.h"
#include "sync/synch/shadow/names.h"
#include "synch.h"
#include "synchapp.h"

#include "platform/componentfactory.h"

#include <QDir>
#include <QFileInfo>

#include <exception>

namespace synch {

namespace {

// Carries one synchronisation from the settings to the closed engines. runSynchronisation prepares
// settings, progress sink, log path, property maps and shadow, has the engines created where
// needed, and then lets runStages step through open, check, read, verify and write. m_Setup is
// shared by all of this and is loaded again after each engine's init. Progress driver, shadow and
// engines are members, and those already there are used again. Results follow one rule: 0 goes on,
// and a failure once recorded is not replaced by a later one.
constexpr int kStringNoSink = 1000;
constexpr int kStringNoEngine = 1001;
constexpr int kStringOpening = 1002;
constexpr int kStringClosing = 1007;
constexpr int kStringCaption = 1009;
constexpr int kStringNothingEnabled = 1031;
constexpr int kStringAllExcluded = 4032;

const QString kLogExtension = u".lml"_qs;

// The order of the stage loop, which is not the numbering of the progress display. There, opening
// and checking share stage 1, reading uses 2 and 3, writing completes 4 to 6, and closing is 7.
enum Stage { kOpenStage, kCheckStage, kReadStage, kVerifyStage, kWriteStage, kStageCount };
constexpr std::int16_t kCloseStage = 7;
constexpr std::int16_t kCancelledState = 3;
constexpr std::int16_t kWholeRun = -1;

bool isUsableFolder(const QString& folder)
{
    const QFileInfo info(folder);
    return info.exists() && info.isDir() && info.isWritable();
}

} // namespace

// The run needs an open settings file; the mode is only passed on, to end up in the sink's flags.
std::int32_t CSynch::Synchronise(std::int16_t mode)
{
    if (!IsOpen())
        return kFailure;
    auto timing = timed(u"CSynch"_qs, u"Synchronise"_qs);
    return runSynchronisation(mode);
}

std::int32_t CSynch::runSynchronisation(std::int16_t mode)
{
    CSynchApp& module = CSynchApp::instance();
    std::int32_t result = 0;
    // Set by runStages as soon as a stage begins. Engines are closed only then, so a run whose
    // engine init did not return 0 skips the closing.
    bool entered = false;
    // Failures belong to one run, so what an earlier run on this object left is cleared before
    // anything can fail.
    m_saveFailure = 0;
    m_failureNamed = false;
    m_watchedSink->forgetFailures();
    try {
        reloadSetup();
        // Dumped before checkLogPath may change the log file's path, but written further down,
        // once there is a log to take it. The dump is made only if the logging level asks for it.
        const QString loadedDump =
            (loggingLevel() & kSettingsSnapshots) ? dumpSetup(true) : QString();

        if (!m_pProgress && !makeProgressDriver()) {
            // The window given to Init receives messages but never shows on screen, so the
            // box stands on its own.
            if (!(m_Setup.GetProgressReporting() & kQuietWithoutSink))
                module.environment().ShowMessageBox(nullptr, module.string(kStringNoSink), {},
                                                    kNoSinkBoxStyle);
            return 0;
        }
        initSink(mode);

        m_pProgress->SetStageValue(0, 4);
        syncmodel::LogModuleVersion(module.modulePath(), m_pProgress.get());
        snapshot(u"Synch Setup (Engine)"_qs, loadedDump);
        snapshot(u"Synch Setup (Amended Log Options)"_qs, dumpSetup(false));

        // Asked before any engine is created, and again after the check stage, which may leave no
        // type over.
        if (!anyTypeTakesPart()) {
            m_pProgress->Report(module.string(kStringNothingEnabled), module.string(kStringCaption),
                                kExclamationIcon, true);
            return kFailure;
        }

        if (platform::IStream* mapping = GetSetupStream(-2))
            m_MapSetup.Load(mapping);
        QString maps;
        m_MapSetup.Dump(&maps, true);
        snapshot(u"Property Maps (Engine)"_qs, maps);
        noteStoresThatMayLackWrites();
        // A shadow that is still there is used as it is; only a missing one is built.
        if (!m_pShadow) {
            rebuildShadow();
            snapshot(u"Synch Setup (Shadow Loaded)"_qs, dumpSetup(false));
        }
        // Saved before the engines are created, because their init calls are each followed by a
        // reload of the settings. Only a negative result ends the run here.
        if (const std::int32_t saved = saveSetup(); saved < 0)
            return saved;

        std::int32_t initResult = 0;
        // One application without its engines is enough to call createEngines, which passes over
        // those that exist.
        if (!m_bAppCreated[0] || !m_bAppCreated[1])
            initResult = createEngines();
        reloadSetup();
        bool abandoned = false;
        // Any init result other than 0, positive ones included, keeps the stages from starting.
        result = initResult != 0 ? initResult : runStages(entered, abandoned);
        if (abandoned)
            return kFailure;
        if (entered) {
            m_pProgress->SetStageValue(kCloseStage, 1);
            const std::int32_t closed = CloseEngines();
            m_pProgress->SetStageValue(kCloseStage, 2);
            // A failure in closing counts only if the stages brought none, so the first cause is
            // what the caller gets.
            if (closed != 0 && result >= 0)
                result = closed;
        }
    } catch (const std::exception&) {
        if (result >= 0)
            result = kException;
    }
    if (!m_pProgress)
        return result;
    // A cancelled stage loop may have ended with 0, which becomes kCancelled here; a real failure
    // keeps its own code.
    if (cancelled()) {
        m_pProgress->SetStageState(kWholeRun, kCancelledState);
        if (result >= 0)
            result = kCancelled;
    }
    m_pProgress->SetStageValue(kCloseStage, 3);
    return result;
}

// Fails only when no sink was handed in. The log path is checked here, before initSink passes it
// to the sink.
bool CSynch::makeProgressDriver()
{
    if (!m_pSinkDispatch)
        return false;
    m_pProgress = std::make_unique<syncmodel::ISynchProgress3>(CSynchApp::instance().abortClock());
    m_pProgress->AttachDispatch(m_pSinkDispatch.get(), false);
    checkLogPath();
    return true;
}

/// The log lies beside the settings file unless "PC Logfile" names a usable folder, a name and
/// the log's own extension.
void CSynch::checkLogPath()
{
    const QFileInfo configured(m_Setup.GetPCLogfile());
    const QString given = m_Setup.GetPCLogfile();
    // Each fault found below sends the log to the settings folder, even if the folder named was
    // usable. "/logs/run.txt" gives folder "/logs", name "run" and extension ".txt"; the extension
    // is wrong, so the log becomes run.lml beside the settings file. An empty value takes the
    // settings file's base name. Only the last dot splits, so "run.v2.lml" keeps the name
    // "run.v2".
    const int slash = given.lastIndexOf(u'/');
    const QString folder = slash < 0 ? QString() : given.left(slash);
    QString file = slash < 0 ? given : given.mid(slash + 1);
    const int dot = file.lastIndexOf(u'.');
    QString name = dot < 0 ? file : file.left(dot);
    QString extension = dot < 0 ? QString() : file.mid(dot);

    bool rebuild = slash < 0;
    if (name.isEmpty()) {
        name = QFileInfo(path()).completeBaseName();
        rebuild = true;
    }
    // The comparison heeds case: ".LML" is replaced as well.
    if (extension != kLogExtension) {
        extension = kLogExtension;
        rebuild = true;
    }
    // For "/run.lml" the part before the slash is empty, which means the root folder and not a
    // missing one.
    if (!rebuild && !isUsableFolder(folder.isEmpty() ? u"/"_qs : folder))
        rebuild = true;
    if (!rebuild)
        return;
    const QString settingsFolder = QFileInfo(path()).absolutePath();
    if (settingsFolder.isEmpty())
        return;
    m_Setup.SetPcLogFile(QDir(settingsFolder).filePath(name + extension));
}

/// A sink that the cycle kept from an earlier run, while this one handed none, is started here;
/// a sink handed in was started by the one who handed it.
void CSynch::initSink(std::int16_t mode)
{
    if (m_pSinkDispatch)
        return;
    QString title = m_Setup.GetSynchronisationName();
    if (title.isEmpty())
        title = QFileInfo(path()).fileName();
    // The flags are joined with OR, so the settings can add to the caller's mode but not take from
    // it.
    m_pProgress->Init(std::int16_t(mode | m_Setup.GetProgressReporting()), m_Setup.GetPCLogfile(),
                      0, title);
}

// Application 0 is the phone when a phone dispatch was given; otherwise both are PC sides with an
// engine per type. The first result other than 0 leaves the next application uncreated.
std::int32_t CSynch::createEngines()
{
    std::int32_t result = 0;
    for (int application = 0; application < kApplications && result == 0; ++application) {
        if (application == 0 && m_pPhoneAppDispatch)
            result = m_pPhoneApp ? 0 : initPhoneSide();
        else
            result = initPcSide(application);
    }
    return result;
}

std::int32_t CSynch::initPhoneSide()
{
    const QString key = applicationKey(0, kWholeApplication);
    m_bAppCreated[0] = true;
    m_pPhoneApp = std::make_unique<EngineDriver>(m_pPhoneAppDispatch.get(), unflushedFiles());
    auto timing = engineCall(key, u"Init2"_qs);
    const std::int32_t result = m_pPhoneApp->init(sink(), GetSetupStream(-1), GetSetupStream(0));
    timing.Stop();
    // Loaded again before the snapshot, so that the dump shows the settings as they stand after
    // this engine had its setup streams. The timing is stopped first and covers the init call
    // alone.
    reloadSetup();
    snapshot(u"Synch Setup (%1)"_qs.arg(key), dumpSetup(false));
    return result;
}

// Creates one driver per distinct engine key and shares it among the types with that key. If types
// 0 and 2 have the same key, type 0 creates the driver and fills both slots, and the loop passes
// over type 2. A component that cannot be created ends the side at once; an init that returns
// something other than 0 is remembered while the remaining engines are still set up.
std::int32_t CSynch::initPcSide(int application)
{
    CSynchApp& module = CSynchApp::instance();
    std::int32_t result = 0;
    for (int type = 0; type < kDataTypes; ++type) {
        if (!takesPart(type) || m_pEngine[application][type])
            continue;
        const QString key = engineKey(application, type);
        if (key.isEmpty())
            continue;
        m_bAppCreated[application] = true;

        const QString progId = module.environment()
                                   .ExpandProgID(QString::fromUtf16(kSynchAppUProgId))
                                   .replace(u"%s"_qs, key);
        // Stands for the case where the component is created but does not offer ISynchAppU, so
        // that no success code is returned without an engine.
        platform::HResult failure = kNoInterface;
        auto engine = platform::createComponent(progId, &failure).as<ISynchAppU>();
        if (!engine) {
            const QString text = FormatText(module.string(kStringNoEngine),
                                            {progId, displayName(application, type)});
            m_pProgress->Abort();
            m_pProgress->Report(text, {}, kExclamationIcon, true);
            return failure < 0 ? failure : kNoInterface;
        }
        auto driver = std::make_shared<EngineDriver>(std::move(engine), unflushedFiles());
        m_pEngine[application][type] = driver;
        // A later engine's success never hides an engine that is not ready.
        auto timing = engineCall(key, u"Init"_qs);
        const std::int32_t initialised =
            driver->init(sink(), GetSetupStream(-1), GetSetupStream(application));
        timing.Stop();
        if (result == 0)
            result = initialised;
        // A plain pointer, entered only for the type that created the driver; m_pEngine shares the
        // ownership and must outlive it.
        m_pSession[application][type] = driver.get();
        // A type that names no engine goes to the side's engine like those that name it: a
        // second object of the same engine would open the same store a second time.
        for (int other = type + 1; other < kDataTypes; ++other) {
            if (takesPart(other) && !m_pEngine[application][other]
                && engineKey(application, other) == key)
                m_pEngine[application][other] = driver;
        }
        reloadSetup();
        snapshot(u"Synch Setup (%1)"_qs.arg(key), dumpSetup(false));
    }
    return result;
}

std::int32_t CSynch::runStages(bool& entered, bool& abandoned)
{
    m_pProgress->SetStageComplete(0);
    std::int32_t result = 0;
    for (int stage = kOpenStage; stage < kStageCount; ++stage) {
        if (cancelled())
            break;
        // Set before the stage runs, so that engines are closed even when opening them failed
        // halfway.
        entered = true;
        StageOutcome outcome = runStage(stage);
        if (outcome.abandon) {
            abandoned = true;
            return kFailure;
        }
        // A positive value ends the loop just as a failure does, and is handed back unchanged.
        if (outcome.value != 0) {
            if (result >= 0)
                result = outcome.value;
            break;
        }
        // The loop's own increment follows: from verify, 3 - 2 + 1 = 2, which is the read stage.
        if (outcome.repeat)
            stage -= 2;
    }
    return result;
}

// Runs one stage and tells the loop how to go on: the value ends it unless 0, the second member
// asks for a repeat, the third abandons the run.
CSynch::StageOutcome CSynch::runStage(int stage)
{
    CSynchApp& module = CSynchApp::instance();
    switch (stage) {
    case kOpenStage: {
        m_pProgress->SetStageText(kWholeRun, module.string(kStringOpening));
        m_pProgress->SetStageRange(1, 0, 3);
        const std::int32_t result = OpenEngines();
        m_pProgress->SetStageValue(1, 1);
        return {result};
    }
    case kCheckStage: {
        m_pProgress->SetStageValue(1, 2);
        const std::int32_t result = Check();
        if (result == 0 && !anyTypeTakesPart()) {
            m_pProgress->LogEx(kLogWrn, 0, 0, 0, module.string(kStringErrorTitle),
                               module.string(kStringAllExcluded), {});
            // Abandoning makes runSynchronisation return at once, past the closing steps and the
            // final progress marks.
            return {kFailure, false, true};
        }
        m_pProgress->SetStageValue(1, 3);
        return {result};
    }
    case kReadStage:
        m_pProgress->SetStageComplete(1);
        return {Read()};
    case kVerifyStage: {
        const std::int32_t result = Verify();
        // A new shadow or a new source asked for after a good Verify means that the entries must
        // be read again before writing.
        return {result,
                result == 0 && (m_Setup.GetNewShadow() != 0 || m_Setup.GetNewSource() != 0)};
    }
    case kWriteStage: {
        m_pProgress->SetStageComplete(2);
        m_pProgress->SetStageComplete(3);
        std::int32_t result = Write();
        // The phone gets this last update only after a Write that returned 0, and its result then
        // stands for the stage.
        if (result == 0 && m_pPhoneApp)
            result = Update(3);
        for (std::int16_t done : {4, 5, 6})
            m_pProgress->SetStageComplete(done);
        m_pProgress->SetStageText(kWholeRun, module.string(kStringClosing));
        // The three steps are counted by runSynchronisation: before closing the engines, after it,
        // and at the end of the run.
        m_pProgress->SetStageRange(kCloseStage, 0, 3);
        return {result};
    }
    default:
        return {};
    }
}

} // namespace synch
