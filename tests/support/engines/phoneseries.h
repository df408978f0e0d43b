/*
 * Pairs each repeating series in the phone's notation with its iCalendar rule and with what two
 * organisers can make of it. Tests walk the constant table, hand an engine the start, rule and
 * cancelled days of a row, and read from the row's flag whether a repeat or a single appointment
 * is due. The rows cover all four mixes of the two flags: two days in one month repeat in Notes
 * alone, the last day of the month in Outlook alone, the 29th of February in neither.
 */
#pragma once

// Series as the phone holds them, which each PC engine that stores repeats is given: an engine
// stores the ones its organiser can repeat with the phone's occurrences, and each other one as its
// first occurrence, with a warning that names it.

namespace support {

// The table fills the members by position. The last two are both bool, so swapping them still
// compiles and exchanges what the two organisers are expected to hold. A series without cancelled
// days has an empty string in `exceptions`, not a null pointer.
struct PhoneSeries
{
    /// The series' summary, also what its warning names.
    const char* name;
    // Written as yyyyMMddTHHmmss without a zone, so it is a wall-clock time. It also supplies what
    // a rule leaves out: "YM1 6" from 10 March names only the month, and its iCalendar rule takes
    // BYMONTHDAY=10 from here.
    const char16_t* start;
    // The letters give the unit, the number after them the interval, and "#" the count of
    // occurrences, with "#0" for no end. "W1 MO WE FR #7" from Monday 19 February is seven days,
    // not seven weeks, and ends on Monday 4 March. "1-" counts from the end of the month, as -1
    // does in iCalendar.
    const char16_t* rule;
    /// Cancelled starts, joined by ";".
    const char16_t* exceptions;
    /// The iCalendar rule of the same days.
    const char16_t* icalendarRule;
    /// Whether a Lotus Notes repeat parent says it.
    bool repeatsInNotes;
    /// Whether an Outlook recurrence pattern holds it.
    bool repeatsInOutlook;
};

// Cancelled days still use up the count: the 30 days from 20 March end on 18 April, and six
// cancelled ones leave 24. A start may be cancelled itself, or lie outside the months of its rule.
// The fortnights on Sunday and Monday hinge on the first day of the week: from Sunday 4 February
// the next day is 12 February where weeks begin on Monday, iCalendar's default, but 5 February
// where they begin on Sunday.
inline constexpr PhoneSeries kPhoneSeries[] = {
    {"every second day", u"20240220T090000", u"D2 #10", u"", u"FREQ=DAILY;INTERVAL=2;COUNT=10",
     true, true},
    {"many cancelled days", u"20240320T090000", u"D1 #30",
     u"20240321T090000;20240324T090000;20240330T090000;20240331T090000;20240401T090000;"
     u"20240410T090000",
     u"FREQ=DAILY;COUNT=30", true, true},
    {"three weekdays seven times", u"20240219T090000", u"W1 MO WE FR #7", u"",
     u"FREQ=WEEKLY;BYDAY=MO,WE,FR;COUNT=7", true, true},
    {"Monday and Wednesday from a Wednesday", u"20240221T090000", u"W1 MO WE #5", u"",
     u"FREQ=WEEKLY;BYDAY=MO,WE;COUNT=5", true, true},
    {"fortnights until the summer", u"20240220T180000", u"W2 TU TH 20240630T000000", u"",
     u"FREQ=WEEKLY;INTERVAL=2;BYDAY=TU,TH;UNTIL=20240630T235959", true, true},
    {"a Monday across the daylight changes", u"20240311T090000", u"W1 MO #40", u"",
     u"FREQ=WEEKLY;BYDAY=MO;COUNT=40", true, true},
    {"fortnights on Sunday and Monday from a Sunday", u"20240204T090000", u"W2 SU MO #6", u"",
     u"FREQ=WEEKLY;INTERVAL=2;BYDAY=SU,MO;COUNT=6", true, true},
    {"the 15th", u"20240215T090000", u"MD1 15+ #12", u"", u"FREQ=MONTHLY;BYMONTHDAY=15;COUNT=12",
     true, true},
    {"the 1st and the 15th twelve times", u"20240201T090000", u"MD1 1+ 15+ #12", u"",
     u"FREQ=MONTHLY;BYMONTHDAY=1,15;COUNT=12", true, false},
    {"the 1st and the 15th", u"20240201T090000", u"MD1 1+ 15+ #0", u"",
     u"FREQ=MONTHLY;BYMONTHDAY=1,15", true, false},
    {"the 1st and the 15th with the first cancelled", u"20240201T090000", u"MD1 1+ 15+ #0",
     u"20240201T090000", u"FREQ=MONTHLY;BYMONTHDAY=1,15", true, false},
    {"the last day", u"20240131T090000", u"MD1 1- #6", u"", u"FREQ=MONTHLY;BYMONTHDAY=-1;COUNT=6",
     false, true},
    {"the last day with the first cancelled", u"20240131T090000", u"MD1 1- #6", u"20240131T090000",
     u"FREQ=MONTHLY;BYMONTHDAY=-1;COUNT=6", false, true},
    {"the second last day", u"20240130T090000", u"MD1 2- #0", u"", u"FREQ=MONTHLY;BYMONTHDAY=-2",
     false, false},
    {"the 31st of the long months six times", u"20240131T090000", u"MD1 31+ #6", u"",
     u"FREQ=MONTHLY;BYMONTHDAY=31;COUNT=6", false, false},
    {"the 31st of the long months", u"20240131T090000", u"MD1 31+ #0", u"",
     u"FREQ=MONTHLY;BYMONTHDAY=31", false, false},
    {"the last Friday six times", u"20240126T090000", u"MP1 1- FR #6", u"",
     u"FREQ=MONTHLY;BYDAY=-1FR;COUNT=6", true, true},
    {"the last Friday", u"20240126T090000", u"MP1 1- FR #0", u"", u"FREQ=MONTHLY;BYDAY=-1FR", true,
     true},
    {"the second Tuesday and the fourth Thursday", u"20240213T090000", u"MP1 2+ TU 4+ TH #8", u"",
     u"FREQ=MONTHLY;BYDAY=2TU,4TH;COUNT=8", true, false},
    {"the first Monday and the third Wednesday", u"20240205T090000", u"MP1 1+ MO 3+ WE #0", u"",
     u"FREQ=MONTHLY;BYDAY=1MO,3WE", true, false},
    {"the fifth Monday four times", u"20240129T090000", u"MP1 5+ MO #4", u"",
     u"FREQ=MONTHLY;BYDAY=5MO;COUNT=4", false, false},
    {"the fifth Monday", u"20240129T090000", u"MP1 5+ MO #0", u"", u"FREQ=MONTHLY;BYDAY=5MO", false,
     false},
    {"the second last Friday four times", u"20240119T090000", u"MP1 2- FR #4", u"",
     u"FREQ=MONTHLY;BYDAY=-2FR;COUNT=4", false, false},
    {"the second last Friday", u"20240119T090000", u"MP1 2- FR #0", u"", u"FREQ=MONTHLY;BYDAY=-2FR",
     false, false},
    {"the second Sunday of May", u"20240512T100000", u"MP12 2+ SU #0", u"",
     u"FREQ=MONTHLY;INTERVAL=12;BYDAY=2SU", true, true},
    {"20 February three times", u"20240220T090000", u"YM1 2 #3", u"",
     u"FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=20;COUNT=3", true, true},
    {"20 February", u"20240220T090000", u"YM1 2 #0", u"", u"FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=20",
     true, true},
    {"June from a start in March", u"20240310T090000", u"YM1 6 #3", u"",
     u"FREQ=YEARLY;BYMONTH=6;BYMONTHDAY=10;COUNT=3", false, true},
    {"January and July four times", u"20240110T090000", u"YM1 1 7 #4", u"",
     u"FREQ=YEARLY;BYMONTH=1,7;BYMONTHDAY=10;COUNT=4", false, false},
    {"January and July", u"20240110T090000", u"YM1 1 7 #0", u"",
     u"FREQ=YEARLY;BYMONTH=1,7;BYMONTHDAY=10", false, false},
    {"29 February twice", u"20240229T090000", u"YM1 2 #2", u"",
     u"FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=29;COUNT=2", false, false},
    {"29 February", u"20240229T090000", u"YM1 2 #0", u"", u"FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=29",
     false, false},
    {"the day of the year", u"20240410T090000", u"YD1 #0", u"",
     u"FREQ=YEARLY;BYMONTH=4;BYMONTHDAY=10", true, true},
};

} // namespace support
