/*
 * Tests synchronisation across process boundaries: a run killed half-way and repeated, a profile
 * held by one opener while another wants it, and a second run started afresh after a finished one.
 * Helpers write numbered cards into folders and read folders back as sorted lists, so that two
 * stores or two moments compare with one equality. Separate runs go through the synch_run program,
 * which gets its profile as an argument and its stores from the environment; the others use
 * synchroniser objects in the test's own process.
 */
#include "support/engines/recordingsink.h"
#include "synchfixture.h"

#include "support/process.h"
#include "support/surroundings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <thread>

using namespace synchtest;

namespace {

constexpr int kCards = 3000;

// The text depends only on the number, so the same number in two folders gives the same card: 5
// becomes a5.vcf with UID a5, name Family5 and telephone 5550005. Overlapping ranges therefore
// give the cards that both sides share. A failed open is an EXPECT because a function that returns
// a value cannot use ASSERT.
QString writeCards(const QString& folder, int count, int first = 0)
{
    QDir().mkpath(folder);
    for (int n = first; n < first + count; ++n) {
        QFile file(QDir(folder).filePath(u"a%1.vcf"_qs.arg(n)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(u"BEGIN:VCARD\r\nVERSION:2.1\r\nUID:a%1\r\nN:Family%1;Given\r\n"
                   "TEL;CELL:%2\r\nEND:VCARD\r\n"_qs.arg(n)
                       .arg(5550000 + n)
                       .toUtf8());
    }
    return folder;
}

/// The cards of a folder without their UIDs, sorted: what both sides must agree on.
QStringList cardsIn(const QString& folder)
{
    QStringList cards;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({u"*.vcf"_qs}, QDir::Files)) {
        QFile file(dir.filePath(name));
        file.open(QIODevice::ReadOnly);
        QStringList lines = QString::fromUtf8(file.readAll()).split(u"\r\n"_qs);
        lines.removeIf([](const QString& line) { return line.startsWith(u"UID:"); });
        cards << lines.join(u'|');
    }
    // File names may differ between the sides, so the directory's order says nothing about the
    // content.
    cards.sort();
    return cards;
}

/// The cards of a folder as python3-vobject reads them: "family;given|number" each, sorted.
QStringList cardsReadByVobject(const QString& folder)
{
    // An independent parser reads the files, so a card that only the synchroniser's own code could
    // understand fails here.
    const support::Finished read = support::runPython(uR"(
import glob, os, sys, vobject
cards = []
for path in glob.glob(os.path.join(sys.argv[1], "*.vcf")):
    with open(path, encoding="utf-8") as file:
        card = vobject.readOne(file.read())
    cards.append("%s;%s|%s" % (card.n.value.family, card.n.value.given, card.tel.value))
for line in sorted(cards):
    print(line)
)"_qs,
                                                      {folder});
    EXPECT_EQ(read.exitCode, 0) << read.errors.constData();
    return QString::fromUtf8(read.output).split(u'\n', Qt::SkipEmptyParts);
}

/// Every file of a folder with its content and time of change.
QStringList snapshotOf(const QString& folder)
{
    // The time of change stands beside the content so that a file rewritten with the same bytes
    // still shows as a difference.
    QStringList files;
    const QDir dir(folder);
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files, QDir::Name)) {
        QFile file(info.filePath());
        file.open(QIODevice::ReadOnly);
        files << info.fileName() + u' ' + QString::number(info.lastModified().toMSecsSinceEpoch())
                     + u' ' + QString::fromLatin1(file.readAll().toHex());
    }
    return files;
}

int filesIn(const QString& folder)
{
    return int(QDir(folder).entryList({u"*.vcf"_qs}, QDir::Files).size());
}

} // namespace

class KillTest : public SynchTest
{
protected:
    // Prepares the process without starting it; the caller owns it. The store folders go into the
    // child's environment only, so this process keeps its own unchanged. Standard error passes
    // through to the test's output, while standard output stays readable for the checks.
    QProcess* runner(const QString& one, const QString& other)
    {
        auto* process = new QProcess;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"SYNCH_TEST_STORE_MEMA"_qs, one);
        environment.insert(u"SYNCH_TEST_STORE_MEMB"_qs, other);
        process->setProcessEnvironment(environment);
        process->setProgram(QCoreApplication::applicationDirPath() + u"/synch_run"_qs);
        process->setArguments({m_profile});
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        return process;
    }
};

TEST_F(KillTest, ARunKilledWhileWritingEndsNextTimeWithEqualStoresAndNoDuplicates)
{
    writeProfile([](syncmodel::CSynchSetup& setup) {
        setup.SetDataTypeEnabled(syncmodel::kContacts, 1);
        setup.SetApplicationKey(0, syncmodel::kContacts, u"MEMA"_qs);
        setup.SetApplicationKey(1, syncmodel::kContacts, u"MEMB"_qs);
        setup.SetDeleteThreshold(10000);
    });
    const QString one = writeCards(support::scratchPath(u"one"_qs), kCards);
    const QString other = support::scratchPath(u"other"_qs);
    QDir().mkpath(other);

    std::unique_ptr<QProcess> killed(runner(one, other));
    killed->start();
    ASSERT_TRUE(killed->waitForStarted());
    QElapsedTimer waited;
    waited.start();
    // Polls until a third of the cards, 1000 of 3000, have arrived, so that the kill lands with
    // work both done and left. The loop also ends after 300 s, or when the run ends by itself,
    // which the next check catches.
    while (filesIn(other) < kCards / 3 && waited.elapsed() < 300000
           && killed->state() == QProcess::Running)
        QThread::msleep(20);
    ASSERT_EQ(killed->state(), QProcess::Running) << "the run ended before it could be killed";
    ::kill(pid_t(killed->processId()), SIGKILL);
    killed->waitForFinished();
    const int written = filesIn(other);
    EXPECT_GT(written, 0);
    EXPECT_LT(written, kCards);

    std::unique_ptr<QProcess> again(runner(one, other));
    again->start();
    ASSERT_TRUE(again->waitForFinished(300000));
    EXPECT_EQ(again->exitCode(), 0) << again->readAllStandardOutput().constData();
    // Exactly 3000 on both sides means that the cards written before the kill were recognised: had
    // they been taken for new ones, copies of them would push a count above 3000.
    EXPECT_EQ(filesIn(other), kCards);
    EXPECT_EQ(filesIn(one), kCards);
    EXPECT_EQ(cardsIn(one), cardsIn(other));
}

TEST_F(KillTest, AProfileHeldByAnotherProcessIsRefusedThere)
{
    writeProfile([](syncmodel::CSynchSetup& setup) { setup.SetSynchronisationName(u"Held"_qs); });
    auto holder = createSynch();
    ASSERT_EQ(holder->Init(m_profile, 0), 0);
    std::unique_ptr<QProcess> other(runner({}, {}));
    other->start();
    ASSERT_TRUE(other->waitForFinished(60000));
    EXPECT_EQ(other->readAllStandardOutput().trimmed(), QByteArray("80030020"));
    holder->Term();
}

// The parts of a task look at its profile for a moment each, also as its run opens it: after a
// killed run the first look takes in the journal that the kill left, and holds the file while it
// waits for the disk.
TEST_F(KillTest, ARunWaitsForAnotherOpenerOfItsProcessWhereALookDoesNot)
{
    writeProfile([](syncmodel::CSynchSetup& setup) { setup.SetSynchronisationName(u"Held"_qs); });
    auto holder = createSynch();
    ASSERT_EQ(holder->Init(m_profile, 0), 0);

    auto look = createSynch();
    EXPECT_EQ(look->Init(m_profile, 0), std::int32_t(0x80030020));
    look->Term();

    // The delay lets Init2 below meet a held profile; it can answer 0 only once this thread has
    // called Term.
    std::thread letGo([&] {
        QThread::msleep(300);
        holder->Term();
    });
    auto run = createSynch2();
    EXPECT_EQ(run->Init2(m_profile, 0, nullptr), 0);
    letGo.join();
    // Now the run is the holder, so the look is refused again, which shows that Init2 really took
    // the profile.
    EXPECT_EQ(look->Init(m_profile, 0), std::int32_t(0x80030020));
    look->Term();
    run->Term2();
}

TEST_F(KillTest, AFirstRunPairsTheCardsBothFoldersHoldAndALaterRunInANewProcessWritesNothing)
{
    writeProfile([](syncmodel::CSynchSetup& setup) {
        setup.SetDataTypeEnabled(syncmodel::kContacts, 1);
        setup.SetApplicationKey(0, syncmodel::kContacts, u"MEMA"_qs);
        setup.SetApplicationKey(1, syncmodel::kContacts, u"MEMB"_qs);
        setup.SetDeleteThreshold(1000);
    });
    // 300 cards each, of which 200 are the same person on both sides.
    const QString one = writeCards(support::scratchPath(u"one"_qs), 300, 0);
    // Numbers 0 to 299 on one side against 100 to 399 here: 100 to 299 are shared, each side lacks
    // 100, and both must end with 400.
    const QString other = writeCards(support::scratchPath(u"other"_qs), 300, 100);
    qputenv("SYNCH_TEST_STORE_MEMA", one.toUtf8());
    qputenv("SYNCH_TEST_STORE_MEMB", other.toUtf8());
    auto synch = createSynch2();
    auto sink = platform::ComponentPtr<support::RecordingSink>(new support::RecordingSink);
    ASSERT_EQ(synch->Init2(m_profile, 0, nullptr), 0);
    EXPECT_EQ(synch->Synchronise2(0, sink.get()), 0);
    synch->Term2();
    qunsetenv("SYNCH_TEST_STORE_MEMA");
    qunsetenv("SYNCH_TEST_STORE_MEMB");
    EXPECT_EQ(sink->logged(6), 200);
    EXPECT_EQ(sink->logged(2), 200);
    EXPECT_EQ(filesIn(one), 400);
    EXPECT_EQ(filesIn(other), 400);
    QStringList cards = cardsReadByVobject(one);
    EXPECT_EQ(cards.size(), 400);
    // removeDuplicates answers how many entries it took out, so 0 means 400 different cards.
    EXPECT_EQ(cards.removeDuplicates(), 0);
    EXPECT_EQ(cardsReadByVobject(other), cards);

    const QStringList before[] = {snapshotOf(one), snapshotOf(other)};
    // A new process knows only what the first run left on disk, so unchanged snapshots show that
    // the pairing was saved.
    std::unique_ptr<QProcess> again(runner(one, other));
    again->start();
    ASSERT_TRUE(again->waitForFinished(300000));
    EXPECT_EQ(again->exitCode(), 0) << again->readAllStandardOutput().constData();
    EXPECT_EQ(snapshotOf(one), before[0]);
    EXPECT_EQ(snapshotOf(other), before[1]);
}
