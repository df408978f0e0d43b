#pragma once

#include "quenlo2/run/config.h"
#include "quenlo2/run/configuration.h"
#include "quenlo2/transport/connectionmonitor.h"
#include "quenlo2/transport/deviceconnection.h"

#include "platform/messages/messagereceiver.h"
#include "syncapi/progress3.h"
#include "syncmodel/progress/synchprogress.h"

#include <QObject>

#include <memory>

namespace quenlo2 {

class CDeviceSupport;

/// A hidden window between the main window and the phone: it owns the monitor of the current
/// phone connection, reacts to the connection handler's device messages (opening or closing the
/// connected phone's partnership) before it hands them on to the main window, and holds the
/// progress sink of a run.
class CTaskHelper : public QObject
{
public:
    CTaskHelper();
    ~CTaskHelper() override;

    /// Neither the configuration nor the device lists are owned. The window is a child of
    /// `parent` when one is given.
    int Create(platform::WindowHandle parent, CConfiguration* configuration,
               CDeviceSupport* support);
    /// Closes the partnership, forgets the configuration, the sinks and the device lists, and
    /// stops the connection.
    int Close();
    /// 0 when delivered, 1 without a parent.
    int NotifyParent(std::uint32_t message, std::uint64_t wParam, std::int64_t lParam, bool send);

    /// Whether a phone that connects is taken; 1 without a monitor.
    int SetAccepting(bool accepting);
    int SelectDeviceById(int id);
    int PostSelectDevice(int id);
    HRESULT StartConnection(bool userMode);
    int CloseConnection();
    void SetConnectionHandler(CConnectionHandler* handler);
    CConnectionHandler* GetConnectionHandler() const;
    HRESULT DisconnectDevice();
    int SupportsDeviceSelection();
    /// -1 without a handler.
    int CurrentDeviceId() const;
    /// Lets the user pick a phone; E_FAIL without a monitor or handler.
    HRESULT SelectPhone(bool accept);
    bool IsConnected() const;
    QString GetDeviceName() const;

    /// A progress sink handed in for the next run, not referenced; null removes it.
    void SetExternalSink(IProgress3* sink) { m_pExternalSink = sink; }
    syncmodel::ISynchProgress3* GetProgressDriver() const { return m_pProgressDriver.get(); }
    /// The driver of the next run, with the external sink or a sink of its own; an empty driver
    /// when no sink could be made.
    syncmodel::ISynchProgress3* EnsureProgressDriver();
    void DropProgressDriver();
    /// The sink of the coming or running run, null when none.
    IProgress3* CurrentSink() const;

    platform::WindowHandle handle() const
    {
        return m_receiver ? m_receiver->handle() : platform::WindowHandle();
    }
    CConnectionMonitor* GetConnectionMonitor() const { return m_pMonitor.get(); }
    CConfiguration* GetConfiguration() const { return m_pConfiguration; }

protected:
    bool event(QEvent* event) override;
    /// A message of this window; true when handled.
    virtual bool OnMessage(std::uint32_t message, std::uint64_t wParam, std::int64_t lParam,
                           std::int64_t& result);

    HRESULT OnDeviceConnected(std::uint64_t wParam, std::int64_t lParam);
    int OnDeviceDisconnected(std::uint64_t wParam, std::int64_t lParam);
    int OnDeviceNameChanged(std::uint64_t wParam, std::int64_t lParam);
    HRESULT OnDeviceServiceEvent(std::uint64_t wParam, std::int64_t lParam);

    platform::WindowHandle m_parent;
    IProgress3* m_pExternalSink = nullptr;
    platform::ComponentPtr<IProgress3> m_ownSink;
    std::unique_ptr<syncmodel::ISynchProgress3> m_pProgressDriver;
    platform::ComponentPtr<CConfig> m_configHolder = CConfig::Create();
    platform::ComponentPtr<CDeviceConnection> m_deviceConnection;
    CConfiguration* m_pConfiguration = nullptr;
    CDeviceSupport* m_pDeviceSupport = nullptr;
    std::unique_ptr<CConnectionMonitor> m_pMonitor;
    std::unique_ptr<platform::MessageReceiver> m_receiver;
};

} // namespace quenlo2
