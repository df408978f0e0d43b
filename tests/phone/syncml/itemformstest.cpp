// The forms in which the phone's SyncML client sends and takes its items: to-dos with their
// alarms and repeat rules as vCalendar 1.0 has them, and notes from .vnt files.

#include "phone/api/conversions.h"
#include "support/pczone.h"
#include "support/phone/virtualphone.h"
#include "virtualphone/pellucar/versit/times.h"
#include "virtualphone/pellucar/versit/versit.h"

#include <QJsonObject>

#include <gtest/gtest.h>

using namespace phone;
using namespace virtualphone;

namespace {

CalendarEntry weeklyTodo()
{
    CalendarEntry todo{.type = kEntryTodo};
    todo.start = toDateRecord(QDateTime(QDate(2026, 12, 1), QTime(9, 0), Qt::UTC));
    todo.end = toDateRecord(QDateTime(QDate(2026, 12, 3), QTime(17, 0), Qt::UTC));
    todo.alarmState = kAlarmWithTone;
    todo.alarm = toDateRecord(QDateTime(QDate(2026, 12, 3), QTime(16, 0), Qt::UTC));
    todo.setRule({.type = kRepeatWeekly, .interval = 1, .weekdays = 1 << 1});
    todo.add(field::kSubject, u"Water the plants"_qs);
    todo.add(field::kPriority, 2u);
    todo.add(field::kTodoStatus, 1u);
    return todo;
}

TEST(ItemForms, ATodoTravelsAsAVTodoWithItsAlarmAndRule)
{
    const QByteArray text = versit::writeClassic(weeklyTodo());
    for (const char* line : {"BEGIN:VTODO", "DUE:20261203T170000Z", "AALARM:20261203T160000Z",
                             "STATUS:COMPLETED", "RRULE:W1 TU", "END:VTODO"})
        EXPECT_TRUE(text.contains(line)) << line << " in\n" << text.toStdString();
    // Its state goes in vCalendar's words alone: a server that kept the phone's own number of it
    // would give that back unchanged once the PC's user opened the to-do again.
    EXPECT_FALSE(text.contains("X-KAVREL-STATUS")) << text.toStdString();

    const std::vector<Content> read = versit::readClassic(Kind::CalendarEntry, text);
    ASSERT_EQ(read.size(), 1u);
    const auto& entry = std::get<CalendarEntry>(read[0]);
    const CalendarEntry written = weeklyTodo();
    EXPECT_EQ(entry.type, kEntryTodo);
    EXPECT_EQ(entry.end, written.end);
    EXPECT_EQ(entry.alarm, written.alarm);
    EXPECT_EQ(entry.rule().type, kRepeatWeekly);
    EXPECT_EQ(textOf(entry.fields, field::kSubject), u"Water the plants");
}

TEST(ItemForms, AVTodoWithOnlyADueTimeIsATodo)
{
    const std::vector<Content> read = versit::readClassic(
        Kind::CalendarEntry, "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VTODO\r\nSUMMARY:Renew\r\n"
                             "DUE:20261210T090000Z\r\nEND:VTODO\r\nEND:VCALENDAR\r\n");
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(std::get<CalendarEntry>(read[0]).type, kEntryTodo);
}

TEST(ItemForms, ATodoIsDoneByItsStatusAndByItsTimeOfCompletionOnlyWithoutOne)
{
    struct Case
    {
        const char* lines;
        bool isDone;
    };
    // A server keeps its time of completion when the phone's user opens the to-do again, and may
    // give back the phone's own number beside a status that the PC's user changed since.
    const Case cases[] = {
        {"STATUS:COMPLETED\r\n", true},
        {"COMPLETED:20261209T170000Z\r\n", true},
        {"STATUS:NEEDS ACTION\r\nCOMPLETED:20261209T170000Z\r\n", false},
        {"STATUS:NEEDS ACTION\r\n", false},
        {"X-KAVREL-STATUS:1\r\nSTATUS:NEEDS ACTION\r\n", false},
        {"X-KAVREL-STATUS:0\r\nSTATUS:COMPLETED\r\n", true},
        {"X-KAVREL-STATUS:1\r\n", true},
        {"X-KAVREL-STATUS:0\r\nCOMPLETED:20261209T170000Z\r\n", false},
    };
    for (const Case& c : cases) {
        const QByteArray text = QByteArray("BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VTODO\r\n"
                                           "SUMMARY:Renew\r\nDUE:20261210T090000Z\r\n")
                                + c.lines + "END:VTODO\r\nEND:VCALENDAR\r\n";
        const std::vector<Content> read = versit::readClassic(Kind::CalendarEntry, text);
        ASSERT_EQ(read.size(), 1u) << c.lines;
        const Fields& fields = std::get<CalendarEntry>(read[0]).fields;
        const auto status = std::ranges::find(fields, field::kTodoStatus, &Field::subType);
        EXPECT_EQ(status != fields.end() && std::get<std::uint32_t>(status->value) == 1u, c.isDone)
            << c.lines;
    }
}

TEST(ItemForms, AnAlarmGivenInBothFormsShowsTheEntryOrKeepsTheKindOfThePhonesAlarm)
{
    struct Case
    {
        const char* lines;
        std::uint32_t held;
        std::uint32_t kept;
    };
    // A server writes every alarm in both forms, with its text in each; the PC's side holds an
    // alarm that shows a text so.
    const char* both = "DALARM:20270110T084500Z;;;Time for the review\r\n"
                       "AALARM:20270110T084500Z;;;Time for the review\r\n";
    const Case cases[] = {
        {both, kAlarmSilent, kAlarmSilent},
        {both, kAlarmWithTone, kAlarmWithTone},
        {both, kAlarmNotSet, kAlarmSilent},
        {"AALARM:20270110T084500Z;;;\r\nDALARM:20270110T084500Z;;;\r\n", kAlarmSilent,
         kAlarmSilent},
        // The phone's user moved the alarm on the PC: it is still the phone's alarm.
        {"DALARM:20270110T080000Z;;;\r\nAALARM:20270110T080000Z;;;\r\n", kAlarmSilent,
         kAlarmSilent},
        // Either form alone says what the alarm does.
        {"AALARM:20270110T084500Z;;;\r\n", kAlarmSilent, kAlarmWithTone},
        {"DALARM:20270110T084500Z;;;\r\n", kAlarmWithTone, kAlarmSilent},
        // Two alarms at two times: the phone keeps the audible one, as it is.
        {"DALARM:20270110T080000Z;;;\r\nAALARM:20270110T084500Z;;;\r\n", kAlarmSilent,
         kAlarmWithTone},
    };
    for (const Case& c : cases) {
        const QByteArray text = QByteArray("BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\n"
                                           "SUMMARY:Review\r\nDTSTART:20270110T090000Z\r\n"
                                           "DTEND:20270110T100000Z\r\n")
                                + c.lines + "END:VEVENT\r\nEND:VCALENDAR\r\n";
        CalendarEntry held{.type = kEntryMeeting, .alarmState = c.held};
        if (c.held != kAlarmNotSet)
            held.alarm = toDateRecord(QDateTime(QDate(2027, 1, 10), QTime(8, 45), Qt::UTC));
        const std::optional<Content> read =
            versit::readReplacement(Kind::CalendarEntry, text, Content(held));
        ASSERT_TRUE(read) << c.lines;
        EXPECT_EQ(std::get<CalendarEntry>(*read).alarmState, c.kept) << c.lines;
    }
}

TEST(ItemForms, NotesAreImportedFromVNoteFiles)
{
    const support::VirtualPhone phone;
    phone.importData(u"vnt"_qs,
                     "BEGIN:VNOTE\r\nVERSION:1.1\r\nBODY;ENCODING=QUOTED-PRINTABLE;"
                     "CHARSET=UTF-8:Shopping=0D=0Amilk\r\nEND:VNOTE\r\n"
                     "BEGIN:VNOTE\r\nVERSION:1.1\r\nSUMMARY:Only a summary\r\nEND:VNOTE\r\n");
    const QJsonArray notes = phone.dump(u"notes"_qs);
    ASSERT_EQ(notes.size(), 2);
    EXPECT_EQ(notes[0][u"text"].toString(), u"Shopping\nmilk");
    EXPECT_EQ(notes[1][u"text"].toString(), u"Only a summary");
}

TEST(ItemForms, ASyncedVNoteComesBackAsItsUserWroteIt)
{
    // Lines that say what the summary says, and empty first or middle lines, are the user's own.
    for (const QString& text :
         {u"Shopping\nShopping\nMilk"_qs, u"Shopping\nMilk\nEggs"_qs, u"Shopping"_qs, u"\nMilk"_qs,
          u"Shopping\n\nMilk"_qs, u"Same\nSame"_qs}) {
        const std::optional<Note> read =
            versit::readSyncNote(versit::writeSyncNote({.text = text}));
        ASSERT_TRUE(read) << text.toStdString();
        EXPECT_EQ(read->text.toStdString(), text.toStdString());
    }
    // A server's subject and body, the body's first line the subject again.
    const std::optional<Note> fromServer = versit::readSyncNote(
        "BEGIN:VNOTES\r\nVERSION:1.0\r\nBEGIN:VNOTE\r\nVERSION:1.1\r\nSUMMARY:Shopping\r\n"
        "BODY;ENCODING=QUOTED-PRINTABLE:Shopping=0D=0AMilk\r\nEND:VNOTE\r\nEND:VNOTES\r\n");
    ASSERT_TRUE(fromServer);
    EXPECT_EQ(fromServer->text.toStdString(), "Shopping\nShopping\nMilk");
    // A server's note without a title: its body follows an empty first line.
    const std::optional<Note> untitled =
        versit::readSyncNote("BEGIN:VNOTE\r\nVERSION:1.1\r\nBODY:Milk\r\nEND:VNOTE\r\n");
    ASSERT_TRUE(untitled);
    EXPECT_EQ(untitled->text.toStdString(), "\nMilk");
}

/// The text of the item's one field of that kind.
QString fieldTextOf(const Content& item, std::uint32_t subType)
{
    if (const auto* contact = std::get_if<Contact>(&item))
        return textOf(contact->fields, subType);
    if (const auto* entry = std::get_if<CalendarEntry>(&item))
        return textOf(entry->fields, subType);
    return std::get<Note>(item).text;
}

TEST(ItemForms, AQuotedPrintableLineBreakIsWrittenCrLfAndReadInEitherForm)
{
    const struct
    {
        Kind kind;
        const char* before;
        const char* after;
        std::uint32_t subType;
    } items[] = {
        {Kind::Contact,
         "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Doe;John\r\nNOTE;ENCODING=QUOTED-PRINTABLE:",
         "\r\nEND:VCARD\r\n", field::kNotes},
        {Kind::CalendarEntry,
         "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nDTSTART:20261201T090000Z\r\n"
         "SUMMARY:Lines\r\nDESCRIPTION;ENCODING=QUOTED-PRINTABLE:",
         "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n", field::kDescription},
        {Kind::Note,
         "BEGIN:VNOTE\r\nVERSION:1.1\r\nBODY;ENCODING=QUOTED-PRINTABLE:", "\r\nEND:VNOTE\r\n", 0},
    };
    for (const auto& [kind, before, after, subType] : items) {
        QByteArray first;
        for (const QByteArray value : {"one=0D=0Atwo=0D=0Athree", "one=0Atwo=0Athree"}) {
            const std::vector<Content> read = versit::readClassic(kind, before + value + after);
            ASSERT_EQ(read.size(), 1u) << before;
            const QString lines = fieldTextOf(read[0], subType).replace(u"\r\n"_qs, u"\n"_qs);
            EXPECT_EQ(QString(lines).replace(u'\r', u'\n').count(u'\n'), 2) << value.constData();
            const QByteArray written = versit::writeClassic(read[0]);
            const QByteArray unfolded = QByteArray(written).replace("=\r\n", "");
            EXPECT_TRUE(unfolded.contains("one=0D=0Atwo=0D=0Athree")) << written.toStdString();
            EXPECT_EQ(unfolded.count("=0A"), unfolded.count("=0D=0A")) << written.toStdString();
            if (first.isEmpty())
                first = written;
            EXPECT_EQ(written, first) << "either line break is the same one: " << value.constData();
        }
    }
}

} // namespace

/// vCard 2.1 unfolded by its own rule: the line end goes, the blank after it stays.
QByteArray unfoldedClassic(QByteArray text)
{
    return text.replace("\r\n ", " ").replace("\r\n\t", "\t");
}

TEST(ItemForms, AClassicCardFoldsOnlyAtItsOwnBlanks)
{
    const QString note = u"A note of two hundred characters that inserts nothing before any word "
                         u"and none of them breaks: 12345 stays 12345, and a run of   blanks stays "
                         u"a run, up to the very last word of it, which is here."_qs;
    for (int length = 0; length < 70; ++length) {
        // The postal code falls at every place of the line.
        const QString street = u"Main Street "_qs + QString(length, u'x');
        const QString address = u";;"_qs + street + u";Springfield;;12345;Old Testovia"_qs;
        const QByteArray card =
            "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Doe;John\r\nADR;HOME:" + address.toUtf8()
            + "\r\nNOTE:" + note.toUtf8() + "\r\nEND:VCARD\r\n";
        const std::vector<Content> read = versit::readClassic(Kind::Contact, card);
        ASSERT_EQ(read.size(), 1u);
        const QByteArray written = versit::writeClassic(read[0]);
        // A line is longer than 75 only where the value has no blank to fold at.
        for (const QByteArray& line : written.split('\n')) {
            const bool blankInReach = line.mid(1, 75).contains(' ');
            EXPECT_TRUE(line.size() <= 76 || !blankInReach) << line.toStdString();
        }
        const QByteArray unfolded = unfoldedClassic(written);
        EXPECT_TRUE(unfolded.contains("\r\nNOTE:" + note.toUtf8() + "\r\n"))
            << written.toStdString();
        EXPECT_TRUE(unfolded.contains(";12345;Old Testovia\r\n")) << written.toStdString();
        EXPECT_TRUE(unfolded.contains(street.toUtf8() + ";Springfield;")) << written.toStdString();
        const std::vector<Content> again = versit::readClassic(Kind::Contact, written);
        ASSERT_EQ(again.size(), 1u);
        EXPECT_EQ(versit::writeClassic(again[0]), written);
    }
}

TEST(ItemForms, ALineFoldedAfterAQuotedColonReadsWhole)
{
    // The colon in the quoted parameter is not where the value begins: the kinds after the
    // fold are the number's.
    const QByteArray card = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Doe;John;;;\r\n"
                            "TEL;X-SOURCE=\"urn:example:desk\";TY\r\n PE=CELL:+44 700 100\r\n"
                            "END:VCARD\r\n";
    const std::vector<Content> read = versit::readClassic(Kind::Contact, card);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(textOf(std::get<Contact>(read[0]).fields, field::kGeneralMobile).toStdString(),
              "+44 700 100");
}

TEST(ItemForms, BackslashesAndSemicolonsOfClassicTextReadAsThemselvesAndTravelBack)
{
    // As vCard 2.1 and vCalendar 1.0 text escapes them, plain or quoted-printable; a backslash
    // before any other character is one of the text.
    const QString note = u"one \\ two C:\\new; three, and \\; four"_qs;
    const QByteArray escaped = "one \\ two C:\\new\\; three, and \\\\\\; four";
    const QByteArray quoted = "one \\ two C:\\new\\; three, and \\\\\\; four=0D=0Aend";
    const QByteArray cards[] = {
        "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Doe;John\r\nNOTE:" + escaped + "\r\nEND:VCARD\r\n",
        "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Doe;John\r\nNOTE;ENCODING=QUOTED-PRINTABLE:" + quoted
            + "\r\nEND:VCARD\r\n",
    };
    // The phone keeps a line break of a card as a CR, and one of its calendar as CR LF.
    const QString expected[] = {note, note + u"\rend"_qs};
    const QString description = note + u"\r\nend"_qs;
    for (int i = 0; i < 2; ++i) {
        const std::vector<Content> read = versit::readClassic(Kind::Contact, cards[i]);
        ASSERT_EQ(read.size(), 1u);
        const auto& contact = std::get<Contact>(read[0]);
        EXPECT_EQ(textOf(contact.fields, field::kNotes).toStdString(), expected[i].toStdString())
            << i;
        const QByteArray written = versit::writeClassic(read[0]);
        const std::vector<Content> again = versit::readClassic(Kind::Contact, written);
        ASSERT_EQ(again.size(), 1u);
        EXPECT_EQ(textOf(std::get<Contact>(again[0]).fields, field::kNotes).toStdString(),
                  expected[i].toStdString())
            << written.toStdString();
    }

    const QByteArray event = "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\n"
                             "DTSTART:20261201T090000Z\r\nDTEND:20261201T100000Z\r\n"
                             "SUMMARY:Paths\r\nDESCRIPTION;ENCODING=QUOTED-PRINTABLE:"
                             + quoted + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    const std::vector<Content> entries = versit::readClassic(Kind::CalendarEntry, event);
    ASSERT_EQ(entries.size(), 1u);
    const auto& entry = std::get<CalendarEntry>(entries[0]);
    EXPECT_EQ(textOf(entry.fields, field::kDescription).toStdString(), description.toStdString());
    const std::vector<Content> back =
        versit::readClassic(Kind::CalendarEntry, versit::writeClassic(entries[0]));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(textOf(std::get<CalendarEntry>(back[0]).fields, field::kDescription).toStdString(),
              description.toStdString());
}

/// An alarm that a server gives as a lead before the start rings at the moment it names on the
/// days that the clock changes too: the lead's days count on the phone's clock, its hours in real
/// time. Each entry starts at nine on the first day after a change.
TEST(ItemForms, AnAlarmGivenAsALeadCountsItsDaysOnThePhonesClockAcrossAChangeOfSummerTime)
{
    const struct
    {
        const char* zone;
        const char* start;
        const char* lead;
        QDateTime rings;
    } cases[] = {
        // Berlin: 09:00 summer time, the alarm at 09:00, 08:00 and 08:00 winter time.
        {"Europe/Berlin", "20270328T070000Z", "-P1D", {{2027, 3, 27}, {8, 0}, Qt::UTC}},
        {"Europe/Berlin", "20270328T070000Z", "-PT24H", {{2027, 3, 27}, {7, 0}, Qt::UTC}},
        {"Europe/Berlin", "20270328T070000Z", "-P1DT1H", {{2027, 3, 27}, {7, 0}, Qt::UTC}},
        // 09:00 winter time, the alarm at 09:00, 10:00 and 08:00 summer time.
        {"Europe/Berlin", "20271031T080000Z", "-P1D", {{2027, 10, 30}, {7, 0}, Qt::UTC}},
        {"Europe/Berlin", "20271031T080000Z", "-PT24H", {{2027, 10, 30}, {8, 0}, Qt::UTC}},
        {"Europe/Berlin", "20271031T080000Z", "-P1DT1H", {{2027, 10, 30}, {6, 0}, Qt::UTC}},
        // Sydney: 09:00 standard time, the alarm at 09:00, 10:00 and 08:00 daylight time.
        {"Australia/Sydney", "20270403T230000Z", "-P1D", {{2027, 4, 2}, {22, 0}, Qt::UTC}},
        {"Australia/Sydney", "20270403T230000Z", "-PT24H", {{2027, 4, 2}, {23, 0}, Qt::UTC}},
        {"Australia/Sydney", "20270403T230000Z", "-P1DT1H", {{2027, 4, 2}, {21, 0}, Qt::UTC}},
        // 09:00 daylight time, the alarm at 09:00, 08:00 and 08:00 standard time.
        {"Australia/Sydney", "20271002T220000Z", "-P1D", {{2027, 10, 1}, {23, 0}, Qt::UTC}},
        {"Australia/Sydney", "20271002T220000Z", "-PT24H", {{2027, 10, 1}, {22, 0}, Qt::UTC}},
        {"Australia/Sydney", "20271002T220000Z", "-P1DT1H", {{2027, 10, 1}, {22, 0}, Qt::UTC}},
    };
    for (const auto& c : cases) {
        const support::PcZone zone(c.zone);
        const QByteArray start(c.start);
        const QByteArray lead(c.lead);
        const QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nSUMMARY:Fair\r\n"
                                "DTSTART:"
                                + start + "\r\nDTEND:" + start + "\r\nAALARM:" + lead
                                + ";;;\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
        const std::vector<Content> read = versit::readClassic(Kind::CalendarEntry, text);
        ASSERT_EQ(read.size(), 1u) << text.toStdString();
        EXPECT_EQ(std::get<CalendarEntry>(read[0]).alarm, toDateRecord(c.rings))
            << c.zone << " " << c.lead << " before " << c.start;
    }
}

/// A lead's weeks and days count as days, its hours, minutes and seconds as seconds; one whose
/// numbers or whole length in seconds do not fit in 64 bits is no duration, however a server
/// writes it.
TEST(ItemForms, ALeadThatDoesNotFitIn64BitsIsNoDuration)
{
    constexpr qint64 kMost = std::numeric_limits<qint64>::max();
    const struct
    {
        const char* text;
        std::optional<std::pair<qint64, qint64>> daysAndSeconds;
    } cases[] = {
        {"-PT15M", std::pair{0, -900}},
        {"P1W2DT3H4M5S", std::pair{9, 3 * 3600 + 4 * 60 + 5}},
        {"-P106751991167300DT55807S", std::pair{-106751991167300, -55807}},
        {"PT9223372036854775807S", std::pair{0, kMost}},
        {"-P106751991167300DT55808S", std::nullopt},
        {"P106751991167301D", std::nullopt},
        {"P1317624576693539401W", std::nullopt},
        {"-PT2562047788015216H", std::nullopt},
        {"PT153722867280912931M", std::nullopt},
        {"PT1M9223372036854775807S", std::nullopt},
        {"-PT9223372036854775808S", std::nullopt},
        {"-P99999999999999999999999999D", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<versit::Duration> lead =
            versit::parseDuration(QString::fromLatin1(c.text));
        ASSERT_EQ(lead.has_value(), c.daysAndSeconds.has_value()) << c.text;
        if (lead) {
            EXPECT_EQ(std::pair(lead->days, lead->seconds), *c.daysAndSeconds) << c.text;
        }
    }

    // Such a lead gives the entry no alarm, where it rang at some moment of the overflow.
    const QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nSUMMARY:Fair\r\n"
                            "DTSTART:20270328T070000Z\r\nDTEND:20270328T080000Z\r\n"
                            "AALARM:-P1317624576693539401W;;;\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    const std::vector<Content> read = versit::readClassic(Kind::CalendarEntry, text);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_TRUE(std::get<CalendarEntry>(read[0]).alarm.isEmpty());
}
