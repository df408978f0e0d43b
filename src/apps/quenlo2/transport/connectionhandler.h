#pragma once

#include "quenlo2/devices/connecteddeviceobject.h"

#include "platform/messages/windowhandle.h"
#include "syncmodel/bytes/bytestream.h"
#include "syncmodel/results.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace quenlo2 {

using syncmodel::HRESULT;

class CDeviceSupport;

/// The base of every phone transport: the connected and started state, the connected phone,
/// the last package received, the last error, and the windows it tells of changes. The base
/// sends and receives nothing. Used on the user-interface thread.
class CConnectionHandler
{
public:
    CConnectionHandler();
    virtual ~CConnectionHandler();
    CConnectionHandler(const CConnectionHandler&) = delete;
    CConnectionHandler& operator=(const CConnectionHandler&) = delete;

    /// The package received and not yet taken, or null; the slot is empty afterwards.
    virtual std::unique_ptr<syncmodel::CByteStream> ReceivePackage();
    /// `window` is told of phones and packages, and of transport errors until a control window
    /// is set.
    virtual HRESULT Initialise(platform::WindowHandle window, CDeviceSupport* support);
    virtual HRESULT Connect(std::int32_t deviceIdentifier);
    virtual HRESULT Disconnect();
    virtual HRESULT Start(int selectNow);
    virtual HRESULT Stop();
    /// Adds the transport's flags to a run's; 1 when it has none.
    virtual HRESULT GetProgressOptions(std::uint16_t& flags);
    virtual HRESULT FillDeviceObject(CConnectedDeviceObject* object);
    virtual HRESULT OpenConnectionSession(std::int16_t kind, std::int16_t phoneInitiated);
    virtual HRESULT CloseConnectionSession();
    virtual QString GetConnectionTimings();
    virtual HRESULT OnDeviceServiceEvent(int event, int parameter);
    /// The handler owns the package from the call on, whatever it answers.
    virtual HRESULT SendPackage(std::unique_ptr<syncmodel::CByteStream> package,
                                std::int16_t final);
    virtual HRESULT SelectDevice(int ask, int index);
    virtual int SupportsDeviceSelection();
    virtual HRESULT LaunchProprietaryInitiation(const QString& text, std::int16_t& value);
    virtual std::int16_t ConnectionSupportsPropInit();
    virtual bool TerminateMessageRequired();

    bool IsConnected() const { return m_connected; }
    bool IsStarted() const { return m_started; }
    void EnableConnection(int allow) { m_clientConnectionsAllowed = allow != 0; }
    /// Whether sessions that a phone starts are let in, connected or not.
    bool IsConnectionEnabled() const { return m_clientConnectionsAllowed; }
    /// Whether a phone may start a session now.
    bool IsConnectionAllowed() const { return m_clientConnectionsAllowed && m_connected; }
    /// The connected phone, made on first use while connected; null otherwise.
    CConnectedDeviceObject* GetDeviceObject();
    /// A new, filled device object in place of the current one.
    CConnectedDeviceObject* CreateDeviceObject();
    void SetHostWindow(platform::WindowHandle window) { m_hostWindow = window; }
    platform::WindowHandle GetHelperWindow() const { return m_helperWindow; }
    platform::WindowHandle GetHostWindow() const { return m_hostWindow; }

    /// Names the failing function and its error; nothing without a function, nor for an empty
    /// error text with a code of 0 or more.
    void SetLastError(const QString& function, HRESULT code, const QString& errorText);
    const QString& GetLastErrorText() const { return m_lastErrorText; }
    void ClearLastErrorText() { m_lastErrorText.clear(); }
    /// The layer's name of the code with the code: "ESARV_CANCELLED (0x80100020)".
    static QString FormatErrorCode(HRESULT code);

protected:
    CDeviceSupport* deviceSupport() const { return m_deviceSupport; }
    std::int32_t deviceIdentifier() const { return m_deviceIdentifier; }
    /// The device object if there is one, without making one.
    CConnectedDeviceObject* currentDeviceObject() const { return m_deviceObject.get(); }
    void storeReceivedPackage(std::unique_ptr<syncmodel::CByteStream> package)
    {
        m_receivedPackage = std::move(package);
    }
    void dropReceivedPackage() { m_receivedPackage.reset(); }
    int& callCounter() { return m_callCounter; }

private:
    QString m_lastErrorText;
    std::int32_t m_deviceIdentifier = -1;
    bool m_connected = false;
    bool m_started = false;
    bool m_clientConnectionsAllowed = true;
    std::unique_ptr<CConnectedDeviceObject> m_deviceObject;
    platform::WindowHandle m_helperWindow;
    platform::WindowHandle m_hostWindow;
    CDeviceSupport* m_deviceSupport = nullptr;
    std::unique_ptr<syncmodel::CByteStream> m_receivedPackage;
    int m_callCounter = 0;
};

} // namespace quenlo2
