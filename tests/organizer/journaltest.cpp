// What the Organizer library leaves in a file for a program that dies while it writes: a new
// record whole or not at all, a journal whose last line was cut off that takes lines after it, and
// a slow file that holds a write once it is made, so that such a program can be killed after it.

#include "orgfixture.h"

#include "support/disk/flushes.h"
#include "support/printers.h"
#include "support/process.h"
#include "support/wait.h"

#include "organizer/orgapilibrary.h"

#include "platform/disksync.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <optional>
#include <thread>
#include <utility>

using namespace orgtest;
using namespace organizer;

namespace {

constexpr std::int32_t kTitleField = 8;
constexpr std::int32_t kLastDayField = 7;

/// The library over one open file, as a program that may die at any call drives it.
class OpenOrganizerFile
{
public:
    explicit OpenOrganizerFile(const QString& path)
    {
        auto loaded = COrgApiLibrary::load(organizerFolderOf({u"org6.exe"_qs}));
        if (!loaded)
            return;
        m_library.emplace(std::move(*loaded));
        const QString missing =
            m_library->bind({OrgFunction::Init, OrgFunction::FileOpen, OrgFunction::SectionOpen,
                             OrgFunction::AnniversaryInsert, OrgFunction::AddressInsert,
                             OrgFunction::FieldUpdate, OrgFunction::AlarmInsert,
                             OrgFunction::RecordClose, OrgFunction::FileClose, OrgFunction::Term});
        if (!missing.isEmpty())
            return;
        std::int32_t error = 0;
        m_session =
            api<OrgFunction::Init>()(0, nullptr, 0, 0, nullptr, nullptr, nullptr, 0, &error);
        const QByteArray filename = path.toLocal8Bit();
        m_file = m_session
                     ? api<OrgFunction::FileOpen>()(m_session, 0, filename.constData(), "", 0, 0)
                     : 0;
    }

    ~OpenOrganizerFile()
    {
        if (m_file)
            api<OrgFunction::FileClose>()(m_file);
        if (m_session)
            api<OrgFunction::Term>()(m_session);
    }

    bool isOpen() const { return m_file != 0; }

    /// Closes the file, which writes it whole; whether it was saved.
    bool close()
    {
        const OrgHandle file = std::exchange(m_file, 0);
        return api<OrgFunction::FileClose>()(file) == 1;
    }

    template<OrgFunction F>
    typename OrgSignature<F>::type* api() const
    {
        return m_library->get<F>();
    }

    OrgHandle section(const char* name) const
    {
        return api<OrgFunction::SectionOpen>()(m_file, name);
    }

    /// A new record of the section with the first value of its insert record, open.
    template<OrgFunction Insert>
    OrgHandle insert(const char* section, const char* first) const
    {
        std::array<void*, 40> values{};
        QByteArray text(first);
        values[0] = text.data();
        return api<Insert>()(m_file, this->section(section), values.data());
    }

    /// A new address of that title, closed at once, which puts it into the journal.
    void journalAddress(const char* title) const
    {
        api<OrgFunction::RecordClose>()(insert<OrgFunction::AddressInsert>("Address", title));
    }

    OrgHandle file() const { return m_file; }

private:
    std::optional<COrgApiLibrary> m_library;
    OrgHandle m_session = 0;
    OrgHandle m_file = 0;
};

QList<QJsonObject> recordsTitled(const QString& path, const QString& section, const QString& title)
{
    QList<QJsonObject> titled;
    for (const QJsonObject& record : recordsOf(dumpFile(path), section)) {
        const QJsonObject field =
            record.value(u"fields"_qs).toObject().value(QString::number(kTitleField)).toObject();
        if (field.value(u"text"_qs).toString() == title)
            titled << record;
    }
    return titled;
}

} // namespace

TEST(OrganizerFileOfADyingProgram, ANewRecordReachesTheFileWithItsValuesAndAlarmOnlyAsItIsClosed)
{
    const QString path = createFile(u"whole-record.or6"_qs);
    OpenOrganizerFile organizer(path);
    ASSERT_TRUE(organizer.isOpen());
    const OrgHandle record =
        organizer.insert<OrgFunction::AnniversaryInsert>("Anniversary", "Kept whole");
    ASSERT_NE(record, 0);
    const OrgDate lastDay{2027, 3, 4, 0, 0, 0, 0};
    organizer.api<OrgFunction::FieldUpdate>()(record, kLastDayField, sizeof(lastDay), &lastDay);
    const OrgDate rings{2027, 3, 4, 9, 0, 0, 0};
    const OrgAlarmInsert alarm{&rings, 15, 1, nullptr, nullptr, 0};
    ASSERT_EQ(organizer.api<OrgFunction::AlarmInsert>()(organizer.file(), record, &alarm),
              kAlarmSet);

    // A program that dies now leaves the file as it was: no record without its last day.
    EXPECT_TRUE(recordsTitled(path, u"Anniversary"_qs, u"Kept whole"_qs).isEmpty());
    EXPECT_TRUE(recordsOf(dumpFile(path), QString::fromLatin1(kReminderSectionName)).isEmpty());

    organizer.api<OrgFunction::RecordClose>()(record);
    const QList<QJsonObject> kept = recordsTitled(path, u"Anniversary"_qs, u"Kept whole"_qs);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(kept[0].value(u"fields"_qs).toObject().contains(QString::number(kLastDayField)));
    const QList<QJsonObject> reminders =
        recordsOf(dumpFile(path), QString::fromLatin1(kReminderSectionName));
    ASSERT_EQ(reminders.size(), 1);
    EXPECT_EQ(kept[0].value(u"alarm"_qs), reminders[0].value(u"id"_qs));
}

TEST(OrganizerFileOfADyingProgram, AJournalLineCutOffTakesTheLinesWrittenAfterIt)
{
    const QString path = createFile(u"cut-journal.or6"_qs);
    const QString journalPath = path + u".journal"_qs;
    {
        OpenOrganizerFile organizer(path);
        ASSERT_TRUE(organizer.isOpen());
        organizer.journalAddress("Before");
        // A program that died halfway through its next line leaves the journal so.
        QFile journal(journalPath);
        ASSERT_TRUE(journal.open(QIODevice::Append));
        journal.write(R"({"put":"Address","record":{"id":[9)");
        journal.close();
        QFile::remove(journalPath + u".left"_qs);
        ASSERT_TRUE(QFile::copy(journalPath, journalPath + u".left"_qs));
    }
    ASSERT_TRUE(QFile::rename(journalPath + u".left"_qs, journalPath));

    OpenOrganizerFile organizer(path);
    ASSERT_TRUE(organizer.isOpen());
    organizer.journalAddress("After");
    // Read while the file is open, as the next run reads what a dying one left.
    EXPECT_EQ(recordsOf(dumpFile(path), u"Address"_qs).size(), 2);
}

/// The synchronizer counts a record that the Organizer journaled at its next commit, which first
/// flushes what the process left for it: the journal must be among that, or after a power cut the
/// next run would take a record that the disk lost for deleted on the PC.
TEST(OrganizerFileOfADyingProgram, AJournaledRecordIsOnTheDiskOnceTheNextCommitFlushes)
{
    const QString path = createFile(u"flushed-journal.or6"_qs);
    OpenOrganizerFile organizer(path);
    ASSERT_TRUE(organizer.isOpen());
    ASSERT_TRUE(platform::flushUnflushedFiles());
    support::DiskFlushes flushes;
    organizer.journalAddress("Journaled");
    const auto journal = support::DiskFlushes::fileAt(path + u".journal"_qs);
    ASSERT_TRUE(journal);
    const std::size_t written = flushes.calls().size();
    ASSERT_TRUE(platform::flushUnflushedFiles());
    const std::vector<support::DiskFlushes::Call> calls = flushes.calls();
    EXPECT_TRUE(std::any_of(calls.begin() + std::ptrdiff_t(written), calls.end(),
                            [&](const support::DiskFlushes::Call& call) {
                                return call.device == journal->device
                                       && call.kind == support::DiskFlushes::Kind::FileSystem;
                            }));
}

/// Closing writes the file whole under a passing name, renames it over the old one and drops the
/// journal. The journal may go only once the rename is on the disk: after a power cut that kept
/// the removal and lost the rename, the old file would come back without the journaled records.
TEST(OrganizerFileOfADyingProgram, TheJournalGoesOnlyOnceTheWholeFileIsOnTheDiskUnderItsName)
{
    const QString path = createFile(u"saved-whole.or6"_qs);
    OpenOrganizerFile organizer(path);
    ASSERT_TRUE(organizer.isOpen());
    organizer.journalAddress("Saved whole");
    const auto journal = support::DiskFlushes::fileAt(path + u".journal"_qs);
    ASSERT_TRUE(journal);

    support::DiskFlushes flushes;
    ASSERT_TRUE(organizer.close());
    const std::optional<std::size_t> removal =
        flushes.firstCall(support::DiskFlushes::Kind::Removal, *journal);
    ASSERT_TRUE(removal) << "the journal was not removed";
    EXPECT_TRUE(flushes.putOnTheDisk(path, 0, *removal)) << "the new file's content";
    EXPECT_TRUE(flushes.putOnTheDisk(QFileInfo(path).absolutePath(), 0, *removal))
        << "the folder, which holds the rename";

    // The removal itself is on the disk with the next commit's flush.
    const std::size_t closed = flushes.calls().size();
    ASSERT_TRUE(platform::flushUnflushedFiles());
    EXPECT_TRUE(
        flushes.putOnTheDisk(QFileInfo(path).absolutePath(), closed, flushes.calls().size()));
    EXPECT_EQ(recordsOf(dumpFile(path), u"Address"_qs).size(), 1);
}

/// A folder that the system cannot put on the disk fails the close and keeps the journal, which
/// the next opening takes in over the file that holds its lines already.
TEST(OrganizerFileOfADyingProgram, AFolderThatCannotBeFlushedFailsTheCloseAndKeepsTheJournal)
{
    const QString path = createFile(u"unflushed-folder.or6"_qs);
    OpenOrganizerFile organizer(path);
    ASSERT_TRUE(organizer.isOpen());
    organizer.journalAddress("Journaled twice");

    support::DiskFlushes flushes;
    // The new content's own flush passes; the folder's that follows it fails.
    flushes.failFlush(support::DiskFlushes::Kind::File, 1);
    EXPECT_FALSE(organizer.close());
    EXPECT_TRUE(QFile::exists(path + u".journal"_qs));
    EXPECT_EQ(recordsOf(dumpFile(path), u"Address"_qs).size(), 1);
}

/// A slow file holds a call that writes to it as long again once the write is done, so that a
/// test that kills a run after the run's last write still finds the run alive.
TEST(OrganizerFileOfADyingProgram, ASlowFileHoldsTheCallThatJournalsARecordOnceItIsWritten)
{
    const QString path = createFile(u"slow-journal.or6"_qs);
    OpenOrganizerFile organizer(path);
    ASSERT_TRUE(organizer.isOpen());
    ASSERT_EQ(support::run(u"vorganizer"_qs, {u"slow"_qs, path, u"2000"_qs}).exitCode, 0);

    std::atomic<bool> returned = false;
    std::thread writer([&] {
        organizer.journalAddress("Held after its write");
        returned = true;
    });
    const bool journaled =
        support::waitUntil([&] { return QFileInfo(path + u".journal"_qs).size() > 0 || returned; });
    EXPECT_TRUE(journaled && !returned) << "the call returned as soon as its record was written";
    writer.join();
    ASSERT_EQ(support::run(u"vorganizer"_qs, {u"clear"_qs, path}).exitCode, 0);
}
