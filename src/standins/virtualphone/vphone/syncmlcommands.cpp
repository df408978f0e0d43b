/*
 * Runs the commands that make a phone sync, press its dock or export a store, and gives its SyncML
 * state as JSON. Without a server, runSync only raises a counter in the saved phone state; with
 * one, it runs a client session here, carrying messages between session and relay until either
 * stops, then prints the report. Errors at any depth leave as CommandError. The export and the
 * dump read the same item store; the dump sets its change log against each store's anchor.
 */
#include "virtualphone/vphone/syncmlcommands.h"

#include "virtualphone/content/itemstore.h"
#include "virtualphone/pellucar/versit/versit.h"
#include "virtualphone/syncml/client/clientsession.h"
#include "virtualphone/syncml/client/smalllimits.h"
#include "virtualphone/syncml/client/stores.h"
#include "virtualphone/syncml/client/syncstate.h"
#include "virtualphone/vphone/phonesetup.h"
#include "virtualphone/vphone/syncml/httprelay.h"

#include <QJsonObject>

#include <cstdio>

namespace virtualphone {
namespace {

using namespace phone;

// Any reason other than an addition or a deletion reads as "changed".
QString changeName(std::uint32_t reason)
{
    switch (reason) {
    case CA_REASON_ITEM_ADDED:
        return u"added"_qs;
    case CA_REASON_ITEM_DELETED:
        return u"deleted"_qs;
    default:
        return u"changed"_qs;
    }
}

/// The settings as the phone keeps them, but never the password.
QJsonObject settingsJson(const PhoneState& phone)
{
    // Only the login is cut, at its first colon: "user:pass" is given as "user". A login without a
    // colon is given whole.
    QJsonObject settings;
    for (auto setting = phone.syncml.begin(); setting != phone.syncml.end(); ++setting) {
        const bool isLogin = setting.key() == u"login";
        settings.insert(setting.key(),
                        isLogin ? setting.value().section(u':', 0, 0) : setting.value());
    }
    return settings;
}

/// What the store's next session sends, as far as the change log tells it now.
QJsonArray pendingChanges(ItemStore& items, Kind kind, qint64 position,
                          const std::vector<syncml::Span>& echoes)
{
    // The log holds changes of all kinds of item, so each store picks out its own. Nothing is
    // merged here: two log entries for one item give two entries in the array.
    QJsonArray changes;
    for (const LoggedChange& change : items.changesAfter(position)) {
        // Both ends of a span belong to it: a span from 5 to 7 leaves out the changes at 5, 6 and
        // 7, and the change at 8 is still pending.
        const bool isEcho = std::ranges::any_of(echoes, [&](const syncml::Span& span) {
            return change.position >= span.from && change.position <= span.to;
        });
        if (change.place.kind == kind && !isEcho)
            changes.append(
                QJsonObject{{"uid", QString::fromLatin1(items.uidOf(change.place.number))},
                            {"change", changeName(change.reason)}});
    }
    return changes;
}

/// The uids of the items that the server came to hold in sessions cut short since the anchor:
/// the next session sends a change of one as a change, whatever the log says of its addition.
QJsonArray knownItems(ItemStore& items, syncml::SyncState& state, const syncml::Store& store)
{
    // No value means that the state could not be read, which differs from an empty set, where the
    // server simply holds nothing extra.
    const std::optional<std::set<qint64>> known = state.known(store.name.toByteArray());
    if (!known)
        throw CommandError(u"the phone's SyncML state cannot be read"_qs);
    QJsonArray uids;
    for (const qint64 number : *known)
        uids.append(QString::fromLatin1(items.uidOf(number)));
    return uids;
}

// Unlike pendingChanges, this takes the reasons as the anchor kept them and does not look in the
// change log; only the uids come from the item store.
QJsonArray heldChanges(ItemStore& items, const std::vector<syncml::HeldChange>& held)
{
    QJsonArray changes;
    for (const syncml::HeldChange& change : held)
        changes.append(QJsonObject{{"uid", QString::fromLatin1(items.uidOf(change.number))},
                                   {"change", changeName(change.reason)}});
    return changes;
}

/// The names that the command takes for the phone's stores, and the server's names of them.
struct StoreName
{
    QStringView name;
    QByteArrayView store;
};

// An empty store marks a name that is known but has no store behind it, so that requestOf can
// explain why instead of calling the name unknown.
constexpr StoreName kStoreNames[] = {
    {u"contacts", "Contacts"}, {u"calendar", "Calendar"}, {u"notes", "Notes"}, {u"tasks", ""}};

// Turns the options into a request and refuses names it does not know. Stores keep the order in
// which they were given, and one given twice is asked for twice.
syncml::SyncRequest requestOf(const Arguments& arguments, const QString& server)
{
    syncml::SyncRequest request{.server = server.toUtf8()};
    if (arguments.has(u"mode"_qs)) {
        const QString mode = arguments.value(u"mode"_qs);
        // The mode is looked up only when the option was given, so an empty result here means a
        // wrong name and not a missing one.
        request.mode = syncml::modeOfName(mode);
        if (!request.mode)
            throw CommandError(u"unknown mode \"%1\"; choose from two-way, slow, "
                               "one-way-from-phone, refresh-from-phone, one-way-from-server, "
                               "refresh-from-server"_qs.arg(mode));
    }
    for (const QString& name : arguments.values(u"store"_qs)) {
        // The name must match exactly, in lower case: "Contacts" is refused, though that is what
        // the server calls the store.
        const auto found = std::ranges::find(kStoreNames, name, &StoreName::name);
        if (found == std::end(kStoreNames))
            throw CommandError(
                u"unknown store \"%1\"; choose from contacts, calendar, notes, tasks"_qs.arg(name));
        // The phone's to-dos are entries of its calendar, and travel with it.
        if (found->store.isEmpty())
            throw CommandError(u"the phone has no store of tasks: its to-dos are entries of its "
                               "calendar and travel with --store calendar"_qs);
        request.stores.push_back(found->store.toByteArray());
    }
    return request;
}

void print(const QString& line)
{
    std::fputs(qPrintable(line + u'\n'), stdout);
}

/// One line for each store, and one for each item that did not travel.
bool printReport(const std::vector<syncml::StoreReport>& reports)
{
    // Only a store's failure counts against the result; items that did not travel are printed but
    // leave it true.
    bool isClean = true;
    for (const syncml::StoreReport& report : reports) {
        // A store whose report has no mode of its own is shown with the mode that was asked for.
        const QString mode = syncml::modeName(report.mode ? report.mode : report.requested);
        if (report.failure.isEmpty())
            print(u"%1: %2, %3 sent, %4 received"_qs.arg(QString::fromLatin1(report.store), mode)
                      .arg(report.sent)
                      .arg(report.received));
        else
            print(u"%1: %2 failed: %3"_qs.arg(QString::fromLatin1(report.store), mode,
                                              report.failure));
        for (const QString& item : report.notSent)
            print(u"  not sent: "_qs + item);
        for (const QString& item : report.notTaken)
            print(u"  not taken: "_qs + item);
        for (const QString& item : report.leftOut)
            print(u"  "_qs + item);
        for (const QString& item : report.heldOnServer)
            print(u"  held on the server: "_qs + item);
        // One failure keeps the result false, while the loop goes on so that the remaining stores
        // are printed too.
        isClean = isClean && report.failure.isEmpty();
    }
    return isClean;
}

/// A phone that cannot read what it would send starts no session and tells its user.
void requireReadableStore(const PhoneState& phone)
{
    ItemStore items(phone.serial);
    // The position itself is not used: reading it shows whether the change log can be read. The
    // sync state is tried only when that succeeded.
    const auto position = items.reading([&items] { return items.lastChangePosition(); });
    if (!position || !syncml::SyncState(phone.serial, items).isReadable())
        throw CommandError(u"the phone's items cannot be read, so it starts no sync"_qs);
}

/// Runs the session to its end; the reason when it failed.
QString relaySession(syncml::ClientSession& session, const syncml::SyncRequest& request,
                     HttpRelay& relay)
{
    // A reply has two layers: no reply at all means that the session failed, and a reply with no
    // message in it means that it ended well. Only a reply with a message goes on to the server.
    syncml::ClientSession::Reply reply = session.start(request);
    while (reply && *reply) {
        // The target is asked for again on each round, because the server may name another address
        // during the session.
        const auto answer = relay.post(**reply, session.target());
        if (!answer) {
            // The session is told why it ends, since runSync still asks it for its report
            // afterwards.
            session.abandon(answer.error());
            return answer.error();
        }
        reply = session.receive(*answer);
    }
    // An empty string stands for success, which is how runSync reads it.
    return reply ? QString() : session.failure();
}

} // namespace

void runSync(Arguments& arguments)
{
    const PhoneState phone = arguments.nextPhone();
    const QString server = arguments.value(u"server"_qs);
    // The request is made before the phone's kind is looked at, so an unknown mode or store is
    // refused for any phone.
    const syncml::SyncRequest request = requestOf(arguments, server);
    arguments.finish();
    if (phone.model->syncKind != SyncKind::SyncML)
        throw CommandError(u"a %1 has no SyncML client"_qs.arg(phone.model->name));
    // Without a server there is no session to hand the request to, so a mode or store would be
    // lost silently; they are refused instead.
    if (server.isEmpty()) {
        if (arguments.has(u"mode"_qs) || arguments.has(u"store"_qs))
            throw CommandError(u"--mode and --store need --server"_qs);
        if (!phone.plugged)
            throw CommandError(u"the phone is not plugged in"_qs);
        requireReadableStore(phone);
        // A count rather than a flag: two requests raise it by two. It is raised in the state that
        // changePhone hands in, as `phone` is only this command's own copy.
        changePhone(phone.serial, [](PhoneState& state) { ++state.syncRequests; });
        return;
    }

    // With a server the session runs to its end within this call, whether or not the phone is
    // plugged in.
    syncml::ClientSession session(phone, syncml::ClientSettings::of(phone));
    HttpRelay relay(server);
    const QString failure = relaySession(session, request, relay);
    // The report is printed before any failure is thrown, so the user also sees the stores that
    // did sync. A failure of the session is named ahead of one of a single store.
    const bool isClean = printReport(session.report());
    if (!failure.isEmpty())
        throw CommandError(u"the sync failed: "_qs + failure);
    if (!isClean)
        throw CommandError(u"the sync of a store failed"_qs);
}

void runExport(Arguments& arguments)
{
    const PhoneState phone = arguments.nextPhone();
    const QString name = arguments.next(u"store to export"_qs);
    arguments.finish();
    // This takes the phone's own store names, such as "Contacts", and not the command names in
    // kStoreNames.
    const syncml::Store* store = syncml::findStore(name.toLatin1());
    if (!store)
        throw CommandError(u"the phone has no store %1"_qs.arg(name));
    const syncml::ClientSettings settings = syncml::ClientSettings::of(phone);
    const versit::TimeForm times = settings.timeForm();
    ItemStore items(phone.serial);
    // A phone that the PC synchronises without SyncML gives its contacts and calendar as the
    // PC reads them from it.
    const bool isDirect = phone.model->syncKind == SyncKind::Direct
                          && (store->kind == Kind::Contact || store->kind == Kind::CalendarEntry);
    for (const Item& item : items.all(store->kind)) {
        // A note of plain text has no end of its own: the export gives each as a vNote, as the
        // phone's note files hold them.
        QByteArray data;
        // The cases do not overlap, because isDirect holds only for contacts and calendar entries.
        // Whatever is left is written just as a session would send it.
        if (store->kind == Kind::Note && settings.notes == syncml::NoteForm::PlainText)
            data = versit::writeClassic(item.content);
        else if (isDirect)
            data = versit::writeOutward(item.content, times);
        else
            data = syncml::sentData(*store, item, settings);
        // Written by size, with nothing put between the items: each must bring its own end, which
        // is why plain notes are wrapped above.
        std::fwrite(data.constData(), 1, std::size_t(data.size()), stdout);
    }
}

void runDock(Arguments& arguments)
{
    const PhoneState phone = arguments.nextPhone();
    arguments.finish();
    if (!phone.plugged)
        throw CommandError(u"the phone is not plugged in"_qs);
    // Like a sync request, a press is only counted here, and no session is run.
    changePhone(phone.serial, [](PhoneState& state) { ++state.dockPresses; });
}

QJsonArray dumpSyncML(const PhoneState& phone)
{
    ItemStore items(phone.serial);
    syncml::SyncState state(phone.serial, items);
    // Checked once before the loop, so that an unreadable state is reported and not shown as a
    // phone that never synced.
    if (!state.isReadable())
        throw CommandError(u"the phone's SyncML state cannot be read"_qs);
    // Echoes are kept for the phone as a whole, so one reading serves all its stores.
    const std::vector<syncml::Span> echoes = state.echoes();
    QJsonArray stores;
    for (const syncml::Store& store : syncml::stores()) {
        const auto anchor = state.anchor(store.name.toByteArray());
        // A store without an anchor counts from 0, so the whole log of its kind is pending; its
        // "last" is then null and its "held" empty.
        const qint64 position = anchor ? anchor->position : 0;
        stores.append(QJsonObject{
            {"store", QString::fromLatin1(store.name)},
            {"last", anchor ? QJsonValue(QString::fromLatin1(anchor->last)) : QJsonValue()},
            {"position", position},
            {"changes", pendingChanges(items, store.kind, position, echoes)},
            {"held", heldChanges(items, anchor ? anchor->held : std::vector<syncml::HeldChange>())},
            {"known", knownItems(items, state, store)},
        });
    }
    // The cast keeps a negative code from being written with a minus sign: -2147467259 becomes
    // "0x80004005". No refusal gives an empty string.
    const QString refusal =
        phone.sessionRefusal == 0
            ? QString()
            : u"0x"_qs + QString::number(std::uint32_t(phone.sessionRefusal), 16).toUpper();
    // The array holds one object for the phone, with the stores nested in it.
    return {QJsonObject{
        {"settings", settingsJson(phone)}, {"stores", stores}, {"sessionRefusal", refusal}}};
}

} // namespace virtualphone
