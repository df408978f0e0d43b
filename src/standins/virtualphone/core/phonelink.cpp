/*
 * Lets a call through to its phone only while the phone stays plugged as it was at opening, and
 * makes the call suffer the faults set for it. open() checks the stored phone and builds the link;
 * enter() counts waiting hangs, lets proceed() wait out delays and hangs, and last takes an
 * injected code. These steps share a cached state, which state() loads again when the change
 * generation has moved. Faults that count down are changed in the stored phone through
 * updatePhone(), not in the cache.
 */
#include "virtualphone/core/phonelink.h"

#include "phone/api/conversions.h"
#include "virtualphone/core/phonestore.h"

#include <algorithm>

namespace virtualphone {
namespace {

using namespace std::chrono;
using phone::Code;

// The longest single wait in proceed(); after it the loop checks for loss, cancellation and
// changed faults again.
constexpr milliseconds kLongestWait{500};

/// The fastest connection that has one of the wanted media.
std::optional<Connection> chooseConnection(const PhoneState& state, std::uint32_t media)
{
    std::optional<Connection> best;
    for (const Connection& connection : state.connections) {
        const bool fits = (media & phone::kMediaAny) || (media & connection.media);
        // The greater media value wins; of two equal ones the first in the list stays.
        if (fits && (!best || connection.media > best->media))
            best = connection;
    }
    return best;
}

bool isHanging(const Faults& faults, const QString& function)
{
    // An entry with an empty name hangs every function.
    return faults.hanging.contains(function) || faults.hanging.contains(QString());
}

milliseconds delayOf(const Faults& faults, const QString& function)
{
    // The function's own delay goes first, then the one under the empty name, then zero.
    return milliseconds(faults.delays.value(function, faults.delays.value(QString())));
}

/// Counts a call of `function`, and answers the code of the fault that strikes it, if any.
Code countCall(std::vector<CallFault>& faults, QLatin1String function)
{
    Code code = phone::SARV_OK;
    for (auto fault = faults.begin(); fault != faults.end();) {
        const bool isMeant = fault->function == function;
        // With callsLeft at 3, two calls lower it to 1 and pass; the third brings it to 0, is
        // struck, and the fault is erased. A fault that starts at 0 is never lowered and strikes
        // every call.
        const bool isUsedUp = isMeant && fault->callsLeft > 0 && --fault->callsLeft == 0;
        // Where several faults strike the same call, the last in the list gives the code.
        if (isMeant && fault->callsLeft == 0)
            code = fault->code;
        fault = isUsedUp ? faults.erase(fault) : fault + 1;
    }
    return code;
}

bool isMeantFor(const PendingHang& hang, QLatin1String function)
{
    return hang.function.isEmpty() || hang.function == function;
}

/// Counts a call of `function` against the hangs that wait for their call; those that reach it
/// begin to hang.
void countTowardsHangs(Faults& faults, QLatin1String function)
{
    for (auto hang = faults.pendingHangs.begin(); hang != faults.pendingHangs.end();) {
        if (isMeantFor(*hang, function) && --hang->callsLeft <= 0) {
            // A hang for the empty name is moved as such, so from now on it holds up every
            // function, not just the one that used up the count.
            faults.hanging.append(hang->function);
            hang = faults.pendingHangs.erase(hang);
        } else {
            ++hang;
        }
    }
}

} // namespace

platform::Result<std::shared_ptr<PhoneLink>, Code>
PhoneLink::open(const char16_t* serial, std::uint32_t* media, const char* function)
{
    if (!serial)
        return phone::ESARV_INVALID_PARAMETER;
    std::optional<PhoneState> state = loadPhone(phone::fromWide(serial));
    if (!state || !state->plugged || state->isInWrongUsbMode())
        return phone::ESARV_DEVICE_NOT_FOUND;
    const auto connection = chooseConnection(*state, media ? *media : phone::kMediaAny);
    if (!connection)
        return phone::ESARV_NO_CONNECTION_VIA_MEDIA;
    if (state->faults.busy)
        return phone::ESARV_CONNECTION_BUSY;

    auto link = std::make_shared<PhoneLink>(std::move(*state), *connection);
    // A slow or hanging phone holds up the opening itself here; no stop token is passed, so only a
    // lost link or a changed fault ends a hang.
    if (const Code code = link->enter(function); code != phone::SARV_OK)
        return code;
    // Written only on success: a failed opening leaves the caller's value as it was.
    if (media)
        *media = connection->media;
    return link;
}

// The serial is copied before the state is moved from, which holds because m_serial is declared
// before m_state.
PhoneLink::PhoneLink(PhoneState state, Connection connection)
    : m_serial(state.serial)
    , m_connection(connection)
    , m_state(std::make_shared<const PhoneState>(std::move(state)))
{}

PhoneLink::State PhoneLink::state() const
{
    const std::lock_guard lock(m_mutex);
    const std::uint32_t changes = m_changes.generation();
    // m_seenChanges starts empty, so the first call loads the phone even without a new generation
    // and notices what changed since open() read it. Once lost, a link never loads again.
    if (m_lost || changes == m_seenChanges)
        return m_state;

    // The generation was read before the load, so a change that comes during it differs from this
    // number and leads to another load next time.
    m_seenChanges = changes;
    std::optional<PhoneState> now = loadPhone(m_serial);
    // A phone that was unplugged and is back has another plugId, so the old link stays lost.
    // Losing the connection chosen at opening counts as well.
    m_lost = !now || !now->plugged || now->plugId != m_state->plugId
             || std::ranges::count(now->connections, m_connection.id, &Connection::id) == 0;
    if (!m_lost)
        m_state = std::make_shared<const PhoneState>(std::move(*now));
    return m_state;
}

bool PhoneLink::isLost() const
{
    // Refreshes m_lost. It must come before the lock, since state() takes the same mutex.
    state();
    const std::lock_guard lock(m_mutex);
    return m_lost;
}

Code PhoneLink::enter(const char* function, std::stop_token stop) const
{
    // Comes first so that the call which uses up a count hangs itself. An injected code is taken
    // last, so a lost or cancelled call uses none up.
    startPendingHangs(function);
    const Code code = proceed(function, std::move(stop));
    return code == phone::SARV_OK ? takeInjectedCode(function) : code;
}

Code PhoneLink::proceed(const char* function, std::stop_token stop) const
{
    const auto start = steady_clock::now();
    while (true) {
        // Read before the checks: a change that comes between them and the wait ends the wait at
        // once instead of being missed.
        const std::uint32_t seen = m_changes.generation();
        if (isLost())
            return phone::ESARV_CONNECTION_LOST;
        if (stop.stop_requested())
            return phone::ESARV_CANCELLED;
        const State current = state();
        if (current->faults.delays.isEmpty() && current->faults.hanging.isEmpty())
            return phone::SARV_OK;

        const QString name = QLatin1String(function);
        // The delay counts from the start of the call, so waking up early does not prolong it:
        // 1200 ms are waited as about 500, 500 and 200. Rounding up keeps a rest below 1 ms from
        // ending the delay too soon. A hang has no end of its own.
        const milliseconds left =
            isHanging(current->faults, name)
                ? kLongestWait
                : ceil<milliseconds>(start + delayOf(current->faults, name) - steady_clock::now());
        if (left <= milliseconds::zero())
            return phone::SARV_OK;
        m_changes.waitForNewGeneration(seen, std::min(left, kLongestWait), stop);
    }
}

// The cached state is asked first, so that the stored phone is updated only when a waiting hang is
// meant for this function.
void PhoneLink::startPendingHangs(const char* function) const
{
    const QLatin1String name(function);
    const auto& pending = state()->faults.pendingHangs;
    if (std::ranges::none_of(pending,
                             [&](const PendingHang& hang) { return isMeantFor(hang, name); }))
        return;
    updatePhone(m_serial, [&](PhoneState& stored) { countTowardsHangs(stored.faults, name); });
}

Code PhoneLink::takeInjectedCode(const char* function) const
{
    return takeCallFault(*state(), function);
}

std::vector<ItemFault> PhoneLink::takeItemFaults() const
{
    const auto strikesOnce = [](const ItemFault& fault) { return fault.position > 0; };
    std::vector<ItemFault> faults = state()->faults.items;
    if (std::ranges::any_of(faults, strikesOnce)) {
        updatePhone(m_serial, [&](PhoneState& stored) {
            // Taken again from the stored phone, whose faults may have changed since the cached
            // state was loaded, and before the used ones are erased. Faults with position 0 stay
            // for later commits.
            faults = stored.faults.items;
            std::erase_if(stored.faults.items, strikesOnce);
        });
    }
    return faults;
}

Code takeCallFault(const PhoneState& state, const char* function)
{
    const QLatin1String name(function);
    const auto isCounting = [&](const CallFault& fault) {
        return fault.function == name && fault.callsLeft > 0;
    };
    if (std::ranges::none_of(state.faults.calls, isCounting)) {
        // No fault for this function counts down, so a copy is enough for countCall() and the
        // stored phone need not be written.
        std::vector<CallFault> lasting = state.faults.calls;
        return countCall(lasting, name);
    }

    Code code = phone::SARV_OK;
    updatePhone(state.serial,
                [&](PhoneState& stored) { code = countCall(stored.faults.calls, name); });
    return code;
}

Code itemFaultAt(const std::vector<ItemFault>& faults, std::size_t index)
{
    for (const ItemFault& fault : faults) {
        // Positions count from 1: position 3 strikes index 2, and position 0 strikes every item.
        // The first match in the list wins.
        if (fault.position == 0 || std::size_t(fault.position) == index + 1)
            return fault.code;
    }
    return phone::SARV_OK;
}

} // namespace virtualphone
