// Reminders between a VALARM's TRIGGER and the phone's AALARM.

#include "syncmodel/icalendar/icalhelper.h"

#include "syncmodel/vobject/aalarm.h"
#include "syncmodel/vobject/alarmkind.h"
#include "syncmodel/vobject/objectcodes.h"

namespace syncmodel {

namespace {

constexpr std::int64_t kHour = 60;
constexpr std::int64_t kDay = 1440;
constexpr std::int64_t kWeek = 10080;
constexpr std::int64_t kSecondsInMinute = 60;
constexpr std::int64_t kDaysInWeek = 7;

/// Whether an alarm this many minutes before the start is kept as a duration: up to an hour,
/// whole hours below a day, whole days below a week, and whole weeks.
bool isRelativeLead(std::int64_t minutes)
{
    return minutes <= kHour || (minutes < kDay && minutes % kHour == 0) || minutes == kDay
           || (minutes < kWeek && minutes % kDay == 0) || minutes == kWeek
           || (minutes > kWeek && minutes % kWeek == 0);
}

const QString kDisplay = u"DISPLAY"_qs;
const QString kAudio = u"AUDIO"_qs;
/// The text of a display alarm that a phone gives, which such an alarm needs.
const QString kReminderText = u"Reminder"_qs;

/// The run time at the front of an AALARM value.
CDateTime runTimeOf(const QString& value)
{
    return ReadDateTime(value.section(u';', 0, 0));
}

/// Whether the VALARM shows a text: every other action, an e-mail or a program too, reaches the
/// phone as an alarm that sounds.
bool showsText(const CEntry* alarm)
{
    const CvProperty* action = FirstProperty(alarm, u"ACTION"_qs);
    return action && action->GetValue().trimmed().toUpper() == kDisplay;
}

/// The text of a phone's display alarm, the content of its DALARM, or the reminder's own.
QString displayText(const CvData& phone)
{
    const CvProperty* twin = DisplayTwinOf(phone);
    const QString text = twin ? CvAAlarm(&twin->GetValue()).content : QString();
    return text.isEmpty() ? kReminderText : text;
}

/// A stored VALARM made one that shows a text, which it needs.
void setKind(CvData& alarm, const CvData& phone)
{
    for (int index = alarm.GetCount() - 1; index >= 0; --index) {
        if (alarm.GetAt(index)->GetName() == u"ACTION")
            alarm.Properties().RemoveAt(index);
    }
    alarm.Properties().InsertAt(0, NewProperty(u"ACTION"_qs, kDisplay));
    if (!alarm.Find(u"DESCRIPTION"_qs))
        alarm.Properties().InsertAt(1, NewProperty(u"DESCRIPTION"_qs, displayText(phone)));
    alarm.UpdateHash();
}

/// The TRIGGER of a lead before the start: whole days or weeks on the clock as such, which keep
/// the time of the clock across a change of summer time, and any other lead in minutes of real
/// time; none where the lead is not kept as a duration.
QString leadText(std::int64_t clockSeconds, std::int64_t realSeconds)
{
    const std::int64_t clockMinutes = clockSeconds / kSecondsInMinute;
    if (clockSeconds % (kDay * kSecondsInMinute) == 0 && isRelativeLead(clockMinutes)) {
        const std::int64_t days = clockMinutes / kDay;
        return days % kDaysInWeek == 0 ? u"-P%1W"_qs.arg(days / kDaysInWeek)
                                       : u"-P%1D"_qs.arg(days);
    }
    const std::int64_t realMinutes = realSeconds / kSecondsInMinute;
    return realSeconds > 0 && isRelativeLead(realMinutes) ? u"-PT%1M"_qs.arg(realMinutes)
                                                          : QString();
}

} // namespace

CDateTime CICalHelper::RealSecondsAfter(const CDateTime& local, std::int64_t seconds,
                                        const CICalTimeZone* zone)
{
    CDateTime utc;
    CDateTime moved;
    if (succeeded(ZoneLocalToUtc(local, utc, zone))
        && succeeded(UtcToZoneLocal(utc.AddSeconds(seconds), moved, zone)) && moved.IsValid())
        return moved;
    return local.AddSeconds(seconds);
}

std::int64_t CICalHelper::RealSecondsBetween(const CDateTime& earlier, const CDateTime& later)
{
    CDateTime from;
    CDateTime to;
    if (succeeded(ZoneLocalToUtc(earlier, from, nullptr))
        && succeeded(ZoneLocalToUtc(later, to, nullptr)) && from.IsValid() && to.IsValid())
        return to.SecondsSince(from);
    return later.SecondsSince(earlier);
}

std::unique_ptr<CvProperty> CICalHelper::TriggerToAAlarm(const CvProperty* trigger,
                                                         const CvProperty* vcalStart,
                                                         const CvProperty* vcalEnd)
{
    if (!trigger || trigger->GetName() != u"TRIGGER")
        return nullptr;
    const QString type = ParameterValue(trigger->GetParameters(), u"VALUE"_qs).toUpper();
    CDateTime runTime;
    if (!type.isEmpty() && type != u"DURATION") {
        if (m_TimeZoneTable.GetCurrentZone())
            UtcToZoneLocal(ReadDateTimeAsIs(trigger->GetValue()), runTime, nullptr);
        else
            runTime = ReadDateTime(trigger->GetValue());
    } else {
        // An alarm set from the end of an entry that has none counts from its start.
        const bool fromEnd =
            ParameterValue(trigger->GetParameters(), u"RELATED"_qs).toUpper() == u"END" && vcalEnd
            && !vcalEnd->GetValue().isEmpty();
        const CvProperty* base = fromEnd ? vcalEnd : vcalStart;
        if (!base || base->GetValue().isEmpty())
            return nullptr;
        const CDateTime start = ReadDateTime(base->GetValue());
        const QString first = trigger->GetValue().section(u',', 0, 0);
        const CvProperty lead(u"TRIGGER"_qs, {}, first);
        std::int64_t days = 0;
        std::int64_t seconds = 0;
        bool positive = false;
        if (failed(ParseDuration(&lead, days, seconds, positive)))
            return nullptr;
        // Days and weeks count on the clock, hours, minutes and seconds in real time.
        const std::int64_t sign = positive ? 1 : -1;
        runTime = RealSecondsAfter(start.AddDays(sign * days), sign * seconds);
    }
    if (!runTime.IsValid())
        return nullptr;
    return NewProperty(u"AALARM"_qs, FormatLocal(runTime));
}

std::unique_ptr<CvProperty> CICalHelper::AAlarmToTrigger(const CvProperty* alarm,
                                                         const CvProperty* vcalStart,
                                                         const CvProperty* icalStart)
{
    if (!alarm || alarm->GetValue().isEmpty())
        return nullptr;
    const CDateTime runTime = runTimeOf(alarm->GetValue());
    if (!runTime.IsValid())
        return nullptr;
    QString startText;
    if (vcalStart && !vcalStart->GetValue().isEmpty()) {
        startText = vcalStart->GetValue();
    } else if (icalStart && !icalStart->GetValue().isEmpty()) {
        if (const std::unique_ptr<CvProperty> converted = DateToVCal(icalStart, false))
            startText = converted->GetValue();
    }
    const CDateTime start = startText.isEmpty() ? CDateTime::Invalid() : ReadDateTime(startText);
    if (start.IsValid() && runTime < start) {
        const QString lead =
            leadText(start.SecondsSince(runTime), RealSecondsBetween(runTime, start));
        if (!lead.isEmpty())
            return NewProperty(u"TRIGGER"_qs, lead, u"VALUE=DURATION"_qs);
    }
    CDateTime utc;
    if (failed(ZoneLocalToUtc(runTime, utc, nullptr)))
        return nullptr;
    return NewProperty(u"TRIGGER"_qs, FormatUtc(utc), u"VALUE=DATE-TIME"_qs);
}

std::unique_ptr<CEntry> CICalHelper::MergeAlarm(const CEntry& phone, const CEntry* storedAlarm,
                                                const CvProperty* vcalStart,
                                                const CvProperty* icalStart)
{
    const CvProperty* alarm = FirstProperty(&phone, u"AALARM"_qs);
    auto copyOfStored = [&]() -> std::unique_ptr<CEntry> {
        if (!storedAlarm)
            return nullptr;
        auto copy = std::make_unique<CEntry>(0, kVAlarm);
        for (const auto& property : storedAlarm->GetData()->Properties())
            copy->GetData()->AddProperty(CopyProperty(*property));
        return copy;
    };
    if (!alarm)
        return copyOfStored();
    if (alarm->GetValue().isEmpty())
        return nullptr;
    std::unique_ptr<CvProperty> trigger = AAlarmToTrigger(alarm, vcalStart, icalStart);
    // An alarm time that does not read leaves the stored reminder as it was.
    if (!trigger)
        return copyOfStored();
    const bool display = IsDisplayAlarm(*phone.GetData());
    auto merged = std::make_unique<CEntry>(0, kVAlarm);
    CvData& data = *merged->GetData();
    if (storedAlarm && storedAlarm->GetData()->GetCount() > 0) {
        bool placed = false;
        for (const auto& property : storedAlarm->GetData()->Properties()) {
            if (property->GetName() == u"TRIGGER" && !placed) {
                data.AddProperty(std::move(trigger));
                placed = true;
            } else if (property->GetName() != u"TRIGGER") {
                data.AddProperty(CopyProperty(*property));
            }
        }
        if (!placed)
            data.AddProperty(std::move(trigger));
        // An AALARM alone is also what a phone gives that cannot tell the two kinds apart: a
        // stored alarm keeps its own action unless the phone's shows a text.
        if (display && !showsText(storedAlarm))
            setKind(data, *phone.GetData());
        return merged;
    }
    data.AddProperty(NewProperty(u"ACTION"_qs, display ? kDisplay : kAudio));
    if (display)
        data.AddProperty(NewProperty(u"DESCRIPTION"_qs, displayText(*phone.GetData())));
    data.AddProperty(std::move(trigger));
    data.AddProperty(NewProperty(u"X-WR-ALARMUID"_qs, NewGuidText()));
    return merged;
}

void CICalHelper::AddAlarmToVCal(CvData& data, const CEntry* component, const CvProperty* vcalStart,
                                 const CvProperty* vcalEnd)
{
    const CEntry* alarm = FirstSubComponent(component, kVAlarm);
    std::unique_ptr<CvProperty> sound =
        TriggerToAAlarm(FirstProperty(alarm, u"TRIGGER"_qs), vcalStart, vcalEnd);
    if (!sound)
        return;
    data.AddProperty(std::move(sound));
    if (showsText(alarm))
        MarkAsDisplayAlarm(data);
}

} // namespace syncmodel
