#pragma once

#include "quenlo2/automation/maindialog.h"

#include "platform/automation/automation.h"

#include <QString>

namespace quenlo2 {

/// The main window as another program drives it: the client takes the program over for a
/// session (the main window hides), synchronises the partnership of a phone chosen by its
/// device identifier or its IMEI, waits for the run to end, and gives the program back.
class CQuenlo2DlgAutoProxy : public platform::Component<platform::IAutomation>
{
public:
    /// Member numbers.
    enum Member : std::int32_t {
        kInit = 1,
        kSynchroniseByID = 2,
        kTerm = 3,
        kSynchroniseByID2 = 4,
        kSynchroniseByIMEI = 5,
    };

    explicit CQuenlo2DlgAutoProxy(IMainDialog* mainWindow);

    HRESULT Init();
    HRESULT SynchroniseByID(std::int32_t deviceId);
    HRESULT Term();
    HRESULT SynchroniseByID2(std::int32_t deviceId, const QString& name);
    HRESULT SynchroniseByIMEI(const QString& imei, const QString& name);

    platform::HResult invoke(std::int32_t member, const QList<platform::Variant>& arguments,
                             platform::Variant& result) override;

    /// The main window closes: no object of this class calls it any more.
    static void ClearMainWindowOfAll();

private:
    ~CQuenlo2DlgAutoProxy() override;

    HRESULT synchronise(std::int32_t deviceId);
    bool waitForConnection(std::int32_t deviceId);
    bool waitForRun();
    bool phoneHasLeft(std::int32_t deviceId) const;

    IMainDialog* m_pMainWindow;
    QString m_strImei;
    std::int32_t m_nDeviceId = -1;
};

} // namespace quenlo2
