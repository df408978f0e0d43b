#include "virtualphone/syncml/client/clientsession.h"

#include "virtualphone/content/editor.h"
#include "virtualphone/syncml/client/commandparts.h"
#include "virtualphone/syncml/client/devinf.h"
#include "virtualphone/syncml/client/mailplaces.h"
#include "virtualphone/syncml/client/smalllimits.h"
#include "virtualphone/syncml/codec/codec.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QSet>

#include <set>

namespace virtualphone::syncml {
namespace {

using namespace phone;

bool isNothing(const Learnt& learnt)
{
    return learnt.addedMappings.empty() && learnt.droppedMappings.empty() && learnt.known.empty()
           && !learnt.mappingsCleared;
}

constexpr char kServerName[] = "Harvane";
constexpr char kMd5[] = "syncml:auth-md5";
constexpr char kBasic[] = "syncml:auth-basic";

/// Room kept in every message for its end and the Final.
constexpr qsizetype kClosingRoom = 48;
constexpr int kMostLoginTries = 2;
/// What a piece of a large item leaves for its command around it, and its smallest size.
constexpr qsizetype kChunkRoom = 32;
constexpr qsizetype kSmallestChunk = 256;
/// Messages in a row in which a server neither ends its package, nor sends a command, nor answers
/// one, while the phone only asks for more.
constexpr int kMostIdleRounds = 8;
/// What a server's answer may take beyond the phone's own header: the address that it answers
/// with, which holds its session.
constexpr qsizetype kAnswerHeaderRoom = 256;
/// What a server's Status may take beyond the phone's own form of it: its own layout and longer
/// references.
constexpr qsizetype kStatusRoom = 32;

std::optional<qsizetype> sizeIn(const Element* size)
{
    if (!size)
        return std::nullopt;
    bool isNumber = false;
    const qsizetype value = size->text.trimmed().toLongLong(&isNumber);
    return isNumber && value > 0 ? std::optional(value) : std::nullopt;
}

/// What each mode does: whether the phone sends its changes, all its items, or none.
bool sendsIn(int mode)
{
    return mode == kTwoWay || mode == kSlow || mode == kOneWayFromClient
           || mode == kRefreshFromClient;
}

bool sendsAllIn(int mode)
{
    return mode == kSlow || mode == kRefreshFromClient;
}

bool isOneWay(int mode)
{
    return mode == kOneWayFromClient || mode == kOneWayFromServer;
}

/// The mode that a server's Alert asks for, also when it tells that the server started the
/// session: 206 two-way, 207 one-way and 208 refresh from the client, 209 one-way and 210 refresh
/// from the server.
int modeOf(int code)
{
    constexpr std::pair<int, int> kByServer[] = {{206, kTwoWay},
                                                 {207, kOneWayFromClient},
                                                 {208, kRefreshFromClient},
                                                 {209, kOneWayFromServer},
                                                 {210, kRefreshFromServer}};
    const auto found = std::ranges::find(kByServer, code, &std::pair<int, int>::first);
    return found == std::end(kByServer) ? code : found->second;
}

/// What the phone asks in package 1 for the code of a server's notification or of its user's
/// request. A two-way sync of a store that never ended a session is a slow one.
int requestFor(int alerted, bool hasAnchor)
{
    const int mode = modeOf(alerted);
    if (mode == kTwoWay)
        return hasAnchor ? kTwoWay : kSlow;
    return mode;
}

Element anchors(const QByteArray& last, const QByteArray& next)
{
    Element anchor = onPage(Page::MetInf, "Anchor");
    if (!last.isEmpty())
        anchor.add("Last", last);
    anchor.add("Next", next);
    return anchor;
}

QByteArray nowAnchor()
{
    return QDateTime::currentDateTimeUtc().toString(u"yyyyMMdd'T'HHmmss'Z'"_qs).toLatin1();
}

QByteArray md5(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5);
}

Element* childNamed(Element& parent, QByteArrayView name)
{
    const auto found = std::ranges::find(parent.children, name, &Element::name);
    return found == parent.children.end() ? nullptr : &*found;
}

bool isChange(QByteArrayView name)
{
    return name == "Add" || name == "Replace" || name == "Delete";
}

/// Why the server did not take a change of the phone, for the user.
QString refusalText(int code)
{
    switch (code) {
    case kObjectTooLarge:
        return u"the server refused it as too large (413)"_qs;
    case kDeviceFull:
        return u"the server is full (420)"_qs;
    case kSizeMismatch:
        return u"the server counted another size (424)"_qs;
    case kAlreadyExists:
        return u"the server holds the item already and took no change of it (418)"_qs;
    default:
        return u"the server answered %1"_qs.arg(code);
    }
}

/// Why the phone did not take a change of the server, for the user.
QString notTakenText(int code, qsizetype phoneLimit)
{
    switch (code) {
    case kObjectTooLarge:
        return u"larger than the phone takes (%1 bytes) (413)"_qs.arg(phoneLimit);
    case kDeviceFull:
        return u"the phone is full (420)"_qs;
    case kSizeMismatch:
        return u"not of its declared size (424)"_qs;
    default:
        return u"the phone answered %1"_qs.arg(code);
    }
}

/// The reason that a refusal's status gives, in words.
QString refusalReason(int status)
{
    constexpr std::pair<int, const char16_t*> kReasons[] = {
        {kUnauthorized, u"the phone's login was not accepted"},
        {403, u"the phone may not synchronise it"},
        {kNotFound, u"the server has no such store"},
        {kNotAllowed, u"the server does not take this kind of synchronisation for it"},
        {kLoginRequired, u"the server asks for a login that the phone did not give"},
        {kUnsupportedType, u"the server does not take the store's kind of data"},
        {kDeviceFull, u"the server's store is full"},
        {kCommandFailed, u"the server failed"},
        {503, u"the server is busy; try again later"},
        {510, u"the server's store could not be read or written"},
    };
    const auto found = std::ranges::find(kReasons, status, &std::pair<int, const char16_t*>::first);
    return found == std::end(kReasons) ? u"the server gave no reason that the phone knows"_qs
                                       : QString::fromUtf16(found->second);
}

/// Why the server refused a store that the phone alerted, for the user, with the server's
/// status after it.
QString storeRefusalText(int status)
{
    return u"the server refused the store: %1 (%2)"_qs.arg(refusalReason(status)).arg(status);
}

/// Why the server took nothing of the store's changes, in the same form.
QString changesRefusalText(int status)
{
    return u"the server refused the phone's changes: %1 (%2)"_qs.arg(refusalReason(status))
        .arg(status);
}

/// Why the server refused the whole session, by its status of the phone's header, when the login
/// was not the reason.
QString sessionRefusalText(int status)
{
    const QString reason = u"%1 (%2)"_qs.arg(refusalReason(status)).arg(status);
    return status >= 500 ? reason : u"the server refused the session: "_qs + reason;
}

/// Why a session ended early, for the user.
QString failureText(Code code)
{
    constexpr std::pair<Code, const char16_t*> kTexts[] = {
        {kMalformed, u"a message of the server could not be read"},
        {kTooLarge, u"a message would be larger than the other side takes"},
        {kRefused, u"the server refused the phone's login"},
        {kLinkDropped, u"the link to the phone was lost"},
        {kNoProgress, u"the server went round without progress"},
        {kStoreFailure, u"the phone's store could not be read or written"},
    };
    const auto found = std::ranges::find(kTexts, code, &std::pair<Code, const char16_t*>::first);
    return found == std::end(kTexts)
               ? u"the session failed (0x%1)"_qs.arg(std::uint32_t(code), 0, 16)
               : QString::fromUtf16(found->second);
}

} // namespace

ClientSession::ClientSession(PhoneState phone, ClientSettings settings)
    : m_phone(std::move(phone))
    , m_settings(settings)
    , m_items(m_phone.serial)
    , m_state(m_phone.serial, m_items)
    , m_version(settings.version)
    , m_encoding(settings.encoding)
{}

ClientSession::Reply ClientSession::startAlerted(QByteArrayView notification)
{
    std::optional<Notification> request = readNotification(notification);
    if (!request)
        return fail(kMalformed);
    // The server's notification sets the version, which the device information tells too.
    m_version = request->version;
    m_settings.version = m_version;
    if (request->encoding)
        m_encoding = *request->encoding;
    m_target = request->server;
    m_sessionId = request->sessionId;
    std::erase_if(request->stores, [&](const AlertedStore& alerted) {
        return !m_phone.has(alerted.store->feature);
    });
    return begin(std::move(request->stores));
}

ClientSession::Reply ClientSession::start(const SyncRequest& request)
{
    m_target = request.server.isEmpty() ? QByteArray(kServerName) : request.server;
    const int code = request.mode.value_or(kServerAlertedFirst);
    std::vector<AlertedStore> alerted;
    for (const Store& store : stores()) {
        const bool isWanted =
            request.stores.empty()
            || std::ranges::find(request.stores, store.name) != request.stores.end();
        if (isWanted && m_phone.has(store.feature))
            alerted.push_back({&store, code, store.name.toByteArray()});
    }
    return begin(std::move(alerted));
}

std::vector<StoreReport> ClientSession::report() const
{
    std::vector<StoreReport> reports;
    for (const StoreSession& session : m_stores) {
        StoreReport report = session.report;
        report.store = session.store->name.toByteArray();
        report.requested = session.requested;
        report.mode = session.mode;
        if (report.failure.isEmpty() && session.syncStatus != 0)
            report.failure = changesRefusalText(session.syncStatus);
        if (report.failure.isEmpty() && session.isRefused)
            report.failure = storeRefusalText(session.alertStatus);
        // A store that the server never took up was not synchronised, however well the session
        // ended.
        if (report.failure.isEmpty() && m_hasEndedWell && session.mode == 0)
            report.failure = u"the server did not take up the store"_qs;
        if (report.failure.isEmpty() && m_phase == Phase::Ended && !m_hasEndedWell)
            report.failure = m_failure.isEmpty() ? u"the session failed"_qs : m_failure;
        reports.push_back(std::move(report));
    }
    return reports;
}

ClientSession::Reply ClientSession::begin(std::vector<AlertedStore> alerted)
{
    if (alerted.empty())
        return fail(kMalformed);
    // A store that cannot be read would read as one without changes: the session fails.
    const auto readPosition = m_items.reading([this] { return m_items.lastChangePosition(); });
    if (!m_state.isReadable() || !readPosition)
        return fail(kStoreFailure);
    if (m_sessionId.isEmpty() || m_sessionId == "0")
        m_sessionId = QByteArray::number(QDateTime::currentMSecsSinceEpoch() % 1'000'000 + 1);

    const qint64 position = *readPosition;
    const QByteArray next = nowAnchor();
    for (const AlertedStore& request : alerted) {
        const std::optional<SyncState::Anchor> anchor =
            m_state.anchor(request.store->name.toByteArray());
        StoreSession& session = m_stores.emplace_back();
        session.store = request.store;
        session.serverUri =
            request.serverUri.isEmpty() ? request.store->name.toByteArray() : request.serverUri;
        const bool isCut =
            m_settings.slowAfterCut && m_state.isUnfinished(request.store->name.toByteArray());
        session.requested = requestFor(request.code, anchor.has_value() && !isCut);
        session.last = anchor ? anchor->last : QByteArray();
        session.next = next == session.last ? next + "1" : next;
        session.startPosition = position;
        session.anchorPosition = anchor ? anchor->position : 0;
        session.hasAnchor = anchor.has_value();
        if (anchor)
            session.heldBefore = anchor->held;
        const std::optional<std::vector<KeptMapping>> kept =
            m_state.mappings(request.store->name.toByteArray());
        std::optional<std::set<qint64>> known = m_state.known(request.store->name.toByteArray());
        if (!kept || !known || !loadOffered(session))
            return fail(kStoreFailure);
        for (const KeptMapping& mapping : *kept)
            session.mappings.push_back(
                {mapping.server, mapping.local, mapping.isFolder, false, false, true});
        session.known = std::move(*known);
    }
    return firstPackageOrFailure();
}

ClientSession::Reply ClientSession::firstPackageOrFailure()
{
    std::optional<QByteArray> first = firstPackage();
    if (!first)
        return fail(kTooLarge);
    return first;
}

void ClientSession::abandon(const QString& reason)
{
    m_phase = Phase::Ended;
    m_failure = reason;
}

ClientSession::Reply ClientSession::fail(Code code)
{
    m_phase = Phase::Ended;
    if (m_failure.isEmpty())
        m_failure = failureText(code);
    return code;
}

ClientSession::Reply ClientSession::receive(QByteArrayView message)
{
    if (m_phase == Phase::Ended)
        return fail(kMalformed);
    if (message.size() > m_settings.maxMessageSize)
        return fail(kTooLarge);
    const std::optional<Element> root = decode(message);
    if (!root || root->name != "SyncML")
        return fail(kMalformed);
    const Code code = readMessage(*root);
    if (!keepWhatWasLearnt())
        return fail(kStoreFailure);
    if (failed(code))
        return fail(code);
    return nextMessage();
}

// Reading the server's message.

Code ClientSession::readMessage(const Element& message)
{
    const Element* head = message.find("SyncHdr");
    const Element* body = message.find("SyncBody");
    if (!head || !body)
        return kMalformed;
    readHeader(*head);
    m_statuses.push_back(
        status(*head, kOk, head->textAt("Target/LocURI"), head->textAt("Source/LocURI")));
    m_serverFinal = body->find("Final") != nullptr;

    bool hasCommands = false;
    // A server may answer the commands of one message of the phone in several of its own, each
    // of which carries on; the status of the phone's request for more does not.
    bool answersCommands = false;
    for (const Element& command : body->children) {
        hasCommands = hasCommands || (command.name != "Status" && command.name != "Final");
        answersCommands = answersCommands || isFirstAnswer(command);
        if (command.name == "Status") {
            if (const Code code = readStatus(command); failed(code))
                return code;
            // A server that asks the phone to log in has taken nothing of its message.
            if (m_mustRepeatFirst)
                break;
        } else if (command.name == "Alert") {
            readAlert(command);
        } else if (command.name == "Get") {
            readGet(command);
        } else if (command.name == "Sync") {
            if (const Code code = readSync(command); failed(code))
                return code;
        } else if (command.name == "Put" || command.name == "Results") {
            m_statuses.push_back(status(command, kOk));
        } else if (command.name != "Final") {
            m_statuses.push_back(status(command, kNotAllowed));
        }
    }
    if (m_mustRepeatFirst)
        m_statuses.clear();
    m_serverSentCommands = hasCommands;
    const bool isProgress = hasCommands || answersCommands || m_serverFinal || m_sentWork;
    m_idleRounds = isProgress ? 0 : m_idleRounds + 1;
    return m_idleRounds > kMostIdleRounds ? kNoProgress : SARV_OK;
}

bool ClientSession::isFirstAnswer(const Element& command)
{
    const QByteArray answered = command.textAt("Cmd");
    if (command.name != "Status" || answered == "SyncHdr" || answered == "Alert")
        return false;
    const QByteArray key = command.textAt("MsgRef") + ':' + command.textAt("CmdRef");
    return m_sent.contains(key) && m_answered.insert(key).second;
}

void ClientSession::readHeader(const Element& head)
{
    m_serverMessageId = head.textAt("MsgID");
    if (const QByteArray respond = head.textAt("RespURI"); !respond.isEmpty())
        m_target = respond;
    if (const Element* size = head.find("Meta/MaxMsgSize"))
        m_serverMaxMessageSize = std::max<qsizetype>(0, size->text.trimmed().toLongLong());
    if (const auto size = sizeIn(head.find("Meta/MaxObjSize")))
        m_serverMaxObjectSize = size;
}

Code ClientSession::readStatus(const Element& reply)
{
    const int code = reply.textAt("Data").trimmed().toInt();
    if (reply.textAt("Cmd") == "SyncHdr")
        return readHeaderStatus(code, reply);

    const auto sent = m_sent.find(reply.textAt("MsgRef") + ':' + reply.textAt("CmdRef"));
    if (sent == m_sent.end() || !sent->second.store)
        return SARV_OK;
    StoreSession& session = *sent->second.store;
    if (sent->second.name == "Alert") {
        session.alertStatus = code;
        if (code != kRefreshRequired && code >= 300)
            session.isRefused = true;
    }
    if (sent->second.name == "Sync" && code >= 300) {
        // The server took nothing of the store's package: the store failed, and keeps its items
        // and its anchor, whatever the server sends after it.
        session.syncStatus = code;
        session.isRefused = true;
    }
    if (sent->second.change)
        noteOutcome(session, *sent->second.change, code);
    if (sent->second.name == "Map" && code < 300)
        confirmMappings(session, sent->second.mapped);
    return SARV_OK;
}

void ClientSession::noteOutcome(StoreSession& session, const Change& change, int code)
{
    // A piece of a large item is taken when its last one is.
    if (code == kChunkTaken)
        return;
    const bool isDeletion = change.reason == CA_REASON_ITEM_DELETED;
    if (code < 300) {
        ++session.report.sent;
        if (!isDeletion)
            learn(session, change.number);
        return;
    }
    // The server has the item already, as it has not told the phone: it took an Add of it in a
    // session cut short. Its holding is no taking of this change.
    if (code == kAlreadyExists && !isDeletion)
        learn(session, change.number);
    const bool isHeld = holdIfFailed(session, change, code);
    dropRestOfRefusedItem(session, change);
    session.report.notSent.append(
        describeChange(change) + u": "_qs + refusalText(code)
        + (isHeld ? u"; offered again in the next session"_qs : QString()));
}

void ClientSession::dropRestOfRefusedItem(StoreSession& session, const Change& change)
{
    // A server that refused a piece of a large item takes none of the rest: sent on, the last
    // piece would read as a whole item.
    const bool isBeingSent = session.sentOfFront > 0 && !session.outgoing.empty()
                             && session.outgoing.front().number == change.number;
    if (!isBeingSent)
        return;
    session.outgoing.pop_front();
    session.sentOfFront = 0;
}

QString ClientSession::describeChange(const Change& change)
{
    const QByteArray uid = m_items.uidOf(change.number);
    if (const std::optional<Item> item = m_items.find(change.number))
        return describeItem(uid, *item);
    return uid.isEmpty() ? QString::number(change.number) : QString::fromLatin1(uid);
}

bool ClientSession::holdIfFailed(StoreSession& session, const Change& change, int code)
{
    // The server may take later what it refused now, once its limits or its store have changed;
    // until then each session names the change again. A deletion of an item that it does not
    // have is done. An item that it holds already goes again as a change of it, since what the
    // phone holds may differ from what the server took.
    if (change.reason == CA_REASON_ITEM_DELETED && code == kNotFound)
        return false;
    const std::uint32_t reason = code == kAlreadyExists && change.reason == CA_REASON_ITEM_ADDED
                                     ? CA_REASON_ITEM_UPDATED
                                     : change.reason;
    const auto held = std::ranges::find(session.held, change.number, &HeldChange::number);
    if (held == session.held.end())
        session.held.push_back({change.number, reason});
    else
        held->reason = reason;
    return true;
}

void ClientSession::learn(StoreSession& session, ItemNumber number)
{
    if (session.known.insert(number).second)
        session.newlyKnown.push_back(number);
}

Code ClientSession::readHeaderStatus(int code, const Element& reply)
{
    if (code == kOk || code == kAuthenticated) {
        if (code == kAuthenticated)
            m_authType.clear();
        return SARV_OK;
    }
    const bool asksLogin = code == kUnauthorized || code == kLoginRequired;
    if (!asksLogin) {
        m_failure = sessionRefusalText(code);
        return kServerRefused;
    }
    if (m_phase != Phase::Initialising || m_settings.user.isEmpty()
        || ++m_loginTries > kMostLoginTries)
        return kRefused;
    const QByteArray type = reply.textAt("Chal/Meta/Type");
    m_authType = type == kMd5 ? kMd5 : kBasic;
    const QByteArray nonce = reply.textAt("Chal/Meta/NextNonce");
    if (!nonce.isEmpty())
        m_nonce = QByteArray::fromBase64(nonce);
    m_mustRepeatFirst = true;
    return SARV_OK;
}

void ClientSession::readAlert(const Element& request)
{
    const int code = request.textAt("Data").trimmed().toInt();
    if (code == kNextMessage) {
        m_statuses.push_back(status(request, kOk));
        return;
    }
    const int mode = modeOf(code);
    for (const Element* item : request.all("Item")) {
        const QByteArray local = item->textAt("Target/LocURI");
        const QByteArray remote = item->textAt("Source/LocURI");
        StoreSession* session = sessionOf(local);
        const bool isKnownMode = mode >= kTwoWay && mode <= kRefreshFromServer;
        const int code = !session ? kNotFound : isKnownMode ? kOk : kNotAllowed;
        Element answer = status(request, code, local, remote);
        if (code == kOk) {
            session->mode = mode;
            if (!remote.isEmpty())
                session->serverUri = remote;
            if (const auto size = sizeIn(item->find("Meta/MaxObjSize")))
                session->serverMaxObjectSize = size;
            Element& data = answer.add("Item").add("Data");
            Element anchor = onPage(Page::MetInf, "Anchor");
            anchor.add("Next", item->textAt("Meta/Anchor/Next"));
            data.add(std::move(anchor));
        }
        m_statuses.push_back(std::move(answer));
    }
}

void ClientSession::readGet(const Element& request)
{
    const QByteArray wanted = request.textAt("Item/Target/LocURI");
    const bool isDeviceInfo = wanted == deviceInfoUri(m_version);
    m_statuses.push_back(status(request, isDeviceInfo ? kOk : kNotFound));
    if (!isDeviceInfo)
        return;
    Element results = deviceInfoCommand("Results");
    results.children.insert(
        results.children.begin() + 1,
        {plain("MsgRef", m_serverMessageId), plain("CmdRef", request.textAt("CmdID"))});
    m_commands.push_back(std::move(results));
}

Code ClientSession::readSync(const Element& sync)
{
    const QByteArray local = sync.textAt("Target/LocURI");
    StoreSession* session = sessionOf(local);
    const QByteArray remote = sync.textAt("Source/LocURI");
    m_statuses.push_back(status(sync, session ? kOk : kNotFound, local, remote));
    if (!session)
        return SARV_OK;
    if (!remote.isEmpty())
        session->serverUri = remote;

    const QByteArray type = sync.textAt("Meta/Type");
    std::vector<Element> answers;
    const bool clears = mustClear(*session);
    if (clears && !m_state.forget(session->store->name.toByteArray()))
        return kStoreFailure;
    // Writes that are undone teach nothing: the numbers of their items may come again.
    const auto learntBefore = std::tuple(session->mappings, session->mappingsCleared,
                                         session->known, session->newlyKnown);
    const Code written = m_items.transact([&] {
        const qint64 before = m_items.lastChangePosition();
        if (clears)
            clearForRefresh(*session);
        for (const Element& command : sync.children) {
            if (command.name == "Move" && session->store->kind == Kind::Email) {
                for (const Element* item : command.all("Item"))
                    answers.push_back(
                        status(command, moveMail(*session, *item), item->textAt("Target/LocURI")));
                continue;
            }
            if (!isChange(command.name)) {
                if (command.name == "Atomic" || command.name == "Sequence" || command.name == "Copy"
                    || command.name == "Move")
                    answers.push_back(status(command, kNotAllowed));
                continue;
            }
            const QByteArray commandType = command.textAt("Meta/Type");
            for (const Element* item : command.all("Item")) {
                const int code = applyChange(*session, command, *item,
                                             commandType.isEmpty() ? type : commandType);
                noteTaken(*session, command.name, *item, code);
                answers.push_back(status(command, code, item->textAt("Target/LocURI"),
                                         item->textAt("Source/LocURI")));
            }
        }
        if (const qint64 after = m_items.lastChangePosition(); after > before)
            m_echoes.push_back({before + 1, after});
        // What the items taught is kept with them: a phone that stops after their writes knows
        // the server's ids of them.
        return keepLearnt(*session) ? SARV_OK : kStoreFailure;
    });
    // Statuses that told of items taken would be untrue.
    if (failed(written)) {
        std::tie(session->mappings, session->mappingsCleared, session->known, session->newlyKnown) =
            learntBefore;
        return written;
    }
    markKept(*session);
    session->isCleared = session->isCleared || clears;
    std::ranges::move(answers, std::back_inserter(m_statuses));
    return SARV_OK;
}

bool ClientSession::mustClear(const StoreSession& session) const
{
    return session.mode == kRefreshFromServer && !session.isCleared && !session.isRefused;
}

std::set<ItemNumber> ClientSession::heldOnServer(StoreSession& session)
{
    std::set<ItemNumber> held;
    if (!session.hasAnchor && session.known.empty())
        return held;
    std::set<ItemNumber> notGiven;
    for (const HeldChange& change : session.heldBefore)
        notGiven.insert(change.number);
    for (const LoggedChange& change : m_items.changesAfter(session.anchorPosition)) {
        if (change.place.kind == session.store->kind && change.reason == CA_REASON_ITEM_ADDED)
            notGiven.insert(change.place.number);
    }
    for (const Item& item : m_items.all(session.store->kind)) {
        const ItemNumber number = item.place.number;
        const bool isHeld =
            session.known.contains(number) || (session.hasAnchor && !notGiven.contains(number));
        if (!isHeld)
            continue;
        const qsizetype size = sentData(session, item).size();
        if (size <= m_settings.maxObjectSize)
            continue;
        held.insert(number);
        session.report.heldOnServer.append(
            describeItem(m_items.uidOf(number), item)
            + u": %1 bytes, larger than the phone takes (%2 bytes); the phone keeps its own copy"_qs
                  .arg(size)
                  .arg(m_settings.maxObjectSize));
    }
    return held;
}

void ClientSession::clearForRefresh(StoreSession& session)
{
    const std::set<ItemNumber> kept = heldOnServer(session);
    for (const Item& item : m_items.all(session.store->kind)) {
        if (!kept.contains(item.place.number))
            m_items.remove(item.place);
    }
    // The server sends the whole store again: the ids of its items from before name nothing.
    session.mappings.clear();
    session.mappingsCleared = true;
    session.known.clear();
    session.newlyKnown.clear();
    // Those left on the phone the server still holds, also through a refresh that follows.
    for (const ItemNumber number : kept)
        learn(session, number);
}

Code ClientSession::clearUnsyncedRefreshes()
{
    for (StoreSession& session : m_stores) {
        if (!mustClear(session))
            continue;
        if (!m_state.forget(session.store->name.toByteArray()))
            return kStoreFailure;
        const Code cleared = m_items.transact([&] {
            const qint64 before = m_items.lastChangePosition();
            clearForRefresh(session);
            if (const qint64 after = m_items.lastChangePosition(); after > before)
                m_echoes.push_back({before + 1, after});
            return SARV_OK;
        });
        if (failed(cleared))
            return cleared;
        session.isCleared = true;
    }
    return SARV_OK;
}

void ClientSession::noteTaken(StoreSession& session, const QByteArray& command, const Element& item,
                              int code)
{
    if (code == kChunkTaken)
        return;
    if (code < 300) {
        ++session.report.received;
        return;
    }
    const QByteArray source = item.textAt("Source/LocURI");
    const QByteArray uri = source.isEmpty() ? item.textAt("Target/LocURI") : source;
    session.report.notTaken.append(
        u"%1 of %2: %3"_qs.arg(QString::fromLatin1(command), QString::fromUtf8(uri),
                               notTakenText(code, m_settings.maxObjectSize)));
}

int ClientSession::applyChange(StoreSession& session, const Element& command, const Element& item,
                               const QByteArray& type)
{
    const QByteArray source = item.textAt("Source/LocURI");
    const QByteArray target = item.textAt("Target/LocURI");
    const QByteArray data = item.textAt("Data");
    const bool hasMore = item.find("MoreData") != nullptr;
    if (!hasMore && !session.chunk)
        return applyWhole(session, command.name, source, target, data, placementOf(session, item));

    if (!session.chunk) {
        QByteArray size = item.textAt("Meta/Size");
        if (size.isEmpty())
            size = command.textAt("Meta/Size");
        session.chunk = Chunk{command.name,
                              source,
                              target,
                              type,
                              {},
                              size.trimmed().toLongLong(),
                              placementOf(session, item)};
    }
    Chunk& chunk = *session.chunk;
    chunk.data += data;
    if (chunk.data.size() > m_settings.maxObjectSize) {
        session.chunk.reset();
        return kObjectTooLarge;
    }
    if (hasMore)
        return kChunkTaken;
    const Chunk whole = std::move(chunk);
    session.chunk.reset();
    if (whole.size > 0 && whole.data.size() != whole.size)
        return kSizeMismatch;
    return applyWhole(session, whole.command, whole.source, whole.target, whole.data,
                      whole.placement);
}

qint64 ClientSession::parentOf(const StoreSession& session, const Element& item)
{
    if (const QByteArray own = item.textAt("TargetParent/LocURI"); !own.isEmpty())
        return m_items.numberOf(own);
    // A folder that the server added earlier in the session is known by its mapping.
    const QByteArray remote = item.textAt("SourceParent/LocURI");
    for (const Mapping& mapping : session.mappings) {
        if (mapping.server == remote && remote != kFeedRoot)
            return m_items.numberOf(mapping.local);
    }
    return 0;
}

int ClientSession::applyWhole(StoreSession& session, const QByteArray& command,
                              const QByteArray& source, const QByteArray& target,
                              const QByteArray& data, const Placement& placement)
{
    Editor editor(m_items, m_phone);
    const Kind kind = session.store->kind;
    const ItemNumber number = numberOfLocUri(session, target);
    if (command == "Delete")
        return number && editor.remove(number, kind) ? kOk : kNotDeleted;
    if (data.size() > m_settings.maxObjectSize)
        return kObjectTooLarge;
    if (m_settings.isFull)
        return kDeviceFull;
    if (command == "Replace" && kind == Kind::Email) {
        if (const std::optional<Content> changed =
                mailStateChange(session, number, data, placement)) {
            const auto replaced = editor.replace(number, *changed, std::uint32_t(placement.parent));
            return replaced ? kOk : statusOfRefusal(replaced.error());
        }
    }
    versit::Leftovers leftovers;
    const std::optional<Item> held =
        command == "Replace" && number ? m_items.find(number) : std::nullopt;
    // A phone that declares small limits keeps to them: without NoTruncate it cuts what goes
    // beyond them, as the server expects of it.
    const QByteArray kept =
        m_settings.declaresSmallLimits
            ? keptWithinSmallLimits(kind, m_settings.version, m_settings.notes, data, leftovers)
            : data;
    const std::optional<Arrived> arrived = fromData(*session.store, m_settings.notes, kept,
                                                    &leftovers, held ? &held->content : nullptr);
    if (!arrived)
        return kUnsupportedType;

    if (command == "Add" && !session.heldBack.empty()) {
        if (const std::optional<int> paired = pairWithHeldBack(session, source, data))
            return *paired;
    }
    Content content = arrived->content;
    if (auto* bookmark = std::get_if<Bookmark>(&content))
        bookmark->parent = placement.parent;
    std::uint32_t folder = arrived->folderId;
    if (auto* email = std::get_if<Email>(&content)) {
        if (placement.parent)
            folder = std::uint32_t(placement.parent);
        if (placement.isRead)
            email->isRead = *placement.isRead;
    }
    if (command == "Replace" && number) {
        const auto replaced = editor.replace(number, content, folder);
        if (replaced) {
            learn(session, number);
            nameLeftOut(session, number, leftovers);
            return kOk;
        }
        if (replaced.error() != ESARV_ITEM_NOT_FOUND)
            return statusOfRefusal(replaced.error());
    }
    const auto added = editor.add(content, folder);
    if (!added)
        return statusOfRefusal(added.error());
    learn(session, added->number);
    nameLeftOut(session, added->number, leftovers);
    if (!source.isEmpty()) {
        const auto* bookmark = std::get_if<Bookmark>(&content);
        session.mappings.push_back({source, locUriOf(session, added->number, added->folderId),
                                    bookmark && bookmark->isFolder});
    }
    return kItemAdded;
}

void ClientSession::nameLeftOut(StoreSession& session, ItemNumber number,
                                const versit::Leftovers& leftovers)
{
    if (leftovers.isEmpty())
        return;
    const std::optional<Item> item = m_items.find(number);
    const QByteArray uid = m_items.uidOf(number);
    const QString taken = item ? describeItem(uid, *item) : QString::fromLatin1(uid);
    session.report.leftOut.append(leftovers.leftOutOf(taken));
}

// Writing the phone's.

ClientSession::Reply ClientSession::nextMessage()
{
    if (m_mustRepeatFirst) {
        m_mustRepeatFirst = false;
        return firstPackageOrFailure();
    }
    switch (m_phase) {
    case Phase::Initialising:
        if (!m_serverFinal)
            break;
        m_phase = Phase::Sending;
        for (StoreSession& session : m_stores)
            prepareOutgoing(session);
        if (!markUnfinished())
            return fail(kStoreFailure);
        // The ids of an earlier session whose Map the server never confirmed go first, before
        // the changes, so that the server knows those items when the changes tell of them.
        queueMaps(false);
        break;
    case Phase::Sending:
        break;
    case Phase::Receiving:
        // A server that ends its message without Final after folders waits for their ids
        // before it sends what they hold, unless the phone maps only in one go at the end.
        if (!m_serverFinal) {
            if (!m_settings.mapsAfterFinal)
                queueMaps(true);
            break;
        }
        if (const Code cleared = clearUnsyncedRefreshes(); failed(cleared))
            return fail(cleared);
        queueMaps(false);
        m_phase = Phase::Mapping;
        // A package of statuses alone ends the session: nothing in it is to be answered.
        if (isLastWord())
            return end();
        break;
    case Phase::Mapping:
        if (!m_serverFinal)
            break;
        return end();
    case Phase::Ended:
        return std::optional<QByteArray>();
    }

    // While its own package is under way the phone goes on with it; otherwise it asks for more.
    const bool isSendingOwn = m_phase == Phase::Sending;
    if (!m_serverFinal && !isSendingOwn && m_commands.empty()) {
        Element more = numbered("Alert");
        more.add("Data", QByteArray::number(kNextMessage));
        if (!m_stores.empty()) {
            Element& item = more.add("Item");
            item.add(located("Target", m_stores.front().serverUri));
            item.add(located("Source", m_stores.front().store->localUri.toByteArray()));
        }
        m_commands.push_back(std::move(more));
    }
    const std::optional<QByteArray> message = buildMessage(isSendingOwn);
    if (!message)
        return fail(m_settings.dropAfter > 0 && m_sentMessages >= m_settings.dropAfter
                        ? kLinkDropped
                        : kTooLarge);
    // What the message offers is known to have gone, should the session be cut after it.
    if (!keepOffering())
        return fail(kStoreFailure);
    return message;
}

bool ClientSession::isLastWord() const
{
    const bool onlyHeaderStatus =
        m_statuses.size() == 1 && m_statuses.front().textAt("Cmd") == "SyncHdr";
    return m_serverFinal && !m_serverSentCommands && m_commands.empty()
           && (m_statuses.empty() || onlyHeaderStatus);
}

ClientSession::Reply ClientSession::end()
{
    for (StoreSession& session : m_stores)
        settleHeldBack(session);
    if (!commit())
        return fail(kStoreFailure);
    m_phase = Phase::Ended;
    m_statuses.clear();
    return std::optional<QByteArray>();
}

std::optional<QByteArray> ClientSession::firstPackage()
{
    m_commands.clear();
    m_statuses.clear();
    for (const StoreSession& session : m_stores)
        m_commands.push_back(alert(session));
    m_commands.push_back(deviceInfoCommand("Put"));
    return buildMessage(false);
}

std::optional<QByteArray> ClientSession::buildMessage(bool withChanges)
{
    if (m_settings.dropAfter > 0 && m_sentMessages >= m_settings.dropAfter)
        return std::nullopt;
    // Until the server says what it takes, the phone sends no more than it takes itself.
    const qsizetype limit = m_serverMaxMessageSize.value_or(m_settings.maxMessageSize);
    m_commandId = 0;
    Element root = plain("SyncML");
    root.add(header());
    Element& body = root.add("SyncBody");
    const qsizetype frame = encode(root, m_encoding, m_version).size();
    qsizetype room = limit - frame - kClosingRoom;
    // The server answers each command with a Status, in messages that the phone must take: one
    // message of the phone holds no more commands than one answer can.
    qsizetype answerRoom = m_settings.maxMessageSize - frame - kAnswerHeaderRoom - kClosingRoom;
    // A command that does not fit beside the status of the server's header never will.
    const bool answersHeader = !m_statuses.empty() && m_statuses.front().textAt("Cmd") == "SyncHdr";
    const qsizetype roomForCommands =
        room - (answersHeader ? encodedSize(m_statuses.front(), m_encoding, m_version) : 0);
    m_commandRoom = roomForCommands;

    for (std::deque<Element>* queue : {&m_statuses, &m_commands}) {
        while (!queue->empty()) {
            Element& next = queue->front();
            const QByteArray name = next.name;
            const QByteArray key = command(next, name);
            const qsizetype size = encodedSize(next, m_encoding, m_version);
            if (size > room && name == "Map") {
                // A Map too large for the message goes out in parts, the rest in the next ones.
                m_sent.erase(key);
                if (auto part = takeMapItems(next, room)) {
                    command(*part, name);
                    body.add(std::move(*part));
                } else if (body.children.empty()) {
                    return std::nullopt;
                }
                break;
            }
            if (size > room && name == "Status" && !body.children.empty()) {
                // The statuses that are left begin the next message.
                m_sent.erase(key);
                break;
            }
            if (size > room) {
                // It begins the next message, unless it would not fit there either. Until the
                // server says what it takes, the phone's own limit is only a guess: its device
                // information waits for the server's answer, which may take more.
                m_sent.erase(key);
                const bool mayFitLater = !m_serverMaxMessageSize && hasCommand(body);
                if (size > roomForCommands && !mayFitLater)
                    return std::nullopt;
                break;
            }
            const qsizetype answer = answerSize(next);
            if (answer > answerRoom && hasCommand(body)) {
                m_sent.erase(key);
                break;
            }
            room -= size;
            answerRoom -= answer;
            body.add(std::move(next));
            queue->pop_front();
        }
        // Statuses left for the next message go before any command.
        if (!m_statuses.empty())
            break;
    }
    const bool hasSentAll = m_statuses.empty() && m_commands.empty()
                            && (!withChanges || addChanges(body, room, answerRoom));
    if (hasSentAll)
        body.add("Final");
    if (body.children.empty())
        return std::nullopt;
    if (hasSentAll && m_phase == Phase::Sending)
        m_phase = Phase::Receiving;
    m_sentWork = std::ranges::any_of(body.children, [](const Element& command) {
        const bool asksMore =
            command.name == "Alert" && command.textAt("Data").toInt() == kNextMessage;
        const bool answersHeader = command.name == "Status" && command.textAt("Cmd") == "SyncHdr";
        return command.name != "Final" && !asksMore && !answersHeader;
    });
    ++m_sentMessages;
    return encode(root, m_encoding, m_version);
}

Element ClientSession::header()
{
    Element head = plain("SyncHdr");
    head.add("VerDTD", versionText(m_version));
    head.add("VerProto", "SyncML/" + versionText(m_version));
    head.add("SessionID", m_sessionId);
    head.add("MsgID", QByteArray::number(++m_messageId));
    head.add(located("Target", m_target));
    Element source = located("Source", "IMEI:" + m_phone.serial.toLatin1());
    // An MD5 digest does not tell who logs in.
    if (!m_authType.isEmpty())
        source.add("LocName", m_settings.user.toUtf8());
    head.add(std::move(source));
    if (!m_authType.isEmpty()) {
        const QByteArray login = (m_settings.user + u':' + m_settings.password).toUtf8();
        Element& credentials = head.add("Cred");
        if (m_authType == kMd5) {
            const QByteArray digest = md5(md5(login).toBase64() + ':' + m_nonce);
            credentials.add(meta({{"Type", kMd5}, {"Format", "b64"}}));
            credentials.add("Data", digest.toBase64());
        } else {
            credentials.add(meta({{"Type", kBasic}, {"Format", "b64"}}));
            credentials.add("Data", login.toBase64());
        }
    }
    head.add(meta({{"MaxMsgSize", QByteArray::number(m_settings.maxMessageSize)},
                   {"MaxObjSize", QByteArray::number(m_settings.maxObjectSize)}}));
    return head;
}

Element ClientSession::status(const Element& command, int code, const QByteArray& targetRef,
                              const QByteArray& sourceRef)
{
    Element answer = numbered("Status");
    answer.add("MsgRef", m_serverMessageId);
    answer.add("CmdRef", command.name == "SyncHdr" ? QByteArray("0") : command.textAt("CmdID"));
    answer.add("Cmd", command.name);
    if (!targetRef.isEmpty())
        answer.add("TargetRef", targetRef);
    if (!sourceRef.isEmpty())
        answer.add("SourceRef", sourceRef);
    answer.add("Data", QByteArray::number(code));
    return answer;
}

Element ClientSession::alert(const StoreSession& session)
{
    Element request = numbered("Alert");
    request.add("Data", QByteArray::number(session.requested));
    Element& item = request.add("Item");
    item.add(located("Target", session.serverUri));
    item.add(located("Source", session.store->localUri.toByteArray()));
    Element itemMeta = plain("Meta");
    itemMeta.add(anchors(session.last, session.next));
    itemMeta.add(onPage(Page::MetInf, "MaxObjSize", QByteArray::number(m_settings.maxObjectSize)));
    item.add(std::move(itemMeta));
    return request;
}

Element ClientSession::deviceInfoCommand(const QByteArray& name)
{
    Element command = numbered(name);
    command.add(meta({{"Type", deviceInfoType(m_encoding)}}));
    Element& item = command.add("Item");
    item.add(located("Source", deviceInfoUri(m_version)));
    Element& data = item.add("Data");
    // In WBXML the device information is a document of its own, which servers expect as opaque
    // data.
    if (m_encoding == Encoding::Wbxml) {
        data.text = encodeWbxml(deviceInfo(m_phone, m_settings), m_version);
        data.isOpaque = true;
    } else {
        data.add(deviceInfo(m_phone, m_settings));
    }
    return command;
}

bool ClientSession::addChanges(Element& body, qsizetype& room, qsizetype& answerRoom)
{
    for (StoreSession& session : m_stores) {
        const bool hasMore = !session.outgoing.empty() || !session.outgoingFolders.empty();
        if (session.isRefused || session.mode == 0 || (session.hasSentSync && !hasMore))
            continue;
        Element sync = syncFrame(session);
        const qsizetype frame = encodedSize(sync, m_encoding, m_version);
        const qsizetype frameAnswer = answerSize(sync);
        if (frame > room || (frameAnswer > answerRoom && hasCommand(body)))
            return false;
        room -= frame;
        answerRoom -= frameAnswer;
        const bool foldersIn = addFolders(session, room, sync);
        // Each message carries at least one change, so that the session goes on.
        bool hasChange = false;
        while (foldersIn && !session.outgoing.empty()) {
            std::optional<Element> change = changeCommand(session, session.outgoing.front());
            if (change) {
                const qsizetype answer = answerSize(*change);
                if (answer > answerRoom && (hasChange || hasCommand(body)))
                    break;
                answerRoom -= answer;
                hasChange = true;
                const ItemNumber number = session.outgoing.front().number;
                const QByteArray added = change->name == "Add" ? change->textAt("Item/Data") : "";
                const qsizetype size = encodedSize(*change, m_encoding, m_version);
                // An item larger than the pieces that the server takes goes whole: the next
                // message has room for it.
                const bool waitsForRoom =
                    size > room && session.sentOfFront == 0
                    && beyondServerLimit(session, change->textAt("Item/Data").size())
                    && goesWholeInAMessage(size + frame);
                if (waitsForRoom && hasCommand(body))
                    break;
                const bool isLarge = size > room || session.sentOfFront > 0;
                const bool isWhole = !isLarge || addChunk(session, std::move(*change), room, sync);
                if (!isLarge) {
                    room -= size;
                    sync.add(std::move(*change));
                }
                // Only what goes in this message is offered with it.
                if (!added.isEmpty() && (isWhole || session.sentOfFront > 0))
                    noteOffering(session, number, added);
                if (!isWhole)
                    break;
            }
            session.sentOfFront = 0;
            session.outgoing.pop_front();
        }
        body.add(std::move(sync));
        session.hasSentSync = true;
        if (!foldersIn || !session.outgoing.empty())
            return false;
    }
    return true;
}

qsizetype ClientSession::answerSize(const Element& command)
{
    if (command.name == "Status")
        return 0;
    const auto uriOf = [&](const char* side) {
        const QByteArray own = command.textAt(QByteArray(side) + "/LocURI");
        return own.isEmpty() ? command.textAt("Item/" + QByteArray(side) + "/LocURI") : own;
    };
    Element answer = status(command, kOk, uriOf("Target"), uriOf("Source"));
    // A server answers an Alert of a store with the anchor that it will keep.
    if (command.name == "Alert")
        answer.add("Item").add("Data").add(anchors({}, command.textAt("Item/Meta/Anchor/Next")));
    return encodedSize(answer, m_encoding, m_version) + kStatusRoom;
}

bool ClientSession::hasCommand(const Element& body)
{
    return std::ranges::any_of(body.children,
                               [](const Element& command) { return command.name != "Status"; });
}

Element ClientSession::syncFrame(StoreSession& session)
{
    Element sync = numbered("Sync");
    command(sync, "Sync", &session);
    sync.add(located("Target", session.serverUri));
    sync.add(located("Source", session.store->localUri.toByteArray()));
    // Both versions count the changes, so that a server learns of those held back.
    if (!session.hasSentSync)
        sync.add("NumberOfChanges", QByteArray::number(qsizetype(
                                        session.outgoing.size() + session.outgoingFolders.size())));
    return sync;
}

bool ClientSession::addChunk(StoreSession& session, Element change, qsizetype& room, Element& sync)
{
    Element* item = childNamed(change, "Item");
    Element* data = item ? childNamed(*item, "Data") : nullptr;
    if (!data)
        return false;
    const QByteArray whole = data->text;
    if (session.sentOfFront == 0) {
        const QByteArray size = QByteArray::number(whole.size());
        if (Element* itemMeta = childNamed(*item, "Meta")) {
            itemMeta->add(onPage(Page::MetInf, "Size", size));
        } else {
            const auto dataAt = std::ranges::find(item->children, "Data", &Element::name);
            item->children.insert(dataAt, meta({{"Size", size}}));
        }
    }
    data = childNamed(*item, "Data");
    data->text.clear();
    const qsizetype frame = encodedSize(change, m_encoding, m_version)
                            + encodedSize(plain("MoreData"), m_encoding, m_version) + kChunkRoom;
    qsizetype length = std::min(room - frame, whole.size() - session.sentOfFront);
    // A piece ends between two characters, so that each is text of its own.
    while (length > 0 && session.sentOfFront + length < whole.size()
           && (uchar(whole[session.sentOfFront + length]) & 0xC0) == 0x80)
        --length;
    if (length < kSmallestChunk && session.sentOfFront + length < whole.size())
        return false;

    data = childNamed(*childNamed(change, "Item"), "Data");
    data->text = whole.mid(session.sentOfFront, length);
    session.sentOfFront += length;
    const bool isLast = session.sentOfFront >= whole.size();
    if (!isLast)
        childNamed(change, "Item")->add("MoreData");
    room -= encodedSize(change, m_encoding, m_version);
    sync.add(std::move(change));
    return isLast;
}

QByteArray ClientSession::sentData(const StoreSession& session, const Item& item) const
{
    return syncml::sentData(*session.store, item, m_settings);
}

std::optional<Element> ClientSession::changeCommand(StoreSession& session, const Change& change)
{
    const QByteArray name = change.reason == CA_REASON_ITEM_DELETED ? "Delete"
                            : change.reason == CA_REASON_ITEM_ADDED ? "Add"
                                                                    : "Replace";
    Element element = numbered(name);
    m_sent[command(element, name, &session)].change = change;
    if (name == "Delete") {
        element.add("Item").add(
            located("Source", locUriOf(session, change.number, change.folderId)));
        return element;
    }
    const std::optional<Item> item = m_items.find(change.number);
    if (!item || item->place.kind != session.store->kind)
        return std::nullopt;
    const QByteArray uid = locUriOf(session, item->place.number, item->place.folderId);
    const QByteArray data = sentData(session, *item);
    if (data.isEmpty())
        return std::nullopt;
    // A server takes a whole item of any size that its message holds; in pieces, no more than
    // its limit.
    if (beyondServerLimit(session, data.size()) && !goesWholeInAMessage(data.size())) {
        session.held.push_back({change.number, change.reason});
        session.report.notSent.append(
            describeItem(m_items.uidOf(change.number), *item)
            + u": %1 bytes, larger than the server takes (%2 bytes); held for the next session"_qs
                  .arg(data.size())
                  .arg(*serverLimit(session)));
        return std::nullopt;
    }
    element.add(meta({{"Type", typeOf(*session.store, *item, m_version, m_settings.notes)}}));
    Element& entry = element.add("Item");
    entry.add(located("Source", uid));
    if (const auto* bookmark = std::get_if<Bookmark>(&item->content);
        bookmark && m_version == Version::V12)
        entry.add(located("SourceParent", bookmark->parent ? m_items.uidOf(bookmark->parent)
                                                           : kBookmarkRoot.toByteArray()));
    if (const auto* email = std::get_if<Email>(&item->content)) {
        const MailFolder* folder = mailFolder(item->place.folderId);
        if (m_version == Version::V12 && folder)
            entry.add(located("SourceParent", folder->role.toByteArray()));
        if (m_version == Version::V11)
            entry.add(meta({{"Mark", markOfReadState(email->isRead)}}));
    }
    Element& dataElement = entry.add("Data", data);
    dataElement.isOpaque = true;
    return element;
}

std::optional<qsizetype> ClientSession::serverLimit(const StoreSession& session) const
{
    return session.serverMaxObjectSize ? session.serverMaxObjectSize : m_serverMaxObjectSize;
}

bool ClientSession::beyondServerLimit(const StoreSession& session, qsizetype data) const
{
    const std::optional<qsizetype> limit = serverLimit(session);
    return limit && data > *limit;
}

bool ClientSession::goesWholeInAMessage(qsizetype size) const
{
    return m_serverMaxMessageSize && size <= m_commandRoom;
}

std::optional<Element> ClientSession::takeMapItems(Element& map, qsizetype room) const
{
    Element part = plain(map.name);
    auto item = map.children.begin();
    for (; item != map.children.end() && item->name != "MapItem"; ++item)
        part.children.push_back(*item);
    qsizetype size = encodedSize(part, m_encoding, m_version);
    auto end = item;
    for (; end != map.children.end(); ++end) {
        size += encodedSize(*end, m_encoding, m_version);
        if (size > room)
            break;
    }
    // The whole did not fit, so at least one stays for the next message.
    if (end == map.children.end())
        --end;
    if (end == item)
        return std::nullopt;
    std::move(item, end, std::back_inserter(part.children));
    map.children.erase(item, end);
    return part;
}

void ClientSession::queueMaps(bool foldersOnly)
{
    for (StoreSession& session : m_stores) {
        Element map = numbered("Map");
        map.add(located("Target", session.serverUri));
        map.add(located("Source", session.store->localUri.toByteArray()));
        bool hasItems = false;
        for (Mapping& mapping : session.mappings) {
            if (mapping.isSent || (foldersOnly && !mapping.isFolder))
                continue;
            Element& item = map.add("MapItem");
            item.add(located("Target", mapping.server));
            item.add(located("Source", mapping.local));
            mapping.isSent = true;
            hasItems = true;
        }
        if (hasItems)
            m_commands.push_back(std::move(map));
    }
}

void ClientSession::confirmMappings(StoreSession& session, const std::vector<QByteArray>& servers)
{
    const QSet<QByteArray> confirmed(servers.begin(), servers.end());
    for (Mapping& mapping : session.mappings) {
        if (confirmed.contains(mapping.server))
            mapping.isConfirmed = true;
    }
}

Learnt ClientSession::learntOf(const StoreSession& session)
{
    Learnt learnt;
    learnt.mappingsCleared = session.mappingsCleared;
    for (const Mapping& mapping : session.mappings) {
        if (mapping.isKept != !mapping.isConfirmed)
            (mapping.isKept ? learnt.droppedMappings : learnt.addedMappings)
                .push_back({mapping.server, mapping.local, mapping.isFolder});
    }
    learnt.known.assign(session.newlyKnown.begin(), session.newlyKnown.end());
    return learnt;
}

bool ClientSession::keepLearnt(const StoreSession& session)
{
    const Learnt learnt = learntOf(session);
    return isNothing(learnt) || m_state.keep(session.store->name.toByteArray(), learnt);
}

void ClientSession::markKept(StoreSession& session)
{
    for (Mapping& mapping : session.mappings)
        mapping.isKept = !mapping.isConfirmed;
    session.mappingsCleared = false;
    session.newlyKnown.clear();
}

bool ClientSession::keepWhatWasLearnt()
{
    if (std::ranges::all_of(
            m_stores, [](const StoreSession& session) { return isNothing(learntOf(session)); }))
        return true;
    const Code kept = m_items.transactBeside([&] {
        const bool isKept = std::ranges::all_of(
            m_stores, [&](const StoreSession& session) { return keepLearnt(session); });
        return isKept ? SARV_OK : kStoreFailure;
    });
    if (failed(kept))
        return false;
    for (StoreSession& session : m_stores)
        markKept(session);
    return true;
}

QByteArray ClientSession::command(Element& element, const QByteArray& name, StoreSession* store)
{
    const QByteArray id = QByteArray::number(++m_commandId);
    if (!element.children.empty() && element.children.front().name == "CmdID")
        element.children.front().text = id;
    const QByteArray key = QByteArray::number(m_messageId) + ':' + id;
    if (!store && name == "Alert")
        store = sessionOf(element.textAt("Item/Source/LocURI"));
    std::vector<QByteArray> mapped;
    if (name == "Map") {
        store = store ? store : sessionOf(element.textAt("Source/LocURI"));
        for (const Element* item : element.all("MapItem"))
            mapped.push_back(item->textAt("Target/LocURI"));
    }
    m_sent[key] = {name, store, std::nullopt, std::move(mapped)};
    return key;
}

void ClientSession::prepareOutgoing(StoreSession& session)
{
    const Kind kind = session.store->kind;
    const std::optional<SyncState::Anchor> anchor =
        m_state.anchor(session.store->name.toByteArray());
    if (!sendsChanges(session)) {
        // What was held back waits for a session that sends, unless the server replaced it all.
        if (anchor && session.mode != kRefreshFromServer)
            session.held = anchor->held;
        if (session.mode == kOneWayFromServer)
            holdBackAllOffered(session);
        return;
    }
    if (sendsAllIn(session.mode)) {
        // A server learns the folders of the messages before the messages.
        if (kind == Kind::Email && m_version == Version::V12) {
            for (const MailFolder& folder : mailFolders())
                session.outgoingFolders.push_back(folder.id);
        }
        for (const Item& item : m_items.all(kind))
            session.outgoing.push_back(
                {CA_REASON_ITEM_UPDATED, item.place.number, item.place.folderId});
        return;
    }

    const std::vector<Span> echoes = m_state.echoes();
    const auto isEcho = [&](qint64 position) {
        return std::ranges::any_of(
            echoes, [&](const Span& span) { return position >= span.from && position <= span.to; });
    };
    // The first and the last reason of each item, in the order of their first change.
    // Those held back come first, as the oldest.
    std::map<ItemNumber, std::pair<std::uint32_t, std::uint32_t>> reasons;
    std::map<ItemNumber, std::uint32_t> folders;
    std::vector<ItemNumber> order;
    const auto note = [&](ItemNumber number, std::uint32_t reason, std::uint32_t folderId) {
        const auto [entry, isNew] = reasons.try_emplace(number, reason, reason);
        if (isNew)
            order.push_back(number);
        entry->second.second = reason;
        folders[number] = folderId;
    };
    if (anchor) {
        for (const HeldChange& held : anchor->held)
            note(held.number, held.reason, phone::kFolderRoot);
    }
    for (const LoggedChange& change : m_items.changesAfter(anchor ? anchor->position : 0)) {
        if (change.place.kind == kind && change.position <= session.startPosition
            && !isEcho(change.position))
            note(change.place.number, change.reason, change.place.folderId);
    }
    // An item added since the anchor is new to the server unless it came to hold it in a
    // session cut short since.
    for (const ItemNumber number : order) {
        const auto [first, last] = reasons[number];
        if (holdsBack(session, number, last, folders[number]))
            continue;
        const bool isNew = first == CA_REASON_ITEM_ADDED && !session.known.contains(number);
        if (isNew && last == CA_REASON_ITEM_DELETED)
            continue;
        const std::uint32_t reason = last == CA_REASON_ITEM_DELETED ? last
                                     : isNew                        ? first
                                                                    : CA_REASON_ITEM_UPDATED;
        session.outgoing.push_back({reason, number, folders[number]});
    }
}

bool ClientSession::sendsChanges(const StoreSession& session) const
{
    return !session.isRefused && sendsIn(session.mode);
}

ClientSession::StoreSession* ClientSession::sessionOf(QByteArrayView localUri)
{
    const Store* store = storeOfLocalUri(localUri);
    for (StoreSession& session : m_stores) {
        if (session.store == store)
            return &session;
    }
    return nullptr;
}

bool ClientSession::markUnfinished()
{
    std::vector<QByteArray> exchanging;
    for (const StoreSession& session : m_stores) {
        if (session.mode != 0 && !session.isRefused)
            exchanging.push_back(session.store->name.toByteArray());
    }
    return m_state.markUnfinished(exchanging);
}

bool ClientSession::commit()
{
    SyncState::Ending ending;
    for (const StoreSession& session : m_stores) {
        const bool isTaken = !session.isRefused && session.mode != 0;
        // A one-way session leaves the changes of one side where they were.
        if (isTaken && !isOneWay(session.mode))
            ending.resynced.push_back(session.store->name.toByteArray());
        // The server took what the phone offered, under the phone's ids, or sent it back.
        if (isTaken)
            ending.delivered.push_back(session.store->name.toByteArray());
        // A one-way sync from the server takes none of the phone's changes: they wait for the
        // next session that does. What the server wrote is kept apart as its echoes.
        const qint64 position =
            session.mode == kOneWayFromServer ? session.anchorPosition : session.startPosition;
        // The server links none of the items that a refresh left on the phone as it could not
        // send them: without an anchor the next session is slow, in which it matches them again.
        const bool leftUnlinked = !session.report.heldOnServer.isEmpty();
        if (isTaken && !leftUnlinked)
            ending.anchors.push_back(
                {session.store->name.toByteArray(), {session.next, position, session.held}});
    }
    ending.echoes = m_echoes;
    m_hasEndedWell = m_state.commit(ending);
    return m_hasEndedWell;
}

} // namespace virtualphone::syncml
