/*
 * Rings a phone and ends its call by rewriting the call record in the phone's state. Both commands
 * first take the phone and refuse leftover words, then make the change in the callback of
 * changePhone. That callback judges the state it is handed, not the copy read before.
 */
#include "virtualphone/vphone/callcommands.h"

#include "phone/api/calls.h"
#include "virtualphone/vphone/phonesetup.h"

namespace virtualphone {
namespace {

/// Call ids fit a byte and are never 0.
std::uint32_t nextCallId(std::uint32_t id)
{
    // 254 gives 255, and 255 gives 0 + 1 = 1, so the count wraps without touching 0.
    return id % 255 + 1;
}

} // namespace

void runRing(Arguments& arguments)
{
    const PhoneState phone = arguments.nextPhone();
    arguments.finish();
    const QString number = arguments.requiredValue(u"from"_qs);
    if (number.trimmed().isEmpty())
        throw CommandError(u"the caller's number cannot be empty"_qs);
    changePhone(phone.serial, [&](PhoneState& state) {
        if (!state.plugged)
            throw CommandError(u"the phone is not plugged in"_qs);
        state.call = {nextCallId(state.call.id), phone::kCallIncoming, number,
                      arguments.value(u"name"_qs)};
    });
}

/// A call that was answered is released; one that only rang is missed.
void runHangup(Arguments& arguments)
{
    const PhoneState phone = arguments.nextPhone();
    arguments.finish();
    changePhone(phone.serial, [&](PhoneState& state) {
        // A reference, so the assignments below change the call itself; its id, number and name
        // stay.
        std::uint32_t& callState = state.call.state;
        if (callState == phone::kCallConnected)
            callState = phone::kCallReleased;
        else if (callState == phone::kCallIncoming || callState == phone::kCallWaiting)
            callState = phone::kCallMissed;
        else
            throw CommandError(u"no call rings or is under way"_qs);
    });
}

} // namespace virtualphone
