#pragma once

#include "phone/api/phoneservers.h"
#include "virtualphone/abapi/direct/directcontact.h"
#include "virtualphone/core/phonelink.h"

#include <optional>

namespace virtualphone {

/// The phone that the direct servers work on: the one that the calling program holds a session
/// with, as while it synchronises it; without one, the phone selected for the suite when it is
/// plugged in, else the first that is; none when no phone is plugged in. Reading it is no call of
/// the phone's.
std::optional<PhoneState> directPhone();
/// A link to that phone, entered as a call of `function`.
platform::Result<std::shared_ptr<PhoneLink>, phone::Code> openDirectPhone(const char* function);

/// The contacts of the phone, over the same items as every other way to them.
class ContactServer : public platform::Component<phone::IPhoneContactServer>
{
public:
    std::int32_t status() override { return m_status; }
    phone::Code fetch(phone::ContactFetch mode, std::uint32_t& location,
                      platform::ComponentPtr<phone::IPhoneContact>& contact) override;
    phone::Code store(std::uint32_t& location, phone::IPhoneContact* contact) override;
    phone::Code remove(std::uint32_t location) override;
    phone::Code counts(phone::ContactCounts& counts) override;
    platform::ComponentPtr<phone::IPhoneContact> newContact() override;

private:
    /// Sets the status that a failed call leaves.
    phone::Code failed(phone::Code code, std::int32_t status);
    phone::Code storeContact(const PhoneLink& link, std::uint32_t& location,
                             const Contact& contact);

    std::int32_t m_status = phone::kDirectStatusOk;
    std::uint32_t m_lastFetched = 0;
};

} // namespace virtualphone
