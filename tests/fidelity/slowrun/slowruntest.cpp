// A run that starts afresh, as after the anchors of the phone's calendar were lost, between a
// phone and each PC calendar store, made as the partnership wizard makes it: an alarm or a series
// that the phone's user changed, that the PC's user changed in the files where the store's
// application keeps it, or that both changed, ends on both sides as the one who changed it left
// it, or as the conflict setting says, and nothing that neither changed is named as kept
// differently, doubled or, in a store that stamps each entry, written again; so too for an entry
// that the PC's user made, which the first run sent to the phone, also on the clock of a zone other
// than the PC's, east or west of UTC, and for a to-do made in each store or on the phone, with its
// due, start, priority, whether it is done, an alarm as the phone keeps one and a description of
// escapes and other scripts. The PC's store is read by its own dump tool and python3-icalendar, the
// phone by its own dump.

#include "roundtrip.h"

#include "pcedit.h"

#include "phonetransport.h"

#include "phone/api/calendar.h"

#include "smlserver/support/profile.h"

#include "syncmodel/text/datewindow.h"

#include "support/files.h"
#include "support/printers.h"
#include "support/process.h"
#include "support/surroundings.h"
#include "support/wait.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

namespace {

using roundtrip::Store;

const QString kScripts = QStringLiteral(SLOWRUN_SOURCE);

/// What a conflict setting of 0 and of 1 lets win.
constexpr std::uint16_t kThePhoneWins = 0;
constexpr std::uint16_t kThePcWins = 1;

/// Zones other than the PC's, east and west of UTC.
constexpr char kBerlin[] = "Europe/Berlin";
constexpr char kNewYork[] = "America/New_York";

struct PcCalendar
{
    Store store;
    const char* name;
    /// How edit.py names the store.
    const char* editor;
    /// The store keeps a series as one entry with its rule; the Organizer keeps its occurrences.
    /// Also false where the entries are made in another zone than the PC's: the phone repeats a
    /// series at one time of its own day, so one of another zone falls an hour off on it between
    /// the two zones' changes of clock, on days that follow the date of the run.
    bool repeats;
    std::uint16_t conflicts;
    /// The phone takes its times in UTC; without, in the PC's local time.
    bool phoneInUtc = true;
    /// The run's entries are the to-dos of their own table.
    bool todos = false;
    /// The zone, by its tz name, whose clock the PC's user makes entries on; none for the PC's
    /// own. Only a Windows Calendar file keeps an entry's own zone.
    const char* zone = nullptr;
};

std::ostream& operator<<(std::ostream& out, const PcCalendar& calendar)
{
    return out << calendar.name
               << (calendar.conflicts == kThePhoneWins ? " phone wins" : " PC wins")
               << (calendar.phoneInUtc ? "" : ", phone in local time")
               << (calendar.zone ? ", made in " + std::string(calendar.zone) : std::string());
}

/// A to-do's priority as vCalendar numbers it: 1 high, 2 normal, 3 low.
constexpr int kHigh = 1;
constexpr int kNormal = 2;
constexpr int kLow = 3;

/// An alarm that many minutes before the start, or none, and the days after the first on which
/// the entry takes place; for a to-do also its priority and whether it is done.
struct Timing
{
    int alarmMinutes = -1;
    std::vector<int> days = {0};
    int priority = kHigh;
    bool done = false;
};

/// An edit of the PC's calendar as edit.py makes it: "new", "alarm" and "no-alarm" in every
/// store, "weekly", "count" and "exception" in a Windows Calendar file, Outlook and Notes (of a
/// to-do "weekly" and "count"), "todo", "priority", "due",
/// "done" and "description" (the store's own text, below) in every store, and its number.
struct PcEdit
{
    const char* kind;
    int value;
};

struct Case
{
    const char* title;
    /// The entry's alarm and repeat lines on the phone before the first run; a "%1" in them is
    /// the start's day on the phone's clock, UTC, "%3" its weekday, and "%2", "%4" and "%5" the
    /// moments, in UTC, of its occurrences two days, one week and two weeks after, at the start's
    /// time of day on the PC's clock, where the phone repeats it. Empty for an entry made on the
    /// PC.
    const char* first;
    /// The same lines after the phone's user changed them; of a to-do, the lines that the
    /// phone's user changed in it, "%6" the moment a day after it was due, UTC.
    std::optional<const char*> onThePhone;
    std::optional<PcEdit> onThePc;
    Timing phoneWins;
    /// Where it differs from what the phone's winning leaves.
    std::optional<Timing> pcWins = std::nullopt;
    bool needsRepeats = false;
    /// The edits that make the entry in the PC's store before the first run, which sends it to
    /// the phone; none for an entry that the phone had first.
    std::vector<PcEdit> madeOnThePc = {};
    /// Where a Windows Calendar file and the phone hold a to-do differently from the first run
    /// on, since the file gives the phone a to-do and takes one from it without its repeat: what
    /// the phone holds of the file's own, and what the file holds of the phone's.
    std::optional<Timing> onThePhoneFromAWindowsCalendarAs = std::nullopt;
    std::optional<Timing> inAWindowsCalendarAs = std::nullopt;
    /// A to-do that the phone's user made, due at the case's start, with the description of the
    /// PC's store: `first` holds its lines beside those.
    bool todoOnThePhone = false;
};

const std::vector<int> kFiveDays = {0, 1, 2, 3, 4};
const std::vector<int> kFourWeeks = {0, 7, 14, 21};

const std::vector<PcEdit> kPcNew = {{"new", 0}};
const std::vector<PcEdit> kPcAlarm = {{"new", 0}, {"alarm", 10}};
/// Four weeks with the second week left out.
const std::vector<PcEdit> kPcWeekly = {{"new", 0}, {"weekly", 4}, {"exception", 7}};
/// Due at the case's start, four weeks in a row.
const std::vector<PcEdit> kPcWeeklyTodo = {{"todo", 0}, {"weekly", 4}};

/// A to-do as the store's own program makes it, with its description; and one done at once.
const std::vector<PcEdit> kPcTodo = {{"todo", 0}, {"description", 0}};
const std::vector<PcEdit> kPcDoneTodo = {{"todo", 0}, {"description", 0}, {"done", 1}};
const std::vector<PcEdit> kPcTodoWithAnAlarm = {{"todo", 0}, {"description", 0}, {"alarm", 10}};
/// The phone keeps whether a to-do is done as a number of its own, beside vCalendar's status.
const char kDoneOnThePhone[] = "X-KAVREL-STATUS:1\r\nSTATUS:COMPLETED\r\n";
const char kOpenOnThePhone[] = "X-KAVREL-STATUS:0\r\nSTATUS:NEEDS ACTION\r\n";

const Timing kDone{-1, {0}, kHigh, true};

/// To-dos that the PC's user or the phone's made, each due on a day of its own.
const Case kTodoCases[] = {
    {.title = "To-do made on the phone",
     .first = "AALARM:%1T205000Z\r\nPRIORITY:2\r\n",
     .phoneWins = {10, {0}, kNormal},
     .todoOnThePhone = true},
    {.title = "To-do made on the phone done",
     .first = "PRIORITY:3\r\nX-KAVREL-STATUS:1\r\nSTATUS:COMPLETED\r\n",
     .phoneWins = {-1, {0}, kLow, true},
     .todoOnThePhone = true},
    {.title = "To-do made on the phone done on the phone",
     .first = "PRIORITY:1\r\n",
     .onThePhone = kDoneOnThePhone,
     .phoneWins = kDone,
     .todoOnThePhone = true},
    {.title = "To-do made on the phone made less urgent on the PC",
     .first = "PRIORITY:1\r\n",
     .onThePc = PcEdit{"priority", kLow},
     .phoneWins = {-1, {0}, kLow},
     .todoOnThePhone = true},
    {"To-do made on the PC", "", std::nullopt, {}, {}, std::nullopt, false, kPcTodo},
    {"To-do made on the PC with an alarm",
     "",
     std::nullopt,
     {},
     {10},
     std::nullopt,
     false,
     kPcTodoWithAnAlarm},
    {"To-do made on the PC done on the phone",
     "",
     kDoneOnThePhone,
     {},
     kDone,
     std::nullopt,
     false,
     kPcTodo},
    {"To-do made on the PC done on the PC", "", std::nullopt, PcEdit{"done", 1}, kDone,
     std::nullopt, false, kPcTodo},
    {"To-do done on the PC opened again on the phone",
     "",
     kOpenOnThePhone,
     {},
     {},
     std::nullopt,
     false,
     kPcDoneTodo},
    {"To-do made on the PC due a day later on the phone",
     "",
     "DUE:%6\r\n",
     {},
     {-1, {1}},
     std::nullopt,
     false,
     kPcTodo},
    {"To-do made on the PC due a day later on the PC",
     "",
     std::nullopt,
     PcEdit{"due", 1},
     {-1, {1}},
     std::nullopt,
     false,
     kPcTodo},
    {"To-do made on the PC due later on both sides",
     "",
     "DUE:%6\r\n",
     PcEdit{"due", 2},
     {-1, {1}},
     Timing{-1, {2}},
     false,
     kPcTodo},
    {"To-do made on the PC made less urgent on the PC",
     "",
     std::nullopt,
     PcEdit{"priority", kLow},
     {-1, {0}, kLow},
     std::nullopt,
     false,
     kPcTodo},
    {"To-do made on the PC given other priorities on both sides",
     "",
     "PRIORITY:2\r\n",
     PcEdit{"priority", kLow},
     {-1, {0}, kNormal},
     Timing{-1, {0}, kLow},
     false,
     kPcTodo},
};

const Case kCases[] = {
    {"Alarm moved on the phone", "AALARM:%1T205000Z\r\n", "AALARM:%1T203000Z\r\n", {}, {30}},
    {"Alarm added on the phone", "", "AALARM:%1T204500Z\r\n", {}, {15}},
    {"Alarm removed on the phone", "AALARM:%1T205000Z\r\n", "", {}, {}},
    {"Count changed on the phone",
     "RRULE:D1 #5\r\n",
     "RRULE:D1 #3\r\n",
     {},
     {-1, {0, 1, 2}},
     std::nullopt,
     true},
    {"Exception added on the phone",
     "RRULE:D1 #5\r\n",
     "RRULE:D1 #5\r\nEXDATE:%2\r\n",
     {},
     {-1, {0, 1, 3, 4}},
     std::nullopt,
     true},
    {"Kept",
     "AALARM:%1T205000Z\r\nRRULE:D1 #5\r\n",
     std::nullopt,
     {},
     {10, kFiveDays},
     std::nullopt,
     true},
    // The phone repeats on the start's weekday in UTC, the PC on the next one east of it.
    {"Weekly kept",
     "RRULE:W1 %3 #4\r\n",
     std::nullopt,
     {},
     {-1, {0, 7, 14, 21}},
     std::nullopt,
     true},
    {"Weekly count changed on the phone",
     "RRULE:W1 %3 #4\r\n",
     "RRULE:W1 %3 #3\r\n",
     {},
     {-1, {0, 7, 14}},
     std::nullopt,
     true},
    {"Alarm moved on the PC", "AALARM:%1T205000Z\r\n", std::nullopt, PcEdit{"alarm", 25}, {25}},
    {"Alarm added on the PC", "", std::nullopt, PcEdit{"alarm", 20}, {20}},
    {"Weekly count changed on the PC",
     "RRULE:W1 %3 #4\r\n",
     std::nullopt,
     PcEdit{"count", 2},
     {-1, {0, 7}},
     std::nullopt,
     true},
    {"Alarm removed on the PC", "AALARM:%1T205000Z\r\n", std::nullopt, PcEdit{"no-alarm", 0}, {}},
    {"Exception added on the PC",
     "RRULE:D1 #5\r\n",
     std::nullopt,
     PcEdit{"exception", 2},
     {-1, {0, 1, 3, 4}},
     std::nullopt,
     true},
    {"Count changed on the PC",
     "RRULE:D1 #5\r\n",
     std::nullopt,
     PcEdit{"count", 3},
     {-1, {0, 1, 2}},
     std::nullopt,
     true},
    {"Alarm moved on both sides",
     "AALARM:%1T205000Z\r\n",
     "AALARM:%1T203000Z\r\n",
     PcEdit{"alarm", 25},
     {30},
     Timing{25}},
    {"Count changed on both sides",
     "RRULE:D1 #5\r\n",
     "RRULE:D1 #3\r\n",
     PcEdit{"count", 4},
     {-1, {0, 1, 2}},
     Timing{-1, {0, 1, 2, 3}},
     true},
    {"Made on the PC", "", std::nullopt, {}, {}, std::nullopt, false, kPcNew},
    {"Made on the PC with an alarm", "", std::nullopt, {}, {10}, std::nullopt, false, kPcAlarm},
    {"Weekly with an exception made on the PC",
     "",
     std::nullopt,
     {},
     {-1, {0, 14, 21}},
     std::nullopt,
     true,
     kPcWeekly},
    {"Alarm made on the PC moved on the phone",
     "",
     "AALARM:%1T203000Z\r\n",
     {},
     {30},
     std::nullopt,
     false,
     kPcAlarm},
    {"Alarm made on the PC moved on the PC",
     "",
     std::nullopt,
     PcEdit{"alarm", 25},
     {25},
     std::nullopt,
     false,
     kPcAlarm},
    {"Alarm made on the PC moved on both sides",
     "",
     "AALARM:%1T203000Z\r\n",
     PcEdit{"alarm", 25},
     {30},
     Timing{25},
     false,
     kPcAlarm},
    {"Weekly made on the PC ended sooner on the PC",
     "",
     std::nullopt,
     PcEdit{"count", 3},
     {-1, {0, 14}},
     std::nullopt,
     true,
     kPcWeekly},
    {"Weekly to-do made on the PC",
     "",
     std::nullopt,
     {},
     {-1, kFourWeeks},
     std::nullopt,
     true,
     kPcWeeklyTodo,
     Timing{}},
    {"Weekly to-do made on the PC ended sooner on the PC",
     "",
     std::nullopt,
     PcEdit{"count", 2},
     {-1, {0, 7}},
     std::nullopt,
     true,
     kPcWeeklyTodo,
     Timing{}},
    {.title = "Weekly to-do made on the phone",
     .first = "RRULE:W1 %3 #4\r\nPRIORITY:2\r\n",
     .phoneWins = {-1, kFourWeeks, kNormal},
     .needsRepeats = true,
     .inAWindowsCalendarAs = Timing{-1, {0}, kNormal},
     .todoOnThePhone = true},
    {.title = "Weekly to-do made on the phone ended sooner on the phone",
     .first = "RRULE:W1 %3 #4\r\nPRIORITY:2\r\n",
     .onThePhone = "RRULE:W1 %3 #2\r\n",
     .phoneWins = {-1, {0, 7}, kNormal},
     .needsRepeats = true,
     .inAWindowsCalendarAs = Timing{-1, {0}, kNormal},
     .todoOnThePhone = true},
    {"Weekly made on the PC given an exception on the phone",
     "",
     "RRULE:W1 %3 #4\r\nEXDATE:%4;%5\r\n",
     {},
     {-1, {0, 21}},
     std::nullopt,
     true,
     kPcWeekly},
};

/// The day on which the test began, UTC, read once: a test that runs past midnight expects its
/// entries on the days that it made them.
QDate firstDay()
{
    static const QDate day = QDateTime::currentDateTimeUtc().date();
    return day;
}

/// Each entry starts at 21:00 UTC on a day of its own from three days ahead: the next morning
/// on a clock east of UTC, such as Sydney's.
QDateTime startOf(int index)
{
    return QDateTime(firstDay().addDays(3 + index), QTime(21, 0), Qt::UTC);
}

QString utcText(const QDateTime& moment)
{
    return moment.toUTC().toString(u"yyyyMMdd'T'HHmmss'Z'"_qs);
}

/// The moment that many days after `moment` at its time of day on the PC's clock, where a series
/// repeats, on the phone as in each store: a change of summer time between them moves it an hour
/// in UTC.
QDateTime daysLaterOnThePc(const QDateTime& moment, int days)
{
    return moment.toLocalTime().addDays(days);
}

bool isTodo(const Case& entry)
{
    return entry.todoOnThePhone
           || (!entry.madeOnThePc.empty() && qstrcmp(entry.madeOnThePc.front().kind, "todo") == 0);
}

bool isDescribed(const Case& entry)
{
    return entry.todoOnThePhone || std::ranges::any_of(entry.madeOnThePc, [](const PcEdit& edit) {
               return qstrcmp(edit.kind, "description") == 0;
           });
}

/// A to-do's description, with the escapes of vCalendar and iCalendar, a line break and other
/// scripts; the Organizer keeps its text in Windows-1252, and its own holds the scripts of that.
QString todoDescription(Store store)
{
    if (store == Store::Organizer)
        return u"Bread; eggs, flour\\sugar\nCafé: crème brûlée — ½ €"_qs;
    return u"Bread; eggs, flour\\sugar\nСписок: молоко — 牛乳 — حليب"_qs;
}

/// As items.py writes a description: each line break as "\n".
QString oneLine(QString text)
{
    return text.replace(u"\r\n"_qs, u"\n"_qs).replace(u'\n', u"\\n"_qs);
}

QDateTime midnightOnThePc(const QDate& day)
{
    return QDateTime(day, QTime(0, 0), Qt::LocalTime);
}

/// When a to-do made due at `moment` is due: Outlook, Notes and the Organizer keep the day, which
/// begins at midnight on the PC's clock.
QDateTime dueIn(Store store, const QDateTime& moment)
{
    if (store == Store::WindowsCalendar)
        return moment;
    return midnightOnThePc(moment.toLocalTime().date());
}

/// When edit.py makes it start: an hour before it is due in a Windows Calendar file, the day
/// before elsewhere.
QDateTime startIn(Store store, const QDateTime& due)
{
    if (store == Store::WindowsCalendar)
        return due.addSecs(-3600);
    return midnightOnThePc(due.toLocalTime().date().addDays(-1));
}

/// Which form of a to-do that the phone's user made a side holds: the phone's own, which it keeps
/// when the PC's user changes another field, or the PC store's.
enum class TodoForm { ThePhones, ThePcs };

/// When a to-do of the case that is due at `moment` on the phone is due, and when it starts.
struct TodoTimes
{
    QDateTime due;
    QDateTime start;
};

TodoTimes todoTimes(const Case& entry, Store store, const QDateTime& moment, TodoForm form)
{
    if (!entry.todoOnThePhone)
        return {dueIn(store, moment), startIn(store, dueIn(store, moment))};
    // The phone's own to-do starts when it is due. A Windows Calendar file keeps the moment it is
    // due and no start at that moment, the Organizer the same but for a series, which starts
    // then, and Outlook and Notes the day it is due and no start on it, but for a series, which
    // starts on that day, and in Notes for one with an alarm, which counts from a start on that
    // day.
    if (form == TodoForm::ThePhones)
        return {moment, moment};
    if (store == Store::WindowsCalendar)
        return {moment, QDateTime()};
    if (store == Store::Organizer)
        return {moment, entry.needsRepeats ? moment : QDateTime()};
    const QDateTime day = midnightOnThePc(moment.toLocalTime().date());
    const bool startsThatDay =
        entry.needsRepeats || (store == Store::Notes && QByteArray(entry.first).contains("ALARM"));
    return {day, startsThatDay ? day : QDateTime()};
}

/// The moment from which an entry's alarm is counted: its start, for a to-do that the PC's user
/// made the moment that the store starts it, which Notes keeps at 12:01 of its day on the PC's
/// clock.
QDateTime alarmBase(const Case& entry, Store store, const QDateTime& start)
{
    if (!isTodo(entry) || entry.todoOnThePhone)
        return start;
    constexpr qint64 kNotesTaskTime = 12 * 3600 + 60;
    const QDateTime starts = startIn(store, dueIn(store, start));
    return store == Store::Notes ? starts.addSecs(kNotesTaskTime) : starts;
}

/// What the line of a to-do goes on with.
QString todoFields(const QDateTime& start, const QString& priority, bool done,
                   const QString& description)
{
    return u"|%1|%2|%3|%4"_qs.arg(start.isValid() ? utcText(start) : QString(), priority,
                                  done ? u"done"_qs : QString(), oneLine(description));
}

/// The line that items.py prints for an entry of the store of that start and timing; a to-do
/// that the phone's user made in the form that the side holds.
QString expectedLine(const Case& entry, Store store, const QDateTime& start, const Timing& timing,
                     TodoForm form = TodoForm::ThePcs)
{
    const bool todo = isTodo(entry);
    QStringList days;
    for (const int day : timing.days)
        days << utcText(todo ? todoTimes(entry, store, daysLaterOnThePc(start, day), form).due
                             : daysLaterOnThePc(start, day));
    days.sort();
    const QString alarm =
        timing.alarmMinutes < 0
            ? QString()
            : utcText(alarmBase(entry, store, start).addSecs(-60 * timing.alarmMinutes));
    const QString line = QString::fromUtf8(entry.title) + u'|' + alarm + u'|' + days.join(u',');
    if (!todo)
        return line;
    return line
           + todoFields(todoTimes(entry, store, start, form).start,
                        QString::number(timing.priority), timing.done,
                        isDescribed(entry) ? todoDescription(store) : QString());
}

/// The alarm and the days of the entry at the first run.
Timing firstTiming(const Case& entry)
{
    Timing first;
    for (const PcEdit& edit : entry.madeOnThePc) {
        if (qstrcmp(edit.kind, "alarm") == 0)
            first.alarmMinutes = edit.value;
        else if (qstrcmp(edit.kind, "weekly") == 0)
            first.days = std::vector<int>(kFourWeeks.begin(), kFourWeeks.begin() + edit.value);
        else if (qstrcmp(edit.kind, "exception") == 0)
            std::erase(first.days, edit.value);
        else if (qstrcmp(edit.kind, "done") == 0)
            first.done = true;
    }
    // Every alarm that the phone has first is ten minutes ahead, every series daily five times
    // or weekly four times.
    const QByteArray lines = entry.first;
    if (lines.contains("AALARM"))
        first.alarmMinutes = 10;
    if (lines.contains("RRULE"))
        first.days = lines.contains("RRULE:W1") ? kFourWeeks : kFiveDays;
    // A to-do of the phone has the priority and the state that its lines give.
    static const QByteArray kPriority = "PRIORITY:";
    if (const qsizetype at = lines.indexOf(kPriority); at >= 0)
        first.priority = lines.mid(at + kPriority.size(), 1).toInt();
    first.done = first.done || lines.contains("STATUS:COMPLETED");
    return first;
}

QDateTime phoneMoment(const QJsonValue& value)
{
    return QDateTime::fromString(value.toString(), Qt::ISODate);
}

/// The repeat type of the phone's dump that steps by weeks; the others of the cases step by days.
constexpr int kPhoneWeekly = 2;

/// The fields of a to-do of the phone's own dump.
QString phoneTodoFields(const QJsonObject& entry)
{
    const QJsonValue priority = entry[u"priority"_qs];
    return todoFields(phoneMoment(entry[u"start"_qs]),
                      priority.isNull() ? QString() : QString::number(priority.toInt()),
                      entry[u"status"_qs].toInt() != 0, entry[u"description"_qs].toString());
}

/// The same line for an entry of the phone's own dump, whose series repeat daily or on the
/// start's weekday; for a to-do, the moments that its occurrences are due, and its fields.
QString phoneLine(const QJsonObject& entry)
{
    const QDateTime start = phoneMoment(entry[u"start"_qs]);
    QStringList exceptions;
    for (const QJsonValue exception : entry[u"exceptions"_qs].toArray())
        exceptions << utcText(phoneMoment(exception));
    QStringList days;
    const QJsonObject repeat = entry[u"recurrence"_qs].toObject();
    const QDateTime last = repeat[u"type"_qs].toInt() == 0 ? start : phoneMoment(repeat[u"end"_qs]);
    const int step = repeat[u"type"_qs].toInt() == kPhoneWeekly ? 7 : 1;
    const bool todo = entry[u"type"_qs].toInt() == int(phone::kEntryTodo);
    // The phone repeats a to-do's due as it repeats its start, on the PC's clock.
    const QDateTime due = todo ? phoneMoment(entry[u"end"_qs]) : start;
    for (int after = 0; daysLaterOnThePc(start, after) <= last && days.size() < 60; after += step) {
        if (!exceptions.contains(utcText(daysLaterOnThePc(start, after))))
            days << utcText(daysLaterOnThePc(due, after));
    }
    const QString alarm =
        entry[u"alarm"_qs].isNull() ? QString() : utcText(phoneMoment(entry[u"alarm"_qs]));
    const QString line = entry[u"subject"_qs].toString() + u'|' + alarm + u'|' + days.join(u',');
    return todo ? line + phoneTodoFields(entry) : line;
}

QByteArray propertyName(const QByteArray& line)
{
    qsizetype end = 0;
    while (end < line.size() && line.at(end) != ':' && line.at(end) != ';')
        ++end;
    return line.left(end);
}

/// The to-do as the phone exported it, its lines of the names that `lines` give in their place.
QByteArray withLines(const QByteArray& exported, const QByteArray& lines)
{
    QByteArrayList changes = lines.trimmed().split('\n');
    QSet<QByteArray> names;
    for (QByteArray& change : changes) {
        change = change.trimmed();
        names.insert(propertyName(change));
    }
    QByteArray changed;
    for (QByteArray line : exported.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty() || names.contains(propertyName(line)))
            continue;
        if (line == "END:VTODO")
            changed += changes.join("\r\n") + "\r\n";
        changed += line + "\r\n";
    }
    return changed;
}

class SlowRun : public testing::TestWithParam<PcCalendar>
{
protected:
    static std::span<const Case> table()
    {
        if (GetParam().todos)
            return kTodoCases;
        return kCases;
    }

    std::vector<const Case*> cases() const
    {
        std::vector<const Case*> chosen;
        for (const Case& entry : table()) {
            const bool onThePc = entry.onThePc.has_value();
            if ((entry.needsRepeats && !GetParam().repeats)
                || (onThePc && !storeTakes(*entry.onThePc, entry))
                || !std::all_of(entry.madeOnThePc.begin(), entry.madeOnThePc.end(),
                                [&](const PcEdit& edit) { return storeTakes(edit, entry, true); }))
                continue;
            if (GetParam().conflicts == kThePcWins && !(onThePc && entry.onThePhone))
                continue;
            chosen.push_back(&entry);
        }
        return chosen;
    }

    /// Whether edit.py can make the edit in the run's store: an entry, a to-do and an alarm in
    /// each, a series of either in each but the Organizer, and a new alarm, also of an entry that
    /// it is `making`, not in the Organizer, whose alarms are records of their own.
    bool storeTakes(const PcEdit& edit, const Case& entry, bool making = false) const
    {
        static const char* const kInEveryStore[] = {"new",      "todo", "description",
                                                    "priority", "due",  "done"};
        const Store store = GetParam().store;
        if (std::ranges::any_of(kInEveryStore,
                                [&](const char* kind) { return qstrcmp(edit.kind, kind) == 0; }))
            return true;
        const bool alarm = qstrcmp(edit.kind, "alarm") == 0;
        if (!alarm && qstrcmp(edit.kind, "no-alarm") != 0)
            return store != Store::Organizer;
        const bool newAlarm = alarm && (making || firstTiming(entry).alarmMinutes < 0);
        return !(newAlarm && store == Store::Organizer);
    }

    /// The case's lines of the phone, its days and moments in place of "%1" to "%5".
    static QString phoneTiming(int index, const char* lines)
    {
        const QDateTime start = startOf(index);
        static const char16_t* const kWeekdays[] = {u"MO", u"TU", u"WE", u"TH",
                                                    u"FR", u"SA", u"SU"};
        return QString::fromUtf8(lines)
            .replace(u"%1"_qs, start.toString(u"yyyyMMdd"_qs))
            .replace(u"%2"_qs, utcText(daysLaterOnThePc(start, 2)))
            .replace(u"%3"_qs, QString::fromUtf16(kWeekdays[start.date().dayOfWeek() - 1]))
            .replace(u"%4"_qs, utcText(daysLaterOnThePc(start, 7)))
            .replace(u"%5"_qs, utcText(daysLaterOnThePc(start, 14)));
    }

    /// The event of the case as the phone holds it: `lines` for its alarm and repeat.
    static QByteArray phoneEvent(const Case& entry, int index, const char* lines)
    {
        const QDateTime start = startOf(index);
        return (u"SUMMARY:%1\r\nDTSTART:%2\r\nDTEND:%3\r\n"_qs.arg(
                    QString::fromUtf8(entry.title), utcText(start), utcText(start.addSecs(3600)))
                + phoneTiming(index, lines))
            .toUtf8();
    }

    /// The to-do that the phone's user made, as the phone's own writer puts it: due at the
    /// case's start, its description in quoted-printable lines of every byte escaped.
    QByteArray phoneTodo(const Case& entry, int index) const
    {
        QString description = todoDescription(GetParam().store);
        description.replace(u'\\', u"\\\\"_qs).replace(u'\n', u"\r\n"_qs);
        QByteArray encoded;
        const QByteArray bytes = description.toUtf8();
        for (qsizetype at = 0; at < bytes.size(); ++at) {
            // A soft line break keeps each line under the length that vCalendar allows.
            if (at > 0 && at % 24 == 0)
                encoded += "=\r\n";
            encoded += '=' + bytes.mid(at, 1).toHex().toUpper();
        }
        return "SUMMARY:" + QByteArray(entry.title)
               + "\r\nDUE:" + utcText(startOf(index)).toLatin1()
               + "\r\nDESCRIPTION;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:" + encoded + "\r\n"
               + phoneTiming(index, entry.first).toUtf8();
    }

    /// The index of the case among those of the run.
    int indexOf(const Case* entry) const
    {
        return int(std::find(m_cases.begin(), m_cases.end(), entry) - m_cases.begin());
    }

    void importIntoThePhone()
    {
        QByteArray events;
        for (const Case* entry : m_cases) {
            if (entry->todoOnThePhone)
                events += "BEGIN:VTODO\r\n" + phoneTodo(*entry, indexOf(entry)) + "END:VTODO\r\n";
            else if (entry->madeOnThePc.empty())
                events += "BEGIN:VEVENT\r\n" + phoneEvent(*entry, indexOf(entry), entry->first)
                          + "END:VEVENT\r\n";
        }
        if (!events.isEmpty())
            m_link.m_phone.importData(u"vcs"_qs, "BEGIN:VCALENDAR\r\nVERSION:1.0\r\n" + events
                                                     + "END:VCALENDAR\r\n");
    }

    /// A to-do's lines of the phone, its days in place of "%1" to "%5" and the day after it was
    /// due in place of "%6".
    QByteArray todoLines(const Case& entry, const char* lines) const
    {
        const QDateTime later = dueIn(GetParam().store, startOf(indexOf(&entry)).addDays(1));
        return phoneTiming(indexOf(&entry), lines)
            .toUtf8()
            .replace("%6", utcText(later).toLatin1());
    }

    /// The to-do as the phone sends it.
    QByteArray exportedTodo(const Case& entry) const
    {
        const QByteArray all = m_link.m_phone.run(u"export"_qs, {u"Calendar"_qs});
        const qsizetype at = all.indexOf(QByteArray("\nSUMMARY:") + entry.title + "\r\n");
        const qsizetype begin = all.lastIndexOf("BEGIN:VCALENDAR", at);
        const qsizetype end = all.indexOf("END:VCALENDAR", at);
        if (at < 0 || begin < 0 || end < 0)
            return {};
        return all.mid(begin, end - begin) + "END:VCALENDAR\r\n";
    }

    /// The phone's user changes the entry to these alarm and repeat lines; a to-do, those of its
    /// lines that `lines` name.
    void editOnThePhone(const Case& entry, const char* lines)
    {
        for (const QJsonValue value : m_link.m_phone.dump(u"calendar"_qs)) {
            if (value[u"subject"_qs].toString() != QString::fromUtf8(entry.title))
                continue;
            const QByteArray item = isTodo(entry)
                                        ? withLines(exportedTodo(entry), todoLines(entry, lines))
                                        : "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\n"
                                              + phoneEvent(entry, indexOf(&entry), lines)
                                              + "END:VEVENT\r\nEND:VCALENDAR\r\n";
            const QString path =
                support::writeFile(support::scratchPath(u"phone-edit.vcs"_qs), item);
            m_link.m_phone.run(u"edit"_qs, {value[u"uid"_qs].toString(), path});
            return;
        }
        ADD_FAILURE() << "no entry " << entry.title << " on the phone";
    }

    /// The PC's user makes the edits, one after the other; a "new" entry starts at the case's
    /// start.
    void editOnThePc(const Case& entry, const std::vector<PcEdit>& edits)
    {
        QStringList arguments = {QString::fromUtf8(GetParam().editor), m_pc.calendarEntries(),
                                 QString::fromUtf8(entry.title)};
        for (const PcEdit& edit : edits) {
            const bool made = qstrcmp(edit.kind, "new") == 0 || qstrcmp(edit.kind, "todo") == 0;
            arguments << QString::fromUtf8(edit.kind);
            if (qstrcmp(edit.kind, "description") == 0)
                arguments << todoDescription(GetParam().store);
            else
                arguments << QString::number(made ? startOf(indexOf(&entry)).toSecsSinceEpoch()
                                                  : edit.value);
            if (made && GetParam().zone)
                arguments << u"zone"_qs << QString::fromUtf8(GetParam().zone);
        }
        slowrun::editAsThePcsUser(arguments);
    }

    /// The anchors that let the next run carry only changes are lost on the PC's side.
    void loseTheAnchors()
    {
        bool held = false;
        ASSERT_TRUE(smlservertest::editSyncMLSettings(m_settings, [&](auto& syncml) {
            for (auto& store : syncml.editBlock().clientDataStore) {
                held = held || store.clientAnchor[0] != u'\0';
                std::fill(std::begin(store.clientAnchor), std::end(store.clientAnchor), u'\0');
            }
        }));
        ASSERT_TRUE(held) << "the first run left no anchor to lose";
    }

    void setConflicts()
    {
        ASSERT_TRUE(smlservertest::editSynchSettings(
            m_settings, [](auto& setup) { setup.SetAllDataConflictModes(GetParam().conflicts); }));
    }

    /// The PC store's entries as items.py reads its dump.
    QStringList pcLines() const
    {
        const QString file = support::scratchPath(u"pc.ics"_qs);
        const QString failure = m_pc.dump(file);
        EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
        const support::Finished read = support::runPython(
            QString::fromUtf8(support::readFile(kScripts + u"/items.py"_qs)), {file});
        EXPECT_EQ(read.exitCode, 0) << read.errors.constData();
        QStringList lines = QString::fromUtf8(read.output).split(u'\n', Qt::SkipEmptyParts);
        lines.sort();
        return lines;
    }

    /// "summary|zone" of each event of the PC's store that the PC's user made, its start's zone
    /// and the text of that zone's VTIMEZONE as python3-icalendar reads the store's file.
    QStringList pcZones() const
    {
        static const QString kZones = uR"(
import sys
from icalendar import Calendar
calendar = Calendar.from_ical(open(sys.argv[1], 'rb').read())
zones = {str(zone['TZID']): zone.to_ical().decode() for zone in calendar.walk('VTIMEZONE')}
made = set(sys.argv[2:])
for event in calendar.walk('VEVENT'):
    title = str(event['SUMMARY'])
    if title in made:
        tzid = event['DTSTART'].params.get('TZID', '')
        print(title + '|' + tzid + '|' + zones.get(tzid, 'no VTIMEZONE').replace('\r\n', ' '))
)"_qs;
        QStringList made;
        for (const Case* entry : m_cases) {
            if (!entry->madeOnThePc.empty())
                made << QString::fromUtf8(entry->title);
        }
        const QString file = support::scratchPath(u"pc-zones.ics"_qs);
        const QString failure = m_pc.dump(file);
        EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
        QStringList lines = support::readWithPython(kZones, QStringList{file} + made)
                                .split(u'\n', Qt::SkipEmptyParts);
        lines.sort();
        return lines;
    }

    /// Whether the store tells a write of each entry by a stamp of its own: a Windows Calendar
    /// file, Outlook and Notes; the Organizer keeps all its entries in one file.
    bool stampsEachEntry() const { return GetParam().store != Store::Organizer; }

    /// "summary|stamp" of each entry of the PC's store that neither side's user changes, as the
    /// store's files give it, sorted: in a Windows Calendar file its DTSTAMP, which the calendar's
    /// engine sets at each write, as python3-icalendar reads it; in Outlook the time of its
    /// message's file; in Notes the number of saves of its document.
    QStringList stampsOfTheUnchanged() const
    {
        static const QString kStamps = uR"(
import glob, json, os, sys
from icalendar import Calendar
store, place = sys.argv[1:3]
unchanged = set(sys.argv[3:])
stamps = []
if store == 'ics':
    for item in Calendar.from_ical(open(place, 'rb').read()).walk():
        if item.name in ('VEVENT', 'VTODO'):
            stamps.append((str(item['SUMMARY']), item['DTSTAMP'].to_ical().decode()))
elif store == 'outlook':
    for folder in (place, os.path.join(os.path.dirname(place), 'Tasks')):
        for path in glob.glob(os.path.join(folder, '*.msg')):
            subject = json.load(open(path, encoding='utf-8'))['properties'].get('0037001F')
            stamps.append((subject, str(os.stat(path).st_mtime_ns)))
elif store == 'notes':
    for path in glob.glob(os.path.join(place, 'notes', '*.json')):
        note = json.load(open(path, encoding='utf-8'))
        for item in note['items']:
            if item['name'] == 'Subject' and not note.get('deleted'):
                stamps.append((item['value'], str(note['sequence'])))
for summary, stamp in stamps:
    if summary in unchanged:
        print(summary + '|' + stamp)
)"_qs;
        QStringList unchanged;
        for (const Case* entry : m_cases) {
            if (!entry->onThePhone && !entry->onThePc)
                unchanged << QString::fromUtf8(entry->title);
        }
        const QStringList arguments = {QString::fromUtf8(GetParam().editor),
                                       m_pc.calendarEntries()};
        QStringList lines = support::readWithPython(kStamps, arguments + unchanged)
                                .split(u'\n', Qt::SkipEmptyParts);
        lines.sort();
        return lines;
    }

    QStringList phoneLines() const
    {
        QStringList lines;
        for (const QJsonValue value : m_link.m_phone.dump(u"calendar"_qs))
            lines << phoneLine(value.toObject());
        lines.sort();
        return lines;
    }

    /// The lines that items.py or the phone's dump give after the first run, or after the
    /// slow run.
    QStringList expectedLines(bool onThePhone, bool afterTheSlowRun = true) const
    {
        QStringList lines;
        for (const Case* entry : m_cases) {
            const Timing& wins = GetParam().conflicts == kThePcWins && entry->pcWins
                                     ? *entry->pcWins
                                     : entry->phoneWins;
            const std::optional<Timing>& held =
                onThePhone ? entry->onThePhoneFromAWindowsCalendarAs : entry->inAWindowsCalendarAs;
            const Timing timing = GetParam().store == Store::WindowsCalendar && held ? *held
                                  : afterTheSlowRun                                  ? wins
                                                    : firstTiming(*entry);
            const TodoForm form = onThePhone ? TodoForm::ThePhones : TodoForm::ThePcs;
            lines << expectedLine(*entry, GetParam().store, startOf(indexOf(entry)), timing, form);
        }
        lines.sort();
        return lines;
    }

    void SetUp() override
    {
        m_cases = cases();
        if (!GetParam().phoneInUtc)
            m_link.m_phone.set({u"syncml"_qs, u"utc"_qs, u"off"_qs});
        importIntoThePhone();
        ASSERT_TRUE(m_link.connectPhone());
        m_pc.makeEmpty();
        for (const Case* entry : m_cases) {
            if (!entry->madeOnThePc.empty())
                editOnThePc(*entry, entry->madeOnThePc);
        }
        m_settings = roundtrip::partnershipWith(m_link, m_pc);
        ASSERT_FALSE(m_settings.isEmpty()) << "the wizard made no partnership";
        widenTheCalendarWindow();
        const roundtrip::RunReport first = roundtrip::synchronise(m_link, m_settings);
        ASSERT_TRUE(first.succeeded) << first.text.toStdString();
    }

    /// A new partnership's calendar window ends a month from today, which a short month makes
    /// 28 days: a year takes in every row's start days from today on, and each series whole.
    void widenTheCalendarWindow()
    {
        ASSERT_TRUE(smlservertest::editSynchSettings(m_settings, [](auto& setup) {
            setup.SetEndTime(syncmodel::kAppointments, 1, syncmodel::kWindowYears);
        }));
    }

    std::vector<const Case*> m_cases;
    PhoneLink m_link{u"KV-500"_qs};
    roundtrip::PcStore m_pc{GetParam().store, roundtrip::Content::Calendar, 1};
    QString m_settings;
};

TEST_P(SlowRun, CarriesWhatEitherSideOrBothChanged)
{
    ASSERT_EQ(pcLines(), expectedLines(false, false)) << "the first run";
    ASSERT_EQ(phoneLines(), expectedLines(true, false)) << "the first run";
    for (const Case* entry : m_cases) {
        if (entry->onThePhone)
            editOnThePhone(*entry, *entry->onThePhone);
        if (entry->onThePc)
            editOnThePc(*entry, {*entry->onThePc});
    }
    // A Windows Calendar file keeps each entry's own zone as it gave it, also one of another
    // zone than the PC's.
    const bool keepsZones = GetParam().store == Store::WindowsCalendar;
    const QStringList zones = keepsZones ? pcZones() : QStringList();
    if (GetParam().zone) {
        EXPECT_FALSE(zones.isEmpty()) << "no entry made on the PC";
        for (const QString& line : zones)
            EXPECT_EQ(line.section(u'|', 1, 1), QString::fromUtf8(GetParam().zone))
                << line.toStdString();
    }
    // A stamp that a write in the run afresh gave an entry tells of the second of the write.
    const QStringList stamps = stampsEachEntry() ? stampsOfTheUnchanged() : QStringList();
    const QDateTime stamped = QDateTime::currentDateTimeUtc();
    ASSERT_TRUE(support::waitUntil([&] {
        return QDateTime::currentDateTimeUtc().toSecsSinceEpoch() > stamped.toSecsSinceEpoch();
    }));
    setConflicts();
    loseTheAnchors();
    const roundtrip::RunReport slow = roundtrip::synchronise(m_link, m_settings);
    ASSERT_TRUE(slow.succeeded) << slow.text.toStdString();
    EXPECT_FALSE(slow.text.contains(u"differently"_qs))
        << "an entry that neither side changed is named as kept differently:\n"
        << slow.text.toStdString();
    EXPECT_EQ(pcLines(), expectedLines(false)) << slow.text.toStdString();
    EXPECT_EQ(phoneLines(), expectedLines(true));
    if (keepsZones) {
        EXPECT_EQ(pcZones(), zones) << "the file's own zones";
    }
    if (stampsEachEntry()) {
        EXPECT_EQ(stampsOfTheUnchanged(), stamps)
            << "an entry that neither side changed was written again:\n"
            << slow.text.toStdString();
    }

    const QStringList pc = pcLines();
    const QJsonArray phone = m_link.m_phone.dump(u"calendar"_qs);
    const roundtrip::RunReport quiet = roundtrip::synchronise(m_link, m_settings);
    ASSERT_TRUE(quiet.succeeded) << quiet.text.toStdString();
    EXPECT_EQ(pcLines(), pc) << "a run with nothing changed changed the PC";
    EXPECT_EQ(m_link.m_phone.dump(u"calendar"_qs), phone)
        << "a run with nothing changed changed the phone";
}

std::string nameOf(const testing::TestParamInfo<PcCalendar>& info)
{
    return std::string(info.param.name)
           + (info.param.conflicts == kThePhoneWins ? "ThePhoneWins" : "ThePcWins")
           + (info.param.phoneInUtc ? "" : "OnAPhoneInLocalTime")
           + (info.param.zone == kBerlin    ? "MadeInBerlin"
              : info.param.zone == kNewYork ? "MadeInNewYork"
                                            : "");
}

INSTANTIATE_TEST_SUITE_P(
    Stores, SlowRun,
    testing::Values(
        PcCalendar{Store::WindowsCalendar, "WindowsCalendar", "ics", true, kThePhoneWins},
        PcCalendar{Store::WindowsCalendar, "WindowsCalendar", "ics", true, kThePcWins},
        PcCalendar{Store::Outlook, "Outlook", "outlook", true, kThePhoneWins},
        PcCalendar{Store::Outlook, "Outlook", "outlook", true, kThePcWins},
        PcCalendar{Store::Notes, "Notes", "notes", true, kThePhoneWins},
        PcCalendar{Store::Notes, "Notes", "notes", true, kThePcWins},
        PcCalendar{Store::Organizer, "Organizer", "organizer", false, kThePhoneWins},
        PcCalendar{Store::Organizer, "Organizer", "organizer", false, kThePcWins},
        PcCalendar{Store::WindowsCalendar, "WindowsCalendar", "ics", true, kThePhoneWins, false},
        PcCalendar{Store::WindowsCalendar, "WindowsCalendar", "ics", true, kThePcWins, false}),
    nameOf);

/// The to-dos of each store, with either conflict setting, on a phone in UTC and in local time.
std::vector<PcCalendar> todoRuns()
{
    const PcCalendar stores[] = {{Store::WindowsCalendar, "WindowsCalendar", "ics", true},
                                 {Store::Outlook, "Outlook", "outlook", true},
                                 {Store::Notes, "Notes", "notes", true},
                                 {Store::Organizer, "Organizer", "organizer", false}};
    std::vector<PcCalendar> runs;
    for (const bool phoneInUtc : {true, false}) {
        for (const std::uint16_t conflicts : {kThePhoneWins, kThePcWins}) {
            for (PcCalendar run : stores) {
                run.conflicts = conflicts;
                run.phoneInUtc = phoneInUtc;
                run.todos = true;
                runs.push_back(run);
            }
        }
    }
    return runs;
}

INSTANTIATE_TEST_SUITE_P(ToDos, SlowRun, testing::ValuesIn(todoRuns()), nameOf);

/// The entries that the PC's user makes in a Windows Calendar file on the clock of Berlin and of
/// New York, with either conflict setting, on a phone in UTC and in local time.
std::vector<PcCalendar> zoneRuns()
{
    std::vector<PcCalendar> runs;
    for (const char* zone : {kBerlin, kNewYork}) {
        for (const bool phoneInUtc : {true, false}) {
            for (const std::uint16_t conflicts : {kThePhoneWins, kThePcWins}) {
                runs.push_back({Store::WindowsCalendar, "WindowsCalendar", "ics", false, conflicts,
                                phoneInUtc, false, zone});
            }
        }
    }
    return runs;
}

INSTANTIATE_TEST_SUITE_P(Zones, SlowRun, testing::ValuesIn(zoneRuns()), nameOf);

} // namespace
