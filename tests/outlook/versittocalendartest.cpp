// vCalendar events written into calendar items of the stand-in and read back.

#include "mapifixture.h"

#include "sync/engines/outlook/calendar/calendartoversit.h"
#include "sync/engines/outlook/calendar/versittocalendar.h"
#include "sync/engines/outlook/common/writevalues.h"
#include "sync/engines/outlook/properties/calendarpropertyset.h"

#include "mapi/api/codes.h"
#include "mapi/helper/guarded.h"
#include "mapi/helper/proptags.h"

#include "support/clockchanges.h"
#include "support/pczone.h"

#include "syncmodel/datetime/timezoneinfo.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/objectcodes.h"

#include <QDateTime>
#include <QMap>

namespace outlooktest {
namespace {

using namespace mapi;
using namespace outlook;

using Properties = QMap<QString, QString>;

// Each test writes vCalendar properties into an item of the calendar folder and reads them back
// from the store by the item's id. The message is opened afresh for each read, so a check sees
// what was saved and not what an open message still holds.
class VersitToCalendarTest : public MapiFixture
{
protected:
    void SetUp() override
    {
        MapiFixture::SetUp();
        openFolder(FolderKind::Calendar);
        m_zones.Load();
        // The context takes the plain pointer that m_helper holds at this moment, so it is filled
        // last, after the base set-up and the opening of the folder.
        m_context = {m_helper.get(), &m_zones, 5, &m_set};
    }

    static std::unique_ptr<syncmodel::CEntry> event(const Properties& properties)
    {
        return entryWith(syncmodel::kVEvent, properties);
    }

    platform::ComponentPtr<IMessage> open(const syncmodel::CByteStream& id)
    {
        platform::ComponentPtr<IMessage> message;
        EXPECT_EQ(m_helper->OpenEntry(id, message), S_OK);
        // The tags of named properties are given out by the store, so the set has to learn them
        // before a caller asks it for a tag. That is why storedLong and storedUtc open the item
        // first and call Tag() afterwards.
        EXPECT_GE(m_set.UpdateCalendarPropertyNames(message.get(), m_helper.get(), 5), 0);
        return message;
    }

    /// Writes the event into a new item, or the item of `id`; the item's id, empty when the
    /// item was not stored.
    syncmodel::CByteStream write(const Properties& properties, std::int16_t dataType,
                                 HRESULT* result = nullptr, const syncmodel::CByteStream& id = {})
    {
        platform::ComponentPtr<IMessage> message;
        // An empty id stands for a new item, and the same test is handed on to
        // VersitToLocalCalendar below. With an id the properties are a change to what is stored:
        // those that are not named can keep their stored values.
        if (id.IsEmpty()) {
            EXPECT_EQ(m_helper->CreateMessage(message, u"IPM.Appointment"_qs), S_OK);
            EXPECT_GE(m_set.UpdateCalendarPropertyNames(message.get(), m_helper.get(), 5), 0);
        } else {
            message = open(id);
        }
        const HRESULT written = VersitToLocalCalendar(message.get(), event(properties).get(),
                                                      dataType, id.IsEmpty(), true, m_context);
        // A caller that passes `result` judges the code itself. Otherwise a mere success is asked
        // for, and S_FALSE counts as one, so a test that expects an item not to be stored has to
        // pass `result`.
        if (result)
            *result = written;
        else
            EXPECT_GE(written, 0);
        return entryIdOf(message.get());
    }

    Properties read(const syncmodel::CByteStream& id, std::int16_t dataType,
                    const QString& key = {})
    {
        platform::ComponentPtr<IMessage> message = open(id);
        syncmodel::CEntry entry(0, syncmodel::kVEvent);
        EXPECT_GE(LocalToVersitCalendar(message.get(), &entry, dataType, m_context), 0);
        // The entry holds the series by now, and the occurrence is laid over it. Where the
        // occurrence has nothing of its own, the values of the series remain, such as its DTSTART
        // of 4 January for an occurrence whose changes were deleted.
        if (!key.isEmpty()) {
            EXPECT_GE(ConvertToExceptionEntry(message.get(), &entry, key, dataType, m_context), 0);
        }
        // A map lets a test tell a property that is absent from one that is empty, through
        // contains(). Should a name come twice in the entry, the later value replaces the earlier
        // one.
        Properties properties;
        for (int index = 0; index < entry.GetData()->GetCount(); ++index)
            properties.insert(entry.GetData()->GetAt(index)->GetName(),
                              entry.GetData()->GetAt(index)->GetValue());
        return properties;
    }

    std::int32_t storedLong(const syncmodel::CByteStream& id, CalendarProperty property)
    {
        platform::ComponentPtr<IMessage> message = open(id);
        // An SPropTagArray is a count followed by that many tags, so two ULONGs, the count 1 and
        // one tag, can be passed as one.
        ULONG tags[] = {1, m_set.Tag(property, true)};
        ULONG count = 0;
        SPropValue* values = nullptr;
        m_helper->GetEntryProperties(message.get(), reinterpret_cast<SPropTagArray*>(tags), count,
                                     values);
        // Starts at a number that no test here expects. Zero would not do, as it is the right
        // duration of an appointment without an end.
        std::int32_t number = -1;
        m_helper->GetLongValue(values, number);
        m_helper->FreeBuffer(values);
        return number;
    }

    /// A stored time in UTC, as the store shows it; empty where there is none.
    QString storedUtc(const syncmodel::CByteStream& id, CalendarProperty property)
    {
        platform::ComponentPtr<IMessage> message = open(id);
        ULONG tags[] = {1, m_set.Tag(property, true)};
        ULONG count = 0;
        SPropValue* values = nullptr;
        m_helper->GetEntryProperties(message.get(), reinterpret_cast<SPropTagArray*>(tags), count,
                                     values);
        FILETIME time{};
        // The time is taken into a local FILETIME before the buffer is freed, because the values
        // belong to that buffer. The formatting below then needs only the local copy.
        const bool present = m_helper->GetSysTimeValue(values, time) == S_OK;
        m_helper->FreeBuffer(values);
        return present ? dateOf(time).Format() + u'Z' : QString();
    }

    /// A series of ten Monday appointments from 4 January 2027 at 09:00.
    syncmodel::CByteStream writeWeekly()
    {
        return write({{u"SUMMARY"_qs, u"Weekly"_qs},
                      {u"DTSTART"_qs, u"20270104T090000"_qs},
                      {u"DTEND"_qs, u"20270104T100000"_qs},
                      {u"RRULE"_qs, u"W1 MO #10"_qs}},
                     0);
    }

    /// Gives the item an attachment for its changed occurrence that starts at `start` on the
    /// item's clock, which holds the occurrence as an appointment of its own, as Outlook does.
    void attachOccurrence(const syncmodel::CByteStream& id, const QDateTime& start)
    {
        platform::ComponentPtr<IMessage> item = open(id);
        Held<IAttach> attachment;
        ULONG number = 0;
        ASSERT_EQ(item->CreateAttach(nullptr, 0, &number, attachment.out()), S_OK);
        // A FILETIME counts steps of 100 nanoseconds from the start of 1601, so a millisecond is
        // 10000 of them and one second is 10,000,000. Callers give `start` in Qt::UTC as well,
        // which keeps its clock digits from being shifted by the zone of the PC.
        const QDateTime epoch(QDate(1601, 1, 1), QTime(0, 0), Qt::UTC);
        const std::uint64_t ticks = std::uint64_t(epoch.msecsTo(start)) * 10000;
        SPropValue values[2]{};
        values[0].ulPropTag = PR_ATTACH_METHOD;
        values[0].Value.l = std::int32_t(ATTACH_EMBEDDED_MSG);
        values[1].ulPropTag = PR_EXCEPTION_STARTTIME;
        // The low 32 bits come first and the high 32 bits second. The first cast cuts the upper
        // half off, the shift brings it down.
        values[1].Value.ft = {std::uint32_t(ticks), std::uint32_t(ticks >> 32)};
        ASSERT_EQ(attachment->SetProps(2, values, nullptr), S_OK);
        Held<platform::IComponent> object;
        // MAPI_CREATE makes the embedded message, as the new attachment holds none yet, and
        // MAPI_MODIFY lets it be saved.
        ASSERT_EQ(attachment->OpenProperty(PR_ATTACH_DATA_OBJ, IMessage::kInterfaceId, 0,
                                           MAPI_CREATE | MAPI_MODIFY, object.out()),
                  S_OK);
        auto* embedded = static_cast<IMessage*>(object->queryInterface(IMessage::kInterfaceId));
        // Saved from the inside out: the embedded message into the attachment, the attachment into
        // the item, the item into the store. An outer object saved earlier would miss what is
        // saved into it afterwards.
        ASSERT_EQ(embedded->SaveChanges(0), S_OK);
        ASSERT_EQ(attachment->SaveChanges(0), S_OK);
        ASSERT_EQ(item->SaveChanges(0), S_OK);
    }

    CCalendarPropertySet m_set;
    syncmodel::CTimeZoneInfoHelper m_zones;
    // Borrows the helper, the zones and the property set and owns none of them. A test that points
    // `zones` at a helper of its own has to put &m_zones back before that helper goes out of
    // scope.
    CalendarContext m_context;
};

TEST_F(VersitToCalendarTest, AnAppointmentWithoutEndEndsAtItsStart)
{
    // The line break in the subject is there on purpose: CR and LF together come back as a single
    // blank, since a subject is one line.
    const syncmodel::CByteStream id =
        write({{u"SUMMARY"_qs, u"Call\r\nback"_qs}, {u"DTSTART"_qs, u"20300115T100000"_qs}}, 0);
    EXPECT_EQ(storedLong(id, kCalDuration), 0);
    const Properties back = read(id, 0);
    EXPECT_EQ(back.value(u"SUMMARY"_qs), u"Call back"_qs);
    EXPECT_EQ(back.value(u"DTSTART"_qs), u"20300115T100000"_qs);
    EXPECT_EQ(back.value(u"DTEND"_qs), u"20300115T100000"_qs);
    EXPECT_EQ(back.value(u"STATUS"_qs), u"CONFIRMED"_qs);
    // A new item without alarm has its reminder off.
    EXPECT_FALSE(back.contains(u"AALARM"_qs));
    // The lead time is stored even though the reminder is off, so a stored number of minutes alone
    // does not mean that there is an alarm.
    EXPECT_EQ(storedLong(id, kCalReminderDelta), 15);
}

TEST_F(VersitToCalendarTest, ATimeInTheHourThatThePcsClockRepeatsKeepsItsMoment)
{
    for (const support::TimesInTheRepeatedHour& times : support::kTimesInTheRepeatedHour) {
        // The PC's zone is changed before Load(), so that the helper is loaded with the PC already
        // in that zone. The fixture's own m_zones was loaded earlier, in SetUp, and does not serve
        // here.
        const support::PcZone zone(times.zone);
        SCOPED_TRACE(std::string(times.zone) + " " + QString::fromUtf16(times.start).toStdString());
        syncmodel::CTimeZoneInfoHelper zones;
        zones.Load();
        m_context.zones = &zones;
        const QString start = QString::fromUtf16(times.pcStart);
        const QString end = QString::fromUtf16(times.pcEnd);
        const syncmodel::CByteStream id =
            write({{u"SUMMARY"_qs, u"Meeting"_qs}, {u"DTSTART"_qs, start}, {u"DTEND"_qs, end}}, 0);
        // When clocks go back from 02:00 to 01:00, 01:30 comes twice, and its digits alone fit two
        // moments an hour apart. Start and end must both return exactly as they were given.
        const Properties back = read(id, 0);
        EXPECT_EQ(back.value(u"DTSTART"_qs), start);
        EXPECT_EQ(back.value(u"DTEND"_qs), end);
        // Put back inside the loop, because `zones` ends with each round and the context would
        // otherwise keep a pointer to a helper that is gone.
        m_context.zones = &m_zones;
    }
}

TEST_F(VersitToCalendarTest, AnAllDayEventCoversItsDays)
{
    // The time of day in DTSTART is dropped, and DTEND names the last day covered. So 15 January
    // to 15 January is one whole day, held from midnight to midnight as 1440 minutes, and it reads
    // back with the same day at both ends.
    const syncmodel::CByteStream id = write({{u"DTSTART"_qs, u"20300115T083000"_qs},
                                             {u"DTEND"_qs, u"20300115T000000"_qs},
                                             {u"STATUS"_qs, u"tentative"_qs}},
                                            1);
    EXPECT_EQ(storedLong(id, kCalDuration), 1440);
    EXPECT_EQ(storedLong(id, kCalBusyStatus), 2);
    const Properties back = read(id, 1);
    EXPECT_EQ(back.value(u"DTSTART"_qs), u"20300115T000000"_qs);
    EXPECT_EQ(back.value(u"DTEND"_qs), u"20300115T000000"_qs);
}

/// An all-day event of a past year whose summer time the zone's rules of today reckon otherwise
/// is held from the PC's midnight of that year, and comes back on its day.
TEST_F(VersitToCalendarTest, APastYearsAllDayEventKeepsItsDay)
{
    // In each row the rules of today would be an hour off. New York's midnight of 1 November 2006
    // was 05:00 UTC, as summer time had ended, where today's rules give 04:00; for Phoenix in July
    // 1967 it was 06:00 instead of 07:00. The end is the midnight after the day.
    const struct
    {
        const char* zone;
        const char16_t* day;
        const char16_t* startUtc;
        const char16_t* endUtc;
    } days[] = {{"America/New_York", u"20061101T000000", u"20061101T050000Z", u"20061102T050000Z"},
                {"Australia/Sydney", u"19610228T000000", u"19610227T140000Z", u"19610228T140000Z"},
                {"Europe/Moscow", u"20120615T000000", u"20120614T200000Z", u"20120615T200000Z"},
                {"America/Phoenix", u"19670715T000000", u"19670715T060000Z", u"19670716T060000Z"}};
    for (const auto& given : days) {
        const support::PcZone zone(given.zone);
        SCOPED_TRACE(given.zone);
        syncmodel::CTimeZoneInfoHelper zones;
        zones.Load();
        m_context.zones = &zones;
        const QString day = QString::fromUtf16(given.day);
        // The same day is given as start and end, which makes a single day; the stored end
        // therefore lies 24 hours after the stored start.
        const syncmodel::CByteStream id = write({{u"DTSTART"_qs, day}, {u"DTEND"_qs, day}}, 1);
        EXPECT_EQ(storedUtc(id, kCalStartWhole).toStdString(),
                  QString::fromUtf16(given.startUtc).toStdString());
        EXPECT_EQ(storedUtc(id, kCalEndWhole).toStdString(),
                  QString::fromUtf16(given.endUtc).toStdString());
        const Properties back = read(id, 1);
        EXPECT_EQ(back.value(u"DTSTART"_qs).toStdString(), day.toStdString());
        EXPECT_EQ(back.value(u"DTEND"_qs).toStdString(), day.toStdString());
        m_context.zones = &m_zones;
    }
}

/// A yearly all-day series of a past year that the profile holds from its midnight by the zone's
/// rules of today, as Outlook's own window or an earlier sync may have stored it, reads on its
/// day; sent back as it reads, its times are unchanged, so it keeps its changed occurrence.
TEST_F(VersitToCalendarTest, AnAnniversaryHeldByTodaysRulesKeepsItsChangedOccurrence)
{
    const support::PcZone zone("Australia/Sydney");
    syncmodel::CTimeZoneInfoHelper zones;
    zones.Load();
    m_context.zones = &zones;
    // The rule repeats each year in February without an end, so the series that begins in 1961
    // still has an occurrence in 2027 for the test to change.
    const syncmodel::CByteStream id = write({{u"SUMMARY"_qs, u"Wedding day"_qs},
                                             {u"DTSTART"_qs, u"19610228T000000"_qs},
                                             {u"DTEND"_qs, u"19610228T000000"_qs},
                                             {u"RRULE"_qs, u"YM1 2 #0"_qs}},
                                            2);
    std::uint32_t warnings = 0;
    // This changed subject is the witness of the test: it would be lost if the later write took
    // the times as new and built the pattern again.
    ASSERT_GE(VersitToLocalException(open(id).get(), event({{u"SUMMARY"_qs, u"Moved"_qs}}).get(),
                                     u"20270228T000000"_qs, 2, warnings, m_context),
              0);
    // Sydney's midnight of 28 February by today's rules, which keep summer time in February.
    {
        platform::ComponentPtr<IMessage> message = open(id);
        SPropValue values[2];
        // Both times move an hour back, from 14:00 to 13:00 UTC, so the event still lasts 24
        // hours. By Sydney's clock of 1961, ten hours ahead, 13:00 UTC is 23:00 on 27 February; a
        // plain conversion would read the event on the day before.
        m_helper->SetSysTimeValue(&values[0], m_set.Tag(kCalStartWhole, true),
                                  fileTimeOf(syncmodel::CDateTime(1961, 2, 27, 13)));
        m_helper->SetSysTimeValue(&values[1], m_set.Tag(kCalEndWhole, true),
                                  fileTimeOf(syncmodel::CDateTime(1961, 2, 28, 13)));
        ASSERT_EQ(m_helper->SetEntryProperties(message.get(), values, 2, nullptr), S_OK);
        ASSERT_EQ(m_helper->SaveChanges(message.get(), true), S_OK);
    }
    const Properties series = read(id, 2);
    EXPECT_EQ(series.value(u"DTSTART"_qs).toStdString(), "19610228T000000");
    EXPECT_EQ(series.value(u"DTEND"_qs).toStdString(), "19610228T000000");

    // What was read goes back unaltered. The dates name the true midnight of 1961 while the item
    // holds the one an hour earlier, and the two have to count as the same day for the occurrence
    // to survive.
    write(series, 2, nullptr, id);
    EXPECT_EQ(read(id, 2, u"20270228T000000"_qs).value(u"SUMMARY"_qs).toStdString(), "Moved");
    m_context.zones = &m_zones;
}

TEST_F(VersitToCalendarTest, DatesOutsideOutlooksRangeStoreNothing)
{
    HRESULT result = S_OK;
    // A FILETIME begins on 1 January 1601, so this is the last day that it cannot hold. The answer
    // is S_FALSE rather than an error, and the message that was created is never saved, which
    // leaves the folder empty.
    const syncmodel::CByteStream id = write({{u"DTSTART"_qs, u"16001231T000000"_qs}}, 0, &result);
    EXPECT_EQ(result, S_FALSE);
    EXPECT_TRUE(listFolder().empty());
    // An event with neither start nor end is turned down in the same way.
    write({{u"SUMMARY"_qs, u"No dates"_qs}}, 0, &result);
    EXPECT_EQ(result, S_FALSE);
    EXPECT_TRUE(listFolder().empty());
}

TEST_F(VersitToCalendarTest, AConfidentialEntryIsKeptPrivate)
{
    // The class that a sync brings, and the one that the appointment gives back.
    const std::pair<QString, QString> classes[] = {{u"PRIVATE"_qs, u"PRIVATE"_qs},
                                                   {u"CONFIDENTIAL"_qs, u"PRIVATE"_qs},
                                                   {u"PUBLIC"_qs, u"PUBLIC"_qs}};
    // CONFIDENTIAL and PRIVATE end up as one stored state, so the finer class cannot be had back
    // from the appointment.
    for (const auto& [written, kept] : classes) {
        const syncmodel::CByteStream id = write({{u"DTSTART"_qs, u"20300115T100000"_qs},
                                                 {u"DTEND"_qs, u"20300115T110000"_qs},
                                                 {u"CLASS"_qs, written}},
                                                0);
        EXPECT_EQ(read(id, 0).value(u"CLASS"_qs), kept) << written.toStdString();
    }
}

TEST_F(VersitToCalendarTest, AlarmsBecomeRemindersBeforeTheStart)
{
    // An alarm is a moment, while a reminder is a number of minutes before the start: 09:45 for a
    // start at 10:00 is 15 minutes. Reading takes them off the start again. The fields after the
    // semicolons, for snooze, repeats and sound, stay empty.
    const syncmodel::CByteStream id = write({{u"DTSTART"_qs, u"20300115T100000"_qs},
                                             {u"DTEND"_qs, u"20300115T110000"_qs},
                                             {u"AALARM"_qs, u"20300115T094500;;;"_qs},
                                             {u"CLASS"_qs, u"PRIVATE"_qs},
                                             {u"LOCATION"_qs, u"Room 4"_qs}},
                                            0);
    const Properties back = read(id, 0);
    EXPECT_EQ(back.value(u"AALARM"_qs), u"20300115T094500;;;"_qs);
    EXPECT_EQ(back.value(u"CLASS"_qs), u"PRIVATE"_qs);
    EXPECT_EQ(back.value(u"LOCATION"_qs), u"Room 4"_qs);

    // In a change, an empty value removes what is stored, and a property that is not named is left
    // alone. That is why the alarm and the place go, while DTEND keeps its 11:00.
    write({{u"AALARM"_qs, u""_qs}, {u"LOCATION"_qs, u""_qs}}, 0, nullptr, id);
    const Properties cleared = read(id, 0);
    EXPECT_FALSE(cleared.contains(u"AALARM"_qs));
    EXPECT_FALSE(cleared.contains(u"LOCATION"_qs));
    EXPECT_EQ(cleared.value(u"DTEND"_qs), u"20300115T110000"_qs);
}

TEST_F(VersitToCalendarTest, AnEventsPriorityIsKeptAsTheImportanceOfItsLevel)
{
    // Nine priorities meet three levels of importance, so the steps take numbers at the edges: 1
    // to 4 come back as 1, 6 to 9 as 9. The middle level gives no priority at all, and neither do
    // 0 and an empty value.
    const struct
    {
        const char* priority;
        const char* back; // the priority that the appointment gives; empty for none
    } cases[] = {{"1", "1"}, {"4", "1"}, {"5", ""}, {"6", "9"}, {"9", "9"}, {"0", ""}, {"", ""}};
    for (const auto& step : cases) {
        SCOPED_TRACE(step.priority);
        const syncmodel::CByteStream id =
            write({{u"DTSTART"_qs, u"20300115T100000"_qs},
                   {u"DTEND"_qs, u"20300115T110000"_qs},
                   {u"PRIORITY"_qs, QString::fromLatin1(step.priority)}},
                  0);
        // value() gives a null string for a missing property, and Qt holds that equal to an empty
        // one, so the rows without a priority need no check of their own.
        EXPECT_EQ(read(id, 0).value(u"PRIORITY"_qs), QString::fromLatin1(step.back));
    }
}

/// A reminder that plays a sound is a sound alarm, one that shows its window alone a display
/// alarm: an AALARM with a DALARM of the same time.
TEST_F(VersitToCalendarTest, AReminderSoundsOrShowsItsWindowAsTheAlarmDid)
{
    const Properties sound{{u"DTSTART"_qs, u"20300115T100000"_qs},
                           {u"DTEND"_qs, u"20300115T110000"_qs},
                           {u"AALARM"_qs, u"20300115T094500;;;"_qs}};
    Properties display = sound;
    display.insert(u"DALARM"_qs, u"20300115T094500;;;"_qs);

    // One item goes from display to sound and back to display, so each change has to undo the kind
    // stored before it. A write that names only AALARM also ends the display alarm, although other
    // properties that are not named stay as they are.
    const syncmodel::CByteStream id = write(display, 0);
    EXPECT_EQ(read(id, 0).value(u"DALARM"_qs), u"20300115T094500;;;"_qs);
    write(sound, 0, nullptr, id);
    const Properties sounding = read(id, 0);
    EXPECT_EQ(sounding.value(u"AALARM"_qs), u"20300115T094500;;;"_qs);
    EXPECT_FALSE(sounding.contains(u"DALARM"_qs));
    write(display, 0, nullptr, id);
    EXPECT_EQ(read(id, 0).value(u"DALARM"_qs), u"20300115T094500;;;"_qs);
}

TEST_F(VersitToCalendarTest, RecurrenceItsOccurrencesAndItsEnd)
{
    const syncmodel::CByteStream id = write({{u"SUMMARY"_qs, u"Weekly"_qs},
                                             {u"DTSTART"_qs, u"20270104T090000"_qs},
                                             {u"DTEND"_qs, u"20270104T100000"_qs},
                                             {u"RRULE"_qs, u"W1 MO #10"_qs},
                                             {u"EXDATE"_qs, u"20270111T090000"_qs}},
                                            0);
    Properties back = read(id, 0);
    // The count comes back as the time of the last occurrence: ten Mondays from 4 January end nine
    // weeks later, on 8 March, at the start time of the series. The deleted 11 January is still
    // one of the ten, so it does not push the end back.
    EXPECT_EQ(back.value(u"RRULE"_qs), u"W1 MO 20270308T090000"_qs);
    EXPECT_EQ(back.value(u"EXDATE"_qs), u"20270111T090000"_qs);
    EXPECT_EQ(storedLong(id, kCalRecurrenceType), 2);

    // One occurrence moves to the afternoon and gets another subject.
    std::uint32_t warnings = 0;
    // The key names the day of the occurrence at midnight, not its start at 09:00. A single
    // occurrence cannot repeat, so its RRULE is passed over with a warning while its subject and
    // times are still written.
    ASSERT_GE(VersitToLocalException(open(id).get(),
                                     event({{u"SUMMARY"_qs, u"Moved"_qs},
                                            {u"DTSTART"_qs, u"20270118T140000"_qs},
                                            {u"DTEND"_qs, u"20270118T150000"_qs},
                                            {u"RRULE"_qs, u"D1 #2"_qs}})
                                         .get(),
                                     u"20270118T000000"_qs, 0, warnings, m_context),
              0);
    EXPECT_EQ(warnings, kOccurrenceRuleIgnored);
    back = read(id, 0);
    // To the series a changed occurrence is a day taken out too, listed by its original start at
    // 09:00 and not by its new one at 14:00.
    EXPECT_EQ(back.value(u"EXDATE"_qs), u"20270111T090000;20270118T090000"_qs);
    const Properties moved = read(id, 0, u"20270118T000000"_qs);
    EXPECT_EQ(moved.value(u"SUMMARY"_qs), u"Moved"_qs);
    EXPECT_EQ(moved.value(u"DTSTART"_qs), u"20270118T140000"_qs);

    // Its changes forgotten, the occurrence stays deleted.
    ASSERT_GE(DeleteOccurrence(open(id).get(), u"20270118T000000"_qs, 0, m_context), 0);
    EXPECT_EQ(read(id, 0).value(u"EXDATE"_qs), u"20270111T090000;20270118T090000"_qs);
    // With the change gone there is nothing to lay over the series, so the read gives the start of
    // its first occurrence.
    EXPECT_EQ(read(id, 0, u"20270118T000000"_qs).value(u"DTSTART"_qs), u"20270104T090000"_qs);

    // An empty rule makes it a single appointment.
    write({{u"RRULE"_qs, u""_qs}, {u"EXDATE"_qs, u"20270125T090000"_qs}}, 0, nullptr, id);
    // The EXDATE sent along with the empty rule has no pattern to apply to, and it is not kept.
    back = read(id, 0);
    EXPECT_FALSE(back.contains(u"RRULE"_qs));
    EXPECT_FALSE(back.contains(u"EXDATE"_qs));
    // Once the item no longer repeats, a change to one occurrence has no place to go. S_FALSE
    // reports that without making it a failure.
    EXPECT_EQ(VersitToLocalException(open(id).get(), event({}).get(), u"20270118T000000"_qs, 0,
                                     warnings, m_context),
              S_FALSE);
}

TEST_F(VersitToCalendarTest, AChangedOccurrenceKeepsItsDescriptionInItsOwnAppointment)
{
    const syncmodel::CByteStream id = writeWeekly();
    std::uint32_t warnings = 0;
    // The item is opened again for each change, so that every change starts from what the one
    // before it has saved.
    const auto change = [&](const QString& key, const Properties& properties) {
        return VersitToLocalException(open(id).get(), event(properties).get(), key, 0, warnings,
                                      m_context);
    };
    // Two occurrences move to the afternoon; Outlook keeps the first as an appointment of its own.
    ASSERT_GE(change(u"20270118T000000"_qs, {{u"DTSTART"_qs, u"20270118T140000"_qs},
                                             {u"DTEND"_qs, u"20270118T150000"_qs}}),
              0);
    ASSERT_GE(change(u"20270125T000000"_qs, {{u"DTSTART"_qs, u"20270125T140000"_qs},
                                             {u"DTEND"_qs, u"20270125T150000"_qs}}),
              0);
    // The attachment carries the changed start of 14:00 and not the original 09:00, so the
    // occurrence has to be moved before it is attached. Qt::UTC only carries the clock digits
    // along unconverted.
    attachOccurrence(id, QDateTime(QDate(2027, 1, 18), QTime(14, 0), Qt::UTC));

    // No times are named this time, so the occurrence has to keep the 14:00 of its first change.
    // The alarm is 15 minutes before that start and not before the 09:00 of the series.
    ASSERT_GE(change(u"20270118T000000"_qs, {{u"DESCRIPTION"_qs, u"Bring the slides"_qs},
                                             {u"LOCATION"_qs, u"Room 4"_qs},
                                             {u"AALARM"_qs, u"20270118T134500;;;"_qs}}),
              0);
    const Properties own = read(id, 0, u"20270118T000000"_qs);
    EXPECT_EQ(own.value(u"DESCRIPTION"_qs), u"Bring the slides"_qs);
    EXPECT_EQ(own.value(u"LOCATION"_qs), u"Room 4"_qs);
    EXPECT_EQ(own.value(u"AALARM"_qs), u"20270118T134500;;;"_qs);
    EXPECT_EQ(own.value(u"DTSTART"_qs), u"20270118T140000"_qs);
    // The description went into the embedded appointment alone; the series, which never had one,
    // must not take it over.
    EXPECT_FALSE(read(id, 0).contains(u"DESCRIPTION"_qs));

    // One without an appointment of its own keeps its place in its exception, and no
    // description.
    ASSERT_GE(change(u"20270125T000000"_qs,
                     {{u"DESCRIPTION"_qs, u"Bring the slides"_qs}, {u"LOCATION"_qs, u"Room 5"_qs}}),
              0);
    // The change succeeds as a whole although its description has no place to be kept, so the lack
    // shows only when the occurrence is read.
    const Properties other = read(id, 0, u"20270125T000000"_qs);
    EXPECT_FALSE(other.contains(u"DESCRIPTION"_qs));
    EXPECT_EQ(other.value(u"LOCATION"_qs), u"Room 5"_qs);
}

TEST_F(VersitToCalendarTest, ASeriesWrittenAgainAsItReadsKeepsItsChangedOccurrences)
{
    const syncmodel::CByteStream id = writeWeekly();
    std::uint32_t warnings = 0;
    ASSERT_GE(VersitToLocalException(open(id).get(),
                                     event({{u"SUMMARY"_qs, u"Moved"_qs},
                                            {u"DTSTART"_qs, u"20270118T140000"_qs},
                                            {u"DTEND"_qs, u"20270118T150000"_qs}})
                                         .get(),
                                     u"20270118T000000"_qs, 0, warnings, m_context),
              0);
    // These properties differ from the ones first written: the rule now ends on a date instead of
    // after ten times, and EXDATE lists 18 January because that occurrence was changed.
    const Properties series = read(id, 0);

    // The series as the phone sends it back: its own rule, times and deleted days.
    write(series, 0, nullptr, id);
    // The whole map is compared, so no property may appear, vanish or alter. The EXDATE for 18
    // January must not be taken as a wish to delete the changed occurrence, which the next check
    // reads.
    EXPECT_EQ(read(id, 0), series);
    EXPECT_EQ(read(id, 0, u"20270118T000000"_qs).value(u"SUMMARY"_qs), u"Moved"_qs);

    // Another rule makes a new pattern: the changed occurrence is gone, its day is no longer
    // deleted.
    Properties monthly = series;
    // Monthly on the 4th, three times, which fits the start on 4 January; only the pattern
    // differs, not the times.
    monthly.insert(u"RRULE"_qs, u"MD1 4 #3"_qs);
    // Left in, the old EXDATE would be sent along with the new rule, and the check below could not
    // tell whether the old pattern's deleted day had been dropped.
    monthly.remove(u"EXDATE"_qs);
    write(monthly, 0, nullptr, id);
    EXPECT_EQ(storedLong(id, kCalRecurrenceType), 3);
    EXPECT_FALSE(read(id, 0).contains(u"EXDATE"_qs));
    // With the changed occurrence gone, the same key finds nothing of its own, so the subject is
    // that of the series.
    EXPECT_EQ(read(id, 0, u"20270118T000000"_qs).value(u"SUMMARY"_qs), u"Weekly"_qs);
}

} // namespace
} // namespace outlooktest
