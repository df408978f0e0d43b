#pragma once

#include "quenlo2/run/config.h"

#include "platform/event.h"
#include "platform/messages/messagereceiver.h"
#include "syncapi/progress3.h"
#include "syncapi/taskcontrol.h"
#include "syncmodel/progress/synchprogress.h"
#include "syncmodel/results.h"
#include "syncmodel/timing/debugtimer.h"

#include <QObject>

namespace quenlo2 {

using syncmodel::HRESULT;

class CDeviceConnection;

/// Runs one synchronisation of the current partnership: reads its settings to decide which
/// engines run, starts the sync control server for the personal data and the file and folder
/// control for files with the transport object and a progress sink, and serves the thread's
/// events until each has finished. A hidden window, made again each time a phone connects.
class CSynchSupport : public QObject
{
public:
    CSynchSupport();
    ~CSynchSupport() override;

    /// `parent` is told when a run ends; neither the holder nor the transport is owned.
    int Create(platform::WindowHandle parent, CConfig* config, CDeviceConnection* transport);
    /// `pcInitiated` 0 when the phone started it. A run of the PC is waited for, pumping; one
    /// that the phone started returns once its engine has begun, and the run ends later, when
    /// the engine tells. The parent hears WM_SYNCH_FINISHED either way. The result of the last
    /// engine started, E_FAIL when none was; the outcome of the run is `GetResult`.
    HRESULT RunSync(std::int32_t pcInitiated, std::int16_t runFlags, IProgress3* progressSink);
    /// Makes the next run of every enabled data type a full one. Answers 0 once that is saved in
    /// the partnership's settings, else why it is not, and the next run goes on as before.
    HRESULT ResetSynchronisation();
    /// The first failure of the last run, 0 when it succeeded.
    HRESULT GetResult() const { return m_result; }
    bool IsRunning() const { return m_running; }
    HRESULT DisplayLog();
    /// The task summary of the partnership as XML; empty when its settings cannot be read.
    QString BuildTaskSummary();
    HRESULT CreateDuzezUdaruzi();
    HRESULT CreateFileFolderControl();
    /// 0 when delivered, 1 without a parent.
    int NotifyParent(std::uint32_t message, std::uint64_t wParam, std::int64_t lParam, bool send);
    int ReleaseControls();

    platform::WindowHandle handle() const { return m_receiver.handle(); }

protected:
    bool event(QEvent* event) override;

private:
    struct Needs
    {
        bool personal = false;
        bool files = false;
    };
    enum class Stage { Personal, Files, Done };
    /// The run going on: what it needs and which engine comes next.
    struct Run
    {
        std::int32_t pcInitiated = 1;
        std::int16_t runFlags = 0;
        IProgress3* sink = nullptr;
        bool timings = false;
        Needs needs;
        Stage stage = Stage::Personal;
        HRESULT lastResult = syncmodel::E_FAIL;
    };

    Needs readNeeds(std::int32_t pcInitiated);
    void reportNothingToSynchronise();
    HRESULT beginEngine(platform::ComponentPtr<ITaskControl>& control);
    HRESULT startNextEngine();
    void onFinished(std::int64_t result);
    void finishRun();
    void recordFailure(HRESULT result);
    void reportNotCreated(const QString& progIdTemplate, HRESULT result);

    platform::MessageReceiver m_receiver{this, u"Message"_qs, u"Task Support Window"_qs};
    platform::WindowHandle m_parent;
    /// Held while the support window may run a task of its configuration.
    platform::ComponentPtr<CConfig> m_config;
    CDeviceConnection* m_transport = nullptr;
    platform::ComponentPtr<ITaskControl> m_synchControl;
    platform::ComponentPtr<ITaskControl> m_fileFolderControl;
    bool m_running = false;
    Run m_run;
    std::unique_ptr<syncmodel::ISynchProgress3> m_progress;
    syncmodel::CDebugTimer m_timer;
    platform::Event m_finishedEvent;
    HRESULT m_result = 0;
};

} // namespace quenlo2
