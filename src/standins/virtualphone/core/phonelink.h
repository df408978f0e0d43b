#pragma once

#include "platform/result.h"
#include "virtualphone/core/changes.h"
#include "virtualphone/core/phonestate.h"

#include <memory>
#include <mutex>
#include <stop_token>

namespace virtualphone {

/// The way from a handle to its phone, which lasts until the phone is unplugged. Thread-safe.
class PhoneLink
{
public:
    using State = std::shared_ptr<const PhoneState>;

    /// What every opening function does: finds the plugged phone, chooses a connection by
    /// `*media` (null is any) and stores the medium chosen, and applies the faults of `function`.
    static platform::Result<std::shared_ptr<PhoneLink>, phone::Code>
    open(const char16_t* serial, std::uint32_t* media, const char* function);

    PhoneLink(PhoneState state, Connection connection);

    const QString& serial() const { return m_serial; }
    const Connection& connection() const { return m_connection; }

    /// Never null: once the link is lost, the last state seen.
    State state() const;
    /// Whether the phone was unplugged or removed since, even if it is back.
    bool isLost() const;

    /// Begins a call that reaches the phone; freeing and closing are none. Waits while the phone
    /// is slow or hangs, and answers 0, ESARV_CONNECTION_LOST, an injected code, or ESARV_CANCELLED
    /// when `stop` was requested. Costs next to nothing while no fault is set.
    phone::Code enter(const char* function, std::stop_token stop = {}) const;
    /// The same without injected codes, for the steps of a long call.
    phone::Code proceed(const char* function, std::stop_token stop = {}) const;

    /// The faults for the items of the commit that begins; those for one position are used up.
    std::vector<ItemFault> takeItemFaults() const;

private:
    /// Counts the call against the hangs that wait for a call of `function`.
    void startPendingHangs(const char* function) const;
    phone::Code takeInjectedCode(const char* function) const;

    const QString m_serial;
    const Connection m_connection;
    mutable std::mutex m_mutex;
    mutable State m_state;
    const ChangeEvent m_changes;
    mutable std::optional<std::uint32_t> m_seenChanges;
    mutable bool m_lost = false;
};

/// Counts a call of `function` on the phone in `state`, for the calls that reach a phone without
/// a link, and answers the code of the injected fault that strikes it; or 0.
phone::Code takeCallFault(const PhoneState& state, const char* function);

/// The code that `faults` give to the item at `index`, counted from 0; or 0.
phone::Code itemFaultAt(const std::vector<ItemFault>& faults, std::size_t index);

} // namespace virtualphone
