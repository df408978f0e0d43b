// SyncEvolution as the SyncML client of whole tasks of Synch.Control, through the HTTP relay, in
// both encodings and versions: hundreds of contacts and events from each side
// meet in a first, slow sync, additions, changes and deletions on both sides in a two-way sync,
// a sync with nothing changed carries nothing, and a deletion that the PC's store refused is
// carried, or kept on both sides, by the sync after. Its stores keep the formats that they prefer
// of their own, vCard 3.0 and iCalendar 2.0, in which it sends its entries over 1.2.
// Every side is read by an independent reader: the PC engines' files and SyncEvolution's cards
// by python3-vobject, its events by python3-icalendar.

#include "smlserver/support/httprelay.h"
#include "smlserver/support/profile.h"
#include "smlserver/support/syncevolutionclient.h"
#include "smlserver/support/taskrun.h"
#include "smlserver/support/wiremessages.h"

#include "pcfolders.h"
#include "runwarnings.h"
#include "support/engines/recordingsink.h"
#include "synch/synchfixture.h"

#include "support/files.h"
#include "support/process.h"
#include "support/surroundings.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <future>

namespace {

using smlservertest::fieldsNotHeldOf;
using smlservertest::SyncEvolutionClient;
using smlservertest::synchronisationErrorsOf;

struct Dialect
{
    const char* name;
    std::int16_t version;
    bool wbxml;
};

const Dialect kDialects[] = {
    {"SyncML12Wbxml", 0x12, true},
    {"SyncML11Xml", 0x11, false},
    {"SyncML11Wbxml", 0x11, true},
};

const std::vector<std::int64_t> kSucceeded{0, 0};
/// What a store answers for a change that it may not make.
constexpr std::int32_t kAccessDenied = std::int32_t(0x80070005);

/// Each side begins with this many contacts and as many events of its own.
constexpr int kClientEntries = 110;
constexpr int kPcEntries = 100;
/// The two-way sync adds, changes and deletes this many of each kind on each side.
constexpr int kEdits = 5;
/// The messages of the server that a client has in a sync cut off after the server's changes.
constexpr int kCutAfter = 2;

/// Prints, sorted as JSON, each entry of a folder's files as "family;given|phone" for a card
/// and "summary|start|end in UTC" for an event, read by python3-vobject or, for iCalendar files,
/// python3-icalendar.
const QString kReadEntries = uR"(
import datetime, json, os, sys
import icalendar, vobject

def card_line(card):
    return '%s;%s|%s' % (card.n.value.family, card.n.value.given, card.tel.value)

def utc(moment):
    if moment.tzinfo is not None:
        moment = moment.astimezone(datetime.timezone.utc).replace(tzinfo=None)
    return moment.strftime('%Y%m%dT%H%M%SZ')

def event_lines(text):
    if 'VERSION:2.0' in text:
        calendar = icalendar.Calendar.from_ical(text)
        return ['%s|%s|%s' % (event['SUMMARY'], utc(event.decoded('DTSTART')),
                             utc(event.decoded('DTEND')))
                for event in calendar.walk('VEVENT')]
    event = vobject.readOne(text)
    return ['%s|%s|%s' % (event.summary.value, utc(event.dtstart.value), utc(event.dtend.value))]

lines = []
for name in os.listdir(sys.argv[1]):
    text = open(os.path.join(sys.argv[1], name), encoding='utf-8').read()
    lines += [card_line(vobject.readOne(text))] if 'BEGIN:VCARD' in text else event_lines(text)
print(json.dumps(sorted(lines)))
)"_qs;

QString phoneNumber(int n)
{
    return u"+35840%1"_qs.arg(1000000 + n);
}

QDateTime eventStartTime(int n)
{
    return QDateTime(QDate(2027, 1, 4).addDays(n % 300), QTime(8 + n % 9, 30), Qt::UTC);
}

QString utcText(const QDateTime& moment)
{
    return moment.toString(u"yyyyMMdd'T'HHmmss'Z'"_qs);
}

QString eventStart(int n)
{
    return utcText(eventStartTime(n));
}

/// An hour after the start.
QString eventEnd(int n)
{
    return utcText(eventStartTime(n).addSecs(3600));
}

/// What both sides must agree on, as the reader prints it.
QString cardKey(const QString& family, int n)
{
    return family + u";Given|"_qs + phoneNumber(n);
}

QString eventKey(const QString& summary, int n)
{
    return summary + u'|' + eventStart(n) + u'|' + eventEnd(n);
}

/// A card as SyncEvolution's file store keeps it: vCard 3.0.
QByteArray clientCard(const QString& family, int n)
{
    return u"BEGIN:VCARD\r\nVERSION:3.0\r\nN:%1;Given;;;\r\nFN:Given %1\r\nTEL;TYPE=CELL:%2\r\n"
           "END:VCARD\r\n"_qs.arg(family, phoneNumber(n))
               .toUtf8();
}

/// An event as SyncEvolution's file store keeps it: iCalendar 2.0.
QByteArray clientEvent(const QString& summary, int n)
{
    const QString start = eventStart(n);
    const QString end = eventEnd(n);
    return u"BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Kavrel tests//EN\r\nBEGIN:VEVENT\r\n"
           "UID:client-event-%1\r\nDTSTAMP:20261201T000000Z\r\nSUMMARY:%2\r\nDTSTART:%3\r\n"
           "DTEND:%4\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"_qs.arg(n)
               .arg(summary, start, end)
               .toUtf8();
}

/// A card as the PC test engine keeps it: vCard 2.1, named by its UID.
QByteArray pcCard(const QString& uid, const QString& family, int n)
{
    return u"BEGIN:VCARD\r\nVERSION:2.1\r\nUID:%1\r\nN:%2;Given\r\nTEL;CELL:%3\r\nEND:VCARD\r\n"_qs
        .arg(uid, family, phoneNumber(n))
        .toUtf8();
}

QByteArray pcEvent(const QString& uid, const QString& summary, int n)
{
    const QString start = eventStart(n);
    const QString end = eventEnd(n);
    return u"BEGIN:VEVENT\r\nUID:%1\r\nSUMMARY:%2\r\nDTSTART:%3\r\nDTEND:%4\r\nEND:VEVENT\r\n"_qs
        .arg(uid, summary, start, end)
        .toUtf8();
}

/// The file of `folder` that holds `text`; empty when none does.
QString fileHolding(const QString& folder, const QByteArray& text)
{
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files)) {
        if (support::readFile(info.filePath()).contains(text))
            return info.filePath();
    }
    return {};
}

/// Every file of a folder with its content and time of change.
QStringList snapshotOf(const QString& folder)
{
    QStringList files;
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files, QDir::Name))
        files << info.fileName() + u' ' + QString::number(info.lastModified().toMSecsSinceEpoch())
                     + u' ' + QString::fromLatin1(support::readFile(info.filePath()).toHex());
    return files;
}

/// Writes a file whose time of change is a minute later than before, so that a store which
/// knows its items by that time sees the change.
void rewrite(const QString& path, const QByteArray& contents)
{
    const QDateTime before = QFileInfo(path).lastModified();
    support::writeFile(path, contents);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(before.addSecs(60), QFileDevice::FileModificationTime));
}

/// One sync: its task's results, the client's report, the messages both ways and what the run
/// named of the fields that went to the client without some of their parts.
struct Sync
{
    std::vector<std::int64_t> results;
    QJsonObject report;
    QByteArrayList sent;
    QByteArrayList received;
    QStringList fieldsNotHeld;
    QStringList errors;
};

SyncEvolutionClient::Options clientOptions(const Dialect& dialect)
{
    return {.version = dialect.version == 0x12 ? u"1.2"_qs : u"1.1"_qs, .wbxml = dialect.wbxml};
}

/// What the client's report counts for a store: added, updated and removed, on its own side
/// and on the server's.
QList<int> changesCounted(const QJsonObject& report, const QString& store)
{
    QList<int> counts;
    for (const char* side : {"local", "remote"})
        for (const char* change : {"added", "updated", "removed"})
            counts << report[u"source-%1-stat-%2-%3-total"_qs.arg(store, QLatin1String(side),
                                                                  QLatin1String(change))]
                          .toString(u"0"_qs)
                          .toInt();
    return counts;
}

class SyncEvolutionClientRun : public smlservertest::PcFoldersTest,
                               public ::testing::WithParamInterface<Dialect>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SyncEvolutionClient::isInstalled())
            << "syncevolution is not installed: packages.txt lists it";
        SynchTest::SetUp();
        setUpPcFolders(1000, u"./contacts"_qs, u"./calendar"_qs);
    }

    /// One task of the server, begun as the phone's, and one sync of the client against it;
    /// with `cutAfter`, the link goes once the client has had that many of the server's messages.
    /// A sync that is not cut off must end well.
    Sync sync(int cutAfter = -1)
    {
        Sync done = exchange(cutAfter);
        if (cutAfter >= 0)
            return done;
        EXPECT_FALSE(done.report.contains(u"failure"))
            << done.report[u"failure"].toString().toStdString() << "\n"
            << m_client.output().right(20000).toStdString();
        EXPECT_EQ(done.report[u"session-status"].toString(), u"done"_qs);
        EXPECT_EQ(done.report[u"session-error"].toInt(-1), 0);
        const QByteArray protocol = GetParam().version == 0x12 ? "<VerProto>SyncML/1.2</VerProto>"
                                                               : "<VerProto>SyncML/1.1</VerProto>";
        for (const QByteArray& message : done.sent + done.received) {
            EXPECT_EQ(message.startsWith('<'), !GetParam().wbxml);
            EXPECT_TRUE(smlservertest::messageAsXml(message).contains(protocol))
                << "wbxml2xml cannot read " << message.toHex().toStdString();
        }
        return done;
    }

    /// One task and one sync of the client, whatever their end.
    Sync exchange(int cutAfter = -1)
    {
        smlservertest::HttpRelay relay(QString::fromUtf16(SyncEvolutionClient::kDeviceId),
                                       GetParam().version, GetParam().wbxml);
        EXPECT_TRUE(relay.isListening());
        relay.cutAfter(cutAfter);
        if (!m_renamedFrom.isEmpty())
            relay.renameInRequests(m_renamedFrom, m_renamedTo);
        auto client = std::async(std::launch::async, [&] { return m_client.sync(relay.url()); });
        auto sink = platform::ComponentPtr<support::RecordingSink>(new support::RecordingSink);
        const smlservertest::TaskResults task =
            smlservertest::runTask(m_profile, relay, sink.get(), std::chrono::minutes(10), false);
        Sync done{task.finishedThenClosedDown(),
                  client.get(),
                  relay.sent(),
                  relay.received(),
                  fieldsNotHeldOf(*sink.get()),
                  synchronisationErrorsOf(*sink.get())};
        return done;
    }

    static QStringList entriesIn(const QString& folder)
    {
        const support::Finished read = support::runPython(kReadEntries, {folder});
        EXPECT_EQ(read.exitCode, 0) << read.errors.toStdString();
        QStringList lines;
        for (const QJsonValue line : QJsonDocument::fromJson(read.output).array())
            lines << line.toString();
        return lines;
    }

    QString clientFolder(const QString& store) const { return m_client.storeFolder(store); }

    void seedBothSides(int clientEntries = kClientEntries, int pcEntries = kPcEntries)
    {
        for (int n = 0; n < clientEntries; ++n) {
            support::writeFile(clientFolder(u"contacts"_qs) + u"/c%1"_qs.arg(n),
                               clientCard(u"Client%1"_qs.arg(n), n));
            support::writeFile(clientFolder(u"calendar"_qs) + u"/e%1"_qs.arg(n),
                               clientEvent(u"Client meeting %1"_qs.arg(n), n));
            m_contacts << cardKey(u"Client%1"_qs.arg(n), n);
            m_events << eventKey(u"Client meeting %1"_qs.arg(n), n);
        }
        for (int n = 0; n < pcEntries; ++n) {
            const int number = 500 + n;
            support::writeFile(m_pcContacts + u"/p%1.vcf"_qs.arg(n),
                               pcCard(u"p%1"_qs.arg(n), u"Pc%1"_qs.arg(n), number));
            support::writeFile(m_pcEvents + u"/q%1.vcf"_qs.arg(n),
                               pcEvent(u"q%1"_qs.arg(n), u"Pc meeting %1"_qs.arg(n), number));
            m_contacts << cardKey(u"Pc%1"_qs.arg(n), number);
            m_events << eventKey(u"Pc meeting %1"_qs.arg(n), number);
        }
        m_contacts.sort();
        m_events.sort();
    }

    /// Adds, changes and deletes kEdits contacts and events on each side, and keeps the
    /// expected lists in step.
    void editBothSides()
    {
        for (int n = 0; n < kEdits; ++n) {
            const int added = 900 + n;
            support::writeFile(clientFolder(u"contacts"_qs) + u"/new%1"_qs.arg(n),
                               clientCard(u"ClientNew%1"_qs.arg(n), added));
            support::writeFile(clientFolder(u"calendar"_qs) + u"/new%1"_qs.arg(n),
                               clientEvent(u"Client new meeting %1"_qs.arg(n), added));
            m_contacts << cardKey(u"ClientNew%1"_qs.arg(n), added);
            m_events << eventKey(u"Client new meeting %1"_qs.arg(n), added);
            support::writeFile(m_pcContacts + u"/pnew%1.vcf"_qs.arg(n),
                               pcCard(u"pnew%1"_qs.arg(n), u"PcNew%1"_qs.arg(n), added + 50));
            support::writeFile(
                m_pcEvents + u"/qnew%1.vcf"_qs.arg(n),
                pcEvent(u"qnew%1"_qs.arg(n), u"Pc new meeting %1"_qs.arg(n), added + 50));
            m_contacts << cardKey(u"PcNew%1"_qs.arg(n), added + 50);
            m_events << eventKey(u"Pc new meeting %1"_qs.arg(n), added + 50);

            const int changed = n;
            rewrite(clientFolder(u"contacts"_qs) + u"/c%1"_qs.arg(changed),
                    clientCard(u"Client%1"_qs.arg(changed), changed + 2000));
            rewrite(clientFolder(u"calendar"_qs) + u"/e%1"_qs.arg(changed),
                    clientEvent(u"Client moved %1"_qs.arg(changed), changed));
            replace(m_contacts, cardKey(u"Client%1"_qs.arg(changed), changed),
                    cardKey(u"Client%1"_qs.arg(changed), changed + 2000));
            replace(m_events, eventKey(u"Client meeting %1"_qs.arg(changed), changed),
                    eventKey(u"Client moved %1"_qs.arg(changed), changed));
            support::writeFile(m_pcContacts + u"/p%1.vcf"_qs.arg(changed),
                               pcCard(u"p%1"_qs.arg(changed), u"Pc%1"_qs.arg(changed), 3000 + n));
            support::writeFile(
                m_pcEvents + u"/q%1.vcf"_qs.arg(changed),
                pcEvent(u"q%1"_qs.arg(changed), u"Pc moved %1"_qs.arg(changed), 500 + changed));
            replace(m_contacts, cardKey(u"Pc%1"_qs.arg(changed), 500 + changed),
                    cardKey(u"Pc%1"_qs.arg(changed), 3000 + n));
            replace(m_events, eventKey(u"Pc meeting %1"_qs.arg(changed), 500 + changed),
                    eventKey(u"Pc moved %1"_qs.arg(changed), 500 + changed));

            const int deleted = kEdits + n;
            ASSERT_TRUE(QFile::remove(clientFolder(u"contacts"_qs) + u"/c%1"_qs.arg(deleted)));
            ASSERT_TRUE(QFile::remove(clientFolder(u"calendar"_qs) + u"/e%1"_qs.arg(deleted)));
            m_contacts.removeOne(cardKey(u"Client%1"_qs.arg(deleted), deleted));
            m_events.removeOne(eventKey(u"Client meeting %1"_qs.arg(deleted), deleted));
            ASSERT_TRUE(QFile::remove(m_pcContacts + u"/p%1.vcf"_qs.arg(deleted)));
            ASSERT_TRUE(QFile::remove(m_pcEvents + u"/q%1.vcf"_qs.arg(deleted)));
            m_contacts.removeOne(cardKey(u"Pc%1"_qs.arg(deleted), 500 + deleted));
            m_events.removeOne(eventKey(u"Pc meeting %1"_qs.arg(deleted), 500 + deleted));
        }
        m_contacts.sort();
        m_events.sort();
    }

    static void replace(QStringList& list, const QString& before, const QString& after)
    {
        ASSERT_TRUE(list.removeOne(before)) << before.toStdString();
        list << after;
    }

    void expectBothSidesHoldTheExpectedEntries()
    {
        EXPECT_EQ(entriesIn(m_pcContacts), m_contacts);
        EXPECT_EQ(entriesIn(clientFolder(u"contacts"_qs)), m_contacts);
        EXPECT_EQ(entriesIn(m_pcEvents), m_events);
        EXPECT_EQ(entriesIn(clientFolder(u"calendar"_qs)), m_events);
    }

    QStringList snapshots() const
    {
        return snapshotOf(m_pcContacts) + snapshotOf(m_pcEvents)
               + snapshotOf(clientFolder(u"contacts"_qs))
               + snapshotOf(clientFolder(u"calendar"_qs));
    }

    SyncEvolutionClient m_client{clientOptions(GetParam())};
    /// What the client's messages say in place of what it sends.
    QByteArray m_renamedFrom;
    QByteArray m_renamedTo;
    QStringList m_contacts;
    QStringList m_events;
};

} // namespace

TEST_P(SyncEvolutionClientRun, SlowThenTwoWayThenQuietSyncsLeaveBothSidesWithTheSameEntries)
{
    seedBothSides();
    ASSERT_GE(m_contacts.size(), 200);
    ASSERT_GE(m_events.size(), 200);

    const Sync first = sync();
    ASSERT_EQ(first.results, kSucceeded);
    expectBothSidesHoldTheExpectedEntries();
    const QList<int> firstCounts{kPcEntries, 0, 0, kClientEntries, 0, 0};
    for (const QString& store : {u"contacts"_qs, u"calendar"_qs}) {
        EXPECT_EQ(first.report[u"source-%1-mode"_qs.arg(store)].toString(), u"slow"_qs);
        EXPECT_EQ(changesCounted(first.report, store), firstCounts) << store.toStdString();
    }

    editBothSides();
    const Sync twoWay = sync();
    ASSERT_EQ(twoWay.results, kSucceeded);
    expectBothSidesHoldTheExpectedEntries();
    const QList<int> eachWay(6, kEdits);
    for (const QString& store : {u"contacts"_qs, u"calendar"_qs}) {
        EXPECT_EQ(twoWay.report[u"source-%1-mode"_qs.arg(store)].toString(), u"two-way"_qs);
        EXPECT_EQ(changesCounted(twoWay.report, store), eachWay) << store.toStdString();
    }

    const QStringList before = snapshots();
    const Sync quiet = sync();
    ASSERT_EQ(quiet.results, kSucceeded);
    EXPECT_EQ(snapshots(), before);
    const QByteArray carried = smlservertest::messagesAsXml(quiet.sent + quiet.received);
    for (const char* command : {"<Add>", "<Replace>", "<Delete>"})
        EXPECT_FALSE(carried.contains(command)) << command;
}

TEST_P(SyncEvolutionClientRun, AnEntryEditedAfterASyncCutOffBeforeItsEndReachesTheOtherSide)
{
    seedBothSides(3, 3);
    ASSERT_EQ(sync().results, kSucceeded);
    expectBothSidesHoldTheExpectedEntries();

    // Each side adds a contact, and the link goes once the client has the server's changes and
    // its answers to the client's, before the server has the client's ids for its contacts.
    const QString client = clientFolder(u"contacts"_qs);
    support::writeFile(client + u"/new"_qs, clientCard(u"ClientNew"_qs, 900));
    support::writeFile(m_pcContacts + u"/pnew.vcf"_qs, pcCard(u"pnew"_qs, u"PcNew"_qs, 950));
    m_contacts << cardKey(u"PcNew"_qs, 950);
    EXPECT_NE(sync(kCutAfter).results, kSucceeded);
    ASSERT_FALSE(fileHolding(client, "PcNew").isEmpty()) << "the client took the PC's contact";

    // The client's user then changes the contact that the server took. The client does not
    // resume the session that the server does not know, and sends the contact again as new in
    // the slow sync that follows.
    rewrite(client + u"/new"_qs, clientCard(u"ClientNew"_qs, 901));
    m_contacts << cardKey(u"ClientNew"_qs, 901);
    m_contacts.sort();
    const Sync next = sync();
    ASSERT_EQ(next.results, kSucceeded);
    for (const QString& store : {u"contacts"_qs, u"calendar"_qs})
        EXPECT_EQ(next.report[u"source-%1-mode"_qs.arg(store)].toString(), u"slow"_qs);
    expectBothSidesHoldTheExpectedEntries();
}

TEST_P(SyncEvolutionClientRun, ADeletionThatThePcStoreRefusedIsCarriedOrKeptOnBothSidesNextSync)
{
    seedBothSides(3, 3);
    ASSERT_EQ(sync().results, kSucceeded);

    // The client's user deletes a contact and the PC gains one; the PC's store then refuses
    // every change, as a folder that may not be changed does, and the sync fails.
    const QString deleted = cardKey(u"Client0"_qs, 0);
    ASSERT_TRUE(QFile::remove(clientFolder(u"contacts"_qs) + u"/c0"_qs));
    m_contacts.removeOne(deleted);
    support::writeFile(m_pcContacts + u"/pnew.vcf"_qs, pcCard(u"pnew"_qs, u"PcNew"_qs, 950));
    m_contacts << cardKey(u"PcNew"_qs, 950);
    m_contacts.sort();
    const QStringList before = snapshots();
    engine(u"MEMB"_qs).answers[u"WriteSource"_qs] = kAccessDenied;
    const Sync refused = exchange();
    engine(u"MEMB"_qs).answers.clear();
    ASSERT_EQ(refused.results.size(), 2u);
    EXPECT_LT(refused.results.front(), 0);
    EXPECT_EQ(snapshots(), before);

    // With SyncML 1.1 the client and the PC hold the anchors of the last good sync: the next
    // sync is a two-way one that carries the deletion and the PC's contact. With SyncML 1.2 the
    // client asks to resume the failed sync, which the PC cannot, so it is a slow one, which
    // keeps the deleted contact on both sides.
    const bool resumes = GetParam().version == 0x12;
    const Sync next = sync();
    ASSERT_EQ(next.results, kSucceeded);
    EXPECT_EQ(next.report[u"source-contacts-mode"_qs].toString(),
              resumes ? u"slow"_qs : u"two-way"_qs);
    if (resumes) {
        EXPECT_TRUE(smlservertest::messagesAsXml(next.received).contains("<Data>225</Data>"));
        m_contacts << deleted;
        m_contacts.sort();
    }
    expectBothSidesHoldTheExpectedEntries();
}

TEST_P(SyncEvolutionClientRun, AKindThatItsAddressBookDoesNotDeclareIsNamedAsOneThatOnlyThePcKeeps)
{
    support::writeFile(m_pcContacts + u"/kinds.vcf"_qs,
                       "BEGIN:VCARD\r\nVERSION:2.1\r\nUID:kinds\r\nN:Holm;Given\r\n"
                       "TEL;CAR:"
                           + phoneNumber(7).toLatin1()
                           + "\r\n"
                             "EMAIL;TYPE=OTHER:eva@example.org\r\n"
                             "ADR;POSTAL:;;Box 7;Malmo;;21100;Sweden\r\nEND:VCARD\r\n");
    const Sync first = sync();
    ASSERT_EQ(first.results, kSucceeded);
    EXPECT_EQ(first.fieldsNotHeld.join(u" | "_qs).toStdString(),
              "The phone has no place for these fields of the contact, which the PC keeps: "
              "OTHER of EMAIL, POSTAL of ADR.");
    EXPECT_EQ(entriesIn(clientFolder(u"contacts"_qs)), QStringList{cardKey(u"Holm"_qs, 7)});
}

TEST_P(SyncEvolutionClientRun,
       AParameterThatItsCalendarDoesNotDeclareIsNamedAsOneThatOnlyThePcKeeps)
{
    // Its calendar names an attendee's role and status, each with the values that it keeps.
    support::writeFile(m_pcEvents + u"/meeting.vcf"_qs,
                       "BEGIN:VEVENT\r\nUID:meeting\r\nSUMMARY:Planning\r\nDTSTART:"
                           + eventStart(3).toLatin1() + "\r\nDTEND:" + eventEnd(3).toLatin1()
                           + "\r\nATTENDEE;ROLE=ATTENDEE;STATUS=CONFIRMED;EXPECT=REQUIRE:"
                             "ann@example.org\r\nATTENDEE;ROLE=ORGANIZER;STATUS=ACCEPTED:"
                             "bo@example.org\r\nEND:VEVENT\r\n");
    const Sync first = sync();
    ASSERT_EQ(first.results, kSucceeded);
    EXPECT_EQ(first.fieldsNotHeld.join(u" | "_qs).toStdString(),
              "The phone has no place for these fields of the entry, which the PC keeps: "
              "ROLE=ATTENDEE of ATTENDEE, STATUS=CONFIRMED of ATTENDEE, EXPECT of ATTENDEE.");
    EXPECT_EQ(entriesIn(clientFolder(u"calendar"_qs)), QStringList{eventKey(u"Planning"_qs, 3)});
}

TEST_P(SyncEvolutionClientRun, AStoreOfAContentTypeThatThePcCannotReadFailsTheRunAndIsNamed)
{
    // SyncEvolution declines a format that it does not know itself: its address book's content
    // type is renamed on the way to one that no one knows.
    seedBothSides(2, 2);
    m_renamedFrom = "text/vcard";
    m_renamedTo = "text/x-unk";
    const Sync untyped = exchange();
    ASSERT_EQ(untyped.results.size(), 2u);
    EXPECT_LT(untyped.results.front(), 0);
    EXPECT_EQ(untyped.errors.join(u" | "_qs).toStdString(),
              "The phone's store ./contacts was not synchronised: the phone keeps its records "
              "as text/x-unk, which the PC does not read. If the phone offers another form for "
              "the store, choose it, then synchronise again.");
    EXPECT_EQ(entriesIn(m_pcEvents), m_events) << "the calendar synchronised";
}

INSTANTIATE_TEST_SUITE_P(Dialects, SyncEvolutionClientRun, ::testing::ValuesIn(kDialects),
                         [](const auto& info) { return std::string(info.param.name); });
