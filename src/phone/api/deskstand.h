#pragma once

// The phone's desk stand: a component that tells its listener when the phone in the stand is
// pressed into it, so that a sync starts.

#include "platform/component.h"

#include <cstdint>

namespace phone {

inline constexpr platform::Guid kDeskStandClass =
    platform::Guid::of("{B144716B-37AF-4840-8D5E-A39B4B13D900}");

/// What the desk stand calls; it answers 0.
class IGarbageNotify : public platform::IComponent
{
public:
    static constexpr platform::Guid kInterfaceId =
        platform::Guid::of("{49045F56-E335-48DB-B8C9-9336ADE49D68}");

    virtual std::int32_t notify() = 0;

protected:
    ~IGarbageNotify() = default;
};

/// The desk stand's events: the listeners of `IGarbageNotify`, called on the thread that
/// advised them.
class IDeskStandEvents : public platform::IComponent
{
public:
    static constexpr platform::Guid kInterfaceId =
        platform::Guid::of("{5AD7C3E1-6F0B-4E4A-9C1D-2B7E8F9A0C31}");

    /// 0 and a cookie that is not 0, or a failure.
    virtual std::int32_t advise(IGarbageNotify* listener, std::uint32_t* cookie) = 0;
    virtual std::int32_t unadvise(std::uint32_t cookie) = 0;

protected:
    ~IDeskStandEvents() = default;
};

class IDeskStand : public platform::IComponent
{
public:
    static constexpr platform::Guid kInterfaceId =
        platform::Guid::of("{8C8B4AA0-9F19-4440-9774-5C89BA95053F}");

    virtual std::int32_t startNotifications() = 0;
    virtual std::int32_t stopNotifications() = 0;

protected:
    ~IDeskStand() = default;
};

} // namespace phone
