#pragma once

#include "quenlo2/transport/sarvelconnectionhandler.h"

#include "ostrel/deviceservice/csdwrapper.h"

#include <QMutex>

#include <memory>

class QWidget;

namespace quenlo2 {

class CPhoneSession;

/// Hears the selected-device service on its terms: keeps what it is told and posts the event to
/// the helper window, where the handler acts on it.
class CLocalCSDWrapperListener : public ostrel::CCSDWrapperListener
{
public:
    struct Texts
    {
        QString goneSerial;
        QString serialNumber;
        QString typeDesignator;
        QString displayName;
        QString modelName;
        QString fifthText;
    };

    void SetTargetWindow(platform::WindowHandle window) { m_targetWindow = window; }
    /// A copy of the latest texts, taken under the lock that the service's writes take too.
    Texts GetTexts() const;

    void OnDeviceAttached(const QString& serial, const QString& model, const QString& name,
                          const QString& connection, const QString& manufacturer) override;
    void OnUnsupportedDeviceAttached() override;
    void OnDeviceDetached(const QString& serial) override;

private:
    platform::WindowHandle m_targetWindow;
    mutable QMutex m_lock;
    Texts m_texts;
};

/// The transport for real phones: the sync-agent transport bound to the selected-device
/// service, which says which phone to use. It fills the phone's device object with the model's
/// kind and SyncML flavour, connects it, lets the user choose among several phones, and refuses
/// phones whose desktop synchronisation is off.
class CCSDConnectionHandler : public CSarvelConnectionHandler
{
public:
    /// `mainWindow` is what the service binds to; none binds it to a window of its own.
    explicit CCSDConnectionHandler(QWidget* mainWindow = nullptr);
    ~CCSDConnectionHandler() override;

    HRESULT Start(int selectNow) override;
    HRESULT Stop() override;
    HRESULT SelectDevice(int ask, int index) override;
    HRESULT OnDeviceServiceEvent(int event, int parameter) override;
    HRESULT OpenConnectionSession(std::int16_t kind, std::int16_t phoneInitiated) override;
    HRESULT CloseConnectionSession() override;

    /// What the service is told.
    CLocalCSDWrapperListener& listener() { return m_listener; }
    bool HasPhoneSession() const { return m_session != nullptr; }

private:
    void onAttached();
    void onGone();
    void onNamesChanged();
    CConnectedDeviceObject* makeDeviceObject(const CLocalCSDWrapperListener::Texts& texts);
    void keepCapabilityText(const CLocalCSDWrapperListener::Texts& texts);
    void connectPhone(CConnectedDeviceObject& device, const CLocalCSDWrapperListener::Texts& texts);
    void tell(std::uint32_t textId);

    bool m_serviceInitialised = false;
    bool m_userPicked = false;
    bool m_choosing = false;
    QWidget* m_mainWindow;
    std::unique_ptr<QWidget> m_ownWindow;
    ostrel::CCSDWrapper m_service;
    CLocalCSDWrapperListener m_listener;
    std::unique_ptr<CPhoneSession> m_session;
};

} // namespace quenlo2
