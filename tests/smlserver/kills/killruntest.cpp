// Tasks of Synch.Control in a process of their own, between the virtual phone's SyncML client
// and the PC's card and event files, killed at twenty random moments of a sync of 2,000 contacts
// and 2,000 events: while the server negotiates, while the synchronizer reads and matches, while
// the engines write and while the changes go to the phone. Each kill is followed by a task that
// resumes the work and runs to its end. Before each round after the first, both sides gain
// entries, and the later rounds begin afresh, as after a lost anchor, so that a kill falls into
// the matching of every entry with its copy. After every task both sides are read by their own
// tools, the phone by its dump and the PC's files by python3-vobject: no entry lost, none doubled,
// none changed; after a task that ran to its end, both hold every entry once; at the end, a task
// without changes changes nothing. The moments come from a seed that is printed; SYNC_KILL_SEED
// repeats a run's choices.

#include "smlserver/support/profile.h"

#include "smlserver/wholerun/pcfolders.h"
#include "synch/synchfixture.h"

#include "support/files.h"
#include "support/phone/virtualphone.h"
#include "support/process.h"
#include "support/surroundings.h"

#include "syncmodel/setup/syncmlsetup.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <map>
#include <memory>
#include <set>

namespace {

/// Each side begins with this many contacts and as many events of its own.
constexpr int kEachSide = 1000;
constexpr int kKills = 20;
/// A task that ends before its moment is no kill: the rounds go on until there were enough.
constexpr int kMostRounds = 40;
/// After the first round, each side gains this many contacts and events before each round.
constexpr int kAddedEachRound = 50;
/// The kills after the first that fall into rounds of additions; the later rounds begin afresh,
/// with both anchors lost, and compare every entry of both sides.
constexpr int kKillsOfAdditions = 7;
constexpr int kEarliestKillMilliseconds = 50;
/// The latest moment of a kill in a kind of round, until a task of that kind showed its length.
constexpr int kFirstLatestKillMilliseconds = 8000;
constexpr int kTaskMilliseconds = 300'000;

/// Prints, as JSON, [name, value] for each card ("given family" and its numbers) and each event
/// (its summary and start in UTC) of a folder's files, as python3-vobject reads them.
const QString kReadFiles = uR"(
import datetime, json, os, sys, vobject
entries = []
for name in os.listdir(sys.argv[1]):
    entry = vobject.readOne(open(os.path.join(sys.argv[1], name), encoding='utf-8').read())
    if entry.name == 'VCARD':
        entries.append([(entry.n.value.given + ' ' + entry.n.value.family).strip(),
                        ','.join(sorted(tel.value for tel in entry.contents.get('tel', [])))])
    else:
        start = entry.dtstart.value
        if start.tzinfo is not None:
            start = start.astimezone(datetime.timezone.utc).replace(tzinfo=None)
        entries.append([entry.summary.value, start.strftime('%Y-%m-%dT%H:%M:%SZ')])
print(json.dumps(entries))
)"_qs;

QDateTime eventStart(int n)
{
    return QDateTime(QDate(2027, 2, 1).addDays(n), QTime(9, 0), Qt::UTC);
}

QString vCalendarTime(const QDateTime& time)
{
    return time.toString(u"yyyyMMdd'T'HHmmss'Z'"_qs);
}

QString isoTime(const QDateTime& time)
{
    return time.toString(u"yyyy-MM-dd'T'HH:mm:ss'Z'"_qs);
}

/// A contact's number: the side (1 the phone, 2 the PC) and the contact.
QString number(int side, int n)
{
    return u"+358401%1%2"_qs.arg(side).arg(n, 4, 10, QChar(u'0'));
}

/// The entries of a side, by name, with a value that a sync must carry unchanged.
using Entries = std::multimap<QString, QString>;

quint32 runSeed()
{
    bool given = false;
    const quint32 seed = qEnvironmentVariable("SYNC_KILL_SEED").toUInt(&given);
    return given ? seed : quint32(QDateTime::currentMSecsSinceEpoch());
}

class KillRun : public smlservertest::PcFoldersTest
{
protected:
    void SetUp() override
    {
        SynchTest::SetUp();
        m_phone.set({u"syncml"_qs, u"version"_qs, u"1.2"_qs});
        m_phone.set({u"syncml"_qs, u"encoding"_qs, u"wbxml"_qs});
        m_phone.set({u"limit"_qs, u"events"_qs, u"0"_qs});
        m_phone.select();
        // A run after a kill may delete what the killed one added: never ask.
        setUpPcFolders(30000, u"./Contacts"_qs, u"./Calendar"_qs);
        if (HasFatalFailure())
            return;
        addOnBothSides(0, kEachSide);
        ASSERT_EQ(phoneEntries().size(), std::size_t(2 * kEachSide));
    }

    /// Gives each side the contacts and events numbered `first` to `first + count - 1`.
    void addOnBothSides(int first, int count)
    {
        QByteArray cards;
        QByteArray events = "BEGIN:VCALENDAR\r\nVERSION:1.0\r\n";
        for (int n = first; n < first + count; ++n) {
            const QString start = vCalendarTime(eventStart(n));
            const QString end = vCalendarTime(eventStart(n).addSecs(3600));
            cards += u"BEGIN:VCARD\r\nVERSION:2.1\r\nN:Phone%1;Given\r\nTEL;CELL:%2\r\n"
                     "END:VCARD\r\n"_qs.arg(n)
                         .arg(number(1, n))
                         .toUtf8();
            events += u"BEGIN:VEVENT\r\nSUMMARY:Phone meeting %1\r\nDTSTART:%2\r\nDTEND:%3\r\n"
                      "END:VEVENT\r\n"_qs.arg(n)
                          .arg(start, end)
                          .toUtf8();
            support::writeFile(m_pcContacts + u"/p%1.vcf"_qs.arg(n),
                               u"BEGIN:VCARD\r\nVERSION:2.1\r\nUID:p%1\r\nN:Pc%1;Given\r\n"
                               "TEL;CELL:%2\r\nEND:VCARD\r\n"_qs.arg(n)
                                   .arg(number(2, n))
                                   .toUtf8());
            support::writeFile(m_pcEvents + u"/q%1.vcf"_qs.arg(n),
                               u"BEGIN:VEVENT\r\nUID:q%1\r\nSUMMARY:Pc meeting %1\r\nDTSTART:%2\r\n"
                               "DTEND:%3\r\nEND:VEVENT\r\n"_qs.arg(n)
                                   .arg(start, end)
                                   .toUtf8());
            m_expected[phoneName(n)] = number(1, n);
            m_expected[pcName(n)] = number(2, n);
            m_expected[u"Phone meeting %1"_qs.arg(n)] = isoTime(eventStart(n));
            m_expected[u"Pc meeting %1"_qs.arg(n)] = isoTime(eventStart(n));
            m_phoneOwn.insert(phoneName(n));
            m_phoneOwn.insert(u"Phone meeting %1"_qs.arg(n));
            m_pcOwn.insert(pcName(n));
            m_pcOwn.insert(u"Pc meeting %1"_qs.arg(n));
        }
        m_phone.importData(u"vcf"_qs, cards);
        m_phone.importData(u"vcs"_qs, events + "END:VCALENDAR\r\n");
        m_entryCount = first + count;
    }

    static QString phoneName(int n) { return u"Given Phone%1"_qs.arg(n); }
    static QString pcName(int n) { return u"Given Pc%1"_qs.arg(n); }

    /// Both anchors forgotten: the next task compares every entry of both sides.
    void loseTheAnchors() const
    {
        ASSERT_TRUE(
            smlservertest::editSyncMLSettings(m_profile, [](syncmodel::CSyncMLSetup& syncml) {
                for (int store : {0, 1}) {
                    auto& anchor = syncml.editBlock().clientDataStore[store].clientAnchor;
                    std::fill(std::begin(anchor), std::end(anchor), u'\0');
                }
            }));
    }

    QProcess* startTask() const
    {
        auto* task = new QProcess;
        task->setProgram(QCoreApplication::applicationDirPath() + u"/sml_task_run"_qs);
        task->setArguments({m_profile, m_phone.serial()});
        task->setProcessChannelMode(QProcess::MergedChannels);
        task->start();
        EXPECT_TRUE(task->waitForStarted());
        return task;
    }

    /// A task killed after `moment` ms; false when it had ended by itself before, and then in
    /// `ended` how long it took.
    bool killTaskAfter(int moment, qint64& ended) const
    {
        QElapsedTimer clock;
        clock.start();
        std::unique_ptr<QProcess> task(startTask());
        if (task->waitForFinished(moment)) {
            ended = clock.elapsed();
            EXPECT_EQ(task->exitCode(), 0) << task->readAll().constData();
            return false;
        }
        ::kill(pid_t(task->processId()), SIGKILL);
        task->waitForFinished();
        return true;
    }

    /// A task that runs to its end, and how long it took.
    qint64 taskToItsEnd() const
    {
        QElapsedTimer clock;
        clock.start();
        std::unique_ptr<QProcess> task(startTask());
        EXPECT_TRUE(task->waitForFinished(kTaskMilliseconds));
        EXPECT_EQ(task->exitCode(), 0) << task->readAll().constData();
        return clock.elapsed();
    }

    Entries phoneEntries() const
    {
        Entries entries;
        for (const QJsonValue contact : m_phone.dump(u"contacts"_qs)) {
            QStringList numbers;
            for (const QJsonValue field : contact[u"fields"].toArray()) {
                if (field[u"value"].toString().startsWith(u'+'))
                    numbers << field[u"value"].toString();
            }
            numbers.sort();
            entries.emplace(contact[u"name"].toString().trimmed(), numbers.join(u','));
        }
        for (const QJsonValue event : m_phone.dump(u"calendar"_qs))
            entries.emplace(event[u"subject"].toString().trimmed(), event[u"start"].toString());
        return entries;
    }

    Entries pcEntries() const
    {
        Entries entries;
        for (const QString& folder : {m_pcContacts, m_pcEvents}) {
            const support::Finished read = support::runPython(kReadFiles, {folder});
            EXPECT_EQ(read.exitCode, 0) << read.errors.toStdString();
            for (const QJsonValue entry : QJsonDocument::fromJson(read.output).array())
                entries.emplace(entry[0].toString(), entry[1].toString());
        }
        return entries;
    }

    /// What is wrong with a side after a task that may have been killed: an entry doubled, one
    /// of its own or one it held before the task missing, or a value that no user gave it.
    std::string faultsOf(const Entries& side, const std::set<QString>& mustHold) const
    {
        QStringList faults;
        for (const QString& name : mustHold) {
            if (!side.contains(name))
                faults << u"lost %1"_qs.arg(name);
        }
        for (auto entry = side.begin(); entry != side.end();
             entry = side.upper_bound(entry->first)) {
            if (side.count(entry->first) > 1) {
                QStringList values;
                const auto [from, to] = side.equal_range(entry->first);
                for (auto value = from; value != to; ++value)
                    values << value->second;
                faults << u"%1 times %2 (%3)"_qs.arg(side.count(entry->first))
                              .arg(entry->first, values.join(u", "_qs));
            }
            const auto expected = m_expected.find(entry->first);
            if (expected == m_expected.end())
                faults << u"unknown %1"_qs.arg(entry->first);
            else if (entry->second != expected->second)
                faults << u"%1 holds %2"_qs.arg(entry->first, entry->second);
        }
        return faults.join(u", "_qs).toStdString();
    }

    /// Names that a side must hold whatever became of the task: its own, and those that it held
    /// when the round began.
    static std::set<QString> namesOf(const Entries& side, const std::set<QString>& own)
    {
        std::set<QString> names = own;
        for (const auto& [name, value] : side)
            names.insert(name);
        return names;
    }

    void expectNothingLostDoubledOrChanged(const std::set<QString>& phoneHeld,
                                           const std::set<QString>& pcHeld)
    {
        EXPECT_EQ(faultsOf(phoneEntries(), phoneHeld), "") << "the phone";
        EXPECT_EQ(faultsOf(pcEntries(), pcHeld), "") << "the PC";
    }

    /// Both sides hold every entry once, as its user last left it.
    void expectEveryEntryOnceOnBothSides()
    {
        const Entries expected(m_expected.begin(), m_expected.end());
        EXPECT_EQ(difference(phoneEntries(), expected), "") << "the phone";
        EXPECT_EQ(difference(pcEntries(), expected), "") << "the PC";
    }

    /// What `actual` lacks and what it holds beyond `expected`: empty when they are equal.
    static std::string difference(const Entries& actual, const Entries& expected)
    {
        std::map<std::pair<QString, QString>, int> counts;
        for (const auto& entry : actual)
            ++counts[entry];
        for (const auto& entry : expected)
            --counts[entry];
        QStringList lines;
        for (const auto& [entry, count] : counts) {
            if (count != 0)
                lines << u"%1 %2 (%3)"_qs.arg(count > 0 ? u"+"_qs + QString::number(count)
                                                        : QString::number(count),
                                              entry.first, entry.second);
        }
        return lines.join(u", "_qs).toStdString();
    }

    /// Every file of the PC's folders with its bytes.
    std::map<QString, QByteArray> pcFiles() const
    {
        std::map<QString, QByteArray> files;
        for (const QString& folder : {m_pcContacts, m_pcEvents}) {
            for (const QString& name : QDir(folder).entryList(QDir::Files))
                files[folder + u'/' + name] = support::readFile(folder + u'/' + name);
        }
        return files;
    }

    support::VirtualPhone m_phone{{u"--model"_qs, u"KV-500"_qs}};
    /// Every entry that the sides should hold, by name, with its value.
    std::map<QString, QString> m_expected;
    std::set<QString> m_phoneOwn;
    std::set<QString> m_pcOwn;
    int m_entryCount = 0;
};

} // namespace

TEST_F(KillRun, TwentyTasksKilledAtRandomMomentsLoseDoubleAndChangeNothing)
{
    const quint32 seed = runSeed();
    std::printf("seed %u (SYNC_KILL_SEED=%u repeats these moments)\n", seed, seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    QRandomGenerator random(seed);
    int kills = 0;
    int killsOfAdditions = 0;
    // The latest moment of a kill, for the first round, the rounds of additions and those afresh.
    std::array<qint64, 3> latest{};
    latest.fill(kFirstLatestKillMilliseconds);
    for (int round = 0; round < kMostRounds && kills < kKills && !HasFailure(); ++round) {
        const int kind = round == 0 ? 0 : killsOfAdditions < kKillsOfAdditions ? 1 : 2;
        if (round > 0)
            addOnBothSides(m_entryCount, kAddedEachRound);
        if (kind == 2)
            loseTheAnchors();
        const std::set<QString> phoneHeld = namesOf(phoneEntries(), m_phoneOwn);
        const std::set<QString> pcHeld = namesOf(pcEntries(), m_pcOwn);

        const int moment = int(random.bounded(kEarliestKillMilliseconds, int(latest[kind])));
        qint64 ended = 0;
        const bool killed = killTaskAfter(moment, ended);
        kills += killed ? 1 : 0;
        killsOfAdditions += killed && kind == 1 ? 1 : 0;
        if (!killed)
            latest[kind] = std::max<qint64>(ended, kEarliestKillMilliseconds + 1);
        expectNothingLostDoubledOrChanged(phoneHeld, pcHeld);
        const qint64 resumed = taskToItsEnd();
        // The task after a kill afresh compares every entry again: as long as a whole one.
        if (kind == 2)
            latest[kind] = std::max(latest[kind], resumed);
        std::printf("round %d (%s): %s %d ms; the task after it took %lld ms\n", round + 1,
                    kind == 0   ? "first"
                    : kind == 1 ? "additions"
                                : "afresh",
                    killed ? "killed after" : "ended by itself before", moment, resumed);
        std::fflush(stdout);
        expectEveryEntryOnceOnBothSides();
    }
    EXPECT_EQ(kills, kKills);

    const std::map<QString, QByteArray> pcBefore = pcFiles();
    const QJsonArray phoneContactsBefore = m_phone.dump(u"contacts"_qs);
    const QJsonArray phoneEventsBefore = m_phone.dump(u"calendar"_qs);
    taskToItsEnd();
    EXPECT_TRUE(pcFiles() == pcBefore) << "an unchanged task changed the PC's files";
    EXPECT_EQ(m_phone.dump(u"contacts"_qs), phoneContactsBefore);
    EXPECT_EQ(m_phone.dump(u"calendar"_qs), phoneEventsBefore);
}

TEST_F(KillRun, ASlowRunAfterAWholeOneJoinsEveryEntryWithItsCopy)
{
    taskToItsEnd();
    expectEveryEntryOnceOnBothSides();
    loseTheAnchors();
    taskToItsEnd();
    expectEveryEntryOnceOnBothSides();
}
