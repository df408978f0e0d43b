// The phone's identifiers of the server's new records, as its Maps told them, kept beside the
// profile until the synchronizer has saved them: taken in before the Map is confirmed, checked
// against the profile when a session reads it, carried to the profile's new anchors and
// forgotten once the synchronizer's run ended well.

#include "sync/duzezudaruzi/server/controller/controller.h"

#include "sync/duzezudaruzi/module/duzezudaruziapp.h"
#include "sync/duzezudaruzi/server/session/datatypes.h"

#include "syncapi/logtypes.h"

#include "syncmodel/text/formattext.h"

#include <QFileInfo>

namespace duzezudaruzi {

namespace {

constexpr std::int32_t kTitleKeptPairs = 4081;
constexpr std::int32_t kTextKeptPairsUnread = 4082;
constexpr std::int32_t kTextNotOpened = 4083;
constexpr std::int32_t kTextDamaged = 4074;
constexpr std::int32_t kTextKeptPairsDropped = 4084;

QString text(const char16_t* field)
{
    return QString::fromUtf16(field);
}

} // namespace

QString CSMLController::storedServerAnchorOf(const QString& clientURI) const
{
    const syncmodel::SyncMLSetupBlock& block = m_pEngineSession->m_SyncMLSetup.GetSetup().block();
    for (const syncmodel::ClientDataStoreEntry& store : block.clientDataStore) {
        if (IsSameURI(text(store.clientDatabase), clientURI))
            return text(store.serverAnchor);
    }
    return {};
}

void CSMLController::checkKeptPairs()
{
    CKeptIdentifierPairs* kept = m_pEngineSession->m_pKeptPairs.get();
    if (!kept)
        return;
    reportUnreadPairs(*kept);
    for (const QString& store : kept->Stores()) {
        const int dropped = kept->DropUnlessUnder(store, storedServerAnchorOf(store));
        if (dropped == 0 || !m_pHelper)
            continue;
        const QString words = syncmodel::FormatText(
            module().string(kTextKeptPairsDropped),
            {QFileInfo(kept->Path()).fileName(), QString::number(dropped), store});
        m_pHelper->HelperLogMessage(module().string(kTitleKeptPairs), words, kLogInf, false,
                                    kept->Path(), 0);
    }
}

/// Going on loses nothing that failing would keep: the pairs are unknown either way, and a run
/// that failed until the user removed the file would keep nothing else in step. The warning says
/// what the lost pairs may cost, so that the run is not taken for complete.
void CSMLController::reportUnreadPairs(const CKeptIdentifierPairs& kept)
{
    using Unread = CKeptIdentifierPairs::Unread;
    if (kept.ReadFailure() == Unread::None || !m_pHelper)
        return;
    const std::int32_t why =
        kept.ReadFailure() == Unread::NotOpened ? kTextNotOpened : kTextDamaged;
    const QString words =
        syncmodel::FormatText(module().string(kTextKeptPairsUnread),
                              {QFileInfo(kept.Path()).fileName(), module().string(why)});
    m_pHelper->HelperLogMessage(module().string(kTitleKeptPairs), words, kLogWrn, true, kept.Path(),
                                0);
}

bool CSMLController::keepMapPairs(const CSMLSyncSession& session,
                                  const std::vector<CKeptIdentifierPairs::Pair>& pairs)
{
    CKeptIdentifierPairs* kept = m_pEngineSession ? m_pEngineSession->m_pKeptPairs.get() : nullptr;
    if (!kept || pairs.empty())
        return true;
    return kept->Keep(session.m_strClientURI, storedServerAnchorOf(session.m_strClientURI), pairs);
}

/// Before the profile takes the session's anchors: the pairs that are still kept stand under
/// them too.
void CSMLController::carryKeptPairs()
{
    CKeptIdentifierPairs* kept = m_pEngineSession->m_pKeptPairs.get();
    if (!kept)
        return;
    for (const QString& store : kept->Stores())
        kept->Carry(store, storedServerAnchorOf(store));
}

void CSMLController::forgetSavedPairs()
{
    CSMLEngineSession* engine = m_pEngineSession.get();
    const bool endedWell = engine && engine->m_wSynchState == kSynchReturned
                           && !engine->m_bSynchFailed && engine->m_hrSynchResult >= 0;
    if (!endedWell || !engine->m_pKeptPairs || !engine->GetSyncSessions())
        return;
    for (const auto& session : *engine->GetSyncSessions())
        engine->m_pKeptPairs->Forget(session->m_strClientURI, session->m_PairsHandedOver);
    engine->m_pKeptPairs->SettleUnread();
}

} // namespace duzezudaruzi
