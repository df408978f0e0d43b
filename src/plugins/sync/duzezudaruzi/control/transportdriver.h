#pragma once

#include "syncapi/deviceconnection.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <cstdint>

class QThread;

namespace duzezudaruzi {

/// The task's way to the sync application's transport object, which it borrows from the caller
/// of `BeginTask`. The transport lives on that caller's thread: a call from any other thread
/// runs there, served while that thread waits or pumps. Without a transport, or once its thread
/// has ended, every member answers as the transport itself does without a phone or handler.
class CSynchTransportDriver
{
public:
    CSynchTransportDriver() = default;
    CSynchTransportDriver(const CSynchTransportDriver&) = delete;
    CSynchTransportDriver& operator=(const CSynchTransportDriver&) = delete;

    /// Borrows the transport; calls go to the calling thread.
    void AttachDispatch(IDeviceConnection* transport);
    /// Forgets it without releasing it.
    IDeviceConnection* DetachDispatch();
    bool IsAttached() const { return m_transport.load() != nullptr; }

    std::int16_t GetDeviceType();
    QString GetDeviceUniqueID();
    QString GetDeviceDisplayName();
    std::int16_t GetDataSupported();
    std::int16_t DeviceRequiresPropInit();
    std::int16_t GetAllowAddAsReplace();
    std::uint32_t GetCustomClientOptions();
    std::int16_t GetDataIsNonDelta();
    std::uint32_t GetMaxEmailSize();
    std::int16_t GetSMLVersion();
    std::int16_t GetUseWBXML();
    std::int32_t AllowClientConnections(std::int16_t allow);
    std::int16_t ConnectionSupportsPropInit();
    std::int32_t OpenConnectionSession(std::int16_t kind, std::int16_t phoneInitiated);
    std::int32_t CloseConnectionSession(std::int16_t unused);
    QString GetConnectionTimings();
    QString GetLastErrorText();
    std::int32_t ClearLastErrorText();
    std::int32_t LaunchProprietaryInitiation(const QString& text, std::int16_t* value);
    std::int32_t SetControlWindowHandle(std::int32_t window);
    std::int32_t SendData(QByteArray package, std::int16_t final);
    std::int32_t ReceiveData(QByteArray& package);
    std::int32_t IsConnected();
    std::uint32_t GetSupportedPIMs();
    std::uint32_t GetRunFlags();
    bool TerminateMessageRequired();

private:
    /// Runs `call` with the transport on its thread; `missing` without one.
    template<typename Result, typename Call>
    Result onTransportThread(Result missing, Call call);

    std::atomic<IDeviceConnection*> m_transport = nullptr;
    std::atomic<QThread*> m_thread = nullptr;
};

} // namespace duzezudaruzi
