// Calendar items of the stand-in as vCalendar events, and the changed occurrences of a
// recurring one.

#include "mapifixture.h"
#include "zoneblob.h"

#include "support/pczone.h"

#include "sync/engines/outlook/calendar/calendartoversit.h"
#include "sync/engines/outlook/properties/calendarpropertyset.h"
#include "sync/engines/outlook/recurrence/outlookrepeatwrapper.h"
#include "sync/engines/outlook/recurrence/outlooktimezonewrapper.h"

#include "mapi/helper/proptags.h"

#include "syncmodel/datetime/timezoneinfo.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/objectcodes.h"
#include "syncmodel/vobject/repeat.h"

#include <QMap>

namespace outlooktest {
namespace {

using namespace mapi;
using namespace outlook;

using Properties = QMultiMap<QString, QString>;

// The 100-nanosecond steps from 1 January 1601, where FILETIME begins, to 1 January 1970:
// 11644473600 seconds times 10000000.
constexpr std::int64_t kUnixEpochTicks = 116444736000000000;

// Writes an item with add, then reads it back with convert, which opens it by its identifier, so
// each test sees what the store kept and not the values still in memory. Times go in as UTC and
// come out on the clock of the zones in m_context.
class CalendarToVersitTest : public MapiFixture
{
protected:
    void SetUp() override
    {
        MapiFixture::SetUp();
        openFolder(FolderKind::Calendar);
        m_zones.Load();
        // The context holds plain pointers to the helper, the zones and the property set, so these
        // have to exist first and outlive its use. Loading m_zones again later reaches the context
        // without setting it anew.
        m_context = {m_helper.get(), &m_zones, 5, &m_set};
    }

    FILETIME utcOf(const CDateTime& local)
    {
        CDateTime utc;
        EXPECT_GE(m_zones.LocalToUtc(local, utc, nullptr), 0);
        // One second after the Unix epoch gives 116444736000000000 + 10000000 =
        // 116444736010000000.
        const std::uint64_t ticks = std::uint64_t(kUnixEpochTicks + utc.ToUnixSeconds() * 10000000);
        // FILETIME takes the low 32 bits first and the high 32 bits second. The cast cuts the high
        // part off the first value.
        return {std::uint32_t(ticks), std::uint32_t(ticks >> 32)};
    }

    struct Item
    {
        QString subject;
        CDateTime start;
        CDateTime end;
        // The conversion turns 2 into STATUS CONFIRMED and 1 into TENTATIVE.
        std::int32_t busy = 2;
        // The conversion turns 2 into CLASS PRIVATE and 3 into CONFIDENTIAL.
        std::int32_t sensitivity = 0;
        // Minutes before the start. Left unset, neither the reminder mark nor the minutes are
        // written.
        std::optional<std::int32_t> reminder;
        QString body;
        // Written even when empty, unlike the zone and recurrence structures, so that an empty
        // description can be told from an absent one.
        QString zoneName;
        QByteArray zone;
        QByteArray recurrence;
    };

    syncmodel::CByteStream add(const Item& item)
    {
        platform::ComponentPtr<IMessage> message;
        EXPECT_EQ(m_helper->CreateMessage(message, u"IPM.Appointment"_qs), S_OK);
        EXPECT_GE(m_set.UpdateCalendarPropertyNames(message.get(), m_helper.get(), 5), 0);
        // Seven values are always written; a reminder adds two, a zone one and a recurrence two,
        // twelve at most. Nothing checks the index, so a further property must still fit within
        // the thirteen.
        std::vector<SPropValue> values(13);
        std::size_t count = 0;
        const auto tag = [this](CalendarProperty property) { return m_set.Tag(property, true); };
        m_helper->SetStringValue(&values[count++], tag(kCalSubject), item.subject);
        m_helper->SetSysTimeValue(&values[count++], tag(kCalStartWhole), utcOf(item.start));
        m_helper->SetSysTimeValue(&values[count++], tag(kCalEndWhole), utcOf(item.end));
        m_helper->SetLongValue(&values[count++], tag(kCalBusyStatus), item.busy);
        m_helper->SetLongValue(&values[count++], tag(kCalSensitivity), item.sensitivity);
        m_helper->SetStringValue(&values[count++], tag(kCalBody), item.body);
        m_helper->SetStringValue(&values[count++], tag(kCalTimeZoneDescription), item.zoneName);
        if (item.reminder) {
            m_helper->SetBooleanValue(&values[count++], tag(kCalReminderSet), true);
            m_helper->SetLongValue(&values[count++], tag(kCalReminderDelta), *item.reminder);
        }
        if (!item.zone.isEmpty())
            m_helper->SetBinaryValue(&values[count++], tag(kCalTimeZoneStruct),
                                     syncmodel::CByteStream(item.zone));
        if (!item.recurrence.isEmpty()) {
            m_helper->SetBooleanValue(&values[count++], tag(kCalRecurring), true);
            m_helper->SetBinaryValue(&values[count++], tag(kCalAppointmentRecur),
                                     syncmodel::CByteStream(item.recurrence));
        }
        // Only the first count values are filled, so the size of the vector must not be passed in
        // its place.
        EXPECT_EQ(m_helper->SetEntryProperties(message.get(), values.data(), ULONG(count), nullptr),
                  S_OK);
        EXPECT_EQ(m_helper->SaveChanges(message.get(), true), S_OK);
        return entryIdOf(message.get());
    }

    Properties convert(const syncmodel::CByteStream& id, std::int16_t dataType,
                       const QString& key = {}, HRESULT* result = nullptr)
    {
        platform::ComponentPtr<IMessage> message;
        EXPECT_EQ(m_helper->OpenEntry(id, message), S_OK);
        syncmodel::CEntry entry(0, syncmodel::kVEvent);
        // The series is converted first even when one occurrence is wanted:
        // ConvertToExceptionEntry then changes the same entry into that occurrence. It is skipped
        // if the first step failed.
        HRESULT converted = LocalToVersitCalendar(message.get(), &entry, dataType, m_context);
        if (converted >= 0 && !key.isEmpty())
            converted = ConvertToExceptionEntry(message.get(), &entry, key, dataType, m_context);
        // A caller that passes a result judges the outcome itself. For the others a failure is a
        // failed expectation here.
        if (result)
            *result = converted;
        else
            EXPECT_GE(converted, 0);
        Properties properties;
        // A multimap keeps every property when a name occurs more than once, though value() gives
        // only the one inserted last.
        for (int index = 0; index < entry.GetData()->GetCount(); ++index)
            properties.insert(entry.GetData()->GetAt(index)->GetName(),
                              entry.GetData()->GetAt(index)->GetValue());
        // The UID is not among the entry's data properties, so it is added to the map by hand.
        if (entry.GetUid())
            properties.insert(u"UID"_qs, entry.GetUid()->GetValue());
        return properties;
    }

    CCalendarPropertySet m_set;
    syncmodel::CTimeZoneInfoHelper m_zones;
    CalendarContext m_context;
};

TEST_F(CalendarToVersitTest, AnAppointmentWithItsReminderStatusAndClass)
{
    Item item;
    item.start = CDateTime(2008, 1, 15, 10);
    item.end = CDateTime(2008, 1, 15, 11);
    // Fifteen minutes before 10:00 gives the alarm at 09:45.
    item.reminder = 15;
    item.sensitivity = 3;
    // A body of nothing but white space counts as no body and gives no DESCRIPTION, whereas the
    // empty subject still gives an empty SUMMARY.
    item.body = u"  \r\n "_qs;
    const syncmodel::CByteStream id = add(item);
    const Properties entry = convert(id, 0);
    EXPECT_EQ(entry.value(u"UID"_qs), id.GetHexString());
    EXPECT_EQ(entry.value(u"DTSTART"_qs), u"20080115T100000"_qs);
    EXPECT_EQ(entry.value(u"DTEND"_qs), u"20080115T110000"_qs);
    EXPECT_EQ(entry.value(u"AALARM"_qs), u"20080115T094500;;;"_qs);
    EXPECT_EQ(entry.value(u"STATUS"_qs), u"CONFIRMED"_qs);
    EXPECT_EQ(entry.value(u"CLASS"_qs), u"CONFIDENTIAL"_qs) << "not one that everyone may see";
    // value() gives an empty string for an absent name as well, so presence has to be checked on
    // its own.
    EXPECT_TRUE(entry.contains(u"SUMMARY"_qs));
    EXPECT_EQ(entry.value(u"SUMMARY"_qs), QString());
    EXPECT_FALSE(entry.contains(u"DESCRIPTION"_qs));
    // A zone description that is present but empty names no zone.
    EXPECT_FALSE(entry.contains(u"TZ"_qs));
    EXPECT_FALSE(entry.contains(u"RRULE"_qs));
}

/// Outlook may hold a past year's all-day event from its midnight by the zone's rules of today,
/// where that year's summer time began or ended on other days; the event is on its own day all
/// the same, not at 23:00 on the day before.
TEST_F(CalendarToVersitTest, APastYearsAllDayEventHeldByTodaysRulesIsOnItsDay)
{
    // In New York, 23:00 on 31 October 2006 at -5 is 04:00 UTC on 1 November, which is midnight at
    // -4, the offset that today's rules give that day. Read by the rules of 2006 alone, the event
    // would begin on the day before.
    const struct
    {
        const char* zone;
        CDateTime start; ///< Today's midnight of the day, on the clock of that year.
        const char16_t* day;
    } days[] = {{"America/New_York", CDateTime(2006, 10, 31, 23), u"20061101T000000"},
                {"Australia/Sydney", CDateTime(1961, 2, 27, 23), u"19610228T000000"},
                // Moscow kept +4 in 2012 and Phoenix summer time in 1967, an hour more than today's
                // rules give.
                {"Europe/Moscow", CDateTime(2012, 6, 15, 1), u"20120615T000000"},
                {"America/Phoenix", CDateTime(1967, 7, 15, 1), u"19670715T000000"}};
    for (const auto& given : days) {
        // The PC's zone has to be set before the zones below are loaded, and it holds until the
        // end of this round of the loop.
        const support::PcZone zone(given.zone);
        SCOPED_TRACE(given.zone);
        syncmodel::CTimeZoneInfoHelper zones;
        zones.Load();
        m_context.zones = &zones;
        Item item;
        item.start = given.start;
        item.end = given.start.AddDays(1);
        // Converted as an all-day event, the item ends on its last day, so start and end give the
        // same date although a day lies between the stored times.
        const Properties entry = convert(add(item), 1);
        const std::string day = QString::fromUtf16(given.day).toStdString();
        EXPECT_EQ(entry.value(u"DTSTART"_qs).toStdString(), day);
        EXPECT_EQ(entry.value(u"DTEND"_qs).toStdString(), day);
        // The local zones are destroyed at the end of the round, so the context must not keep
        // pointing to them.
        m_context.zones = &m_zones;
    }
}

TEST_F(CalendarToVersitTest, AnAllDayEventEndsOnItsLastDay)
{
    Item item;
    item.subject = u"Holiday"_qs;
    item.start = CDateTime(2008, 1, 15);
    // The stored end is the midnight after the event. Data type 1 turns it into the last day, the
    // 15th, while type 0 passes the 16th on as it is.
    item.end = CDateTime(2008, 1, 16);
    item.busy = 1;
    item.sensitivity = 2;
    const syncmodel::CByteStream id = add(item);
    EXPECT_EQ(convert(id, 1).value(u"DTEND"_qs), u"20080115T000000"_qs);
    EXPECT_EQ(convert(id, 0).value(u"DTEND"_qs), u"20080116T000000"_qs);
    EXPECT_EQ(convert(id, 1).value(u"STATUS"_qs), u"TENTATIVE"_qs);
    EXPECT_EQ(convert(id, 1).value(u"CLASS"_qs), u"PRIVATE"_qs);
}

// One stored series is converted three times: as a whole, with the key of its moved occurrence,
// and with a key for which no change exists.
TEST_F(CalendarToVersitTest, ARecurringMeetingAndItsMovedOccurrence)
{
    syncmodel::CvRepeat rule;
    rule.Parse(u"W1 MO #10"_qs);
    rule.SetExceptionDates(u"20270111T090000"_qs);
    COutlookRepeatWrapper pattern;
    ASSERT_EQ(
        pattern.VersitToLocalRepeat(rule, CDateTime(2027, 1, 4, 9), CDateTime(2027, 1, 4, 10), 0),
        syncmodel::S_OK);
    CRepeatException moved;
    COutlookRepeatWrapper::DateToMinutes(CDateTime(2027, 1, 18, 9), moved.OriginalStartDate);
    COutlookRepeatWrapper::DateToMinutes(CDateTime(2027, 1, 18, 14), moved.StartDateTime);
    COutlookRepeatWrapper::DateToMinutes(CDateTime(2027, 1, 18, 15), moved.EndDateTime);
    // Only the subject and the reminder are marked as differing. The three times belong to every
    // exception and need no flag.
    moved.OverrideFlags = Override::Subject | Override::Reminder;
    moved.Subject = u"Moved"_qs;
    // The two subjects differ on purpose: the conversion has to give the UTF-16 one, which shows
    // that the extended part was read.
    moved.WideCharSubject = u"Verschoben"_qs;
    // Overrides the series' reminder of ten minutes with none, so the occurrence must come out
    // without an AALARM.
    moved.ReminderSet = 0;
    pattern.AddException(moved, false);
    // With the extended part, which carries the subject in UTF-16.
    pattern.WriterVersion2 = 0x3009;
    QByteArray blob;
    ASSERT_EQ(pattern.WriteBlob(blob), syncmodel::S_OK);

    Item item;
    item.subject = u"Weekly"_qs;
    item.start = CDateTime(2027, 1, 4, 9);
    item.end = CDateTime(2027, 1, 4, 10);
    item.reminder = 10;
    item.zone = berlinZone();
    item.recurrence = blob;
    const syncmodel::CByteStream id = add(item);

    const Properties series = convert(id, 0);
    EXPECT_EQ(series.value(u"TZ"_qs), u"+01"_qs);
    // Summer time begins on 28 March and ends on 31 October 2027, both at 01:00 UTC: 02:00 at +01
    // and 03:00 at +02.
    EXPECT_EQ(series.value(u"DAYLIGHT"_qs),
              u"TRUE;+02;20270328T010000Z;20271031T010000Z;+01;+02"_qs);
    // Ten Mondays end on 8 March at the series' time: the stored end date stands for the count.
    EXPECT_EQ(series.value(u"RRULE"_qs), u"W1 MO 20270308T090000"_qs);
    // The moved Monday is excluded beside the deleted one, at its original start. Otherwise the
    // series would still show it at 09:00 next to the event that stands for it.
    EXPECT_EQ(series.value(u"EXDATE"_qs), u"20270111T090000;20270118T090000"_qs);

    // The occurrence's minutes are Berlin's time: machine time differs by the zones' biases.
    const Properties occurrence = convert(id, 0, u"20270118T000000"_qs);
    EXPECT_FALSE(occurrence.contains(u"RRULE"_qs));
    EXPECT_FALSE(occurrence.contains(u"EXDATE"_qs));
    EXPECT_FALSE(occurrence.contains(u"AALARM"_qs));
    EXPECT_EQ(occurrence.value(u"SUMMARY"_qs), u"Verschoben"_qs);
    CDateTime expected;
    COutlookTimeZoneWrapper berlin;
    berlin.SetBlob(berlinZone());
    // The expected start comes from the same conversion of minutes with Berlin's zone, so the
    // check does not depend on the zone of the machine that runs it.
    COutlookRepeatWrapper::MinutesToDate(moved.StartDateTime, expected, &berlin);
    EXPECT_EQ(occurrence.value(u"DTSTART"_qs), expected.Format());

    // A key without a changed occurrence gives the series without its rule.
    const Properties plain = convert(id, 0, u"20270125T000000"_qs);
    EXPECT_EQ(plain.value(u"DTSTART"_qs), u"20270104T090000"_qs);
    EXPECT_FALSE(plain.contains(u"RRULE"_qs));
}

TEST_F(CalendarToVersitTest, ASeriesOfAnotherZoneRepeatsOnTheDaysOfThePc)
{
    // Tuesdays at 14:00 in New York are Wednesdays at 06:00 in Sydney.
    const support::PcZone sydney("Australia/Sydney");
    // SetUp loaded the zones before the PC was set to Sydney, so they are loaded again. The
    // context points to this same object.
    m_zones.Load();
    syncmodel::CvRepeat rule;
    // The rule and its exception are on New York's clock, while the item's start and end below are
    // on the PC's.
    rule.Parse(u"W1 TU 20270126T140000"_qs);
    rule.SetExceptionDates(u"20270112T140000"_qs);
    COutlookRepeatWrapper pattern;
    ASSERT_EQ(
        pattern.VersitToLocalRepeat(rule, CDateTime(2027, 1, 5, 14), CDateTime(2027, 1, 5, 15), 0),
        syncmodel::S_OK);
    QByteArray blob;
    ASSERT_EQ(pattern.WriteBlob(blob), syncmodel::S_OK);

    Item item;
    item.subject = u"New York weekly"_qs;
    item.start = CDateTime(2027, 1, 6, 6);
    item.end = CDateTime(2027, 1, 6, 7);
    item.zone = newYorkZone();
    item.recurrence = blob;
    const Properties series = convert(add(item), 0);
    EXPECT_EQ(series.value(u"DTSTART"_qs), u"20270106T060000"_qs);
    // 14:00 at -5 is 19:00 UTC, which is 06:00 on the next day at +11. So TU becomes WE, and the
    // end on 26 January at 14:00 becomes 27 January at 06:00.
    EXPECT_EQ(series.value(u"RRULE"_qs), u"W1 WE 20270127T060000"_qs);
    // The exception moves with the rule, from Tuesday the 12th to Wednesday the 13th. Left on New
    // York's day it would match no occurrence.
    EXPECT_EQ(series.value(u"EXDATE"_qs), u"20270113T060000"_qs);
}

TEST_F(CalendarToVersitTest, AnItemWithoutTimesFails)
{
    platform::ComponentPtr<IMessage> message;
    ASSERT_EQ(m_helper->CreateMessage(message, u"IPM.Appointment"_qs), S_OK);
    // The names are resolved first, so that the failure below comes from the missing times and not
    // from unknown tags.
    ASSERT_GE(m_set.UpdateCalendarPropertyNames(message.get(), m_helper.get(), 5), 0);
    syncmodel::CEntry entry(0, syncmodel::kVEvent);
    EXPECT_EQ(LocalToVersitCalendar(message.get(), &entry, 0, m_context), syncmodel::E_FAIL);
    EXPECT_EQ(LocalToVersitCalendar(nullptr, &entry, 0, m_context), syncmodel::E_FAIL);
    // An occurrence needs the series' own times as well, so this step fails for the same message
    // even when it is called on its own.
    EXPECT_EQ(ConvertToExceptionEntry(message.get(), &entry, u"20270118T000000"_qs, 0, m_context),
              syncmodel::E_FAIL);
}

} // namespace
} // namespace outlooktest
