// Repeating appointments, anniversaries and to-dos: the repeat parent that holds the rule, the
// instance document with every instance date, the stepping from one instance to the next, and
// the upkeep of the pair when the phone changes or deletes one of them.

#include "sync/engines/notes/engine/synchapp.h"

#include "syncmodel/vobject/repeat.h"

#include <QDate>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace notesengine {

using namespace syncmodel;

namespace {

// Serves two purposes: writeRepeatRange writes it as the length of a rule with neither a count nor
// an end date, and stepInstances caps a series of several adjust entries with it. A series of one
// entry may run up to kMostListedTimes.
constexpr int kMostInstances = 250;
/// A time list counts its times in 16 bits.
constexpr int kMostListedTimes = 0xFFFF;
constexpr std::int16_t kNotes6 = 6;

// The callers here drop the status: they clear items that a note may or may not have before they
// append new ones.
STATUS deleteItem(NOTEHANDLE note, const char* name)
{
    return CSynchApp::api().NSFItemDelete(note, name, WORD(std::strlen(name)));
}

/// The instances that a repeat of `repeatFor` units, one instance every `interval` units, has:
/// at most what a time list holds.
int instancesFor(NUMBER repeatFor, int interval)
{
    // A NaN has no order, so it is caught before the clamp, and the clamp keeps the cast to an
    // integer within range. The interval must be above 0 because it divides below;
    // RebuildInstanceDates turns back before this when it is not.
    const double units = std::isnan(repeatFor)
                             ? 0.0
                             : std::clamp(repeatFor, 0.0, double(kMostListedTimes) * interval);
    // Counts the started intervals: 5 units every 2 units give (5 - 1) / 2 + 1 = 3 instances, in
    // units 0, 2 and 4.
    return int(std::min<qint64>((qint64(units) - 1) / interval + 1, kMostListedTimes));
}

/// The instances that a repeat parent's RepeatFor gives, one every `interval` units: each of its
/// `entries` adjust entries has one in every unit but the last may have fewer, so the `listed`
/// dates that its rule gave, where the parent lists as many as its last unit allows, are the
/// count.
int instancesOfParent(NUMBER repeatFor, int interval, int entries, qsizetype listed)
{
    // With 3 units and 2 entries the parent may hold 5 or 6 instances. A list of 5 dates lies
    // above (3 - 1) * 2 = 4 and not above 6, so 5 is the count; a list of 4 does not fit the 3
    // units, and the full 6 are taken.
    const qint64 units = instancesFor(repeatFor, interval);
    const qint64 perUnit = std::max(entries, 1);
    const qint64 instances =
        listed > (units - 1) * perUnit && listed <= units * perUnit ? listed : units * perUnit;
    return int(std::min<qint64>(instances, kMostListedTimes));
}

/// The units that a repeat of `count` instances over `entries` adjust entries lasts, one instance
/// every `interval` units: each entry has at most what a time list holds.
NUMBER repeatForUnits(int count, int entries, int interval)
{
    // Rounds up, so that the last unit may be partly filled: 5 instances over 2 entries every 3
    // units give (5 - 1) / 2 + 1 = 3 per entry and 9 units. instancesOfParent turns the 9 back
    // into 3 steps and finds the 5 by the listed dates. Neither count nor entries may be 0 here.
    const int perEntry = std::min((count - 1) / entries + 1, kMostListedTimes);
    return NUMBER(qint64(perEntry) * interval);
}

/// The days of `weeks` weeks; a step beyond what a day count holds is held at its end, where
/// moving a time fails.
std::int32_t daysOfWeeks(int weeks)
{
    // The product is formed in 64 bits, since seven times a large interval would overflow an int
    // before the clamp could hold it.
    return std::int32_t(std::clamp<qint64>(qint64(weeks) * 7,
                                           std::numeric_limits<std::int32_t>::min(),
                                           std::numeric_limits<std::int32_t>::max()));
}

QByteArray timeListValue(const std::vector<TIMEDATE>& times)
{
    // The value is a RANGE header with the number of single times and no pairs, followed by the
    // times as raw bytes. The number is cut to 16 bits, so a longer vector would give a header
    // that disagrees with its data; stepInstances keeps its lists within kMostListedTimes.
    const RANGE head{WORD(times.size()), 0};
    QByteArray value(reinterpret_cast<const char*>(&head), sizeof head);
    for (const TIMEDATE& time : times)
        value.append(reinterpret_cast<const char*>(&time), sizeof time);
    return value;
}

// Appending does not replace an item of the same name. The old time lists must be deleted from the
// note first, as markRepeatPair and RebuildInstanceDates do, or the note would hold two.
void appendTimeList(NOTEHANDLE note, const char* name, const QByteArray& value)
{
    CSynchApp::api().NSFItemAppend(note, ITEM_SUMMARY, name, WORD(std::strlen(name)),
                                   TYPE_TIME_RANGE, value.constData(), DWORD(value.size()));
}

int daysInMonth(int year, int month)
{
    // QDate gives 0 for a month that is not valid, so the day checks and loops in stepRepeatDate
    // then find no day.
    return QDate(year, month, 1).daysInMonth();
}

} // namespace

// The length passed on is that of the LMBCS bytes, not of the QString, as the two differ for text
// beyond ASCII.
STATUS CSynchApp::AppendStringItem(NOTEHANDLE note, WORD flags, const char* name, WORD type,
                                   const QString& text)
{
    const QByteArray lmbcs = StringToLmbcs(text);
    return api().NSFItemAppend(note, flags, name, WORD(std::strlen(name)), type, lmbcs.constData(),
                               DWORD(lmbcs.size()));
}

STATUS CSynchApp::AppendTextListEntry(NOTEHANDLE note, const char* name, const QString& text)
{
    const QByteArray lmbcs = StringToLmbcs(text);
    // The last argument lets equal entries stand in the list. writeRepeatRule can write one twice,
    // as its rows from the fifth on share the prefix "5."; stepInstances later drops the doubled
    // dates.
    return api().NSFItemAppendTextList(note, name, lmbcs.constData(), WORD(lmbcs.size()), 1);
}

// Fills the calendar fields from time.GM. After TimeDateAdjust has moved GM, the fields are stale
// until this runs, so it has to come before year, month, day or weekday is read.
void CSynchApp::makeLocal(TIME& time)
{
    FillTimeZone(time);
    api().TimeGMToLocalZone(&time);
}

// The way back: sets time.GM from the calendar fields. An edit of day or hour has no effect on
// comparisons or stored times until this runs.
void CSynchApp::makeGm(TIME& time)
{
    FillTimeZone(time);
    api().TimeLocalToGM(&time);
}

// Moves `time` in place to the next instance of one adjust entry. With m_firstOccurrence set, the
// call aligns the start to the entry instead of stepping on: for a start on the 20th and the entry
// "10", the step lands on the 10th, before the start, so the start is put back. The next call goes
// on from there to the 10th of a later month.
int CSynchApp::NextRepeatDate(NOTEHANDLE note, TIME& time, const QString& entry,
                              const QString& unit, int interval)
{
    const TIME start = time;
    // Kept before the step, because stepRepeatDate clears the member.
    const bool first = m_firstOccurrence;
    stepRepeatDate(note, time, entry, unit, interval);
    // A series starts on its own start: a day of the month before it is not one of its
    // instances, and the start is the first, as it is for a week whose day has gone by.
    if (first && api().TimeDateCompare(&time.GM, &start.GM) < 0)
        time = start;
    return 1;
}

// The first call after m_firstOccurrence is set moves at most within the current week or month;
// later ones go on by `interval` units. The daily and yearly branches change GM alone, so the
// caller must run makeLocal before it reads the fields. A unit that is not handled here leaves the
// time where it is.
void CSynchApp::stepRepeatDate(NOTEHANDLE, TIME& time, const QString& entry, const QString& unit,
                               int interval)
{
    const bool first = m_firstOccurrence;
    m_firstOccurrence = false;
    if (unit == u"D"_qs) {
        if (!first)
            api().TimeDateAdjust(&time.GM, 0, 0, 0, interval, 0, 0);
    } else if (unit == u"W"_qs) {
        // The weekday is read next and must be that of the local calendar, not one left from
        // before the last step.
        makeLocal(time);
        // Days counted from Monday, where the phone's weeks begin: every few weeks from a Sunday
        // start goes on from the week that the Sunday ends.
        const int today = (std::max(time.weekday - 1, 0) + 6) % 7;
        // Entries count from 0 for Sunday, so adding 6 modulo 7 turns Monday into 0 and Sunday
        // into 6. Without an entry the weekday of the start is kept.
        const int target = entry.isEmpty() ? today : (entry.toInt() + 6) % 7;
        if (first) {
            // A weekday later in the start's week is reached by going forward: from a Wednesday
            // (2) to a Friday (4) is 2 days. For an earlier weekday the time stays on the start,
            // which then counts as the first instance.
            if (target - today > 0) {
                api().TimeDateAdjust(&time.GM, 0, 0, 0, target - today, 0, 0);
                makeLocal(time);
            }
        } else {
            // Goes to the entry's weekday within the current week before whole weeks are added.
            // After a Wednesday start with a Monday entry every 2 weeks, this goes back 2 days and
            // then on 14, to the Monday 12 days after the start. On later steps the difference is
            // 0.
            api().TimeDateAdjust(&time.GM, 0, 0, 0, target - today, 0, 0);
            makeLocal(time);
            api().TimeDateAdjust(&time.GM, 0, 0, 0, daysOfWeeks(interval), 0, 0);
            makeLocal(time);
        }
    } else if (unit == u"MD"_qs) {
        // An empty entry becomes -1, which fails the range check below, so the day that the time
        // already has is kept.
        const int target = entry.isEmpty() ? -1 : entry.toInt();
        if (!first)
            api().TimeDateAdjust(&time.GM, 0, 0, 0, 0, interval, 0);
        makeLocal(time);
        if (target >= 1 && target <= daysInMonth(time.year, time.month) && time.day != target) {
            time.day = target;
            makeGm(time);
        }
    } else if (unit == u"MP"_qs) {
        // An entry reads "place.weekday": "2.3" gives the index 1 and the weekday 3, a Wednesday,
        // so the second Wednesday of the month. Sunday is 0, which is why the 7 that QDate gives
        // it is taken modulo 7 below.
        const int occurrence = entry.isEmpty() ? 0 : entry.front().digitValue() - 1;
        const int weekday = entry.isEmpty() ? 0 : entry.back().digitValue();
        makeLocal(time);
        if (!first)
            stepMonthsLocally(time, interval);
        // Holds the days of the month that fall on the weekday, four or five of them in a valid
        // month, so that a place is an index into it.
        std::vector<int> days;
        for (int day = 1; day <= daysInMonth(time.year, time.month); ++day) {
            if (QDate(time.year, time.month, day).dayOfWeek() % 7 == weekday)
                days.push_back(day);
        }
        int position = occurrence;
        // Place 5 means the last one: in a month with four such weekdays the index 4 is brought
        // down to 3.
        if (occurrence == 4)
            position = std::min<int>(4, int(days.size()) - 1);
        else if (occurrence >= 5)
            position = std::min<int>(9 - occurrence, int(days.size()) - 1);
        // An entry that does not begin with a digit gives a negative position and is skipped here,
        // which leaves the day as it was.
        if (position >= 0 && position < int(days.size())) {
            time.day = days[std::size_t(position)];
            makeGm(time);
        }
    } else if (unit == u"YD"_qs || unit == u"Y"_qs) {
        if (!first)
            api().TimeDateAdjust(&time.GM, 0, 0, 0, 0, 0, interval);
    }
}

void CSynchApp::stepMonthsLocally(TIME& time, int months)
{
    // From the first of the month on the local calendar: a time early in the day east of GM lies
    // on the day before in GM, and a month stepped from the 30th there overruns February.
    const qint64 month = qint64(time.year) * 12 + (time.month - 1) + months;
    // The months are counted from year 0 so that a step may cross years: November 2024 is 2024 *
    // 12 + 10 = 24298, and 3 months on is 24301, which divides into the year 2025 and the
    // remainder 1, February.
    time.year = int(month / 12);
    time.month = int(month % 12) + 1;
    time.day = 1;
    makeGm(time);
    makeLocal(time);
}

// Exceptions are days of the local calendar written as "yyyyMMdd", so the time is converted before
// the comparison; its GM day may be another one. The conversion works on a copy and leaves the
// caller's time alone.
bool CSynchApp::isExceptionDay(const TIME& time)
{
    TIME local = time;
    makeLocal(local);
    const QString day = QString::asprintf("%04d%02d%02d", local.year, local.month, local.day);
    return m_exceptionDays.contains(day);
}

// Cuts the listed times to their leading "yyyyMMdd". Equal days are kept, since
// RebuildInstanceDates also takes the size of the list as the number of dates.
QStringList CSynchApp::listedDays(NOTEHANDLE note, const char* name)
{
    QStringList days;
    ReadTimeList(note, name, days);
    for (QString& day : days)
        day = day.left(8);
    return days;
}

// Reads the rule back from the parent's items, not from a CvRepeat, so writing a new series and
// rebuilding an old one share this path. RepeatUnit, RepeatInterval and RepeatAdjust must
// therefore be on the parent before the call, and the interval should be above 0.
CSynchApp::Instances CSynchApp::stepInstances(NOTEHANDLE parent, const TIMEDATE& base,
                                              const InstanceLimits& limits, std::int32_t duration,
                                              bool task)
{
    QString unit;
    GetItemText(parent, "RepeatUnit", unit, 256);
    QString intervalText;
    GetItemText(parent, "RepeatInterval", intervalText, 256);
    const int interval = intervalText.toInt();
    const WORD count = api().NSFItemGetTextListEntries(parent, "RepeatAdjust");
    // A parent without adjust entries is stepped once with an empty entry, which repeats on the
    // start's own day.
    const int entries = std::max<int>(count, 1);
    // Each entry steps up to the limit on its own; the series is their instances in order, the
    // first `limit` of them: a count counts the instances of every entry together. Several
    // entries have at most the most instances a series writes.
    const int most = std::min(limits.limit, entries > 1 ? kMostInstances : kMostListedTimes);
    std::vector<Instance> stepped;
    for (int k = 0; k < entries; ++k) {
        char adjust[256] = {};
        if (count > 0)
            api().NSFItemGetTextListEntry(parent, "RepeatAdjust", WORD(k), adjust, 255);
        stepEntry(parent, base, LmbcsToString(adjust), unit, interval, most, limits, duration,
                  stepped);
    }
    // The entries were stepped one after the other, so their dates are not yet in order. Dropping
    // doubles and cutting to the limit both depend on this sort.
    std::stable_sort(stepped.begin(), stepped.end(), [](const Instance& a, const Instance& b) {
        return api().TimeDateCompare(&a.start.GM, &b.start.GM) < 0;
    });
    // Two entries that step to one day give one instance.
    stepped.erase(std::unique(stepped.begin(), stepped.end(),
                              [](const Instance& a, const Instance& b) {
                                  return api().TimeDateCompare(&a.start.GM, &b.start.GM) == 0;
                              }),
                  stepped.end());
    // Cut after the merge, not per entry: a count of 3 on Mondays and Wednesdays steps 3 dates for
    // each, and the first 3 of the 6 remain, such as Monday, Wednesday, Monday.
    if (stepped.size() > std::size_t(most))
        stepped.resize(std::size_t(most));
    Instances instances;
    for (const Instance& instance : stepped) {
        // Exception days are included here but left out of the starts and ends below.
        // RebuildInstanceDates finds the exceptions again from that difference. A to-do is stepped
        // from its due date with a negative duration, so its `end` is the start date, and the two
        // lists are swapped.
        instances.everyStart.push_back((task ? instance.end : instance.start).GM);
        if (isExceptionDay(instance.start))
            continue;
        (task ? instances.ends : instances.starts).push_back(instance.start.GM);
        (task ? instances.starts : instances.ends).push_back(instance.end.GM);
        instances.last = instance.end.GM;
    }
    return instances;
}

// Adds the instances of one adjust entry to `stepped`. The time of day is set aside while stepping
// and put back on each instance, so an appointment at 09:00 stays at 09:00 local time across a
// change of the clocks.
void CSynchApp::stepEntry(NOTEHANDLE parent, const TIMEDATE& base, const QString& entry,
                          const QString& unit, int interval, int perEntry,
                          const InstanceLimits& limits, std::int32_t duration,
                          std::vector<Instance>& stepped)
{
    TIME working{};
    working.GM = base;
    m_firstOccurrence = true;
    makeLocal(working);
    const int hour = working.hour, minute = working.minute, second = working.second;
    // Stepping runs at 01:00 local time: a shift of one hour between two steps then still leaves
    // the time on its day, while one back from midnight would fall on the day before.
    working.hour = 1;
    working.minute = 0;
    working.second = 0;
    working.hundredth = 0;
    makeGm(working);
    for (int produced = 0;; ++produced) {
        NextRepeatDate(parent, working, entry, unit, interval);
        // Ends the loop even for an unlimited series. The step made just before it is one too many
        // and is dropped.
        if (produced >= perEntry)
            break;
        makeLocal(working);
        // The first instance is exempt from the end, so a series keeps at least its start even
        // when the end lies before it.
        if (!limits.unlimited && produced > 0
            && api().TimeDateCompare(&working.GM, &limits.end) > 0)
            break;
        // A copy, so that `working` keeps its 01:00 for the next step. makeLocal above has to run
        // first, as the day is taken from the fields.
        TIME a = working;
        a.hour = hour;
        a.minute = minute;
        a.second = second;
        a.hundredth = 0;
        makeGm(a);
        TIME b = a;
        api().TimeDateAdjust(&b.GM, duration, 0, 0, 0, 0, 0);
        stepped.push_back({a, b});
    }
}

// The caller owns the returned note and must close it. `oid` receives the parent's new identity,
// which linkInstanceToParent writes into the instance document.
NOTEHANDLE CSynchApp::createRepeatParent(NOTEHANDLE note, ORIGINATORID& oid)
{
    NOTEHANDLE parent = NULLHANDLE;
    if (api().NSFNoteCopy(note, &parent) != NOERROR)
        return NULLHANDLE;
    TIMEDATE moving{};
    const struct
    {
        const char* from;
        const char* date;
        const char* time;
    } copies[] = {{"STARTDATETIME", "StartDate", "StartTime"},
                  {"DUEDATETIME", "DueDate", "DueTime"},
                  {"ENDDATETIME", "EndDate", "EndTime"}};
    for (const auto& copy : copies) {
        api().NSFItemGetTime(parent, copy.from, &moving);
        api().NSFItemSetTime(parent, copy.date, &moving);
        api().NSFItemSetTime(parent, copy.time, &moving);
    }
    const DBHANDLE database = databaseOf(kAppointments);
    // A copy still carries the identity of its source. A new OID, no note ID and the target
    // database make the later update store it as a document of its own instead of touching the
    // source.
    api().NSFDbGenerateOID(database, &oid);
    api().NSFNoteSetInfo(parent, _NOTE_OID, &oid);
    api().NSFNoteSetInfo(parent, _NOTE_ID, nullptr);
    api().NSFNoteSetInfo(parent, _NOTE_DB, &database);
    return parent;
}

// Removes the items that are to be written anew before appending them. This takes STARTDATETIME
// and the end item off both notes, so a value needed from them must be read before the call, as
// WriteRepeatSeries does with the base.
void CSynchApp::markRepeatPair(NOTEHANDLE note, NOTEHANDLE parent, bool task)
{
    const char* endItem = task ? "DueDateTime" : "EndDateTime";
    for (const char* item :
         {"$BusyName", "$BusyPriority", "$RefOptions", "CalendarDateTime", "DocAuthors", "Duration",
          "$CSFlags", "From", "ReminderTime", "TimeRange", "Repeats", "OrgRepeat", "$CSVersion",
          "RepeatInstanceDates", "STARTDATETIME", endItem})
        deleteItem(parent, item);
    for (const char* item :
         {"CalendarDateTime", "STARTDATETIME", "TimeRange", "$Revisions", "DocAuthors", "Duration",
          "From", "ReminderTime", endItem, "$CSFlags", "OrgRepeat", "$RefOptions", "RepeatFromEnd",
          "RepeatInstanceDates", "$Revisions"})
        deleteItem(note, item);
    const auto text = [&](NOTEHANDLE target, const char* item, const QString& value) {
        AppendStringItem(target, ITEM_SUMMARY, item, TYPE_TEXT, value);
    };
    text(parent, "$CSFlags", u"c"_qs);
    text(note, "$CSFlags", u"i"_qs);
    text(parent, "Repeats", u"1"_qs);
    text(note, "Repeats", u"1"_qs);
    text(note, "$RefOptions", u"1"_qs);
    text(note, "RepeatFromEnd", QString());
    text(parent, "OrgRepeat", u"1"_qs);
    text(note, "OrgRepeat", u"1"_qs);
    const NUMBER one = 1;
    api().NSFItemSetNumber(parent, "SequenceNum", &one);
    api().NSFItemSetNumber(note, "SequenceNum", &one);
    text(parent, "RepeatWeekends", u"D"_qs);
    text(parent, "$CSVersion", u"2"_qs);
}

// Writes the interval, unit and adjust entries in the form that stepRepeatDate reads. The result
// goes to writeRepeatRange, which must run afterwards because it counts the entries written here.
// Anniversaries become yearly unless the rule names a place in the month. Without marks no entry
// is written, and the start's day counts.
QString CSynchApp::writeRepeatRule(NOTEHANDLE parent, const CvRepeat& rule, std::int16_t dataType)
{
    AppendStringItem(parent, ITEM_SUMMARY, "RepeatInterval", TYPE_TEXT,
                     QString::number(rule.interval));
    QString unit = u"YD"_qs;
    switch (rule.frequency) {
    case CvRepeat::kDaily:
        unit = dataType == kAnniversaries ? u"YD"_qs : u"D"_qs;
        break;
    case CvRepeat::kWeekly:
        if (dataType != kAnniversaries) {
            unit = u"W"_qs;
            for (int day = 0; day < 7; ++day) {
                if (rule.weekdays[0][std::size_t(day)])
                    AppendTextListEntry(parent, "RepeatAdjust", QString::number(day));
            }
        }
        break;
    case CvRepeat::kMonthlyByDay:
        if (dataType != kAnniversaries) {
            unit = u"MD"_qs;
            for (int day = 0; day < 31; ++day) {
                // The marks are indexed from 0 but the entries hold days of the month: the mark at
                // 14 writes "15".
                if (rule.monthDays[std::size_t(day)])
                    AppendTextListEntry(parent, "RepeatAdjust", QString::number(day + 1));
            }
        }
        break;
    case CvRepeat::kMonthlyByPosition:
        unit = u"MP"_qs;
        for (int row = 0; row < CvRepeat::kWeekSlots; ++row) {
            for (int day = 0; day < 7; ++day) {
                if (!rule.weekdays[std::size_t(row)][std::size_t(day)])
                    continue;
                // Row 1 with day 3 writes "2.3", the second Wednesday. Rows from 4 on are written
                // as "5.", which stepRepeatDate takes as the last one in a month that has four.
                AppendTextListEntry(parent, "RepeatAdjust",
                                    row < 4 ? u"%1.%2"_qs.arg(row + 1).arg(day)
                                            : u"5.%1"_qs.arg(day));
            }
        }
        break;
    default:
        break;
    }
    AppendStringItem(parent, ITEM_SUMMARY, "RepeatUnit", TYPE_TEXT, unit);
    return unit;
}

// Writes how long the series lasts and returns the same bound for stepInstances. An end date wins
// over a count.
CSynchApp::InstanceLimits CSynchApp::writeRepeatRange(NOTEHANDLE parent, const CvRepeat& rule,
                                                      const QString& unit)
{
    const auto text = [&](const char* item, const QString& value) {
        AppendStringItem(parent, ITEM_SUMMARY, item, TYPE_TEXT, value);
    };
    InstanceLimits limits;
    if (!rule.endDate.isEmpty()) {
        text("RepeatHow", u"U"_qs);
        TIME until{};
        if (TextToTime(rule.endDate, until, false, false, false) == 0)
            api().NSFItemSetTime(parent, "RepeatUntil", &until.GM);
        limits.unlimited = false;
        // The bound is moved to the end of the last local day, so an instance on that day counts
        // whatever its hour. RepeatUntil above keeps the time that the rule gave.
        makeLocal(until);
        until.hour = 23;
        until.minute = 59;
        until.second = 59;
        until.hundredth = 99;
        makeGm(until);
        limits.end = until.GM;
        return limits;
    }
    text("RepeatForUnit", unit);
    text("RepeatHow", u"F"_qs);
    // An open rule is written as kMostInstances instances, while the returned limits stay at their
    // defaults.
    const int count = rule.count > 0 ? rule.count : kMostInstances;
    const int entries = std::max<int>(api().NSFItemGetTextListEntries(parent, "RepeatAdjust"), 1);
    const NUMBER repeatFor = repeatForUnits(count, entries, rule.interval);
    api().NSFItemSetNumber(parent, "RepeatFor", &repeatFor);
    if (rule.count > 0) {
        limits.limit = rule.count;
        limits.unlimited = false;
        // With the latest possible end, the count alone stops the stepping.
        api().TimeConstant(TIMEDATE_MAXIMUM, &limits.end);
    }
    return limits;
}

void CSynchApp::linkInstanceToParent(NOTEHANDLE note, NOTEHANDLE parent, const ORIGINATORID& oid)
{
    // The reference list is a 16-bit number of entries followed by the UNID, which is made of the
    // File and Note parts of the parent's OID.
    const UNID parentUnid{oid.File, oid.Note};
    QByteArray reference;
    const WORD entriesCount = 1;
    reference.append(reinterpret_cast<const char*>(&entriesCount), sizeof entriesCount);
    reference.append(reinterpret_cast<const char*>(&parentUnid), sizeof parentUnid);
    api().NSFItemAppend(note, ITEM_SUMMARY, "$REF", 4, TYPE_NOTEREF_LIST, reference.constData(),
                        DWORD(reference.size()));
    // Both notes carry the parent's UNID as text. RebuildInstanceDates opens the parent by the one
    // on the instance document.
    const QString parentUnidText = UnidText(parent);
    AppendStringItem(parent, ITEM_SUMMARY, "ApptUNID", TYPE_TEXT, parentUnidText);
    AppendStringItem(note, ITEM_SUMMARY, "ApptUNID", TYPE_TEXT, parentUnidText);
}

// The result is signed to suit stepInstances: for an appointment the end minus the start, for a
// to-do the start minus the due date, which is 0 or negative. A to-do that starts 2 days before it
// is due gives -172800 seconds. Missing dates give 0.
std::int32_t CSynchApp::instanceDuration(NOTEHANDLE parent, bool task)
{
    TIMEDATE first{}, second{};
    if (task && api().NSFItemGetTime(parent, "DueDate", &second)
        && api().NSFItemGetTime(parent, "StartDate", &first))
        return api().TimeDateDifference(&first, &second);
    if (!task && api().NSFItemGetTime(parent, "EndDate", &second)
        && api().NSFItemGetTime(parent, "StartDate", &first))
        return api().TimeDateDifference(&second, &first);
    return 0;
}

// Turns a note into the instance document of a new series and saves the parent with the rule from
// m_recurrence. The note itself is changed but not saved here, so the caller has to update it. The
// order matters: rule and range go onto the parent before the instances are stepped from it.
STATUS CSynchApp::WriteRepeatSeries(NOTEHANDLE note, std::int16_t dataType)
{
    const bool task = dataType == kToDos;
    char scratch[128] = {};
    const WORD length = api().NSFItemGetText(note, "ApptUNID", scratch, 127);
    // Remembers the parent that the note had until now, before ApptUNID is deleted, so that
    // DeleteUnusedRepeatParent can settle it later. A note that names itself has no such parent,
    // and the member is cleared.
    m_writeScratch = QByteArray(scratch, length);
    if (QString::fromLatin1(m_writeScratch) == UnidText(note))
        m_writeScratch.clear();
    deleteItem(note, "ApptUNID");
    deleteItem(note, "$REF");
    ORIGINATORID oid{};
    const NOTEHANDLE parent = createRepeatParent(note, oid);
    if (parent == NULLHANDLE)
        return NOERROR;
    TIMEDATE base{};
    // Read before markRepeatPair deletes the item.
    api().NSFItemGetTime(note, "STARTDATETIME", &base);
    markRepeatPair(note, parent, task);

    CvRepeat rule;
    rule.Parse(m_recurrence);
    const QString unit = writeRepeatRule(parent, rule, dataType);
    const InstanceLimits limits = writeRepeatRange(parent, rule, unit);
    TIMEDATE startDate{};
    if (api().NSFItemGetTime(note, "StartDate", &startDate))
        api().NSFItemSetTime(parent, "RepeatStartDate", &startDate);
    TIMEDATE due{};
    if (task && api().NSFItemGetTime(note, "DueDateTime", &due))
        base = due;
    else if (task && api().NSFItemGetTime(note, "DueDate", &due))
        base = due;
    linkInstanceToParent(note, parent, oid);

    const Instances instances =
        stepInstances(parent, base, limits, instanceDuration(parent, task), task);
    writeInstances(note, parent, instances, task);
    if (m_notesMajor >= kNotes6) {
        SetTextItem(note, "UpdateSeq", u"1"_qs, 0xFFFF);
        SetTextItem(note, "$HFFlags", u"1"_qs, 0xFFFF);
        SetTextItem(note, "WhiteBoardContent", QString(), 0);
    }
    markSeriesPending(parent, dataType);
    const STATUS saved = api().NSFNoteUpdate(parent, 0);
    // The parent is noted as pending only once it is stored; a failed save leaves the member as it
    // was.
    if (saved == NOERROR)
        m_pendingParent = UnidText(parent).toLatin1();
    api().NSFNoteClose(parent);
    return saved;
}

// Given a null parent, as RebuildInstanceDates does, it writes the instance document alone, and
// the parent's RepeatDates keep the dates that its rule gave.
void CSynchApp::writeInstances(NOTEHANDLE note, NOTEHANDLE parent, const Instances& instances,
                               bool task)
{
    const QByteArray starts = timeListValue(instances.starts);
    const QByteArray ends = timeListValue(instances.ends);
    const char* endItem = task ? "DueDateTime" : "EndDateTime";
    if (!instances.starts.empty()) {
        if (parent) {
            appendTimeList(parent, "RepeatDates", timeListValue(instances.everyStart));
            appendTimeList(parent, "RepeatInstanceDates", starts);
        }
        appendTimeList(note, "RepeatInstanceDates", starts);
        appendTimeList(note, "CalendarDateTime", starts);
    }
    if (!instances.ends.empty())
        appendTimeList(note, endItem, ends);
    appendTimeList(note, "STARTDATETIME", starts);
    // The document is to be kept until its last instance has ended, or for a to-do until the due
    // date where one can be read.
    TIMEDATE noPurge = instances.last;
    if (task)
        api().NSFItemGetTime(parent ? parent : note, "DueDate", &noPurge);
    api().NSFItemSetTime(note, "$NoPurge", &noPurge);
    if (!parent)
        return;
    TIMEDATE value = noPurge;
    api().NSFItemGetTime(note, endItem, &value);
    api().NSFItemSetTime(parent, endItem, &value);
    api().NSFItemGetTime(note, "STARTDATETIME", &value);
    api().NSFItemSetTime(parent, "STARTDATETIME", &value);
}

// Steps the dates of an instance document again from its stored parent, after the note's own dates
// have changed. The result is 0 on every path, so it does not tell whether anything was rebuilt.
// The parent is closed on each way out once it is open, and is not written.
int CSynchApp::RebuildInstanceDates(NOTEHANDLE note, std::int16_t dataType)
{
    const bool task = dataType == kToDos;
    char text[1024] = {};
    api().NSFItemGetText(note, "ApptUNID", text, 1023);
    const auto unid = UnidFromText(QByteArray(text));
    NOTEHANDLE parent = NULLHANDLE;
    if (!unid
        || api().NSFNoteOpenByUNID(databaseOf(kAppointments), &*unid, 0x000A, &parent) != NOERROR)
        return 0;
    QString intervalText;
    GetItemText(parent, "RepeatInterval", intervalText, 256);
    const int interval = intervalText.toInt();
    // Without an interval no instance can be stepped: the document stays as it was.
    if (interval <= 0) {
        api().NSFNoteClose(parent);
        return 0;
    }
    // Without an EXDATE of its own the entry keeps the exceptions it has: the days that the
    // parent's rule gave and the instances no longer list.
    if (m_exceptionDays.isEmpty()) {
        // Must be read before the items are deleted below. If the parent lists the 1st, 8th and
        // 15th and the note the 1st and 15th, the 8th becomes an exception, which stepInstances
        // then leaves out.
        const QStringList kept = listedDays(note, "RepeatInstanceDates");
        for (const QString& day : listedDays(parent, "RepeatDates")) {
            if (!kept.contains(day))
                m_exceptionDays << day;
        }
    }
    const char* endItem = task ? "DueDateTime" : "EndDateTime";
    for (const char* item :
         {"CalendarDateTime", "STARTDATETIME", "TimeRange", "$Revisions", "DocAuthors", "Duration",
          "From", "ReminderTime", endItem, "RepeatInstanceDates"})
        deleteItem(note, item);
    TIMEDATE base{};
    // DueDate and StartDate are not among the deleted items, so they still give the day and time
    // to step from.
    if (!(task && api().NSFItemGetTime(note, "DueDate", &base)))
        api().NSFItemGetTime(note, "StartDate", &base);
    InstanceLimits limits;
    TIME until{};
    NUMBER repeatFor = 0;
    // RepeatUntil decides which bound applies: with it the end date stops the series, without it
    // the count worked out from RepeatFor and the dates the parent lists.
    if (api().NSFItemGetTime(parent, "RepeatUntil", &until.GM)) {
        limits.unlimited = false;
        makeLocal(until);
    } else {
        api().TimeConstant(TIMEDATE_MAXIMUM, &until.GM);
        makeLocal(until);
        if (api().NSFItemGetNumber(parent, "RepeatFor", &repeatFor))
            limits.limit = instancesOfParent(
                repeatFor, interval, api().NSFItemGetTextListEntries(parent, "RepeatAdjust"),
                listedDays(parent, "RepeatDates").size());
    }
    until.hour = 23;
    until.minute = 59;
    until.second = 59;
    until.hundredth = 99;
    makeGm(until);
    limits.end = until.GM;
    // Taken from the note and not from the parent, so a length changed on the note reaches every
    // instance. The sign is as in instanceDuration.
    std::int32_t duration = 0;
    TIMEDATE first{}, second{};
    if (task && api().NSFItemGetTime(note, "DueDate", &second)
        && api().NSFItemGetTime(note, "StartDate", &first))
        duration = api().TimeDateDifference(&first, &second);
    else if (!task && api().NSFItemGetTime(note, "EndDate", &second)
             && api().NSFItemGetTime(note, "StartDate", &first))
        duration = api().TimeDateDifference(&second, &first);
    const Instances instances = stepInstances(parent, base, limits, duration, task);
    writeInstances(note, NULLHANDLE, instances, task);
    api().NSFNoteClose(parent);
    return 0;
}

// Returns 1 when no earlier parent is remembered, otherwise the result of settleSeries. The UNID
// is cleared even if that fails, so a second call does nothing until WriteRepeatSeries stores
// another.
HRESULT CSynchApp::DeleteUnusedRepeatParent(std::int16_t dataType)
{
    if (m_writeScratch.isEmpty())
        return 1;
    const HRESULT result = settleSeries(m_writeScratch, dataType);
    m_writeScratch.clear();
    return result;
}

} // namespace notesengine
