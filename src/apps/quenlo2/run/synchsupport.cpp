#include "quenlo2/run/synchsupport.h"

#include "quenlo2/environment/environment.h"
#include "quenlo2/run/configuration.h"
#include "quenlo2/run/tasksummary.h"
#include "quenlo2/run/unreadablesettings.h"
#include "quenlo2/transport/deviceconnection.h"

#include "platform/componentfactory.h"
#include "platform/messages/messageevent.h"
#include "platform/messages/windowmessages.h"
#include "platform/resolver.h"
#include "platform/resources/formatmessage.h"
#include "platform/resources/resourcemodule.h"
#include "platform/threads/pumpingwait.h"
#include "syncapi/logtypes.h"
#include "syncapi/synchu.h"
#include "syncmodel/environment/environmentcontrol.h"
#include "syncmodel/progress/synchprogress.h"
#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/timing/debugtimer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace quenlo2 {

using namespace syncmodel;

namespace {

constexpr std::uint32_t WM_SYNCH_FINISHED = 0x40B;
constexpr std::int16_t kStartedByPhone = 0x100;
constexpr std::int16_t kSinkMode = 2;
constexpr std::uint32_t kAppTitleString = 20000;
constexpr std::uint32_t kStringPartNotCreated = 20241;
constexpr std::uint32_t kStringNothingTurnedOn = 20242;
constexpr std::int16_t kCapabilityItem = 2;
constexpr std::int16_t kMainSetup = -1;
constexpr int kDataTypeCount = 16;
constexpr platform::Timeout kWaitSlice{1000};
/// What a second run answers while one goes on.
constexpr HRESULT kRunInProgress = HRESULT(0x800106FFu);
const QString kFileFolderProgId = u"%COMPANY%.%PRODUCT%.FF.Control"_qs;

platform::ComponentPtr<ITaskControl> createControl(const QString& progIdTemplate)
{
    const QString progId = GetEnvironmentControl().ExpandProgID(progIdTemplate);
    return platform::createComponent(progId).as<ITaskControl>();
}

platform::ComponentPtr<ISynchU> createSynchronizer()
{
    const QString progId = GetEnvironmentControl().ExpandProgID(QString::fromUtf16(kSynchUProgId));
    return platform::createComponent(progId).as<ISynchU>();
}

QString appTitle()
{
    const platform::ResourceModule* language = GetEnvironmentControl().LoadLanguageResources();
    return language ? language->string(kAppTitleString).value_or(QString()) : QString();
}

/// The main setup of the partnership, read through the synchronizer, which lets go of the file
/// again; none when it cannot be read.
std::unique_ptr<CSynchSetup> readMainSetup(const QString& settingsFile,
                                           platform::WindowHandle window, HRESULT& failure)
{
    auto synch = createSynchronizer();
    if (!synch) {
        failure = E_FAIL;
        return nullptr;
    }
    std::unique_ptr<CSynchSetup> setup;
    failure = synch->Init(settingsFile, std::int32_t(window.value()));
    if (succeeded(failure)) {
        setup = std::make_unique<CSynchSetup>();
        if (failed(setup->Load(synch->ReadSetup(kMainSetup)))) {
            failure = E_FAIL;
            setup.reset();
        }
    }
    synch->Term();
    return setup;
}

/// Empties the date of the last run and asks every enabled data type for a run that does not use
/// the shadow: 0 once the settings are saved.
HRESULT markForFullRun(ISynchU& synch)
{
    CSynchSetup setup;
    if (const HRESULT loaded = setup.Load(synch.ReadSetup(kMainSetup)); failed(loaded))
        return loaded;
    setup.SetLastSynchronisedDate({});
    std::uint16_t fresh = 0;
    for (int type = 0; type < kDataTypeCount; ++type) {
        if (setup.IsDataTypeEnabled(type))
            fresh |= std::uint16_t(1u << type);
    }
    setup.GetResynchFlags()->ModifyNewShadow(fresh, 0);
    if (const HRESULT saved = setup.Save(synch.ReadSetup(kMainSetup)); failed(saved))
        return saved;
    const HRESULT written = synch.WriteSetup();
    return failed(written) ? written : S_OK;
}

void logDeviceItems(ISynchProgress3& progress, IDeviceConnection& transport)
{
    const std::int16_t count = transport.GetLogItemCount();
    for (std::int16_t item = 0; item < count; ++item) {
        const QString title = transport.GetLogItemTitle(item);
        const QString data = transport.GetLogItemData(item);
        if (data.isEmpty())
            continue;
        if (item == kCapabilityItem)
            progress.LogEx(kLogCfg, 0, 0, 0, title, {}, data);
        else
            progress.LogEx(kLogCfg, 0, 0, 0, title, data, {});
    }
}

void logVersions(ISynchProgress3& progress)
{
    LogModuleVersion(QCoreApplication::applicationFilePath(), &progress);
    if (const platform::ResourceModule* language = GetEnvironmentControl().LoadLanguageResources())
        LogModuleVersion(language->fileName(), &progress);
}

} // namespace

CSynchSupport::CSynchSupport() = default;

CSynchSupport::~CSynchSupport()
{
    ReleaseControls();
}

int CSynchSupport::Create(platform::WindowHandle parent, CConfig* config,
                          CDeviceConnection* transport)
{
    m_parent = parent;
    m_config = platform::ComponentPtr<CConfig>(config);
    m_transport = transport;
    m_result = 0;
    return 0;
}

bool CSynchSupport::event(QEvent* event)
{
    if (event->type() != platform::MessageEvent::eventType())
        return QObject::event(event);
    const auto& message = static_cast<const platform::MessageEvent&>(*event);
    if (message.message() == WM_SYNCH_FINISHED)
        onFinished(message.lParam());
    return true;
}

void CSynchSupport::recordFailure(HRESULT result)
{
    if (m_result == 0)
        m_result = result;
}

/// A part of the suite that the run needs could not be created: the run fails and the log names
/// the part, which nothing else would tell.
void CSynchSupport::reportNotCreated(const QString& progIdTemplate, HRESULT result)
{
    recordFailure(result);
    const platform::ResourceModule* language = GetEnvironmentControl().LoadLanguageResources();
    const QString format =
        language ? language->string(kStringPartNotCreated).value_or(QString()) : QString();
    const QString progId = GetEnvironmentControl().ExpandProgID(progIdTemplate);
    m_progress->LogEx(kLogWrn, 0, 0, 0, appTitle(), platform::formatMessage(format, progId), {});
}

CSynchSupport::Needs CSynchSupport::readNeeds(std::int32_t pcInitiated)
{
    CConfiguration* configuration = m_config ? m_config->GetConfiguration() : nullptr;
    if (!configuration) {
        recordFailure(E_FAIL);
        return {};
    }
    configuration->ReleaseSynchroniser();
    HRESULT failure = S_OK;
    const std::unique_ptr<CSynchSetup> setup =
        readMainSetup(configuration->SettingsFilePath(), handle(), failure);
    if (!setup) {
        recordFailure(failure);
        // The window shows the first line, which names the file; the log keeps where it lies.
        const QString path = configuration->SettingsFilePath();
        m_progress->LogEx(kLogWrn, 0, 0, 0, appTitle(),
                          UnreadableSettingsText(path, failure, SettingsFileShown::ByName), path);
        return {};
    }
    Needs needs;
    needs.personal = setup->IsAppointmentsEnabled() || setup->IsEventsEnabled()
                     || setup->IsAnniversariesEnabled() || setup->IsToDoEnabled()
                     || setup->IsContactsEnabled() || setup->IsNotesEnabled()
                     || setup->IsEmailEnabled() || setup->IsBookmarksEnabled();
    needs.files = setup->IsFilesEnabled() != 0;
    if (pcInitiated == 0) {
        needs.personal = true;
        needs.files = false;
    }
    if (!needs.personal && !needs.files)
        reportNothingToSynchronise();
    return needs;
}

/// A partnership whose every kind of data is turned off, as an administrator may do after it was
/// set up, runs no engine: the run fails, saying so, where it would end as a success that did
/// nothing.
void CSynchSupport::reportNothingToSynchronise()
{
    recordFailure(E_FAIL);
    const platform::ResourceModule* language = GetEnvironmentControl().LoadLanguageResources();
    const QString text =
        language ? language->string(kStringNothingTurnedOn).value_or(QString()) : QString();
    m_progress->LogEx(kLogWrn, 0, 0, 0, appTitle(), text, {});
}

HRESULT CSynchSupport::beginEngine(platform::ComponentPtr<ITaskControl>& control)
{
    const HRESULT result = control->BeginTask(
        std::int32_t(handle().value()), m_config->GetConfiguration()->SettingsFilePath(),
        m_run.pcInitiated, m_run.runFlags, m_run.sink, m_transport);
    if (failed(result)) {
        recordFailure(result);
        control = {};
    }
    return result;
}

/// Starts the next engine that the run needs; without one the run ends. Answers the result of
/// the engine started, or of the last one that could not be.
HRESULT CSynchSupport::startNextEngine()
{
    HRESULT result = m_run.lastResult;
    while (m_run.stage < Stage::Done) {
        const Stage stage = m_run.stage;
        m_run.stage = Stage(int(stage) + 1);
        if (stage == Stage::Personal && m_run.needs.personal) {
            if (m_run.timings)
                m_timer.Switch(u"Quenlo"_qs, u"Pellory Synch"_qs, true);
            result = CreateDuzezUdaruzi();
            if (succeeded(result))
                result = beginEngine(m_synchControl);
            else
                reportNotCreated(QString::fromUtf16(kTaskControlProgId), result);
            m_run.lastResult = result;
            if (m_synchControl)
                return result;
            if (m_run.timings)
                m_timer.Leave();
        } else if (stage == Stage::Files && m_run.needs.files && !m_progress->Aborted(false)) {
            if (m_run.timings)
                m_timer.Switch(u"Quenlo"_qs, u"File and Folder Sync"_qs, true);
            result = CreateFileFolderControl();
            if (succeeded(result))
                result = beginEngine(m_fileFolderControl);
            else
                reportNotCreated(kFileFolderProgId, result);
            m_run.lastResult = result;
            if (m_fileFolderControl)
                return result;
            if (m_run.timings)
                m_timer.Leave();
        }
    }
    finishRun();
    return result;
}

void CSynchSupport::onFinished(std::int64_t result)
{
    if (!m_running)
        return;
    recordFailure(HRESULT(result));
    m_synchControl = {};
    m_fileFolderControl = {};
    if (m_run.timings)
        m_timer.Leave();
    startNextEngine();
}

void CSynchSupport::finishRun()
{
    m_synchControl = {};
    m_fileFolderControl = {};
    if (m_run.timings) {
        QString report;
        m_timer.GetReport(report);
        m_progress->LogEx(kLogTmg, 0, 0, 0, u"Overall Timings"_qs, report, {});
        m_timer.Reset();
    }
    m_progress->ShowComplete();
    m_progress->Term2();
    m_progress->DetachDispatch();
    m_running = false;
    m_finishedEvent.set();
    NotifyParent(WM_SYNCH_FINISHED, 0, m_result, false);
}

HRESULT CSynchSupport::RunSync(std::int32_t pcInitiated, std::int16_t runFlags,
                               IProgress3* progressSink)
{
    if (m_running)
        return kRunInProgress;
    m_result = 0;
    m_running = true;
    m_finishedEvent.reset();
    CEnvironmentControl& environment = GetEnvironmentControl();
    const std::uint16_t loggingLevel = environment.GetLoggingLevel(true);
    m_run = Run{};
    m_run.pcInitiated = pcInitiated;
    m_run.runFlags = runFlags;
    m_run.sink = progressSink;
    m_run.timings = loggingLevel & kLogTimings;
    if (m_run.timings)
        m_timer.Reset();

    m_progress = std::make_unique<ISynchProgress3>(GetAbortQueryClock());
    m_progress->AttachDispatch(progressSink, false);
    auto sinkFlags = std::int16_t(runFlags | (pcInitiated ? 0 : kStartedByPhone));
    if (m_transport)
        sinkFlags = std::int16_t(sinkFlags | m_transport->GetProgressOptions());
    CConfiguration* configuration = m_config ? m_config->GetConfiguration() : nullptr;
    m_progress->Init(sinkFlags, configuration ? configuration->LogFilePath() : QString(), kSinkMode,
                     appTitle());
    if (m_transport) {
        const QString runName = configuration ? configuration->GetRunName() : QString();
        m_progress->SetFriendlyName(
            0, -1, runName.isEmpty() ? m_transport->GetDeviceDisplayName() : runName);
        if (loggingLevel & kLogDeviceItems)
            logDeviceItems(*m_progress, *m_transport);
    }
    logVersions(*m_progress);

    m_run.needs = readNeeds(pcInitiated);
    const HRESULT started = startNextEngine();
    // A run that the phone started must not wait here: its engine needs the phone's next
    // package, which comes only once the package that started the run has been answered.
    if (pcInitiated == 0)
        return started;
    while (m_running)
        platform::waitPumping(m_finishedEvent, kWaitSlice);
    // The answer of the last engine that the run created or began: the file engine's when
    // the run went on to files.
    return m_run.lastResult;
}

HRESULT CSynchSupport::ResetSynchronisation()
{
    CConfiguration* configuration = m_config ? m_config->GetConfiguration() : nullptr;
    if (!configuration)
        return E_FAIL;
    const QString settingsFile = configuration->SettingsFilePath();
    configuration->ReleaseSynchroniser();
    auto synch = createSynchronizer();
    if (!synch)
        return E_FAIL;
    HRESULT result = synch->Init(settingsFile, std::int32_t(handle().value()));
    if (succeeded(result))
        result = markForFullRun(*synch.get());
    synch->Term();
    return result;
}

QString CSynchSupport::BuildTaskSummary()
{
    CConfiguration* configuration = m_config ? m_config->GetConfiguration() : nullptr;
    if (!configuration)
        return {};
    configuration->ReleaseSynchroniser();
    HRESULT failure = S_OK;
    const std::unique_ptr<CSynchSetup> setup =
        readMainSetup(configuration->SettingsFilePath(), handle(), failure);
    return setup ? TaskSummaryOf(*setup) : QString();
}

HRESULT CSynchSupport::DisplayLog()
{
    CConfiguration* configuration = m_config ? m_config->GetConfiguration() : nullptr;
    return configuration ? configuration->ShowLog() : E_FAIL;
}

HRESULT CSynchSupport::CreateDuzezUdaruzi()
{
    m_synchControl = createControl(QString::fromUtf16(kTaskControlProgId));
    return m_synchControl ? S_OK : E_FAIL;
}

HRESULT CSynchSupport::CreateFileFolderControl()
{
    m_fileFolderControl = createControl(kFileFolderProgId);
    return m_fileFolderControl ? S_OK : E_FAIL;
}

int CSynchSupport::NotifyParent(std::uint32_t message, std::uint64_t wParam, std::int64_t lParam,
                                bool send)
{
    if (!m_parent)
        return 1;
    if (send)
        platform::sendMessage(m_parent, message, wParam, lParam);
    else
        platform::postMessage(m_parent, message, wParam, lParam);
    return 0;
}

int CSynchSupport::ReleaseControls()
{
    m_parent = {};
    m_synchControl = {};
    m_fileFolderControl = {};
    return 0;
}

} // namespace quenlo2
