#pragma once

// The maker's local session server, which a program may hold a session with while it
// synchronises a phone of the maker's own kind. It may be missing; callers go on without it.

#include "platform/component.h"

#include <QString>

#include <cstdint>

namespace phone {

inline constexpr platform::Guid kSessionServerClass =
    platform::Guid::of("{A78BEE4E-8826-4D86-A6D1-8F93A6A3DC9E}");

class ISessionServer : public platform::IComponent
{
public:
    static constexpr platform::Guid kInterfaceId =
        platform::Guid::of("{1E1A1965-D97A-4600-997D-CEF9DED49755}");

    /// Begins the session for the phone of that device identifier: not negative on success.
    virtual std::int32_t beginSession(std::uint16_t deviceId, const QString& reserved,
                                      std::int32_t* state) = 0;
    virtual std::int32_t endSession(std::int32_t* state) = 0;

protected:
    ~ISessionServer() = default;
};

} // namespace phone
