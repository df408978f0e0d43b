#include "phone/api/conversions.h"
#include "virtualphone/pellucar/versit/calendarproperties.h"
#include "virtualphone/pellucar/versit/formats.h"
#include "virtualphone/pellucar/versit/keptproperties.h"
#include "virtualphone/pellucar/versit/lines.h"
#include "virtualphone/pellucar/versit/phonezone.h"
#include "virtualphone/pellucar/versit/repeatrule.h"
#include "virtualphone/pellucar/versit/times.h"

#include <QRegularExpression>

namespace virtualphone::versit {
namespace {

using namespace phone;

struct EntryType
{
    std::uint32_t type;
    const char* name;
};

constexpr EntryType kEntryTypes[] = {
    {kEntryMeeting, "APPOINTMENT"},
    {kEntryCall, "CALL"},
    {kEntryBirthday, "ANNIVERSARY"},
    {kEntryMemo, "EVENT"},
    {kEntryReminder, "REMINDER"},
    {kEntryNote, "NOTE"},
    {kEntryTodo, "TODO"},
    {kEntryAnniversary, "ANNIVERSARY"},
};

QDateTime timeOf(const Property* property, const QString& text, const Clock& clock)
{
    return parseTime(text, property->parameters.value("TZID"), clock);
}

QDateTime timeOf(const Property* property, const Clock& clock)
{
    return property ? timeOf(property, property->components().first(), clock) : QDateTime();
}

constexpr char kTodo[] = "VTODO";

/// A time of no zone at the start of its day, as "20270111T000000".
bool isFloatingMidnight(const QString& text)
{
    static const QRegularExpression midnight(u"^\\d{8}T000000$"_qs);
    return midnight.match(text.trimmed()).hasMatch();
}

/// An event from one midnight of no zone to a later one covers whole days, as the phone writes
/// its day entries: a server that drops the phone's mark of them sends them so.
bool coversWholeDays(const Component& event)
{
    const QString start = event.text("DTSTART");
    const QString end = event.text("DTEND");
    return isFloatingMidnight(start) && isFloatingMidnight(end) && end.trimmed() > start.trimmed();
}

std::uint32_t typeOf(const Component& event)
{
    const QString mark = event.text(kEntryTypeProperty).trimmed().toUpper();
    for (const EntryType& row : kEntryTypes) {
        if (mark == QLatin1StringView(row.name))
            return row.type;
    }
    if (event.name == kTodo)
        return kEntryTodo;
    if (coversWholeDays(event))
        return kEntryMemo;
    return event.text("DTSTART").contains(u'T') ? kEntryMeeting : kEntryMemo;
}

/// A to-do may have only a due time, which is then its start as well.
const Property* startOf(const Component& event)
{
    const Property* start = event.property("DTSTART");
    return start || event.name != kTodo ? start : event.property("DUE");
}

const Property* endOf(const Component& event)
{
    return event.name == kTodo ? event.property("DUE") : event.property("DTEND");
}

/// `moment` whole days later, at the same time on the phone's clock, as it repeats a series and
/// counts the days of an alarm's lead:
/// a move in UTC across a change of summer time would give another time there.
QDateTime daysLaterOnThePhone(const QDateTime& moment, qint64 days)
{
    if (days == 0 || !moment.isValid())
        return moment;
    const QDateTime later = moment.toLocalTime().addDays(days);
    return moment.timeSpec() == Qt::UTC ? later.toUTC() : later;
}

/// `start` lies `moved` days after the written one, and the end moves with it.
void readSpan(const Component& event, const QDateTime& start, qint64 moved, const Clock& clock,
              CalendarEntry& entry, Leftovers& leftovers)
{
    // A day entry ends on the day after its last; one that ends where it starts is that day.
    const Property* written = endOf(event);
    QDateTime end = timeOf(written, clock);
    if (written && !end.isValid() && !written->isBlank())
        leftovers.add(u"an unreadable "_qs + QString::fromLatin1(written->name));
    end = daysLaterOnThePhone(end, moved);
    if (end.isValid() && end < start) {
        leftovers.add(u"a %1 before its start"_qs.arg(QString::fromLatin1(written->name)));
        end = QDateTime();
    }
    // A to-do that has a start and no due date keeps none: its record holds the two apart.
    if (entry.type == kEntryMemo && (!end.isValid() || end <= start))
        end = start.addDays(1);
    else if (!end.isValid() && entry.type != kEntryTodo)
        end = start;
    const auto toRecord = [&](const QDateTime& moment) {
        return entry.lastsWholeDays() ? toDateRecord(moment.toLocalTime()) : toUtcRecord(moment);
    };
    entry.start = toRecord(start);
    entry.end = end.isValid() ? toRecord(end) : Date();
}

void readFields(const Component& event, CalendarEntry& entry)
{
    for (const EntryField& row : kEntryFields) {
        const QString text = event.text(row.name);
        if (text.isEmpty() || row.kind != calendarValueKind(entry.type, row.subType))
            continue;
        if (row.kind == ValueKind::Text)
            entry.add(row.subType, text);
        else
            entry.add(row.subType, text.trimmed().toUInt());
    }
}

/// Whether a to-do is done, in vCalendar's own words where the text has them: its status, over the
/// phone's own number, which a server may give back as the phone once sent it beside a status
/// that the PC's user changed since; else the phone's number, as its converter writes a to-do
/// without a status; else the time it was done. A server that keeps the time of a to-do that the
/// phone's user opened again sends it beside the status that the phone gave it.
void readTodoStatus(const Component& event, CalendarEntry& entry)
{
    if (entry.type != kEntryTodo)
        return;
    const QString status = event.text("STATUS").trimmed().toUpper();
    const auto number = std::ranges::find(entry.fields, field::kTodoStatus, &Field::subType);
    if (status.isEmpty() && number != entry.fields.end())
        return;
    const bool isDone = status.isEmpty() ? !event.text(kCompletedProperty).trimmed().isEmpty()
                                         : status == QLatin1StringView(kTodoDone);
    if (number != entry.fields.end())
        number->value = std::uint32_t(isDone ? 1 : 0);
    else if (isDone)
        entry.add(field::kTodoStatus, 1u);
}

/// When an alarm rings: its run time, or one given as a duration from the start, as a server
/// writes an alarm that it keeps so. The duration's days count on the phone's clock, which keeps
/// the alarm's time of day across a change of summer time, and its hours in real time.
QDateTime alarmTime(const Property* alarm, const QDateTime& start, const Clock& clock)
{
    if (!alarm)
        return {};
    if (const std::optional<Duration> lead = parseDuration(alarm->components().first()))
        return daysLaterOnThePhone(start, lead->days).addSecs(lead->seconds);
    return timeOf(alarm, clock);
}

/// What the phone leaves out of an alarm that it keeps the time of: vCalendar's snooze and
/// repeat count, the sound that an AALARM plays and the text that a DALARM shows.
void nameUnkeptOfAlarm(const Property& alarm, Leftovers& leftovers)
{
    const QStringList parts = alarm.components();
    const QString name = QString::fromLatin1(alarm.name);
    if (parts.value(2).trimmed().toInt() > 0)
        leftovers.add(u"the repeat of "_qs + name);
    if (!parts.value(3).isEmpty())
        leftovers.add((alarm.name == "DALARM" ? u"the text of "_qs : u"the sound of "_qs) + name);
}

struct ReadAlarm
{
    std::uint32_t state;
    Date time;
};

/// Whether the text gives the alarm that rings at `time` in both of vCalendar's forms: one alarm
/// that shows a text, as the PC's side of a synchronisation holds it and as a server writes one
/// for a phone that keeps either form.
bool isInBothForms(const std::vector<ReadAlarm>& alarms, const Date& time)
{
    const auto given = [&](std::uint32_t state) {
        return std::ranges::any_of(alarms, [&](const ReadAlarm& alarm) {
            return alarm.state == state && alarm.time == time;
        });
    };
    return given(kAlarmSilent) && given(kAlarmWithTone);
}

/// The phone keeps one alarm: the first audible one, or else the first that shows the entry. One
/// given in both forms shows the entry, unless it replaces an entry of the phone, `held`, that has
/// an alarm: a server that writes every alarm so, whatever it does, leaves the phone's kind as it
/// was. Any other alarm that rings at another time is named, as is one that cannot be read.
void readAlarm(const Component& event, const QDateTime& start, const Clock& clock,
               const CalendarEntry* held, CalendarEntry& entry, Leftovers& leftovers)
{
    std::vector<ReadAlarm> alarms;
    for (const auto& [state, name] : kAlarms) {
        for (const Property& alarm : event.properties) {
            if (alarm.name != name)
                continue;
            if (const Date time = toUtcRecord(alarmTime(&alarm, start, clock)); !time.isEmpty()) {
                alarms.push_back({state, time});
                nameUnkeptOfAlarm(alarm, leftovers);
            } else if (!alarm.isBlank()) {
                leftovers.add(u"an unreadable "_qs + QString::fromLatin1(name));
            }
        }
    }
    if (alarms.empty())
        return;
    const auto kept = std::ranges::find(alarms, alarms.back().state, &ReadAlarm::state);
    entry.alarmState = kept->state;
    entry.alarm = kept->time;
    if (isInBothForms(alarms, kept->time)) {
        const bool heldHasAlarm = held && held->alarmState != kAlarmNotSet;
        entry.alarmState = heldHasAlarm ? held->alarmState : kAlarmSilent;
    }
    for (const ReadAlarm& other : alarms) {
        if (other.time != kept->time)
            leftovers.add(u"an alarm after the first"_qs);
    }
}

/// A property that describes the record rather than the entry: the phone keeps records of its own.
bool isBookkeeping(const QByteArray& name)
{
    static const QByteArrayList kBookkeeping = {"UID",      "DTSTAMP",       "CREATED",
                                                "DCREATED", "LAST-MODIFIED", "SEQUENCE"};
    return kBookkeeping.contains(name);
}

/// A text that the entry's record keeps a number in place of: a birthday holds the year of birth
/// where the other entries hold their description.
bool isTextWithoutPlace(const Property& property, std::uint32_t entryType)
{
    return std::ranges::any_of(kEntryFields, [&](const EntryField& row) {
        return row.name == property.name && row.kind == ValueKind::Text
               && calendarValueKind(entryType, row.subType) != ValueKind::Text
               && !property.text().isEmpty();
    });
}

/// What the entry's record has no place for.
void nameUnkept(const Component& event, const CalendarEntry& entry, Leftovers& leftovers)
{
    const std::vector<KeptProperty> kept = keptProperties(Kind::CalendarEntry);
    for (const Property& property : event.properties) {
        const QString name = QString::fromLatin1(property.name);
        const bool isKept =
            std::ranges::find(kept, property.name, &KeptProperty::name) != kept.end();
        if (property.name == kCompletedProperty && entry.type == kEntryTodo)
            leftovers.add(u"the time of COMPLETED"_qs);
        else if (!isKept && !isBookkeeping(property.name))
            leftovers.add(name);
        else if (property.name == "STATUS" && entry.type != kEntryTodo)
            leftovers.add(u"STATUS of an event"_qs);
        else if (isTextWithoutPlace(property, entry.type))
            leftovers.add(u"%1 of an anniversary"_qs.arg(name));
        else if (property.name == "STATUS" && !keepsTodoStatus(property.text()))
            leftovers.add(u"STATUS %1 of a to-do"_qs.arg(property.text().trimmed().toUpper()));
        if (isKept)
            nameUnkeptParameters(property, leftovers);
    }
}

/// A date left out that cannot be read is named: the series would take place on it.
void readExceptions(const Component& event, const Clock& clock, CalendarEntry& entry,
                    Leftovers& leftovers)
{
    for (const Property& property : event.properties) {
        if (property.name != "EXDATE")
            continue;
        for (const QString& text : property.components().join(u',').split(u',')) {
            if (const Date date = toUtcRecord(timeOf(&property, text, clock)); !date.isEmpty())
                entry.exceptions.push_back(date);
            else if (!text.trimmed().isEmpty())
                leftovers.add(u"an unreadable EXDATE"_qs);
        }
    }
}

QByteArray fieldLines(const CalendarEntry& entry, PhoneMarks marks)
{
    QByteArray lines;
    for (const Field& field : entry.fields) {
        // vCalendar's STATUS says whether a to-do is done.
        if (marks == PhoneMarks::Left && field.subType == field::kTodoStatus)
            continue;
        const auto row = std::ranges::find_if(kEntryFields, [&](const EntryField& candidate) {
            return candidate.subType == field.subType && candidate.kind == field.kind();
        });
        if (row == std::end(kEntryFields))
            continue;
        const auto* number = std::get_if<std::uint32_t>(&field.value);
        lines += asciiLine(row->name, number ? QString::number(*number) : field.text());
    }
    return lines;
}

/// vCalendar's own words for whether a to-do is done; the phone's number is kept beside them.
QByteArray todoStatusLine(const CalendarEntry& entry)
{
    const auto status = std::ranges::find(entry.fields, field::kTodoStatus, &Field::subType);
    const auto* number =
        status == entry.fields.end() ? nullptr : std::get_if<std::uint32_t>(&status->value);
    return plainLine("STATUS", number && *number != 0 ? kTodoDone : kTodoNotDone);
}

QByteArray timeLines(const CalendarEntry& entry, bool isTodo, TimeForm form)
{
    const auto spanText = [&](const Date& date) {
        return entry.lastsWholeDays() ? localText(date) : momentText(date, form);
    };
    // A to-do that the phone keeps without a start is read back from its due date.
    QByteArray lines =
        entry.start.isEmpty() ? QByteArray() : plainLine("DTSTART", spanText(entry.start));
    if (!entry.end.isEmpty())
        lines += plainLine(isTodo ? "DUE" : "DTEND", spanText(entry.end));
    for (const auto& [state, name] : kAlarms) {
        if (entry.alarmState == state && !entry.alarm.isEmpty())
            lines += plainLine(name, momentText(entry.alarm, form) + ";;;");
    }
    // The days that a day entry repeats until or leaves out are written as its start is, on the
    // phone's clock: in UTC they would fall on the day before east of UTC, for a reader that
    // takes the start's days as they are written.
    const TimeForm dayForm = entry.lastsWholeDays() ? TimeForm::PhoneClock : form;
    if (const QByteArray rule = writeRepeatRule(entry, dayForm); !rule.isEmpty())
        lines += plainLine("RRULE", rule);

    QByteArrayList exceptions;
    for (const Date& date : entry.exceptions)
        exceptions.append(momentText(date, dayForm));
    return exceptions.isEmpty() ? lines : lines + plainLine("EXDATE", exceptions.join(';'));
}

/// The years on the phone's clock of every moment that the entry writes, the start's first.
std::vector<int> yearsOf(const CalendarEntry& entry)
{
    const auto yearOf = [](const Date& moment) {
        return fromDateRecord(moment).toLocalTime().date().year();
    };
    std::vector<Date> moments = {entry.end, entry.alarm, entry.recurrenceEnd};
    moments.insert(moments.end(), entry.exceptions.begin(), entry.exceptions.end());
    const int start = yearOf(entry.start);
    int first = start;
    int last = start;
    for (const Date& moment : moments) {
        if (!moment.isEmpty()) {
            first = std::min(first, yearOf(moment));
            last = std::max(last, yearOf(moment));
        }
    }
    std::vector<int> years = {start};
    for (int year = first; year <= last; ++year) {
        if (year != start)
            years.push_back(year);
    }
    return years;
}

/// The lines that name the clock of the entry's times: none for a day entry, whose days are the
/// same on every clock, nor for times in UTC.
QByteArray zoneLines(const CalendarEntry& entry, TimeForm form)
{
    if (form == TimeForm::Utc || entry.lastsWholeDays())
        return {};
    return phoneZoneLines(yearsOf(entry));
}

} // namespace

std::optional<CalendarEntry> readEvent(const Component& event, const Clock& clock,
                                       Leftovers* leftovers, const CalendarEntry* held)
{
    Leftovers unused;
    Leftovers& left = leftovers ? *leftovers : unused;
    CalendarEntry entry{.type = typeOf(event)};
    // A day entry's days are those written, whatever zone the calendar names.
    const Clock days = entry.lastsWholeDays() ? Clock::phone() : clock;
    const QDateTime written = timeOf(startOf(event), days);
    const QString rule = event.text("RRULE");
    // A to-do may have no date at all, as the phone keeps one that its user gave none; it
    // cannot repeat.
    const bool isUndated = entry.type == kEntryTodo && !startOf(event);
    if (isUndated && !rule.isEmpty())
        return std::nullopt;
    const std::optional<qint64> toFirst = rule.isEmpty() ? 0 : daysToFirstOccurrence(rule, written);
    if (!toFirst)
        return std::nullopt;
    const QDateTime start = daysLaterOnThePhone(written, *toFirst);
    if (!isUndated) {
        readSpan(event, start, *toFirst, days, entry, left);
        if (entry.start.isEmpty())
            return std::nullopt;
    }
    if (!rule.isEmpty() && !readRepeatRule(rule, start, entry, days))
        return std::nullopt;
    readFields(event, entry);
    readTodoStatus(event, entry);
    readAlarm(event, start, clock, held, entry, left);
    readExceptions(event, days, entry, left);
    nameUnkept(event, entry, left);
    return entry;
}

void nameUnkeptParameters(const Property& property, Leftovers& leftovers)
{
    for (auto parameter = property.parameters.keyBegin(); parameter != property.parameters.keyEnd();
         ++parameter) {
        if (!kReadParameters.contains(*parameter))
            leftovers.add(u"%1 of %2"_qs.arg(QString::fromLatin1(*parameter),
                                             QString::fromLatin1(property.name)));
    }
}

QByteArray writeCalendar(const CalendarEntry& entry, CalendarStyle style, TimeForm form,
                         PhoneMarks marks)
{
    const auto type = std::ranges::find(kEntryTypes, entry.type, &EntryType::type);
    const bool isTodo = style == CalendarStyle::WithTodos && entry.type == kEntryTodo;
    const QByteArray component = isTodo ? kTodo : "VEVENT";
    // A to-do written as an event has no STATUS: the phone's number alone says that it is done.
    const PhoneMarks fieldMarks = isTodo ? marks : PhoneMarks::Written;
    return plainLine("BEGIN", "VCALENDAR") + plainLine("VERSION", "1.0") + zoneLines(entry, form)
           + plainLine("BEGIN", component)
           + plainLine(kEntryTypeProperty,
                       (type != std::end(kEntryTypes) ? type : kEntryTypes)->name)
           + fieldLines(entry, fieldMarks) + (isTodo ? todoStatusLine(entry) : QByteArray())
           + timeLines(entry, isTodo, form) + plainLine("END", component)
           + plainLine("END", "VCALENDAR");
}

} // namespace virtualphone::versit
