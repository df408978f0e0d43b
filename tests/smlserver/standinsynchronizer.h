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

/// How far the synchronizer that a test stands in for took the phone's stores.
struct StoresTaken
{
    bool takenUp = true;
    bool ended = true;
};

/// Marks every store of the engine session as the phone application does for the synchronizer's
/// run: taken up at the run's check, ended at its last call.
inline void markStores(duzezudaruzi::CSMLEngineSession& engine, StoresTaken taken = {})
{
    if (!engine.GetSyncSessions())
        return;
    for (const auto& session : *engine.GetSyncSessions()) {
        session->m_bTakenUp = taken.takenUp ? 1 : 0;
        session->m_bEnded = taken.ended ? 1 : 0;
    }
}

} // namespace smlservertest
