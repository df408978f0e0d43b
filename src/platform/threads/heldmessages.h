#pragma once

namespace platform {

class MessageEvent;

/// True when a waitPumping() of this thread holds the posted message back. It is posted again,
/// behind the others it held, when that wait returns.
bool holdBackInPumpingWait(const MessageEvent& message);

} // namespace platform
