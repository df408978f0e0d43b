// Reminders between a VALARM's TRIGGER and the phone's AALARM.

#include "syncmodel/icalendar/icalhelper.h"

#include "syncmodel/vobject/objectcodes.h"

namespace syncmodel {

namespace {

constexpr std::int64_t kHour = 60;
constexpr std::int64_t kDay = 1440;
constexpr std::int64_t kWeek = 10080;

/// Whether an alarm this many minutes before the start is kept as a duration: up to an hour,
/// whole hours below a day, whole days below a week, and whole weeks.
bool isRelativeLead(std::int64_t minutes)
{
    return minutes <= kHour || (minutes < kDay && minutes % kHour == 0) || minutes == kDay
           || (minutes < kWeek && minutes % kDay == 0) || minutes == kWeek
           || (minutes > kWeek && minutes % kWeek == 0);
}

/// The run time at the front of an AALARM value.
CDateTime runTimeOf(const QString& value)
{
    return ReadDateTime(value.section(u';', 0, 0));
}

} // namespace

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
        std::int64_t seconds = 0;
        bool positive = false;
        if (failed(ParseDuration(&lead, seconds, positive)))
            return nullptr;
        runTime = start.AddSeconds(positive ? seconds : -seconds);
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
        const std::int64_t minutes = start.SecondsSince(runTime) / 60;
        if (isRelativeLead(minutes))
            return NewProperty(u"TRIGGER"_qs, u"-PT%1M"_qs.arg(minutes), u"VALUE=DURATION"_qs);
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
        return merged;
    }
    data.AddProperty(NewProperty(u"ACTION"_qs, u"DISPLAY"_qs));
    data.AddProperty(NewProperty(u"DESCRIPTION"_qs, u"Reminder"_qs));
    data.AddProperty(std::move(trigger));
    data.AddProperty(NewProperty(u"X-WR-ALARMUID"_qs, NewGuidText()));
    return merged;
}

} // namespace syncmodel
