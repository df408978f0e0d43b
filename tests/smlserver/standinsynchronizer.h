#pragma once

// What the session tests that run the server engine without a synchronizer tell of the one they
// stand in for.

#include "sync/duzezudaruzi/server/controller/controller.h"

namespace smlservertest {

/// Whether the synchronizer has returned, as far as the controller's state tells: once the
/// controller waits to answer the phone's last package, the synchronizer takes the phone's
/// answers in, keeps them and returns.
inline bool synchronizerHasReturned(const duzezudaruzi::CSMLController& controller)
{
    const std::int32_t stage = controller.GetPackageStage();
    return controller.GetState() >= duzezudaruzi::WAIT_FOR_CLOSING
           || (controller.GetState() == duzezudaruzi::SEND_RESPONSE_MESSAGE
               && (stage == duzezudaruzi::PACKAGE_FIVE || stage == duzezudaruzi::PACKAGE_SIX));
}

} // namespace smlservertest
