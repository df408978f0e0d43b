#pragma once

// The meeting point of the phone side: the caption with the phone's state, the selected-device
// service, whether a phone is supported, and the transfer worker that serves it.

#include "glimmet/document/phoneinfo.h"
#include "ostrel/deviceservice/titlebarhelper.h"
#include "phone/apiscope.h"

#include <QObject>

#include <memory>

namespace glimmet {

class CMireldaWrapper;

class CGlimmetDoc : public QObject, public ostrel::CTitleBarHelper
{
    Q_OBJECT

public:
    explicit CGlimmetDoc(const QString& manufacturer);
    ~CGlimmetDoc() override;

    void AttachToWindow(QWidget* mainWindow);
    /// Once; the view listens to its messages.
    void CreateWorker();
    CMireldaWrapper* Worker() const { return m_pWorker.get(); }

    bool RequestCount(int& images, int& videos);
    bool RequestTransfer(const QString& target, int structure, bool erase, bool images,
                         bool videos);
    void RequestCancel();
    /// Asks the worker to stop without waiting for it, whatever it was asked: it tells nothing
    /// more. The next phone that comes, or is chosen, starts a new one.
    void RequestStop();
    bool SelectPhone();

    const CPhoneInfo& PhoneInfo() const { return m_phoneInfo; }
    /// The phone's folder of its transfer log, with its trailing "/"; empty when none.
    QString PhoneDataFolder(const QString& serial) const;

    /// A phone whose device information says "Tovik_disabled" is "1" is not served.
    static bool IsPhoneSupported(const QString& serial);

signals:
    /// The attached phone changed; the view reads PhoneInfo when it handles it.
    void phoneChanged();

private:
    friend class CPhoneInfo;

    void RestartWorker();
    void StopWorker();
    void StopForUnsupported();

    QString m_manufacturer;
    std::unique_ptr<ostrel::CCSDWrapper> m_pDeviceService;
    CPhoneInfo m_phoneInfo{*this};
    std::unique_ptr<CMireldaWrapper> m_pWorker;
    phone::ApiScope m_deviceManagement{phone::Api::Devices};
};

} // namespace glimmet
