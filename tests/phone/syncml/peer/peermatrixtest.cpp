// The phone's SyncML client against Debian's SyncML server, in every mode that the phone offers,
// in SyncML 1.1 and 1.2, XML and WBXML, for contacts and the calendar. After each session both
// stores are read field by field, the server's by vobject and icalendar, the phone's by its dump,
// and compared with what the mode must leave; a two-way sync after it must change nothing.

#include "corpus.h"
#include "dialects.h"
#include "messagecheck.h"
#include "phone/syncml/relay.h"
#include "phone/syncml/syncevolution.h"

#include "phone/api/contacts.h"
#include "support/files.h"
#include "support/phone/virtualphone.h"
#include "support/process.h"
#include "virtualphone/core/phonestore.h"
#include "virtualphone/syncml/client/clientsession.h"

#include <QCryptographicHash>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace phone;

namespace {

/// What a mode must leave: which side's changes travel, and whether one side ends as a copy of
/// the other.
enum class Outcome { Both, Neither, FromPhone, CopyOfPhone, FromServer, CopyOfServer };

struct Mode
{
    const char* name;
    std::optional<int> code; ///< None for a session that the server alerts.
    Outcome outcome;
};

const Mode kModes[] = {
    {"TwoWay", 200, Outcome::Both},
    {"Slow", 201, Outcome::Neither},
    {"OneWayFromPhone", 202, Outcome::FromPhone},
    {"RefreshFromPhone", 203, Outcome::CopyOfPhone},
    {"OneWayFromServer", 204, Outcome::FromServer},
    {"RefreshFromServer", 205, Outcome::CopyOfServer},
    {"ServerAlerted", std::nullopt, Outcome::Both},
};

/// The largest message that the phone takes, which makes the server send its photos in pieces.
constexpr int kPhoneMaxMessageSize = 60'000;
constexpr int kPhoneMaxObjectSize = 1'000'000;

const std::vector<StoreAlert> kAlerted = {
    {"contacts", "./Contacts", 0x000007},
    {"calendar", "./Calendar", 0x000006},
};

/// A store's items by name, each as the fields that both sides keep.
using Items = QJsonObject;

QString text(const QJsonValue& value)
{
    return value.toString().replace(u"\r\n"_qs, u"\n"_qs).replace(u'\r', u'\n').trimmed();
}

QJsonObject contactFields(const QJsonObject& contact)
{
    QStringList numbers;
    QStringList emails;
    QString note;
    QJsonArray photos;
    for (const QJsonValue field : contact[u"fields"].toArray()) {
        const int subType = field[u"subType"].toInt();
        const QString value = field[u"value"].toString();
        if (field[u"category"].toInt() == 2)
            numbers.append(value);
        else if (subType >= int(field::kGeneralEmail) && subType <= int(field::kBusinessEmail))
            emails.append(value.trimmed());
        else if (subType == 512)
            note = text(value);
        else if (subType == int(field::kThumbnail))
            photos.append(QString::fromLatin1(
                QCryptographicHash::hash(QByteArray::fromBase64(value.toLatin1()),
                                         QCryptographicHash::Md5)
                    .toHex()));
    }
    numbers.sort();
    emails.sort();
    return {{"name", contact[u"name"].toString().trimmed()},
            {"tel", QJsonArray::fromStringList(numbers)},
            {"email", QJsonArray::fromStringList(emails)},
            {"note", note},
            {"photo", photos}};
}

QJsonObject eventFields(const QJsonObject& entry)
{
    QStringList exceptions;
    for (const QJsonValue date : entry[u"exceptions"].toArray())
        exceptions.append(date.toString().left(10));
    exceptions.sort();
    return {{"name", entry[u"subject"].toString().trimmed()},
            {"start", entry[u"start"].toString()},
            {"location", text(entry[u"location"])},
            {"description", text(entry[u"description"])},
            {"repeats", !entry[u"recurrence"].isNull()},
            {"exceptions", QJsonArray::fromStringList(exceptions)}};
}

/// Each item that one side lacks or holds otherwise, field by field; empty when they agree.
std::string differences(const Items& actual, const Items& expected)
{
    constexpr qsizetype kShown = 120;
    const auto brief = [](const QJsonValue& value) {
        const QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        return text.size() > kShown ? text.first(kShown) + "..." : text;
    };
    QByteArray out;
    for (const QString& name : expected.keys()) {
        if (!actual.contains(name)) {
            out += "missing: " + name.toUtf8() + '\n';
            continue;
        }
        const QJsonObject want = expected[name].toObject();
        const QJsonObject have = actual[name].toObject();
        for (const QString& field : want.keys()) {
            if (have[field] != want[field])
                out += name.toUtf8() + ' ' + field.toUtf8() + ": " + brief(have[field]) + " where "
                       + brief(want[field]) + " was expected\n";
        }
    }
    for (const QString& name : actual.keys()) {
        if (!expected.contains(name))
            out += "unexpected: " + name.toUtf8() + '\n';
    }
    return out.toStdString();
}

class PeerMatrix : public testing::TestWithParam<std::tuple<Mode, Dialect>>
{
protected:
    const Mode& mode() const { return std::get<0>(GetParam()); }
    const Dialect& dialect() const { return std::get<1>(GetParam()); }

    void SetUp() override
    {
        ASSERT_TRUE(SyncEvolutionServer::isInstalled())
            << "syncevolution-http is not installed: packages.txt lists it";
        m_phone.set({u"syncml"_qs, u"version"_qs, QString::fromLatin1(dialect().version)});
        m_phone.set({u"syncml"_qs, u"encoding"_qs, QString::fromLatin1(dialect().encoding)});
        m_phone.set({u"syncml"_qs, u"max-message-size"_qs, QString::number(kPhoneMaxMessageSize)});
        m_phone.set({u"syncml"_qs, u"max-object-size"_qs, QString::number(kPhoneMaxObjectSize)});
        m_server = std::make_unique<SyncEvolutionServer>(
            SyncEvolutionServer::Options{.deviceId = u"IMEI:"_qs + m_phone.serial(),
                                         .calendarFormat = u"text/calendar"_qs,
                                         .maxObjectSize = kServerMaxObjectSize});
        ASSERT_TRUE(m_server->isReady()) << m_server->output().toStdString();
        ASSERT_EQ(SARVInitializeAPI(kSarvelApiVersion, u"Kavrel", nullptr), SARV_OK);
        // SYNCML_MESSAGES names a folder where they outlast the test, for a reader to look at.
        const QString kept = qEnvironmentVariable("SYNCML_MESSAGES");
        m_messages = kept.isEmpty()
                         ? QDir(qEnvironmentVariable("KAVREL_ROOT")).filePath(u"messages"_qs)
                         : kept + u'/' + QString::fromLatin1(mode().name)
                               + QString::fromLatin1(dialect().name);
        QDir().mkpath(m_messages);

        QStringList files;
        for (const auto& corpus : {phoneContacts(), phoneEvents()}) {
            for (const CorpusFile& file : corpus) {
                const bool isCard = file.contents.startsWith("BEGIN:VCARD");
                files.append(m_messages + u"/corpus-"_qs + file.name
                             + (isCard ? u".vcf"_qs : u".vcs"_qs));
                support::writeFile(files.back(), file.contents);
            }
        }
        m_phone.importFiles(files);
        for (const CorpusFile& file : serverContacts())
            support::writeFile(m_server->storeFolder(u"contacts"_qs) + u'/' + file.name,
                               file.contents);
        for (const CorpusFile& file : serverEvents())
            support::writeFile(m_server->storeFolder(u"calendar"_qs) + u'/' + file.name,
                               file.contents);
    }

    void TearDown() override { SARVTerminateAPI(nullptr); }

    /// A session in `code`'s mode, or one that the server alerts; the reports of a session that
    /// the phone starts.
    std::vector<virtualphone::syncml::StoreReport> sync(std::optional<int> code,
                                                        const QString& label)
    {
        HttpRelay relay(m_server->url());
        Exchange exchange;
        std::vector<virtualphone::syncml::StoreReport> reports;
        if (code || label != u"mode")
            reports = startedByPhone(label == u"mode" ? code : std::nullopt, relay, exchange);
        else
            exchange = runPcSession(m_phone.wideSerial(), notification(), relay);
        EXPECT_EQ(exchange.failure, SARV_OK) << label.toStdString() << std::hex << exchange.failure;
        EXPECT_TRUE(exchange.error.isEmpty())
            << label.toStdString() << ": " << exchange.error.toStdString();
        checkMessages(exchange, m_messages, label, kPhoneMaxMessageSize);
        for (const auto& report : reports)
            EXPECT_TRUE(report.failure.isEmpty())
                << label.toStdString() << ' ' << report.store.toStdString() << ": "
                << report.failure.toStdString();
        return reports;
    }

    std::vector<virtualphone::syncml::StoreReport>
    startedByPhone(std::optional<int> code, HttpRelay& relay, Exchange& exchange)
    {
        const std::optional<virtualphone::PhoneState> state =
            virtualphone::loadPhone(m_phone.serial());
        EXPECT_TRUE(state);
        if (!state)
            return {};
        virtualphone::syncml::ClientSession session(
            *state, virtualphone::syncml::ClientSettings::of(*state));
        auto reply = session.start(
            {.server = m_server->url().toUtf8(), .mode = code, .stores = {"Contacts", "Calendar"}});
        while (reply && *reply) {
            exchange.fromPhone.append(**reply);
            const std::optional<QByteArray> answer = relay.post(**reply, exchange.error);
            if (!answer)
                break;
            exchange.fromServer.append(*answer);
            reply = session.receive(*answer);
        }
        if (!reply)
            exchange.failure = reply.error();
        return session.report();
    }

    QByteArray notification() const
    {
        const QByteArray device = "IMEI:" + m_phone.serial().toLatin1();
        return QByteArrayView(dialect().version) == "1.2"
                   ? binaryNotification("Harvane", kAlerted)
                   : alertMessage("Harvane", device, kAlerted);
    }

    Items phoneItems(const QString& store) const
    {
        Items items;
        const bool isContacts = store == u"contacts";
        for (const QJsonValue item : m_phone.dump(store)) {
            const QJsonObject fields =
                isContacts ? contactFields(item.toObject()) : eventFields(item.toObject());
            items.insert(fields[u"name"].toString(), fields);
        }
        return items;
    }

    Items serverItems(const QString& store) const
    {
        const support::Finished read = support::run(
            u"/usr/bin/python3"_qs,
            {QStringLiteral(SYNCML_PEER_FOLDER "/serverstore.py"), m_server->storeFolder(store)});
        EXPECT_EQ(read.exitCode, 0) << read.errors.toStdString();
        Items items;
        for (const QJsonValue item : QJsonDocument::fromJson(read.output).array())
            items.insert(item[u"name"].toString(), item);
        return items;
    }

    /// The phone's user changes the card with the photo; answers it as it now is.
    QJsonValue changeOnPhone() const
    {
        const QString file = m_messages + u"/corpus-changed.vcf"_qs;
        support::writeFile(file, changedPhoneCard());
        for (const QJsonValue contact : m_phone.dump(u"contacts"_qs)) {
            if (contact[u"name"].toString() == kPhonePhotoCard)
                m_phone.run(u"edit"_qs, {contact[u"uid"].toString(), file});
        }
        return phoneItems(u"contacts"_qs)[kPhonePhotoCard];
    }

    /// The server's user changes its card with the photo; answers it as it now is.
    QJsonValue changeOnServer() const
    {
        const CorpusFile changed = changedServerCard();
        const QString path = m_server->storeFolder(u"contacts"_qs) + u'/' + changed.name;
        support::writeFile(path, changed.contents);
        // The store tells a change by the file's time, in whole seconds.
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadWrite));
        file.setFileTime(QDateTime::currentDateTime().addSecs(2),
                         QFileDevice::FileModificationTime);
        return serverItems(u"contacts"_qs)[kServerPhotoCard];
    }

    support::VirtualPhone m_phone{{u"--model"_qs, u"KV-500"_qs}};
    std::unique_ptr<SyncEvolutionServer> m_server;
    QString m_messages;
};

bool namesOversize(const std::vector<virtualphone::syncml::StoreReport>& reports)
{
    for (const auto& report : reports) {
        for (const QString& item : report.notSent) {
            if (item.contains(QString::fromUtf16(kOversizeCard)))
                return true;
        }
    }
    return false;
}

TEST_P(PeerMatrix, ModeLeavesBothStoresAsItMust)
{
    // A first session is a slow one, which leaves both sides with every item that the server
    // takes; the card larger than that stays on the phone, and is named.
    const auto first = sync(std::nullopt, u"first"_qs);
    EXPECT_TRUE(namesOversize(first));
    Items phoneCards = phoneItems(u"contacts"_qs);
    Items serverCards = serverItems(u"contacts"_qs);
    const Items phoneEvents = phoneItems(u"calendar"_qs);
    ASSERT_EQ(phoneCards.size(), 7) << differences(phoneCards, {});
    Items withoutOversize = phoneCards;
    withoutOversize.remove(kOversizeCard);
    ASSERT_EQ(differences(serverCards, withoutOversize), "");
    ASSERT_EQ(phoneEvents.size(), 2) << differences(phoneEvents, {});
    ASSERT_EQ(differences(serverItems(u"calendar"_qs), phoneEvents), "");

    const Outcome outcome = mode().outcome;
    const bool phoneChanges = outcome == Outcome::Both || outcome == Outcome::FromPhone
                              || outcome == Outcome::CopyOfPhone;
    const bool serverChanges = outcome == Outcome::Both || outcome == Outcome::FromServer
                               || outcome == Outcome::CopyOfServer;
    if (phoneChanges) {
        const QJsonValue changed = changeOnPhone();
        phoneCards[kPhonePhotoCard] = changed;
        serverCards[kPhonePhotoCard] = changed;
    }
    if (serverChanges) {
        const QJsonValue changed = changeOnServer();
        phoneCards[kServerPhotoCard] = changed;
        serverCards[kServerPhotoCard] = changed;
    }
    // A refresh from the server takes away what the server does not have.
    if (outcome == Outcome::CopyOfServer)
        phoneCards.remove(kOversizeCard);

    sync(mode().code, u"mode"_qs);
    const Items phoneAfter = phoneItems(u"contacts"_qs);
    const Items serverAfter = serverItems(u"contacts"_qs);
    EXPECT_EQ(differences(phoneAfter, phoneCards), "");
    EXPECT_EQ(differences(serverAfter, serverCards), "");
    EXPECT_EQ(differences(phoneItems(u"calendar"_qs), phoneEvents), "");
    EXPECT_EQ(differences(serverItems(u"calendar"_qs), phoneEvents), "");

    // Nothing is left to carry: no change goes either way, and none is lost.
    const auto next = sync(200, u"next"_qs);
    for (const auto& report : next) {
        EXPECT_EQ(report.mode, 200) << report.store.toStdString();
        EXPECT_EQ(report.sent, 0) << report.store.toStdString();
        EXPECT_EQ(report.received, 0) << report.store.toStdString();
    }
    EXPECT_EQ(differences(phoneItems(u"contacts"_qs), phoneAfter), "");
    EXPECT_EQ(differences(serverItems(u"contacts"_qs), serverAfter), "");
}

/// Sessions that go wrong on the way, in one dialect each.
using PeerFaults = PeerMatrix;

TEST_P(PeerFaults, ARefreshCutShortLeavesTheNextSyncNothingToDelete)
{
    sync(std::nullopt, u"first"_qs);
    Items expected = serverItems(u"contacts"_qs);
    ASSERT_EQ(expected.size(), 6) << differences(expected, {});

    // The link fails once the server's first items have replaced the phone's.
    m_phone.set({u"syncml"_qs, u"drop-after"_qs, u"3"_qs});
    HttpRelay relay(m_server->url());
    Exchange cut;
    for (const auto& report : startedByPhone(205, relay, cut))
        EXPECT_FALSE(report.failure.isEmpty()) << report.store.toStdString();
    EXPECT_NE(cut.failure, SARV_OK);
    EXPECT_LT(phoneItems(u"contacts"_qs).size(), 7);

    // What the refresh removed is no deletion of the user's: the next session is a slow one,
    // which brings the server's items back and takes none away.
    m_phone.set({u"syncml"_qs, u"drop-after"_qs, u"0"_qs});
    for (const auto& report : sync(200, u"next"_qs)) {
        if (report.store == "Contacts") {
            EXPECT_EQ(report.mode, 201);
        }
    }
    EXPECT_EQ(differences(serverItems(u"contacts"_qs), expected), "");
    EXPECT_EQ(differences(phoneItems(u"contacts"_qs), expected), "");
}

TEST_P(PeerFaults, TheSyncCommandPrintsEachStoreAndFailsWhenOneFails)
{
    const QString serial = m_phone.serial();
    // The phone keeps its to-dos in its calendar, and they travel with it.
    m_phone.importData(u"vcs"_qs, "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VTODO\r\n"
                                  "SUMMARY:Buy lamp oil\r\nDUE:20270115T170000Z\r\n"
                                  "END:VTODO\r\nEND:VCALENDAR\r\n");
    const QStringList stores{u"--store"_qs, u"contacts"_qs, u"--store"_qs, u"calendar"_qs};
    const support::Finished first = support::run(
        u"vphone"_qs, QStringList{u"sync"_qs, serial, u"--server"_qs, m_server->url()} + stores);
    EXPECT_EQ(first.exitCode, 0) << first.errors.toStdString();
    EXPECT_TRUE(first.output.contains("Contacts: slow, 3 sent, 3 received"))
        << first.output.toStdString();
    EXPECT_TRUE(first.output.contains("Calendar: slow, 2 sent, 1 received"))
        << first.output.toStdString();
    const support::Finished todos = support::runPython(
        u"import icalendar, os, sys\n"
        "for name in sorted(os.listdir(sys.argv[1])):\n"
        "    text = open(os.path.join(sys.argv[1], name), encoding='utf-8').read()\n"
        "    for todo in icalendar.Calendar.from_ical(text).walk('VTODO'):\n"
        "        print(todo.get('summary'))\n"_qs,
        {m_server->storeFolder(u"calendar"_qs)});
    EXPECT_EQ(todos.output.trimmed(), "Buy lamp oil") << todos.errors.toStdString();
    EXPECT_TRUE(first.output.contains("not sent: ") && first.output.contains("\"Oversize Phone\""))
        << first.output.toStdString();
    EXPECT_EQ(serverItems(u"contacts"_qs).size(), 6);

    const support::Finished refresh =
        support::run(u"vphone"_qs, QStringList{u"sync"_qs, serial, u"--server"_qs, m_server->url(),
                                               u"--mode"_qs, u"refresh-from-server"_qs}
                                       + stores);
    EXPECT_EQ(refresh.exitCode, 0) << refresh.errors.toStdString();
    EXPECT_TRUE(refresh.output.contains("Contacts: refresh-from-server, 0 sent, 6 received"))
        << refresh.output.toStdString();
    EXPECT_EQ(differences(phoneItems(u"contacts"_qs), serverItems(u"contacts"_qs)), "");

    // A store of tasks is the calendar's to-dos, which it names; and a server that is not there
    // fails the sync.
    const support::Finished tasks =
        support::run(u"vphone"_qs, {u"sync"_qs, serial, u"--server"_qs, m_server->url(),
                                    u"--store"_qs, u"tasks"_qs});
    EXPECT_NE(tasks.exitCode, 0);
    EXPECT_TRUE(tasks.errors.contains("calendar")) << tasks.errors.toStdString();
    const support::Finished nobody = support::run(
        u"vphone"_qs,
        QStringList{u"sync"_qs, serial, u"--server"_qs, u"http://127.0.0.1:1/sync"_qs} + stores);
    EXPECT_NE(nobody.exitCode, 0);
    EXPECT_TRUE(nobody.errors.contains("cannot be reached")) << nobody.errors.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Faults, PeerFaults,
                         testing::Combine(testing::Values(kModes[5]),
                                          testing::Values(kDialects[0], kDialects[1])),
                         [](const auto& info) {
                             return std::string(std::get<1>(info.param).name);
                         });

INSTANTIATE_TEST_SUITE_P(Modes, PeerMatrix,
                         testing::Combine(testing::ValuesIn(kModes), testing::ValuesIn(kDialects)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name)
                                    + std::get<1>(info.param).name;
                         });

} // namespace
