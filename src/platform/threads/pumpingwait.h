#pragma once

#include "platform/event.h"
#include "platform/export.h"
#include "platform/timeout.h"

#include <functional>
#include <stop_token>

namespace platform {

class MessageEvent;

/// Picks the message events that a waitPumping() holds back until it returns.
using Deferral = std::function<bool(const MessageEvent& message)>;

/// Waits for `event` while the calling thread goes on serving: a nested event loop delivers its
/// events, timers, posted messages and the calls of callOnThread(). The posted messages that
/// `deferral` picks are held back and delivered, in their order, after it returns; messages
/// sent by sendMessage() are never held back, since their sender is blocked.
///
/// An automatic event is taken, as by Event::wait(). False when the time ran out, `stop` was
/// requested, or the thread's event loops were told to quit.
KAVREL_EXPORT bool waitPumping(Event& event, Timeout timeout = kForever, std::stop_token stop = {},
                               const Deferral& deferral = {});

} // namespace platform
