// Between the vCalendar repeat rule of an entry and Outlook's recurrence pattern, in the
// engine's local time.

#include "outlookrepeatwrapper.h"

#include "syncmodel/datetime/isodate.h"
#include "syncmodel/vobject/repeat.h"

#include <algorithm>
#include <bit>

namespace outlook {

namespace {

using syncmodel::CvRepeat;

constexpr std::uint16_t kDailyFrequency = 0x200A;
constexpr std::uint16_t kWeeklyFrequency = 0x200B;
constexpr std::uint16_t kMonthlyFrequency = 0x200C;
constexpr std::uint16_t kYearlyFrequency = 0x200D;
constexpr std::uint32_t kEndsOnDate = 0x2021;
constexpr std::uint32_t kEndsAfterCount = 0x2022;
constexpr std::uint32_t kNeverEnds = 0x2023;
// A rule without end still carries a count; EndType tells that it is no limit.
constexpr std::uint32_t kOccurrencesWithoutEnd = 10;
constexpr std::uint32_t kWeekdaysMask = 0x3E;
constexpr std::uint32_t kWeekendMask = 0x41;
// With this mask the week number counts days: number 3 is the 3rd of the month, number 5 the last
// day.
constexpr std::uint32_t kEveryDayMask = 0x7F;
constexpr std::uint32_t kLastWeek = 5;
/// The position row of "1-" in the repeat object.
constexpr int kLastWeekRow = 5;
constexpr std::uint32_t kMinutesPerDay = 1440;
constexpr std::uint32_t kShortestMonth = 28;
constexpr std::uint32_t kLongestMonth = 31;
constexpr int kFebruary = 2;
constexpr std::uint32_t kLeapDay = 29;
constexpr std::uint32_t kMinutesPerWeek = 7 * kMinutesPerDay;

// All seven marks are written, so earlier marks in the row are lost.
void setWeekdays(std::array<std::uint8_t, 7>& row, std::uint32_t mask)
{
    for (int day = 0; day < 7; ++day)
        row[std::size_t(day)] = (mask >> day) & 1;
}

// The reverse of setWeekdays: marks on Monday and Wednesday give bits 1 and 3, which is 0x0A. A
// row without marks gives 0, which callers take as no day given.
std::uint32_t maskOf(const std::array<std::uint8_t, 7>& row)
{
    std::uint32_t mask = 0;
    for (int day = 0; day < 7; ++day) {
        if (row[std::size_t(day)])
            mask |= 1u << day;
    }
    return mask;
}

/// Whether the days fall into other weeks when weeks begin on `firstDay` (0 Sunday) than when
/// they begin on Monday, as the phone's rule counts them: then every few weeks means other days.
bool weeksDiffer(std::uint32_t mask, std::uint32_t firstDay)
{
    // Places in a week from Monday; the days before the first day's place belong to the week
    // before it when weeks begin on that day.
    const int start = int((firstDay % 7 + 6) % 7);
    // For weeks from Sunday the start is place 6. Sunday is at place 6 and Monday at 0, so the two
    // lie on both sides and the weeks differ. For weeks from Monday the start is 0 and no day
    // comes before it, so the answer is false for any mask.
    bool before = false;
    bool after = false;
    for (int day = 0; day < 7; ++day) {
        if (!(mask & (1u << day)))
            continue;
        ((day + 6) % 7 < start ? before : after) = true;
    }
    return before && after;
}

/// The row of a week number: 1 to 4 the rows "1+" to "4+", 5 the row "1-".
int rowOfWeek(std::uint32_t week)
{
    // The week must be 1 to 5, since 0 would give row -1; LocalToVersitRepeat tests this before it
    // comes here.
    return week == kLastWeek ? kLastWeekRow : int(week) - 1;
}

/// The month (1 to 12) of 1601-01-01 plus the minutes.
int monthOfMinutes(std::uint32_t minutes)
{
    CDateTime date;
    COutlookRepeatWrapper::MinutesToDate(minutes, date);
    return date.IsValid() ? date.GetMonth() : 1;
}

/// Minutes of the months of `year` from January up to, not including, `count` months on.
std::uint32_t minutesOfMonths(int count, int year)
{
    // Two months of 1601 are 31 + 28 = 59 days, or 84960 minutes. Past twelve months the count
    // goes round to January with the month lengths of the same year.
    std::uint32_t days = 0;
    for (int month = 0; month < count; ++month)
        days += std::uint32_t(syncmodel::DaysInMonth(year, month % 12 + 1));
    return days * kMinutesPerDay;
}

/// The first date of a monthly or yearly pattern of the interval from the start.
std::uint32_t monthRuleFirstDate(const CDateTime& start, int interval, bool yearly)
{
    const int year = start.GetYear();
    const int month = start.GetMonth();
    // The remainders place the start within the interval, counted in months from January 1601. For
    // April 2024 and every 5 months: (12 % 5) * (423 % 5) = 6, 6 % 5 = 1, plus 3 % 5 = 3, gives 4.
    // For 12 months the first part is 0 and the month alone counts. The interval must be at least
    // 1.
    const int count =
        ((12 % interval) * ((year - 1601) % interval)) % interval + ((month - 1) % interval);
    // Yearly patterns use the months of 1601, so that monthOfMinutes finds the same month again.
    return minutesOfMonths(count, yearly ? 1601 : year);
}

std::uint32_t roundedMinutes(std::int64_t seconds)
{
    // Half a minute rounds up: 29 seconds give 0, 30 give 1.
    return std::uint32_t((seconds + 30) / 60);
}

} // namespace

// Fields of the repeat object may already be written when this answers false, so its content
// counts only after true.
bool COutlookRepeatWrapper::takeVersitPattern(PatternKind kind, const PatternBlock& block,
                                              CvRepeat& repeat) const
{
    const std::uint32_t week = block.WeekNumber;
    const std::uint32_t mask = block.DayMaskOrDay;
    switch (kind) {
    case PatternKind::Daily:
        repeat.frequency = CvRepeat::kDaily;
        repeat.interval = std::int32_t(block.Period / kMinutesPerDay);
        return true;
    case PatternKind::Weekly:
        repeat.frequency = CvRepeat::kWeekly;
        repeat.interval = std::int32_t(block.Period);
        setWeekdays(repeat.weekdays[0], mask);
        // Every week has the same days wherever weeks begin. With a longer interval, Sunday and
        // Monday of one Sunday-based week would be in two weeks of the rule.
        return block.Period <= 1 || !weeksDiffer(mask, FirstDOW);
    case PatternKind::MonthlyByDay:
        repeat.frequency = CvRepeat::kMonthlyByDay;
        repeat.interval = std::int32_t(block.Period);
        // For this pattern the field holds the day of the month, not a mask.
        return takeVersitMonthDay(mask, repeat);
    case PatternKind::YearlyByDay:
        return takeVersitYearDay(block, repeat);
    case PatternKind::MonthlyByPosition:
    case PatternKind::YearlyByPosition:
        break;
    }
    // The period is in months for the yearly form too: the second Tuesday of a month each year
    // becomes a monthly rule with interval 12.
    repeat.interval = std::int32_t(block.Period);
    // One weekday has its own row: mask 0x04 with week 2 marks Tuesday in row 1.
    if (std::popcount(mask) == 1) {
        repeat.frequency = CvRepeat::kMonthlyByPosition;
        setWeekdays(repeat.weekdays[std::size_t(rowOfWeek(week))], mask);
        return true;
    }
    // The rule says the nth day of the month, but not the nth weekday or weekend day, nor the
    // nth of several weekdays.
    if (mask != kEveryDayMask)
        return false;
    if (kind == PatternKind::YearlyByPosition && week != kLastWeek) {
        repeat.frequency = CvRepeat::kYearlyByMonth;
        // The yearly rule counts years and the pattern months: 12 becomes 1. The months are marked
        // from index 0, hence the subtraction.
        repeat.interval = std::int32_t(block.Period / 12);
        repeat.months[std::size_t(monthOfMinutes(block.FirstDateTime) - 1)] = 1;
        return true;
    }
    // The nth of all days is the nth day of the month, so week 3 marks index 2. The interval stays
    // in months.
    repeat.frequency = CvRepeat::kMonthlyByDay;
    if (week == kLastWeek)
        repeat.monthDaysFromEnd[0] = 1;
    else
        repeat.monthDays[week - 1] = 1;
    return true;
}

bool COutlookRepeatWrapper::takeVersitMonthDay(std::uint32_t day, CvRepeat& repeat)
{
    // The test also keeps the index below within the 31 marks.
    if (day < 1 || day > kLongestMonth)
        return false;
    // A day that a month lacks is its last day: the 31st is every month's last, but the rule
    // has no "29th or last" and no "30th or last".
    if (day == kLongestMonth) {
        repeat.monthDaysFromEnd[0] = 1;
        return true;
    }
    if (day > kShortestMonth)
        return false;
    repeat.monthDays[day - 1] = 1;
    return true;
}

bool COutlookRepeatWrapper::takeVersitYearDay(const PatternBlock& block, CvRepeat& repeat) const
{
    // The pattern has its month only in its first date, counted from 1601.
    const int month = monthOfMinutes(block.FirstDateTime);
    const std::uint32_t day = block.DayMaskOrDay;
    // The start gives the rule its day: a pattern on another day has no rule.
    if (!m_PatternStartDate.IsValid() || m_PatternStartDate.GetMonth() != month
        || std::uint32_t(m_PatternStartDate.GetDay()) != day)
        return false;
    // 29 February falls on the 28th in the other years: the month's last day.
    if (month == kFebruary && day == kLeapDay) {
        // The period stays in months here: every 12 months on the last day, from a start in
        // February, gives 29 February 2024 and 28 February 2025.
        repeat.frequency = CvRepeat::kMonthlyByDay;
        repeat.interval = std::int32_t(block.Period);
        repeat.monthDaysFromEnd[0] = 1;
        return true;
    }
    repeat.frequency = CvRepeat::kYearlyByMonth;
    repeat.interval = std::int32_t(block.Period / 12);
    repeat.months[std::size_t(month - 1)] = 1;
    return true;
}

HRESULT COutlookRepeatWrapper::LocalToVersitRepeat(CvRepeat& repeat) const
{
    const std::optional<PatternKind> kind = SelectedPattern();
    // The frequency must have 0x20 as its high byte, as the four written by this code do.
    if (!m_bValid || !kind || (RecurFrequency & 0xFF00) != 0x2000)
        return syncmodel::E_FAIL;
    const PatternBlock& block = Pattern(*kind);
    const std::uint32_t week = block.WeekNumber;
    const bool byPosition =
        *kind == PatternKind::MonthlyByPosition || *kind == PatternKind::YearlyByPosition;
    // The week number becomes an index into rows and month days, so it is held to 1 to 5 before
    // any use.
    if (byPosition && (week < 1 || week > kLastWeek))
        return syncmodel::E_FAIL;
    const bool yearly = *kind == PatternKind::YearlyByDay || *kind == PatternKind::YearlyByPosition;
    if (yearly && !m_PatternStartDate.IsValid())
        return syncmodel::E_FAIL;

    if (!takeVersitPattern(*kind, block, repeat))
        return syncmodel::E_FAIL;

    HRESULT result = syncmodel::S_OK;
    switch (EndType & 0xFF) {
    case kEndsOnDate & 0xFF:
    case kEndsAfterCount & 0xFF: {
        CDateTime end;
        // A stored end date goes before the count, also for a pattern that ends after a count. The
        // count is used when there is no date or it does not convert.
        if (EndDate != 0 && MinutesToDate(EndDate, end) == syncmodel::S_OK) {
            // An end at midnight would come before that day's occurrence and cut it off, so it
            // gets the series' time.
            repeat.endDate = atStartTime(end).Format();
        } else {
            // The rule's count counts occurrences, as the pattern's does, also on several
            // weekdays.
            repeat.count = std::int32_t(OccurrenceCount);
        }
        break;
    }
    case kNeverEnds & 0xFF:
        repeat.count = 0;
        break;
    default:
        // The rule is filled but has no end from the pattern; the exception dates are still added
        // below.
        result = syncmodel::S_FALSE;
    }
    // The rule names an exception by the start of its occurrence, so the stored day gets the
    // series' time.
    for (const CDateTime& date : DeletedInstanceDates) {
        if (date.IsValid())
            repeat.exceptionDates << atStartTime(date).Format();
    }
    return result;
}

CDateTime COutlookRepeatWrapper::atStartTime(const CDateTime& day) const
{
    if (!m_PatternStartDate.IsValid())
        return day;
    // The start's seconds since midnight are added to the day's midnight: a start at 09:30 adds
    // 34200 seconds. A time already in `day` is dropped.
    return day.GetDate().AddSeconds(m_PatternStartDate.SecondsSince(m_PatternStartDate.GetDate()));
}

void COutlookRepeatWrapper::takeMonthlyByPosition(const CvRepeat& repeat, const CDateTime& start,
                                                  std::uint32_t interval)
{
    // A multiple of 12 months is a yearly pattern, so 24 gives the yearly block with period 24.
    // Frequency and type in the header must name the block that is filled, as readers find it
    // through SelectedPattern.
    const bool yearly = interval % 12 == 0;
    RecurFrequency = yearly ? kYearlyFrequency : kMonthlyFrequency;
    PatternType = 3;
    PatternBlock& block =
        Pattern(yearly ? PatternKind::YearlyByPosition : PatternKind::MonthlyByPosition);
    block.FirstDateTime = monthRuleFirstDate(start, int(interval), yearly);
    block.Period = interval;
    // A pattern has one week number, so the first row with marks is taken and later rows are left
    // out. HoldsRule tells beforehand whether a rule fits.
    for (int row : {0, 1, 2, 3, kLastWeekRow}) {
        const std::uint32_t mask = maskOf(repeat.weekdays[std::size_t(row)]);
        if (mask) {
            block.DayMaskOrDay = mask;
            block.WeekNumber = row == kLastWeekRow ? kLastWeek : std::uint32_t(row + 1);
            break;
        }
    }
    // The test counts on the mask being 0 on entry, so the wrapper must have been reset.
    if (!block.DayMaskOrDay) {
        // No position given: the start's weekday in the start's week of the month.
        block.DayMaskOrDay = 1u << start.GetDayOfWeek();
        // The 16th gives 15 / 7 + 1 = 3. The 29th to the 31st would give 5, which stands for the
        // last week, so the number is held to 4.
        block.WeekNumber = std::min<std::uint32_t>(std::uint32_t(start.GetDay() - 1) / 7 + 1, 4);
    }
}

void COutlookRepeatWrapper::takeMonthlyByDay(const CvRepeat& repeat, const CDateTime& start,
                                             std::uint32_t interval, std::int16_t dataType)
{
    // Data type 2 gets a yearly pattern from this rule, with the month taken from the start.
    if (dataType == 2) {
        RecurFrequency = kYearlyFrequency;
        const std::uint32_t first = minutesOfMonths(start.GetMonth() - 1, 1601);
        if (repeat.monthDaysFromEnd[0]) {
            PatternType = 3;
            // The interval goes in as months. The rule that takeVersitYearDay makes for 29
            // February has interval 12, and so gets its period of 12 back.
            Pattern(PatternKind::YearlyByPosition) = {first, interval, 0, kEveryDayMask, kLastWeek};
        } else {
            PatternType = 2;
            // Here the interval counts years: 1 becomes a period of 12 months.
            Pattern(PatternKind::YearlyByDay) = {first, interval * 12, 0,
                                                 std::uint32_t(start.GetDay()), 0};
        }
        return;
    }
    RecurFrequency = kMonthlyFrequency;
    std::uint32_t day = 0;
    // The highest marked day wins: marks on the 10th and the 20th give the 20th.
    for (std::uint32_t candidate = 1; candidate <= 31; ++candidate) {
        if (repeat.monthDays[candidate - 1])
            day = candidate;
    }
    const std::uint32_t first = monthRuleFirstDate(start, int(interval), false);
    if (!day && repeat.monthDaysFromEnd[0]) {
        // Only the last day: the month's last day, as the anniversary form writes it.
        PatternType = 3;
        Pattern(PatternKind::MonthlyByPosition) = {first, interval, 0, kEveryDayMask, kLastWeek};
    } else {
        PatternType = 2;
        // A marked day goes before the mark for the last day; without either, the start's day is
        // used.
        Pattern(PatternKind::MonthlyByDay) = {first, interval, 0,
                                              day ? day : std::uint32_t(start.GetDay()), 0};
    }
}

// The interval must be at least 1, because remainders are taken by it; VersitToLocalRepeat makes
// sure of that.
bool COutlookRepeatWrapper::takePattern(const CvRepeat& repeat, const CDateTime& start,
                                        std::int16_t dataType)
{
    const std::uint32_t interval = std::uint32_t(repeat.interval);
    std::uint32_t startMinutes = 0;
    DateToMinutes(start, startMinutes);
    // Whole days since 1601-01-01, the base for the phase of daily and weekly patterns.
    const std::uint32_t days = startMinutes / kMinutesPerDay;

    switch (repeat.frequency) {
    case CvRepeat::kDaily: {
        RecurFrequency = kDailyFrequency;
        PatternType = 0;
        PatternBlock& block = Pattern(PatternKind::Daily);
        // The occurrences of a series share this remainder, so it tells which days are hit: day
        // 1000 every 3 days leaves 1, or 1440 minutes.
        block.FirstDateTime = (days % interval) * kMinutesPerDay;
        block.Period = interval * kMinutesPerDay;
        return true;
    }
    case CvRepeat::kWeekly: {
        // Without a marked day the rule keeps the start's.
        const std::uint32_t marked = maskOf(repeat.weekdays[0]);
        // Bit 0 is Sunday, so a start on Wednesday gives 1 << 3 = 8.
        const std::uint32_t mask = marked ? marked : 1u << start.GetDayOfWeek();
        // Every working day of every week is filed under the daily frequency, but keeps the weekly
        // pattern type and block. With an interval of 2 the same days stay weekly.
        RecurFrequency =
            mask == kWeekdaysMask && interval == 1 ? kDailyFrequency : kWeeklyFrequency;
        PatternType = 1;
        PatternBlock& block = Pattern(PatternKind::Weekly);
        // 1601-01-01 was a Monday, so days / 7 counts weeks from Monday, in line with the first
        // day of week that VersitToLocalRepeat sets. Week 1001 every 2 weeks leaves 1, or 10080
        // minutes.
        block.FirstDateTime = ((days / 7) % interval) * kMinutesPerWeek;
        block.Period = interval;
        block.DayMaskOrDay = mask;
        return true;
    }
    case CvRepeat::kMonthlyByPosition:
        takeMonthlyByPosition(repeat, start, interval);
        return true;
    case CvRepeat::kMonthlyByDay:
        takeMonthlyByDay(repeat, start, interval, dataType);
        return true;
    case CvRepeat::kYearlyByMonth:
    case CvRepeat::kYearlyByDay:
        RecurFrequency = kYearlyFrequency;
        PatternType = 2;
        // Month and day come from the start, not from the rule's marks, and the interval in years
        // becomes months.
        Pattern(PatternKind::YearlyByDay) = {minutesOfMonths(start.GetMonth() - 1, 1601),
                                             interval * 12, 0, std::uint32_t(start.GetDay()), 0};
        return true;
    default:
        return false;
    }
}

void COutlookRepeatWrapper::takeRange(const CvRepeat& repeat, const CDateTime& start)
{
    bool hasEnd = true;
    // An end date goes before a count when the rule has both.
    if (!repeat.endDate.isEmpty()) {
        EndType = kEndsOnDate;
        syncmodel::ParseIsoDateTime(&repeat.endDate, m_PatternEndDate);
        // The pattern stores a count beside its end date, so it is worked out from the range.
        OccurrenceCount = std::uint32_t(
            CountOccurrences(start, m_PatternEndDate, repeat.frequency, repeat.interval));
    } else if (repeat.count > 0) {
        EndType = kEndsAfterCount;
        OccurrenceCount = std::uint32_t(repeat.count);
        // The other way round, a rule with a count gets its end date from the last occurrence, as
        // the structure stores both.
        const QString last = repeat.GetEndDate(start.Format());
        syncmodel::ParseIsoDateTime(&last, m_PatternEndDate);
    } else {
        EndType = kNeverEnds;
        OccurrenceCount = kOccurrencesWithoutEnd;
        hasEnd = false;
    }
    // The range holds days, so the start's time is dropped; for appointments it goes into
    // StartTimeOffset.
    DateToMinutes(start.GetDate(), StartDate);
    if (!hasEnd)
        DateToMinutes(CDateTime(4500, 12, 31, 23, 59, 0), EndDate);
    else if (m_PatternEndDate.IsValid())
        DateToMinutes(m_PatternEndDate.GetDate(), EndDate);
}

void COutlookRepeatWrapper::takeAppointmentTimes(const CvRepeat& repeat, const CDateTime& start,
                                                 const CDateTime& end)
{
    ReaderVersion2 = WriterVersion2 = kAppointmentVersion2;
    // Minutes from the midnight of the start's day: 09:30 gives 570.
    StartTimeOffset = roundedMinutes(start.SecondsSince(start.GetDate()));
    // The end is measured from that same midnight, so it may pass 1440: 23:00 to 01:00 gives 1380
    // and 1500. Without an end the entry has no length.
    EndTimeOffset =
        end.IsValid() ? roundedMinutes(end.SecondsSince(start.GetDate())) : StartTimeOffset;
    for (const QString& text : repeat.exceptionDates) {
        if (text.isEmpty())
            continue;
        CDateTime date;
        syncmodel::ParseIsoDateTime(&text, date);
        // Days are stored without time, in ascending order and once each, so two exceptions on one
        // day become one entry. Text that is no date is passed over.
        if (date.IsValid())
            DeletedInstanceDates.InsertSorted(date.GetDate(), false);
    }
    // Taken after the list is filled, because doubles and invalid dates do not count.
    DeletedInstanceCount = std::uint32_t(DeletedInstanceDates.size());
    ModifiedInstanceCount = 0;
    ExceptionCount = 0;
}

namespace {

int countMarks(const auto& marks)
{
    return int(std::count_if(marks.begin(), marks.end(), [](std::uint8_t mark) { return mark; }));
}

/// One weekday in one of the places that a pattern numbers: the 1st to 4th and the last.
bool holdsPlace(const CvRepeat& repeat)
{
    int marks = 0;
    for (int row = 0; row < CvRepeat::kWeekSlots; ++row) {
        const int inRow = countMarks(repeat.weekdays[std::size_t(row)]);
        // Row 4 and rows after 5 have no week number in a pattern.
        if (inRow && row > 3 && row != kLastWeekRow)
            return false;
        marks += inRow;
    }
    // Two marks in one row do not fit either: the rule means the first Monday and the first
    // Tuesday, a pattern with both in its mask means whichever comes first. No mark is fine, as
    // the start then gives the place.
    return marks <= 1;
}

/// One day that every month has, or the last day; without a mark the start's day.
bool holdsMonthDay(const CvRepeat& repeat, const CDateTime& first)
{
    const int days = countMarks(repeat.monthDays);
    const int fromEnd = countMarks(repeat.monthDaysFromEnd);
    // The start's day stands in for a mark and has the same limit of 28.
    if (days + fromEnd == 0)
        return std::uint32_t(first.GetDay()) <= kShortestMonth;
    if (days + fromEnd > 1)
        return false;
    // The last day has a pattern; the second last and those before it have none.
    if (fromEnd)
        return repeat.monthDaysFromEnd[0] != 0;
    // A pattern moves the 29th to the 31st to the last day of a shorter month, so a rule on these
    // days would not keep its days.
    for (std::uint32_t day = kShortestMonth + 1; day <= kLongestMonth; ++day) {
        if (repeat.monthDays[day - 1])
            return false;
    }
    return true;
}

} // namespace

// VersitToLocalRepeat does not ask this and also converts rules that fail here, to the nearest
// pattern it can build. A caller that needs the same days must ask first.
bool COutlookRepeatWrapper::HoldsRule(const CvRepeat& repeat, const CDateTime& first,
                                      std::int16_t dataType)
{
    switch (repeat.frequency) {
    case CvRepeat::kDaily:
    case CvRepeat::kWeekly:
        return true;
    case CvRepeat::kMonthlyByPosition:
        return holdsPlace(repeat);
    case CvRepeat::kMonthlyByDay:
        // Data type 2 is accepted whatever days are marked.
        return dataType == 2 || holdsMonthDay(repeat, first);
    case CvRepeat::kYearlyByMonth:
    case CvRepeat::kYearlyByDay: {
        // A yearly pattern on 29 February falls on the 28th in the other years, where the rule
        // has no occurrence.
        const bool leapDay =
            first.GetMonth() == kFebruary && std::uint32_t(first.GetDay()) == kLeapDay;
        // One pattern holds one month, so a rule by month must mark exactly one.
        return !leapDay
               && (repeat.frequency == CvRepeat::kYearlyByDay || countMarks(repeat.months) == 1);
    }
    default:
        return false;
    }
}

HRESULT COutlookRepeatWrapper::VersitToLocalRepeat(const CvRepeat& repeat, const CDateTime& start,
                                                   const CDateTime& end, std::int16_t dataType)
{
    // The steps below fill just the fields they need and count on the rest being at their
    // defaults.
    Reset(true);
    // An interval below 1 is refused here, before the steps divide by it.
    if (!start.IsValid() || repeat.frequency == CvRepeat::kNone || repeat.interval < 1)
        return syncmodel::E_FAIL;
    SetDataType(dataType);
    SetStartDate(start);
    ReaderVersion = WriterVersion = kRecurrenceVersion;
    if (!takePattern(repeat, start, dataType)) {
        // Takes back the data type, start date and versions set above.
        Reset(true);
        return syncmodel::E_FAIL;
    }
    // Weeks begin on Monday, as the phone's rule counts them, so weeksDiffer finds no difference
    // on the way back.
    FirstDOW = 1;
    takeRange(repeat, start);
    if (IsAppointmentForm())
        takeAppointmentTimes(repeat, start, end);
    // Set last, so that the wrapper becomes valid with the pattern, range and times in place.
    m_bValid = true;
    return syncmodel::S_OK;
}

} // namespace outlook
