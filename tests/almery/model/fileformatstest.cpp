/*
 * Tests that write calendar entries to files and read them back, as comma-separated text,
 * tab-separated text and vCalendar. The fixture queues an export or import operation on its
 * CAsyncManager, waits for the result signal and returns it as a plain value, so a round trip
 * reads like two ordinary calls. Two tests hand the written files to Python, which serves as an
 * independent reader. Others feed handmade bytes to the readers, or call helpers such as
 * exportRows and parseDateTime without an operation.
 */
#include "almery/fixtures.h"

#include "almery/model/calendarfiles.h"
#include "almery/model/operations/aoexportevents.h"
#include "almery/model/operations/aoimportevents.h"
#include "almery/model/recurrence.h"
#include "corbane/async/asyncmanager.h"
#include "support/files.h"
#include "support/process.h"
#include "support/surroundings.h"
#include "support/wait.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace almerytest;
using support::waitUntil;

// Parses vCalendar bytes from memory, so a test can check the parser without a file, a thread or
// the import operation's handling of failures.
QList<CCalendarItem> readVcsText(const QByteArray& text)
{
    QBuffer buffer;
    // QBuffer does not take new data while it is open, so the text has to go in before open().
    buffer.setData(text);
    buffer.open(QIODevice::ReadOnly);
    return almery::readVcs(buffer);
}

// Holds the arguments of eventsImported. The defaults, failure and empty lists, are what
// importFrom returns when no signal arrives in time.
struct Imported
{
    bool success = false;
    QList<CCalendarItem> entries;
    // An element starts with the path of a file that gave no entries. For a refused iCalendar file
    // the reason is part of the same string.
    QStringList failed;
};

class FileFormats : public testing::Test
{
protected:
    // Returns false both when the format is refused before anything runs and when the operation
    // itself reports failure. Tests that need to tell the two apart build the operation
    // themselves.
    bool exportTo(const QString& path, const QList<CCalendarItem>& entries, QDate first = {},
                  QDate last = {})
    {
        auto* operation = new CAOExportEvents(&manager, 0);
        // The suffix is what follows the last dot, with its case kept: "entries.TXT" gives ".TXT".
        // A path without a dot would give the whole path behind a dot.
        if (!operation->setFile(path, u'.' + path.section(u'.', -1))) {
            // The operation has not been handed to the manager yet, so it still belongs to this
            // function. After addOperation it is no longer deleted here.
            delete operation;
            return false;
        }
        // setItems wants a pointer to a list that is not const, hence the copy. It stays in scope
        // until the wait below is over.
        QList<CCalendarItem> list = entries;
        operation->setItems(&list);
        operation->setDateRange(first, last);
        // An empty optional means that no signal has come yet, which a plain bool could not tell
        // from a reported failure.
        std::optional<bool> result;
        // The connection is made before the operation is scheduled, so the signal cannot be
        // missed. With context as the receiver, the lambda runs in the test's thread and can set
        // the local without a lock.
        QObject::connect(operation, &CAOExportEvents::eventsExported, &context,
                         [&](bool success) { result = success; });
        manager.addOperation(operation);
        manager.scheduleThreads();
        // The ASSERT macros need a function that returns void, so a timeout is recorded with
        // EXPECT and the function then returns false.
        EXPECT_TRUE(waitUntil([&] { return result.has_value(); }));
        return result.value_or(false);
    }

    // Imports the files in one operation and waits for its single answer. The order of the paths
    // matters to tests that compare the failed list.
    Imported importFrom(const QStringList& paths)
    {
        std::optional<Imported> result;
        auto* operation = new CAOImportEvents(&manager, 0);
        operation->setFiles(paths);
        QObject::connect(
            operation, &CAOImportEvents::eventsImported, &context,
            [&](bool success, const QList<CCalendarItem>& entries, const QList<QString>& failed) {
                result = Imported{success, entries, failed};
            });
        manager.addOperation(operation);
        manager.scheduleThreads();
        EXPECT_TRUE(waitUntil([&] { return result.has_value(); }));
        return result.value_or(Imported{});
    }

    /// Entries with every kind of awkward text.
    static QList<CCalendarItem> awkwardEntries()
    {
        // Ends after midnight in the next year, from 22:30 on 31 December 1999 to 1:00 on 1
        // January 2000. Its subject holds both quotes and a comma, so a CSV field needs quoting
        // and doubled quotes.
        CCalendarItem quotes = entry(CCalendarItem::Meeting, at(1999, 12, 31, 22, 30),
                                     at(2000, 1, 1, 1), u"Say \"hello\", then go"_qs);
        // The tab is the delimiter of the .txt format and the blank line looks like the end of a
        // row, so both must be protected by quoting.
        quotes.setDescription(u"First line\n\nafter a blank line\twith a tab"_qs);
        quotes.setLocation(u"Kraków, Zürich"_qs);
        quotes.setAlarm(CCalendarItem::AlarmWithTone, at(1999, 12, 31, 22));
        // Has no description and no alarm, so empty fields take the round trip too. The Greek and
        // Chinese letters do not fit in any one-byte Western encoding.
        CCalendarItem greek = entry(CCalendarItem::Meeting, at(2010, 5, 3, 10), at(2010, 5, 3, 11),
                                    u"Συνάντηση 会議"_qs);
        // This field starts with a quote character, which a careless reader takes for the opening
        // of a quoted field.
        greek.setLocation(u"\"Quoted\" place"_qs);
        return {quotes, greek};
    }

    // Members are destroyed in reverse order, so the libraries are set up before the manager and
    // outlive it.
    PhoneLibraries libraries;
    CAsyncManager manager;
    QObject context;
};

// Compares the lists position by position, so a reader that changes the order fails too. Alarms
// are compared by presence and not by time.
void expectSameContent(const QList<CCalendarItem>& read, const QList<CCalendarItem>& written)
{
    // Guards the indexing below. A failed ASSERT leaves this helper but not the test that called
    // it.
    ASSERT_EQ(read.size(), written.size());
    for (qsizetype i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].subject(), written[i].subject());
        EXPECT_EQ(read[i].location(), written[i].location());
        // Line ends are evened out on the read side because a reader may give CRLF where the entry
        // was written with a bare line feed.
        EXPECT_EQ(read[i].description().replace(u"\r\n"_qs, u"\n"_qs), written[i].description());
        EXPECT_EQ(read[i].startDateTime(), written[i].startDateTime());
        EXPECT_EQ(read[i].endDateTime(), written[i].endDateTime());
        EXPECT_EQ(read[i].hasAlarm(), written[i].hasAlarm());
    }
}

TEST_F(FileFormats, EveryFormatReadsBackWhatItWrote)
{
    const QList<CCalendarItem> entries = awkwardEntries();
    // The upper-case TXT checks that the case of the suffix makes no difference, in export and in
    // import.
    for (const char* suffix : {"csv", "TXT", "vcs"}) {
        const QString path = support::scratchPath(u"entries."_qs + QLatin1StringView(suffix));
        ASSERT_TRUE(exportTo(path, entries)) << suffix;
        const Imported imported = importFrom({path});
        EXPECT_TRUE(imported.success) << suffix;
        EXPECT_TRUE(imported.failed.isEmpty()) << suffix;
        expectSameContent(imported.entries, entries);
    }
}

// A round trip through our own code would hide a mistake made alike in writing and reading.
// Python's csv module has to find the same cells in both files.
TEST_F(FileFormats, PythonReadsTheTextFormats)
{
    const QString csv = support::scratchPath(u"entries.csv"_qs);
    const QString txt = support::scratchPath(u"entries.txt"_qs);
    ASSERT_TRUE(exportTo(csv, awkwardEntries()));
    ASSERT_TRUE(exportTo(txt, awkwardEntries()));
    const QByteArray bytes = support::readFile(csv);
    // Python's "utf-16" codec takes the byte order from this mark.
    EXPECT_TRUE(bytes.startsWith("\xFF\xFE")) << "UTF-16 with a mark";
    // The script prints the second heading and not the first, so a UTF-8 mark stuck to the first
    // cell would not show in its output. It is checked here instead.
    EXPECT_FALSE(support::readFile(txt).startsWith("\xEF\xBB\xBF"));

    // Prints the number of rows, the number of columns and one heading, then five cells of each
    // entry. The repr form makes line breaks and tabs visible, and newline="" leaves the breaks
    // inside quoted fields to the csv module.
    const auto result = support::runPython(uR"(
import csv, sys
for path, encoding, delimiter in ((sys.argv[1], "utf-16", ","), (sys.argv[2], "utf-8", "\t")):
    rows = list(csv.reader(open(path, encoding=encoding, newline=""), delimiter=delimiter))
    print(len(rows), len(rows[0]), rows[0][1])
    for row in rows[1:]:
        print(repr(row[0]), repr(row[1]), repr(row[2]), repr(row[8]), repr(row[9]))
)"_qs,
                                           {csv, txt});
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    // Three rows are the heading and two entries. Dates have the day first and no leading zeros,
    // so 3 May 2010 is 3/5/2010.
    const QString expectedTable = uR"(3 10 Start Date
'Say "hello", then go' '31/12/1999' '22:30:00' 'First line\n\nafter a blank line\twith a tab' 'Kraków, Zürich'
'Συνάντηση 会議' '3/5/2010' '10:00:00' '' '"Quoted" place'
)"_qs;
    // The script goes through both files in one run, so the same table has to come out twice.
    EXPECT_EQ(QString::fromUtf8(result.output), expectedTable + expectedTable);
}

TEST_F(FileFormats, PythonReadsTheVCalendarDocument)
{
    QList<CCalendarItem> entries = awkwardEntries();
    // "TZ:" stands at the start of the subject and again inside "FRITZ:". It looks like the
    // vCalendar property of that name but has to come through as plain text.
    entries.append(entry(CCalendarItem::Meeting, at(2010, 6, 1, 8), at(2010, 6, 1, 9),
                         u"TZ: call FRITZ: now"_qs));
    const QString path = support::scratchPath(u"entries.vcs"_qs);
    ASSERT_TRUE(exportTo(path, entries));
    const QByteArray document = support::readFile(path);
    // The entries share one calendar object. The script's readOne would look no further than the
    // first.
    EXPECT_EQ(document.count("BEGIN:VCALENDAR"), 1);
    // The start is taken from the second event, the one on 3 May. A quoted-printable value with
    // characters outside ASCII makes encode() raise, which ends the script with an error and fails
    // the check of the exit code.
    const auto result = support::runPython(uR"(
import quopri, re, sys, vobject
from vobject.base import parseLine
# vobject does not join the soft line breaks of quoted-printable values, and it reads text values
# by the rules of iCalendar, in which a comma separates values. So the structure comes from
# vobject and the texts from its line parser.
text = re.sub(r"=\r\n", "", open(sys.argv[1], encoding="utf-8", newline="").read())
calendar = vobject.readOne(text)
# A time in UTC is read on the PC's clock, where the entry was made.
start = calendar.vevent_list[1].dtstart.value
if start.tzinfo:
    start = start.astimezone()
print(len(calendar.vevent_list), start.strftime("%Y%m%dT%H%M"))
for line in text.split("\r\n"):
    if not line.startswith("SUMMARY"):
        continue
    name, parameters, value, group = parseLine(line)
    parameters = {parameter[0]: parameter[1] for parameter in parameters}
    if parameters.get("ENCODING") == "QUOTED-PRINTABLE":
        value = quopri.decodestring(value.encode("ascii")).decode(parameters["CHARSET"])
    print(value)
)"_qs,
                                           {path});
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    EXPECT_EQ(QString::fromUtf8(result.output),
              u"3 20100503T1000\nSay \"hello\", then go\nΣυνάντηση 会議\nTZ: call FRITZ: now\n"_qs);
}

// A meeting is a point in time and moves with the zone of the PC, while a memo belongs to a
// calendar date and must not move.
TEST_F(FileFormats, AMeetingKeepsItsInstantAndAMemoItsDateInAnotherZone)
{
    const QString path = support::scratchPath(u"zones.vcs"_qs);
    QDateTime meetingStart;
    {
        // Berlin's clocks go forward in the night of 28 March 2010, so 3:30 is already summer
        // time, 1:30 UTC. In New York that is 21:30 on 27 March.
        const support::PcZone berlin("Europe/Berlin");
        const CCalendarItem meeting = entry(CCalendarItem::Meeting, at(2010, 3, 28, 3, 30),
                                            at(2010, 3, 28, 4, 30), u"meeting"_qs);
        const CCalendarItem memo =
            entry(CCalendarItem::Memo, at(2010, 3, 28, 0), at(2010, 3, 29, 0), u"memo"_qs);
        // Converted while Berlin is still in force, because a local time is turned into UTC by the
        // zone of the moment.
        meetingStart = meeting.startDateTime().toUTC();
        ASSERT_TRUE(exportTo(path, {meeting, memo}));
    }
    const support::PcZone newYork("America/New_York");
    const Imported imported = importFrom({path});
    ASSERT_EQ(imported.entries.size(), 2);
    EXPECT_EQ(imported.entries[0].startDateTime().toUTC(), meetingStart);
    EXPECT_EQ(imported.entries[1].type(), CCalendarItem::Memo);
    // Here at() means New York time. Had the memo been stored as an instant, midnight in Berlin
    // would have come back as 19:00 on 27 March.
    EXPECT_EQ(imported.entries[1].startDateTime(), at(2010, 3, 28, 0));
}

TEST_F(FileFormats, ASeriesGivesOneRowForEachDayOfTheRange)
{
    // The last argument is the length in seconds: 5400 makes an occurrence run from 9:00 to 10:30.
    CCalendarItem daily = series(at(2010, 5, 1, 9), rule(almery::kRecurrenceDaily), 1, 5400);
    // The exception has the time 0:00 and the occurrence 9:00, so exceptions are matched by day.
    daily.addExceptionDate(at(2010, 5, 11, 0));
    // 10 to 13 May are four days with both ends counted, and the exception on 11 May leaves three.
    EXPECT_EQ(almery::exportRows(daily, QDate(2010, 5, 10), QDate(2010, 5, 13)).size(), 3);
    const QList<CCalendarItem> rows =
        almery::exportRows(daily, QDate(2010, 5, 20), QDate(2010, 5, 22));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[2].startDateTime(), at(2010, 5, 22, 9));
    EXPECT_EQ(rows[2].endDateTime(), at(2010, 5, 22, 10, 30));
    // Without a range the series has no row of its own, until an occurrence date picks one of its
    // days as below.
    EXPECT_TRUE(almery::exportRows(daily, {}, {}).isEmpty());
    daily.setOccurrenceDateTime(at(2010, 5, 4, 9));
    // value(0) gives a default entry if the list is empty, so a missing row fails the comparison
    // instead of reading past the end.
    EXPECT_EQ(almery::exportRows(daily, {}, {}).value(0).startDateTime(), at(2010, 5, 4, 9));
}

// Checks how loosely written dates and times are understood. An empty expected value stands for
// text that gives no date at all.
TEST_F(FileFormats, DatesAndTimesOfImportRows)
{
    struct Case
    {
        const char* date;
        const char* time;
        QDateTime expected;
    };
    // The day comes first where both readings are possible, so 1/2/2010 is 1 February; 12/31/2009
    // can only have the month first. 12:30AM is 0:30 and 12:30PM stays 12:30. An impossible time
    // such as 25:00 keeps the date at midnight, but a bad date loses both.
    const Case cases[] = {
        {"31/12/09", "", at(2009, 12, 31, 0)},
        {"12/31/2009", "10:30", at(2009, 12, 31, 10, 30)},
        {"31.12.1999", "7:05PM", at(1999, 12, 31, 19, 5)},
        {"1-2-1850", "12:30PM", at(1850, 2, 1, 12, 30)},
        {"1/2/2010", "12:30AM", at(2010, 2, 1, 0, 30)},
        {"1/2/2010", "25:00", at(2010, 2, 1, 0, 0)},
        {"2009-12-31", "10:00", {}},
        {"0/1/2010", "", {}},
        {"", "10:00", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(almery::parseDateTime(QLatin1StringView(c.date), QLatin1StringView(c.time)),
                  c.expected)
            << c.date << " " << c.time;
}

TEST_F(FileFormats, BadFilesGiveNoEntriesAndNoCrash)
{
    const QByteArray header = "\"Subject\",\"Start Date\",\"Start Time\"\r\n";
    // The first row is not a heading, so the columns have no meaning and the file is refused.
    const QString noHeader = support::writeFile(u"noheader.csv"_qs, "\"a\",\"1/2/2010\"\r\n");
    // The rows have one cell under three headings, hence no date, and a file that gives no entry
    // counts as failed.
    const QString shortRows = support::writeFile(u"short.csv"_qs, header + "\"only\"\r\n\"b\"\r\n");
    // Ends in the middle of a date, with the event and the calendar still open.
    const QString cut = support::writeFile(
        u"cut.vcs"_qs, "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nSUMMARY:cut\r\nDTSTART:2010");
    // Has an empty row in the middle, an empty time and no line break at the end, and still has to
    // give both entries.
    const QString good = support::writeFile(
        u"good.csv"_qs,
        header + "\"kept\",\"1/2/2010\",\"10:00\"\r\n\r\n\"also\",\"2/2/2010\",\"\"");
    const QString other = support::writeFile(u"entries.doc"_qs, header);
    const QString missing = support::scratchPath(u"missing.txt"_qs);
    const Imported imported = importFrom({noHeader, shortRows, cut, good, other, missing});
    // Success is reported although five of the six files failed, so a caller has to look at the
    // failed list as well.
    EXPECT_TRUE(imported.success);
    // The failed paths keep the order in which they were passed, with the good file missing from
    // between them.
    EXPECT_EQ(imported.failed, (QStringList{noHeader, shortRows, cut, other, missing}));
    ASSERT_EQ(imported.entries.size(), 2);
    EXPECT_EQ(imported.entries[1].subject(), u"also");
}

TEST_F(FileFormats, OnlyEventsOfAVCalendarFileAreRead)
{
    // The to-do lies between the two events and has a subject too, so it must be skipped without
    // losing the event after it. The second event ends its lines with a bare line feed.
    const QByteArray text =
        "BEGIN:VCALENDAR\r\nVERSION:1.0\r\n"
        "BEGIN:VEVENT\r\nSUMMARY:one\r\nDTSTART:20100503T100000Z\r\nEND:VEVENT\r\n"
        "BEGIN:VTODO\r\nSUMMARY:todo\r\nDUE:20100503T100000Z\r\nEND:VTODO\r\n"
        "BEGIN:VEVENT\nSUMMARY:two\nDTSTART:20100504T100000Z\nEND:VEVENT\n"
        "END:VCALENDAR\r\n";
    const QList<CCalendarItem> entries = readVcsText(text);
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[1].subject(), u"two");
}

TEST_F(FileFormats, AVCalendarFileKeepsSoftLineBreaksAndEightBitText)
{
    // The byte E9 is é in ISO-8859-1 and C3 A9 is é in UTF-8, so each property needs its own
    // charset. A soft break vanishes without a trace: "se=" and "cond" join to "second", while the
    // space after the other break is part of the text.
    const QByteArray text =
        "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\n"
        "SUMMARY;CHARSET=ISO-8859-1:Caf\xE9 au lait\r\n"
        "DESCRIPTION;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:First line=0D=0AA very long se=\r\n"
        "cond line that goes=\r\n on=C3=A9\r\n"
        "DTSTART:20100503T100000Z\r\nDTEND:20100503T110000Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    const QList<CCalendarItem> entries = readVcsText(text);
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].subject(), u"Caf\u00e9 au lait");
    EXPECT_EQ(entries[0].description(),
              u"First line\r\nA very long second line that goes on\u00e9");
}

// Opening /dev/full works on Linux but writing to it fails for lack of space, so the error appears
// only once data is written out.
TEST_F(FileFormats, AnExportThatCannotBeWrittenReportsFailure)
{
    QList<CCalendarItem> entries = awkwardEntries();
    auto* operation = new CAOExportEvents(&manager, 0);
    // The path has no suffix from which exportTo could take the format, so the test sets up the
    // operation itself.
    ASSERT_TRUE(operation->setFile(u"/dev/full"_qs, u".CSV"_qs));
    operation->setItems(&entries);
    std::optional<bool> result;
    QObject::connect(operation, &CAOExportEvents::eventsExported, &context,
                     [&](bool success) { result = success; });
    manager.addOperation(operation);
    manager.scheduleThreads();
    // Stops the test on a timeout, since the next line reads the optional's value.
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    EXPECT_FALSE(*result);
}

TEST_F(FileFormats, AnEntryLeftOutOfAVCalendarExportIsReported)
{
    CCalendarItem tooMany = series(at(2010, 1, 1, 9), rule(almery::kRecurrenceDaily));
    // Excludes the 256 days after the first, 2 January to 14 September 2010, which makes the
    // series one that the vCalendar export leaves out.
    for (int day = 1; day <= 256; ++day)
        tooMany.addExceptionDate(at(2010, 1, 1).addDays(day));
    const QList<CCalendarItem> entries{
        entry(CCalendarItem::Meeting, at(2010, 5, 3, 10), at(2010, 5, 3, 11), u"kept"_qs), tooMany};
    const QString path = support::scratchPath(u"partly.vcs"_qs);
    // False here does not mean that there is no file: the entry that could be written is in it, as
    // the checks below show.
    EXPECT_FALSE(exportTo(path, entries));
    const QByteArray document = support::readFile(path);
    EXPECT_EQ(document.count("BEGIN:VEVENT"), 1);
    EXPECT_TRUE(document.contains("SUMMARY:kept"));
}

// setFile turns the suffix down before an operation is queued, and by then the existing file must
// not have been opened for writing or emptied.
TEST_F(FileFormats, ARefusedFormatLeavesTheFileAlone)
{
    const QString path = support::writeFile(u"report.doc"_qs, "keep me");
    EXPECT_FALSE(exportTo(path, awkwardEntries()));
    EXPECT_EQ(support::readFile(path), "keep me");
}

TEST_F(FileFormats, CopiedEntriesAreOnePerUid)
{
    const uchar a[] = {0x0B};
    const uchar b[] = {0x0A};
    QList<CCalendarItem> entries = awkwardEntries();
    entries[0].setUid(1, a);
    entries[1].setUid(1, b);
    CCalendarItem newer = entries[0];
    newer.setSubject(u"newer"_qs);
    // Of two entries with the same uid the later one stays, and an entry without a uid is dropped.
    // Four entries go in, and the second and the third come out.
    const QList<CCalendarItem> unique =
        almery::uniqueEntriesByUid({entries[0], entries[1], newer, CCalendarItem()});
    ASSERT_EQ(unique.size(), 2);
    EXPECT_TRUE(unique[0].uid() == entries[1].uid());
    EXPECT_EQ(unique[1].subject(), u"newer");
}

/// A zone of the file's own, a system zone, a series with an alarm and a changed occurrence, and
/// a description of two lines.
const QByteArray kICalendar = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Kavrel tests//EN\r\n"
                              "BEGIN:VTIMEZONE\r\nTZID:EST/EDT\r\n"
                              "BEGIN:STANDARD\r\nDTSTART:19701101T020000\r\n"
                              "RRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU\r\n"
                              "TZOFFSETFROM:-0400\r\nTZOFFSETTO:-0500\r\nEND:STANDARD\r\n"
                              "BEGIN:DAYLIGHT\r\nDTSTART:19700308T020000\r\n"
                              "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU\r\n"
                              "TZOFFSETFROM:-0500\r\nTZOFFSETTO:-0400\r\nEND:DAYLIGHT\r\n"
                              "END:VTIMEZONE\r\n"
                              "BEGIN:VEVENT\r\nUID:review\r\nSUMMARY:Review\r\n"
                              "DTSTART;TZID=EST/EDT:20260610T140000\r\n"
                              "DTEND;TZID=EST/EDT:20260610T150000\r\n"
                              "DESCRIPTION:Line one\\nLine two\\, with a comma\r\n"
                              "RRULE:FREQ=WEEKLY;COUNT=4\r\n"
                              "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\n"
                              "END:VEVENT\r\n"
                              "BEGIN:VEVENT\r\nUID:review\r\nSUMMARY:Review moved\r\n"
                              "RECURRENCE-ID;TZID=EST/EDT:20260617T140000\r\n"
                              "DTSTART;TZID=EST/EDT:20260617T160000\r\n"
                              "DTEND;TZID=EST/EDT:20260617T170000\r\nEND:VEVENT\r\n"
                              "BEGIN:VEVENT\r\nUID:berlin\r\nSUMMARY:Berlin\r\n"
                              "DTSTART;TZID=Europe/Berlin:20260301T090000\r\n"
                              "DTEND;TZID=Europe/Berlin:20260301T100000\r\nEND:VEVENT\r\n"
                              "END:VCALENDAR\r\n";

// Fixes the year at 2026, the year of the events in kICalendar.
QDateTime utc(int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute), Qt::UTC);
}

TEST_F(FileFormats, AnICalendarFileIsReadWithItsZonesAlarmsAndChangedOccurrences)
{
    // The suffix is that of vCalendar but the text says version 2.0, so the content decides how
    // the file is read.
    const Imported imported = importFrom({support::writeFile(u"calendar.vcs"_qs, kICalendar)});
    ASSERT_TRUE(imported.failed.isEmpty()) << imported.failed.join(u' ').toStdString();
    ASSERT_EQ(imported.entries.size(), 3);
    // The series and its changed occurrence have the same UID, so the entries are told apart by
    // subject. This also keeps the test independent of their order.
    QMap<QString, CCalendarItem> bySubject;
    for (const CCalendarItem& entry : imported.entries)
        bySubject.insert(entry.subject(), entry);

    const CCalendarItem series = bySubject.value(u"Review"_qs);
    // The file's own zone is four hours behind UTC in June, so 14:00 is 18:00 UTC. The alarm 15
    // minutes earlier falls at 17:45.
    EXPECT_EQ(series.startDateTime().toUTC(), utc(6, 10, 18));
    EXPECT_EQ(series.endDateTime().toUTC(), utc(6, 10, 19));
    EXPECT_EQ(series.alarmDateTime().toUTC(), utc(6, 10, 17, 45));
    EXPECT_EQ(series.description().replace(u"\r\n"_qs, u"\n"_qs),
              u"Line one\nLine two, with a comma");
    // The occurrence of 17 June was moved from 14:00 to 16:00. It becomes an entry of its own, and
    // the series must skip that day or it would show twice.
    ASSERT_EQ(series.exceptionDates().size(), 1);
    EXPECT_EQ(series.exceptionDates().front().toUTC().date(), QDate(2026, 6, 17));
    EXPECT_EQ(bySubject.value(u"Review moved"_qs).startDateTime().toUTC(), utc(6, 17, 20));
    // Berlin is an hour ahead of UTC on 1 March. The file does not define this zone, so its rules
    // have to come from the system.
    EXPECT_EQ(bySubject.value(u"Berlin"_qs).startDateTime().toUTC(), utc(3, 1, 8));
}

TEST_F(FileFormats, AnICalendarFileWithWhatTheCalendarCannotKeepIsRefusedWithTheReason)
{
    // Pairs a component that cannot be kept with a part of the message that has to name it.
    const struct
    {
        const char* component;
        const char* reason;
    } cases[] = {
        {"BEGIN:VTODO\r\nUID:t\r\nSUMMARY:Pay\r\nDUE:20260101T100000Z\r\nEND:VTODO\r\n",
         "the to-do \"Pay\", which the calendar does not keep"},
        {"BEGIN:VEVENT\r\nUID:h\r\nSUMMARY:Hourly\r\nDTSTART:20260101T100000Z\r\n"
         "RRULE:FREQ=HOURLY\r\nEND:VEVENT\r\n",
         "repeats by the rule \"FREQ=HOURLY\""},
    };
    for (const auto& [component, reason] : cases) {
        // A good event stands before the refused component. It must not be imported either, since
        // the file is taken as a whole or not at all.
        const QString path = support::writeFile(
            u"refused.vcs"_qs, "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:g\r\n"
                               "SUMMARY:Good\r\nDTSTART:20260101T100000Z\r\nEND:VEVENT\r\n"
                                   + QByteArray(component) + "END:VCALENDAR\r\n");
        const Imported imported = importFrom({path});
        EXPECT_TRUE(imported.entries.isEmpty()) << component;
        // front() below needs an element, so the test stops here if there is none.
        ASSERT_EQ(imported.failed.size(), 1);
        EXPECT_TRUE(imported.failed.front().startsWith(path))
            << imported.failed.front().toStdString();
        EXPECT_TRUE(imported.failed.front().contains(QString::fromUtf8(reason)))
            << imported.failed.front().toStdString();
    }
}

} // namespace
