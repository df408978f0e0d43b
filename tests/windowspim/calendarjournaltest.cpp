// The calendar's journal: what the engine answered as written outlives a run that is killed
// before the calendar file is written.

#include "enginesfixture.h"

#include "support/files.h"
#include "support/surroundings.h"

#include "syncapi/synchappu.h"

#include "syncmodel/setup/synchsetup.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace syncmodel;

namespace {

// Each event has its own part in the first test: "one" is replaced, "gone" is deleted, and "kept"
// is replaced by the engine and edited by the calendar's own program too. The CRLF ends matter,
// since the edit searches for "SUMMARY:Kept\r\n".
const QByteArray kCalendar = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"
                             "BEGIN:VEVENT\r\nUID:one\r\nSUMMARY:One\r\n"
                             "DTSTART:20270301T090000Z\r\nDTEND:20270301T100000Z\r\nEND:VEVENT\r\n"
                             "BEGIN:VEVENT\r\nUID:gone\r\nSUMMARY:Gone\r\n"
                             "DTSTART:20270302T090000Z\r\nDTEND:20270302T100000Z\r\nEND:VEVENT\r\n"
                             "BEGIN:VEVENT\r\nUID:kept\r\nSUMMARY:Kept\r\n"
                             "DTSTART:20270303T090000Z\r\nDTEND:20270303T100000Z\r\nEND:VEVENT\r\n"
                             "END:VCALENDAR\r\n";

// Wraps property lines as a version 1.0 record, while the calendar file is 2.0. The lines must end
// in CRLF, because END:VEVENT follows them directly.
QByteArray record(const QString& lines)
{
    return (u"BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\n"_qs + lines
            + u"END:VEVENT\r\nEND:VCALENDAR\r\n"_qs)
        .toUtf8();
}

QString journalOf(const QString& calendar)
{
    return calendar + u".journal"_qs;
}

/// The lines of the records that a read gives, joined.
QString recordsText(const QList<QByteArray>& records)
{
    // One text for all records lets a test count a line across them.
    QString text;
    for (const QByteArray& one : records)
        text += QString::fromUtf8(one);
    return text;
}

} // namespace

TEST(CalendarJournal, WritesOfARunKilledBeforeItsSaveReachTheCalendarWhereItsProgramLeftThemAlone)
{
    const QString path = support::writeFile(support::scratchPath(u"journal/k.ics"_qs), kCalendar);
    QByteArray journal;
    {
        // The block ends this engine before the test changes the files behind it.
        windowspimtest::CalendarEngine engine(path);
        engine.add(
            kAppointments,
            record(u"SUMMARY:Two\r\nDTSTART:20270304T090000Z\r\nDTEND:20270304T100000Z\r\n"_qs));
        EXPECT_EQ(engine.write(kAppointments, kSynchAppReplace,
                               record(u"UID:one\r\nSUMMARY:One\r\nLOCATION:Written\r\n"_qs)),
                  0);
        EXPECT_EQ(engine.write(kAppointments, kSynchAppDelete, record(u"UID:gone\r\n"_qs)), 0);
        EXPECT_EQ(engine.write(kAppointments, kSynchAppReplace,
                               record(u"UID:kept\r\nSUMMARY:Kept\r\nLOCATION:Written\r\n"_qs)),
                  0);
        // Each write is beside the calendar before the calendar is written.
        EXPECT_EQ(support::readFile(path), kCalendar);
        // Copied while the engine is open, since a successful close takes the journal away. The
        // copy is put back later to stand for the killed run.
        journal = support::readFile(journalOf(path));
        ASSERT_FALSE(journal.isEmpty());
        EXPECT_EQ(engine.close(), 0);
        EXPECT_FALSE(QFile::exists(journalOf(path)));
    }
    // As a kill before the save leaves it, once the calendar's own program changed "Kept".
    QByteArray edited = kCalendar;
    edited.replace("SUMMARY:Kept\r\n", "SUMMARY:Kept\r\nLOCATION:The user's\r\n");
    // This also replaces what close() saved, so the added "Two" and the missing "Gone" can come
    // only from the journal.
    support::writeFile(path, edited);
    support::writeFile(journalOf(path), journal);
    {
        windowspimtest::CalendarEngine engine(path);
        const QString held = recordsText(engine.read(kAppointments));
        EXPECT_TRUE(held.contains(u"SUMMARY:Two"_qs)) << held.toStdString();
        EXPECT_FALSE(held.contains(u"SUMMARY:Gone"_qs)) << held.toStdString();
        // The one match is event "one", which nobody else touched. A second would mean that the
        // journal's write to "kept" was applied despite the user's edit.
        EXPECT_EQ(held.count(u"LOCATION:Written"_qs), 1) << held.toStdString();
        EXPECT_TRUE(held.contains(u"LOCATION:The user's"_qs)) << held.toStdString();
        EXPECT_EQ(engine.close(), 0);
    }
    EXPECT_FALSE(QFile::exists(journalOf(path)));
    // The records above show what the engine held; the file shows that closing saved it.
    const QString written = QString::fromUtf8(support::readFile(path));
    EXPECT_TRUE(written.contains(u"SUMMARY:Two"_qs));
    EXPECT_FALSE(written.contains(u"SUMMARY:Gone"_qs));
    EXPECT_TRUE(written.contains(u"LOCATION:The user's"_qs));
}

TEST(CalendarJournal, AJournalThatTheFileHoldsWholeGoesAndChangesNothing)
{
    const QString path = support::writeFile(support::scratchPath(u"journal/w.ics"_qs), kCalendar);
    QByteArray journal;
    {
        windowspimtest::CalendarEngine engine(path);
        EXPECT_EQ(engine.write(kAppointments, kSynchAppDelete, record(u"UID:gone\r\n"_qs)), 0);
        journal = support::readFile(journalOf(path));
        EXPECT_EQ(engine.close(), 0);
    }
    // As a kill after the calendar was written and before its journal went leaves them.
    const QByteArray saved = support::readFile(path);
    // The extra bytes after the journal's content must hinder neither the read nor the journal's
    // removal. Their length is given because the literal begins with a zero byte, and without it
    // the array would be empty.
    support::writeFile(journalOf(path), journal + QByteArray("\0\0\x01", 3));
    {
        windowspimtest::CalendarEngine engine(path);
        EXPECT_FALSE(recordsText(engine.read(kAppointments)).contains(u"SUMMARY:Gone"_qs));
        EXPECT_EQ(engine.close(), 0);
    }
    EXPECT_FALSE(QFile::exists(journalOf(path)));
    // The comparison is byte for byte, so even a save that only renewed a stamp would fail here.
    EXPECT_EQ(support::readFile(path), saved);
}
