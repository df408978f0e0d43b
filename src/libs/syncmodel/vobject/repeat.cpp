/*
 * Reads a vCalendar repeat rule into marks, writes the marks back as text, lists the days they
 * give and moves them when the start changes day. Parse takes the frequency from the first word,
 * which decides how later numbers are read and which marks count. GetEndDate and Occurrences walk
 * the days through forEachDay, which hands them to a callback until it answers false. That walk
 * uses dates without a time; Occurrences adds the start's time of day afterwards. The shift
 * methods meet in shiftOneDay, which takes the start's date after the move.
 */
#include "syncmodel/vobject/repeat.h"

#include "syncmodel/datetime/isodate.h"
#include "syncmodel/icalendar/daycodes.h"

#include <array>
#include <cmath>
#include <cstdlib>

namespace syncmodel {

namespace {

// Indexed by the Frequency value, so the order must stay that of the enum: 3 gives "MP", 5 gives
// "YM".
constexpr std::array<const char16_t*, 7> kFrequencyNames = {u"",   u"D",  u"W", u"MP",
                                                            u"MD", u"YM", u"YD"};
/// The most that a zone's summer time moves a time of day, in seconds.
constexpr std::int64_t kMostASummerTimeMoves = 2 * 60 * 60;
constexpr std::int64_t kSecondsInDay = 24 * 60 * 60;
/// A word this long is an end date.
constexpr qsizetype kDateWordLength = 15;
/// The last day that a rule can reach; beyond it a rule has no usable end.
const CDateTime kLastUsableDay(4500, 12, 31);

/// The day of the month: a day counted from the start (positive) or from the end (negative),
/// 0 when the month does not have it.
int dayOfMonth(int year, int month, int day)
{
    const int length = DaysInMonth(year, month);
    if (day > 0)
        return day <= length ? day : 0;
    // In a month of 30 days, -1 gives 30 + 1 - 1 = 30 and -30 gives 1, while -31 gives 0. Callers
    // pass 1 to 31 or -1 to -31, not 0.
    const int fromEnd = length + 1 + day;
    return fromEnd >= 1 ? fromEnd : 0;
}

std::int64_t daysFrom(const CDateTime& first, const CDateTime& day)
{
    return day.GetDate().SecondsSince(first.GetDate()) / 86400;
}

/// The whole periods of `step` units from `first` that lie before `target`'s period.
int periodsBefore(int units, int step)
{
    // Rounding down to a multiple of the step keeps the rhythm of the interval: 10 days at a step
    // of 3 give 9, a day that the walk from the start would also have reached. A target before the
    // start gives 0.
    return units > 0 ? units / step * step : 0;
}

QString toLocalDateText(const QString& text)
{
    CDateTime value;
    ParseIsoDateTime(&text, value);
    return FormatLocalDateTimeText(value.GetDate(), false);
}

/// Counts the occurrences of one period that fall on or after `first`, in date order: the last
/// one when `remaining` runs out in it.
struct OccurrenceCounter
{
    std::int64_t remaining;
    CDateTime first;
    CDateTime found;

    /// True when the count ended at this day.
    bool take(const CDateTime& day)
    {
        // Days before the start use up nothing of the count.
        if (!day.IsValid() || day < first)
            return false;
        if (--remaining > 0)
            return false;
        found = day;
        return true;
    }
};

void rotate(std::array<std::uint8_t, 7>& marks, bool earlier)
{
    // The marks run Sunday first and the week is a full circle: one day earlier takes Tuesday's
    // mark to Monday and Sunday's to Saturday.
    if (earlier)
        std::rotate(marks.begin(), marks.begin() + 1, marks.end());
    else
        std::rotate(marks.rbegin(), marks.rbegin() + 1, marks.rend());
}

/// Which marks a shift by one day moves about, as 1-based positions: the mark that the moved
/// start takes over, the mark that wraps round to the other end, and the start's own position.
struct MarkShift
{
    int taken;
    int wrapped;
    int target;
};

/// Moves the first `used` marks one place towards the start (`earlier`) or the end: the taken
/// mark is set aside and cleared, the wrapped mark goes round to the far end, the marks beyond
/// `used` are cleared, and the start's own position gets the taken mark.
template<std::size_t Size>
void rotateMarks(std::array<std::uint8_t, Size>& marks, int used, const MarkShift& shift,
                 bool earlier)
{
    // The taken mark is read and cleared before the wrapped one is read, because both may be the
    // same position; the mark would otherwise land in two places.
    const std::uint8_t taken = marks[std::size_t(shift.taken - 1)];
    marks[std::size_t(shift.taken - 1)] = 0;
    const std::uint8_t wrapped = marks[std::size_t(shift.wrapped - 1)];
    const auto first = marks.begin();
    const auto last = marks.begin() + used;
    if (earlier) {
        // Source and target overlap, so the copy runs from the front for a move to the left and
        // from the back for a move to the right; the other way round it would read marks already
        // overwritten.
        std::copy(first + 1, last, first);
        *(last - 1) = wrapped;
    } else {
        std::copy_backward(first, last - 1, last);
        *first = wrapped;
    }
    std::fill(last, marks.end(), std::uint8_t(0));
    marks[std::size_t(shift.target - 1)] = taken;
}

} // namespace

void CvRepeat::setEndDate(const QString& text)
{
    endDate = text.left(kEndDateLength);
}

void CvRepeat::Parse(const QString& rule)
{
    const QStringList words = rule.split(u' ');
    if (words.isEmpty() || words.first().isEmpty())
        return;
    const QString& head = words.first();
    std::int16_t parsed = kNone;
    int letters = 1;
    // The frequency letters are matched in upper case. An unknown head returns before any field is
    // touched.
    if (head.startsWith(u'D')) {
        parsed = kDaily;
    } else if (head.startsWith(u'W')) {
        parsed = kWeekly;
    } else if (head.startsWith(u"MP")) {
        parsed = kMonthlyByPosition;
        letters = 2;
    } else if (head.startsWith(u"MD")) {
        parsed = kMonthlyByDay;
        letters = 2;
    } else if (head.startsWith(u"YD")) {
        parsed = kYearlyByDay;
        letters = 2;
    } else if (head.startsWith(u"YM")) {
        parsed = kYearlyByMonth;
        letters = 2;
    } else {
        return;
    }
    frequency = parsed;
    // A head without a valid number, such as a bare "D", gives the interval 0, for which Format
    // writes nothing and Occurrences finds nothing.
    interval = head.mid(letters).toInt();

    // The week slot that weekday words fall into. It moves with each position number of an MP rule
    // and stays 0 for a weekly one: "MP1 2+ MO TU 1- FR" marks Monday and Tuesday in slot 1 and
    // Friday in slot 5.
    int slot = 0;
    for (qsizetype i = 1; i < words.size(); ++i) {
        const QString& word = words.at(i);
        if (word.isEmpty())
            continue;
        if (word.startsWith(u'#')) {
            // The words are told apart by their form, and the order of the tests matters: an end
            // date also begins with a digit, so its length has to be tested before the number
            // words.
            count = word.mid(1).toInt();
        } else if (word.size() >= kDateWordLength) {
            setEndDate(word);
        } else if (word == u"LD") {
            // The last day of the month: the first day counted from the end.
            readNumberWord(u"1-"_qs, slot);
        } else if (word.at(0) >= u'1' && word.at(0) <= u'9') {
            readNumberWord(word, slot);
        } else if (const int day = DayCodeIndex(word); day >= 0) {
            weekdays[std::size_t(slot)][std::size_t(day)] = 1;
        }
    }
}

void CvRepeat::readNumberWord(const QString& word, int& slot)
{
    int number = 0;
    for (QChar c : word) {
        if (c < u'0' || c > u'9')
            break;
        // The cap keeps a long run of digits from overflowing, and 1000 lies outside the ranges
        // accepted below.
        number = std::min(number * 10 + (c.unicode() - u'0'), 1000);
    }
    // Just the trailing "-" counts; "2+" and "2" read the same.
    const bool fromEnd = word.endsWith(u'-');
    switch (frequency) {
    case kMonthlyByPosition:
        // "2+" selects slot 1 and "2-" slot 6. A number out of range leaves the slot as it was.
        if (number >= 1 && number <= 5)
            slot = fromEnd ? number + 4 : number - 1;
        break;
    case kMonthlyByDay:
        if (number >= 1 && number <= 31)
            (fromEnd ? monthDaysFromEnd : monthDays)[std::size_t(number - 1)] = 1;
        break;
    case kYearlyByMonth:
        if (number >= 1 && number <= 12)
            months[std::size_t(number - 1)] = 1;
        break;
    default:
        break;
    }
}

void CvRepeat::SetExceptionDates(const QString& text)
{
    for (const QString& piece : text.split(u';')) {
        const QString date = piece.trimmed();
        // Empty pieces, as a trailing ";" leaves them, are dropped.
        if (!date.isEmpty())
            exceptionDates.append(date);
    }
}

void CvRepeat::Format(QString& rule, QString* exceptions, bool toLocalDate) const
{
    // Both results are cleared before the checks, so a rule that cannot be written leaves no old
    // text behind.
    rule.clear();
    if (exceptions)
        exceptions->clear();
    if (frequency <= kNone || frequency > kYearlyByDay || interval < 1)
        return;
    rule = QString::fromUtf16(kFrequencyNames[std::size_t(frequency)]) + QString::number(interval);
    // Weekdays come out Sunday first, whatever order they were read in: "W1 FR MO #0" is written
    // as "W1 MO FR #0".
    auto appendWeekdays = [&](int slot) {
        for (int day = 0; day < 7; ++day) {
            if (weekdays[std::size_t(slot)][std::size_t(day)])
                rule += u' ' + DayCode(day);
        }
    };
    switch (frequency) {
    case kWeekly:
        appendWeekdays(0);
        break;
    case kMonthlyByPosition:
        for (int slot = 0; slot < kWeekSlots; ++slot) {
            const auto& marks = weekdays[std::size_t(slot)];
            // A position without weekdays is left out, number and all.
            if (std::none_of(marks.begin(), marks.end(), [](std::uint8_t m) { return m; }))
                continue;
            // The reverse of readNumberWord: slot 1 is written as "2+", slot 6 as "2-".
            rule += slot < 5 ? QString::asprintf(" %d+", slot + 1)
                             : QString::asprintf(" %d-", slot - 4);
            appendWeekdays(slot);
        }
        break;
    case kMonthlyByDay:
        for (int day = 0; day < 31; ++day) {
            if (monthDays[std::size_t(day)])
                rule += QString::asprintf(" %d+", day + 1);
        }
        for (int day = 0; day < 31; ++day) {
            if (monthDaysFromEnd[std::size_t(day)])
                rule += QString::asprintf(" %d-", day + 1);
        }
        break;
    case kYearlyByMonth:
        for (int month = 0; month < 12; ++month) {
            if (months[std::size_t(month)])
                rule += QString::asprintf(" %d", month + 1);
        }
        break;
    default:
        break;
    }
    // The end date wins over the count when both are set. Without either, the rule ends in "#0",
    // which Parse reads back as a count of 0, for ever.
    if (endDate.isEmpty())
        rule += QString::asprintf(" #%d", count);
    else
        rule += u' ' + (toLocalDate ? toLocalDateText(endDate) : endDate);
    if (exceptions) {
        QStringList dates;
        for (const QString& date : exceptionDates)
            dates << (toLocalDate ? toLocalDateText(date) : date);
        *exceptions = dates.join(u';');
    }
}

QString CvRepeat::GetEndDate(const QString& start) const
{
    // A stored end date is given back as it stands, without being parsed.
    if (!endDate.isEmpty())
        return endDate;
    const QString open = QString::fromLatin1(kOpenEndDate);
    if (count < 1 || start.isEmpty())
        return open;
    CDateTime first;
    ParseIsoDateTime(&start, first);
    if (!first.IsValid())
        return open;
    first = first.GetDate();
    if (frequency < kDaily || frequency > kYearlyByDay)
        return FormatLocalDateTimeText(first, false);
    // Daily rules need no walk: 5 occurrences at an interval of 2 end 4 * 2 = 8 days after the
    // start. The product is taken in 64 bits, since a large count and interval would overflow an
    // int.
    if (frequency == kDaily) {
        const CDateTime last = first.AddDays(std::int64_t(count - 1) * std::max(interval, 1));
        return !last.IsValid() || last > kLastUsableDay ? open
                                                        : FormatLocalDateTimeText(last, false);
    }
    OccurrenceCounter counter{count, first, {}};
    // take() answers true at the last occurrence, while the walk stops on false, hence the
    // negation.
    forEachDay(first, [&](const CDateTime& day) { return !counter.take(day); });
    // The found day stays unset when the walk passes the last usable day before the count has run
    // out; the series then counts as open.
    if (!counter.found.IsValid() || counter.found > kLastUsableDay)
        return open;
    return FormatLocalDateTimeText(counter.found, false);
}

QStringList CvRepeat::Occurrences(const QString& start, const QString& windowStart,
                                  const QString& windowEnd) const
{
    CDateTime first;
    CDateTime from;
    CDateTime to;
    ParseIsoDateTime(&start, first);
    ParseIsoDateTime(&windowStart, from);
    ParseIsoDateTime(&windowEnd, to);
    if (!first.IsValid() || !from.IsValid() || !to.IsValid() || frequency < kDaily
        || frequency > kYearlyByDay || interval < 1)
        return {};
    // The walk goes over bare dates, so the time of day is kept aside and added to each day.
    const std::int64_t timeOfDay = first.SecondsSince(first.GetDate());
    const OccurrenceEnd end = occurrenceEnd();
    const QStringList excluded = excludedDays();
    QStringList found;
    std::int64_t taken = 0;
    // The walk may begin near the window instead of at the start; days before the window that it
    // still visits are sorted out in the callback. The start itself is listed just when the rule
    // marks its day.
    forEachDay(
        first.GetDate(),
        [&](const CDateTime& day) {
            const CDateTime at = day.AddSeconds(timeOfDay);
            // The count goes up before the window and the exceptions are looked at, so occurrences
            // before the window and excluded ones use it up too. The window's end is exclusive.
            if ((count > 0 && ++taken > count) || end.passedBy(day, at) || !(at < to))
                return false;
            const QString text = FormatLocalDateTimeText(at, false);
            // Exceptions are compared by their first eight characters, the day: one at 10:00 also
            // takes out an occurrence at 09:00 that day.
            if (!(at < from) && !excluded.contains(text.left(8)))
                found << text;
            return found.size() < kMostOccurrences;
        },
        from.GetDate().AddDays(-1));
    return found;
}

CvRepeat::OccurrenceEnd CvRepeat::occurrenceEnd() const
{
    OccurrenceEnd end;
    if (endDate.isEmpty())
        return end;
    ParseIsoDateTime(&endDate, end.last);
    // Midnight stands for the whole day: an end of 20240131T000000 still admits 09:00 on the 31st,
    // one of 20240131T080000 does not.
    end.wholeDay = end.last.IsValid() && end.last == end.last.GetDate();
    return end;
}

bool CvRepeat::OccurrenceEnd::passedBy(const CDateTime& day, const CDateTime& at) const
{
    // An empty or unreadable end date leaves the series without an end here.
    if (!last.IsValid())
        return false;
    return wholeDay ? day > last : at > last;
}

QStringList CvRepeat::excludedDays() const
{
    QStringList days;
    for (const QString& text : exceptionDates) {
        CDateTime date;
        ParseIsoDateTime(&text, date);
        if (date.IsValid())
            days << FormatLocalDateTimeText(date, false).left(8);
    }
    return days;
}

std::vector<int> CvRepeat::weekOffsets(const CDateTime& first) const
{
    // The days from Monday, on which weeks begin, as the calendar's rules say (WKST=MO); without a
    // marked day the rule keeps the start's.
    std::vector<int> offsets;
    // Offset 0 is Monday, index 1 in the Sunday-first marks; offset 6 wraps to index 0. The
    // offsets come out ascending, as the walk needs them.
    for (int offset = 0; offset < 7; ++offset) {
        if (weekdays[0][std::size_t((offset + 1) % 7)])
            offsets.push_back(offset);
    }
    if (offsets.empty())
        offsets.push_back((first.GetDayOfWeek() + 6) % 7);
    return offsets;
}

std::vector<int> CvRepeat::monthDaysOf(int year, int month, const CDateTime& first) const
{
    std::vector<int> days;
    if (frequency == kMonthlyByDay) {
        // A rule without any day marks falls on the start's day of the month.
        const bool none =
            std::none_of(monthDays.begin(), monthDays.end(), [](std::uint8_t m) { return m; })
            && std::none_of(monthDaysFromEnd.begin(), monthDaysFromEnd.end(),
                            [](std::uint8_t m) { return m; });
        for (int day = 1; day <= 31; ++day) {
            if (monthDays[std::size_t(day - 1)] || (none && day == first.GetDay()))
                days.push_back(markedDay(year, month, day));
            if (monthDaysFromEnd[std::size_t(day - 1)])
                days.push_back(dayOfMonth(year, month, -day));
        }
    } else {
        const CDateTime monthStart(year, month, 1);
        const int length = DaysInMonth(year, month);
        for (int slot = 0; slot < kWeekSlots; ++slot) {
            for (int weekday = 0; weekday < 7; ++weekday) {
                if (!weekdays[std::size_t(slot)][std::size_t(weekday)])
                    continue;
                // In April 2024, which begins on a Monday and has 30 days, Friday (5) first falls
                // on 1 + (5 - 1 + 7) % 7 = 5 and last on 5 + 25 / 7 * 7 = 26. Slot 4 would be day
                // 33 and gives 0; slot 6 gives 19. The added 7 keeps the remainder from going
                // negative.
                const int firstDay = 1 + (weekday - monthStart.GetDayOfWeek() + 7) % 7;
                const int lastDay = firstDay + (length - firstDay) / 7 * 7;
                const int day = slot < 5 ? firstDay + 7 * slot : lastDay - 7 * (slot - 5);
                days.push_back(day >= 1 && day <= length ? day : 0);
            }
        }
    }
    // Sorted because the walk must visit days in date order, and made unique because two marks can
    // give one day: the 30th and "1-" in April would otherwise use up the count twice.
    std::sort(days.begin(), days.end());
    days.erase(std::unique(days.begin(), days.end()), days.end());
    return days;
}

int CvRepeat::markedDay(int year, int month, int day) const
{
    const int found = dayOfMonth(year, month, day);
    // A start on 29 February gives 28 February in 2023 under LastOfMonth, and no day under
    // Skipped.
    if (found == 0 && day > 0 && missingDay == MissingDay::LastOfMonth)
        return DaysInMonth(year, month);
    return found;
}

void CvRepeat::forEachDay(const CDateTime& first,
                          const std::function<bool(const CDateTime& day)>& visit,
                          const CDateTime& skipTo) const
{
    // A step of 0 would keep the loops below on the same period without end.
    const int step = std::max(interval, 1);
    const bool skipping = count == 0 && skipTo.IsValid() && first < skipTo;
    // True ends the walk. Days before the start are passed over without a visit but do not end it.
    const auto seen = [&](const CDateTime& day) {
        return day > kLastUsableDay || (!(day < first) && !visit(day));
    };
    switch (frequency) {
    case kDaily: {
        const std::int64_t days = skipping ? daysFrom(first, skipTo) : 0;
        for (CDateTime day = first.AddDays(periodsBefore(int(days), step)); !seen(day);)
            day = day.AddDays(step);
        break;
    }
    case kWeekly: {
        const std::vector<int> offsets = weekOffsets(first);
        // Weeks are counted from the Monday of the start's week. With "W2 MO WE" and a start on
        // Wednesday 3 January 2024, the 1st is passed over, then come the 3rd, the 15th and the
        // 17th.
        const CDateTime monday = first.AddDays(-((first.GetDayOfWeek() + 6) % 7));
        const std::int64_t weeks = skipping ? daysFrom(monday, skipTo) / 7 : 0;
        for (CDateTime week = monday.AddDays(std::int64_t(periodsBefore(int(weeks), step)) * 7);
             week <= kLastUsableDay; week = week.AddDays(7 * step)) {
            for (int offset : offsets) {
                if (seen(week.AddDays(offset)))
                    return;
            }
        }
        break;
    }
    case kMonthlyByPosition:
    case kMonthlyByDay: {
        const int months = skipping ? (skipTo.GetYear() - first.GetYear()) * 12 + skipTo.GetMonth()
                                          - first.GetMonth()
                                    : 0;
        // Months counted from January of the start's year. A start in November skipping 4 months
        // gives 10 + 4 = 14, which is March of the next year.
        const int skipped = first.GetMonth() - 1 + periodsBefore(months, step);
        for (int year = first.GetYear() + skipped / 12, month = skipped % 12 + 1;
             CDateTime(year, month, 1) <= kLastUsableDay;) {
            for (int day : monthDaysOf(year, month, first)) {
                if (day > 0 && seen(CDateTime(year, month, day)))
                    return;
            }
            month += step;
            // The year is carried before the month is reduced, since both need the unreduced
            // number: November plus 3 is 14, so one year is added and February is left.
            year += (month - 1) / 12;
            month = (month - 1) % 12 + 1;
        }
        break;
    }
    case kYearlyByMonth:
    case kYearlyByDay: {
        const int years = skipping ? skipTo.GetYear() - first.GetYear() : 0;
        for (int year = first.GetYear() + periodsBefore(years, step);
             CDateTime(year, 1, 1) <= kLastUsableDay; year += step) {
            // Months are tried in calendar order to keep the days in order. A YM rule takes its
            // marked months, a YD rule the start's month, and both take the start's day.
            for (int month = 1; month <= 12; ++month) {
                const bool marked = frequency == kYearlyByMonth
                                        ? months[std::size_t(month - 1)] != 0
                                        : month == first.GetMonth();
                const int day = marked ? markedDay(year, month, first.GetDay()) : 0;
                if (day > 0 && seen(CDateTime(year, month, day)))
                    return;
            }
        }
        break;
    }
    default:
        break;
    }
}

void CvRepeat::ShiftBackOneDay(const QString& reference, bool moveEnd)
{
    CDateTime date;
    ParseIsoDateTime(&reference, date);
    shiftOneDay(date, moveEnd, true);
}

void CvRepeat::ShiftForwardOneDay(const QString& reference, bool moveEnd)
{
    CDateTime date;
    ParseIsoDateTime(&reference, date);
    shiftOneDay(date, moveEnd, false);
}

void CvRepeat::FollowStartDay(const CDateTime& from, const CDateTime& to)
{
    // Just the order of the two days is used, not their distance, so the marks move by one place
    // however far apart they lie.
    if (!from.IsValid() || !to.IsValid() || from.GetDate() == to.GetDate())
        return;
    shiftOneDay(to, false, to.GetDate() < from.GetDate());
}

void CvRepeat::shiftOneDay(const CDateTime& date, bool moveEnd, bool earlier)
{
    // Daily and YD rules have no marks to move; their days follow from the start. An invalid date
    // leaves month days and months alone, but weekday marks still turn, since they do not depend
    // on it.
    switch (frequency) {
    case kWeekly:
        rotate(weekdays[0], earlier);
        break;
    case kMonthlyByPosition:
        for (auto& slot : weekdays)
            rotate(slot, earlier);
        break;
    case kMonthlyByDay:
        if (date.IsValid())
            shiftMonthDays(date, earlier);
        break;
    case kYearlyByMonth:
        if (date.IsValid())
            shiftMonths(date, earlier);
        break;
    default:
        break;
    }
    if (moveEnd && !endDate.isEmpty()) {
        QString text = endDate;
        if (earlier)
            DateTextMinusOneDay(text);
        else
            DateTextPlusOneDay(text);
        setEndDate(text);
    }
}

void CvRepeat::shiftMonthDays(const CDateTime& date, bool earlier)
{
    const int day = date.GetDay();
    const int days = DaysInMonth(date.GetYear(), date.GetMonth());
    if (earlier) {
        // The old start was the day after, so its mark is the one taken. When the moved start is
        // the last day of its month, the old one was the 1st of the next. With 30 days and marks
        // 15 and 20, a start moved to the 14th gives 14 and 19.
        rotateMarks(monthDays, days, {day == days ? 1 : day + 1, 1, day}, true);
    } else if (day > 1) {
        rotateMarks(monthDays, days, {day - 1, days, day}, false);
    } else {
        const bool january = date.GetMonth() == 1;
        // A start moved to the 1st came from the last day of the month before, whose mark can lie
        // beyond this month's length: from 31 January to 1 February, mark 31 is taken over to 1.
        // January looks back to December of the previous year.
        const int previous = DaysInMonth(january ? date.GetYear() - 1 : date.GetYear(),
                                         january ? 12 : date.GetMonth() - 1);
        rotateMarks(monthDays, days, {previous, previous, day}, false);
    }
    if (std::none_of(monthDays.begin(), monthDays.begin() + days, [](std::uint8_t m) { return m; }))
        monthDays[std::size_t(day - 1)] = 1;
}

void CvRepeat::shiftMonths(const CDateTime& date, bool earlier)
{
    const int month = date.GetMonth();
    // Months change just when the move crosses a month's edge. From 1 April to 31 March, marks 4
    // and 10 become 3 and 9.
    if (earlier && date.GetDay() == DaysInMonth(date.GetYear(), month))
        rotateMarks(months, 12, {month == 12 ? 1 : month + 1, 1, month}, true);
    else if (!earlier && date.GetDay() == 1)
        rotateMarks(months, 12, {month == 1 ? 12 : month - 1, 12, month}, false);
}

QString RuleFollowingStartDay(const QString& rule, const CDateTime& from, const CDateTime& to)
{
    // Even without a change of day the text is written anew, so "MD1 LD #0" comes back as "MD1 1-
    // #0"; a rule with an unknown frequency gives an empty text.
    CvRepeat repeat;
    repeat.Parse(rule);
    repeat.FollowStartDay(from, to);
    QString text;
    repeat.Format(text, nullptr, false);
    return text;
}

CDateTime OccurrenceNamedBy(const CDateTime& exception, const CDateTime& start)
{
    if (!exception.IsValid() || !start.IsValid())
        return exception;
    const auto days =
        std::llround(static_cast<double>(exception.SecondsSince(start)) / kSecondsInDay);
    const CDateTime occurrence = start.AddDays(days);
    if (!occurrence.IsValid()
        || std::llabs(exception.SecondsSince(occurrence)) > kMostASummerTimeMoves)
        return exception;
    return occurrence;
}

} // namespace syncmodel
