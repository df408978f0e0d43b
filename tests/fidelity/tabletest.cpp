// The comparison reads the table of fields as the rules of what a store may change: a field of
// one kind of item, the values of a field beyond those that a store keeps, and the values that a
// store keeps otherwise. Each case is a one-row table, an item before its trip and after it.

#include "comparison.h"

#include "support/files.h"
#include "support/pczone.h"
#include "support/surroundings.h"

#include <gtest/gtest.h>

namespace {

using namespace fidelity;

enum class Format {
    Card,
    ICalendar,
    VCalendar,
};

struct Case
{
    const char* name;
    const char* row;
    Format format;
    /// The item before and after its trip: a card's lines, or a calendar entry's with its kind.
    const char* before;
    const char* after;
    bool allowed;
    /// The file after the trip, where it differs from the file before.
    Format formatAfter = format;
    /// What the caller gives beside the row, parted by blanks: --allow= fields, --as-typed.
    const char* arguments = "";
};

std::ostream& operator<<(std::ostream& out, const Case& row)
{
    return out << row.name;
}

/// A card of vCard 3.0 with the given lines, named Rita Row unless they begin with a name.
QByteArray card(const char* lines)
{
    const QByteArray name = QByteArray(lines).startsWith("N:") ? "" : "N:Row;Rita\r\n";
    return "BEGIN:VCARD\r\nVERSION:3.0\r\n" + name + lines + "END:VCARD\r\n";
}

/// A calendar of the given version with one entry: its lines begin with the entry's BEGIN.
QByteArray calendar(const char* version, const char* lines)
{
    return QByteArray("BEGIN:VCALENDAR\r\nVERSION:") + version + "\r\nPRODID:-//tests//EN\r\n"
           + lines + "END:VCALENDAR\r\n";
}

QString written(const QString& name, const QByteArray& bytes)
{
    return support::writeFile(support::scratchPath(u"rows/"_qs + name), bytes);
}

/// The item as a file of the format, named by its stem.
QString itemFile(const char* stem, Format format, const char* item)
{
    const QString name = QString::fromLatin1(stem);
    switch (format) {
    case Format::Card:
        return written(name + u".vcf"_qs, card(item));
    case Format::ICalendar:
        return written(name + u".ics"_qs, calendar("2.0", item));
    case Format::VCalendar:
        break;
    }
    return written(name + u".vcs"_qs, calendar("1.0", item));
}

class TableOfFields : public testing::TestWithParam<Case>
{
};

TEST_P(TableOfFields, AllowsWhatTheRowSays)
{
    const Case& row = GetParam();
    const QString table = written(u"table.md"_qs, QByteArray("| Store | Field | Kept | Why |\n"
                                                             "|---|---|---|---|\n")
                                                      + row.row + '\n');
    QStringList arguments{table, itemFile("before", row.format, row.before),
                          itemFile("after", row.formatAfter, row.after), u"Store"_qs};
    arguments << QString::fromLatin1(row.arguments).split(u' ', Qt::SkipEmptyParts);
    const support::Finished compared = runReader(u"compare.py"_qs, arguments);
    EXPECT_TRUE(compared.output.contains("item(s) compared")) << compared.errors.constData();
    EXPECT_EQ(compared.exitCode, row.allowed ? 0 : 1)
        << compared.output.constData() << compared.errors.constData();
}

/// A store that takes several names in a part of a name as one, the commas part of it.
#define ONE_NAME_ROW "| Store | `N.*` | kept as one name, the commas part of it | one |"

/// A store that keeps an anniversary under a name of its own.
#define ANNIVERSARY_ROW "| Store | `ANNIVERSARY` | kept as `X-ANNIVERSARY` | one |"

/// A store of one mobile whose user types a home mobile beside it as a home number.
#define HOME_MOBILE_ROW                                                                            \
    "| Store | `TEL;CELL;HOME` | kept as `TEL;CELL` or as a second `TEL;HOME`, or dropped | one "  \
    "mobile |"

/// A store that keeps the labels of an address book's grouped properties, not their groups.
#define UNTIED_LABEL_ROW "| Store | `X-ABLABEL` | kept without the field that it labels | one |"

/// A store that writes a date of an X- property in the basic form.
#define BASIC_DATE_ROW                                                                             \
    "| Store | `X-EVOLUTION-ANNIVERSARY` | kept as its date in the basic form | one |"

/// The store after its user typed the item into it.
constexpr const char* kAsTyped = "--as-typed";

/// A table without rows, where only what the caller allows may differ.
constexpr const char* kNoRows = "";

/// An event of two hours by its DURATION, with an alarm half an hour before its end.
constexpr const char* kAlarmBeforeTheEndOfADuration =
    "BEGIN:VEVENT\r\nUID:1\r\nSUMMARY:S\r\nDTSTART:20270105T100000Z\r\nDURATION:PT2H\r\n"
    "BEGIN:VALARM\r\nACTION:AUDIO\r\nTRIGGER;RELATED=END:-PT30M\r\nEND:VALARM\r\nEND:VEVENT\r\n";

/// A meeting with two attendees, each with the given parameters.
#define MEETING_OF_TWO(first, second)                                                              \
    "BEGIN:VEVENT\r\nUID:1\r\nSUMMARY:S\r\nDTSTART:20270105T090000Z\r\nATTENDEE" first             \
    ":mailto:a@x\r\nATTENDEE" second ":mailto:b@x\r\nEND:VEVENT\r\n"

/// An event at 09:00 UTC on 5 January with the given lines, such as its status.
#define EVENT_OF_STATUS(lines)                                                                     \
    "BEGIN:VEVENT\r\nUID:1\r\nSUMMARY:S\r\nDTSTART:20270105T090000Z\r\n" lines "END:VEVENT\r\n"

/// An attachment by a web address, and a file attached as Base64.
#define ATTACHED_ADDRESS "ATTACH:https://example.org/agenda.pdf\r\n"
#define ATTACHED_FILE "ATTACH;ENCODING=BASE64;VALUE=BINARY:VGF3bnk=\r\n"

/// A home address whose street is two lines, parted by the given text.
#define STREET_OF_TWO_LINES(between) "ADR;TYPE=HOME:;;Line one" between "Line two;Town;;;\r\n"

/// A series of five daily occurrences at 09:00 UTC from 4 January.
#define SERIES_OF_FIVE                                                                             \
    "BEGIN:VEVENT\r\nUID:1\r\nSUMMARY:S\r\nDTSTART:20270104T090000Z\r\n"                           \
    "DTEND:20270104T100000Z\r\nRRULE:FREQ=DAILY;COUNT=5\r\nEND:VEVENT\r\n"

/// The series of five, whose first occurrence is moved to 09:30.
#define SERIES_MOVED_FIRST                                                                         \
    SERIES_OF_FIVE                                                                                 \
    "BEGIN:VEVENT\r\nUID:1\r\nSUMMARY:Moved\r\nRECURRENCE-ID:20270104T090000Z\r\n"                 \
    "DTSTART:20270104T093000Z\r\nDTEND:20270104T103000Z\r\nEND:VEVENT\r\n"

/// An occurrence of the series of five as an entry of its own, at 09:00 UTC on the day.
#define OCCURRENCE_ON(day)                                                                         \
    "BEGIN:VEVENT\r\nUID:" day "\r\nSUMMARY:S\r\nDTSTART:202701" day "T090000Z\r\n"                \
    "DTEND:202701" day "T100000Z\r\nEND:VEVENT\r\n"

/// The moved first occurrence of the series of five as an entry of its own.
#define MOVED_FIRST_ALONE                                                                          \
    "BEGIN:VEVENT\r\nUID:m\r\nSUMMARY:Moved\r\nDTSTART:20270104T093000Z\r\n"                       \
    "DTEND:20270104T103000Z\r\nEND:VEVENT\r\n"

/// A meeting at 09:00 on the PC's clock with one alarm that sounds at the trigger.
#define MEETING_AT_NINE_WITH_ALARM(trigger)                                                        \
    "BEGIN:VEVENT\r\nUID:1\r\nSUMMARY:S\r\nDTSTART:20270105T090000\r\n"                            \
    "BEGIN:VALARM\r\nACTION:AUDIO\r\nTRIGGER:" trigger "\r\nEND:VALARM\r\nEND:VEVENT\r\n"

/// The row of a store that rings an alarm on its meeting's start day, at the start at the latest.
constexpr const char* kOnTheStartDay =
    "| Store | `VEVENT.VALARM` | kept on its start's day, at the start at the latest, named as a "
    "warning | day |";

/// The rows of a store whose to-do has a due date and no start.
constexpr const char* kDueAtItsStart =
    "| Store | `VTODO.DUE` | made from its start where it has none | due |\n"
    "| Store | `VTODO.DTSTART` | dropped | no start |";

/// The rows of a store that gives a to-do with no start its due time as its start, and so cannot
/// tell such a start from none.
#define START_AT_ITS_DUE                                                                           \
    "| Store | `VTODO.DTSTART` | made from `DUE` where it has none | due |\n"                      \
    "| Store | `VTODO.DTSTART` | left out where it is the due time | no other start |"
constexpr const char* kStartAtItsDue = START_AT_ITS_DUE;

/// The same, after a store that keeps a due date otherwise.
constexpr const char* kStartAtADueKeptOtherwise =
    START_AT_ITS_DUE "\n| Store | `DUE` | dropped | a day |";

/// A to-do due at 17:00 UTC with the given lines, a start among them.
#define TODO_DUE_AT_FIVE(lines)                                                                    \
    "BEGIN:VTODO\r\nUID:1\r\nSUMMARY:S\r\n" lines "DUE:20270105T170000Z\r\nEND:VTODO\r\n"

/// The rows of a store that marks a to-do done without a time and gives one done with a due date
/// that time.
#define DONE_AT_ITS_DUE                                                                            \
    "| Store | `VTODO.COMPLETED;*` | dropped | no time |\n"                                        \
    "| Store | `VTODO.COMPLETED;*` | made from `DUE` where it is done and has none | due |\n"
constexpr const char* kDoneAtItsDue = DONE_AT_ITS_DUE;

/// The same, before a store that keeps the time it was done and the due time as their day.
constexpr const char* kDoneAtItsDueKeptAsItsDay =
    DONE_AT_ITS_DUE "| Store | `VTODO.COMPLETED` | kept as its day | a day |\n"
                    "| Store | `DUE` | dropped | a day |";

/// A to-do done by its status and due at 09:00 UTC on 5 January, and in vCalendar as a store that
/// keeps the time it was done as its day and drops its due time gives it back, done on a day.
#define DONE_AND_DUE_AT_NINE                                                                       \
    "BEGIN:VTODO\r\nUID:1\r\nSUMMARY:S\r\nSTATUS:COMPLETED\r\nDUE:20270105T090000Z\r\nEND:"        \
    "VTODO\r\n"
#define DONE_ON_A_DAY(day)                                                                         \
    "BEGIN:VTODO\r\nSUMMARY:S\r\nSTATUS:COMPLETED\r\nCOMPLETED:" day "\r\nEND:VTODO\r\n"

constexpr Case kCases[] = {
    {"the first number kept", "| Store | `TEL#2` | dropped | one number |", Format::Card,
     "TEL:1\r\nTEL:2\r\n", "TEL:2\r\n", true},
    {"no number kept", "| Store | `TEL#2` | dropped | one number |", Format::Card,
     "TEL:1\r\nTEL:2\r\n", "", false},
    {"a number changed", "| Store | `TEL#2` | dropped | one number |", Format::Card,
     "TEL:1\r\nTEL:2\r\n", "TEL:3\r\n", false},
    {"the second address kept as another", "| Store | `EMAIL#2` | kept as `EMAIL;WORK` | one |",
     Format::Card, "EMAIL:a@x\r\nEMAIL:b@x\r\n", "EMAIL:a@x\r\nEMAIL;TYPE=WORK:b@x\r\n", true},
    {"the second address lost", "| Store | `EMAIL#2` | kept as `EMAIL;WORK` | one |", Format::Card,
     "EMAIL:a@x\r\nEMAIL:b@x\r\n", "EMAIL:a@x\r\n", false},
    {"an event's categories", "| Store | `VEVENT.CATEGORIES` | dropped | none |", Format::ICalendar,
     "BEGIN:VEVENT\r\nUID:1\r\nSUMMARY:S\r\nDTSTART:20270105T090000Z\r\nCATEGORIES:A\r\n"
     "END:VEVENT\r\n",
     "BEGIN:VEVENT\r\nUID:1\r\nSUMMARY:S\r\nDTSTART:20270105T090000Z\r\nEND:VEVENT\r\n", true},
    {"a to-do's categories", "| Store | `VEVENT.CATEGORIES` | dropped | none |", Format::ICalendar,
     "BEGIN:VTODO\r\nUID:1\r\nSUMMARY:S\r\nCATEGORIES:A\r\nEND:VTODO\r\n",
     "BEGIN:VTODO\r\nUID:1\r\nSUMMARY:S\r\nEND:VTODO\r\n", false},
    {"a low priority of either scale", "| Store | `VTODO.PRIORITY` | kept as one of three levels |",
     Format::ICalendar, "BEGIN:VTODO\r\nUID:1\r\nSUMMARY:S\r\nPRIORITY:7\r\nEND:VTODO\r\n",
     "BEGIN:VTODO\r\nSUMMARY:S\r\nPRIORITY:3\r\nEND:VTODO\r\n", true, Format::VCalendar},
    {"a low priority become high", "| Store | `VTODO.PRIORITY` | kept as one of three levels |",
     Format::ICalendar, "BEGIN:VTODO\r\nUID:1\r\nSUMMARY:S\r\nPRIORITY:7\r\nEND:VTODO\r\n",
     "BEGIN:VTODO\r\nUID:1\r\nSUMMARY:S\r\nPRIORITY:2\r\nEND:VTODO\r\n", false},
    {"a normal priority come back as none",
     "| Store | `VTODO.PRIORITY` | kept as high or low, a normal one as none |", Format::ICalendar,
     "BEGIN:VTODO\r\nUID:1\r\nSUMMARY:S\r\nPRIORITY:5\r\nEND:VTODO\r\n",
     "BEGIN:VTODO\r\nSUMMARY:S\r\nEND:VTODO\r\n", true, Format::VCalendar},
    {"a high priority come back as none",
     "| Store | `VTODO.PRIORITY` | kept as high or low, a normal one as none |", Format::ICalendar,
     "BEGIN:VTODO\r\nUID:1\r\nSUMMARY:S\r\nPRIORITY:2\r\nEND:VTODO\r\n",
     "BEGIN:VTODO\r\nSUMMARY:S\r\nEND:VTODO\r\n", false, Format::VCalendar},
    {"a to-do in process", "| Store | `VTODO.STATUS` | kept as done or not done |",
     Format::ICalendar, "BEGIN:VTODO\r\nUID:1\r\nSUMMARY:S\r\nSTATUS:IN-PROCESS\r\nEND:VTODO\r\n",
     "BEGIN:VTODO\r\nUID:1\r\nSUMMARY:S\r\nEND:VTODO\r\n", true},
    {"a done to-do come back open", "| Store | `VTODO.STATUS` | kept as done or not done |",
     Format::ICalendar, "BEGIN:VTODO\r\nUID:1\r\nSUMMARY:S\r\nSTATUS:COMPLETED\r\nEND:VTODO\r\n",
     "BEGIN:VTODO\r\nUID:1\r\nSUMMARY:S\r\nEND:VTODO\r\n", false},
    // Whatever a row lets go of a to-do's status and the time it was done, a done one stays
    // done: by its status or by that time.
    {"a to-do done by its status come open where its status may go",
     "| Store | `VTODO.STATUS` | dropped | none |", Format::ICalendar,
     "BEGIN:VTODO\r\nUID:1\r\nSUMMARY:S\r\nSTATUS:COMPLETED\r\nEND:VTODO\r\n",
     "BEGIN:VTODO\r\nUID:1\r\nSUMMARY:S\r\nEND:VTODO\r\n", false},
    {"a to-do done at a time come open where that time may go",
     "| Store | `VTODO.COMPLETED;*` | dropped | none |", Format::VCalendar,
     "BEGIN:VTODO\r\nSUMMARY:S\r\nCOMPLETED:20270103T164500Z\r\nEND:VTODO\r\n",
     "BEGIN:VTODO\r\nSUMMARY:S\r\nSTATUS:NEEDS ACTION\r\nEND:VTODO\r\n", false},
    {"a to-do done by its status given a time of completion where that time may come",
     "| Store | `VTODO.COMPLETED;*` | dropped | none |\n"
     "| Store | `VTODO.COMPLETED;*` | added where it has none | the time of the sync |",
     Format::ICalendar, "BEGIN:VTODO\r\nUID:1\r\nSUMMARY:S\r\nSTATUS:COMPLETED\r\nEND:VTODO\r\n",
     "BEGIN:VTODO\r\nUID:1\r\nSUMMARY:S\r\nSTATUS:COMPLETED\r\nCOMPLETED:20270103T164500Z\r\n"
     "END:VTODO\r\n",
     true},
    {"a category with a comma in it kept whole", "| Store | `VEVENT.LOCATION` | dropped | none |",
     Format::ICalendar,
     "BEGIN:VEVENT\r\nUID:1\r\nSUMMARY:S\r\nCATEGORIES:Work\\, Office,Family\r\nEND:VEVENT\r\n",
     "BEGIN:VEVENT\r\nUID:1\r\nSUMMARY:S\r\nCATEGORIES:Work\\, Office\r\nCATEGORIES:Family\r\n"
     "END:VEVENT\r\n",
     true},
    {"a category with a comma in it split in two", "| Store | `VEVENT.LOCATION` | dropped | none |",
     Format::ICalendar,
     "BEGIN:VEVENT\r\nUID:1\r\nSUMMARY:S\r\nCATEGORIES:Work\\, Office,Family\r\nEND:VEVENT\r\n",
     "BEGIN:VEVENT\r\nUID:1\r\nSUMMARY:S\r\nCATEGORIES:Work, Office,Family\r\nEND:VEVENT\r\n",
     false},
    // A row that drops a field lets it go or come otherwise, not come on an item that had none:
    // only a row that adds or makes it, or the caller, lets it come from nothing.
    {"a dropped field come changed", "| Store | `VEVENT.LOCATION` | dropped | none |",
     Format::ICalendar, EVENT_OF_STATUS("LOCATION:Hall\r\n"), EVENT_OF_STATUS("LOCATION:Room\r\n"),
     true},
    {"a dropped field come where there was none", "| Store | `VEVENT.LOCATION` | dropped | none |",
     Format::ICalendar, EVENT_OF_STATUS(""), EVENT_OF_STATUS("LOCATION:Room\r\n"), false},
    {"a dropped field that the store adds come where there was none",
     "| Store | `VEVENT.LOCATION` | dropped | none |\n"
     "| Store | `VEVENT.LOCATION` | added where it has none | its own |",
     Format::ICalendar, EVENT_OF_STATUS(""), EVENT_OF_STATUS("LOCATION:Room\r\n"), true},
    {"a field that the caller lets differ come where there was none", "| Store | `UID` | kept | |",
     Format::ICalendar, EVENT_OF_STATUS(""), EVENT_OF_STATUS("LOCATION:Room\r\n"), true,
     Format::ICalendar, "--allow=VEVENT.LOCATION"},
    {"a confidential event kept private", "| Store | `CLASS` | kept as private or not | box |",
     Format::ICalendar,
     "BEGIN:VEVENT\r\nUID:1\r\nSUMMARY:S\r\nCLASS:CONFIDENTIAL\r\nEND:VEVENT\r\n",
     "BEGIN:VEVENT\r\nUID:1\r\nSUMMARY:S\r\nCLASS:PRIVATE\r\nEND:VEVENT\r\n", true},
    {"a public to-do kept of no class", "| Store | `CLASS` | kept as private or not | box |",
     Format::ICalendar, "BEGIN:VTODO\r\nUID:1\r\nSUMMARY:S\r\nCLASS:PUBLIC\r\nEND:VTODO\r\n",
     "BEGIN:VTODO\r\nUID:1\r\nSUMMARY:S\r\nEND:VTODO\r\n", true},
    {"a private event come back public", "| Store | `CLASS` | kept as private or not | box |",
     Format::ICalendar, "BEGIN:VEVENT\r\nUID:1\r\nSUMMARY:S\r\nCLASS:PRIVATE\r\nEND:VEVENT\r\n",
     "BEGIN:VEVENT\r\nUID:1\r\nSUMMARY:S\r\nEND:VEVENT\r\n", false},
    {"a series that a phone cannot repeat kept as its occurrences",
     "| Store | a series | kept as its occurrences | none |", Format::ICalendar,
     "BEGIN:VEVENT\r\nUID:1\r\nSUMMARY:S\r\nDTSTART:20270105T090000Z\r\nDTEND:20270105T093000Z\r\n"
     "RRULE:FREQ=HOURLY;INTERVAL=2;COUNT=3\r\nEND:VEVENT\r\n",
     "BEGIN:VEVENT\r\nUID:1\r\nSUMMARY:S\r\nDTSTART:20270105T090000Z\r\nDTEND:20270105T093000Z\r\n"
     "END:VEVENT\r\nBEGIN:VEVENT\r\nUID:2\r\nSUMMARY:S\r\nDTSTART:20270105T110000Z\r\n"
     "DTEND:20270105T113000Z\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\nUID:3\r\nSUMMARY:S\r\n"
     "DTSTART:20270105T130000Z\r\nDTEND:20270105T133000Z\r\nEND:VEVENT\r\n",
     true},
    {"a later occurrence an hour late", "| Store | a series | kept as its occurrences | none |",
     Format::ICalendar,
     "BEGIN:VEVENT\r\nUID:1\r\nSUMMARY:S\r\nDTSTART:20270105T090000Z\r\nDTEND:20270105T093000Z\r\n"
     "RRULE:FREQ=HOURLY;INTERVAL=2;COUNT=3\r\nEND:VEVENT\r\n",
     "BEGIN:VEVENT\r\nUID:1\r\nSUMMARY:S\r\nDTSTART:20270105T090000Z\r\nDTEND:20270105T093000Z\r\n"
     "END:VEVENT\r\nBEGIN:VEVENT\r\nUID:2\r\nSUMMARY:S\r\nDTSTART:20270105T110000Z\r\n"
     "DTEND:20270105T113000Z\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\nUID:3\r\nSUMMARY:S\r\n"
     "DTSTART:20270105T140000Z\r\nDTEND:20270105T143000Z\r\nEND:VEVENT\r\n",
     false},
    {"a meeting's end half an hour after its start, as a calendar server keeps it",
     "| Store | `VEVENT.DTEND` | kept as half an hour after the start | server |",
     Format::ICalendar,
     "BEGIN:VEVENT\r\nUID:1\r\nSUMMARY:S\r\nDTSTART:20270105T090000Z\r\nDTEND:20270105T110000Z\r\n"
     "END:VEVENT\r\n",
     "BEGIN:VEVENT\r\nUID:1\r\nSUMMARY:S\r\nDTSTART:20270105T090000Z\r\nDTEND:20270105T093000Z\r\n"
     "END:VEVENT\r\n",
     true},
    {"a meeting's end moved elsewhere",
     "| Store | `VEVENT.DTEND` | kept as half an hour after the start | server |",
     Format::ICalendar,
     "BEGIN:VEVENT\r\nUID:1\r\nSUMMARY:S\r\nDTSTART:20270105T090000Z\r\nDTEND:20270105T110000Z\r\n"
     "END:VEVENT\r\n",
     "BEGIN:VEVENT\r\nUID:1\r\nSUMMARY:S\r\nDTSTART:20270105T090000Z\r\nDTEND:20270105T100000Z\r\n"
     "END:VEVENT\r\n",
     false},
    {"a done to-do's due date as the time it was done",
     "| Store | `VTODO.DUE` | kept as the time it was done | one date |", Format::ICalendar,
     "BEGIN:VTODO\r\nUID:1\r\nSUMMARY:S\r\nSTATUS:COMPLETED\r\nCOMPLETED:20270103T164500Z\r\n"
     "DUE:20270104T120000Z\r\nEND:VTODO\r\n",
     "BEGIN:VTODO\r\nUID:1\r\nSUMMARY:S\r\nSTATUS:COMPLETED\r\nCOMPLETED:20270103T164500Z\r\n"
     "DUE:20270103T164500Z\r\nEND:VTODO\r\n",
     true},
    {"a done to-do due at no time due at the time it was done",
     "| Store | `VTODO.DUE` | kept as the time it was done | one date |", Format::ICalendar,
     "BEGIN:VTODO\r\nUID:1\r\nSUMMARY:S\r\nSTATUS:COMPLETED\r\nCOMPLETED:20270103T164500Z\r\n"
     "END:VTODO\r\n",
     "BEGIN:VTODO\r\nUID:1\r\nSUMMARY:S\r\nSTATUS:COMPLETED\r\nCOMPLETED:20270103T164500Z\r\n"
     "DUE:20270103T164500Z\r\nEND:VTODO\r\n",
     true},
    {"a done to-do due at no time due at another time",
     "| Store | `VTODO.DUE` | kept as the time it was done | one date |", Format::ICalendar,
     "BEGIN:VTODO\r\nUID:1\r\nSUMMARY:S\r\nSTATUS:COMPLETED\r\nCOMPLETED:20270103T164500Z\r\n"
     "END:VTODO\r\n",
     "BEGIN:VTODO\r\nUID:1\r\nSUMMARY:S\r\nSTATUS:COMPLETED\r\nCOMPLETED:20270103T164500Z\r\n"
     "DUE:20270104T090000Z\r\nEND:VTODO\r\n",
     false},
    {"an open to-do's due date moved",
     "| Store | `VTODO.DUE` | kept as the time it was done | one date |", Format::ICalendar,
     "BEGIN:VTODO\r\nUID:1\r\nSUMMARY:S\r\nSTATUS:NEEDS-ACTION\r\nDUE:20270104T120000Z\r\n"
     "END:VTODO\r\n",
     "BEGIN:VTODO\r\nUID:1\r\nSUMMARY:S\r\nSTATUS:NEEDS-ACTION\r\nDUE:20270103T164500Z\r\n"
     "END:VTODO\r\n",
     false},
    {"a to-do due on a day due at 09:00 of that day",
     "| Store | `VTODO.DUE` | kept at 09:00 of its day | no due day |", Format::ICalendar,
     "BEGIN:VTODO\r\nUID:1\r\nSUMMARY:S\r\nDUE;VALUE=DATE:20270104\r\nEND:VTODO\r\n",
     "BEGIN:VTODO\r\nUID:1\r\nSUMMARY:S\r\nDUE:20270104T090000\r\nEND:VTODO\r\n", true},
    {"a to-do due at midnight due at 09:00 of that day",
     "| Store | `VTODO.DUE` | kept at 09:00 of its day | no due day |", Format::ICalendar,
     "BEGIN:VTODO\r\nUID:1\r\nSUMMARY:S\r\nDUE:20270104T000000\r\nEND:VTODO\r\n",
     "BEGIN:VTODO\r\nUID:1\r\nSUMMARY:S\r\nDUE:20270104T090000\r\nEND:VTODO\r\n", true},
    {"a to-do due on a day due at another hour",
     "| Store | `VTODO.DUE` | kept at 09:00 of its day | no due day |", Format::ICalendar,
     "BEGIN:VTODO\r\nUID:1\r\nSUMMARY:S\r\nDUE;VALUE=DATE:20270104\r\nEND:VTODO\r\n",
     "BEGIN:VTODO\r\nUID:1\r\nSUMMARY:S\r\nDUE:20270104T100000\r\nEND:VTODO\r\n", false},
    {"a to-do due on a day due at its alarm later that day",
     "| Store | `VTODO.DUE` | kept at 09:00 of its day | no due day |", Format::ICalendar,
     "BEGIN:VTODO\r\nUID:1\r\nSUMMARY:S\r\nDUE;VALUE=DATE:20270104\r\nBEGIN:VALARM\r\n"
     "ACTION:AUDIO\r\nTRIGGER;RELATED=END:PT10H\r\nEND:VALARM\r\nEND:VTODO\r\n",
     "BEGIN:VTODO\r\nUID:1\r\nSUMMARY:S\r\nDUE:20270104T100000\r\nBEGIN:VALARM\r\n"
     "ACTION:AUDIO\r\nTRIGGER;RELATED=END:PT0S\r\nEND:VALARM\r\nEND:VTODO\r\n",
     true},
    {"a to-do due at 09:00 due at its alarm later that day",
     "| Store | `VTODO.DUE` | kept at 09:00 of its day | no due day |", Format::ICalendar,
     "BEGIN:VTODO\r\nUID:1\r\nSUMMARY:S\r\nDUE:20270104T090000\r\nBEGIN:VALARM\r\n"
     "ACTION:AUDIO\r\nTRIGGER;RELATED=END:PT1H\r\nEND:VALARM\r\nEND:VTODO\r\n",
     "BEGIN:VTODO\r\nUID:1\r\nSUMMARY:S\r\nDUE:20270104T100000\r\nBEGIN:VALARM\r\n"
     "ACTION:AUDIO\r\nTRIGGER;RELATED=END:PT0S\r\nEND:VALARM\r\nEND:VTODO\r\n",
     true},
    {"a to-do due on a day due at an alarm of another day",
     "| Store | `VTODO.DUE` | kept at 09:00 of its day | no due day |", Format::ICalendar,
     "BEGIN:VTODO\r\nUID:1\r\nSUMMARY:S\r\nDUE;VALUE=DATE:20270104\r\nBEGIN:VALARM\r\n"
     "ACTION:AUDIO\r\nTRIGGER;RELATED=END:PT34H\r\nEND:VALARM\r\nEND:VTODO\r\n",
     "BEGIN:VTODO\r\nUID:1\r\nSUMMARY:S\r\nDUE:20270105T100000\r\nBEGIN:VALARM\r\n"
     "ACTION:AUDIO\r\nTRIGGER;RELATED=END:PT0S\r\nEND:VALARM\r\nEND:VTODO\r\n",
     false},
    {"a to-do due at a time moved to 09:00",
     "| Store | `VTODO.DUE` | kept at 09:00 of its day | no due day |", Format::ICalendar,
     "BEGIN:VTODO\r\nUID:1\r\nSUMMARY:S\r\nDUE:20270104T150000\r\nEND:VTODO\r\n",
     "BEGIN:VTODO\r\nUID:1\r\nSUMMARY:S\r\nDUE:20270104T090000\r\nEND:VTODO\r\n", false},
    {"an alarm before the end of an event of a duration, which the store rings after its start",
     kNoRows, Format::ICalendar, kAlarmBeforeTheEndOfADuration,
     "BEGIN:VEVENT\r\nUID:1\r\nSUMMARY:S\r\nDTSTART:20270105T100000Z\r\nDTEND:20270105T120000Z\r\n"
     "BEGIN:VALARM\r\nACTION:AUDIO\r\nTRIGGER:PT1H30M\r\nEND:VALARM\r\nEND:VEVENT\r\n",
     true},
    {"an alarm before the end of an event of a duration that rings before its start", kNoRows,
     Format::ICalendar, kAlarmBeforeTheEndOfADuration,
     "BEGIN:VEVENT\r\nUID:1\r\nSUMMARY:S\r\nDTSTART:20270105T100000Z\r\nDTEND:20270105T120000Z\r\n"
     "BEGIN:VALARM\r\nACTION:AUDIO\r\nTRIGGER:-PT30M\r\nEND:VALARM\r\nEND:VEVENT\r\n",
     false},
    {"a to-do begun with no due date due when it begins", kDueAtItsStart, Format::ICalendar,
     "BEGIN:VTODO\r\nUID:1\r\nSUMMARY:S\r\nDTSTART:20270105T100000Z\r\nEND:VTODO\r\n",
     "BEGIN:VTODO\r\nUID:1\r\nSUMMARY:S\r\nDUE:20270105T100000Z\r\nEND:VTODO\r\n", true},
    {"a to-do begun on a day with no due date due at 09:00 of it", kDueAtItsStart,
     Format::ICalendar,
     "BEGIN:VTODO\r\nUID:1\r\nSUMMARY:S\r\nDTSTART;VALUE=DATE:20270105\r\nEND:VTODO\r\n",
     "BEGIN:VTODO\r\nUID:1\r\nSUMMARY:S\r\nDUE:20270105T090000\r\nEND:VTODO\r\n", true},
    {"a to-do begun with no due date due at another time", kDueAtItsStart, Format::ICalendar,
     "BEGIN:VTODO\r\nUID:1\r\nSUMMARY:S\r\nDTSTART:20270105T100000Z\r\nEND:VTODO\r\n",
     "BEGIN:VTODO\r\nUID:1\r\nSUMMARY:S\r\nDUE:20270105T110000Z\r\nEND:VTODO\r\n", false},
    {"a to-do due at another time than it was", kDueAtItsStart, Format::ICalendar,
     "BEGIN:VTODO\r\nUID:1\r\nSUMMARY:S\r\nDTSTART:20270105T100000Z\r\n"
     "DUE:20270106T100000Z\r\nEND:VTODO\r\n",
     "BEGIN:VTODO\r\nUID:1\r\nSUMMARY:S\r\nDUE:20270105T100000Z\r\nEND:VTODO\r\n", false},
    {"a to-do that starts when it is due, without its start", kStartAtItsDue, Format::ICalendar,
     TODO_DUE_AT_FIVE("DTSTART:20270105T170000Z\r\n"), TODO_DUE_AT_FIVE(""), true},
    {"a to-do that starts before it is due, without its start", kStartAtItsDue, Format::ICalendar,
     TODO_DUE_AT_FIVE("DTSTART:20270105T100000Z\r\n"), TODO_DUE_AT_FIVE(""), false},
    {"a to-do that starts when it is due, starting earlier", kStartAtItsDue, Format::ICalendar,
     TODO_DUE_AT_FIVE("DTSTART:20270105T170000Z\r\n"),
     TODO_DUE_AT_FIVE("DTSTART:20270105T100000Z\r\n"), false},
    {"a to-do with a due date alone, starting when it is due", kStartAtItsDue, Format::ICalendar,
     TODO_DUE_AT_FIVE(""), TODO_DUE_AT_FIVE("DTSTART:20270105T170000Z\r\n"), true},
    {"a to-do with a due date alone, starting earlier", kStartAtItsDue, Format::ICalendar,
     TODO_DUE_AT_FIVE(""), TODO_DUE_AT_FIVE("DTSTART:20270105T100000Z\r\n"), false},
    {"a to-do due on its day, starting when it came back due", kStartAtADueKeptOtherwise,
     Format::ICalendar, TODO_DUE_AT_FIVE(""),
     "BEGIN:VTODO\r\nUID:1\r\nSUMMARY:S\r\nDTSTART:20270105T000000Z\r\n"
     "DUE:20270105T000000Z\r\nEND:VTODO\r\n",
     true},
    {"a to-do due on its day, starting at another time", kStartAtADueKeptOtherwise,
     Format::ICalendar, TODO_DUE_AT_FIVE(""),
     "BEGIN:VTODO\r\nUID:1\r\nSUMMARY:S\r\nDTSTART:20270105T100000Z\r\n"
     "DUE:20270105T000000Z\r\nEND:VTODO\r\n",
     false},
    // A time that a store makes of another field is kept as the stores after it keep it.
    {"a done to-do given its due time as its completion, kept as its day",
     kDoneAtItsDueKeptAsItsDay, Format::ICalendar, DONE_AND_DUE_AT_NINE, DONE_ON_A_DAY("20270105"),
     true, Format::VCalendar},
    {"a done to-do given a completion on another day than it was due", kDoneAtItsDueKeptAsItsDay,
     Format::ICalendar, DONE_AND_DUE_AT_NINE, DONE_ON_A_DAY("20270104"), false, Format::VCalendar},
    {"a done to-do given its due time as the time it was done", kDoneAtItsDue, Format::ICalendar,
     DONE_AND_DUE_AT_NINE,
     "BEGIN:VTODO\r\nUID:1\r\nSUMMARY:S\r\nSTATUS:COMPLETED\r\nDUE:20270105T090000Z\r\n"
     "COMPLETED:20270105T090000Z\r\nEND:VTODO\r\n",
     true},
    // Only a done to-do is given a time of completion: an open one that comes with its due time as
    // that time is a fault, whatever the row lets a done one get.
    {"an open to-do given its due time as the time it was done", kDoneAtItsDue, Format::ICalendar,
     "BEGIN:VTODO\r\nUID:1\r\nSUMMARY:S\r\nSTATUS:NEEDS-ACTION\r\nDUE:20270105T090000Z\r\n"
     "END:VTODO\r\n",
     "BEGIN:VTODO\r\nUID:1\r\nSUMMARY:S\r\nSTATUS:NEEDS-ACTION\r\nDUE:20270105T090000Z\r\n"
     "COMPLETED:20270105T090000Z\r\nEND:VTODO\r\n",
     false},
    {"a series on the days that it leaves out too",
     "| Store | `EXDATE` | dropped | no exceptions |\n"
     "| Store | `occurrences` | kept with the days that it leaves out | no exceptions |",
     Format::ICalendar,
     "BEGIN:VEVENT\r\nUID:1\r\nSUMMARY:S\r\nDTSTART:20270105T090000Z\r\nRRULE:FREQ=DAILY;COUNT="
     "4\r\n"
     "EXDATE:20270106T090000Z\r\nEND:VEVENT\r\n",
     "BEGIN:VEVENT\r\nUID:1\r\nSUMMARY:S\r\nDTSTART:20270105T090000Z\r\nRRULE:FREQ=DAILY;COUNT="
     "4\r\n"
     "END:VEVENT\r\n",
     true},
    {"a series that lost a day of its own",
     "| Store | `EXDATE` | dropped | no exceptions |\n"
     "| Store | `occurrences` | kept with the days that it leaves out | no exceptions |",
     Format::ICalendar,
     "BEGIN:VEVENT\r\nUID:1\r\nSUMMARY:S\r\nDTSTART:20270105T090000Z\r\nRRULE:FREQ=DAILY;COUNT="
     "4\r\n"
     "END:VEVENT\r\n",
     "BEGIN:VEVENT\r\nUID:1\r\nSUMMARY:S\r\nDTSTART:20270105T090000Z\r\nRRULE:FREQ=DAILY;COUNT="
     "3\r\n"
     "END:VEVENT\r\n",
     false},
    {"one alarm of two, with what it says", "| Store | `VALARM#2` | dropped | one alarm |",
     Format::ICalendar,
     "BEGIN:VEVENT\r\nUID:1\r\nSUMMARY:S\r\nDTSTART:20270105T090000Z\r\n"
     "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:A\r\nTRIGGER:-PT5M\r\nEND:VALARM\r\n"
     "BEGIN:VALARM\r\nACTION:AUDIO\r\nTRIGGER:-PT9M\r\nEND:VALARM\r\nEND:VEVENT\r\n",
     "BEGIN:VEVENT\r\nUID:1\r\nSUMMARY:S\r\nDTSTART:20270105T090000Z\r\n"
     "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:A\r\nTRIGGER:-PT5M\r\nEND:VALARM\r\n"
     "END:VEVENT\r\n",
     true},
    {"an alarm on the day before a meeting at 00:00 of the meeting's day", kOnTheStartDay,
     Format::ICalendar, MEETING_AT_NINE_WITH_ALARM("-P1D"), MEETING_AT_NINE_WITH_ALARM("-PT9H"),
     true},
    {"an alarm on the day before a meeting at its start", kOnTheStartDay, Format::ICalendar,
     MEETING_AT_NINE_WITH_ALARM("-P1D"), MEETING_AT_NINE_WITH_ALARM("PT0S"), false},
    {"an alarm on the meeting's day moved to its midnight", kOnTheStartDay, Format::ICalendar,
     MEETING_AT_NINE_WITH_ALARM("-PT1H"), MEETING_AT_NINE_WITH_ALARM("-PT9H"), false},
    {"an alarm after the start at the start", kOnTheStartDay, Format::ICalendar,
     MEETING_AT_NINE_WITH_ALARM("PT30M"), MEETING_AT_NINE_WITH_ALARM("PT0S"), true},
    {"an alarm after the start as it was set", kOnTheStartDay, Format::ICalendar,
     MEETING_AT_NINE_WITH_ALARM("PT30M"), MEETING_AT_NINE_WITH_ALARM("PT30M"), true},
    {"an alarm after the start moved elsewhere", kOnTheStartDay, Format::ICalendar,
     MEETING_AT_NINE_WITH_ALARM("PT30M"), MEETING_AT_NINE_WITH_ALARM("PT10M"), false},
    {"a to-do's start kept as its day, its alarm at its moment",
     "| Store | `VTODO.DTSTART` | kept as its day | a day |", Format::ICalendar,
     "BEGIN:VTODO\r\nUID:1\r\nSUMMARY:S\r\nDTSTART:20270105T090000Z\r\n"
     "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:A\r\nTRIGGER:-PT1H\r\nEND:VALARM\r\nEND:"
     "VTODO\r\n",
     "BEGIN:VTODO\r\nUID:1\r\nSUMMARY:S\r\nDTSTART;VALUE=DATE:20270105\r\n"
     "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:A\r\nTRIGGER;VALUE=DATE-TIME:"
     "20270105T080000Z\r\n"
     "END:VALARM\r\nEND:VTODO\r\n",
     true},
    {"a to-do's alarm at a time of its own, at the same moment on the phone", kStartAtItsDue,
     Format::ICalendar,
     "BEGIN:VTODO\r\nUID:1\r\nSUMMARY:S\r\nDUE:20270105T170000Z\r\n"
     "BEGIN:VALARM\r\nACTION:AUDIO\r\nTRIGGER;VALUE=DATE-TIME:20270105T150000Z\r\n"
     "END:VALARM\r\nEND:VTODO\r\n",
     "BEGIN:VTODO\r\nSUMMARY:S\r\nDTSTART:20270105T170000Z\r\nDUE:20270105T170000Z\r\n"
     "AALARM:20270105T150000Z;;;\r\nEND:VTODO\r\n",
     true, Format::VCalendar},
    {"a to-do's alarm an hour late", kStartAtItsDue, Format::ICalendar,
     "BEGIN:VTODO\r\nUID:1\r\nSUMMARY:S\r\nDUE:20270105T170000Z\r\n"
     "BEGIN:VALARM\r\nACTION:AUDIO\r\nTRIGGER;VALUE=DATE-TIME:20270105T150000Z\r\n"
     "END:VALARM\r\nEND:VTODO\r\n",
     "BEGIN:VTODO\r\nSUMMARY:S\r\nDTSTART:20270105T170000Z\r\nDUE:20270105T170000Z\r\n"
     "AALARM:20270105T160000Z;;;\r\nEND:VTODO\r\n",
     false, Format::VCalendar},
    {"a name joined into one field, title and suffix left out",
     "| Store | `N.*` | joined into `N.family` | one name |", Format::Card,
     "N:Quill;Ada;Rose;Dr.;PhD\r\nNOTE:kept\r\n", "N:Ada Rose Quill;;;;\r\nNOTE:kept\r\n", true},
    {"a name that a store on the way kept whole",
     "| Store | `N.*` | joined into `N.family` | one name |", Format::Card,
     "N:Quill;Ada;Rose;Dr.;PhD\r\n", "N:Quill;Ada;Rose;Dr.;PhD\r\n", true},
    {"a name joined in another order", "| Store | `N.*` | joined into `N.family` | one name |",
     Format::Card, "N:Quill;Ada;;;\r\n", "N:Quill Ada;;;;\r\n", false},
    {"a name cut short, found by its beginning",
     "| Store | `N.family` | shortened to 11 characters | short |\n"
     "| Store | `NOTE` | shortened to 4 characters | short |",
     Format::Card, "N:Quillington-Smythe;;;;\r\nNOTE:A long note\r\n",
     "N:Quillington;;;;\r\nNOTE:A lo\r\n", true},
    {"a text cut short at another length than the row's",
     "| Store | `NOTE` | shortened to 4 characters | short |", Format::Card, "NOTE:A long note\r\n",
     "NOTE:A long\r\n", false},
    {"a text cut where a letter beyond 16 bits would be split, the letter left out",
     "| Store | `NOTE` | shortened to 4 characters | short |", Format::Card,
     "NOTE:Gon\xF0\x9F\x8E\xB8 on\r\n", "NOTE:Gon\r\n", true},
    {"a text cut to nothing", "| Store | `NOTE` | shortened to 4 characters | short |",
     Format::Card, "NOTE:A long note\r\n", "NOTE:\r\n", false},
    {"a text that is no beginning of its own",
     "| Store | `NOTE` | shortened to 4 characters | short |", Format::Card, "NOTE:A long note\r\n",
     "NOTE:long\r\n", false},
    {"a journal entry cut where the phone's note, its summary and a line end first, ends",
     "| Store | `VJOURNAL.DESCRIPTION` | shortened to 12 characters | short |", Format::ICalendar,
     "BEGIN:VJOURNAL\r\nUID:j\r\nSUMMARY:Diary\r\nDESCRIPTION:Rain all day\r\nEND:VJOURNAL\r\n",
     "BEGIN:VJOURNAL\r\nUID:j\r\nSUMMARY:Diary\r\nDESCRIPTION:Rain a\r\nEND:VJOURNAL\r\n", true},
    {"a journal entry cut at the row's length without its summary",
     "| Store | `VJOURNAL.DESCRIPTION` | shortened to 12 characters | short |", Format::ICalendar,
     "BEGIN:VJOURNAL\r\nUID:j\r\nSUMMARY:Diary\r\nDESCRIPTION:Rain all day long\r\n"
     "END:VJOURNAL\r\n",
     "BEGIN:VJOURNAL\r\nUID:j\r\nSUMMARY:Diary\r\nDESCRIPTION:Rain all day\r\nEND:VJOURNAL\r\n",
     false},
    {"a number as a phone dials it", "| Store | `TEL;*` | kept as the phone dials it | digits |",
     Format::Card, "TEL;TYPE=WORK:+44 (1223) 000-001\r\n", "TEL;TYPE=WORK:+441223000001\r\n", true},
    {"a number with a digit lost", "| Store | `TEL;*` | kept as the phone dials it | digits |",
     Format::Card, "TEL;TYPE=WORK:+44 (1223) 000-001\r\n", "TEL;TYPE=WORK:+44122300001\r\n", false},
    {"a note on one line, a blank for its line end", "| Store | `NOTE` | kept on one line | one |",
     Format::Card, "NOTE:Two\\nlines\r\n", "NOTE:Two lines\r\n", true},
    {"a note that kept its line end", "| Store | `NOTE` | kept on one line | one |", Format::Card,
     "NOTE:Two\\nlines\r\n", "NOTE:Two\\nlines\r\n", true},
    {"a note on one line with a word lost", "| Store | `NOTE` | kept on one line | one |",
     Format::Card, "NOTE:Two\\nlines\r\n", "NOTE:Two\r\n", false},
    {"a modem's number kept as one of no kind where the phone changes the card",
     "| Store | `TEL;MODEM` of a card that the phone changes | kept without those kinds | none |",
     Format::Card, "TEL;TYPE=MODEM:+44 1223 000010\r\n", "TEL:+44 1223 000010\r\n", true},
    {"a modem's number lost where a row keeps it without its kind",
     "| Store | `TEL;MODEM` of a card that the phone changes | kept without those kinds | none |",
     Format::Card, "TEL;TYPE=MODEM:+44 1223 000010\r\n", "", false},
    {"a handle of a kind kept alone", "| Store | `X-AIM;*` | kept without their kinds | none |",
     Format::Card, "X-AIM;TYPE=HOME:WQuarrington\r\n", "X-AIM:WQuarrington\r\n", true},
    {"two middle names kept as one name with the comma", ONE_NAME_ROW, Format::Card,
     "N:Row;Rita;Ottilie,Rose;;\r\n", "N:Row;Rita;Ottilie\\,Rose;;\r\n", true},
    {"two middle names of which one is lost", ONE_NAME_ROW, Format::Card,
     "N:Row;Rita;Ottilie,Rose;;\r\n", "N:Row;Rita;Ottilie;;\r\n", false},
    {"an anniversary that a store on the way drops before another keeps it under another name",
     ANNIVERSARY_ROW "\n| Server | `ANNIVERSARY` | dropped | none |", Format::Card,
     "ANNIVERSARY:2001-02-03\r\n", "", true, Format::Card, "Server"},
    {"an anniversary lost that a store keeps under another name", ANNIVERSARY_ROW, Format::Card,
     "ANNIVERSARY:2001-02-03\r\n", "", false},
    {"an address joined into one line", "| Store | `ADR;*` | joined into `ADR.street` | one line |",
     Format::Card, "ADR;TYPE=HOME:PO 1;;Main St 1;Town;;123;Land\r\n",
     "ADR:;;PO 1\\, Main St 1\\, Town\\, 123\\, Land;;;;\r\n", true},
    {"two addresses of one kind, each joined into its line",
     "| Store | `ADR;*` | joined into `ADR.street` | one line |", Format::Card,
     "ADR;TYPE=WORK:;;Mill Rd 1;Ayr;;;\r\nADR;TYPE=WORK:;;Kiln St 2;Bute;;;\r\n",
     "ADR:;;Kiln St 2\\, Bute;;;;\r\nADR:;;Mill Rd 1\\, Ayr;;;;\r\n", true},
    {"an address joined into one line, cut short and kept as a business one",
     "| Store | `ADR;*` | joined into `ADR.street` | one line |\n"
     "| Store | `ADR` | kept as `ADR;WORK` or dropped | a business one |\n"
     "| Store | `ADR.street` | shortened to 14 characters | short |",
     Format::Card, "ADR;TYPE=HOME:;;Main St 1;Town;;123;Land\r\n",
     "ADR;TYPE=WORK:;;Main St 1\\, Tow;;;;\r\n", true},
    {"an address kept as a business one, cut to no beginning of its own",
     "| Store | `ADR;*` | joined into `ADR.street` | one line |\n"
     "| Store | `ADR` | kept as `ADR;WORK` or dropped | a business one |\n"
     "| Store | `ADR.street` | shortened to 14 characters | short |",
     Format::Card, "ADR;TYPE=HOME:;;Main St 1;Town;;123;Land\r\n",
     "ADR;TYPE=WORK:;;Town\\, 123;;;;\r\n", false},
    {"a general number in a free field of another kind",
     "| Store | `TEL` | kept as `TEL;*` or dropped | free fields |", Format::Card,
     "TEL:+1 2\r\nTEL;TYPE=WORK:+3\r\n", "TEL;TYPE=WORK:+3\r\nTEL;TYPE=HOME:+1 2\r\n", true},
    {"a general number changed in another field",
     "| Store | `TEL` | kept as `TEL;*` or dropped | free fields |", Format::Card, "TEL:+1 2\r\n",
     "TEL;TYPE=HOME:+9\r\n", false},
    {"a fax kept as the store on the way renamed it",
     "| Store | `TEL;FAX;WORK` | kept as `TEL;FAX` or dropped | one fax |\n"
     "| Store | `TEL;FAX` | kept as `TEL;FAX;WORK` or dropped | a business fax |",
     Format::Card, "TEL;TYPE=FAX,WORK:+1\r\n", "TEL;TYPE=FAX:+1\r\n", true},
    {"a home mobile beside a mobile typed as the second home number", HOME_MOBILE_ROW, Format::Card,
     "TEL;TYPE=CELL:+1\r\nTEL;TYPE=CELL,HOME:+2\r\nTEL;TYPE=HOME:+3\r\n",
     "TEL;TYPE=CELL:+1\r\nTEL;TYPE=HOME:+3\r\nTEL;TYPE=HOME:+2\r\n", true, Format::Card, kAsTyped},
    {"a home mobile kept as the one mobile", HOME_MOBILE_ROW, Format::Card,
     "TEL;TYPE=CELL,HOME:+2\r\n", "TEL;TYPE=CELL:+2\r\n", true},
    {"a home number changed beside a home mobile typed as a home number", HOME_MOBILE_ROW,
     Format::Card, "TEL;TYPE=CELL:+1\r\nTEL;TYPE=CELL,HOME:+2\r\nTEL;TYPE=HOME:+3\r\n",
     "TEL;TYPE=CELL:+1\r\nTEL;TYPE=HOME:+4\r\nTEL;TYPE=HOME:+2\r\n", false, Format::Card, kAsTyped},
    {"a home number lost where a home mobile took its place", HOME_MOBILE_ROW, Format::Card,
     "TEL;TYPE=CELL:+1\r\nTEL;TYPE=CELL,HOME:+2\r\nTEL;TYPE=HOME:+3\r\n",
     "TEL;TYPE=CELL:+1\r\nTEL;TYPE=HOME:+2\r\n", false, Format::Card, kAsTyped},
    {"a home mobile typed as a business number", HOME_MOBILE_ROW, Format::Card,
     "TEL;TYPE=CELL:+1\r\nTEL;TYPE=CELL,HOME:+2\r\n", "TEL;TYPE=CELL:+1\r\nTEL;TYPE=WORK:+2\r\n",
     false, Format::Card, kAsTyped},
    {"a home mobile typed as a home number where the two home numbers are taken",
     HOME_MOBILE_ROW "\n| Store | `TEL;HOME#3` | dropped | two home numbers |", Format::Card,
     "TEL;TYPE=CELL:+1\r\nTEL;TYPE=CELL,HOME:+2\r\nTEL;TYPE=HOME:+3\r\nTEL;TYPE=HOME:+4\r\n",
     "TEL;TYPE=CELL:+1\r\nTEL;TYPE=HOME:+3\r\nTEL;TYPE=HOME:+2\r\n", false, Format::Card, kAsTyped},
    {"a home mobile typed as the second of two home numbers",
     HOME_MOBILE_ROW "\n| Store | `TEL;HOME#3` | dropped | two home numbers |", Format::Card,
     "TEL;TYPE=CELL:+1\r\nTEL;TYPE=CELL,HOME:+2\r\nTEL;TYPE=HOME:+3\r\n",
     "TEL;TYPE=CELL:+1\r\nTEL;TYPE=HOME:+3\r\nTEL;TYPE=HOME:+2\r\n", true, Format::Card, kAsTyped},
    {"a home mobile come as a second home number where no user typed it", HOME_MOBILE_ROW,
     Format::Card, "TEL;TYPE=CELL:+1\r\nTEL;TYPE=CELL,HOME:+2\r\nTEL;TYPE=HOME:+3\r\n",
     "TEL;TYPE=CELL:+1\r\nTEL;TYPE=HOME:+3\r\nTEL;TYPE=HOME:+2\r\n", false},
    {"a car phone that the caller lets come as a mobile", kNoRows, Format::Card,
     "TEL;TYPE=CAR:+1\r\n", "TEL;TYPE=CELL:+1\r\n", true, Format::Card, "--allow=TEL;CAR=TEL;CELL"},
    {"a car phone come as a home number where the caller lets it come as a mobile", kNoRows,
     Format::Card, "TEL;TYPE=CAR:+1\r\n", "TEL;TYPE=HOME:+1\r\n", false, Format::Card,
     "--allow=TEL;CAR=TEL;CELL"},
    {"a car phone changed where the caller lets it come as a mobile", kNoRows, Format::Card,
     "TEL;TYPE=CAR:+1\r\n", "TEL;TYPE=CELL:+2\r\n", false, Format::Card,
     "--allow=TEL;CAR=TEL;CELL"},
    {"a car phone lost where the caller lets it come as a mobile", kNoRows, Format::Card,
     "TEL;TYPE=CAR:+1\r\n", "", false, Format::Card, "--allow=TEL;CAR=TEL;CELL"},
    {"a delegated answer that the caller lets go", kNoRows, Format::ICalendar,
     MEETING_OF_TWO(";PARTSTAT=DELEGATED", ";PARTSTAT=ACCEPTED"),
     MEETING_OF_TWO("", ";PARTSTAT=ACCEPTED"), true, Format::ICalendar,
     "--allow=ATTENDEE.PARTSTAT:DELEGATED"},
    {"another answer changed where the caller lets a delegated one go", kNoRows, Format::ICalendar,
     MEETING_OF_TWO(";PARTSTAT=DELEGATED", ";PARTSTAT=ACCEPTED"),
     MEETING_OF_TWO("", ";PARTSTAT=DECLINED"), false, Format::ICalendar,
     "--allow=ATTENDEE.PARTSTAT:DELEGATED"},
    {"another answer lost where the caller lets a delegated one go", kNoRows, Format::ICalendar,
     MEETING_OF_TWO(";PARTSTAT=DELEGATED", ";PARTSTAT=ACCEPTED"), MEETING_OF_TWO("", ""), false,
     Format::ICalendar, "--allow=ATTENDEE.PARTSTAT:DELEGATED"},
    {"a delegated answer come as another that the attendee did not give", kNoRows,
     Format::ICalendar, MEETING_OF_TWO(";PARTSTAT=DELEGATED", ";PARTSTAT=ACCEPTED"),
     MEETING_OF_TWO(";PARTSTAT=ACCEPTED", ";PARTSTAT=ACCEPTED"), false, Format::ICalendar,
     "--allow=ATTENDEE.PARTSTAT:DELEGATED"},
    {"every attendee asked for an answer where the file asked one", kNoRows, Format::ICalendar,
     MEETING_OF_TWO(";RSVP=TRUE", ""), MEETING_OF_TWO(";RSVP=TRUE", ";RSVP=TRUE"), true,
     Format::ICalendar, "--allow=ATTENDEE.RSVP+TRUE"},
    {"every attendee asked for an answer where the file asked none", kNoRows, Format::ICalendar,
     MEETING_OF_TWO("", ""), MEETING_OF_TWO(";RSVP=TRUE", ";RSVP=TRUE"), false, Format::ICalendar,
     "--allow=ATTENDEE.RSVP+TRUE"},
    {"the attendee asked for an answer no longer asked where another is", kNoRows,
     Format::ICalendar, MEETING_OF_TWO(";RSVP=TRUE", ""), MEETING_OF_TWO("", ";RSVP=TRUE"), false,
     Format::ICalendar, "--allow=ATTENDEE.RSVP+TRUE"},
    {"an answer asked of every attendee come as another value", kNoRows, Format::ICalendar,
     MEETING_OF_TWO(";RSVP=TRUE", ""), MEETING_OF_TWO(";RSVP=TRUE", ";RSVP=MAYBE"), false,
     Format::ICalendar, "--allow=ATTENDEE.RSVP+TRUE"},
    {"a confirmed status that the caller lets go", kNoRows, Format::ICalendar,
     EVENT_OF_STATUS("STATUS:CONFIRMED\r\n"), EVENT_OF_STATUS(""), true, Format::ICalendar,
     "--allow=VEVENT.STATUS:CONFIRMED"},
    {"a tentative status lost where the caller lets a confirmed one go", kNoRows, Format::ICalendar,
     EVENT_OF_STATUS("STATUS:TENTATIVE\r\n"), EVENT_OF_STATUS(""), false, Format::ICalendar,
     "--allow=VEVENT.STATUS:CONFIRMED"},
    {"an attachment by a web address that the caller lets go beside a file", kNoRows,
     Format::ICalendar, EVENT_OF_STATUS(ATTACHED_ADDRESS ATTACHED_FILE),
     EVENT_OF_STATUS(ATTACHED_FILE), true, Format::ICalendar, "--allow=ATTACH:https://*"},
    {"a file lost where the caller lets attachments by a web address go", kNoRows,
     Format::ICalendar, EVENT_OF_STATUS(ATTACHED_ADDRESS ATTACHED_FILE),
     EVENT_OF_STATUS(ATTACHED_ADDRESS), false, Format::ICalendar, "--allow=ATTACH:https://*"},
    {"a store's own control character between the lines of a street that a row lets go",
     "| Store | `ADR;*` | dropped | none |", Format::Card, STREET_OF_TWO_LINES("\\n"),
     STREET_OF_TWO_LINES("\x01"), false},
    {"a line break of the file kept", kNoRows, Format::Card, STREET_OF_TWO_LINES("\\n"),
     STREET_OF_TWO_LINES("\\n"), true},
    {"a series whose first occurrence is moved, typed as the occurrences that take place", kNoRows,
     Format::ICalendar, SERIES_MOVED_FIRST,
     OCCURRENCE_ON("05") OCCURRENCE_ON("06") OCCURRENCE_ON("07") OCCURRENCE_ON("08")
         MOVED_FIRST_ALONE,
     true, Format::ICalendar, "--as-typed --as-occurrences --allow=VEVENT.EXDATE"},
    {"a series whose first occurrence is moved, typed without its second occurrence", kNoRows,
     Format::ICalendar, SERIES_MOVED_FIRST,
     OCCURRENCE_ON("06") OCCURRENCE_ON("07") OCCURRENCE_ON("08") MOVED_FIRST_ALONE, false,
     Format::ICalendar, "--as-typed --as-occurrences --allow=VEVENT.EXDATE"},
    {"a series of which one occurrence lies in the window, kept as that occurrence", kNoRows,
     Format::ICalendar, SERIES_OF_FIVE, OCCURRENCE_ON("04"), true, Format::ICalendar,
     "--as-typed --as-occurrences --window-end=2027-01-05"},
    {"a series of which one occurrence lies in the window, come as another day", kNoRows,
     Format::ICalendar, SERIES_OF_FIVE, OCCURRENCE_ON("05"), false, Format::ICalendar,
     "--as-typed --as-occurrences --window-end=2027-01-05"},
    {"a series of which two occurrences lie in the window, come as its first alone", kNoRows,
     Format::ICalendar, SERIES_OF_FIVE, OCCURRENCE_ON("04"), false, Format::ICalendar,
     "--as-typed --as-occurrences --window-end=2027-01-06"},
    {"a label whose number came back without its group", UNTIED_LABEL_ROW, Format::Card,
     "item1.TEL:+15550001\r\nitem1.X-ABLabel:Hut\r\n", "TEL:+15550001\r\nitem1.X-ABLabel:Hut\r\n",
     true},
    {"a label whose text changed", UNTIED_LABEL_ROW, Format::Card,
     "item1.TEL:+15550001\r\nitem1.X-ABLabel:Hut\r\n", "TEL:+15550001\r\nitem1.X-ABLabel:Shed\r\n",
     false},
    {"a date of an X- property in the basic form", BASIC_DATE_ROW, Format::Card,
     "X-EVOLUTION-ANNIVERSARY:2004-05-06\r\n", "X-EVOLUTION-ANNIVERSARY:20040506\r\n", true},
    {"a date of an X- property that came as another day", BASIC_DATE_ROW, Format::Card,
     "X-EVOLUTION-ANNIVERSARY:2004-05-06\r\n", "X-EVOLUTION-ANNIVERSARY:20040507\r\n", false},
    {"a series that starts after the window, which no run carries", kNoRows, Format::ICalendar,
     SERIES_OF_FIVE, "", true, Format::ICalendar, "--window-end=2027-01-04"},
    {"a series that starts on the window's last day, lost", kNoRows, Format::ICalendar,
     SERIES_OF_FIVE, "", false, Format::ICalendar, "--window-end=2027-01-05"},
};

INSTANTIATE_TEST_SUITE_P(Rows, TableOfFields, testing::ValuesIn(kCases));

// A value is lost by the store that held it as it went: one that a store keeps under another key
// and leaves out is that store's, though a store before it in the table lets the same key go too,
// one that a store's renaming let go before a later store renamed it again is the first's, and so
// is one that a store held among more values of its key than it keeps before a later store renamed
// it.
TEST(TableOfFieldsBlame, ALossIsTheStoresThatHeldTheValueAsItWent)
{
    const struct
    {
        const char* name;
        const char* rows;
        const char* before;
        const char* after;
        const char* report;
    } cases[] = {
        {"a car phone that the PC takes as a second mobile",
         "| Phone | `TEL;CELL#2` | dropped | one mobile |\n"
         "| PC | `TEL;CAR` | kept as `TEL;CELL` or dropped | no car phone |\n"
         "| PC | `TEL;CELL#2` | dropped | one mobile |\n",
         "TEL;TYPE=CELL:+15550001\r\nTEL;TYPE=CAR:+15550002\r\n", "TEL;TYPE=CELL:+15550001\r\n",
         "TEL;CELL '+15550002' not held by PC (allowed)"},
        {"a car phone that the PC always keeps as a mobile, beside one",
         "| Phone | `TEL;CELL#2` | dropped | one mobile |\n"
         "| PC | `TEL;CAR` | kept as `TEL;CELL` | no car phone |\n"
         "| PC | `TEL;CELL#2` | dropped | one mobile |\n",
         "TEL;TYPE=CELL:+15550001\r\nTEL;TYPE=CAR:+15550002\r\n", "TEL;TYPE=CELL:+15550001\r\n",
         "TEL;CELL '+15550002' not held by PC (allowed)"},
        {"a second fax of a phone that keeps one fax of no kind",
         "| Phone | `TEL;FAX;WORK` and `TEL;FAX;HOME` | kept as `TEL;FAX` or dropped | one fax |\n"
         "| PC | `TEL;FAX` | kept as `TEL;FAX;WORK` or dropped | office and home faxes |\n"
         "| PC | `TEL;FAX;WORK#2` | dropped | one office fax |\n",
         "TEL;TYPE=WORK,FAX:+15550001\r\nTEL;TYPE=HOME,FAX:+15550002\r\n",
         "TEL;TYPE=WORK,FAX:+15550001\r\n", "TEL;FAX;WORK '+15550002' not held by Phone (allowed)"},
        {"a general fax beside a business one on a phone that keeps one fax of no kind",
         "| Phone | `TEL;FAX;WORK` and `TEL;FAX;HOME` | kept as `TEL;FAX` or dropped | one fax |\n"
         "| Phone | `TEL;FAX#2` | dropped | one fax |\n"
         "| PC | `TEL;FAX` | kept as `TEL;FAX;WORK` or dropped | office and home faxes |\n"
         "| PC | `TEL;FAX;WORK#2` | dropped | one office fax |\n",
         "TEL;TYPE=WORK,FAX:+15550001\r\nTEL;TYPE=FAX:+15550002\r\n",
         "TEL;TYPE=WORK,FAX:+15550001\r\n", "TEL;FAX;WORK '+15550002' not held by Phone (allowed)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString table =
            written(u"blame.md"_qs,
                    QByteArray("| Store | Field | Kept | Why |\n|---|---|---|---|\n") + c.rows);
        const QStringList arguments{table, itemFile("blame-before", Format::Card, c.before),
                                    itemFile("blame-after", Format::Card, c.after), u"Phone"_qs,
                                    u"PC"_qs};
        const support::Finished compared = runReader(u"compare.py"_qs, arguments);
        EXPECT_EQ(compared.exitCode, 0)
            << compared.output.constData() << compared.errors.constData();
        EXPECT_TRUE(compared.output.contains(c.report)) << compared.output.constData();
    }
}

// A store that tells a server which properties it keeps, as a SyncML phone does, leaves the
// server every other: its rows speak of those that it declares alone. The loss of one that it does
// not declare is none of its rows' to allow, so that the comparison no longer passes a server that
// lost it, nor a phone whose declaration differs from what its records hold.
TEST(TableOfFieldsDeclared, AStoresRowsSpeakOnlyOfTheFieldsThatItDeclares)
{
    const char* rows = "| Phone | `ROLE` and `X-ABLABEL` | dropped | none |\n";
    const QString before = itemFile("declared-before", Format::Card, "ROLE:Astronomer\r\n");
    const QString after = itemFile("declared-after", Format::Card, "");
    const struct
    {
        const char* declared;
        bool allowed;
    } cases[] = {{"N\nFN\nTEL\n", false}, {"N\nFN\nROLE\n", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.declared);
        const QString declared = written(u"declared.txt"_qs, c.declared);
        const support::Finished compared = runReader(
            u"compare.py"_qs,
            {written(u"declared.md"_qs,
                     QByteArray("| Store | Field | Kept | Why |\n|---|---|---|---|\n") + rows),
             before, after, u"Phone"_qs, u"--declared=Phone="_qs + declared});
        EXPECT_EQ(compared.exitCode, c.allowed ? 0 : 1)
            << compared.output.constData() << compared.errors.constData();
        EXPECT_EQ(compared.output.contains("ROLE missing"), !c.allowed)
            << compared.output.constData();
    }
}

/// The comparison of the items before and after a trip with a table of the rows and the stores
/// that come after them, such as --output= arguments.
support::Finished compareWithRows(const char* rows, const QString& before, const QString& after,
                                  const QStringList& stores)
{
    const QString table =
        written(u"rows-of-case.md"_qs,
                QByteArray("| Store | Field | Kept | Why |\n|---|---|---|---|\n") + rows);
    return runReader(u"compare.py"_qs, QStringList{table, before, after} + stores);
}

/// The comparison with the rows passes and names `report` among what it allows.
void expectAllowed(const char* rows, const QString& before, const QString& after,
                   const QStringList& stores, const char* report)
{
    const support::Finished compared = compareWithRows(rows, before, after, stores);
    EXPECT_EQ(compared.exitCode, 0) << compared.output.constData() << compared.errors.constData();
    EXPECT_TRUE(compared.output.contains(report)) << compared.output.constData();
}

// A phone that keeps a time where the item has a day gives a done to-do due on a day that day's
// midnight on the PC's clock as the time it was done: east of UTC, the day before in UTC.
TEST(TableOfFieldsMade, ADueDayMadeIntoTheTimeItWasDoneIsItsMidnightOnThePcsClock)
{
    const support::PcZone sydney("Australia/Sydney");
    const char* const doneAt[] = {"20270104T130000Z", "20270105T000000Z", "20270105T090000Z"};
    const bool allowed[] = {true, false, false};
    for (int at = 0; at < 3; ++at) {
        SCOPED_TRACE(doneAt[at]);
        const QByteArray after =
            QByteArray("BEGIN:VTODO\r\nUID:1\r\nSUMMARY:S\r\nSTATUS:COMPLETED\r\n"
                       "DUE;VALUE=DATE:20270105\r\nCOMPLETED:")
            + doneAt[at] + "\r\nEND:VTODO\r\n";
        const support::Finished compared = compareWithRows(
            kDoneAtItsDue,
            itemFile("due-day-before", Format::ICalendar,
                     "BEGIN:VTODO\r\nUID:1\r\nSUMMARY:S\r\nSTATUS:COMPLETED\r\n"
                     "DUE;VALUE=DATE:20270105\r\nEND:VTODO\r\n"),
            itemFile("due-day-after", Format::ICalendar, after.constData()), {u"Store"_qs});
        EXPECT_EQ(compared.exitCode, allowed[at] ? 0 : 1)
            << compared.output.constData() << compared.errors.constData();
    }
}

// A store that keeps times on the PC's clock alone gives the second pass of the hour that the clock
// passes twice, 02:30 in Sydney at 16:30 UTC on 3 April 2027, as the first, an hour early, and so
// in a past year by that year's clock; no other time of the clock may come back moved. A caller's
// --allow=FIELD@first-pass, for a window whose user types such a time, lets the field change so and
// no other way, as the row does.
TEST(TableOfFieldsMade, ATimeOnThePcsClockAloneIsTheFirstMomentThatTheClockShowsIt)
{
    const support::PcZone sydney("Australia/Sydney");
    constexpr const char* kClockAlone =
        "| Store | `DTSTART`, `DTEND` | kept as the first moment that the PC's clock shows it | "
        "clock |\n";
    const struct
    {
        const char* name;
        const char* rows;
        QStringList arguments;
    } ways[] = {
        {"the row", kClockAlone, {u"Store"_qs}},
        {"the caller",
         kNoRows,
         {u"--as-typed"_qs, u"--allow=DTSTART@first-pass"_qs, u"--allow=DTEND@first-pass"_qs}},
    };
    const struct
    {
        const char* before;
        const char* after;
        bool allowed;
    } times[] = {
        {"20270403T163000Z", "20270403T153000Z", true},
        {"20270403T153000Z", "20270403T153000Z", true},
        {"20270403T153000Z", "20270403T143000Z", false},
        {"20270403T173000Z", "20270403T163000Z", false},
        {"20270403T163000Z", "20270403T143000Z", false},
        // Sydney's summer time of 2007 ended on 25 March, where today's rules end it on 1 April.
        {"20070324T163000Z", "20070324T153000Z", true},
        {"20070331T163000Z", "20070331T153000Z", false},
    };
    const auto event = [](const char* start) {
        return QByteArray("BEGIN:VEVENT\r\nUID:1\r\nSUMMARY:S\r\nDTSTART:") + start
               + "\r\nEND:VEVENT\r\n";
    };
    for (const auto& way : ways) {
        for (const auto& time : times) {
            SCOPED_TRACE(std::string(way.name) + " " + time.before + " " + time.after);
            const support::Finished compared = compareWithRows(
                way.rows,
                itemFile("clock-before", Format::ICalendar, event(time.before).constData()),
                itemFile("clock-after", Format::ICalendar, event(time.after).constData()),
                way.arguments);
            EXPECT_EQ(compared.exitCode, time.allowed ? 0 : 1)
                << compared.output.constData() << compared.errors.constData();
        }
    }
}

// A row whose fields are those "of a series" holds for a series alone: a series that starts in the
// second pass of Sydney's repeated hour on 4 April 2027 may come at its first, a single entry may
// not.
TEST(TableOfFieldsMade, ARowOfASeriesHoldsForASeriesAlone)
{
    const support::PcZone sydney("Australia/Sydney");
    // The series in UTC repeats on UTC's clock too, which the store does not keep.
    constexpr const char* kSeriesRow =
        "| Store | `DTSTART` and `DTEND` of a series | kept as the first "
        "moment that the PC's clock shows it | clock |\n"
        "| Store | `occurrences;ZONE` | dropped | zone |\n";
    for (const bool series : {true, false}) {
        SCOPED_TRACE(series ? "series" : "single");
        const QByteArray rule = series ? "RRULE:FREQ=WEEKLY;COUNT=3\r\n" : "";
        const auto event = [&](const char* start) {
            return QByteArray("BEGIN:VEVENT\r\nUID:1\r\nSUMMARY:S\r\nDTSTART:") + start + "\r\n"
                   + rule + "END:VEVENT\r\n";
        };
        // The phone repeats the series on the PC's clock, from the first pass of its start.
        const QByteArray after =
            series ? QByteArray("BEGIN:VEVENT\r\nUID:1\r\nSUMMARY:S\r\nDTSTART;TZID=Australia/"
                                "Sydney:20270404T023000\r\n")
                         + rule + "END:VEVENT\r\n"
                   : event("20270403T153000Z");
        const support::Finished compared = compareWithRows(
            kSeriesRow,
            itemFile("series-row-before", Format::ICalendar, event("20270403T163000Z").constData()),
            itemFile("series-row-after", Format::ICalendar, after.constData()), {u"Store"_qs});
        EXPECT_EQ(compared.exitCode, series ? 0 : 1)
            << compared.output.constData() << compared.errors.constData();
    }
}

// A local time of a zone that its clock shows twice is the first of its two moments, as the stores
// read it, and one that its clock skips has the offset in force before the change: 01:30 in New
// York on 29 October 2006 and on 7 November 2027, also where only the file's VTIMEZONE describes
// the zone, and 02:30 on 14 March 2027.
TEST(TableOfFieldsReaders, AZonesTimeThatItsClockShowsTwiceIsTheFirstPass)
{
    const support::PcZone newYork("America/New_York");
    constexpr const char* kEasternZone =
        "BEGIN:VTIMEZONE\r\nTZID:Eastern\r\nBEGIN:STANDARD\r\nDTSTART:20001105T020000\r\n"
        "RRULE:FREQ=YEARLY;BYDAY=1SU;BYMONTH=11\r\nTZOFFSETFROM:-0400\r\nTZOFFSETTO:-0500\r\n"
        "END:STANDARD\r\nBEGIN:DAYLIGHT\r\nDTSTART:20000312T020000\r\n"
        "RRULE:FREQ=YEARLY;BYDAY=2SU;BYMONTH=3\r\nTZOFFSETFROM:-0500\r\nTZOFFSETTO:-0400\r\n"
        "END:DAYLIGHT\r\nEND:VTIMEZONE\r\n";
    const struct
    {
        const char* zone;
        const char* local;
        const char* utc;
        bool same;
    } times[] = {
        {"America/New_York", "20061029T013000", "20061029T053000Z", true},
        {"America/New_York", "20061029T013000", "20061029T063000Z", false},
        {"America/New_York", "20271107T013000", "20271107T053000Z", true},
        {"Eastern", "20271107T013000", "20271107T053000Z", true},
        {"America/New_York", "20270314T023000", "20270314T073000Z", true},
    };
    for (const auto& time : times) {
        SCOPED_TRACE(std::string(time.zone) + " " + time.local + " " + time.utc);
        const QByteArray zoned = QByteArray(kEasternZone) + "BEGIN:VEVENT\r\nUID:1\r\nSUMMARY:S\r\n"
                                 + "DTSTART;TZID=" + time.zone + ':' + time.local
                                 + "\r\nEND:VEVENT\r\n";
        const QByteArray inUtc = QByteArray("BEGIN:VEVENT\r\nUID:1\r\nSUMMARY:S\r\nDTSTART:")
                                 + time.utc + "\r\nEND:VEVENT\r\n";
        const support::Finished compared = compareWithRows(
            kNoRows, itemFile("zoned-before", Format::ICalendar, zoned.constData()),
            itemFile("zoned-after", Format::ICalendar, inUtc.constData()), {u"Store"_qs});
        EXPECT_EQ(compared.exitCode, time.same ? 0 : 1)
            << compared.output.constData() << compared.errors.constData();
    }
}

// Lotus Notes repeats a series by its rule at the start's time of day on the PC's clock: a Berlin
// series at 10:00, 18:00 on Sydney's clock, whose first occurrence on 1 October 2027 is cancelled,
// takes place first on the 3rd at 18:00 of Sydney's summer time, an hour before 10:00 in Berlin,
// and on 1 November, past Berlin's end of summer time, two hours before. A caller's
// --allow=FIELD@first-on-pc-clock lets its start and end come so,
// --allow=occurrences;LATER@on-pc-clock its later occurrences, and neither lets them come at any
// other time.
TEST(TableOfFieldsMade, ASeriesOccurrencesMayComeAtItsStartsTimeOnThePcsClock)
{
    const support::PcZone sydney("Australia/Sydney");
    const QString before = itemFile(
        "clock-series-before", Format::ICalendar,
        "BEGIN:VEVENT\r\nUID:1\r\nSUMMARY:S\r\nDTSTART;TZID=Europe/Berlin:20271001T100000\r\n"
        "DTEND;TZID=Europe/"
        "Berlin:20271001T110000\r\nRRULE:FREQ=MONTHLY;COUNT=5;BYMONTHDAY=1,3,5\r\n"
        "EXDATE;TZID=Europe/Berlin:20271001T100000\r\nEND:VEVENT\r\n");
    const auto listed = [](const char* start, const char* end, const char* later) {
        return QByteArray("BEGIN:VEVENT\r\nUID:1\r\nSUMMARY:S\r\nDTSTART:") + start
               + "\r\nDTEND:" + end + "\r\nRDATE:" + later
               + "\r\nX-KAVREL-LISTED-RULE:FREQ=MONTHLY\\;INTERVAL=1\\;BYMONTHDAY=1\\,3\\,5\r\n"
                 "END:VEVENT\r\n";
    };
    const QStringList allowed{u"--as-typed"_qs, u"--allow=occurrences;LATER@on-pc-clock"_qs,
                              u"--allow=DTSTART@first-on-pc-clock"_qs,
                              u"--allow=DTEND@first-on-pc-clock"_qs};
    constexpr const char* kAtTheirMoments = "20271005T080000Z,20271101T090000Z,20271103T090000Z";
    constexpr const char* kOnThePcsClock = "20271005T070000Z,20271101T070000Z,20271103T070000Z";
    const struct
    {
        const char* name;
        const char* start;
        const char* end;
        const char* later;
        QStringList arguments;
        bool allowed;
    } cases[] = {
        {"at their moments", "20271003T080000Z", "20271003T090000Z", kAtTheirMoments, allowed,
         true},
        {"on the PC's clock", "20271003T070000Z", "20271003T080000Z", kOnThePcsClock, allowed,
         true},
        {"on the PC's clock, not allowed",
         "20271003T070000Z",
         "20271003T080000Z",
         kOnThePcsClock,
         {u"--as-typed"_qs},
         false},
        {"the first two hours early", "20271003T060000Z", "20271003T070000Z", kOnThePcsClock,
         allowed, false},
        {"its end an hour late", "20271003T070000Z", "20271003T090000Z", kOnThePcsClock, allowed,
         false},
        {"November's an hour off", "20271003T070000Z", "20271003T080000Z",
         "20271005T070000Z,20271101T080000Z,20271103T070000Z", allowed, false},
        {"November's at their moments, October's on the PC's clock", "20271003T070000Z",
         "20271003T080000Z", "20271005T070000Z,20271101T090000Z,20271103T090000Z", allowed, false},
        {"the last missing", "20271003T070000Z", "20271003T080000Z",
         "20271005T070000Z,20271101T070000Z", allowed, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const support::Finished compared =
            compareWithRows(kNoRows, before,
                            itemFile("clock-series-after", Format::ICalendar,
                                     listed(c.start, c.end, c.later).constData()),
                            c.arguments);
        EXPECT_EQ(compared.exitCode, c.allowed ? 0 : 1)
            << compared.output.constData() << compared.errors.constData();
        EXPECT_TRUE(compared.errors.isEmpty()) << compared.errors.constData();
    }
}

// The first occurrence that takes place of a Berlin series at 10:00, 04:00 on New York's clock,
// whose first on 29 October 2027 is cancelled, comes on 6 November at 04:00 of New York's summer
// time, an hour before 10:00 in Berlin, which ended its own a week before; New York ends its
// summer time on the 7th. A day after it is 04:00 on the 7th there, 25 hours later; 24 hours,
// or the elapsed time of an end on the next day, 03:00. The first on the PC's clock may end so,
// and not otherwise.
TEST(TableOfFieldsMade, TheFirstOnThePcsClockLastsADayOnTheClockAndHoursInElapsedTime)
{
    const support::PcZone newYork("America/New_York");
    const QStringList allowed{u"--as-typed"_qs, u"--allow=occurrences;LATER@on-pc-clock"_qs,
                              u"--allow=DTSTART@first-on-pc-clock"_qs,
                              u"--allow=DTEND@first-on-pc-clock"_qs};
    constexpr const char* kLasting[] = {"DURATION:P1D", "DURATION:PT24H",
                                        "DTEND;TZID=Europe/Berlin:20271030T100000"};
    const struct
    {
        const char* name;
        const char* lasting;
        const char* end;
        bool allowed;
    } cases[] = {
        {"a day, to 04:00 on the PC's clock", kLasting[0], "20271107T090000Z", true},
        {"a day, 24 hours later", kLasting[0], "20271107T080000Z", false},
        {"24 hours, 24 hours later", kLasting[1], "20271107T080000Z", true},
        {"24 hours, to 04:00 on the PC's clock", kLasting[1], "20271107T090000Z", false},
        {"an end, as long after in elapsed time", kLasting[2], "20271107T080000Z", true},
        {"an end, to 04:00 on the PC's clock", kLasting[2], "20271107T090000Z", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString before =
            itemFile("lasting-before", Format::ICalendar,
                     (QByteArray("BEGIN:VEVENT\r\nUID:1\r\nSUMMARY:S\r\n"
                                 "DTSTART;TZID=Europe/Berlin:20271029T100000\r\n")
                      + c.lasting
                      + "\r\nRRULE:FREQ=MONTHLY;COUNT=4;BYMONTHDAY=29,6\r\n"
                        "EXDATE;TZID=Europe/Berlin:20271029T100000\r\nEND:VEVENT\r\n")
                         .constData());
        const QString after = itemFile(
            "lasting-after", Format::ICalendar,
            (QByteArray("BEGIN:VEVENT\r\nUID:1\r\nSUMMARY:S\r\nDTSTART:20271106T080000Z\r\n"
                        "DTEND:")
             + c.end
             + "\r\nRDATE:20271129T090000Z,20271206T090000Z\r\n"
               "X-KAVREL-LISTED-RULE:FREQ=MONTHLY\\;INTERVAL=1\\;BYMONTHDAY=29\\,6\r\n"
               "END:VEVENT\r\n")
                .constData());
        const support::Finished compared = compareWithRows(kNoRows, before, after, allowed);
        EXPECT_EQ(compared.exitCode, c.allowed ? 0 : 1)
            << compared.output.constData() << compared.errors.constData();
        EXPECT_TRUE(compared.errors.isEmpty()) << compared.errors.constData();
    }
}

// A daily series at 10:00 in Berlin from 29 October 2027, which a store keeps as its occurrences,
// each an entry of its own: the one of a day on the 30th lasts 25 hours, to 10:00 on the 31st past
// the end of summer time, and the one of 24 hours, as every occurrence of an end, 24.
TEST(TableOfFieldsMade, AStoreThatKeepsASeriesAsItsOccurrencesEndsEachAsTheFileDoes)
{
    const support::PcZone berlin("Europe/Berlin");
    const auto occurrence = [](const char* start, const char* end) {
        return QByteArray("BEGIN:VEVENT\r\nUID:1\r\nSUMMARY:S\r\nDTSTART:") + start
               + "\r\nDTEND:" + end + "\r\nEND:VEVENT\r\n";
    };
    const auto occurrences = [&occurrence](const char* secondEnd) {
        return occurrence("20271029T080000Z", "20271030T080000Z")
               + occurrence("20271030T080000Z", secondEnd)
               + occurrence("20271031T090000Z", "20271101T090000Z");
    };
    const struct
    {
        const char* name;
        const char* lasting;
        const char* secondEnd;
        bool allowed;
    } cases[] = {
        {"a day, to 10:00 on the next day", "P1D", "20271031T090000Z", true},
        {"a day, 24 hours later", "P1D", "20271031T080000Z", false},
        {"24 hours, 24 hours later", "PT24H", "20271031T080000Z", true},
        {"24 hours, to 10:00 on the next day", "PT24H", "20271031T090000Z", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString before =
            itemFile("occurrences-before", Format::ICalendar,
                     (QByteArray("BEGIN:VEVENT\r\nUID:1\r\nSUMMARY:S\r\n"
                                 "DTSTART;TZID=Europe/Berlin:20271029T100000\r\nDURATION:")
                      + c.lasting + "\r\nRRULE:FREQ=DAILY;COUNT=3\r\nEND:VEVENT\r\n")
                         .constData());
        const QString after =
            itemFile("occurrences-after", Format::ICalendar, occurrences(c.secondEnd).constData());
        const support::Finished compared =
            compareWithRows(kNoRows, before, after, {u"--as-typed"_qs, u"--as-occurrences"_qs});
        EXPECT_EQ(compared.exitCode, c.allowed ? 0 : 1)
            << compared.output.constData() << compared.errors.constData();
        EXPECT_TRUE(compared.errors.isEmpty()) << compared.errors.constData();
    }
}

// A window that repeats on a list of days takes a series of several occurrences on one day, every
// two hours, as its first that takes place alone. A caller's --allow=occurrences;LATER@first-alone
// lets the later occurrences of such a series go, and of one whose occurrences lie on days of
// their own, every 26 hours, not.
TEST(TableOfFieldsMade, ASeriesOfSeveralOccurrencesOnOneDayMayComeAsItsFirstAlone)
{
    const support::PcZone sydney("Australia/Sydney");
    const QStringList allowed{u"--as-typed"_qs, u"--allow=occurrences;LATER@first-alone"_qs};
    const struct
    {
        const char* name;
        const char* interval;
        /// The start of the first occurrence that takes place, and its end.
        const char* start;
        const char* end;
        QStringList arguments;
        bool allowed;
    } cases[] = {
        {"every two hours", "2", "20271001T100000Z", "20271001T110000Z", allowed, true},
        {"every two hours, not allowed",
         "2",
         "20271001T100000Z",
         "20271001T110000Z",
         {u"--as-typed"_qs},
         false},
        {"every 26 hours", "26", "20271002T100000Z", "20271002T110000Z", allowed, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray series =
            QByteArray("BEGIN:VEVENT\r\nUID:1\r\nSUMMARY:S\r\n"
                       "DTSTART;TZID=Europe/Berlin:20271001T100000\r\n"
                       "DTEND;TZID=Europe/Berlin:20271001T110000\r\nRRULE:FREQ=HOURLY;INTERVAL=")
            + c.interval
            + ";COUNT=3\r\nEXDATE;TZID=Europe/Berlin:20271001T100000\r\nEND:VEVENT\r\n";
        const QByteArray alone = QByteArray("BEGIN:VEVENT\r\nUID:1\r\nSUMMARY:S\r\nDTSTART:")
                                 + c.start + "\r\nDTEND:" + c.end + "\r\nEND:VEVENT\r\n";
        const support::Finished compared = compareWithRows(
            kNoRows, itemFile("first-alone-before", Format::ICalendar, series.constData()),
            itemFile("first-alone-after", Format::ICalendar, alone.constData()), c.arguments);
        EXPECT_EQ(compared.exitCode, c.allowed ? 0 : 1)
            << compared.output.constData() << compared.errors.constData();
        EXPECT_TRUE(compared.errors.isEmpty()) << compared.errors.constData();
    }
}

// A caller's allowance names only the ways of the table that a caller may allow.
TEST(TableOfFieldsMade, ACallersAllowanceOfAnUnknownWayFails)
{
    const QString item =
        itemFile("unknown-way", Format::ICalendar,
                 "BEGIN:VEVENT\r\nUID:1\r\nSUMMARY:S\r\nDTSTART:20270403T163000Z\r\n"
                 "END:VEVENT\r\n");
    const support::Finished compared =
        compareWithRows(kNoRows, item, item, {u"--allow=DTSTART@second-pass"_qs});
    EXPECT_NE(compared.exitCode, 0) << compared.output.constData();
    EXPECT_TRUE(compared.errors.contains("names no effect that a caller may allow"))
        << compared.errors.constData();
}

// A field that stores drop is named as the loss of the first store along the way whose output may
// lack it, whatever the order of the table, as a server that takes back a card that the phone
// changed without what it has no place for, beside the phone that never held it. Where the way is
// not told, it is the loss of the first store of the table that drops it.
TEST(TableOfFieldsBlame, AFieldLostIsTheLossOfTheStoreWhoseOutputFirstLacksIt)
{
    constexpr const char* kBothDrop = "| Phone | `NOTE` | dropped | no place |\n"
                                      "| PC | `NOTE` | dropped | no place |\n";
    const struct
    {
        const char* name;
        const char* from;
        const char* middle;
        const char* report;
    } cases[] = {
        {"the way not told", nullptr, nullptr, "NOTE not held by Phone: [] (allowed)"},
        {"lost by the PC that the items come from", "--from=PC", nullptr,
         "NOTE not held by PC: [] (allowed)"},
        {"kept by the phone, lost by the PC after it", nullptr, "NOTE:mine\r\n",
         "NOTE not held by PC: [] (allowed)"},
        {"lost by the phone before the PC", nullptr, "", "NOTE not held by Phone: [] (allowed)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString after = itemFile("lost-after", Format::Card, "");
        QStringList stores{u"Phone"_qs, u"PC"_qs};
        if (c.from)
            stores << QString::fromLatin1(c.from);
        if (c.middle)
            stores << u"--output=Phone="_qs + itemFile("lost-middle", Format::Card, c.middle)
                   << u"--output=PC="_qs + after;
        expectAllowed(kBothDrop, itemFile("lost-before", Format::Card, "NOTE:mine\r\n"), after,
                      stores, c.report);
    }
}

// A value beyond those that each store keeps of its key is the loss of the first store that held
// more of them: the first along the way, where the way is told, else the first in the table.
TEST(TableOfFieldsBlame, AValueBeyondThoseThatTheStoresKeepIsTheFirstAlongTheWaysLoss)
{
    constexpr const char* kBothKeepOne = "| Phone | `TEL#2` | dropped | one number |\n"
                                         "| PC | `TEL#2` | dropped | one number |\n";
    const struct
    {
        const char* name;
        const char* from;
        const char* report;
    } cases[] = {
        {"the way not told", nullptr, "TEL '+15550002' not held by Phone (allowed)"},
        {"the items come from the PC", "--from=PC", "TEL '+15550002' not held by PC (allowed)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList stores{u"Phone"_qs, u"PC"_qs};
        if (c.from)
            stores << QString::fromLatin1(c.from);
        expectAllowed(kBothKeepOne,
                      itemFile("kept-before", Format::Card, "TEL:+15550001\r\nTEL:+15550002\r\n"),
                      itemFile("kept-after", Format::Card, "TEL:+15550001\r\n"), stores, c.report);
    }
}

// A field that stores write of their own is named as the store's that wrote it: the first along
// the way whose output may hold it, whatever the order of the table. What the store that the items
// come from sent is not seen.
TEST(TableOfFieldsBlame, AFieldWrittenOfItsOwnIsTheStoresWhoseOutputFirstHoldsIt)
{
    constexpr const char* kBothAdd = "| Phone | `NOTE` | added where it has none | own |\n"
                                     "| PC | `NOTE` | added where it has none | own |\n";
    const struct
    {
        const char* name;
        const char* from;
        const char* middle;
        const char* report;
    } cases[] = {
        {"written by the PC after the phone", "", "", "NOTE written by PC: ['mine'] (allowed)"},
        {"written by the phone, kept by the PC", "", "NOTE:mine\r\n",
         "NOTE written by Phone: ['mine'] (allowed)"},
        {"sent by the PC that the items come from, kept by the phone", "--from=PC", "NOTE:mine\r\n",
         "NOTE written by PC: ['mine'] (allowed)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString after = itemFile("written-after", Format::Card, "NOTE:mine\r\n");
        QStringList stores{u"Phone"_qs, u"PC"_qs,
                           u"--output=Phone="_qs
                               + itemFile("written-middle", Format::Card, c.middle),
                           u"--output=PC="_qs + after};
        if (*c.from)
            stores << QString::fromLatin1(c.from);
        expectAllowed(kBothAdd, itemFile("written-before", Format::Card, ""), after, stores,
                      c.report);
    }
}

/// A file that begins with UTF-8's byte-order mark, as some programs write one, is read whole, its
/// first item too, in each of the formats that the readers take.
TEST(TableOfFieldsReaders, ReadAFileThatBeginsWithAByteOrderMarkWhole)
{
    const QByteArray mark = "\xEF\xBB\xBF";
    const QByteArray card21 = "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Row;Rita\r\nEND:VCARD\r\n"
                              "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Lane;Lee\r\nEND:VCARD\r\n";
    const QByteArray card30 = card("N:Row;Rita\r\n") + card("N:Lane;Lee\r\n");
    const char* events = "BEGIN:VEVENT\r\nUID:1\r\nSUMMARY:One\r\nDTSTART:20270105T090000Z\r\n"
                         "END:VEVENT\r\nBEGIN:VEVENT\r\nUID:2\r\nSUMMARY:Two\r\n"
                         "DTSTART:20270106T090000Z\r\nEND:VEVENT\r\n";
    const struct
    {
        const char* name;
        const char* suffix;
        QByteArray items;
    } cases[] = {
        {"vCard 2.1", ".vcf", card21},
        {"vCard 3.0", ".vcf", card30},
        {"vCalendar 1.0", ".vcs", calendar("1.0", events)},
        {"iCalendar 2.0", ".ics", calendar("2.0", events)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString suffix = QString::fromLatin1(c.suffix);
        const QString marked = written(u"marked"_qs + suffix, mark + c.items);
        const QString plain = written(u"plain"_qs + suffix, c.items);
        const support::Finished compared = compareWithRows("", marked, plain, {u"Store"_qs});
        EXPECT_EQ(compared.exitCode, 0)
            << compared.output.constData() << compared.errors.constData();
        EXPECT_TRUE(compared.output.contains("2 item(s) compared, 0 field(s) differ"))
            << compared.output.constData() << compared.errors.constData();
    }
}

// The reader ends an entry of a DURATION as iCalendar does: its days and weeks on the clock of the
// start's zone, so that a day after 10:00 in Berlin on the day before its summer time ends is
// 10:00 there on the next day, a moment 25 hours later, and its hours in elapsed time; a to-do of
// a DURATION is due so. A store that keeps the end in its place keeps that end.
TEST(TableOfFieldsReaders, ADurationOfDaysCountsOnTheClockOfItsStart)
{
    const struct
    {
        const char* name;
        const char* kind;
        const char* start;
        const char* duration;
        /// The end on the clock of Berlin, or of UTC where it ends in Z.
        const char* end;
        bool same;
    } cases[] = {
        {"a day before the end of summer time", "VEVENT", "20271030T100000", "P1D",
         "20271031T100000", true},
        {"a day as 24 hours", "VEVENT", "20271030T100000", "P1D", "20271031T090000", false},
        {"24 hours", "VEVENT", "20271030T100000", "PT24H", "20271031T090000", true},
        {"a day and two hours", "VEVENT", "20271030T100000", "P1DT2H", "20271031T120000", true},
        {"a week across the start of summer time", "VEVENT", "20270322T100000", "P1W",
         "20270329T100000", true},
        {"a day back across it", "VEVENT", "20270329T100000", "-P1D", "20270328T100000", true},
        {"a to-do due a day later", "VTODO", "20271030T100000", "P1D", "20271031T100000", true},
        {"a day in UTC", "VEVENT", "20271030T100000Z", "P1D", "20271031T100000Z", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray kind(c.kind);
        const bool utc = QByteArray(c.start).endsWith('Z');
        const QByteArray zone = utc ? ":" : ";TZID=Europe/Berlin:";
        const QByteArray end = kind == "VTODO" ? "DUE" : "DTEND";
        const QByteArray common =
            "BEGIN:" + kind + "\r\nUID:1\r\nSUMMARY:S\r\nDTSTART" + zone + c.start + "\r\n";
        const QByteArray lasting = common + "DURATION:" + c.duration + "\r\nEND:" + kind + "\r\n";
        const QByteArray ending = common + end + zone + c.end + "\r\nEND:" + kind + "\r\n";
        const support::Finished compared =
            compareWithRows(kNoRows, itemFile("lasting", Format::ICalendar, lasting.constData()),
                            itemFile("ending", Format::ICalendar, ending.constData()), {});
        EXPECT_EQ(compared.exitCode, c.same ? 0 : 1)
            << compared.output.constData() << compared.errors.constData();
        EXPECT_TRUE(compared.errors.isEmpty()) << compared.errors.constData();
    }
}

} // namespace
