#include "itemsupport.h"
#include "phone/versitconverter.h"
#include "support/files.h"
#include "support/pczone.h"
#include "support/process.h"

using namespace itemtests;

namespace {

class Converter : public testing::Test
{
protected:
    template<typename Record>
    QByteArray write(const Content& content)
    {
        return converter.toText(RecordOf<Record>(content).get()).value();
    }

    Contact readCard(const QByteArray& text)
    {
        return sorted(
            copyOf<Contact>(Kind::Contact, *converter.fromText<CA_DATA_CONTACT>(text).value()));
    }

    CalendarEntry readCalendar(const QByteArray& text)
    {
        return copyOf<CalendarEntry>(Kind::CalendarEntry,
                                     *converter.fromText<CA_CALENDAR_ENTRY>(text).value());
    }

    Message readMessage(const QByteArray& text)
    {
        return copyOf<Message>(Kind::TextMessage, *converter.fromText<CA_DATA_MSG>(text).value());
    }

    static QByteArray python(const QString& script, const QByteArray& input = {})
    {
        const auto result = support::runPython(
            "import sys, vobject, datetime\ntext = open(sys.argv[1], encoding='utf-8').read()\n"
                + script,
            {support::writeFile("input", input)});
        EXPECT_EQ(result.exitCode, 0) << result.errors.constData();
        return result.output;
    }

    // Three hours east, so that a time in the wrong zone shows.
    const support::PcZone m_zone{"EAT-3"};
    VersitConverter converter;
};

CalendarEntry meeting()
{
    CalendarEntry entry{.start = at(2026, 3, 10, 8),
                        .end = at(2026, 3, 10, 9, 30),
                        .alarmState = kAlarmWithTone,
                        .alarm = at(2026, 3, 10, 7, 45)};
    // A line of the phone's calendar texts ends with CR LF.
    entry.add(field::kSubject, u"Käynti; C:\\new\r\nEND:VEVENT "_qs.repeated(5));
    entry.add(field::kLocation, u"Room 4B"_qs);
    return entry;
}

TEST_F(Converter, CardKeepsEveryField)
{
    const Contact contact = contactWithEverything();
    EXPECT_EQ(readCard(write<CA_DATA_CONTACT>(contact)), contact);

    for (const std::uint32_t only :
         {field::kCompany, field::kName, field::kFormattedName, field::kPager}) {
        Contact sparse;
        sparse.add(only, u"Smith, Jones"_qs);
        EXPECT_EQ(readCard(write<CA_DATA_CONTACT>(sparse)), sparse) << only;
    }
}

TEST_F(Converter, ReadsAnOldPhonesCard)
{
    const QByteArray card =
        "BEGIN:VCARD\r\nVERSION:2.1\r\n"
        "N;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:M=FCl=\r\nler;J=F6rg\r\n"
        "FN:J\xF6rg M\xFCller\r\nitem1.TEL;PREF;WORK;CELL;VOICE:+1555\r\n"
        "NOTE:see C:\\new\r\n folder\r\nX-UNKNOWN:1\r\nBDAY:19800229\r\nX-NICKNAME:J\r\n"
        "PHOTO;JPEG;BASE64:\r\n QUJD\r\nREVG\r\n\r\nEND:VCARD\r\n";
    Contact expected;
    expected.add(field::kFirstName, u"Jörg"_qs);
    expected.add(field::kLastName, u"Müller"_qs);
    expected.add(field::kBirthday, at(1980, 2, 29));
    expected.add(field::kThumbnail, Picture{{}, "ABCDEF"});
    expected.add(field::kNickname, u"J"_qs);
    expected.add(field::kBusinessMobile, u"+1555"_qs);
    expected.add(field::kNotes, u"see C:\\new folder"_qs);
    EXPECT_EQ(readCard(card), expected);
}

TEST_F(Converter, ReadsANicknameUnderEachOfItsNamesAndWritesItAsNickname)
{
    for (const QByteArray name : {"NICKNAME", "X-NICKNAME", "X-VALTSECONDNAME"}) {
        const QByteArray card =
            "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Doe;Noddy\r\n" + name + ":Noddy\r\nEND:VCARD\r\n";
        Contact expected;
        expected.add(field::kFirstName, u"Noddy"_qs);
        expected.add(field::kLastName, u"Doe"_qs);
        expected.add(field::kNickname, u"Noddy"_qs);
        const Contact read = readCard(card);
        EXPECT_EQ(read, expected) << name.constData();
        EXPECT_TRUE(write<CA_DATA_CONTACT>(read).contains("\r\nNICKNAME:Noddy\r\n"))
            << name.constData();
    }
}

TEST_F(Converter, KeepsTheMiddleNamesThatAVCard30ListsInTheOneFieldOfTheMiddleName)
{
    struct Case
    {
        QByteArray version;
        QByteArray middle;
        QString kept;
    };
    for (const Case& card : {
             Case{"3.0", "Ottilie,Rose", u"Ottilie Rose"_qs},
             Case{"3.0", "Ottilie, Rose,", u"Ottilie Rose"_qs},
             Case{"3.0", "Ottilie\\,Rose", u"Ottilie,Rose"_qs},
             Case{"2.1", "Ottilie,Rose", u"Ottilie,Rose"_qs},
         }) {
        const Contact read =
            readCard("BEGIN:VCARD\r\nVERSION:" + card.version + "\r\nN:Quarrington;Wilhelmina;"
                     + card.middle + ";;\r\nFN:Wilhelmina Quarrington\r\nEND:VCARD\r\n");
        const QByteArray context = card.version + ' ' + card.middle;
        EXPECT_EQ(textOf(read.fields, field::kMiddleName), card.kept) << context.constData();
        EXPECT_EQ(textOf(read.fields, field::kFirstName), u"Wilhelmina"_qs) << context.constData();
    }

    const Contact read =
        readCard("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Quarrington;Wilhelmina;Ottilie,Rose;;\r\n"
                 "FN:Wilhelmina Ottilie Rose Quarrington\r\nEND:VCARD\r\n");
    EXPECT_EQ(read.displayName(), u"Wilhelmina Ottilie Rose Quarrington"_qs);
    EXPECT_TRUE(
        write<CA_DATA_CONTACT>(read).contains("\r\nN:Quarrington;Wilhelmina;Ottilie Rose;;"));
}

TEST_F(Converter, CalendarKeepsTypesAndRules)
{
    const CA_RECURRENCE_RECORD rules[] = {
        {},
        {.type = kRepeatDaily, .interval = 300},
        {.type = kRepeatWeekly, .interval = 2, .weekdays = 0x12},
        {.type = kRepeatMonthly, .interval = 1},
        {.type = kRepeatMonthly, .interval = 3, .weekdays = 2, .weekOfMonth = kLastWeekOfMonth},
        {.type = kRepeatYearly, .interval = 1},
        {.type = kRepeatYearly, .interval = 1, .weekdays = 2, .weekOfMonth = 2}};
    for (const std::uint32_t type : {kEntryMeeting, kEntryBirthday, kEntryMemo, kEntryReminder}) {
        for (const CA_RECURRENCE_RECORD& rule : rules) {
            CalendarEntry entry = meeting();
            entry.type = type;
            entry.setRule(rule);
            if (rule.interval > 1) {
                entry.alarmState = kAlarmSilent;
                entry.recurrenceEnd = at(2030, 1, 1, 8);
                entry.exceptions = {at(2026, 3, 24, 8), at(2026, 4, 7, 8)};
            }
            if (type == kEntryBirthday)
                entry.add(field::kDescription, 1984u);

            const QByteArray text = write<CA_CALENDAR_ENTRY>(entry);
            EXPECT_EQ(readCalendar(text), entry) << text.constData();
            EXPECT_EQ(text.count("END:VEVENT"), 1);
            EXPECT_TRUE(std::ranges::all_of(text, [](char byte) { return byte > 0; }));
        }
    }
}

TEST_F(Converter, ACountOfOccurrencesBecomesAnEnd)
{
    const std::pair<const char*, Date> cases[] = {
        {"D2 #3", at(2026, 3, 14, 5)},
        {"D1", at(2026, 3, 11, 5)},
        {"W2 MO TU #4", at(2026, 4, 6, 5)},
        {"MD1 10 #3", at(2026, 5, 10, 5)},
        {"FREQ=WEEKLY;COUNT=3;BYDAY=TU", at(2026, 3, 24, 5)},
        // The start is the second Tuesday of its month.
        {"MP1 2+ TU #4", at(2026, 6, 9, 5)},
        {"FREQ=MONTHLY;COUNT=3;BYDAY=2TU", at(2026, 5, 12, 5)},
        {"MP2 2+ TU WE #3", at(2026, 5, 12, 5)},
        // April's second Wednesday comes before its second Tuesday.
        {"MP1 2+ TU WE #3", at(2026, 4, 8, 5)},
        {"MP1 1- TU #2", at(2026, 4, 28, 5)},
        {"FREQ=YEARLY;COUNT=2;BYMONTH=3;BYDAY=2TU", at(2027, 3, 9, 5)}};
    for (const auto& [rule, end] : cases) {
        const CalendarEntry entry =
            readCalendar("BEGIN:VCALENDAR\nBEGIN:VEVENT\nDTSTART:20260310T080000\nRRULE:"
                         + QByteArray(rule) + "\nEND:VEVENT\nEND:VCALENDAR");
        EXPECT_EQ(entry.recurrenceEnd, end) << rule;
    }
}

TEST_F(Converter, ASeriesOnAnotherDayOrMonthThanItsStartBeginsOnItsFirstOccurrence)
{
    // The phone repeats by the month on its start's day and by the year in its start's month: a
    // series on the 15th that is written to start on the 3rd holds its first occurrence, on the
    // 15th, as its start, and one in March written to start in January its first in March.
    const struct
    {
        const char* start;
        const char* rule;
        Date first;
        Date firstEnd;
        Date end;
    } cases[] = {
        {"20260303", "MD1 15 #4", at(2026, 3, 15, 5), at(2026, 3, 15, 6, 30), at(2026, 6, 15, 5)},
        {"20260303", "FREQ=MONTHLY;COUNT=4;BYMONTHDAY=15", at(2026, 3, 15, 5),
         at(2026, 3, 15, 6, 30), at(2026, 6, 15, 5)},
        {"20260320", "MD1 15+ #2", at(2026, 4, 15, 5), at(2026, 4, 15, 6, 30), at(2026, 5, 15, 5)},
        {"20260320", "MD2 15+ #2", at(2026, 5, 15, 5), at(2026, 5, 15, 6, 30), at(2026, 7, 15, 5)},
        {"20260203", "MD1 31 #1", at(2026, 3, 31, 5), at(2026, 3, 31, 6, 30), at(2026, 3, 31, 5)},
        {"20260315", "MD1 15 #2", at(2026, 3, 15, 5), at(2026, 3, 15, 6, 30), at(2026, 4, 15, 5)},
        {"20260105", "YM1 3 #2", at(2026, 3, 5, 5), at(2026, 3, 5, 6, 30), at(2027, 3, 5, 5)},
        {"20260105", "FREQ=YEARLY;COUNT=2;BYMONTH=3", at(2026, 3, 5, 5), at(2026, 3, 5, 6, 30),
         at(2027, 3, 5, 5)},
        {"20260405", "YM2 3 #1", at(2028, 3, 5, 5), at(2028, 3, 5, 6, 30), at(2028, 3, 5, 5)},
    };
    for (const auto& [start, rule, first, firstEnd, end] : cases) {
        const QByteArray day(start);
        const CalendarEntry entry =
            readCalendar("BEGIN:VCALENDAR\nBEGIN:VEVENT\nDTSTART:" + day + "T080000\nDTEND:" + day
                         + "T093000\nRRULE:" + QByteArray(rule) + "\nEND:VEVENT\nEND:VCALENDAR");
        EXPECT_EQ(entry.start, first) << rule;
        EXPECT_EQ(entry.end, firstEnd) << rule;
        EXPECT_EQ(entry.recurrenceEnd, end) << rule;
        EXPECT_NE(entry.rule().type, 0u) << rule;
    }
}

TEST_F(Converter, ARuleOnDaysThatThePhoneDoesNotHaveIsRefused)
{
    // The phone keeps one week of a month, the first to the fourth or the last, and repeats
    // monthly on its start's day: the fifth and the second-last week would be held as the last,
    // several weeks as one, the last day or several days as the start's day.
    for (const char* rule :
         {"MP1 2- MO #0", "MP1 5+ MO #0", "MP1 3- TU WE #2", "MP12 5- SU #0", "MP1 1+ MO 3+ MO #0",
          "MD1 1- #0", "MD1 30 31 #0", "FREQ=MONTHLY;BYDAY=-2MO", "FREQ=MONTHLY;BYDAY=5MO",
          "FREQ=MONTHLY;BYDAY=MO;BYSETPOS=-2", "FREQ=MONTHLY;BYMONTHDAY=1,15",
          "FREQ=MONTHLY;BYMONTHDAY=-1", "YM1 3 6 #4", "FREQ=YEARLY;BYMONTH=3,6"}) {
        EXPECT_FALSE(converter.fromText<CA_CALENDAR_ENTRY>(
            "BEGIN:VCALENDAR\nBEGIN:VEVENT\nDTSTART:20260330T080000\nRRULE:" + QByteArray(rule)
            + "\nEND:VEVENT\nEND:VCALENDAR"))
            << rule;
    }
    for (const char* rule : {"MP1 1- MO #0", "MP1 4+ MO #0", "MP1 1- MO 1- FR #0", "MD1 30 #0",
                             "MD1 30+ 20270101T000000", "FREQ=MONTHLY;BYDAY=-1MO",
                             "FREQ=MONTHLY;BYDAY=MO;BYSETPOS=-1"}) {
        EXPECT_EQ(readCalendar("BEGIN:VCALENDAR\nBEGIN:VEVENT\nDTSTART:20260330T080000\nRRULE:"
                               + QByteArray(rule) + "\nEND:VEVENT\nEND:VCALENDAR")
                      .rule()
                      .type,
                  kRepeatMonthly)
            << rule;
    }
}

TEST_F(Converter, MessageKeepsEverything)
{
    for (const std::uint32_t type : {kMessageReceived, kMessageOutgoing}) {
        Message message =
            Message::fromText(u"Date:now\r\nEND:VBODY\n 😀 = "_qs.repeated(9), type, kMessageDraft);
        message.addresses = {{"+1555"}, {"Bäckerei"}};
        message.date = at(2026, 1, 2, 23, 4);
        EXPECT_EQ(readMessage(write<CA_DATA_MSG>(message)), message);
    }

    const QString foreign =
        u"BEGIN:VMSG\nVERSION:1.1\nX-IRMC-STATUS:UNREAD\nX-IRMC-BOX:INBOX\n"
        u"BEGIN:VCARD\nTEL:+1555\nEND:VCARD\nBEGIN:VENV\nBEGIN:VBODY\n"
        u"Date:2.1.2026 13:04:00\nHej då\nsee: you\nEND:VBODY\nEND:VENV\nEND:VMSG\n"_qs;
    Message expected = Message::fromText(u"Hej då\nsee: you"_qs, kMessageReceived, kMessageUnread);
    expected.addresses = {{"+1555"}};
    expected.date = at(2026, 1, 2, 10, 4);
    EXPECT_EQ(readMessage(Message::fromText(foreign, 0, 0).data), expected) << "as UTF-16";
}

TEST_F(Converter, RefusesJunkAndCutTextsAndEmptiesTheRecord)
{
    const QByteArray card = write<CA_DATA_CONTACT>(contactWithEverything()).trimmed();
    for (qsizetype length = card.size() - 1; length >= 0; length -= 997)
        EXPECT_EQ(converter.fromText<CA_DATA_CONTACT>(card.left(length)).error(),
                  ESARV_VERSIT_BAD_DATA);
    EXPECT_FALSE(converter.fromText<CA_DATA_CONTACT>(
        "BEGIN:VCARD\n" + QByteArray("TEL:1\n").repeated(256) + "END:VCARD"));
    EXPECT_FALSE(converter.fromText<CA_CALENDAR_ENTRY>(
        "BEGIN:VCALENDAR\nBEGIN:VEVENT\nEND:VEVENT\nEND:VCALENDAR"));

    MessageAddressRecord callersOwn;
    CA_DATA_MSG record{.addressCount = 1, .addresses = &callersOwn};
    const VersitRecord text{.dataLength = std::uint32_t(card.size()), .data = bytesOf(card)};
    EXPECT_EQ(ConvertFromVersit(kVersitMessage, &text, &record), ESARV_VERSIT_BAD_DATA);
    EXPECT_EQ(record.addresses, nullptr);
    EXPECT_EQ(FreeConverterData(kVersitMessage, &record), SARV_OK);
}

TEST_F(Converter, AgreesWithAnIndependentLibrary)
{
    const Contact contact = contactWithEverything();
    EXPECT_EQ(python("card = vobject.readOne(text)\n"
                     "sys.stdout.buffer.write((card.n.value.given + card.note.value).encode() + "
                     "card.photo.value[:2])",
                     write<CA_DATA_CONTACT>(contact)),
              (textOf(contact.fields, field::kFirstName) + textOf(contact.fields, field::kNotes))
                      .toUtf8()
                      .replace('\r', '\n')
                  + "\xFF\xD8");
    EXPECT_EQ(python("event = vobject.readOne(text, allowQP=True).vevent\n"
                     "print(event.dtstart.value.isoformat(), event.location.value, "
                     "event.summary.value[2:7])",
                     write<CA_CALENDAR_ENTRY>(meeting())),
              "2026-03-10T08:00:00+00:00 Room 4B ynti;\n");

    const Contact read = readCard(python("card = vobject.vCard()\n"
                                         "card.add('n').value = vobject.vcard.Name('Lee', 'Ann')\n"
                                         "card.add('fn').value = 'Ann Lee'\n"
                                         "card.add('note').value = 'one, two;\\nthree' * 9\n"
                                         "print(card.serialize())"));
    EXPECT_EQ(read.fields.size(), 3u);
    EXPECT_EQ(textOf(read.fields, field::kNotes), u"one, two;\rthree"_qs.repeated(9));

    const CalendarEntry entry =
        readCalendar(python("calendar = vobject.iCalendar()\n"
                            "event = calendar.add('vevent')\n"
                            "event.add('summary').value = 'Fair, day 1'\n"
                            "event.add('dtstart').value = datetime.date(2026, 5, 1)\n"
                            "print(calendar.serialize())"));
    EXPECT_EQ(entry.type, kEntryMemo);
    EXPECT_EQ(entry.end, at(2026, 5, 2));
    EXPECT_EQ(textOf(entry.fields, field::kSubject), "Fair, day 1");
}

} // namespace
