// The maker's local session server of the virtual phones. A program that synchronises a phone
// directly begins a session with it by the phone's device identifier; while the session lasts,
// that program's phone data servers work on that phone, whichever phone the suite has selected,
// and another program's session with another phone at the same time changes nothing for it.

#include "phone/api/sessionserver.h"
#include "virtualphone/core/handleticket.h"
#include "virtualphone/core/pcsession.h"
#include "virtualphone/core/phonestore.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace virtualphone {
namespace {

constexpr std::int32_t kOk = 0;
constexpr std::int32_t kFailed = std::int32_t(0x80004005u);
constexpr std::int32_t kPointer = std::int32_t(0x80004003u);

constexpr std::int32_t kNoSession = 0;
constexpr std::int32_t kInSession = 1;

/// The plugged phone that can be reached on the connection of that identifier.
std::optional<QString> phoneOnConnection(std::uint16_t deviceId)
{
    for (const PhoneState& phone : loadPhones()) {
        if (!phone.plugged || phone.isInWrongUsbMode())
            continue;
        if (std::ranges::count(phone.connections, std::uint32_t(deviceId), &Connection::id) > 0)
            return phone.serial;
    }
    return std::nullopt;
}

class SessionServer : public platform::Component<phone::ISessionServer>
{
public:
    /// A second begin ends the session before it: one server holds one session at a time.
    std::int32_t beginSession(std::uint16_t deviceId, const QString&, std::int32_t* state) override
    {
        if (!state)
            return kPointer;
        m_session.reset();
        *state = kNoSession;
        const std::optional<QString> serial = phoneOnConnection(deviceId);
        if (!serial)
            return kFailed;
        m_session = std::make_unique<HandleTicket>(*serial, kPcSessionKind);
        *state = kInSession;
        return kOk;
    }

    std::int32_t endSession(std::int32_t* state) override
    {
        if (!state)
            return kPointer;
        const bool open = m_session != nullptr;
        m_session.reset();
        *state = kNoSession;
        return open ? kOk : kFailed;
    }

private:
    std::unique_ptr<HandleTicket> m_session;
};

} // namespace
} // namespace virtualphone

platform::IComponent* kavrelCreateComponent(const platform::Guid& classId)
{
    if (classId == phone::kSessionServerClass)
        return (new virtualphone::SessionServer)->identity();
    return nullptr;
}
