// Tasks of Synch.Control in a process of their own, between the virtual phone's SyncML client
// and the PC's card and event files, killed at random moments: while the server negotiates, while
// the synchronizer reads and matches, while the engines write and while the changes go to the
// phone; after each, both sides gain entries. The task after them runs to its end, and both
// sides then hold every contact and event once. The phone is read by its own dump, the PC's files
// by python3-vobject. The moments come from a seed that is printed; SYNC_KILL_SEED repeats a run's
// moments.

#include "smlserver/support/profile.h"

#include "pcfolders.h"
#include "synch/synchfixture.h"

#include "support/files.h"
#include "support/phone/virtualphone.h"
#include "support/process.h"
#include "support/surroundings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <map>

namespace {

/// Each side begins with this many contacts and as many events of its own.
constexpr int kEachSide = 150;
constexpr int kKillsPerRun = 4;
/// After each kill, each side gains this many contacts and events.
constexpr int kAddedAfterAKill = 10;
/// The latest moment of a kill: a whole first task takes about fifteen seconds on a busy machine.
constexpr int kLatestKillMilliseconds = 16000;
constexpr int kTaskMilliseconds = 300'000;

/// Prints, sorted as JSON, the name of each card ("given family") and the summary of each event
/// of a folder's files, as python3-vobject reads them.
const QString kReadFiles = uR"(
import json, os, sys, vobject
names = []
for name in os.listdir(sys.argv[1]):
    entry = vobject.readOne(open(os.path.join(sys.argv[1], name), encoding='utf-8').read())
    if entry.name == 'VCARD':
        names.append((entry.n.value.given + ' ' + entry.n.value.family).strip())
    else:
        names.append(entry.summary.value)
print(json.dumps(sorted(names)))
)"_qs;

QString eventStart(int n)
{
    return QDateTime(QDate(2027, 2, 1).addDays(n), QTime(9, 0), Qt::UTC)
        .toString(u"yyyyMMdd'T'HHmmss'Z'"_qs);
}

QString eventEnd(int n)
{
    return QDateTime(QDate(2027, 2, 1).addDays(n), QTime(10, 0), Qt::UTC)
        .toString(u"yyyyMMdd'T'HHmmss'Z'"_qs);
}

/// What `actual` lacks and what it holds beyond `expected`, counted: empty when they are equal.
std::string difference(const QStringList& actual, const QStringList& expected)
{
    std::map<QString, int> counts;
    for (const QString& entry : actual)
        ++counts[entry];
    for (const QString& entry : expected)
        --counts[entry];
    QStringList lines;
    for (const auto& [entry, count] : counts) {
        if (count != 0)
            lines << u"%1 %2"_qs.arg(
                count > 0 ? u"+"_qs + QString::number(count) : QString::number(count), entry);
    }
    return lines.join(u", "_qs).toStdString();
}

quint32 runSeed()
{
    bool given = false;
    const quint32 seed = qEnvironmentVariable("SYNC_KILL_SEED").toUInt(&given);
    return given ? seed : QRandomGenerator::global()->generate();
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
        ASSERT_EQ(phoneNames(u"contacts"_qs, u"name"_qs).size(), kEachSide);
        ASSERT_EQ(phoneNames(u"calendar"_qs, u"subject"_qs).size(), kEachSide);
    }

    /// Gives each side the contacts and events numbered `first` to `first + count - 1`.
    void addOnBothSides(int first, int count)
    {
        QByteArray cards;
        QByteArray events = "BEGIN:VCALENDAR\r\nVERSION:1.0\r\n";
        for (int n = first; n < first + count; ++n) {
            cards += u"BEGIN:VCARD\r\nVERSION:2.1\r\nN:Phone%1;Given\r\nTEL;CELL:+3584011%2\r\n"
                     "END:VCARD\r\n"_qs.arg(n)
                         .arg(n, 4, 10, QChar(u'0'))
                         .toUtf8();
            events += u"BEGIN:VEVENT\r\nSUMMARY:Phone meeting %1\r\nDTSTART:%2\r\nDTEND:%3\r\n"
                      "END:VEVENT\r\n"_qs.arg(n)
                          .arg(eventStart(n), eventEnd(n))
                          .toUtf8();
            support::writeFile(m_pcContacts + u"/p%1.vcf"_qs.arg(n),
                               u"BEGIN:VCARD\r\nVERSION:2.1\r\nUID:p%1\r\nN:Pc%1;Given\r\n"
                               "TEL;CELL:+3584022%2\r\nEND:VCARD\r\n"_qs.arg(n)
                                   .arg(n, 4, 10, QChar(u'0'))
                                   .toUtf8());
            support::writeFile(m_pcEvents + u"/q%1.vcf"_qs.arg(n),
                               u"BEGIN:VEVENT\r\nUID:q%1\r\nSUMMARY:Pc meeting %1\r\nDTSTART:%2\r\n"
                               "DTEND:%3\r\nEND:VEVENT\r\n"_qs.arg(n)
                                   .arg(eventStart(n), eventEnd(n))
                                   .toUtf8());
            m_contacts << u"Given Phone%1"_qs.arg(n) << u"Given Pc%1"_qs.arg(n);
            m_events << u"Phone meeting %1"_qs.arg(n) << u"Pc meeting %1"_qs.arg(n);
        }
        m_phone.importData(u"vcf"_qs, cards);
        m_phone.importData(u"vcs"_qs, events + "END:VCALENDAR\r\n");
        m_contacts.sort();
        m_events.sort();
    }

    QProcess* startTask()
    {
        auto* task = new QProcess;
        task->setProgram(QCoreApplication::applicationDirPath() + u"/sml_task_run"_qs);
        task->setArguments({m_profile, m_phone.serial()});
        task->setProcessChannelMode(QProcess::MergedChannels);
        task->start();
        EXPECT_TRUE(task->waitForStarted());
        return task;
    }

    /// A task killed after `moment` ms; what it had come to, for the test's output.
    QString killTaskAfter(int moment)
    {
        std::unique_ptr<QProcess> task(startTask());
        QThread::msleep(std::uint32_t(moment));
        const bool running = task->state() == QProcess::Running;
        if (running)
            ::kill(pid_t(task->processId()), SIGKILL);
        task->waitForFinished();
        return running ? u"killed"_qs
                       : u"ended by itself with "_qs
                             + QString::fromLatin1(task->readAll().simplified());
    }

    /// A task that runs to its end, and how long it took.
    qint64 taskToItsEnd()
    {
        QElapsedTimer clock;
        clock.start();
        std::unique_ptr<QProcess> task(startTask());
        EXPECT_TRUE(task->waitForFinished(kTaskMilliseconds));
        EXPECT_EQ(task->exitCode(), 0) << task->readAll().constData();
        return clock.elapsed();
    }

    QStringList phoneNames(const QString& what, const QString& field) const
    {
        QStringList names;
        for (const QJsonValue entry : m_phone.dump(what))
            names << entry[field].toString().trimmed();
        names.sort();
        return names;
    }

    static QStringList pcNames(const QString& folder)
    {
        const support::Finished read = support::runPython(kReadFiles, {folder});
        EXPECT_EQ(read.exitCode, 0) << read.errors.toStdString();
        QStringList names;
        for (const QJsonValue name : QJsonDocument::fromJson(read.output).array())
            names << name.toString();
        return names;
    }

    /// Both sides hold every contact and event once.
    void expectEveryEntryOnceOnBothSides()
    {
        EXPECT_EQ(difference(phoneNames(u"contacts"_qs, u"name"_qs), m_contacts), "")
            << "the phone's contacts";
        EXPECT_EQ(difference(pcNames(m_pcContacts), m_contacts), "") << "the PC's contacts";
        EXPECT_EQ(difference(phoneNames(u"calendar"_qs, u"subject"_qs), m_events), "")
            << "the phone's events";
        EXPECT_EQ(difference(pcNames(m_pcEvents), m_events), "") << "the PC's events";
    }

    support::VirtualPhone m_phone{{u"--model"_qs, u"KV-500"_qs}};
    QStringList m_contacts;
    QStringList m_events;
};

} // namespace

TEST_F(KillRun, TasksKilledAtRandomMomentsAreFollowedByOneThatLeavesEveryEntryOnceOnBothSides)
{
    const quint32 seed = runSeed();
    std::printf("seed %u (SYNC_KILL_SEED=%u repeats these moments)\n", seed, seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    QRandomGenerator random(seed);
    for (int kill = 0; kill < kKillsPerRun; ++kill) {
        const int moment = int(random.bounded(50, kLatestKillMilliseconds));
        const QString outcome = killTaskAfter(moment);
        std::printf("task %d after %d ms: %s; the phone holds %d contacts, %d events, the PC %d "
                    "cards, %d events\n",
                    kill + 1, moment, qPrintable(outcome), int(m_phone.dump(u"contacts"_qs).size()),
                    int(m_phone.dump(u"calendar"_qs).size()),
                    int(QDir(m_pcContacts).entryList(QDir::Files).size()),
                    int(QDir(m_pcEvents).entryList(QDir::Files).size()));
        addOnBothSides(kEachSide + kill * kAddedAfterAKill, kAddedAfterAKill);
    }

    std::printf("the task after them took %lld ms\n", taskToItsEnd());
    expectEveryEntryOnceOnBothSides();
    const QStringList pcBefore =
        QDir(m_pcContacts).entryList(QDir::Files) + QDir(m_pcEvents).entryList(QDir::Files);
    taskToItsEnd();
    expectEveryEntryOnceOnBothSides();
    EXPECT_EQ(QDir(m_pcContacts).entryList(QDir::Files) + QDir(m_pcEvents).entryList(QDir::Files),
              pcBefore);
}

TEST_F(KillRun, ASlowRunAfterAWholeOneJoinsEveryEntryWithItsCopy)
{
    taskToItsEnd();
    expectEveryEntryOnceOnBothSides();
    ASSERT_TRUE(smlservertest::editSyncMLSettings(m_profile, [](syncmodel::CSyncMLSetup& syncml) {
        for (int store : {0, 1}) {
            auto& anchor = syncml.editBlock().clientDataStore[store].clientAnchor;
            std::fill(std::begin(anchor), std::end(anchor), u'\0');
        }
    }));
    taskToItsEnd();
    expectEveryEntryOnceOnBothSides();
}
