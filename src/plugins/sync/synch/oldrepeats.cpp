/*
 * Brings a repeating calendar entry forward when it starts before a minimum date.
 * `MoveOldRepeatingEntry` checks the rule and the start, then passes the entry's dates, alarms and
 * rule end through one `DateShifter`. The first date moved fixes a span in seconds that the later
 * ones reuse, so the order of the steps matters. Values are rewritten in place in the caller's
 * data.
 */
#include "oldrepeats.h"

#include "syncmodel/datetime/isodate.h"
#include "syncmodel/vobject/aalarm.h"
#include "syncmodel/vobject/repeat.h"

#include <optional>

using namespace syncmodel;

namespace synch {

namespace {

constexpr int kFebruary = 2;
constexpr int kLeapDay = 29;

// `DTSTART` comes first so that, when it lies before the minimum, it sets the span for the rest.
const char16_t* const kDateProperties[] = {u"DTSTART",   u"DTEND",         u"DUE",
                                           u"COMPLETED", u"LAST-MODIFIED", u"DCREATED"};
const char16_t* const kAlarmProperties[] = {u"AALARM", u"DALARM", u"MALARM", u"PALARM"};

CDateTime parsed(const QString& text)
{
    CDateTime date;
    ParseIsoDateTime(&text, date);
    return date;
}

// A missing property or an invalid date does not count as before the minimum.
bool isBefore(const CvProperty* property, const CDateTime& minimum)
{
    if (!property)
        return false;
    const CDateTime date = parsed(property->GetValue());
    return date.IsValid() && date < minimum;
}

/// Moves dates before the minimum: the first by whole years, the rest by the same span.
class DateShifter
{
public:
    explicit DateShifter(const CDateTime& minimum)
        : m_minimum(minimum)
    {}

    /// The moved text of a date before the minimum; nothing for any other text.
    std::optional<QString> move(const QString& text)
    {
        const CDateTime date = parsed(text);
        if (!date.IsValid() || !(date < m_minimum))
            return std::nullopt;
        // With a minimum of 1 January 2000, a start of 10 March 1995 09:00 becomes 10 March 2000
        // 09:00, a span of 1827 days; an end at 10:00 on the old day then moves by that span to
        // 10:00 on the new one.
        const CDateTime moved = m_shift ? date.AddSeconds(*m_shift) : intoMinimumYear(date);
        if (!m_shift)
            m_shift = moved.SecondsSince(date);
        QString out;
        FormatIsoDateTime(moved, out, false);
        return out;
    }

    bool movedAny() const { return m_shift.has_value(); }

private:
    CDateTime intoMinimumYear(const CDateTime& date) const
    {
        const int year = m_minimum.GetYear();
        int day = date.GetDay();
        // 29 February 1996 moved into 2001 becomes 28 February, as 2001 has no leap day.
        if (date.GetMonth() == kFebruary && day == kLeapDay && DaysInMonth(year, kFebruary) < day)
            day = DaysInMonth(year, kFebruary);
        return CDateTime(year, date.GetMonth(), day, date.GetHour(), date.GetMinute(),
                         date.GetSecond());
    }

    CDateTime m_minimum;
    std::optional<std::int64_t> m_shift;
};

void setValue(CvProperty& property, const QString& value)
{
    // An unchanged value leaves the property and its hash alone; a new one needs the hash renewed.
    if (property.GetValue() == value)
        return;
    property.SetValue(value);
    property.UpdateHash();
}

void moveDateValue(CvProperty* property, DateShifter& shifter)
{
    if (!property)
        return;
    if (const auto moved = shifter.move(property->GetValue()))
        setValue(*property, *moved);
}

void moveAlarm(CvProperty* property, DateShifter& shifter)
{
    if (!property)
        return;
    // The run time is one field of the value, so the alarm is parsed, changed and written back as
    // a whole.
    CvAAlarm alarm(&property->GetValue());
    const auto moved = shifter.move(alarm.runTime);
    if (!moved)
        return;
    alarm.runTime = *moved;
    QString value;
    alarm.Format(value);
    setValue(*property, value);
}

void moveRuleEnd(CvProperty& rule, DateShifter& shifter)
{
    CvRepeat repeat;
    repeat.Parse(rule.GetValue());
    if (repeat.endDate.isEmpty())
        return;
    const auto moved = shifter.move(repeat.endDate);
    if (!moved)
        return;
    repeat.endDate = *moved;
    QString value;
    repeat.Format(value, nullptr, false);
    setValue(rule, value);
}

} // namespace

bool MoveOldRepeatingEntry(CvData& data, const CDateTime& minimum)
{
    CvProperty* rule = data.Find(u"RRULE"_qs);
    if (!rule || !IsDateInRange(minimum))
        return false;
    if (!isBefore(data.Find(u"DTSTART"_qs), minimum) && !isBefore(data.Find(u"DUE"_qs), minimum))
        return false;
    DateShifter shifter(minimum);
    for (const char16_t* name : kDateProperties)
        moveDateValue(data.Find(QString::fromUtf16(name)), shifter);
    for (const char16_t* name : kAlarmProperties)
        moveAlarm(data.Find(QString::fromUtf16(name)), shifter);
    // The span is set by now: the check above found `DTSTART` or `DUE` before the minimum, and
    // both are in `kDateProperties`. An old rule end therefore moves by the span and not into the
    // minimum's year.
    moveRuleEnd(*rule, shifter);
    return shifter.movedAny();
}

} // namespace synch
