// The phone's SyncML client against syncevolution's server, in a process of its own that is
// killed halfway through the first, middle and last write into the phone's store of a session in
// which each side has new items and changes for the other: in the calendar, weekly series with
// days left out and alarms, and to-dos done and open among them. The next session must succeed and
// the one after it change neither side; then the server's store, as its own export gives it, and
// the phone's, read by readers that share no code with the suite, hold what an unkilled session
// leaves them, each item once.

#include "killing.h"

#include "phone/syncml/syncevolution.h"

#include "platform/resolver.h"
#include "support/files.h"
#include "support/fixedday.h"
#include "support/phone/virtualphone.h"
#include "support/process.h"
#include "virtualphone/core/phonestore.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace killing;

/// A session of a few dozen items on a loaded machine.
constexpr int kSessionMilliseconds = 120'000;
constexpr int kSeeded = 12;
/// The items that the server's user adds between the sessions, and the number of the one that
/// the phone's user's change makes of a phone's item.
constexpr int kServerItems = 6;
constexpr int kEditedOnThePhone = 9;

struct ServerStore
{
    /// As `vphone sync --store` and the server name it.
    const char* store;
    const char* name;
};

constexpr ServerStore kStores[] = {{"contacts", "Contacts"}, {"calendar", "Calendar"}};

/// An item that the server's user makes, as the server's file store keeps it: vCard 2.1 or
/// vCalendar 1.0, one a file.
QByteArray serverItem(bool contacts, int n)
{
    if (contacts) {
        return u"BEGIN:VCARD\r\nVERSION:2.1\r\nN:Server%1;Sam\r\nTEL;CELL:+1555031%2\r\n"
               "NOTE:Made on the server\r\nEND:VCARD\r\n"_qs.arg(n)
                   .arg(n, 2, 10, QChar(u'0'))
                   .toUtf8();
    }
    return u"BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nSUMMARY:Server meeting %1\r\n"
           "DTSTART:202702%2T090000Z\r\nDTEND:202702%2T100000Z\r\nLOCATION:Room %1\r\n"
           "END:VEVENT\r\nEND:VCALENDAR\r\n"_qs.arg(n)
               .arg(n + 10)
               .toUtf8();
}

/// Beside the server user's meetings: a weekly series with a day left out and an alarm, and a
/// to-do that is done.
const QByteArray kServerSeries =
    "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nSUMMARY:Server weekly\r\n"
    "DTSTART:20270203T080000Z\r\nDTEND:20270203T090000Z\r\nRRULE:W1 WE #8\r\n"
    "EXDATE:20270217T080000Z\r\nAALARM:20270203T074500Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
const QByteArray kServerToDo =
    "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VTODO\r\nSUMMARY:Server errand\r\n"
    "DUE:20270205T170000Z\r\nSTATUS:COMPLETED\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";

/// The phone and the server of a store; the phone's user's items are dated from `day`, the day
/// of the programs' clock.
class ServerScenario
{
public:
    ServerScenario(const ServerStore& store, const QDate& day)
        : m_store(QString::fromLatin1(store.store))
        , m_day(day)
    {
        m_phone.set({u"syncml"_qs, u"max-object-size"_qs, u"1048576"_qs});
        m_server = std::make_unique<SyncEvolutionServer>(SyncEvolutionServer::Options{
            .deviceId = u"IMEI:"_qs + m_phone.serial(), .zone = u"UTC"_qs});
    }

    bool isReady() const { return m_server->isReady(); }
    QString serverOutput() const { return QString::fromUtf8(m_server->output()); }
    bool contacts() const { return m_store == u"contacts"; }

    /// The phone's user's items, a first session that takes them to the server, then the
    /// server's user's items and the phone's user's change of one of the phone's.
    QString prepare()
    {
        m_phone.seed(contacts() ? kSeeded : 0, 0, contacts() ? 0 : kSeeded);
        if (!contacts()
            && !m_phone.importFiles({phoneUsersItems(roundtrip::Content::Calendar, m_day)}))
            return u"the phone refused its user's items"_qs;
        if (const QString failure = session(QProcessEnvironment::systemEnvironment());
            !failure.isEmpty())
            return u"the first session: "_qs + failure;
        for (int n = 0; n < kServerItems; ++n) {
            support::writeFile(QDir(m_server->storeFolder(m_store)).filePath(u"made%1"_qs.arg(n)),
                               serverItem(contacts(), n));
        }
        if (!contacts()) {
            const QDir folder(m_server->storeFolder(m_store));
            support::writeFile(folder.filePath(u"made-series"_qs), kServerSeries);
            support::writeFile(folder.filePath(u"made-todo"_qs), kServerToDo);
        }
        const QJsonArray items = m_phone.dump(contacts() ? u"contacts"_qs : u"calendar"_qs);
        if (items.isEmpty())
            return u"the phone holds nothing"_qs;
        const QString edit = support::writeFile(
            support::scratchPath(contacts() ? u"edit/item.vcf"_qs : u"edit/item.vcs"_qs),
            serverItem(contacts(), kEditedOnThePhone).replace("Server", "Phone"));
        m_phone.run(u"edit"_qs, {items.first().toObject().value(u"uid"_qs).toString(), edit});
        return {};
    }

    /// A session of the phone with the server, in a process of its own with `environment`:
    /// empty where it succeeded or, with `killed`, was killed; else what it printed.
    QString session(const QProcessEnvironment& environment, bool* killed = nullptr) const
    {
        QProcess run;
        run.setProcessEnvironment(environment);
        run.start(platform::findProgram(u"vphone"_qs),
                  {u"sync"_qs, m_phone.serial(), u"--server"_qs, m_server->url(), u"--mode"_qs,
                   u"two-way"_qs, u"--store"_qs, m_store});
        if (!run.waitForFinished(kSessionMilliseconds)) {
            run.kill();
            run.waitForFinished();
            return u"the session did not end"_qs;
        }
        const bool crashed = run.exitStatus() == QProcess::CrashExit;
        if (killed)
            *killed = crashed;
        if ((killed && crashed) || (!crashed && run.exitCode() == 0))
            return {};
        return QString::fromUtf8(run.readAllStandardOutput() + run.readAllStandardError());
    }

    /// The session's environment that counts its writes into the phone's store into `counts`,
    /// or kills it at the `nth`.
    QProcessEnvironment killingAt(long nth, const QString& counts) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        support::preloadKillPoint(environment);
        environment.insert(
            u"KAVREL_KILL_PLACES"_qs,
            u"%1 %2"_qs.arg(int(Place::Phone)).arg(virtualphone::phoneFolder(m_phone.serial())));
        if (nth > 0)
            environment.insert(u"KAVREL_KILL_AT"_qs, u"%1 %2"_qs.arg(int(Place::Phone)).arg(nth));
        else
            environment.insert(u"KAVREL_KILL_COUNTS"_qs, counts);
        return environment;
    }

    /// The server's items as its own export gives them, and the phone's as it sends them, each
    /// side in one file.
    std::pair<QString, QString> dumpSides(const QString& stem) const
    {
        const QString exported = support::scratchPath(u"exported/"_qs + stem);
        QDir(exported).removeRecursively();
        EXPECT_TRUE(m_server->exportStore(m_store, exported)) << serverOutput().toStdString();
        QByteArray items;
        const QDir folder(exported);
        for (const QString& name : folder.entryList(QDir::Files, QDir::Name))
            items += support::readFile(folder.filePath(name));
        const QString suffix = contacts() ? u".vcf"_qs : u".vcs"_qs;
        const QString server = support::writeFile(
            support::scratchPath(u"sides/%1-server%2"_qs.arg(stem, suffix)), items);
        const QString phone = support::writeFile(
            support::scratchPath(u"sides/%1-phone%2"_qs.arg(stem, suffix)),
            m_phone.run(u"export"_qs, {contacts() ? u"Contacts"_qs : u"Calendar"_qs}));
        return {server, phone};
    }

private:
    QString m_store;
    QDate m_day;
    support::VirtualPhone m_phone{{u"--model"_qs, u"KV-500"_qs}};
    std::unique_ptr<SyncEvolutionServer> m_server;
};

struct ServerOutcome
{
    QString failure;
    bool killed = false;
    long writes = 0;
    Sides sides;
};

/// A session with nothing changed since the last changes neither side.
QString expectQuietSession(const ServerScenario& scenario)
{
    const auto before = scenario.dumpSides(u"before"_qs);
    if (const QString failure = scenario.session(QProcessEnvironment::systemEnvironment());
        !failure.isEmpty())
        return u"the session with nothing changed: "_qs + failure;
    const auto after = scenario.dumpSides(u"after"_qs);
    if (support::readFile(after.first) != support::readFile(before.first))
        return u"a session with nothing changed wrote the server's store"_qs;
    if (support::readFile(after.second) != support::readFile(before.second))
        return u"a session with nothing changed wrote the phone"_qs;
    return {};
}

/// The store's scenario in a new root; with `nth` the killable session is killed at that write
/// into the phone's store and a session follows it, else it is counted. The unkilled session and
/// each killed one are compared, so all of them are made on one `day`.
ServerOutcome runServerScenario(const ServerStore& store, long nth, const QDate& day)
{
    ServerOutcome outcome;
    ServerScenario scenario(store, day);
    if (!scenario.isReady()) {
        outcome.failure = u"the server did not start: "_qs + scenario.serverOutput();
        return outcome;
    }
    outcome.failure = scenario.prepare();
    if (!outcome.failure.isEmpty())
        return outcome;
    const QString counts = support::scratchPath(u"counts.txt"_qs);
    outcome.failure =
        scenario.session(scenario.killingAt(nth, counts), nth > 0 ? &outcome.killed : nullptr);
    if (outcome.failure.isEmpty() && nth > 0)
        outcome.failure = scenario.session(QProcessEnvironment::systemEnvironment());
    if (outcome.failure.isEmpty())
        outcome.failure = expectQuietSession(scenario);
    if (!outcome.failure.isEmpty())
        return outcome;
    if (nth == 0) {
        for (const QByteArray& line : support::readFile(counts).split('\n')) {
            if (line.startsWith(QByteArray::number(int(Place::Phone)) + ' '))
                outcome.writes = line.mid(line.indexOf(' ') + 1).toLong();
        }
    }
    outcome.sides = readSides(scenario.dumpSides(u"settled"_qs));
    return outcome;
}

class KilledSession : public testing::TestWithParam<ServerStore>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SyncEvolutionServer::isInstalled())
            << "syncevolution-http is not installed: packages.txt lists it";
    }
};

TEST_P(KilledSession, EachKilledSessionIsEndedByTheNextAndBothSidesHoldWhatAnUnkilledOneLeaves)
{
    const support::FixedDay day;
    const ServerOutcome unkilled = runServerScenario(GetParam(), 0, day.day());
    ASSERT_TRUE(unkilled.failure.isEmpty()) << unkilled.failure.toStdString();
    ASSERT_GT(unkilled.writes, 0) << "the session wrote nothing into the phone's store";
    ASSERT_FALSE(unkilled.sides.pc.isEmpty()) << "the server holds nothing";
    std::printf("unkilled: the server holds %d items, the phone %d; %ld writes into the phone\n",
                int(unkilled.sides.pc.size()), int(unkilled.sides.phone.size()), unkilled.writes);

    int killed = 0;
    const std::set<long> moments = {1, unkilled.writes / 4 + 1, unkilled.writes / 2 + 1,
                                    unkilled.writes};
    for (const long nth : moments) {
        SCOPED_TRACE("killed halfway through write " + std::to_string(nth)
                     + " into the phone's store");
        support::Surroundings::startAfresh();
        const ServerOutcome outcome = runServerScenario(GetParam(), nth, day.day());
        EXPECT_TRUE(outcome.failure.isEmpty()) << outcome.failure.toStdString();
        killed += outcome.killed;
        expectSameItems(unkilled.sides.pc, outcome.sides.pc, "the server's store");
        expectSameItems(unkilled.sides.phone, outcome.sides.phone, "the phone");
        std::printf("write %ld: %s\n", nth, outcome.killed ? "killed" : "ended before it");
    }
    EXPECT_GE(killed, int(moments.size()) * 3 / 4);
}

INSTANTIATE_TEST_SUITE_P(Stores, KilledSession, testing::ValuesIn(kStores),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
