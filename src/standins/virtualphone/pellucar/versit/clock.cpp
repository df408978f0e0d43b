#include "virtualphone/pellucar/versit/clock.h"

#include "virtualphone/pellucar/versit/times.h"

#include <QRegularExpression>

#include <optional>

namespace virtualphone::versit {
namespace {

constexpr int kSecondsPerMinute = 60;
constexpr int kSecondsPerHour = 3600;
/// No zone lies further from UTC.
constexpr int kFurthestHours = 14;

enum DaylightPart { Flag = 0, Offset, Start, End };

/// "+01", "-05", "+0530", "-03:30", "Z": seconds east of UTC.
std::optional<int> parseOffset(const QString& text)
{
    static const QRegularExpression pattern(uR"(^([-+])(\d{1,2}):?(\d\d)?$)"_qs);
    const QString trimmed = text.trimmed();
    if (trimmed.compare(u"Z"_qs, Qt::CaseInsensitive) == 0)
        return 0;
    const QRegularExpressionMatch match = pattern.match(trimmed);
    if (!match.hasMatch())
        return std::nullopt;
    const int hours = match.capturedView(2).toInt();
    const int minutes = match.capturedView(3).toInt();
    if (hours > kFurthestHours || minutes >= 60)
        return std::nullopt;
    const int seconds = hours * kSecondsPerHour + minutes * kSecondsPerMinute;
    return match.capturedView(1) == u"-" ? -seconds : seconds;
}

} // namespace

bool Clock::Daylight::holds(const QDateTime& moment, int year) const
{
    if (start <= end)
        return start <= moment && moment < end;
    return year == start.toOffsetFromUtc(offset).date().year()
           && !(end <= moment && moment < start);
}

Clock Clock::phone()
{
    return {};
}

Clock Clock::utc()
{
    Clock clock;
    clock.m_kind = Kind::Utc;
    return clock;
}

Clock Clock::ofCalendar(const Component& calendar, const Component* entry)
{
    if (entry) {
        if (Clock own = ofZone(*entry); own.m_kind == Kind::Zone)
            return own;
    }
    return ofZone(calendar);
}

bool Clock::isClockOffset(const QString& text)
{
    return parseOffset(text).has_value();
}

Clock Clock::ofZone(const Component& component)
{
    Clock clock;
    const std::optional<int> standard = parseOffset(component.text("TZ"));
    if (!standard)
        return clock;
    clock.m_kind = Kind::Zone;
    clock.m_standard = *standard;
    for (const Property& property : component.properties) {
        const QStringList parts = property.components();
        if (property.name != "DAYLIGHT" || parts.size() <= End
            || parts[Flag].trimmed().compare(u"TRUE"_qs, Qt::CaseInsensitive) != 0)
            continue;
        const std::optional<int> offset = parseOffset(parts[Offset]);
        if (!offset)
            continue;
        // A change given in local time is read on the clock that it leaves.
        Daylight daylight{.offset = *offset,
                          .start = parseTime(parts[Start], {}, Clock::fixed(*standard)),
                          .end = parseTime(parts[End], {}, Clock::fixed(*offset))};
        if (daylight.start.isValid() && daylight.end.isValid())
            clock.m_daylight.push_back(daylight);
    }
    return clock;
}

Clock Clock::fixed(int offset)
{
    Clock clock;
    clock.m_kind = Kind::Zone;
    clock.m_standard = offset;
    return clock;
}

QDateTime Clock::at(QDate date, QTime time) const
{
    switch (m_kind) {
    case Kind::Phone:
        return {date, time, Qt::LocalTime};
    case Kind::Utc:
        return {date, time, Qt::UTC};
    case Kind::Zone:
        break;
    }
    const QDateTime wall(date, time, Qt::UTC);
    for (const Daylight& daylight : m_daylight) {
        if (daylight.holds(wall.addSecs(-daylight.offset), date.year()))
            return {date, time, Qt::OffsetFromUTC, daylight.offset};
    }
    return {date, time, Qt::OffsetFromUTC, m_standard};
}

} // namespace virtualphone::versit
