#pragma once

// The sync application's transport object. The sync control server and the file-and-folder
// control never talk to a phone: they get this object as the last argument of `BeginTask`, send
// and receive every package through it, and ask it about the connected phone and its session.
//
// The members keep the order of the automation interface; its member numbers are given in the
// comments (1 to 32). Every member answers as documented when no phone, handler or capability
// record is at hand, and fails in no other way. All members are called on the thread that
// created the object, the sync application's user-interface thread.

#include "platform/component.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

/// Window messages of the transport. `kTransportErrorMessage` goes to the control window given
/// by `SetControlWindowHandle` with wParam `kTransportErrorWParam` and lParam one of the kinds
/// below OR'ed with a message number (4000, 4002, 4006, 4015, 4016, 4026 or 4027).
inline constexpr std::uint32_t kTransportErrorMessage = 0x2408;
inline constexpr std::uint64_t kTransportErrorWParam = 10;
inline constexpr std::int64_t kTransportErrorSending = 0x41010000;
inline constexpr std::int64_t kTransportErrorReceiving = 0x42010000;
inline constexpr std::int64_t kTransportErrorPhoneSession = 0x43010000;

/// Kinds of phone, as `GetDeviceType` answers them.
inline constexpr std::int16_t kDeviceTypeNone = 0;
inline constexpr std::int16_t kDeviceTypeOmaDs = 1;
inline constexpr std::int16_t kDeviceTypeProprietary = 2;

class IDeviceConnection : public platform::IComponent
{
public:
    static constexpr platform::Guid kInterfaceId =
        platform::Guid::of("{C265CD82-C1F5-4827-9B2F-3F7A3402C460}");

    /// 1. `kDeviceTypeOmaDs` or `kDeviceTypeProprietary`; 0 without a phone.
    virtual std::int16_t GetDeviceType() = 0;
    /// 2. The phone's serial number; empty without a phone.
    virtual QString GetDeviceUniqueID() = 0;
    /// 3. The phone's display name; empty without a phone.
    virtual QString GetDeviceDisplayName() = 0;
    /// 4. Always empty.
    virtual QString GetDeviceFriendlyName_Unused() = 0;
    /// 5. Always 1; the text is ignored.
    virtual std::int32_t SetDeviceFriendlyName_Unused(const QString& name) = 0;
    /// 6. The model's supported data types (bits of the setup records); 0 without a record.
    virtual std::int16_t GetDataSupported() = 0;
    /// 7. Whether the phone needs its proprietary initialisation; 0 without a phone.
    virtual std::int16_t DeviceRequiresPropInit() = 0;
    /// 8. Data types whose adds the phone takes as replaces; 0 without a record.
    virtual std::int16_t GetAllowAddAsReplace() = 0;
    /// 9. The model's custom client options (0x1000 SyncML, 0x2000 the phone starts sessions…).
    virtual std::uint32_t GetCustomClientOptions() = 0;
    /// 10. Data types that the phone cannot send as changes only; 0 without a record.
    virtual std::int16_t GetDataIsNonDelta() = 0;
    /// 11. The largest e-mail, widened with its sign from 16 bits (−1 is 0xFFFFFFFF).
    virtual std::uint32_t GetMaxEmailSize() = 0;
    /// 12. 0x11 or 0x12; 0 without a phone.
    virtual std::int16_t GetSMLVersion() = 0;
    /// 13. 1 when the phone speaks WBXML, else 0.
    virtual std::int16_t GetUseWBXML() = 0;
    /// 14. Allows or refuses phone-started sessions: 0; 1 without a handler.
    virtual std::int32_t AllowClientConnections(std::int16_t allow) = 0;
    /// 15. 0 without a handler.
    virtual std::int16_t ConnectionSupportsPropInit() = 0;
    /// 16. Opens the session with the phone. `kind` is what `GetDeviceType` answered,
    /// `phoneInitiated` 1 when the phone started it. E_FAIL without a handler.
    virtual std::int32_t OpenConnectionSession(std::int16_t kind, std::int16_t phoneInitiated) = 0;
    /// 17. Closes it; the argument is ignored. E_FAIL without a handler.
    virtual std::int32_t CloseConnectionSession(std::int16_t unused) = 0;
    /// 18. The timing report of the session's phone calls; empty without a handler.
    virtual QString GetConnectionTimings() = 0;
    /// 19. Progress flags that the transport adds to a run's; 0 without a handler.
    virtual std::int16_t GetProgressOptions() = 0;
    /// 20. Always 3.
    virtual std::int16_t GetLogItemCount() = 0;
    /// 21. "Pre ConfServer Update", "Post ConfServer Update", "Device Capabilities"; else empty.
    virtual QString GetLogItemTitle(std::int16_t index) = 0;
    /// 22. The capability texts of those three titles; empty for others or without a record.
    virtual QString GetLogItemData(std::int16_t index) = 0;
    /// 23. The last failure of a phone call, naming the call and its error; empty without one.
    virtual QString GetLastErrorText() = 0;
    /// 24. Empties it: 0; 1 without a handler.
    virtual std::int32_t ClearLastErrorText() = 0;
    /// 25. `value` may be null; it receives the handler's value. E_FAIL without a handler.
    virtual std::int32_t LaunchProprietaryInitiation(const QString& text, std::int16_t* value) = 0;
    /// 26. Where `kTransportErrorMessage` goes from now on: 0; E_FAIL without a handler.
    virtual std::int32_t SetControlWindowHandle(std::int32_t window) = 0;
    /// 27. Sends one package; `final` 1 ends the connection after it. The bytes belong to the
    /// transport from then on. E_FAIL without a handler; a negative answer ends the session.
    virtual std::int32_t SendData(QByteArray package, std::int16_t final) = 0;
    /// 28. The bytes that arrived since the last call (possibly part of a message): 0, or E_FAIL
    /// with nothing received, leaving `package` as it was.
    virtual std::int32_t ReceiveData(QByteArray& package) = 0;
    /// 29. 0 while a phone is connected, else E_FAIL.
    virtual std::int32_t IsConnected() = 0;
    /// 30. The model's supported PC applications (bits); 0 without a record.
    virtual std::uint32_t GetSupportedPIMs() = 0;
    /// 31. The model's run flags, widened without sign from 16 bits; 0 without a record.
    virtual std::uint32_t GetRunFlags() = 0;
    /// 32. Whether a cancelled session still ends with its closing message; false without one.
    virtual bool TerminateMessageRequired() = 0;

protected:
    ~IDeviceConnection() = default;
};
