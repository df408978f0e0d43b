/*
 * Reads, tests and rewrites calendar dates kept as text, such as "20240131" or "20240131T093000",
 * with a closing "Z" for UTC. The functions that change a date parse it, work on the date object
 * and format it again, taking the UTC mark and the presence of a time from the original where
 * these must survive. The caller supplies the conversion itself, and the code here finds the dates
 * within a property.
 */
#include "calendardates.h"

#include "syncmodel/datetime/isodate.h"
#include "syncmodel/vobject/property.h"
#include "syncmodel/vobject/repeat.h"

#include <QStringList>

#include <algorithm>

namespace duzezudaruzi {
namespace {

constexpr int kDateLength = 8;
constexpr int kDateTimeLength = 15;
constexpr int kLeapDayTries = 10;

bool isAlarm(const QString& name)
{
    return name == u"AALARM" || name == u"DALARM" || name == u"MALARM" || name == u"PALARM";
}

// Tests the first eight characters alone, so a date with a time passes too, while a repeat count
// such as "#12" does not.
bool looksLikeDate(const QString& word)
{
    if (word.size() < kDateLength)
        return false;
    for (int i = 0; i < kDateLength; ++i) {
        if (!word.at(i).isDigit())
            return false;
    }
    return true;
}

} // namespace

// A time without seconds, as in "20240131T0930", is too short and counts as none.
bool HasTimeOfDay(const QString& text)
{
    return text.size() >= kDateTimeLength && text.at(kDateLength) == u'T';
}

bool IsUtcText(const QString& text)
{
    return text.endsWith(u'Z');
}

// A date without a time counts as midnight.
bool IsMidnight(const QString& text)
{
    return !HasTimeOfDay(text) || text.mid(kDateLength + 1, 6) == u"000000";
}

QString DateText(const syncmodel::CDateTime& date, bool utc)
{
    QString text;
    if (utc)
        syncmodel::FormatUtcDateTime(date, text, false);
    else
        syncmodel::FormatIsoDateTime(date, text, false);
    return text;
}

syncmodel::CDateTime DateOfText(const QString& text)
{
    syncmodel::CDateTime date;
    syncmodel::ParseIsoDateTimeAsIs(&text, date);
    return date;
}

syncmodel::CDateTime PcClockOfText(const QString& text)
{
    syncmodel::CDateTime date;
    syncmodel::ParseIsoDateTime(&text, date);
    return date;
}

void ConvertPropertyDates(syncmodel::CvProperty& property, const DateConversion& convert)
{
    const QString& name = property.GetName();
    QString value = property.GetValue();
    if (value.isEmpty())
        return;
    if (isAlarm(name)) {
        // Just the run time ahead of the first semicolon is a date; the rest, separator included,
        // is put back unchanged.
        const qsizetype end = value.indexOf(u';');
        const QString runTime = end < 0 ? value : value.left(end);
        if (!runTime.isEmpty())
            value = convert(runTime) + (end < 0 ? QString() : value.mid(end));
    } else if (name == u"RRULE") {
        QStringList words = value.split(u' ');
        // The end date, if there is one, is the rule's last word. A rule of a single word is left
        // alone.
        if (words.size() > 1 && looksLikeDate(words.last()))
            words.last() = convert(words.last());
        value = words.join(u' ');
    } else if (name == u"EXDATE") {
        QStringList dates = value.split(u';');
        // Empty entries are kept, so the number of separators stays the same.
        for (QString& date : dates) {
            if (!date.isEmpty())
                date = convert(date);
        }
        value = dates.join(u';');
    } else {
        value = convert(value);
    }
    property.SetValue(value);
}

// "20240131T080000" with the time of "20240205T143000" gives "20240131T143000". If either text is
// not a valid date, the first comes back unchanged.
QString WithTimeOf(const QString& date, const QString& time)
{
    const syncmodel::CDateTime day = DateOfText(date);
    const syncmodel::CDateTime clock = DateOfText(time);
    if (!day.IsValid() || !clock.IsValid())
        return date;
    const syncmodel::CDateTime joined(day.GetYear(), day.GetMonth(), day.GetDay(), clock.GetHour(),
                                      clock.GetMinute(), clock.GetSecond());
    return DateText(joined, IsUtcText(date));
}

QString MovedDateText(const QString& original, const syncmodel::CDateTime& date)
{
    if (!date.IsValid())
        return original;
    const QString text = DateText(date, IsUtcText(original));
    // A date that had no time gets none from the move.
    return HasTimeOfDay(original) ? text : text.left(kDateLength);
}

QString OccurrenceNamedByText(const QString& exception, const QString& start)
{
    const syncmodel::CDateTime moment = DateOfText(exception);
    const syncmodel::CDateTime occurrence = syncmodel::OccurrenceNamedBy(moment, DateOfText(start));
    // An unchanged moment returns the original text, which keeps its exact form.
    return occurrence == moment ? exception : DateText(occurrence, false);
}

// False needs proof: occurrences between the day before and the day after, none of them on the day
// itself. With no rule, or nothing found nearby, the day stands.
bool NamesItsDay(const QString& midnight, const QString& start, const syncmodel::CvProperty* rule)
{
    if (!rule)
        return true;
    syncmodel::CvRepeat repeat;
    repeat.Parse(rule->GetValue());
    const syncmodel::CDateTime day = DateOfText(midnight);
    const QStringList near = repeat.Occurrences(start, DateText(day.AddDays(-1), false),
                                                DateText(day.AddDays(1), false));
    return near.isEmpty() || std::ranges::any_of(near, [&](const QString& occurrence) {
               return occurrence.left(kDateLength) == midnight.left(kDateLength);
           });
}

syncmodel::CDateTime MovedByYears(const syncmodel::CDateTime& date, int years)
{
    if (!date.IsValid())
        return date;
    int year = date.GetYear() + years;
    syncmodel::CDateTime moved;
    // 29 February 2024 moved by one year fails for 2025 to 2027 and lands in 2028. The ten extra
    // tries also span the eight years from 2096 to 2104.
    for (int tries = 0; tries <= kLeapDayTries; ++tries, ++year) {
        if (moved.SetDateTime(year, date.GetMonth(), date.GetDay(), date.GetHour(),
                              date.GetMinute(), date.GetSecond()))
            return moved;
    }
    return date;
}

} // namespace duzezudaruzi
