// Which of the phone's rules a repeat parent says: its units step by days, weeks, days of the
// month, places of a weekday in the month, and years from the start's date.

#include "sync/engines/notes/engine/enginetexts.h"
#include "sync/engines/notes/engine/pcclock.h"
#include "sync/engines/notes/engine/synchapp.h"

#include "syncapi/logtypes.h"

#include "syncmodel/datetime/isodate.h"
#include "syncmodel/progress/synchprogress.h"
#include "syncmodel/text/formattext.h"
#include "syncmodel/vobject/phonerule.h"
#include "syncmodel/vobject/property.h"
#include "syncmodel/vobject/repeat.h"
#include "syncmodel/vobject/seriesfit.h"
#include "syncmodel/vobject/unreadable.h"

#include <algorithm>

namespace notesengine {

using namespace syncmodel;

namespace {

/// The days that every month has.
constexpr int kShortestMonth = 28;
constexpr int kFebruary = 2;
constexpr int kLeapDay = 29;
/// The rows of the places that an adjust entry names: the 1st to 4th and the last.
constexpr int kLastRow = 5;

bool anyMark(const auto& marks)
{
    return std::any_of(marks.begin(), marks.end(), [](std::uint8_t mark) { return mark; });
}

/// Days of the month that every month has; without a mark the start's.
bool holdsMonthDays(const CvRepeat& rule, const CDateTime& first)
{
    if (anyMark(rule.monthDaysFromEnd))
        return false;
    if (!anyMark(rule.monthDays))
        return first.GetDay() <= kShortestMonth;
    return !std::any_of(rule.monthDays.begin() + kShortestMonth, rule.monthDays.end(),
                        [](std::uint8_t mark) { return mark; });
}

/// Places that an entry says: the 5th of a weekday and those counted from the end but the last
/// are all the last to a parent.
bool holdsPlaces(const CvRepeat& rule)
{
    for (int row = 0; row < CvRepeat::kWeekSlots; ++row) {
        if (row > 3 && row != kLastRow && anyMark(rule.weekdays[std::size_t(row)]))
            return false;
    }
    return true;
}

/// A year from the start's date, which has no 29 February in most years, and is the rule's
/// only where the start is its first occurrence.
bool holdsYears(const CvRepeat& rule, const CDateTime& start, const CDateTime& first)
{
    if (first.GetMonth() == kFebruary && first.GetDay() == kLeapDay)
        return false;
    if (first.GetMonth() != start.GetMonth() || first.GetDay() != start.GetDay())
        return false;
    if (rule.frequency == CvRepeat::kYearlyByDay)
        return true;
    return std::count_if(rule.months.begin(), rule.months.end(), [](std::uint8_t m) { return m; })
               == 1
           && rule.months[std::size_t(first.GetMonth() - 1)];
}

} // namespace

bool CSynchApp::HoldsRule(const CvRepeat& rule, const CDateTime& start, const CDateTime& first,
                          std::int16_t dataType)
{
    switch (rule.frequency) {
    case CvRepeat::kDaily:
    case CvRepeat::kWeekly:
    case CvRepeat::kMonthlyByDay:
        // An anniversary repeats by the year or by its place in the month.
        if (dataType == kAnniversaries)
            return false;
        return rule.frequency != CvRepeat::kMonthlyByDay || holdsMonthDays(rule, first);
    case CvRepeat::kMonthlyByPosition:
        return holdsPlaces(rule);
    case CvRepeat::kYearlyByMonth:
    case CvRepeat::kYearlyByDay:
        return holdsYears(rule, start, first);
    default:
        return false;
    }
}

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

QString valueOf(const CEntry& entry, const QString& name)
{
    const CvProperty* property = entry.GetData()->Find(name);
    return property ? property->GetValue() : QString();
}

void removeProperty(CEntry& entry, const QString& name)
{
    CvPropertyArray& properties = entry.GetData()->Properties();
    for (int index = properties.GetSize() - 1; index >= 0; --index) {
        if (properties.GetAt(index)->GetName() == name)
            properties.RemoveAt(index);
    }
}

/// The days of times on the PC's clock, "%Y%m%d", in order and each once.
QStringList daysOf(const QStringList& times)
{
    QStringList days;
    for (const QString& time : times)
        days << time.left(8);
    days.sort();
    days.removeDuplicates();
    return days;
}

} // namespace

void CSynchApp::keepRepeatsThatThePhoneHolds(NOTEHANDLE note, CEntry& entry, std::int16_t dataType,
                                             bool named)
{
    const bool todo = dataType == kToDos;
    QString repeats;
    GetItemText(note, "Repeats", repeats, 16);
    QStringList listed;
    ReadTimeList(note, todo ? "DueDateTime" : "StartDateTime", listed);
    const QStringList instances = daysOf(listed);
    const QString start = valueOf(entry, todo ? u"DUE"_qs : u"DTSTART"_qs);
    if (repeats != u"1"_qs || instances.size() < 2 || start.isEmpty())
        return;
    // A start in UTC, as the second pass of the hour that the clock repeats is written, lies on
    // its day on the PC's clock, on which Notes repeats it.
    const QString localStart = TimeOnPcClock(start);
    QStringList occurrences;
    if (const QString text = valueOf(entry, u"RRULE"_qs); !text.isEmpty()) {
        CvRepeat rule;
        rule.Parse(text);
        rule.SetExceptionDates(valueOf(entry, u"EXDATE"_qs));
        // A rule that a SyncML phone would repeat on other dates, or refuses, says no instance
        // there.
        if (PhoneHoldsRepeat(rule) || !partnerRepeatsByPhoneRules(dataType))
            occurrences =
                daysOf(rule.Occurrences(localStart, localStart, QString::fromLatin1(kOpenEndDate))
                       << localStart);
    }
    if (occurrences == instances)
        return;
    removeProperty(entry, u"RRULE"_qs);
    removeProperty(entry, u"EXDATE"_qs);
    CDateTime from;
    CDateTime to;
    ParseIsoDateTime(&start, from);
    const QString firstDay = instances.front();
    ParseIsoDate(&firstDay, to);
    ShiftEntryTimes(entry,
                    (to.GetDate().SecondsSince(from.GetDate()) / kSecondsPerDay) * kSecondsPerDay);
    // Notes lists every instance of a series: the last one listed is its last day.
    if (named)
        MarkNotRepeated(entry,
                        FormatText(string(kSeriesNotRepeatedText), {valueOf(entry, u"SUMMARY"_qs)}),
                        instances.back() + u"T000000"_qs);
    entry.GetData()->UpdateHash();
}

void CSynchApp::logSeriesNotWritten(const CEntry& entry, std::int16_t dataType)
{
    if (!progress())
        return;
    const CvProperty* summary = entry.GetData()->Find(u"SUMMARY"_qs);
    progress()->LogEx(
        kLogWrn, dataType, 0, 0, string(kApplicationText),
        FormatText(string(kSeriesNotWrittenText), {summary ? summary->GetValue() : QString()}), {});
}

void CSynchApp::logSeriesEnded(const CEntry& entry, std::int16_t dataType)
{
    const QString text = valueOf(entry, u"RRULE"_qs);
    if (!progress() || text.isEmpty())
        return;
    CvRepeat rule;
    rule.Parse(text);
    if (rule.frequency == CvRepeat::kNone || rule.count > 0 || !rule.endDate.isEmpty())
        return;
    progress()->LogEx(kLogWrn, dataType, 0, 0, string(kApplicationText),
                      FormatText(string(kSeriesEndedText), {valueOf(entry, u"SUMMARY"_qs)}), {});
}

} // namespace notesengine
