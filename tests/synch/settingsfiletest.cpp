#include "support/engines/recordingsink.h"
#include "synchfixture.h"

#include "support/disk/flushes.h"
#include "support/files.h"
#include "support/filesizelimit.h"
#include "support/process.h"
#include "support/surroundings.h"
#include "support/wait.h"

#include "sync/synch/settings/control.h"
#include "sync/synch/settings/journalmarker.h"

#include "syncmodel/bytes/scramblebytes.h"

#include "platform/disksync.h"
#include "platform/storage/compoundfile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <set>

using namespace platform;
using namespace synchtest;

namespace {

constexpr std::int32_t kInvalidName = std::int32_t(0x8007007Bu);
constexpr std::int32_t kFailure = std::int32_t(0x80004005u);

QByteArray content(IComponent* component)
{
    auto* stream = static_cast<IStream*>(component->queryInterface(IStream::kInterfaceId));
    std::uint64_t size = 0;
    stream->size(size);
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    stream->seek(0, SeekOrigin::Start);
    stream->read(bytes.data(), std::uint32_t(size));
    stream->seek(0, SeekOrigin::Start);
    return bytes;
}

IStream* streamOf(IComponent* component)
{
    return static_cast<IStream*>(component->queryInterface(IStream::kInterfaceId));
}

/// Each stream of the file, as an independent reader lists it: "path size hex".
QStringList listedByOlefile(const QString& path)
{
    const support::Finished listed = support::runPython(uR"(
import sys, olefile
with olefile.OleFileIO(sys.argv[1]) as ole:
    for entry in ole.listdir(streams=True, storages=False):
        data = ole.openstream(entry).read()
        print("/".join(entry), len(data), data.hex())
)"_qs,
                                                        {path});
    EXPECT_EQ(listed.exitCode, 0) << listed.errors.constData();
    return QString::fromLatin1(listed.output).split(u'\n', Qt::SkipEmptyParts);
}

QByteArray scrambled(QByteArray bytes)
{
    syncmodel::ScrambleBytes(reinterpret_cast<std::uint8_t*>(bytes.data()),
                             std::uint32_t(bytes.size()));
    return bytes;
}

} // namespace

TEST_F(SynchTest, NewProfileHoldsTheSetupStorageWithFiveEncodedStreams)
{
    writeProfile([](syncmodel::CSynchSetup& setup) { setup.SetSynchronisationName(u"Work"_qs); });

    auto synch = createSynch();
    ASSERT_EQ(synch->Init(m_profile, 0), 0);
    const QByteArray plain = content(synch->ReadSetup(-1));
    synch->Term();
    EXPECT_EQ(plain.size(), 8524);

    const QStringList streams = listedByOlefile(m_profile);
    QStringList names;
    for (const QString& line : streams)
        names << line.section(u' ', 0, 1);
    names.sort();
    EXPECT_EQ(names,
              QStringList({u"Setup/EncodedAppSetup[0] 0"_qs, u"Setup/EncodedAppSetup[1] 0"_qs,
                           u"Setup/EncodedExternalEngine_0 0"_qs, u"Setup/EncodedMapping 0"_qs,
                           u"Setup/EncodedSetup 8524"_qs}));
    for (const QString& line : streams) {
        if (!line.startsWith(u"Setup/EncodedSetup "_qs))
            continue;
        EXPECT_EQ(QByteArray::fromHex(line.section(u' ', 2).toLatin1()), scrambled(plain));
    }

    const support::Finished sevenZip = support::run(u"7z"_qs, {u"l"_qs, m_profile});
    EXPECT_EQ(sevenZip.exitCode, 0);
    EXPECT_TRUE(sevenZip.output.contains("EncodedSetup"));
    // Owner only: group and others get nothing.
    EXPECT_EQ(QFileInfo(m_profile).permissions() & 0x0FFF, QFile::ReadUser | QFile::WriteUser);
}

TEST_F(SynchTest, SetupStreamsAreHandedOutAtTheirStartAndKept)
{
    auto synch = createSynch();
    ASSERT_EQ(synch->Init(m_profile, 0), 0);
    for (std::int16_t which : {5, 2, -3, -11})
        EXPECT_EQ(synch->ReadSetup(which), nullptr) << which;

    IComponent* main = synch->ReadSetup(-1);
    ASSERT_NE(main, nullptr);
    streamOf(main)->write("abc", 3);
    EXPECT_EQ(synch->ReadSetup(-1), main);
    std::uint64_t position = 1;
    streamOf(main)->seek(0, SeekOrigin::Current, &position);
    EXPECT_EQ(position, 0u);
    for (std::int16_t which : {0, 1, -2, -10})
        EXPECT_NE(synch->ReadSetup(which), nullptr) << which;
    EXPECT_EQ(synch->Term(), 0);
}

TEST_F(SynchTest, AnEmptyPathOpensNothing)
{
    auto synch = createSynch();
    EXPECT_EQ(synch->Init({}, 0), kInvalidName);
    EXPECT_EQ(synch->WriteSetup(), kFailure);
    EXPECT_EQ(synch->Synchronise(0), kFailure);
    EXPECT_EQ(synch->ReadSetup(-1), nullptr);
}

TEST_F(SynchTest, AProfileThatCannotBeReadIsRefusedAndKeptByteForByte)
{
    writeProfile([](syncmodel::CSynchSetup& setup) { setup.SetSynchronisationName(u"Kept"_qs); });
    const QByteArray whole = support::readFile(m_profile);

    struct Case
    {
        const char* name;
        QByteArray bytes;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"cut", whole.left(whole.size() / 2), STG_E_DOCFILECORRUPT},
        {"not a compound file", "BEGIN:VCARD\r\nEND:VCARD\r\n", STG_E_FILEALREADYEXISTS},
    };
    for (const Case& test : cases) {
        const QString path = support::writeFile(QString::fromLatin1(test.name), test.bytes);
        auto synch = createSynch();
        EXPECT_EQ(synch->Init(path, 0), test.expected) << test.name;
        EXPECT_EQ(synch->WriteSetup(), kFailure) << test.name;
        synch->Term();
        EXPECT_EQ(support::readFile(path), test.bytes) << test.name;
    }

    auto holder = createSynch();
    ASSERT_EQ(holder->Init(m_profile, 0), 0);
    auto second = createSynch();
    EXPECT_EQ(second->Init(m_profile, 0), STG_E_SHAREVIOLATION);
    second->Term();
    holder->Term();
    EXPECT_EQ(support::readFile(m_profile), whole);
}

TEST_F(SynchTest, APlainSetupStreamOfAnOlderFileIsTakenOverEncoded)
{
    syncmodel::CSynchSetup old;
    old.SetSynchronisationName(u"Older"_qs);
    auto plain = createSynch();
    ASSERT_EQ(plain->Init(support::scratchPath(u"scratch.qsf"_qs), 0), 0);
    old.Save(plain->ReadSetup(-1));
    const QByteArray oldBytes = content(plain->ReadSetup(-1));
    plain->Term();
    {
        auto root = CompoundFile::create(m_profile, STGM_READWRITE | STGM_SHARE_EXCLUSIVE);
        ASSERT_TRUE(root);
        auto setup = (*root)->createStorage(u"Setup"_qs, STGM_READWRITE | STGM_SHARE_EXCLUSIVE);
        auto stream = (*setup)->createStream(u"Setup"_qs, STGM_READWRITE | STGM_SHARE_EXCLUSIVE);
        (*stream)->write(oldBytes.constData(), std::uint32_t(oldBytes.size()));
        (*root)->commit();
    }

    syncmodel::CSynchSetup loaded;
    readProfile(loaded);
    EXPECT_EQ(loaded.GetSynchronisationName(), u"Older"_qs);

    auto synch = createSynch();
    ASSERT_EQ(synch->Init(m_profile, 0), 0);
    EXPECT_EQ(synch->WriteSetup(), 0);
    synch->Term();
    const QStringList streams = listedByOlefile(m_profile);
    EXPECT_TRUE(streams.filter(u"Setup/EncodedSetup 8524"_qs).size() == 1);
    EXPECT_TRUE(streams.filter(u"Setup/Setup "_qs).isEmpty());
}

TEST_F(SynchTest, SettingsThatShrinkLeaveNoOldTailBehind)
{
    auto synch = createSynch();
    ASSERT_EQ(synch->Init(m_profile, 0), 0);
    IStream* engine = streamOf(synch->ReadSetup(-10));
    engine->write(QByteArray(300, 'x').constData(), 300);
    ASSERT_EQ(synch->WriteSetup(), 0);
    engine->setSize(10);
    ASSERT_EQ(synch->WriteSetup(), 0);
    synch->Term();

    ASSERT_EQ(synch->Init(m_profile, 0), 0);
    EXPECT_EQ(content(synch->ReadSetup(-10)), QByteArray(10, 'x'));
    synch->Term();
}

namespace {

/// The bytes of a twin of a settings file opened anew.
QByteArray twinAfterOpening(const QString& profile, int which)
{
    synch::CControl control;
    EXPECT_EQ(control.Open(profile, 0), 0);
    IStream* stream = control.GetSetupStream(which);
    if (!stream)
        return {};
    auto bytes = synch::ReadWholeStream(stream);
    return bytes ? *bytes : QByteArray();
}

/// Sets the first application's twin of `control` to `bytes`.
void setFirstTwin(synch::CControl& control, const QByteArray& bytes)
{
    IStream* twin = control.GetSetupStream(0);
    twin->setSize(0);
    twin->write(bytes.constData(), std::uint32_t(bytes.size()));
}

/// Longer than any test: a settings file opened with it puts its journal on the disk only as it
/// commits or closes.
constexpr std::chrono::hours kNoMarkMeanwhile{1};

/// Ends the run of `control` as a kill would: the journal is left as the run left it, without
/// what its closing put there.
void killRun(synch::CControl& control)
{
    const QString journal = synch::CWriteJournal::pathOf(control.path());
    ASSERT_TRUE(QFile::exists(journal));
    const QByteArray left = support::readFile(journal);
    control.Close();
    support::writeFile(journal, left);
}

/// A profile whose first application's settings were committed as "committed", then journaled
/// as "first" and "second" by a run that was killed without a commit, and put nothing on the disk
/// between.
void journalTwice(const QString& profile)
{
    synch::CControl control(kNoMarkMeanwhile);
    ASSERT_EQ(control.Open(profile, 0), 0);
    setFirstTwin(control, "committed");
    ASSERT_EQ(control.WriteSetup(), 0);
    setFirstTwin(control, "first");
    ASSERT_EQ(control.JournalSetup({{u"APT"_qs, u"0"_qs, "entity"}}), 0);
    setFirstTwin(control, "second");
    ASSERT_EQ(control.JournalSetup({}), 0);
    killRun(control);
}

} // namespace

TEST_F(SynchTest, WhatARunJournaledIsTakenInByTheNextOpeningAndOnlyThere)
{
    const QString journal = synch::CWriteJournal::pathOf(QFileInfo(m_profile).absoluteFilePath());
    journalTwice(m_profile);
    EXPECT_EQ(twinAfterOpening(m_profile, 0), "second");
    EXPECT_FALSE(QFile::exists(journal));
    const QStringList streams = listedByOlefile(m_profile);
    EXPECT_TRUE(
        streams.contains(u"APT/0 6 %1"_qs.arg(QString::fromLatin1(QByteArray("entity").toHex()))))
        << streams.join(u'\n').toStdString();
    EXPECT_EQ(twinAfterOpening(m_profile, 0), "second");

    // A record that a kill cut short is left out; those before it are taken.
    journalTwice(m_profile);
    QFile cut(journal);
    ASSERT_TRUE(cut.open(QIODevice::ReadWrite));
    ASSERT_TRUE(cut.resize(cut.size() - 3));
    cut.close();
    EXPECT_EQ(twinAfterOpening(m_profile, 0), "first");

    // Beside another file, such as a partnership made again at the same path, it is dropped.
    journalTwice(m_profile);
    QFile other(m_profile);
    ASSERT_TRUE(other.open(QIODevice::ReadWrite));
    ASSERT_TRUE(other.setFileTime(QDateTime::currentDateTime().addSecs(-60),
                                  QFileDevice::FileModificationTime));
    other.close();
    EXPECT_EQ(twinAfterOpening(m_profile, 0), "committed");
    EXPECT_FALSE(QFile::exists(journal));

    // Settings put back as the file holds them are a change to what the journal holds.
    synch::CControl control;
    ASSERT_EQ(control.Open(m_profile, 0), 0);
    for (const QByteArray& bytes : {QByteArray("changed"), QByteArray("committed")}) {
        setFirstTwin(control, bytes);
        ASSERT_EQ(control.JournalSetup({}), 0);
    }
    control.Close();
    EXPECT_EQ(twinAfterOpening(m_profile, 0), "committed");
}

TEST_F(SynchTest, AJournalIsTakenInOnlyOnceWhatItsRunLeftForLaterFlushesIsOnTheDisk)
{
    journalTwice(m_profile);
    // A contact that the run wrote and counted in its journal, and was killed before flushing.
    const QString written = support::writeFile(u"Contacts/Jane Doe.contact"_qs, "contact");
    support::DiskFlushes flushes;
    EXPECT_EQ(twinAfterOpening(m_profile, 0), "second");
    const auto committed = flushes.firstCall(support::DiskFlushes::Kind::File, m_profile);
    ASSERT_TRUE(committed);
    EXPECT_TRUE(flushes.putOnTheDisk(written, 0, *committed));
}

namespace {

/// The system's present boot, as the system itself tells it.
QByteArray bootOfTheSystem()
{
    QFile file(u"/proc/sys/kernel/random/boot_id"_qs);
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
}

/// Makes the journal at `path` one that an earlier boot of the system wrote.
void writtenInAnEarlierBoot(const QString& path)
{
    const QByteArray boot = bootOfTheSystem();
    ASSERT_FALSE(boot.isEmpty());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray journal = file.readAll();
    const qsizetype at = journal.indexOf(boot);
    ASSERT_GE(at, 0) << "the journal names no boot of the system";
    QByteArray earlier = boot;
    earlier[0] = earlier[0] == 'a' ? 'b' : 'a';
    journal.replace(at, boot.size(), earlier);
    ASSERT_TRUE(file.seek(0));
    ASSERT_EQ(file.write(journal), journal.size());
}

} // namespace

TEST_F(SynchTest, AJournalThatAnEarlierBootOfTheSystemWroteIsDropped)
{
    // A power cut in the middle of a run: the journal reached the disk, and a contact that it
    // counts, left for a later flush, did not. Taken in, the next run would delete it on the
    // other side as deleted on the PC.
    journalTwice(m_profile);
    const QString journal = synch::CWriteJournal::pathOf(QFileInfo(m_profile).absoluteFilePath());
    writtenInAnEarlierBoot(journal);
    EXPECT_EQ(twinAfterOpening(m_profile, 0), "committed");
    EXPECT_FALSE(QFile::exists(journal));
    const QStringList streams = listedByOlefile(m_profile);
    EXPECT_FALSE(streams.join(u'\n').contains(u"APT/0"_qs)) << streams.join(u'\n').toStdString();
}

TEST_F(SynchTest, OfAJournalThatAnEarlierBootWroteTheRecordsBeforeItsDurableMarkAreTaken)
{
    // A run killed by a clean shutdown: what the journal put on the disk at the commit's flush
    // is taken after the system started again, what it appended after that is not.
    const QString settings = QFileInfo(m_profile).absoluteFilePath();
    const QString path = synch::CWriteJournal::pathOf(settings);
    const auto streamsOf = [](const std::vector<synch::JournalRecord>& records) {
        QStringList streams;
        for (const synch::JournalRecord& record : records)
            streams.append(record.stream + u'=' + QString::fromLatin1(record.bytes));
        return streams.join(u' ');
    };
    synch::CWriteJournal journal;
    journal.follow(settings);
    ASSERT_EQ(journal.append({{u"APT"_qs, u"0"_qs, "flushed"}}), 0);
    const support::DiskFlushes flushes;
    EXPECT_TRUE(journal.markDurable());
    // The mark is on the disk with the records before it: the journal was flushed at its length.
    const auto flushed = flushes.firstCall(support::DiskFlushes::Kind::File, path);
    ASSERT_TRUE(flushed);
    const std::vector<support::DiskFlushes::Call> calls = flushes.calls();
    const qint64 marked = QFileInfo(path).size();
    EXPECT_TRUE(std::any_of(calls.begin() + qsizetype(*flushed), calls.end(),
                            [&calls, &flushed, marked](const support::DiskFlushes::Call& call) {
                                return call.kind == support::DiskFlushes::Kind::File
                                       && call.inode == calls[*flushed].inode
                                       && call.size == marked;
                            }))
        << "the journal's mark was not put on the disk";
    ASSERT_EQ(journal.append({{u"APT"_qs, u"1"_qs, "unflushed"}}), 0);
    journal.release();
    const auto sameBoot = journal.pending();
    ASSERT_TRUE(sameBoot);
    EXPECT_EQ(streamsOf(*sameBoot), u"0=flushed 1=unflushed"_qs);

    writtenInAnEarlierBoot(path);
    const auto earlierBoot = journal.pending();
    ASSERT_TRUE(earlierBoot);
    EXPECT_EQ(streamsOf(*earlierBoot), u"0=flushed"_qs);

    // What a power cut left after the flushed records is not taken for damage.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write(QByteArray(40, 'x'));
    file.close();
    const auto damagedAfter = journal.pending();
    ASSERT_TRUE(damagedAfter);
    EXPECT_EQ(streamsOf(*damagedAfter), u"0=flushed"_qs);

    // Damage before the mark is the journal's own, as in the same boot: that was on the disk.
    QByteArray bytes = support::readFile(path);
    const qsizetype inFirstRecord = bytes.indexOf("flushed");
    ASSERT_GT(inFirstRecord, 0);
    bytes[inFirstRecord] = 'F';
    support::writeFile(path, bytes);
    const auto damagedBefore = journal.pending();
    ASSERT_FALSE(damagedBefore);
    EXPECT_EQ(damagedBefore.error(), STG_E_DOCFILECORRUPT);
}

namespace {

/// A file that the run wrote and left for a later flush, as an engine leaves a contact.
QString writtenAndLeftForLater(const QString& name)
{
    const QString written = support::writeFile(name, "contact");
    QFile file(written);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(platform::noteUnflushedFile(file.handle()));
    return written;
}

/// Whether the file at `path` was put on the disk once it held more than `bytes`: for a journal
/// that held `bytes` of records, with the mark that follows them.
bool flushedBeyond(const support::DiskFlushes& flushes, const QString& path, qint64 bytes)
{
    const auto file = support::DiskFlushes::fileAt(path);
    const std::vector<support::DiskFlushes::Call> calls = flushes.calls();
    return file && std::any_of(calls.begin(), calls.end(), [&file, bytes](const auto& call) {
               return call.kind == support::DiskFlushes::Kind::File && call.device == file->device
                      && call.inode == file->inode && call.size > bytes;
           });
}

QStringList threadsNow()
{
    return QDir(u"/proc/self/task"_qs).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
}

synch::CJournalMarker& marker()
{
    return synch::CJournalMarker::ofProcess();
}

} // namespace

/// A profile whose first application's settings were committed as "committed", opened by a run
/// that then wrote a contact and left it for a later flush.
class JournalBetweenCommits : public SynchTest
{
protected:
    /// Opens the profile for the run, whose journal is marked `markAfter` after a record.
    void startRun(std::chrono::milliseconds markAfter)
    {
        m_control.emplace(markAfter);
        ASSERT_EQ(m_control->Open(m_profile, 0), 0);
        setFirstTwin(*m_control, "committed");
        ASSERT_EQ(m_control->WriteSetup(), 0);
        m_journal = synch::CWriteJournal::pathOf(m_control->path());
        m_written = writtenAndLeftForLater(u"Contacts/Jane Doe.contact"_qs);
    }

    /// Journals the first application's settings as `bytes`.
    void journal(const QByteArray& bytes)
    {
        setFirstTwin(*m_control, bytes);
        ASSERT_EQ(m_control->JournalSetup({}), 0);
    }

    /// The first application's settings as the next opening reads them after a power cut, the
    /// run killed now.
    QByteArray afterAPowerCut()
    {
        killRun(*m_control);
        writtenInAnEarlierBoot(m_journal);
        return twinAfterOpening(m_profile, 0);
    }

    std::optional<synch::CControl> m_control;
    QString m_journal;
    QString m_written;
};

TEST_F(JournalBetweenCommits, ARunThatWaitsAfterABurstOfWritesHasTheJournalPutOnTheDiskAllTheSame)
{
    startRun(synch::CControl::kDurableInterval);
    const support::DiskFlushes flushes;
    for (int write = 1; write <= 10; ++write)
        journal("burst " + QByteArray::number(write));
    const qint64 journaled = QFileInfo(m_journal).size();

    // The run waits, as for a slow phone, and no write or commit comes: the records are put on
    // the disk with their mark once the first has waited, after the contact that they count.
    ASSERT_TRUE(support::waitUntil([&] { return flushedBeyond(flushes, m_journal, journaled); }))
        << "the journal was not put on the disk";
    const auto marked = flushes.firstCall(support::DiskFlushes::Kind::File, m_journal);
    ASSERT_TRUE(marked);
    EXPECT_TRUE(flushes.putOnTheDisk(m_written, 0, *marked));
    EXPECT_EQ(afterAPowerCut(), "burst 10");
}

TEST_F(JournalBetweenCommits, ARunClosedWithoutACommitHasItsLastRecordsPutOnTheDiskAsItCloses)
{
    // As after a commit that failed before it reached the file: no commit marks the records, and
    // no write waits for the disk.
    startRun(kNoMarkMeanwhile);
    const support::DiskFlushes flushes;
    journal("first");
    journal("second");
    EXPECT_FALSE(flushes.firstCall(support::DiskFlushes::Kind::File, m_journal));
    m_control->Close();
    const auto marked = flushes.firstCall(support::DiskFlushes::Kind::File, m_journal);
    ASSERT_TRUE(marked) << "the journal was not put on the disk";
    EXPECT_TRUE(flushes.putOnTheDisk(m_written, 0, *marked));
    writtenInAnEarlierBoot(m_journal);
    EXPECT_EQ(twinAfterOpening(m_profile, 0), "second");
}

TEST_F(JournalBetweenCommits, AFlushBetweenTwoCommitsThatFailsMarksNothingAndFailsTheNextCommit)
{
    startRun(synch::CControl::kDurableInterval);
    support::DiskFlushes flushes;
    flushes.failNextFlush(support::DiskFlushes::Kind::FileSystem);
    journal("first");
    ASSERT_TRUE(support::waitUntil([&] { return !marker().waits(&*m_control); }));
    // The contact may be lost, and the flush forgot it: nothing may mark what counts it, the
    // closing neither, and nothing is asked to.
    journal("second");
    EXPECT_FALSE(marker().waits(&*m_control));
    EXPECT_FALSE(flushes.firstCall(support::DiskFlushes::Kind::File, m_journal));
    EXPECT_EQ(m_control->WriteSetup(), STG_E_WRITEFAULT);
    EXPECT_EQ(afterAPowerCut(), "committed");
}

TEST_F(JournalBetweenCommits, ACommitWhoseFlushFailsLeavesTheJournalUnmarkedAndFailsTheNextCommit)
{
    startRun(kNoMarkMeanwhile);
    journal("first");
    support::DiskFlushes flushes;
    flushes.failNextFlush(support::DiskFlushes::Kind::FileSystem);
    EXPECT_EQ(m_control->WriteSetup(), STG_E_WRITEFAULT);

    // The contact may be lost, and the flush forgot it: a later commit's flush finds nothing to
    // fail, yet may not mark the record that counts it, nor may the closing.
    journal("second");
    EXPECT_EQ(m_control->WriteSetup(), STG_E_WRITEFAULT);
    EXPECT_FALSE(flushes.firstCall(support::DiskFlushes::Kind::File, m_journal));
    EXPECT_EQ(afterAPowerCut(), "committed");
}

TEST_F(JournalBetweenCommits, ACommitWhoseJournalCannotBePutOnTheDiskIsNotMadeNorIsTheNext)
{
    // A commit cut after either would lose the records since the last mark.
    const struct
    {
        const char* name;
        int flushesBefore;
    } failing[] = {
        {"the flush of the records", 0},
        {"the flush of their mark", 1},
    };
    for (const auto& flush : failing) {
        SCOPED_TRACE(flush.name);
        startRun(kNoMarkMeanwhile);
        journal("first");
        const QByteArray committed = support::readFile(m_profile);
        support::DiskFlushes flushes;
        flushes.failFlush(support::DiskFlushes::Kind::File, flush.flushesBefore);
        EXPECT_EQ(m_control->WriteSetup(), STG_E_WRITEFAULT);
        EXPECT_EQ(support::readFile(m_profile), committed);

        // Nothing tells whether what the failed flush held got there: no later commit counts on it.
        journal("second");
        EXPECT_EQ(m_control->WriteSetup(), STG_E_WRITEFAULT);
        EXPECT_EQ(support::readFile(m_profile), committed);
        m_control->Close();
    }
}

TEST_F(JournalBetweenCommits, ARecordThatCannotBeJournaledFailsTheNextCommitAndEveryLaterOne)
{
    // Cut, a commit after it would leave a journal that lacks the record, and the writes that the
    // engines made since, which the next opening would take in as all of them.
    startRun(kNoMarkMeanwhile);
    journal("first");
    const QByteArray committed = support::readFile(m_profile);
    std::int32_t refused = 0;
    {
        support::FileSizeLimit limit(rlim_t(QFileInfo(m_journal).size() + 100));
        setFirstTwin(*m_control, QByteArray(1000, 's'));
        refused = m_control->JournalSetup({});
    }
    ASSERT_LT(refused, 0);
    const support::DiskFlushes flushes;
    EXPECT_EQ(m_control->WriteSetup(), refused);
    EXPECT_EQ(support::readFile(m_profile), committed);
    setFirstTwin(*m_control, "third");
    EXPECT_EQ(m_control->WriteSetup(), refused);
    EXPECT_EQ(support::readFile(m_profile), committed);
    EXPECT_TRUE(flushes.calls().empty()) << "a commit that is not made waited for the disk";

    // Opened again, the file takes commits as before.
    m_control->Close();
    EXPECT_EQ(twinAfterOpening(m_profile, 0), "first");
    synch::CControl again;
    ASSERT_EQ(again.Open(m_profile, 0), 0);
    setFirstTwin(again, "after");
    EXPECT_EQ(again.WriteSetup(), 0);
    again.Close();
    EXPECT_EQ(twinAfterOpening(m_profile, 0), "after");
}

TEST_F(JournalBetweenCommits, AMarkBetweenTwoCommitsThatCannotBePutOnTheDiskFailsTheNextCommit)
{
    startRun(synch::CControl::kDurableInterval);
    support::DiskFlushes flushes;
    flushes.failFlush(support::DiskFlushes::Kind::File, 1);
    journal("first");
    ASSERT_TRUE(support::waitUntil([&] { return !marker().waits(&*m_control); }));
    const QByteArray committed = support::readFile(m_profile);
    journal("second");
    EXPECT_FALSE(marker().waits(&*m_control));
    EXPECT_EQ(m_control->WriteSetup(), STG_E_WRITEFAULT);
    EXPECT_EQ(support::readFile(m_profile), committed);
}

TEST_F(JournalBetweenCommits, EachOpeningOfTheFileIsMarkedByTheOneThreadOfTheProcess)
{
    std::set<QString> threads;
    for (int opening = 1; opening <= 4; ++opening) {
        SCOPED_TRACE(opening);
        startRun(synch::CControl::kDurableInterval);
        const support::DiskFlushes flushes;
        journal("opening " + QByteArray::number(opening));
        const qint64 journaled = QFileInfo(m_journal).size();
        ASSERT_TRUE(
            support::waitUntil([&] { return flushedBeyond(flushes, m_journal, journaled); }));
        const QStringList now = threadsNow();
        threads.insert(now.begin(), now.end());
        m_control->Close();
    }
    EXPECT_EQ(threads.size(), std::size_t(threadsNow().size()))
        << "an opening made a thread of its own";
}

/// Two settings files open at once, as two runs of one process hold them: the profile, which a
/// run opens, whose engine writes a contact and leaves it for a later flush, and another, whose
/// run left a contact of its own for its next commit.
class TwoSettingsFilesOpenAtOnce : public SynchTest
{
protected:
    void SetUp() override
    {
        SynchTest::SetUp();
        writeProfile(enableTwoTypes);
        engine(u"MEMA"_qs).store = {{u"a1"_qs, {u"N:Doe;Jane"_qs}}};
        ASSERT_EQ(m_other.Open(support::scratchPath(u"other.qsf"_qs), 0), 0);
        ASSERT_EQ(m_other.WriteSetup(), 0);
        setFirstTwin(m_other, "journaled");
        ASSERT_EQ(m_other.JournalSetup({}), 0);
        const platform::UnflushedFiles::Scope othersEngine(m_other.unflushedFiles());
        m_othersContact = writtenAndLeftForLater(u"Other/John Roe.contact"_qs);
    }

    /// Runs the profile's partnership; `meanwhile` runs as its engine has written its contact.
    std::int32_t run(const std::function<void()>& meanwhile)
    {
        engine(u"MEMB"_qs).onCall = [&](const EngineCall& call) {
            if (call.member != u"WriteSource" || !m_runsContact.isEmpty())
                return;
            m_runsContact = writtenAndLeftForLater(u"Run/Jane Doe.contact"_qs);
            meanwhile();
        };
        auto synch = createSynch2();
        const platform::ComponentPtr<support::RecordingSink> sink(new support::RecordingSink);
        EXPECT_EQ(synch->Init2(m_profile, 0, nullptr), 0);
        const std::int32_t result = synch->Synchronise2(0, sink.get());
        synch->Term2();
        engine(u"MEMB"_qs).onCall = {};
        return result;
    }

    /// Whether the file at `written` was put on the disk from the call at `from` on, before the
    /// commit of the settings file at `settings`.
    bool flushedBeforeTheCommit(const QString& written, std::size_t from, const QString& settings)
    {
        const auto committed =
            m_flushes.firstCall(support::DiskFlushes::Kind::File, settings, from);
        return committed && m_flushes.putOnTheDisk(written, from, *committed);
    }

    support::DiskFlushes m_flushes;
    synch::CControl m_other{kNoMarkMeanwhile};
    QString m_othersContact;
    QString m_runsContact;
};

TEST_F(TwoSettingsFilesOpenAtOnce, OnesFailedFlushLeavesTheOthersFilesToTheOthersOwnCommit)
{
    EXPECT_LT(run([&] { m_flushes.failNextFlush(support::DiskFlushes::Kind::FileSystem); }), 0);

    const std::size_t from = m_flushes.calls().size();
    EXPECT_EQ(m_other.WriteSetup(), 0);
    EXPECT_TRUE(flushedBeforeTheCommit(m_othersContact, from, m_other.path()))
        << "the other file committed a record of a contact that may not be on the disk";
}

TEST_F(TwoSettingsFilesOpenAtOnce, OnesFailedFlushNeitherFailsTheOtherNorTakesItsFiles)
{
    std::size_t from = 0;
    const std::int32_t result = run([&] {
        m_flushes.failNextFlush(support::DiskFlushes::Kind::FileSystem);
        EXPECT_EQ(m_other.WriteSetup(), STG_E_WRITEFAULT);
        from = m_flushes.calls().size();
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(flushedBeforeTheCommit(m_runsContact, from, m_profile))
        << "the run committed a record of a contact that may not be on the disk";
}

TEST_F(TwoSettingsFilesOpenAtOnce, WhatAnEngineWroteAfterItsFilesLastCommitIsFlushedByTheNextCommit)
{
    // As a store that writes itself out as its engine closes, after the run's last commit.
    synch::CControl closing;
    ASSERT_EQ(closing.Open(m_profile, 0), 0);
    QString written;
    {
        const platform::UnflushedFiles::Scope engine(closing.unflushedFiles());
        written = writtenAndLeftForLater(u"Run/Calendar.ics"_qs);
    }
    closing.Close();

    // A file whose own run left nothing for the flush.
    synch::CControl next;
    ASSERT_EQ(next.Open(support::scratchPath(u"next.qsf"_qs), 0), 0);
    const std::size_t from = m_flushes.calls().size();
    EXPECT_EQ(next.WriteSetup(), 0);
    EXPECT_TRUE(flushedBeforeTheCommit(written, from, next.path()));
}

TEST_F(TwoSettingsFilesOpenAtOnce, AFailedFlushOfFilesThatNoRunNamedAsItsOwnFailsEveryFileThenOpen)
{
    // Written outside a call of a run's engine: any file open meanwhile may count it.
    synch::CControl open;
    ASSERT_EQ(open.Open(m_profile, 0), 0);
    writtenAndLeftForLater(u"Elsewhere/Jim Poe.contact"_qs);
    // The other file's own contact first, then those that nobody named.
    m_flushes.failFlush(support::DiskFlushes::Kind::FileSystem, 1);
    EXPECT_EQ(m_other.WriteSetup(), STG_E_WRITEFAULT);
    EXPECT_EQ(open.WriteSetup(), STG_E_WRITEFAULT);

    // A file opened after the failure counts none of what it lost.
    open.Close();
    ASSERT_EQ(open.Open(m_profile, 0), 0);
    EXPECT_EQ(open.WriteSetup(), 0);
}

TEST_F(SynchTest, ACommitPutsTheJournalOnTheDiskAfterTheFilesThatItsRecordsCount)
{
    synch::CControl control;
    ASSERT_EQ(control.Open(m_profile, 0), 0);
    ASSERT_EQ(control.WriteSetup(), 0);
    ASSERT_EQ(control.JournalSetup({{u"APT"_qs, u"0"_qs, "entity"}}), 0);
    // A contact that the run wrote and left for the commit's flush.
    const QString written = support::writeFile(u"Contacts/Jane Doe.contact"_qs, "contact");
    QFile contact(written);
    ASSERT_TRUE(contact.open(QIODevice::ReadOnly));
    ASSERT_TRUE(platform::noteUnflushedFile(contact.handle()));
    const auto journal = support::DiskFlushes::fileAt(
        synch::CWriteJournal::pathOf(QFileInfo(m_profile).absoluteFilePath()));
    ASSERT_TRUE(journal);
    const support::DiskFlushes flushes;
    ASSERT_EQ(control.WriteSetup(), 0);
    const auto flushed = flushes.firstCall(support::DiskFlushes::Kind::File, *journal);
    ASSERT_TRUE(flushed) << "the journal was not put on the disk";
    EXPECT_TRUE(flushes.putOnTheDisk(written, 0, *flushed));
}

TEST_F(SynchTest, AJournalDamagedOtherwiseThanAtItsCutEndOrUnreadableIsRefusedAndKept)
{
    const QString journal = synch::CWriteJournal::pathOf(QFileInfo(m_profile).absoluteFilePath());
    // Its mark and version, the identity of the file that it follows and the boot that wrote it.
    const qsizetype headerLength = 44 + bootOfTheSystem().size();
    const struct
    {
        const char* name;
        std::function<void(QByteArray&)> damage;
        std::int32_t opened;
        QByteArray read;
    } cases[] = {
        {"zeros after the last record, as a power cut leaves",
         [](QByteArray& bytes) { bytes.append(QByteArray(100, '\0')); }, 0, "second"},
        {"a byte of the first record changed",
         [headerLength](QByteArray& bytes) {
             bytes[headerLength + 30] = char(bytes[headerLength + 30] ^ 1);
         },
         STG_E_DOCFILECORRUPT,
         {}},
        {"bytes lost from the first record, with another after it",
         [headerLength](QByteArray& bytes) { bytes.remove(headerLength + 30, 3); },
         STG_E_DOCFILECORRUPT,
         {}},
        {"another file's bytes",
         [](QByteArray& bytes) { bytes = QByteArray(200, 'y'); },
         STG_E_DOCFILECORRUPT,
         {}},
    };
    for (const auto& damaged : cases) {
        SCOPED_TRACE(damaged.name);
        journalTwice(m_profile);
        QByteArray bytes = support::readFile(journal);
        damaged.damage(bytes);
        support::writeFile(journal, bytes);
        const QByteArray file = support::readFile(m_profile);
        synch::CControl control;
        ASSERT_EQ(control.Open(m_profile, 0), damaged.opened);
        if (damaged.opened == 0) {
            EXPECT_EQ(*synch::ReadWholeStream(control.GetSetupStream(0)), damaged.read);
            continue;
        }
        EXPECT_EQ(control.GetSetupStream(0), nullptr);
        EXPECT_EQ(control.WriteSetup(), kFailure);
        EXPECT_EQ(support::readFile(journal), bytes);
        EXPECT_EQ(support::readFile(m_profile), file);
        QFile::remove(journal);
    }

    // One that cannot be read at all is no journal without records.
    journalTwice(m_profile);
    QFile::remove(journal);
    ASSERT_TRUE(QDir().mkpath(journal));
    synch::CControl control;
    EXPECT_LT(control.Open(m_profile, 0), 0);
    EXPECT_TRUE(QFileInfo(journal).isDir());
}

TEST_F(SynchTest, AJournalThatACommitLeftBehindIsNotTakenIntoTheFileThatTheCommitMade)
{
    const QString journal = synch::CWriteJournal::pathOf(QFileInfo(m_profile).absoluteFilePath());
    synch::CControl control;
    ASSERT_EQ(control.Open(m_profile, 0), 0);
    setFirstTwin(control, "committed");
    ASSERT_EQ(control.WriteSetup(), 0);
    const QDateTime followed = QFileInfo(m_profile).lastModified();
    const qint64 size = QFileInfo(m_profile).size();
    setFirstTwin(control, "first");
    ASSERT_EQ(control.JournalSetup({}), 0);
    const QByteArray left = support::readFile(journal);
    // The next commit, of a file of the same size in the same tick of the clock, and a kill
    // before its journal went.
    setFirstTwin(control, "fresh");
    ASSERT_EQ(control.WriteSetup(), 0);
    control.Close();
    support::writeFile(journal, left);
    QFile file(m_profile);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(followed, QFileDevice::FileModificationTime));
    file.close();
    ASSERT_EQ(QFileInfo(m_profile).size(), size);

    EXPECT_EQ(twinAfterOpening(m_profile, 0), "fresh");
    EXPECT_FALSE(QFile::exists(journal));
}

TEST_F(SynchTest, ARecordThatCannotBeJournaledFailsAndLeavesTheRecordsBeforeIt)
{
    const QString journal = synch::CWriteJournal::pathOf(QFileInfo(m_profile).absoluteFilePath());
    synch::CControl control;
    ASSERT_EQ(control.Open(m_profile, 0), 0);
    setFirstTwin(control, "committed");
    ASSERT_EQ(control.WriteSetup(), 0);
    setFirstTwin(control, "first");
    ASSERT_EQ(control.JournalSetup({}), 0);
    const QByteArray journaled = support::readFile(journal);
    {
        support::FileSizeLimit limit(rlim_t(journaled.size() + 100));
        setFirstTwin(control, QByteArray(1000, 's'));
        EXPECT_LT(control.JournalSetup({}), 0);
    }
    EXPECT_EQ(support::readFile(journal), journaled);
    setFirstTwin(control, "third");
    EXPECT_LT(control.JournalSetup({}), 0);
    EXPECT_EQ(support::readFile(journal), journaled);
    // Nothing more can be marked either: the file waits for no mark until it closes.
    EXPECT_TRUE(support::waitUntil([&] { return !marker().waits(&control); }));
    setFirstTwin(control, "fourth");
    EXPECT_LT(control.JournalSetup({}), 0);
    EXPECT_FALSE(marker().waits(&control));
    control.Close();

    EXPECT_EQ(twinAfterOpening(m_profile, 0), "first");
}
