// DATE, DATE-TIME and DURATION values between the calendar's form and the phone's.

#include "syncmodel/icalendar/icalhelper.h"

#include "syncmodel/datetime/isodate.h"

namespace syncmodel {

namespace {

const QString kDate = u"DATE"_qs;
constexpr std::int64_t kSecondsInDay = 86400;
const QString kDateTime = u"DATE-TIME"_qs;

bool isConvertedDate(const QString& name)
{
    return name == u"DTSTART" || name == u"DTEND" || name == u"COMPLETED" || name == u"DUE";
}

/// A duration's nominal days, weeks counted as seven, and its exact seconds.
struct DurationParts
{
    std::int64_t days = 0;
    std::int64_t seconds = 0;
};

/// Reads the counts of a duration's W, D, H, M and S letters; a later count of a letter wins.
DurationParts durationParts(const QString& afterP)
{
    std::int64_t weeks = 0, days = 0, hours = 0, minutes = 0, seconds = 0;
    QString number;
    for (const QChar character : afterP) {
        if (character.isDigit()) {
            number += character;
            continue;
        }
        const std::int64_t count = number.toLongLong();
        switch (character.unicode()) {
        case u'W':
            weeks = count;
            break;
        case u'D':
            days = count;
            break;
        case u'H':
            hours = count;
            break;
        case u'M':
            minutes = count;
            break;
        case u'S':
            seconds = count;
            break;
        default:
            break;
        }
        number.clear();
    }
    return {days + 7 * weeks, (hours * 60 + minutes) * 60 + seconds};
}

std::int64_t durationSeconds(const QString& afterP)
{
    const DurationParts parts = durationParts(afterP);
    return parts.days * kSecondsInDay + parts.seconds;
}

QString parameterUpper(const CvProperty* property, const QString& name)
{
    return ParameterValue(property->GetParameters(), name).toUpper();
}

/// A date-time with neither zone nor "Z": the local time of whichever PC reads it.
bool isFloating(const CvProperty* property)
{
    if (!property || property->GetValue().endsWith(u'Z'))
        return false;
    const QString type = parameterUpper(property, u"VALUE"_qs);
    if (!type.isEmpty() && type != kDateTime)
        return false;
    return ParameterValue(property->GetParameters(), u"TZID"_qs).isEmpty();
}

} // namespace

QString CICalHelper::GetValueType(const CvProperty* property)
{
    if (!property)
        return {};
    const QString& parameters = property->GetParameters();
    return parameters.contains(kDate) && !parameters.contains(kDateTime) ? kDate : kDateTime;
}

HRESULT CICalHelper::ParseDateValue(const CvProperty* property, CDateTime& out)
{
    out = CDateTime();
    if (!property)
        return E_FAIL;
    const QString type = parameterUpper(property, u"VALUE"_qs);
    if (type.isEmpty() || type == kDateTime)
        out = ReadDateTime(property->GetValue());
    else if (type == kDate)
        out = ReadDate(property->GetValue());
    return out.IsValid() ? S_OK : E_FAIL;
}

HRESULT CICalHelper::GetUtcValue(const CvProperty* property, CDateTime& out)
{
    CDateTime value;
    if (failed(ParseDateValue(property, value)))
        return E_FAIL;
    out = value;
    if (IsUtcValue(property)) {
        // A value in UTC stays in UTC, whatever TZID stands beside it: read as local time it
        // would name another moment.
        out = ReadDateTimeAsIs(property->GetValue());
    } else if (CICalTimeZone* zone = GetPropertyTimeZone(property)) {
        CDateTime utc;
        if (succeeded(ZoneLocalToUtc(value, utc, zone)))
            out = utc;
    }
    return S_OK;
}

HRESULT CICalHelper::ParseDuration(const CvProperty* property, std::int64_t& seconds,
                                   bool& positive)
{
    seconds = 0;
    positive = false;
    if (!property || property->GetValue().isEmpty())
        return E_FAIL;
    const QString& value = property->GetValue();
    const qsizetype p = value.indexOf(u'P');
    if (p < 0)
        return E_FAIL;
    positive = !value.contains(u'-');
    seconds = durationSeconds(value.mid(p + 1));
    return S_OK;
}

HRESULT CICalHelper::ParseDuration(const CvProperty* property, std::int64_t& days,
                                   std::int64_t& seconds, bool& positive)
{
    days = 0;
    if (failed(ParseDuration(property, seconds, positive)))
        return E_FAIL;
    const QString& value = property->GetValue();
    const DurationParts parts = durationParts(value.mid(value.indexOf(u'P') + 1));
    days = parts.days;
    seconds = parts.seconds;
    return S_OK;
}

std::unique_ptr<CvProperty> CICalHelper::DurationToEnd(const CvProperty* duration,
                                                       const CvProperty* start, const QString& name)
{
    if (!duration || !start || duration->GetValue().isEmpty() || start->GetValue().isEmpty())
        return nullptr;
    std::int64_t days = 0;
    std::int64_t seconds = 0;
    bool positive = false;
    if (failed(ParseDuration(duration, days, seconds, positive)))
        return nullptr;
    const QString type = parameterUpper(start, u"VALUE"_qs);
    QString tzid = ParameterValue(start->GetParameters(), u"TZID"_qs);
    tzid.remove(u'\\');
    tzid.remove(u'"');
    // A start in UTC gives an end in UTC: as a time of the PC's clock beside the start's TZID,
    // the end would be read as that zone's. Days count on the start's clock and hours, minutes
    // and seconds in real time, so that a change of summer time between moves the end as it moves
    // the clock; a time without a zone is one of the PC's clock.
    const bool utc = IsUtcValue(start);
    bool date = false;
    CDateTime value;
    if (type.isEmpty() || type == kDateTime)
        value = utc ? ReadDateTimeAsIs(start->GetValue()) : ReadDateTime(start->GetValue());
    else if (type == kDate)
        value = ReadDate(start->GetValue()), date = true;
    else
        return nullptr;
    if (!value.IsValid())
        return nullptr;
    const std::int64_t sign = positive ? 1 : -1;
    const CDateTime end = date || utc ? value.AddDays(sign * days).AddSeconds(sign * seconds)
                                      : RealSecondsAfter(value.AddDays(sign * days), sign * seconds,
                                                         GetPropertyTimeZone(start));
    if (!end.IsValid())
        return nullptr;
    if (date && end != end.GetDate())
        date = false;
    QString parameters = u"VALUE="_qs + (date ? kDate : kDateTime);
    if (!date && !utc && !tzid.isEmpty())
        parameters += u";TZID=\"%1\""_qs.arg(tzid);
    const QString text = date ? FormatDate(end) : utc ? FormatUtc(end) : FormatLocal(end);
    return NewProperty(name, text, parameters);
}

std::unique_ptr<CvProperty> CICalHelper::DateToICal(const CvProperty* vcal,
                                                    const CvProperty* stored,
                                                    const CTimeZoneInfo* windowsZone, bool allDay,
                                                    bool addDay, bool repeats)
{
    if (!vcal || !isConvertedDate(vcal->GetName()))
        return nullptr;
    CICalTimeZone* zone = nullptr;
    if (stored) {
        const QString tzid = ParameterValue(stored->GetParameters(), u"TZID"_qs);
        if (!tzid.isEmpty())
            zone = GetTimeZone(CleanTzid(tzid));
    }
    if (!allDay && isFloating(stored)) {
        // A floating time is the PC's own local time, which the phone's time is too: it goes
        // back floating, as the user wrote it.
        CDateTime value = ReadDateTime(vcal->GetValue());
        if (!value.IsValid())
            return nullptr;
        if (addDay)
            value = value.AddDays(1);
        return NewProperty(vcal->GetName(), FormatLocal(value), u"VALUE="_qs + kDateTime);
    }
    if (!zone) {
        const CTimeZoneInfo* fallback =
            windowsZone ? windowsZone : m_TimeZoneTable.GetCurrentZone();
        if (fallback) {
            QString display = fallback->displayName;
            const qsizetype bracket = display.indexOf(u')');
            if (bracket >= 0)
                display = display.mid(bracket + 1).trimmed();
            zone = GetTimeZone(display);
        }
    }
    CDateTime value = ReadDateTime(vcal->GetValue());
    if (!value.IsValid())
        return nullptr;
    QString parameters = u"VALUE="_qs + (allDay ? kDate : kDateTime);
    if (addDay)
        value = value.AddDays(1);
    if (zone && !allDay) {
        const CDateTime utc = exchangedMoment(*vcal, value, addDay);
        if (!utc.IsValid())
            return nullptr;
        CDateTime local;
        if (failed(UtcToZoneLocal(utc, local, zone)))
            local = value;
        // A time that the zone's clock passes twice names the first pass there: the second
        // keeps its moment in UTC, as does a time of a past year whose changes of summer time
        // fell on other days than the calendar's rules of the zone, today's, give, so that a
        // reader of the file by its VTIMEZONE takes the same moment. A series keeps its zone all
        // the same: its rule repeats on the clock of its start's zone, and in UTC every
        // occurrence after the next change of summer time would be an hour away.
        CDateTime named;
        if (!repeats && succeeded(LocalToUtcByRules(local, named, *zone)) && named != utc)
            return NewProperty(vcal->GetName(), FormatUtc(utc), u"VALUE="_qs + kDateTime);
        parameters += u";TZID=\"%1\""_qs.arg(zone->m_strTZID);
        value = local;
    } else if (zone && !IsPcZone(zone)) {
        CDateTime utc;
        if (failed(ZoneLocalToUtc(value, utc, nullptr)))
            return nullptr;
        CDateTime local;
        if (succeeded(UtcToZoneLocal(utc, local, zone)))
            value = local;
    }
    return NewProperty(vcal->GetName(), allDay ? FormatDate(value) : FormatLocal(value),
                       parameters);
}

CDateTime CICalHelper::exchangedMoment(const CvProperty& vcal, const CDateTime& local, bool addDay)
{
    if (IsUtcValue(&vcal)) {
        const CDateTime utc = ReadDateTimeAsIs(vcal.GetValue());
        return addDay ? utc.AddDays(1) : utc;
    }
    CDateTime utc;
    if (failed(ZoneLocalToUtc(local, utc, nullptr)))
        return CDateTime::Invalid();
    return utc;
}

bool CICalHelper::isStoredTime(const CvProperty& phone, const CvProperty* kept, bool subtractDay)
{
    const std::unique_ptr<CvProperty> read = DateToVCal(kept, subtractDay);
    return read && read->GetValue() == phone.GetValue();
}

std::unique_ptr<CvProperty> CICalHelper::DateToVCal(const CvProperty* ical, bool subtractDay)
{
    if (!ical || !isConvertedDate(ical->GetName()))
        return nullptr;
    const QString tzid = CleanTzid(ParameterValue(ical->GetParameters(), u"TZID"_qs));
    const QString type = parameterUpper(ical, u"VALUE"_qs);
    CDateTime value;
    CDateTime utc;
    if (!type.isEmpty() && type != kDateTime) {
        if (type != kDate)
            return nullptr;
        value = ReadDate(ical->GetValue());
    } else if (IsUtcValue(ical)) {
        // A UTC value names its moment itself; a TZID beside it changes nothing.
        utc = ReadDateTimeAsIs(ical->GetValue());
        value = ReadDateTime(ical->GetValue());
    } else if (tzid.isEmpty()) {
        value = ReadDateTime(ical->GetValue());
    } else {
        CICalTimeZone* zone = GetTimeZone(tzid);
        value = ReadDateTime(ical->GetValue());
        if (zone && m_TimeZoneTable.GetCurrentZone() && !IsPcZone(zone)) {
            if (failed(ZoneLocalToUtc(value, utc, zone)))
                return nullptr;
            UtcToZoneLocal(utc, value, nullptr);
        }
    }
    if (!value.IsValid())
        return nullptr;
    if (subtractDay)
        return NewProperty(ical->GetName(), FormatLocal(value.AddDays(-1)));
    // A moment in the hour that the PC's clock passes twice goes in UTC where it is the second.
    return NewProperty(ical->GetName(), utc.IsValid() ? FormatExchangeDateTime(value, utc, true)
                                                      : FormatLocal(value));
}

} // namespace syncmodel
