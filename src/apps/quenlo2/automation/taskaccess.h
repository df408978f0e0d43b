#pragma once

#include "quenlo2/automation/maindialog.h"

#include "platform/automation/automation.h"

#include <QElapsedTimer>
#include <QString>

namespace quenlo2 {

/// The program as a task service of another: a session, the phone chosen by its serial number,
/// the partnership's summary as XML, making and editing the partnership, a run that reports
/// into the client's own progress sink, a reset and the log.
class CTaskAccess : public platform::Component<platform::IAutomation>
{
public:
    enum Member : std::int32_t {
        kInit = 1,
        kTerm = 2,
        kSelectDevice = 3,
        kGetTaskSummary = 4,
        kNewTask = 5,
        kEditTask = 6,
        kRunTask = 7,
        kResetTask = 8,
        kDisplayLog = 9,
    };
    /// What every task member answers while the object holds no session.
    static constexpr std::int32_t kNoSession = 1722;

    explicit CTaskAccess(IMainDialog* mainWindow);

    HRESULT Init(std::int32_t ownerWindow);
    HRESULT Term();
    HRESULT SelectDevice(const QString& serialNumber);
    HRESULT GetTaskSummary(QString& summary);
    HRESULT NewTask(std::int32_t* result);
    HRESULT EditTask(std::int32_t* result);
    /// The result of the run: the first that is not 0 of those its engines reported, else 0.
    /// A run that ended with warnings answers 0 too: the window and the log name them.
    HRESULT RunTask(platform::ComponentPtr<platform::IComponent> clientSink);
    HRESULT ResetTask();
    HRESULT DisplayLog();

    platform::HResult invoke(std::int32_t member, const QList<platform::Variant>& arguments,
                             platform::Variant& result) override;

    /// The main window closes: no object of this class calls it any more.
    static void ClearMainWindowOfAll();
    /// The user asked for a run at the end of a configuration during a session.
    static void SetSynchroniseNowRequestedOfFirst();

private:
    ~CTaskAccess() override;

    HRESULT configure(bool newTask, std::int32_t* result);
    bool waitForRun();
    void showResult(HRESULT result);

    IMainDialog* m_pMainWindow;
    bool m_bSynchroniseNow = false;
    std::int32_t m_nOwnerWindow = 0;
    std::int32_t m_nDeviceId = -1;
    QElapsedTimer m_cacheTime;
    QString m_strSerialNumber;
    bool m_bInitialised = false;
};

} // namespace quenlo2
