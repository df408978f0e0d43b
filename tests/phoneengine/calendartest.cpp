#include "phonefixture.h"

#include "support/clockchanges.h"
#include "support/pczone.h"
#include "support/printers.h"

#include "sync/engines/phone/calendar/calendartext.h"
#include "sync/engines/phone/engine/dates.h"

#include "syncmodel/datetime/isodate.h"
#include "syncmodel/text/datewindow.h"
#include "syncmodel/vobject/data.h"
#include "syncmodel/vobject/objectcodes.h"
#include "syncmodel/vobject/unreadable.h"

#include "phone/api/phoneservers.h"

#include "platform/componentfactory.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>

#include <algorithm>

using namespace syncmodel;
using namespace phoneenginetest;

namespace {

constexpr std::uint32_t kCalendarTypes =
    (1u << kAppointments) | (1u << kEvents) | (1u << kAnniversaries);
constexpr std::uint16_t kItemServerOptions = 0x11E0;

QByteArray vEvent(const QString& uid, const QString& lines)
{
    QString text = u"BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\n"_qs;
    if (!uid.isEmpty())
        text += u"UID:"_qs + uid + u"\r\n"_qs;
    return (text + lines + u"END:VEVENT\r\nEND:VCALENDAR\r\n"_qs).toUtf8();
}

QStringList valuesOf(const std::vector<std::unique_ptr<CEntry>>& entries, const QString& name)
{
    QStringList values;
    for (const auto& entry : entries)
        values << valueOf(*entry, name);
    return values;
}

TEST(CalendarText, SplitsAndComposesTheSummaryAndThePlace)
{
    const struct
    {
        QString phone;
        QString text;
        QString detail;
    } parsed[] = {
        {u"Lunch (Room 5)"_qs, u"Lunch"_qs, u"Room 5"_qs},
        {u"a (b (c))"_qs, u"a"_qs, u"b (c)"_qs},
        {u"(Hall)"_qs, {}, u"Hall"_qs},
        {u"Lunch"_qs, u"Lunch"_qs, u"before"_qs},
        {u"x)"_qs, u"x)"_qs, u"before"_qs},
    };
    for (const auto& c : parsed) {
        phoneengine::CCalendarText text(0);
        text.SetDetail(u"before"_qs);
        text.Parse(c.phone);
        EXPECT_EQ(text.GetText(), c.text) << c.phone.toStdString();
        EXPECT_EQ(text.GetDetail(), c.detail) << c.phone.toStdString();
    }
    const struct
    {
        QString text;
        int maximum;
        QString composed;
    } composed[] = {
        {u"Lunch"_qs, 8, u"Lunch"_qs},
        {u"Lunch"_qs, 12, u"Lunch (Hall)"_qs},
        {u"Lunch"_qs, 10, u"Lunch (Ha)"_qs},
        {{}, 2, {}},
        {{}, 5, u"(Hal)"_qs},
        {u"Lunch"_qs, 0, u"Lunch (Hall)"_qs},
    };
    for (const auto& c : composed) {
        phoneengine::CCalendarText text(c.maximum);
        text.SetText(c.text);
        text.SetDetail(u"Hall"_qs);
        EXPECT_EQ(text.Compose(), c.composed) << c.maximum;
        phoneengine::CCalendarText whole(0);
        whole.SetText(c.text);
        whole.SetDetail(u"Hall"_qs);
        EXPECT_EQ(text.Fits(), c.composed == whole.Compose()) << c.maximum;
    }
}

class Calendar : public PhoneEngine, public testing::WithParamInterface<std::uint16_t>
{
protected:
    /// A window end given here replaces the fixture's.
    void startCalendar(std::uint16_t expandMask = 0, const QString& windowEnd = {})
    {
        adjustSetup = [expandMask, windowEnd](CSynchSetup& setup) {
            setup.SetExpandRepeatMask(expandMask);
            for (int type = kAppointments; type <= kToDos && !windowEnd.isEmpty(); ++type)
                setup.SetEndTimeText(type, windowEnd);
        };
        const std::uint16_t options = GetParam();
        start(kCalendarTypes, [options](CKavrelSetup& limits) {
            limits.ModifyDataOptions(options, 0);
            limits.SetCalTextSize(30);
        });
    }

    /// Adds a meeting and makes it weekly through the phone's own server, as another way to the
    /// phone would, since the engine writes no repeat of an expanded type; answers its key.
    /// A reminder that the phone's user made, which rings at its time.
    void importReminder() const
    {
        device.importData(u"vcs"_qs,
                          "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\n"
                          "X-VELOAGENDAENTRYTYPE:REMINDER\r\nSUMMARY:Call the dentist\r\n"
                          "DTSTART:20270303T143000Z\r\nAALARM:20270303T143000Z;;;\r\n"
                          "END:VEVENT\r\nEND:VCALENDAR\r\n");
    }

    QString addWeeklyMeeting(const QString& start, const QString& end)
    {
        std::vector<std::unique_ptr<CEntry>> reply;
        EXPECT_EQ(
            write(kAppointments, 1,
                  vEvent({}, u"SUMMARY:Standup\r\nDTSTART:%1\r\nDTEND:%2\r\n"_qs.arg(start, end)),
                  &reply),
            0);
        if (reply.empty())
            return {};
        const QString uid = uidOf(*reply.front());
        const auto id = std::int32_t(uid.toUInt(nullptr, 16));
        if (GetParam() == kItemServerOptions) {
            auto items = platform::createComponent(phone::kPhoneCalendarItemServerClass)
                             .as<phone::IPhoneCalendarItemServer>();
            platform::ComponentPtr<phone::IPhoneCalendarItem> item;
            EXPECT_EQ(items->fetch(id, item), 0);
            item->setRepeat(phone::kItemRepeatWeekly);
            items->store(id, item.get());
        } else {
            auto calendar = platform::createComponent(phone::kPhoneCalendarServerClass)
                                .as<phone::IPhoneCalendarServer>();
            platform::ComponentPtr<phone::IPhoneCalendarEntry> entry;
            EXPECT_EQ(calendar->fetch(id, entry), 0);
            entry->setRepeat(phone::kCalendarRepeatWeekly);
            calendar->store(entry.get(), id);
        }
        return uid;
    }
};

TEST_P(Calendar, EntriesComeBackAsThePhoneKeepsThemWithTheirPlaceAndRepeat)
{
    startCalendar();
    std::vector<std::unique_ptr<CEntry>> reply;
    ASSERT_EQ(write(kAppointments, 1,
                    vEvent({}, u"SUMMARY:Lunch\r\nLOCATION:Hall\r\nDTSTART:20270301T120000\r\n"
                               "DTEND:20270301T130000\r\nAALARM:20270228T090000;;;\r\n"
                               "RRULE:W1 MO #0\r\n"_qs),
                    &reply),
              0);
    ASSERT_EQ(reply.size(), 1u);
    const CEntry& meeting = *reply.front();
    const QString meetingUid = uidOf(meeting);
    EXPECT_EQ(valueOf(meeting, u"SUMMARY"_qs), u"Lunch");
    EXPECT_EQ(valueOf(meeting, u"LOCATION"_qs), u"Hall");
    EXPECT_EQ(valueOf(meeting, u"DTSTART"_qs), u"20270301T120000");
    // An alarm on the day before is moved to the start of the start's day.
    EXPECT_EQ(valueOf(meeting, u"AALARM"_qs), u"20270301T000000;;;");
    EXPECT_EQ(valueOf(meeting, u"RRULE"_qs).left(5), u"W1 MO");
    // The warning names the engine, the kind of entry and the entry.
    const auto warning = std::ranges::find(sink->log, 8, &support::LogRecord::type);
    ASSERT_NE(warning, sink->log.end());
    EXPECT_EQ(warning->title, u"Phone Appointment\nLunch");

    const auto read1 = read(kAppointments);
    ASSERT_EQ(read1.size(), 1u);
    EXPECT_EQ(uidOf(*read1.front()), meetingUid);
    EXPECT_EQ(valueOf(*read1.front(), u"SUMMARY"_qs), u"Lunch");

    ASSERT_EQ(write(kAnniversaries, 1,
                    vEvent({}, u"SUMMARY:Anna\r\nDTSTART:20990615\r\nRRULE:YM1 6 #0\r\n"_qs),
                    &reply),
              0);
    ASSERT_EQ(reply.size(), 1u);
    // A birthday later than today is stored with the year 9996. It comes back in this or next
    // year from the calendar server, and in the window's last year from the item server.
    CDateTime now;
    GetCurrentDateTime(now, false);
    const int year = valueOf(*reply.front(), u"DTSTART"_qs).left(4).toInt();
    if (GetParam() == kItemServerOptions)
        EXPECT_EQ(year, 2040);
    else
        EXPECT_TRUE(year == now.GetYear() || year == now.GetYear() + 1) << year;

    ASSERT_EQ(write(kAppointments, 3, vEvent(meetingUid, u"SUMMARY:Lunch\r\n"_qs)), 0);
    EXPECT_TRUE(read(kAppointments).empty());
    EXPECT_EQ(read(kAnniversaries).size(), 1u);
}

/// The entry of the summary, or null.
const CEntry* findSummary(const std::vector<std::unique_ptr<CEntry>>& entries,
                          const QString& summary)
{
    const auto found = std::ranges::find_if(
        entries, [&](const auto& entry) { return valueOf(*entry, u"SUMMARY"_qs) == summary; });
    return found == entries.end() ? nullptr : found->get();
}

/// The type of the phone's entry of the subject, 0 when it has none.
int phoneTypeOf(const support::VirtualPhone& device, const QString& subject)
{
    for (const QJsonValue entry : device.dump(u"calendar"_qs)) {
        if (entry[u"subject"_qs].toString() == subject)
            return entry[u"type"_qs].toInt();
    }
    return 0;
}

/// With "Use Reminders" the phone's reminders, which only its calendar item server holds, come
/// beside the calendar server's entries; a reminder and a call are appointments at their time,
/// and the PC's appointments of that shape go back of their kind.
TEST_P(Calendar, RemindersAndCallsAreAppointmentsAtTheirTimeAndGoBackOfTheirKind)
{
    constexpr std::uint16_t kUseReminders = 0x1000;
    constexpr int kPhoneCall = 2;
    constexpr int kPhoneReminder = 5;
    const std::uint16_t options = GetParam() | kUseReminders;
    importReminder();
    start(kCalendarTypes,
          [options](CKavrelSetup& limits) { limits.ModifyDataOptions(options, 0); });
    const auto appointments = read(kAppointments);
    const CEntry* dentist = findSummary(appointments, u"Call the dentist"_qs);
    ASSERT_TRUE(dentist);
    const QString at = valueOf(*dentist, u"DTSTART"_qs);
    // At its moment on the PC's clock.
    EXPECT_EQ(at, QDateTime(QDate(2027, 3, 3), QTime(14, 30), Qt::UTC)
                      .toLocalTime()
                      .toString(u"yyyyMMdd'T'HHmmss"_qs));
    EXPECT_EQ(valueOf(*dentist, u"DTEND"_qs), at);
    EXPECT_EQ(valueOf(*dentist, u"AALARM"_qs), at + u";;;"_qs);
    EXPECT_FALSE(findSummary(read(kEvents), u"Call the dentist"_qs));

    std::vector<std::unique_ptr<CEntry>> reply;
    ASSERT_EQ(write(kAppointments, 1,
                    vEvent({}, u"SUMMARY:Pay the rent\r\nDTSTART:20270301T083000\r\n"
                               "DTEND:20270301T083000\r\nAALARM:20270301T083000;;;\r\n"_qs),
                    &reply),
              0);
    ASSERT_EQ(reply.size(), 1u);
    EXPECT_EQ(valueOf(*reply.front(), u"DTSTART"_qs), u"20270301T083000");
    EXPECT_EQ(valueOf(*reply.front(), u"DTEND"_qs), u"20270301T083000");
    EXPECT_EQ(valueOf(*reply.front(), u"AALARM"_qs), u"20270301T083000;;;");
    EXPECT_EQ(phoneTypeOf(device, u"Pay the rent"_qs), kPhoneReminder);

    ASSERT_EQ(write(kAppointments, 1,
                    vEvent({}, u"SUMMARY:Ring the garage\r\nDESCRIPTION:+44 20 7946 0018\r\n"
                               "DTSTART:20270302T110000\r\nDTEND:20270302T110000\r\n"
                               "AALARM:20270302T104500;;;\r\n"_qs),
                    &reply),
              0);
    ASSERT_EQ(reply.size(), 1u);
    // The phone keeps a number's digits and signs that it dials.
    EXPECT_EQ(valueOf(*reply.front(), u"DESCRIPTION"_qs), u"+442079460018");
    EXPECT_EQ(valueOf(*reply.front(), u"DTEND"_qs), u"20270302T110000");
    EXPECT_EQ(valueOf(*reply.front(), u"AALARM"_qs), u"20270302T104500;;;");
    EXPECT_EQ(phoneTypeOf(device, u"Ring the garage"_qs), kPhoneCall);

    runAgain();
    const auto again = read(kAppointments);
    EXPECT_TRUE(findSummary(again, u"Pay the rent"_qs));
    EXPECT_TRUE(findSummary(again, u"Ring the garage"_qs));
}

/// Without "Use Reminders" the phone's reminders stay on it, each named as a warning.
TEST_P(Calendar, WithoutUseRemindersEachReminderOfThePhoneIsNamedAsLeftOnIt)
{
    constexpr std::uint16_t kUseReminders = 0x1000;
    importReminder();
    const std::uint16_t options = GetParam() & ~kUseReminders;
    start(kCalendarTypes,
          [options](CKavrelSetup& limits) { limits.ModifyDataOptions(options, 0); });
    EXPECT_FALSE(findSummary(read(kAppointments), u"Call the dentist"_qs));
    const auto named = std::ranges::find(sink->log, u"Phone Appointment\nCall the dentist"_qs,
                                         &support::LogRecord::title);
    ASSERT_NE(named, sink->log.end());
    EXPECT_EQ(named->type, 8);
    EXPECT_TRUE(named->text.contains(u"\"Use Reminders\" is off"_qs)) << named->text.toStdString();
    EXPECT_EQ(phoneTypeOf(device, u"Call the dentist"_qs), 5);
}

/// A series on several weekdays, which another way to the phone made and neither server gives,
/// reaches the PC as its first occurrence, named as a series that the phone keeps whole.
TEST_P(Calendar, ASeriesOnSeveralWeekdaysComesAsItsStartWithAWarning)
{
    device.importData(u"vcs"_qs,
                      vEvent({}, u"SUMMARY:Stand-up\r\nDTSTART:20270301T090000\r\n"
                                 "DTEND:20270301T093000\r\nRRULE:W1 MO WE FR #0\r\n"_qs));
    startCalendar();
    const auto read = PhoneEngine::read(kAppointments);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_FALSE(read.front()->GetData()->Find(u"RRULE"_qs));
    EXPECT_EQ(valueOf(*read.front(), u"DTSTART"_qs), u"20270301T090000"_qs);
    EXPECT_TRUE(valueOf(*read.front(), QString::fromUtf16(kNotRepeatedProperty))
                    .contains(u"\"Stand-up\" repeats on the phone"_qs));
}

/// A memo's place, which the phone keeps apart from its text, reaches the PC and comes back from it
/// through either server, and so do its days; the phone's record ends a memo on the day after its
/// last, and the calendar server holds a memo on its first day alone.
TEST_P(Calendar, AMemoKeepsItsPlaceAndItsDays)
{
    device.importData(u"vcs"_qs, "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\n"
                                 "X-VELOAGENDAENTRYTYPE:EVENT\r\nSUMMARY:Fair\r\n"
                                 "LOCATION:Market\r\nDTSTART:20270301T000000\r\n"
                                 "DTEND:20270302T000000\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    startCalendar();
    const auto phones = read(kEvents);
    ASSERT_EQ(phones.size(), 1u);
    EXPECT_EQ(valueOf(*phones.front(), u"LOCATION"_qs), u"Market");

    std::vector<std::unique_ptr<CEntry>> reply;
    ASSERT_EQ(
        write(kEvents, 2,
              vEvent(uidOf(*phones.front()), u"LOCATION:Town hall\r\nDTSTART:20270301T000000\r\n"
                                             "DTEND:20270302T000000\r\n"_qs),
              &reply),
        0);
    ASSERT_EQ(reply.size(), 1u);
    EXPECT_EQ(valueOf(*reply.front(), u"LOCATION"_qs), u"Town hall");
    const QJsonArray stored = device.dump(u"calendar"_qs);
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0][u"location"_qs], u"Town hall"_qs);
    EXPECT_EQ(stored[0][u"end"_qs].toString().left(10),
              GetParam() == 0 ? u"2027-03-02"_qs : u"2027-03-03"_qs);
}

/// A meeting that the phone's user made reaches the PC with its own end and its alarm's time,
/// where one server holds the end and the other the alarm: the calendar server lists every
/// meeting with half an hour, and the item server counts an alarm back from the start, so that
/// one after the start shows there at the start. The item server of a phone that serves its
/// meetings there gives its alarm so.
TEST_P(Calendar, AMeetingOfThePhonesUserKeepsItsEndAndItsAlarmAfterItsStart)
{
    const struct
    {
        const char* summary;
        const char* end;
        const char* alarm;
        /// The alarm that the PC reads through each server.
        const char* calendarServerAlarm;
        const char* itemServerAlarm;
    } meetings[] = {
        {"Late alarm", "20270111T110000", "20270111T101500", "20270111T101500", "20270111T100000"},
        {"Late and short", "20270112T103000", "20270112T101500", "20270112T101500",
         "20270112T100000"},
        {"Early alarm", "20270113T110000", "20270113T094500", "20270113T094500", "20270113T094500"},
    };
    for (const auto& each : meetings) {
        const QString day = QString::fromLatin1(each.end).left(8);
        device.importData(u"vcs"_qs,
                          vEvent({}, u"SUMMARY:%1\r\nDTSTART:%2T100000\r\nDTEND:%3\r\n"
                                     u"AALARM:%4;;;\r\n"_qs.arg(QString::fromLatin1(each.summary),
                                                                day, QString::fromLatin1(each.end),
                                                                QString::fromLatin1(each.alarm))));
    }
    startCalendar();
    const auto phones = read(kAppointments);
    for (const auto& each : meetings) {
        SCOPED_TRACE(each.summary);
        const auto meeting = std::ranges::find_if(phones, [&](const auto& entry) {
            return valueOf(*entry, u"SUMMARY"_qs) == QString::fromLatin1(each.summary);
        });
        ASSERT_NE(meeting, phones.end());
        EXPECT_EQ(valueOf(**meeting, u"DTEND"_qs), QString::fromLatin1(each.end));
        EXPECT_EQ(
            valueOf(**meeting, u"AALARM"_qs),
            QString::fromLatin1(GetParam() == 0 ? each.calendarServerAlarm : each.itemServerAlarm)
                + u";;;"_qs);
    }
}

/// The phone rings an alarm that the PC sets at the moment that the PC holds, also where the clock
/// changes between the alarm and the meeting.
TEST_P(Calendar, APcAlarmBeforeAChangeOfTheClockRingsOnThePhoneAtItsOwnMoment)
{
    startCalendar();
    for (const support::AlarmAcrossAChange& change : support::kAlarmsAcrossAChange) {
        const support::PcZone zone(change.zone);
        const QString start = QString::fromUtf16(change.start);
        SCOPED_TRACE(std::string(change.zone) + " " + start.toStdString());
        ASSERT_EQ(
            write(kAppointments, 1,
                  vEvent({}, u"SUMMARY:%1\r\nDTSTART:%1\r\nDTEND:%1\r\nAALARM:%2;;;\r\n"_qs.arg(
                                 start, QString::fromUtf16(change.alarm)))),
            0);
        const QJsonArray stored = device.dump(u"calendar"_qs);
        const auto meeting = std::ranges::find_if(
            stored, [&](const QJsonValue& entry) { return entry[u"subject"_qs] == start; });
        ASSERT_NE(meeting, stored.end());
        EXPECT_EQ((*meeting)[u"start"_qs].toString(), support::isoMoment(change.startsAt));
        EXPECT_EQ((*meeting)[u"alarm"_qs].toString(), support::isoMoment(change.ringsAt));
    }
}

/// An alarm that the phone's user sets before a change of the clock reaches the PC at the moment
/// that the phone rings it.
TEST_P(Calendar, APhoneAlarmBeforeAChangeOfTheClockReachesThePcAtItsOwnMoment)
{
    for (const support::AlarmAcrossAChange& change : support::kAlarmsAcrossAChange)
        device.importData(
            u"vcs"_qs,
            vEvent({}, u"SUMMARY:%1\r\nDTSTART:%2\r\nDTEND:%2\r\nAALARM:%3;;;\r\n"_qs.arg(
                           QString::fromUtf16(change.start), QString::fromUtf16(change.startsAt),
                           QString::fromUtf16(change.ringsAt))));
    startCalendar();
    for (const support::AlarmAcrossAChange& change : support::kAlarmsAcrossAChange) {
        const support::PcZone zone(change.zone);
        const QString start = QString::fromUtf16(change.start);
        SCOPED_TRACE(std::string(change.zone) + " " + start.toStdString());
        const auto phones = read(kAppointments);
        const auto meeting = std::ranges::find_if(
            phones, [&](const auto& entry) { return valueOf(*entry, u"SUMMARY"_qs) == start; });
        ASSERT_NE(meeting, phones.end());
        EXPECT_EQ(valueOf(**meeting, u"DTSTART"_qs), start);
        EXPECT_EQ(valueOf(**meeting, u"AALARM"_qs), QString::fromUtf16(change.alarm) + u";;;"_qs);
    }
}

/// A meeting that the PC gives a time within the hour that its clock passes twice, or that spans
/// that hour, is kept on the phone at its moments; the calendar server keeps its own end.
TEST_P(Calendar, APcMeetingInTheHourThatTheClockRepeatsIsKeptAtItsMoments)
{
    startCalendar();
    for (const support::TimesInTheRepeatedHour& times : support::kTimesInTheRepeatedHour) {
        const support::PcZone zone(times.zone);
        const QString start = QString::fromUtf16(times.start);
        SCOPED_TRACE(std::string(times.zone) + " " + start.toStdString());
        ASSERT_EQ(write(kAppointments, 1,
                        vEvent({}, u"SUMMARY:%1\r\nDTSTART:%2\r\nDTEND:%3\r\n"_qs.arg(
                                       start, QString::fromUtf16(times.pcStart),
                                       QString::fromUtf16(times.pcEnd)))),
                  0);
        const QJsonArray stored = device.dump(u"calendar"_qs);
        const auto meeting = std::ranges::find_if(
            stored, [&](const QJsonValue& entry) { return entry[u"subject"_qs] == start; });
        ASSERT_NE(meeting, stored.end());
        EXPECT_EQ((*meeting)[u"start"_qs].toString(), support::isoMoment(times.start));
        if (GetParam() != 0) {
            EXPECT_EQ((*meeting)[u"end"_qs].toString(), support::isoMoment(times.end));
        }
    }
}

/// The phone's own meeting in that hour reaches the PC at its moments, half an hour long where
/// the calendar server gives it.
TEST_P(Calendar, APhoneMeetingInTheHourThatTheClockRepeatsReachesThePcAtItsMoments)
{
    for (const support::TimesInTheRepeatedHour& times : support::kTimesInTheRepeatedHour)
        device.importData(u"vcs"_qs, vEvent({}, u"SUMMARY:%1\r\nDTSTART:%1\r\nDTEND:%2\r\n"_qs.arg(
                                                    QString::fromUtf16(times.start),
                                                    QString::fromUtf16(times.end))));
    startCalendar();
    for (const support::TimesInTheRepeatedHour& times : support::kTimesInTheRepeatedHour) {
        const support::PcZone zone(times.zone);
        const QString start = QString::fromUtf16(times.start);
        SCOPED_TRACE(std::string(times.zone) + " " + start.toStdString());
        const auto phones = read(kAppointments);
        const auto meeting = std::ranges::find_if(
            phones, [&](const auto& entry) { return valueOf(*entry, u"SUMMARY"_qs) == start; });
        ASSERT_NE(meeting, phones.end());
        EXPECT_EQ(valueOf(**meeting, u"DTSTART"_qs), QString::fromUtf16(times.pcStart));
        if (GetParam() != 0) {
            EXPECT_EQ(valueOf(**meeting, u"DTEND"_qs), QString::fromUtf16(times.pcEnd));
        }
    }
}

/// A meeting of a past year whose rules differ from today's keeps its moment both ways: the PC's
/// time is the first pass only where the clock showed it twice in that year, and the phone's
/// second pass comes back as a text that names it.
TEST_P(Calendar, AMeetingOfAPastYearIsShownTwiceOnlyWhereItsYearsClockShowedIt)
{
    for (const support::PastPass& pass : support::kPassesOfPastYears)
        device.importData(u"vcs"_qs,
                          vEvent({}, u"SUMMARY:phone %1\r\nDTSTART:%1\r\nDTEND:%1\r\n"_qs.arg(
                                         QString::fromUtf16(pass.lastPass))));
    startCalendar();
    for (const support::PastPass& pass : support::kPassesOfPastYears) {
        const support::PcZone zone(pass.zone);
        const QString local = QString::fromUtf16(pass.local);
        SCOPED_TRACE(std::string(pass.zone) + " " + local.toStdString());
        ASSERT_EQ(write(kAppointments, 1,
                        vEvent({}, u"SUMMARY:%1\r\nDTSTART:%1\r\nDTEND:%1\r\n"_qs.arg(local))),
                  0);
        const QJsonArray stored = device.dump(u"calendar"_qs);
        const auto meeting = std::ranges::find_if(
            stored, [&](const QJsonValue& entry) { return entry[u"subject"_qs] == local; });
        ASSERT_NE(meeting, stored.end());
        const char16_t* moment = *pass.firstPass ? pass.firstPass : pass.lastPass;
        EXPECT_EQ((*meeting)[u"start"_qs].toString(), support::isoMoment(moment));

        const QString last = QString::fromUtf16(pass.lastPass);
        const auto phones = read(kAppointments);
        const auto phoneMeeting = std::ranges::find_if(phones, [&](const auto& entry) {
            return valueOf(*entry, u"SUMMARY"_qs) == u"phone "_qs + last;
        });
        ASSERT_NE(phoneMeeting, phones.end());
        CDateTime read;
        const QString start = valueOf(**phoneMeeting, u"DTSTART"_qs);
        ParseIsoDateTimeAsUtc(&start, read);
        EXPECT_EQ(read.Format() + u'Z', last) << start.toStdString();
    }
}

/// A memo's alarm on the morning that the clock changes, the day before the memo, reaches the PC
/// at the moment that the phone rings it: the item server counts its lead back from the memo in
/// real minutes. The calendar server gives a memo no alarm.
TEST_P(Calendar, AMemosAlarmBeforeAChangeOfTheClockReachesThePcAtItsOwnMoment)
{
    const struct
    {
        /// The day after a change in Berlin, at midnight there, and the alarm at 01:30 on the
        /// morning of the change, in UTC.
        const char* startsAt;
        const char* ringsAt;
        const char16_t* day;
        const char16_t* alarm;
    } cases[] = {
        {"20270328T220000Z", "20270328T003000Z", u"20270329", u"20270328T013000"},
        {"20271031T230000Z", "20271030T233000Z", u"20271101", u"20271031T013000"},
    };
    const support::PcZone zone("Europe/Berlin");
    for (const auto& memo : cases)
        device.importData(u"vcs"_qs, QByteArray("BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\n"
                                                "X-VELOAGENDAENTRYTYPE:EVENT\r\nSUMMARY:")
                                         + memo.startsAt + "\r\nDTSTART:" + memo.startsAt
                                         + "\r\nDTEND:" + memo.startsAt + "\r\nAALARM:"
                                         + memo.ringsAt + ";;;\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    startCalendar();
    const auto phones = read(kEvents);
    for (const auto& memo : cases) {
        SCOPED_TRACE(memo.startsAt);
        const auto found = std::ranges::find_if(phones, [&](const auto& entry) {
            return valueOf(*entry, u"SUMMARY"_qs) == QString::fromLatin1(memo.startsAt);
        });
        ASSERT_NE(found, phones.end());
        EXPECT_EQ(valueOf(**found, u"DTSTART"_qs).left(8), QString::fromUtf16(memo.day));
        EXPECT_EQ(valueOf(**found, u"AALARM"_qs), GetParam() == kItemServerOptions
                                                      ? QString::fromUtf16(memo.alarm) + u";;;"_qs
                                                      : QString());
    }
}

/// The phone's calendar servers keep an alarm's time, which the phone sounds: an alarm that shows
/// a text on the PC is named as it goes there.
TEST_P(Calendar, AnAlarmThatShowsATextIsNamedAsThePhoneSoundsIt)
{
    startCalendar();
    const QString sounds = u"The alarm shows a text on the PC, and the phone sounds it"_qs;
    const QString meeting = u"SUMMARY:Review\r\nDTSTART:20270111T100000\r\n"
                            u"DTEND:20270111T110000\r\nAALARM:20270111T094500;;;\r\n"_qs;
    const auto named = [&] {
        return std::count_if(sink->log.begin(), sink->log.end(),
                             [&](const auto& record) { return record.text.contains(sounds); });
    };
    ASSERT_EQ(write(kAppointments, 1, vEvent({}, meeting)), 0);
    EXPECT_EQ(named(), 0);
    std::vector<std::unique_ptr<CEntry>> reply;
    ASSERT_EQ(
        write(kAppointments, 1, vEvent({}, meeting + u"DALARM:20270111T094500;;;\r\n"_qs), &reply),
        0);
    EXPECT_EQ(named(), 1);
    ASSERT_EQ(reply.size(), 1u);
    EXPECT_EQ(valueOf(*reply.front(), u"AALARM"_qs), u"20270111T094500;;;"_qs);
}

/// Every field of an entry that the phone has no place for is named with the entry, each once
/// with its count where it comes more than once; what describes the PC's record is not.
TEST_P(Calendar, AWriteNamesEveryFieldOfTheEntryThatThePhoneHasNoPlaceFor)
{
    startCalendar();
    const auto warned = [&] {
        QStringList texts;
        for (const support::LogRecord& record : sink->log) {
            if (record.type == kLogWrn)
                texts << record.text;
        }
        return texts;
    };
    ASSERT_EQ(write(kAppointments, 1,
                    vEvent({}, u"SUMMARY:Review\r\nLOCATION:Hall\r\nDESCRIPTION:Agenda\r\n"
                               "CATEGORIES:Work\r\nPRIORITY:1\r\nATTENDEE:mailto:a@example.org\r\n"
                               "ATTENDEE:mailto:b@example.org\r\nDTSTAMP:20270101T000000Z\r\n"
                               "DTSTART:20270111T100000\r\nDTEND:20270111T103000\r\n"_qs)),
              0);
    EXPECT_EQ(warned(), QStringList{u"The phone has no place for these fields of the entry, which "
                                    "the PC keeps: DESCRIPTION, CATEGORIES, PRIORITY, "
                                    "ATTENDEE (2)."_qs});
}

/// A meeting's place, and a day-long event's, reaches the phone up to the phone's length of a
/// place, never inside a character of two units, and the run names one that it cut as it names a
/// text too long.
TEST_P(Calendar, APlaceLongerThanThePhoneKeepsIsCutToItsLengthAndNamed)
{
    const std::uint16_t options = GetParam();
    start(kCalendarTypes, [options](CKavrelSetup& limits) {
        limits.ModifyDataOptions(options, 0);
        limits.SetCalTextSize(160);
        limits.SetLocationSize(20);
    });
    const QString emoji = u"\U0001F3E0"_qs;
    const struct
    {
        const char* name;
        QString place;
        QString kept;
        bool named;
    } cases[] = {
        {"a place that fits", u"Hall"_qs, u"Hall"_qs, false},
        {"a place of the phone's length", u"Main hall, floor 12"_qs + u'!',
         u"Main hall, floor 12!"_qs, false},
        {"a longer place", u"The great hall of the old town"_qs, u"The great hall of th"_qs, true},
        {"a pair at the cut", u"Hall "_qs + emoji.repeated(10), u"Hall "_qs + emoji.repeated(7),
         true},
    };
    const struct
    {
        const char* name;
        int dataType;
        QString times;
    } kinds[] = {
        {"a meeting", kAppointments, u"DTSTART:20270111T100000\r\nDTEND:20270111T103000\r\n"_qs},
        {"a day-long event", kEvents, u"DTSTART:20270111T000000\r\nDTEND:20270112T000000\r\n"_qs},
    };
    const QString shortened = u"The text was shortened to fit the phone."_qs;
    for (const auto& kind : kinds) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(kind.name) + ", " + c.name);
            sink->log.clear();
            std::vector<std::unique_ptr<CEntry>> reply;
            ASSERT_EQ(write(kind.dataType, 1,
                            vEvent({}, u"SUMMARY:Review\r\nLOCATION;CHARSET=UTF-8:"_qs + c.place
                                           + u"\r\n"_qs + kind.times),
                            &reply),
                      0);
            ASSERT_EQ(reply.size(), 1u);
            EXPECT_EQ(valueOf(*reply.front(), u"LOCATION"_qs), c.kept);
            EXPECT_EQ(valueOf(*reply.front(), u"SUMMARY"_qs), u"Review");
            const bool named =
                std::ranges::any_of(sink->log, [&](const support::LogRecord& record) {
                    return record.type == kLogWrn && record.text == shortened;
                });
            EXPECT_EQ(named, c.named);
            ASSERT_EQ(
                write(kind.dataType, 3, vEvent(uidOf(*reply.front()), u"SUMMARY:Review\r\n"_qs)),
                0);
        }
    }
}

TEST_P(Calendar, AnExpandedRepeatComesAsOneRecordPerInstanceInTheWindow)
{
    startCalendar(1u << kAppointments);
    const QString uid = addWeeklyMeeting(u"20401201T090000"_qs, u"20401201T091500"_qs);
    ASSERT_FALSE(uid.isEmpty());
    read(kAppointments);
    const auto instances = read(kAppointments);
    ASSERT_EQ(instances.size(), 5u);
    EXPECT_EQ(valuesOf(instances, u"DTSTART"_qs),
              (QStringList{u"20401201T090000"_qs, u"20401208T090000"_qs, u"20401215T090000"_qs,
                           u"20401222T090000"_qs, u"20401229T090000"_qs}));
    EXPECT_EQ(uidOf(*instances[1]), uid + u" 20401208"_qs);
    // The run that carries them names the series once, with its first occurrence.
    EXPECT_TRUE(valueOf(*instances[0], u"X-VOSSA-NOT-REPEATED"_qs)
                    .contains(u"repeats on the phone, which keeps the whole series"_qs));
    EXPECT_TRUE(valueOf(*instances[1], u"X-VOSSA-NOT-REPEATED"_qs).isEmpty());
    // The calendar server keeps no end: its meetings last half an hour.
    EXPECT_EQ(valueOf(*instances[1], u"DTEND"_qs),
              GetParam() == kItemServerOptions ? u"20401208T091500" : u"20401208T093000");
    EXPECT_EQ(write(kAppointments, 3, vEvent(uid + u" 20401208"_qs, {})), kSynchAppNotServed);
    EXPECT_EQ(read(kAppointments).size(), 5u);
}

/// A series that starts in the second pass of the hour that the clock shows twice: its first
/// instance keeps that moment, and the next ones their times on the clock a week on.
TEST_P(Calendar, AnExpandedRepeatFromTheSecondPassOfTheRepeatedHourKeepsItsTimes)
{
    const support::PcZone zone("America/New_York");
    startCalendar(1u << kAppointments);
    ASSERT_FALSE(addWeeklyMeeting(u"20271107T063000Z"_qs, u"20271107T070000Z"_qs).isEmpty());
    read(kAppointments);
    const auto instances = read(kAppointments);
    ASSERT_GE(instances.size(), 2u);
    EXPECT_EQ(valueOf(*instances[0], u"DTSTART"_qs), u"20271107T063000Z"_qs);
    EXPECT_EQ(valueOf(*instances[0], u"DTEND"_qs), u"20271107T020000"_qs);
    EXPECT_EQ(valueOf(*instances[1], u"DTSTART"_qs), u"20271114T013000"_qs);
    EXPECT_EQ(valueOf(*instances[1], u"DTEND"_qs), u"20271114T020000"_qs);
}

/// The phone keeps an expanded series whole: the PC's change or deletion of one occurrence stays
/// on the PC, and the run names it with the occurrence as the PC keeps it.
TEST_P(Calendar, AChangeOrDeletionOfOneInstanceOfAnExpandedRepeatIsNamedAsKeptOnThePc)
{
    startCalendar(1u << kAppointments);
    const QString uid = addWeeklyMeeting(u"20401201T090000"_qs, u"20401201T091500"_qs);
    ASSERT_FALSE(uid.isEmpty());
    read(kAppointments);
    ASSERT_EQ(read(kAppointments).size(), 5u);
    sink->log.clear();
    const auto kept = [&] {
        QStringList shown;
        for (const support::LogRecord& record : sink->log) {
            if (record.title == u"A change of one occurrence kept on the PC") {
                EXPECT_EQ(record.text2.left(36), u"The phone keeps this series as a who"_qs);
                shown << record.text;
            }
        }
        sink->log.clear();
        return shown;
    };

    std::vector<std::unique_ptr<CEntry>> reply;
    ASSERT_EQ(
        write(kAppointments, 2, vEvent(uid + u" 20401208"_qs, u"LOCATION:Hall\r\n"_qs), &reply), 0);
    ASSERT_EQ(reply.size(), 1u);
    EXPECT_EQ(valueOf(*reply.front(), u"LOCATION"_qs), QString());
    const QStringList changed = kept();
    ASSERT_EQ(changed.size(), 1);
    EXPECT_TRUE(changed[0].contains(u"SUMMARY:Standup"_qs)) << changed[0].toStdString();
    EXPECT_TRUE(changed[0].contains(u"DTSTART:20401208T090000"_qs)) << changed[0].toStdString();
    EXPECT_TRUE(changed[0].contains(u"LOCATION:Hall"_qs)) << changed[0].toStdString();

    EXPECT_EQ(write(kAppointments, 3, vEvent(uid + u" 20401215"_qs, {})), kSynchAppNotServed);
    const QStringList deleted = kept();
    ASSERT_EQ(deleted.size(), 1);
    EXPECT_TRUE(deleted[0].contains(u"DTSTART:20401215T090000"_qs)) << deleted[0].toStdString();
    EXPECT_EQ(read(kAppointments).size(), 5u);

    // A change of the series itself reaches the phone, without a word of occurrences.
    ASSERT_EQ(write(kAppointments, 2, vEvent(uid, u"SUMMARY:Review\r\n"_qs)), 0);
    EXPECT_TRUE(kept().isEmpty());
}

TEST_P(Calendar, AnExpandedRepeatWithoutEndStopsAMonthAheadInAWindowWithoutEnd)
{
    startCalendar(1u << kAppointments, QString::fromUtf16(kOpenWindowEndText));
    const QDate first = QDate::currentDate().addDays(-14);
    const QString day = first.toString(u"yyyyMMdd"_qs);
    const QString uid = addWeeklyMeeting(day + u"T090000"_qs, day + u"T091500"_qs);
    ASSERT_FALSE(uid.isEmpty());
    read(kAppointments);

    // Every week from the first up to the end of a new partnership's window, a month ahead.
    const QDate horizon = QDate::currentDate().addMonths(1).addDays(1);
    QStringList expected;
    QDate last;
    for (QDate date = first; date < horizon; date = date.addDays(7)) {
        expected << date.toString(u"yyyyMMdd"_qs) + u"T090000"_qs;
        last = date;
    }
    const auto instances = read(kAppointments);
    EXPECT_EQ(valuesOf(instances, u"DTSTART"_qs), expected);

    // An amend finds the last instance, and none past it.
    std::vector<std::unique_ptr<CEntry>> reply;
    const QString lastKey = uid + u' ' + last.toString(u"yyyyMMdd"_qs);
    ASSERT_EQ(write(kAppointments, 2, vEvent(lastKey, u"SUMMARY:Standup\r\n"_qs), &reply), 0);
    ASSERT_EQ(reply.size(), 1u);
    EXPECT_EQ(uidOf(*reply.front()), lastKey);
    const QString laterKey = uid + u' ' + last.addDays(7).toString(u"yyyyMMdd"_qs);
    EXPECT_EQ(write(kAppointments, 2, vEvent(laterKey, u"SUMMARY:Standup\r\n"_qs)),
              kSynchAppNotServed);
}

/// A phone entry whose start the phone fails to give, as when it went away while the entry was
/// read; every other call goes to the phone's own entry.
template<typename Interface>
class StartlessEntry : public platform::Component<Interface>
{
public:
    explicit StartlessEntry(platform::ComponentPtr<Interface> inner)
        : m_inner(std::move(inner))
    {}

    phone::Code type(std::int32_t& type) override { return m_inner->type(type); }
    phone::Code setType(std::int32_t type) override { return m_inner->setType(type); }
    phone::Code recordId(std::int32_t& id) override { return m_inner->recordId(id); }
    phone::Code text(QString& text) override { return m_inner->text(text); }
    phone::Code setText(const QString& text) override { return m_inner->setText(text); }
    phone::Code start(QDateTime&) override { return phone::ESARV_UNKNOWN_ERROR_DEVICE; }
    phone::Code setStart(const QDateTime& start) override { return m_inner->setStart(start); }
    phone::Code phoneNumber(QString& number) override { return m_inner->phoneNumber(number); }
    phone::Code setPhoneNumber(const QString& number) override
    {
        return m_inner->setPhoneNumber(number);
    }

protected:
    platform::ComponentPtr<Interface> m_inner;
};

class StartlessCalendarEntry final : public StartlessEntry<phone::IPhoneCalendarEntry>
{
public:
    using StartlessEntry::StartlessEntry;

    phone::Code alarm(QDateTime& alarm) override { return m_inner->alarm(alarm); }
    phone::Code setAlarm(const QDateTime& alarm) override { return m_inner->setAlarm(alarm); }
    phone::Code alarmHasTime(bool& hasTime) override { return m_inner->alarmHasTime(hasTime); }
    phone::Code setAlarmHasTime(bool hasTime) override { return m_inner->setAlarmHasTime(hasTime); }
    phone::Code repeat(std::int32_t& code) override { return m_inner->repeat(code); }
    phone::Code setRepeat(std::int32_t code) override { return m_inner->setRepeat(code); }
};

class StartlessCalendarItem final : public StartlessEntry<phone::IPhoneCalendarItem>
{
public:
    using StartlessEntry::StartlessEntry;

    phone::Code end(QDateTime& end) override { return m_inner->end(end); }
    phone::Code setEnd(const QDateTime& end) override { return m_inner->setEnd(end); }
    phone::Code alarmMode(std::int32_t& mode) override { return m_inner->alarmMode(mode); }
    phone::Code setAlarmMode(std::int32_t mode) override { return m_inner->setAlarmMode(mode); }
    phone::Code alarmLead(std::int32_t& minutes) override { return m_inner->alarmLead(minutes); }
    phone::Code setAlarmLead(std::int32_t minutes) override
    {
        return m_inner->setAlarmLead(minutes);
    }
    phone::Code repeat(std::int32_t& hours) override { return m_inner->repeat(hours); }
    phone::Code setRepeat(std::int32_t hours) override { return m_inner->setRepeat(hours); }
    phone::Code occurrences(std::int32_t& count) override { return m_inner->occurrences(count); }
    phone::Code setOccurrences(std::int32_t count) override
    {
        return m_inner->setOccurrences(count);
    }
    phone::Code location(QString& location) override { return m_inner->location(location); }
    phone::Code setLocation(const QString& location) override
    {
        return m_inner->setLocation(location);
    }
    phone::Code yearOfBirth(std::int32_t& year) override { return m_inner->yearOfBirth(year); }
    phone::Code setYearOfBirth(std::int32_t year) override { return m_inner->setYearOfBirth(year); }
};

/// The phone's calendar server, whose entry of `startless` gives no start.
class ServerWithAStartlessEntry final : public platform::Component<phone::IPhoneCalendarServer>
{
public:
    ServerWithAStartlessEntry(platform::ComponentPtr<phone::IPhoneCalendarServer> inner,
                              std::int32_t startless)
        : m_inner(std::move(inner))
        , m_startless(startless)
    {}

    phone::Code newEntry(platform::ComponentPtr<phone::IPhoneCalendarEntry>& entry) override
    {
        return m_inner->newEntry(entry);
    }
    phone::Code fetch(std::int32_t id,
                      platform::ComponentPtr<phone::IPhoneCalendarEntry>& entry) override
    {
        const phone::Code code = m_inner->fetch(id, entry);
        if (phone::succeeded(code) && id == m_startless)
            entry = platform::ComponentPtr<phone::IPhoneCalendarEntry>(
                new StartlessCalendarEntry(entry));
        return code;
    }
    phone::Code remove(std::int32_t id) override { return m_inner->remove(id); }
    phone::Code add(phone::IPhoneCalendarEntry* entry, std::int32_t& id) override
    {
        return m_inner->add(entry, id);
    }
    phone::Code store(phone::IPhoneCalendarEntry* entry, std::int32_t id) override
    {
        return m_inner->store(entry, id);
    }
    phone::Code list(std::vector<std::int32_t>& ids) override { return m_inner->list(ids); }
    phone::Code count(std::int16_t& count) override { return m_inner->count(count); }
    std::int32_t status() override { return m_inner->status(); }

private:
    platform::ComponentPtr<phone::IPhoneCalendarServer> m_inner;
    std::int32_t m_startless;
};

/// The phone's calendar item server, whose entry of `startless` gives no start.
class ItemServerWithAStartlessEntry final
    : public platform::Component<phone::IPhoneCalendarItemServer>
{
public:
    ItemServerWithAStartlessEntry(platform::ComponentPtr<phone::IPhoneCalendarItemServer> inner,
                                  std::int32_t startless)
        : m_inner(std::move(inner))
        , m_startless(startless)
    {}

    phone::Code list(std::int32_t typeMask, std::vector<std::int32_t>& ids) override
    {
        return m_inner->list(typeMask, ids);
    }
    phone::Code remove(std::int32_t id) override { return m_inner->remove(id); }
    phone::Code fetch(std::int32_t id,
                      platform::ComponentPtr<phone::IPhoneCalendarItem>& item) override
    {
        const phone::Code code = m_inner->fetch(id, item);
        if (phone::succeeded(code) && id == m_startless)
            item =
                platform::ComponentPtr<phone::IPhoneCalendarItem>(new StartlessCalendarItem(item));
        return code;
    }
    phone::Code add(phone::IPhoneCalendarItem* item, std::int32_t& id) override
    {
        return m_inner->add(item, id);
    }
    phone::Code store(std::int32_t id, phone::IPhoneCalendarItem* item) override
    {
        return m_inner->store(id, item);
    }
    platform::ComponentPtr<phone::IPhoneCalendarItem> newItem() override
    {
        return m_inner->newItem();
    }

private:
    platform::ComponentPtr<phone::IPhoneCalendarItemServer> m_inner;
    std::int32_t m_startless;
};

/// Both calendar servers of the phone give no start for the entry of `uid`.
void makeStartless(const QString& uid)
{
    const auto startless = std::int32_t(uid.toUInt(nullptr, 16));
    phoneengine::CSynchApp::SetServerMaker([startless](const platform::Guid& classId) {
        auto made = platform::createComponent(classId);
        if (classId == phone::kPhoneCalendarServerClass)
            return platform::ComponentPtr<platform::IComponent>(
                new ServerWithAStartlessEntry(made.as<phone::IPhoneCalendarServer>(), startless));
        if (classId == phone::kPhoneCalendarItemServerClass)
            return platform::ComponentPtr<platform::IComponent>(new ItemServerWithAStartlessEntry(
                made.as<phone::IPhoneCalendarItemServer>(), startless));
        return made;
    });
}

TEST_P(Calendar, AnEntryWhoseStartCannotBeReadIsNamedUnreadableUnderItsOwnId)
{
    startCalendar();
    std::vector<std::unique_ptr<CEntry>> reply;
    const QString meeting = u"DTSTART:20270301T120000\r\nDTEND:20270301T130000\r\n"_qs;
    ASSERT_EQ(write(kAppointments, 1, vEvent({}, u"SUMMARY:Lunch\r\n"_qs + meeting)), 0);
    ASSERT_EQ(write(kAppointments, 1, vEvent({}, u"SUMMARY:Review\r\n"_qs + meeting), &reply), 0);
    ASSERT_EQ(reply.size(), 1u);
    const QString startless = uidOf(*reply.front());
    const QStringList uids = uidsOf(read(kAppointments));
    ASSERT_EQ(uids.size(), 2);

    // Without its start, the entry would read as moved to no time at all: the synchronizer
    // hears only its id and summary, and keeps it as it was.
    makeStartless(startless);
    ASSERT_NO_FATAL_FAILURE(runAgain());
    std::int32_t result = -1;
    const auto entries = read(kAppointments, &result);
    phoneengine::CSynchApp::SetServerMaker({});
    EXPECT_EQ(result, 0);
    const UnreadableRead seen = expectOnlyUnreadable(entries, uids, startless);
    EXPECT_EQ(seen.description, u"Review");
    for (const CEntry* entry : seen.readable)
        EXPECT_EQ(valueOf(*entry, u"DTSTART"_qs), u"20270301T120000");
}

TEST_P(Calendar, AnExpandedTypeWithAnEntryWhoseStartCannotBeReadFailsTheReadNamingIt)
{
    startCalendar(1u << kAppointments);
    const QString uid = addWeeklyMeeting(u"20401201T090000"_qs, u"20401201T091500"_qs);
    ASSERT_FALSE(uid.isEmpty());

    // Its occurrences go by keys of their own, which cannot be told without the start.
    makeStartless(uid);
    ASSERT_NO_FATAL_FAILURE(runAgain());
    std::int32_t result = 0;
    read(kAppointments, &result);
    phoneengine::CSynchApp::SetServerMaker({});
    EXPECT_LT(result, 0);
    const auto named = std::ranges::find_if(sink->log, [](const support::LogRecord& record) {
        return record.title.endsWith(u"\nStandup"_qs)
               && record.text.startsWith(u"The phone did not give the whole entry"_qs);
    });
    EXPECT_NE(named, sink->log.end());
}

/// Each property of the entry as a line of its name and value, its UID first.
QStringList linesOf(const CEntry& entry)
{
    QStringList lines{u"UID:"_qs + uidOf(entry)};
    const CvData& data = *entry.GetData();
    for (int at = 0; at < data.GetCount(); ++at)
        lines << data.GetAt(at)->GetName() + u':' + data.GetAt(at)->GetValue();
    return lines;
}

// A monthly meeting of two hours, made on the phone by another way to its calendar: the
// calendar server has no code for its repeat and keeps no end, so the entry is read where the
// phone keeps both. What a change of its summary answers is what the next read gives; else the
// next run takes the difference for a change on the phone and writes it to the PC.
TEST_P(Calendar, AnEntryChangedOnThePhoneComesBackAsTheNextReadGivesIt)
{
    const auto items = platform::createComponent(phone::kPhoneCalendarItemServerClass)
                           .as<phone::IPhoneCalendarItemServer>();
    ASSERT_TRUE(items);
    const auto item = items->newItem();
    item->setType(phone::itementry::kMeeting);
    item->setText(u"Book club"_qs);
    const QDateTime evening(QDate(2027, 2, 4), QTime(19, 0), Qt::LocalTime);
    item->setStart(evening);
    item->setEnd(evening.addSecs(2 * 3600));
    item->setRepeat(phone::kItemRepeatMonthly);
    std::int32_t id = 0;
    ASSERT_EQ(items->add(item.get(), id), 0);

    startCalendar();
    const auto before = read(kAppointments);
    ASSERT_EQ(before.size(), 1u);
    EXPECT_EQ(valueOf(*before.front(), u"DTEND"_qs), u"20270204T210000");
    EXPECT_FALSE(valueOf(*before.front(), u"RRULE"_qs).isEmpty());

    std::vector<std::unique_ptr<CEntry>> reply;
    ASSERT_EQ(write(kAppointments, 2,
                    vEvent(uidOf(*before.front()), u"SUMMARY:Book club in the library\r\n"_qs),
                    &reply),
              0);
    ASSERT_EQ(reply.size(), 1u);
    const auto after = read(kAppointments);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(valueOf(*after.front(), u"SUMMARY"_qs), u"Book club in the library");
    EXPECT_EQ(linesOf(*reply.front()), linesOf(*after.front()));
}

using CalendarRules = PhoneEngine;

TEST_F(CalendarRules, RulesThePhoneCannotKeepRaiseTheirFlagsAndAnEndedSeriesKeepsOneOccurrence)
{
    start(kCalendarTypes);
    const auto calendar = platform::createComponent(phone::kPhoneCalendarServerClass)
                              .as<phone::IPhoneCalendarServer>();
    const struct
    {
        const char* name;
        std::uint32_t type;
        QString rule;
        std::int32_t code;
        std::uint16_t flags;
    } onCalendarServer[] = {
        {"a meeting of two weekdays", 1, u"W1 MO WE #0"_qs, 0, 2},
        {"a call of two weekdays", 2, u"W1 MO WE #0"_qs, 2, 0},
        {"monthly by day", 1, u"MD1 1+ #0"_qs, 0, 2},
        {"two-weekly", 1, u"W2 MO #0"_qs, 3, 0},
    };
    for (const auto& c : onCalendarServer) {
        platform::ComponentPtr<phone::IPhoneCalendarEntry> entry;
        calendar->newEntry(entry);
        entry->setType(c.type == 1 ? phone::calendarentry::kMeeting : phone::calendarentry::kCall);
        const auto record = entryWith(kVEvent, {{u"DTSTART"_qs, u"20270301T100000"_qs},
                                                {u"RRULE"_qs, c.rule},
                                                {u"EXDATE"_qs, u"20270308T100000"_qs}});
        std::uint16_t flags = 0;
        EXPECT_EQ(engine->WriteCalendarRecord(c.type, record.get(), entry.get(), true, &flags),
                  S_OK)
            << c.name;
        std::int32_t code = -1;
        entry->repeat(code);
        EXPECT_EQ(code, c.code) << c.name;
        EXPECT_EQ(flags, c.flags | 4) << c.name;
    }

    const auto item =
        platform::createComponent(phone::kNewCalendarItemClass).as<phone::IPhoneCalendarItem>();
    item->setType(1);
    const auto ended = entryWith(
        kVEvent, {{u"DTSTART"_qs, u"20270301T100000"_qs}, {u"RRULE"_qs, u"D1 20260101T000000"_qs}});
    std::uint16_t flags = 0;
    ASSERT_EQ(engine->WriteCalendarItem(1, ended.get(), item.get(), &flags), S_OK);
    std::int32_t occurrences = -1;
    item->occurrences(occurrences);
    EXPECT_EQ(occurrences, 1);
    const auto until = entryWith(kVEvent, {{u"RRULE"_qs, u"MD1 1+ 20270601T000000"_qs}});
    ASSERT_EQ(engine->WriteCalendarItem(1, until.get(), item.get(), &flags), S_OK);
    item->occurrences(occurrences);
    EXPECT_EQ(occurrences, 4);

    // A rule that the phone cannot keep, given to an entry that repeats, leaves it no repeat on
    // other dates.
    item->setRepeat(phone::kItemRepeatWeekly);
    flags = 0;
    const auto positioned = entryWith(kVEvent, {{u"RRULE"_qs, u"MP1 1+ MO #0"_qs}});
    ASSERT_EQ(engine->WriteCalendarItem(1, positioned.get(), item.get(), &flags), S_OK);
    std::int32_t repeat = -1;
    item->repeat(repeat);
    EXPECT_EQ(repeat, phone::kItemRepeatNone);
    EXPECT_EQ(flags, 2);
    platform::ComponentPtr<phone::IPhoneCalendarEntry> weekly;
    calendar->newEntry(weekly);
    weekly->setType(phone::calendarentry::kMeeting);
    weekly->setRepeat(phone::kCalendarRepeatWeekly);
    flags = 0;
    ASSERT_EQ(engine->WriteCalendarRecord(1, positioned.get(), weekly.get(), false, &flags), S_OK);
    weekly->repeat(repeat);
    EXPECT_EQ(repeat, phone::kCalendarRepeatNone);
    EXPECT_EQ(flags, 2);

    std::uint16_t none = 0;
    EXPECT_EQ(engine->WriteCalendarRecord(512, ended.get(), nullptr, true, &none), E_FAIL);
    platform::ComponentPtr<phone::IPhoneCalendarEntry> reminder;
    calendar->newEntry(reminder);
    EXPECT_EQ(engine->WriteCalendarRecord(512, ended.get(), reminder.get(), true, &none), S_OK);
    EXPECT_EQ(none, 0);
}

/// A phone that has only the calendar server, which names no repeat that ends.
class PhoneWithoutItemServer : public PhoneEngine
{
protected:
    void SetUp() override
    {
        PhoneEngine::SetUp();
        phoneengine::CSynchApp::SetServerMaker([](const platform::Guid& classId) {
            return classId == phone::kPhoneCalendarItemServerClass
                       ? platform::ComponentPtr<platform::IComponent>()
                       : platform::createComponent(classId);
        });
    }

    void TearDown() override
    {
        PhoneEngine::TearDown();
        phoneengine::CSynchApp::SetServerMaker({});
    }

    /// The repeat code of the phone's entry on the calendar server.
    static std::int32_t repeatCode(const QString& uid)
    {
        const auto calendar = platform::createComponent(phone::kPhoneCalendarServerClass)
                                  .as<phone::IPhoneCalendarServer>();
        platform::ComponentPtr<phone::IPhoneCalendarEntry> entry;
        EXPECT_EQ(calendar->fetch(std::int32_t(uid.toUInt(nullptr, 16)), entry), 0);
        std::int32_t code = -1;
        if (entry)
            entry->repeat(code);
        return code;
    }

    int warningsWith(const QString& text) const
    {
        return int(std::count_if(sink->log.begin(), sink->log.end(),
                                 [&](const auto& record) { return record.text.contains(text); }));
    }
};

TEST_F(PhoneWithoutItemServer, ASeriesThatEndsComesAsItsStartWithAWarning)
{
    // Three Saturdays, made on the phone by another way to its calendar.
    const auto items = platform::createComponent(phone::kPhoneCalendarItemServerClass)
                           .as<phone::IPhoneCalendarItemServer>();
    ASSERT_TRUE(items);
    const auto item = items->newItem();
    item->setType(phone::itementry::kMeeting);
    item->setText(u"Three Saturdays"_qs);
    const QDateTime saturday(QDate(2027, 1, 9), QTime(10, 0), Qt::LocalTime);
    item->setStart(saturday);
    item->setEnd(saturday.addSecs(3600));
    item->setRepeat(phone::kItemRepeatWeekly);
    item->setOccurrences(3);
    std::int32_t id = 0;
    ASSERT_EQ(items->add(item.get(), id), 0);

    start(kCalendarTypes);
    const auto read = PhoneEngine::read(kAppointments);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_FALSE(read.front()->GetData()->Find(u"RRULE"_qs));
    EXPECT_EQ(valueOf(*read.front(), u"DTSTART"_qs), u"20270109T100000"_qs);
    EXPECT_TRUE(valueOf(*read.front(), QString::fromUtf16(kNotRepeatedProperty))
                    .contains(u"\"Three Saturdays\" repeats on the phone"_qs));
    // Read again, the entry bears the warning again: the synchronizer names it only in the run
    // in which it is new or changed.
    const auto again = PhoneEngine::read(kAppointments);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_FALSE(valueOf(*again.front(), QString::fromUtf16(kNotRepeatedProperty)).isEmpty());
}

/// Such a series whose first occurrence lies before the calendar window reaches the PC in no
/// form: each read names it. An entry or a series that the phone gives whole is not named.
TEST_F(PhoneWithoutItemServer, ASeriesThatEndsAndBeganBeforeTheWindowIsNamedAsNotOnThePc)
{
    const auto items = platform::createComponent(phone::kPhoneCalendarItemServerClass)
                           .as<phone::IPhoneCalendarItemServer>();
    ASSERT_TRUE(items);
    const auto addMeeting = [&](const QString& text, std::int32_t repeat, std::int32_t count) {
        const auto item = items->newItem();
        item->setType(phone::itementry::kMeeting);
        item->setText(text);
        const QDateTime saturday(QDate(2027, 1, 9), QTime(10, 0), Qt::LocalTime);
        item->setStart(saturday);
        item->setEnd(saturday.addSecs(3600));
        item->setRepeat(repeat);
        item->setOccurrences(count);
        std::int32_t id = 0;
        EXPECT_EQ(items->add(item.get(), id), 0);
    };
    addMeeting(u"Ten Saturdays"_qs, phone::kItemRepeatWeekly, 10);
    addMeeting(u"Saturdays"_qs, phone::kItemRepeatWeekly, 0);
    addMeeting(u"Once"_qs, 0, 0);
    adjustSetup = [](CSynchSetup& setup) {
        setup.SetStartTimeText(kAppointments, u"20270201T000000"_qs);
    };

    start(kCalendarTypes);
    const QString named = u"\"Ten Saturdays\" is not on the PC"_qs;
    const auto read = PhoneEngine::read(kAppointments);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(valueOf(*read.front(), u"SUMMARY"_qs), u"Saturdays");
    EXPECT_EQ(warningsWith(named), 1);
    EXPECT_EQ(warningsWith(u"before the calendar window"_qs), 1);
    EXPECT_EQ(warningsWith(u"\"Saturdays\""_qs), 0);
    EXPECT_EQ(warningsWith(u"Once"_qs), 0);

    PhoneEngine::read(kAppointments);
    EXPECT_EQ(warningsWith(named), 2);
}

TEST_F(PhoneWithoutItemServer, ASeriesOfThePcThatEndsGoesAsItsFirstOccurrenceWithAWarning)
{
    start(kCalendarTypes);
    const QString lostRule = u"The repeat rule could not be stored on the phone in full."_qs;
    std::vector<std::unique_ptr<CEntry>> reply;
    ASSERT_EQ(write(kAppointments, 1,
                    vEvent({}, u"SUMMARY:Four days\r\nDTSTART:20270111T100000\r\n"
                               u"DTEND:20270111T110000\r\nRRULE:D1 #4\r\n"_qs),
                    &reply),
              0);
    ASSERT_EQ(reply.size(), 1u);
    EXPECT_FALSE(reply.front()->GetData()->Find(u"RRULE"_qs));
    EXPECT_EQ(repeatCode(uidOf(*reply.front())), phone::kCalendarRepeatNone);
    EXPECT_EQ(warningsWith(lostRule), 1);

    // A series that the phone repeats for ever and that the PC gives an end no longer repeats
    // there, rather than for ever.
    reply.clear();
    ASSERT_EQ(write(kAppointments, 1,
                    vEvent({}, u"SUMMARY:Saturdays\r\nDTSTART:20270109T100000\r\n"
                               u"DTEND:20270109T110000\r\nRRULE:D1 #0\r\n"_qs),
                    &reply),
              0);
    ASSERT_EQ(reply.size(), 1u);
    const QString uid = uidOf(*reply.front());
    EXPECT_EQ(repeatCode(uid), phone::kCalendarRepeatDaily);
    ASSERT_EQ(write(kAppointments, 2,
                    vEvent(uid, u"SUMMARY:Saturdays\r\nDTSTART:20270109T100000\r\n"
                                u"DTEND:20270109T110000\r\nRRULE:D1 20270123T100000\r\n"_qs)),
              0);
    EXPECT_EQ(repeatCode(uid), phone::kCalendarRepeatNone);
    EXPECT_EQ(warningsWith(lostRule), 2);
}

TEST_F(CalendarRules, MalformedRulesAlarmsAndDatesAreWrittenWithoutFailingOrRepeatingForEver)
{
    start(kCalendarTypes);
    const auto calendar = platform::createComponent(phone::kPhoneCalendarServerClass)
                              .as<phone::IPhoneCalendarServer>();
    const std::vector<std::pair<QString, QString>> records[] = {
        {{u"DTSTART"_qs, u"20270301T100000"_qs}, {u"RRULE"_qs, u"D0 #5"_qs}},
        {{u"DTSTART"_qs, u"20270301T100000"_qs}, {u"RRULE"_qs, u"W0 20270401T000000"_qs}},
        {{u"DTSTART"_qs, u"20270301T100000"_qs}, {u"RRULE"_qs, u"garbage"_qs}},
        {{u"DTSTART"_qs, u"20270301T100000"_qs}, {u"AALARM"_qs, u";;;"_qs}},
        {{u"DTSTART"_qs, u"20270301T100000"_qs}, {u"AALARM"_qs, u"2027X;PT5M;x"_qs}},
        {{u"DTSTART"_qs, u"2027"_qs}, {u"DTEND"_qs, u"T1000"_qs}},
        {{u"DTSTART"_qs, u"20270131T100000"_qs}, {u"RRULE"_qs, u"MD1 31+ #0"_qs}},
        {{u"SUMMARY"_qs, u"no start"_qs}, {u"RRULE"_qs, u"YM1 #3"_qs}},
    };
    for (const auto& lines : records) {
        const auto record = entryWith(kVEvent, lines);
        const std::string name = (lines.front().second + u' ' + lines.back().second).toStdString();
        platform::ComponentPtr<phone::IPhoneCalendarEntry> entry;
        calendar->newEntry(entry);
        entry->setType(phone::calendarentry::kMeeting);
        std::uint16_t flags = 0;
        EXPECT_GE(engine->WriteCalendarRecord(1, record.get(), entry.get(), true, &flags), 0)
            << name;
        const auto item =
            platform::createComponent(phone::kNewCalendarItemClass).as<phone::IPhoneCalendarItem>();
        item->setType(1);
        EXPECT_GE(engine->WriteCalendarItem(1, record.get(), item.get(), &flags), 0) << name;
    }
}

TEST_F(CalendarRules, AnAlarmCenturiesBeforeAMemoGetsTheLongestLeadThePhoneTakes)
{
    start(kCalendarTypes);
    const auto item =
        platform::createComponent(phone::kNewCalendarItemClass).as<phone::IPhoneCalendarItem>();
    item->setType(4);
    // A lead of a billion minutes, which used to be shortened a minute at a time.
    const auto record = entryWith(kVEvent, {{u"DTSTART"_qs, u"40180212T100000"_qs},
                                            {u"AALARM"_qs, u"20090105T074500;;;"_qs}});
    std::uint16_t flags = 0;
    ASSERT_EQ(engine->WriteCalendarItem(phoneengine::kMemoEntry, record.get(), item.get(), &flags),
              S_OK);
    std::int32_t lead = 0;
    ASSERT_EQ(item->alarmLead(lead), phone::SARV_OK);
    EXPECT_EQ(lead, 31 * 24 * 60);
    EXPECT_EQ(flags & 1, 1);
}

TEST_F(CalendarRules, AMeetingEndsOnItsStartsDayEvenWhenItStartsInThatDaysLastMinute)
{
    start(kCalendarTypes);
    const struct
    {
        const char* name;
        const char16_t* start;
        const char16_t* end;
        const char* kept;
        std::uint16_t flags;
    } cases[] = {
        {"within its day", u"20270301T220000", u"20270301T230000", "20270301T230000", 0},
        {"into the next day", u"20270301T100000", u"20270302T110000", "20270301T235900", 8},
        {"at the last minute", u"20270301T235900", u"20270302T005900", "20270301T235900", 8},
        {"within the last minute", u"20270301T235930", u"20270302T005930", "20270301T235930", 8},
        {"a few seconds within the last minute", u"20270301T235930", u"20270301T235945",
         "20270301T235930", 8},
    };
    for (const auto& c : cases) {
        const auto item =
            platform::createComponent(phone::kNewCalendarItemClass).as<phone::IPhoneCalendarItem>();
        item->setType(phone::itementry::kMeeting);
        const auto record = entryWith(kVEvent, {{u"DTSTART"_qs, QString::fromUtf16(c.start)},
                                                {u"DTEND"_qs, QString::fromUtf16(c.end)}});
        std::uint16_t flags = 0;
        EXPECT_EQ(
            engine->WriteCalendarItem(phoneengine::kMeetingEntry, record.get(), item.get(), &flags),
            S_OK)
            << c.name;
        QDateTime end;
        ASSERT_EQ(item->end(end), phone::SARV_OK);
        EXPECT_EQ(phoneengine::DateText(phoneengine::LocalOf(end)).toStdString(), c.kept) << c.name;
        EXPECT_EQ(flags, c.flags) << c.name;
    }
}

TEST_F(CalendarRules, AMeetingAtATimeThatTheClockSkipsStartsAsLongAfterTheChangeOnBothServers)
{
    start(kCalendarTypes);
    // Berlin's clock goes from 02:00 to 03:00 on 28 March 2027.
    const support::PcZone zone("Europe/Berlin");
    const auto record = entryWith(
        kVEvent, {{u"DTSTART"_qs, u"20270328T023000"_qs}, {u"DTEND"_qs, u"20270328T033000"_qs}});
    const auto item =
        platform::createComponent(phone::kNewCalendarItemClass).as<phone::IPhoneCalendarItem>();
    item->setType(phone::itementry::kMeeting);
    std::uint16_t flags = 0;
    ASSERT_EQ(
        engine->WriteCalendarItem(phoneengine::kMeetingEntry, record.get(), item.get(), &flags),
        S_OK);
    QDateTime begins, ends;
    item->start(begins);
    item->end(ends);
    EXPECT_EQ(phoneengine::DateText(phoneengine::LocalOf(begins)).toStdString(), "20270328T033000");
    EXPECT_EQ(phoneengine::DateText(phoneengine::LocalOf(ends)).toStdString(), "20270328T033000");

    const auto calendar = platform::createComponent(phone::kPhoneCalendarServerClass)
                              .as<phone::IPhoneCalendarServer>();
    platform::ComponentPtr<phone::IPhoneCalendarEntry> entry;
    calendar->newEntry(entry);
    entry->setType(phone::calendarentry::kMeeting);
    ASSERT_EQ(engine->WriteCalendarRecord(phoneengine::kMeetingEntry, record.get(), entry.get(),
                                          true, &flags),
              S_OK);
    entry->start(begins);
    EXPECT_EQ(phoneengine::DateText(phoneengine::LocalOf(begins)).toStdString(), "20270328T033000");
}

TEST_F(CalendarRules, AFailedAddIsSkippedWhileOtherClassesFollowAndAFullPhoneEndsTheRun)
{
    start(kCalendarTypes | (1u << kNotes));
    const QByteArray meeting = vEvent({}, u"SUMMARY:Plan\r\nDTSTART:20270301T100000\r\n"_qs);
    EXPECT_TRUE(read(kAppointments).empty());
    device.failCall(u"PhoneCalendarServer::add"_qs, phone::ESARV_UNKNOWN_ERROR_DEVICE, 1);
    EXPECT_EQ(write(kAppointments, 1, meeting), kSynchAppNotServed);
    EXPECT_EQ(engine->lastPhoneStatus(), 0);
    device.fault({u"full"_qs});
    EXPECT_LT(write(kAppointments, 1, meeting), 0);
    device.clearFaults();
    ASSERT_EQ(write(kAppointments, 1, meeting), 0);
    read(kAppointments);
    EXPECT_EQ(read(kAppointments).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Servers, Calendar, testing::Values(std::uint16_t(0), kItemServerOptions),
                         [](const auto& info) {
                             return info.param == 0 ? std::string("CalendarServer")
                                                    : std::string("ItemServer");
                         });

} // namespace
