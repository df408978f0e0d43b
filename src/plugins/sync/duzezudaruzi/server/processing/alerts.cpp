// The phone's Alerts: the sync mode of each store negotiated from the alert code, the profile's
// configured mode and the anchors, answered with one Status per Alert and followed by the
// server's own Alert for the store.

#include "sync/duzezudaruzi/server/processing/processing.h"

#include "sync/duzezudaruzi/module/duzezudaruziapp.h"
#include "sync/duzezudaruzi/server/session/datatypes.h"

#include "syncapi/logtypes.h"

#include "syncml/commands/alertobject.h"

#include "syncmodel/setup/devinfrecords.h"
#include "syncmodel/text/formattext.h"

#include <QDateTime>

namespace duzezudaruzi {

namespace {

// Status codes that the answer to an Alert can carry. Each negotiation path sets exactly the code
// the phone gets, while the HRESULT kept beside it decides whether the server's own Alert follows.
constexpr std::uint16_t kOk = 200;
constexpr std::uint16_t kBadRequest = 400;
constexpr std::uint16_t kNotFound = 404;
constexpr std::uint16_t kNotAcceptable = 406;
constexpr std::uint16_t kCommandFailed = 500;
// Answers a request that is accepted in another mode than the phone asked for: a two-way request
// turned into a slow sync or a refresh, a slow request turned into a refresh, or a resume that
// falls back to a slow sync.
constexpr std::uint16_t kRefreshStatus = 508;
constexpr std::uint16_t kServerFailure = 512;

// Configured modes of a store.
constexpr std::uint16_t kModeOneWayFromClient = 1;
constexpr std::uint16_t kModeOneWayFromServer = 2;
constexpr std::uint16_t kModeAlertedFromClient = 0x11;
constexpr std::uint16_t kModeAlertedFromServer = 0x12;
constexpr std::uint16_t kModeRefreshFromClient = 0x111;
constexpr std::uint16_t kModeRefreshFromServer = 0x112;

// This and the next constant are ids of texts looked up through module().string(), not status
// codes.
constexpr int kTitleError = 4004;
constexpr int kRefreshRefused = 4063;
/// The problem code of a refresh that the settings and the phone cannot agree on.
constexpr std::int32_t kRefreshProblem = 0x22020000;

const QString kMalformed = u"The SyncML Client has sent a Malformed <Alert>."_qs;
const QString kNotFoundText =
    u"The Target Database specified in the SyncML Clietns <Alert> cannot be found."_qs;
const QString kUnselected = u"The SyncML Client has requested to synchronise with an unsupported "
                            "or unselected datatype."_qs;

/// A store of the profile as the phone names it.
struct StoreRow
{
    // Compared exactly and case-sensitively with the session's server URI once its leading dots
    // and slashes are gone.
    const char16_t* name;
    // Index given to GetDataSynchMode(). storeEnabled() switches on the same number, so a new row
    // also needs a case there, or its store counts as disabled.
    int modeIndex;
    // Index given to GetClientSupportedSyncModes(). It is numbered differently from modeIndex:
    // Contacts is 4 there and 0 here.
    int allowedStore;
    // Text id of the name shown to the user.
    int displayText;
};

constexpr StoreRow kStores[] = {
    {u"Contacts", 4, 0, 20646}, {u"Calendar", 0, 1, 20649},  {u"Notes", 7, 2, 20602},
    {u"Email", 6, 3, 20601},    {u"Bookmarks", 5, 4, 20755},
};

// Finds the row by the session's server URI, or gives null when no row has that name. Callers must
// allow for null: storeEnabled() answers false for it and configuredMode() answers 0.
const StoreRow* storeOf(const CSMLSyncSession& session)
{
    QString name = session.m_strServerURI;
    // Strips the relative URI prefix, so "./Contacts" and "/Contacts" both become "Contacts". Only
    // the front is trimmed; "Contacts/" would match no row.
    while (!name.isEmpty() && (name.front() == u'.' || name.front() == u'/'))
        name.remove(0, 1);
    for (const StoreRow& row : kStores) {
        if (name == QString::fromUtf16(row.name))
            return &row;
    }
    return nullptr;
}

bool storeEnabled(const syncmodel::CSynchSetup& setup, const StoreRow* row)
{
    if (!row)
        return false;
    switch (row->modeIndex) {
    case 4:
        return setup.IsContactsEnabled();
    case 0:
        // One calendar store carries four kinds of entries, so it is enabled as soon as one of
        // them is.
        return setup.IsAppointmentsEnabled() || setup.IsEventsEnabled()
               || setup.IsAnniversariesEnabled() || setup.IsToDoEnabled();
    case 7:
        return setup.IsNotesEnabled();
    case 6:
        return setup.IsEmailEnabled();
    case 5:
        return setup.IsBookmarksEnabled();
    default:
        return false;
    }
}

// Gives the same indices as StoreRow::modeIndex, but from the data type instead of the URI.
// resume() uses it because saved session entries are matched by data type.
int modeIndexOfDataType(std::uint16_t dataType)
{
    switch (dataType) {
    case _CONTACT_DT_:
        return 4;
    case _RFC822_EMAIL_DT_:
    case _OMA_EMAIL_DT_:
    case _ALT_RFC822_EMAIL_DT_:
        return 6;
    case _PLAIN_JOTTER_DT_:
    case _VNOTE_JOTTER_DT_:
        return 7;
    case _BKM_DT_:
        return 5;
    default:
        // Data types not listed above share index 0, which is the Calendar row's.
        return 0;
    }
}

/// The alert code that the server sends for a configured mode.
std::uint16_t alertOfMode(std::uint16_t mode, bool serverAlerted)
{
    switch (mode) {
    case kModeAlertedFromClient:
        return 207;
    case kModeAlertedFromServer:
        return 209;
    case kModeRefreshFromClient:
        return 208;
    case kModeRefreshFromServer:
        return 210;
    default:
        // Modes without a case of their own, including 0 and the plain one-way modes 1 and 2, get
        // the two-way code: 206 when the server started the session, else 200. resume() relies on
        // this default to recognise them.
        return serverAlerted ? 206 : 200;
    }
}

} // namespace

/// The answer to one Alert of the phone.
class AlertAnswer
{
public:
    // An object answers a single Alert: run() gives its Status away to the controller at the end.
    // The engine session may be null, so setup() may be used only after a store session has been
    // found through it.
    AlertAnswer(CSMLController& controller, CSMLControllerHelper* helper,
                syncml::CSMLAlertObject& alert, syncmodel::ISynchProgress3* progress)
        : m_controller(controller)
        , m_info(controller.GetSessionInfo())
        , m_helper(helper)
        , m_alert(alert)
        , m_progress(progress)
        , m_engine(controller.GetEngineSession())
    {}

    HRESULT run();

private:
    // What the phone's alert code asks for. Only OneWay needs the code itself as well, since it
    // covers both directions and the refresh from the server.
    enum class Kind { TwoWay, Slow, OneWay, Resume };

    void negotiate(Kind kind, std::uint16_t code);
    HRESULT negotiateItem(Kind kind, std::uint16_t code, const syncml::CSMLItemObject& item);
    HRESULT twoWay(CSMLSyncSession& session, const syncml::CSMLItemObject& item);
    bool knowsLastAnchor(CSMLSyncSession& session, const QString& last) const;
    HRESULT slowSync(CSMLSyncSession& session, const syncml::CSMLItemObject& item);
    HRESULT oneWay(CSMLSyncSession& session, std::uint16_t code,
                   const syncml::CSMLItemObject& item);
    HRESULT resume(CSMLSyncSession& session);
    void display();
    void suspend();
    HRESULT refuseStore(CSMLSyncSession& session, std::uint16_t code, const QString& text);
    void refuseRefreshFromClient();
    QString storeName(const CSMLSyncSession* session, const syncml::CSMLItemObject& item) const;
    void takeMaxObjSize(CSMLSyncSession& session, const syncml::CSMLItemObject& item) const;
    void addAnchorItem(const syncml::CSMLItemObject& item, bool withLast);
    std::uint16_t configuredMode(const CSMLSyncSession& session) const;
    HRESULT queueServerAlert();
    void keepHeldAnchors(CSMLSyncSession& session, std::uint16_t code) const;
    void log(const QString& text) const
    {
        if (m_helper)
            m_helper->HelperLogText(text);
    }
    syncmodel::CSynchSetup& setup() const { return m_engine->m_SynchSetup; }

    CSMLController& m_controller;
    CSMLSessionInfo& m_info;
    CSMLControllerHelper* m_helper;
    syncml::CSMLAlertObject& m_alert;
    syncmodel::ISynchProgress3* m_progress;
    CSMLEngineSession* m_engine;
    std::unique_ptr<syncml::CSMLStatusObject> m_status;
    // 0 lets the server's Alert follow; anything else stops it and goes back to the caller.
    HRESULT m_result = 0;
    // The store session that the server's Alert will be written for. It stays null, or is set back
    // to null, when a store is refused, so that no Alert goes out for a session already removed.
    CSMLSyncSession* m_lastSession = nullptr;
    // Set when the store ends up in a slow sync. The server then alerts 201 whatever mode is
    // configured, and sends no Last anchor.
    bool m_slowSync = false;
    /// A configured mode of 0 taken as refresh from the server for the server's Alert.
    bool m_refreshAsConfigured = false;
};

// Builds the Status first, lets the handler of the alert code fill it in, queues it, and only then
// queues the server's Alert, so the phone reads the answer to its own Alert before the server's
// request.
HRESULT AlertAnswer::run()
{
    m_status = std::make_unique<syncml::CSMLStatusObject>();
    m_status->SetMsgRef(m_info.m_nLastMsgID);
    m_status->SetCmdRef(m_alert.GetCmdID());
    m_status->SetCmd(u"Alert"_qs);

    const QString data = m_alert.GetData();
    const bool version12 = m_controller.GetProtocolMode().GetMode() == syncml::kSyncML12;
    // Codes are compared as text, so the data must be the plain decimal number: "200" matches,
    // while "0200" falls through to the unknown type.
    const auto is = [&](std::initializer_list<int> codes) {
        for (int code : codes) {
            if (data == QString::number(code))
                return true;
        }
        return false;
    };
    // 225 and 224 are known only under SyncML 1.2. In a session of another version they reach the
    // last branch and are answered with 400.
    if (is({200, 206})) {
        negotiate(Kind::TwoWay, 0);
    } else if (is({201})) {
        negotiate(Kind::Slow, 0);
    } else if (is({202, 204, 205, 207, 209, 210})) {
        negotiate(Kind::OneWay, data.toUShort());
    } else if (is({203})) {
        refuseRefreshFromClient();
    } else if (is({100, 1100})) {
        display();
    } else if (is({222})) {
        m_status->SetStatusCode(kOk);
    } else if (version12 && is({225})) {
        negotiate(Kind::Resume, 0);
    } else if (version12 && is({224})) {
        suspend();
    } else {
        m_status->SetStatusCode(kBadRequest);
        log(u"The SyncML Client has sent an unknown <Alert> type."_qs);
        m_result = 1;
    }

    // negotiate() creates the item list before it knows whether an item has a Meta to echo anchors
    // from. A list that stayed empty is dropped, so the Status carries no empty item list.
    if (m_status->GetItems() && m_status->GetItems()->IsEmpty())
        m_status->DeleteItems();
    const syncml::CSMLItemObjectArray* items = m_alert.GetItems();
    // The references name one store, so they are set only when the Alert has a single item; with
    // several they would point at just one of them.
    if (items && items->GetSize() == 1) {
        m_status->SetTargetRef(items->GetAt(0)->GetTargetLocURI());
        m_status->SetSourceRef(items->GetAt(0)->GetSourceLocURI());
    }
    // When the phone wants no response, the Status is dropped and the result is reset to 0, even
    // after a refusal. The server's Alert is still queued if a store session is left in
    // m_lastSession.
    if (m_info.m_bNoResp || m_alert.GetNoResp()) {
        m_result = 0;
    } else {
        m_controller.QueueCommand(std::move(m_status), nullptr, true, true);
    }
    if (m_result == 0 && m_lastSession)
        m_result = queueServerAlert();
    return m_result;
}

// Handles the items in order against one shared Status. The status code and m_result are
// overwritten by each item, so those of the last item remain, while the anchor items add up.
void AlertAnswer::negotiate(Kind kind, std::uint16_t code)
{
    const syncml::CSMLItemObjectArray* items = m_alert.GetItems();
    if (!items || items->IsEmpty()) {
        m_status->SetStatusCode(kCommandFailed);
        log(kMalformed);
        m_result = 1;
        return;
    }
    m_status->CreateItems();
    for (const auto& item : *items)
        m_result = negotiateItem(kind, code, *item);
}

HRESULT AlertAnswer::negotiateItem(Kind kind, std::uint16_t code,
                                   const syncml::CSMLItemObject& item)
{
    CSMLSyncSession* session =
        m_engine ? m_engine->FindSyncSession(item.GetSourceLocURI()) : nullptr;
    if (!session) {
        m_status->SetStatusCode(kCommandFailed);
        log(kind == Kind::TwoWay || kind == Kind::Resume ? kNotFoundText : kMalformed);
        m_lastSession = nullptr;
        return 1;
    }
    // Without a setup there is no configured mode to negotiate with. The store is answered with
    // 404 and m_lastSession is left alone, so this item brings no server Alert.
    if (!m_engine->m_bSetupFileFound) {
        m_status->SetStatusCode(kNotFound);
        return m_result;
    }
    // Two-way and resume requests get both anchors echoed, the others only Next. The echo is added
    // before the mode is decided, so a refused store has it in its Status too.
    addAnchorItem(item, kind == Kind::TwoWay || kind == Kind::Resume);
    // Set before the handlers run, because refuseStore() must be able to clear it again.
    m_lastSession = session;
    switch (kind) {
    case Kind::TwoWay:
        return twoWay(*session, item);
    case Kind::Slow:
        return slowSync(*session, item);
    case Kind::OneWay:
        return oneWay(*session, code, item);
    case Kind::Resume:
    default:
        return resume(*session);
    }
}

void AlertAnswer::addAnchorItem(const syncml::CSMLItemObject& item, bool withLast)
{
    const syncml::CSMLMetaObject* meta = item.GetMeta();
    if (!meta)
        return;
    auto answer = std::make_unique<syncml::CSMLItemObject>();
    answer->CreateAnchor();
    if (withLast)
        answer->GetAnchor()->SetLast(meta->GetLastAnchor());
    answer->GetAnchor()->SetNext(meta->GetNextAnchor());
    m_status->GetItems()->Add(std::move(answer));
}

std::uint16_t AlertAnswer::configuredMode(const CSMLSyncSession& session) const
{
    const StoreRow* row = storeOf(session);
    return row ? setup().GetDataSynchMode(row->modeIndex) : 0;
}

// Turns a store down: sets the status, marks the session failed and removes it from the engine,
// and clears m_lastSession so that no server Alert refers to it. Callers must return the result at
// once and not use the session afterwards.
HRESULT AlertAnswer::refuseStore(CSMLSyncSession& session, std::uint16_t code, const QString& text)
{
    m_status->SetStatusCode(code);
    session.m_bFailed = 1;
    log(text);
    m_engine->RemoveSyncSession(&session);
    m_lastSession = nullptr;
    return 1;
}

/// The server takes no refresh from the phone. The user is told which store the phone asked it
/// for and why: only the direction that an administrator set makes the server ask for one. The
/// store's session goes, as with any store refused: left without a mode, it would fail the
/// synchronizer's check of the store with a message that tells nothing.
void AlertAnswer::refuseRefreshFromClient()
{
    m_status->SetStatusCode(kNotAcceptable);
    log(u"The SyncML Client has requested an unsupported synchronisation type."_qs);
    m_result = 1;
    if (!m_alert.GetItems())
        return;
    for (const auto& item : *m_alert.GetItems()) {
        CSMLSyncSession* session =
            m_engine ? m_engine->FindSyncSession(item->GetSourceLocURI()) : nullptr;
        // The name is taken before the session is removed below, as it is looked up through the
        // session's URI.
        const QString store = storeName(session, *item);
        if (m_helper)
            m_helper->HelperLogMessage(
                module().string(kTitleError),
                syncmodel::FormatText(module().string(kRefreshRefused), {store, store}), kLogWrn,
                true, {}, kRefreshProblem);
        if (session) {
            session->m_bFailed = 1;
            m_engine->RemoveSyncSession(session);
        }
    }
}

/// The display name of the session's store, else the phone's name of it.
QString AlertAnswer::storeName(const CSMLSyncSession* session,
                               const syncml::CSMLItemObject& item) const
{
    const StoreRow* row = session ? storeOf(*session) : nullptr;
    const QString name = row ? module().string(row->displayText) : QString();
    // The phone's own URI is the fallback in three cases: no session, a URI without a row, and an
    // empty text for the row.
    return name.isEmpty() ? item.GetSourceLocURI() : name;
}

/// The phone's limit is kept whether or not large objects are known to be supported yet: in
/// a first session the device information that says so follows the Alerts in the same message,
/// and every use of the limit for sending asks for that support itself.
void AlertAnswer::takeMaxObjSize(CSMLSyncSession& session, const syncml::CSMLItemObject& item) const
{
    // Without a Meta or with a limit of 0 or less, the values the session already has stay.
    const syncml::CSMLMetaObject* meta = item.GetMeta();
    if (!meta || meta->GetMaxObjSize() <= 0)
        return;
    session.m_nClientMaxObjSize = meta->GetMaxObjSize();
    // The negotiated size only grows here. With 10000 in the session, a phone limit of 5000 leaves
    // it at 10000 and one of 20000 raises it to 20000; m_nClientMaxObjSize holds the phone's own
    // number in both cases.
    session.m_nMaxObjSize = std::max(session.m_nMaxObjSize, meta->GetMaxObjSize());
}

// Decides between a normal sync and a replacement for it. A known Last anchor gives the two-way
// mode; otherwise a configured refresh is used, and failing that a slow sync.
HRESULT AlertAnswer::twoWay(CSMLSyncSession& session, const syncml::CSMLItemObject& item)
{
    const StoreRow* row = storeOf(session);
    // This also covers a URI without a row, which is why row can be used without a check further
    // down.
    if (!storeEnabled(setup(), row))
        return refuseStore(session, kCommandFailed, kUnselected);
    const std::uint16_t mode = configuredMode(session);
    const std::uint16_t allowed =
        m_engine->m_SyncMLSetup.GetSetup().GetClientSupportedSyncModes(row->allowedStore);
    const bool refresh = mode == kModeRefreshFromClient || mode == kModeRefreshFromServer;
    const std::uint16_t refreshBit = mode == kModeRefreshFromClient ? 8 : 32;
    // A mask of 0 places no limit, so the check is skipped. Otherwise the bit of the configured
    // direction must be set: with mode 0x111 the bit is 8, so a mask of 32 refuses the store and a
    // mask of 40 accepts it.
    if (refresh && allowed != 0 && !(allowed & refreshBit)) {
        if (m_helper)
            m_helper->HelperLogMessage(
                module().string(kTitleError),
                u"%1\n\n%2"_qs.arg(module().string(4050), module().string(row->displayText)),
                kLogWrn, true, {}, kRefreshProblem);
        return refuseStore(session, kCommandFailed,
                           u"The SyncML Client has requested a Synchronisation Mode that cannot be "
                           "supported under the current Quenlo Configuration. (most likely a "
                           "Standard sync / Refresh sync conflict)"_qs);
    }
    const QString last = item.GetMeta() ? item.GetMeta()->GetLastAnchor() : QString();
    // A session already set to slow sync stays one, even when the anchor matches. The order of the
    // test matters, since knowsLastAnchor() may change the session's server anchor and must not do
    // so for a slow sync.
    if (session.m_nSyncMode != kSlowSync && knowsLastAnchor(session, last)) {
        session.m_nSyncMode = m_info.m_bServerAlerted ? kServerAlerted : kTwoWay;
        // Noted for keepHeldAnchors(), which pairs it with the server's anchor, or clears it if
        // the session turns out not to be two-way.
        session.m_HeldAnchors.client = last;
        m_status->SetStatusCode(kOk);
    } else if (mode == kModeRefreshFromClient) {
        session.m_nSyncMode = kOneWayFromClient;
        m_status->SetStatusCode(kRefreshStatus);
    } else if (mode == kModeRefreshFromServer) {
        session.m_nSyncMode = kOneWayFromServer;
        m_status->SetStatusCode(kRefreshStatus);
    } else {
        session.m_nSyncMode = kSlowSync;
        m_status->SetStatusCode(kRefreshStatus);
        m_slowSync = true;
        // An empty Last means that the phone holds no anchor at all, unlike one that merely
        // differs from the stored anchors; only the first case marks the slow sync as forced.
        if (last.isEmpty())
            session.m_bSlowSyncForced = 1;
    }
    // Stored only now, because knowsLastAnchor() above compares Last with the anchor from the
    // earlier session, which this overwrites.
    session.m_strClientAnchor = item.GetMeta() ? item.GetMeta()->GetNextAnchor() : QString();
    takeMaxObjSize(session, item);
    return 0;
}

/// The phone's `Last` is the anchor that the profile holds, or the one before it when the end of
/// the session that stored the profile's never reached the phone; then the server's anchor is the
/// one before as well, since that is what the phone holds of it.
bool AlertAnswer::knowsLastAnchor(CSMLSyncSession& session, const QString& last) const
{
    // An empty Last must not count as known, or it would match a profile that has no stored anchor
    // yet.
    if (last.isEmpty())
        return false;
    if (session.m_strClientAnchor == last)
        return true;
    const AnchorPair& previous = session.m_PreviousAnchors;
    if (previous.client != last || previous.server.isEmpty())
        return false;
    // The method is const but changes the session: queueServerAlert() sends this value as the
    // server's Last, so it must be the one the phone holds. Example: stored pair C2/S2, previous
    // pair C1/S1; a Last of C1 makes the server send S1 instead of S2.
    session.m_strServerAnchor = previous.server;
    log(u"The SyncML Client's Last Anchor is the one before the stored one: the end of the last "
        "session did not reach it.\n\nClient: %1\nServer: %2"_qs.arg(previous.client,
                                                                     previous.server));
    return true;
}

HRESULT AlertAnswer::slowSync(CSMLSyncSession& session, const syncml::CSMLItemObject& item)
{
    if (!storeEnabled(setup(), storeOf(session)))
        return refuseStore(session, kCommandFailed, kUnselected);
    const std::uint16_t mode = configuredMode(session);
    if (mode == kModeRefreshFromClient) {
        session.m_nSyncMode = kOneWayFromClient;
        m_status->SetStatusCode(kRefreshStatus);
    } else if (mode == kModeRefreshFromServer) {
        session.m_nSyncMode = kOneWayFromServer;
        m_status->SetStatusCode(kRefreshStatus);
    } else {
        session.m_strClientAnchor = item.GetMeta() ? item.GetMeta()->GetNextAnchor() : QString();
        m_status->SetStatusCode(kOk);
        session.m_nSyncMode = kSlowSync;
        // The phone asked for the slow sync itself, so it counts as forced whatever anchors are
        // stored.
        session.m_bSlowSyncForced = 1;
        m_slowSync = true;
        takeMaxObjSize(session, item);
    }
    return 0;
}

// Accepts a one-way request only if the configured mode has the same direction, but a refresh from
// the server under every configured mode. With mode 0x11, code 202 gives a one-way sync from the
// client, while code 204 is refused with 406.
HRESULT AlertAnswer::oneWay(CSMLSyncSession& session, std::uint16_t code,
                            const syncml::CSMLItemObject& item)
{
    const std::uint16_t mode = configuredMode(session);
    // The one-way modes marked for server-alerted sessions are the same directions, and the
    // server alerts them with 207 and 209.
    const bool fromClient = mode == kModeOneWayFromClient || mode == kModeAlertedFromClient;
    const bool fromServer = mode == kModeOneWayFromServer || mode == kModeAlertedFromServer;
    if ((code == 202 || code == 207) && fromClient) {
        session.m_nSyncMode = kOneWayFromClient;
    } else if ((code == 204 || code == 209) && fromServer) {
        session.m_nSyncMode = kOneWayFromServer;
    } else if (code == 205 || code == 210) {
        session.m_nSyncMode = kRefreshFromServer;
        // With mode 0, queueServerAlert() would otherwise send the two-way code 200 or 206 in
        // reply to a refresh; the flag makes it send 210.
        m_refreshAsConfigured = mode == 0;
    } else {
        return refuseStore(session, kNotAcceptable, kMalformed);
    }
    m_status->SetStatusCode(kOk);
    // Checked after the direction, so a wrong direction is answered with 406 even for a disabled
    // store. A refusal here replaces the 200 just set.
    if (!storeEnabled(setup(), storeOf(session)))
        return refuseStore(session, kCommandFailed, kUnselected);
    session.m_strClientAnchor = item.GetMeta() ? item.GetMeta()->GetNextAnchor() : QString();
    takeMaxObjSize(session, item);
    return 0;
}

// Continues from the state that suspend() saved, if it has an entry for this data type. Without
// one, the configured mode decides whether the sync falls back to a slow sync or is rejected.
HRESULT AlertAnswer::resume(CSMLSyncSession& session)
{
    syncmodel::CSyncMLStateInfo* state = m_engine->m_SyncMLSetup.GetStateInfo();
    const syncmodel::CSyncMLSetupSessionInfo* entry = nullptr;
    if (state && state->Sessions) {
        for (int i = 0; i < state->Sessions->GetSize(); ++i) {
            auto* candidate = state->Sessions->GetAt<syncmodel::CSyncMLSetupSessionInfo>(i);
            // The loop goes on after a match, so the last entry of a data type wins. suspend()
            // appends to the list, which makes that the most recent one.
            if (candidate && candidate->DataType == session.m_wDataType)
                entry = candidate;
        }
    }
    if (entry) {
        // The state cannot be null here, because an entry was found in it.
        const int stage = state->CurSyncMLPackage;
        if (stage < 1 || stage > 5) {
            m_status->SetStatusCode(kServerFailure);
            return 0;
        }
        session.m_nSyncMode = entry->SyncMode;
        m_controller.SetAlertFlag(3);
        // Stages 1 and 2 restore only the mode and the alert flag. Stage 3 also signals the source
        // events with false, stages 4 and 5 with true, and all three then set the package stage.
        if (stage >= 3)
            m_controller.SignalSourceEvents(stage >= 4);
        if (stage >= 3)
            m_controller.SetPackageStage(stage);
        m_status->SetStatusCode(kOk);
        return 0;
    }
    const std::uint16_t mode = setup().GetDataSynchMode(modeIndexOfDataType(session.m_wDataType));
    // Passing true makes 206 the default answer, so the test holds for the modes other than the
    // four alerted and refresh ones. Mode 0 falls back to a slow sync; mode 0x111 gives 208 and is
    // rejected.
    if (alertOfMode(mode, true) == 206) {
        session.m_nSyncMode = kSlowSync;
        session.m_bSlowSyncForced = 1;
        m_status->SetStatusCode(kRefreshStatus);
        m_slowSync = true;
        log(u"The SyncML Client has requested a Resumed Sync Session, No Resume Session Data "
            "Found, reverting to Slow Sync."_qs);
        return 0;
    }
    m_status->SetStatusCode(kCommandFailed);
    log(u"The SyncML Client has requested a Resumed Sync Session, No Resume Session Data Found, "
        "Rejecting Sync Request."_qs);
    return 1;
}

// Shows the phone's message to the user. The Status is 200 even when there is no progress object
// to show it on.
void AlertAnswer::display()
{
    m_status->SetStatusCode(kOk);
    if (!m_progress)
        return;
    QString message;
    if (m_alert.GetItems()) {
        // The texts of several items are joined without a separator.
        for (const auto& item : *m_alert.GetItems())
            message += item->GetDataText();
    }
    if (m_progress->Report(message, module().string(4014), 0x40, true) == 1)
        m_info.m_dtWaitStart = QDateTime::currentDateTime();
    m_progress->LogEx(kLogSum, 0, 0, 0, module().string(4022), message, {});
}

// Saves what resume() needs later: the controller's state, the mode of each store session by data
// type, and the part of a large object still pending. Without an engine session nothing is saved,
// but the alert flag is set all the same.
void AlertAnswer::suspend()
{
    m_status->SetStatusCode(kOk);
    if (m_engine) {
        if (!m_engine->m_SyncMLSetup.GetStateInfo())
            m_engine->m_SyncMLSetup.SetStateInfo(std::make_unique<syncmodel::CSyncMLStateInfo>());
        syncmodel::CSyncMLStateInfo& state = *m_engine->m_SyncMLSetup.GetStateInfo();
        state.InterruptDate = QDateTime::currentDateTime().toString(u"yyyyMMdd'T'HHmmss'Z'"_qs);
        state.Intentional = 1;
        m_controller.CopyStateTo(state);
        if (!state.Sessions)
            state.Sessions = std::make_unique<syncmodel::CBaseSetupArray>();
        for (const auto& session : *m_engine->GetSyncSessions()) {
            auto entry = std::make_unique<syncmodel::CSyncMLSetupSessionInfo>();
            entry->DataType = session->m_wDataType;
            entry->SyncMode = session->m_nSyncMode;
            state.Sessions->Add(std::move(entry));
        }
        syncml::CSMLItemObject chunk;
        m_controller.CopyPendingChunk(chunk);
        // Base64 keeps the pending bytes intact as text, whatever their encoding.
        state.ChunkText = QString::fromLatin1(chunk.GetData().bytes().toBase64());
    }
    m_controller.SetAlertFlag(1);
}

// Builds the server's request for the store left by the negotiation, with the server's old anchor
// as Last and a new time stamp as Next. Must run only while m_lastSession is set.
HRESULT AlertAnswer::queueServerAlert()
{
    CSMLSyncSession& session = *m_lastSession;
    std::uint16_t code = 201;
    if (!m_slowSync) {
        const std::uint16_t mode =
            m_refreshAsConfigured ? kModeRefreshFromServer : configuredMode(session);
        code = alertOfMode(mode, m_info.m_bServerAlerted != 0);
    }
    auto alert = std::make_unique<syncml::CSMLAlertObject>();
    alert->SetAlertCode(code);
    alert->CreateItems();
    auto item = std::make_unique<syncml::CSMLItemObject>();
    item->SetTargetLocURI(session.m_strClientURI);
    item->SetSourceLocURI(session.m_strServerURI);
    item->CreateMeta();
    // A slow sync compares everything, so there is no earlier point to name and Last is left out.
    if (!m_slowSync)
        item->GetMeta()->SetLastAnchor(session.m_strServerAnchor);
    // Must come before the next line: it reads the server's old anchor, which the new time stamp
    // then replaces.
    keepHeldAnchors(session, code);
    session.m_strServerAnchor = GetAnchorTimeStamp();
    item->GetMeta()->SetNextAnchor(session.m_strServerAnchor);
    if (m_info.m_bSupportLargeObject)
        item->GetMeta()->SetMaxObjSize(session.m_nMaxObjSize);
    alert->GetItems()->Add(std::move(item));
    HRESULT queued = 0;
    m_controller.QueueCommand(std::move(alert), &queued, true, true);
    // A full message does not count as a failure of the Alert; other queueing errors go back to
    // the caller.
    return queued == syncml::kMessageFull ? 0 : queued;
}

/// What the phone holds counts only for a session that the phone runs as a two-way one: after a
/// slow sync, a one-way one or a refresh cut off before its end, the phone's own changes since
/// the anchors it holds do not tell what the server lacks.
void AlertAnswer::keepHeldAnchors(CSMLSyncSession& session, std::uint16_t code) const
{
    const bool twoWay =
        !m_slowSync && (code == 200 || code == 206)
        && (session.m_nSyncMode == kTwoWay || session.m_nSyncMode == kServerAlerted);
    // Both halves are needed for a usable pair. If one is missing, the whole pair is cleared
    // rather than left mixed with values from an earlier session.
    if (twoWay && !session.m_HeldAnchors.client.isEmpty() && !session.m_strServerAnchor.isEmpty())
        session.m_HeldAnchors.server = session.m_strServerAnchor;
    else
        session.m_HeldAnchors = {};
}

// Entry point for an Alert. The alert and the helper are required, but progress may be null, in
// which case a display Alert is acknowledged without being shown.
HRESULT ProcessAlert(CSMLController& controller, CSMLControllerHelper* helper,
                     syncml::CSMLAlertObject* alert, syncmodel::ISynchProgress3* progress)
{
    if (!alert || !helper)
        return syncmodel::E_FAIL;
    AlertAnswer answer(controller, helper, *alert, progress);
    return answer.run();
}

} // namespace duzezudaruzi
