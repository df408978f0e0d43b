/*
 * Shows calendar entries to a calling program in the calendar server's terms and takes them back.
 * An entry object works on its own CalendarRecord, so its setters change nothing in the calendar
 * until add() or store() hands that record to m_calendar. Two tables translate between the phone's
 * types and rules and the codes of the interface. What these codes cannot express is either folded
 * into another value, such as a meeting's place into its text, or reported as not supported, such
 * as a repeat with an end.
 */
#include "virtualphone/abapi/direct/calendarserver.h"

#include "phone/api/calendar.h"
#include "virtualphone/abapi/direct/entrycodes.h"

#include <bit>

namespace virtualphone {
namespace {

using namespace phone;

// An anniversary shares the birthday's code, so a caller cannot tell the two apart by it. The
// table also settles what CalendarServer::shows() lets through: a type without a row is left out.
constexpr EntryCode kEntryCodes[] = {
    {calendarentry::kMeeting, kEntryMeeting},
    {calendarentry::kCall, kEntryCall},
    {calendarentry::kMemo, kEntryMemo},
    {calendarentry::kBirthday, kEntryBirthday},
    {calendarentry::kBirthday, kEntryAnniversary},
};

struct RepeatCode
{
    std::int32_t code;
    std::uint32_t type;
    std::uint32_t interval;
};

// Read in both directions: setRepeat() looks a row up by its code, repeatCodeOf() by its type and
// interval.
constexpr RepeatCode kRepeatCodes[] = {
    {kCalendarRepeatNone, kRepeatNone, 0},     {kCalendarRepeatDaily, kRepeatDaily, 1},
    {kCalendarRepeatWeekly, kRepeatWeekly, 1}, {kCalendarRepeatTwoWeekly, kRepeatWeekly, 2},
    {kCalendarRepeatYearly, kRepeatYearly, 1},
};

/// A rule that no code describes gives none.
const RepeatCode* repeatCodeOf(const CA_RECURRENCE_RECORD& rule)
{
    // One weekday or none fits the weekly codes, but a rule for Monday and Wednesday has two bits
    // set and no code.
    if (rule.type == kRepeatWeekly && std::popcount(rule.weekdays) > 1)
        return nullptr;
    for (const RepeatCode& row : kRepeatCodes) {
        // The interval means nothing without a repeat and is ignored there. Otherwise it has to
        // match: weekly with interval 2 gives kCalendarRepeatTwoWeekly, while interval 3 finds no
        // row.
        const bool sameInterval = row.type == kRepeatNone || row.interval == rule.interval;
        if (row.type == rule.type && sameInterval && rule.weekOfMonth == 0)
            return &row;
    }
    return nullptr;
}

/// A meeting's text and the place in brackets at its end, nested brackets and all.
std::pair<QString, QString> textAndPlace(const QString& text)
{
    if (!text.endsWith(u')'))
        return {text, {}};
    // Walks back from the last bracket until its partner is found. In "Lunch (Cafe (north))" the
    // depth goes 1, 2, 1, 0, which gives the place "Cafe (north)" and the text "Lunch".
    int depth = 0;
    for (qsizetype at = text.size() - 1; at >= 0; --at) {
        if (text[at] == u')')
            ++depth;
        else if (text[at] == u'(' && --depth == 0) {
            const QString place = text.mid(at + 1, text.size() - at - 2);
            QString before = text.left(at);
            while (before.endsWith(u' '))
                before.chop(1);
            return {before, place};
        }
    }
    // The last bracket has no partner, as in "Lunch)", so all of it is text.
    return {text, {}};
}

} // namespace

// The base class is set up first and takes the record, so the flag is read from m_record and not
// from the moved parameter. An entry without an alarm starts with the flag set.
DirectCalendarEntry::DirectCalendarEntry(CalendarRecord record)
    : DirectCalendarRecord(kEntryCodes, std::move(record))
    , m_alarmHasTime(m_record.alarmState() != kAlarmSilent)
{}

// Does not give kAlarmNotSet: an alarm is turned off by passing a moment that is not valid to
// CalendarRecord::setAlarm().
std::uint32_t DirectCalendarEntry::alarmState() const
{
    return m_alarmHasTime ? kAlarmWithTone : kAlarmSilent;
}

Code DirectCalendarEntry::text(QString& text)
{
    text = m_record.text(field::kSubject);
    const QString place = m_record.text(field::kLocation);
    // A place without a subject gives "(Cafe)", which setText() splits back into an empty subject
    // and "Cafe".
    if (m_record.type() == kEntryMeeting && !place.isEmpty())
        text = text.isEmpty() ? u'(' + place + u')' : text + u" ("_qs + place + u')';
    return SARV_OK;
}

Code DirectCalendarEntry::setText(const QString& text)
{
    // A meeting's text holds its place, which the phone keeps apart.
    if (m_record.type() != kEntryMeeting) {
        m_record.setText(field::kSubject, text);
        return SARV_OK;
    }
    const auto [subject, place] = textAndPlace(text);
    m_record.setText(field::kSubject, subject);
    // Text without a place in brackets clears the place that the meeting had.
    m_record.setText(field::kLocation, place);
    return SARV_OK;
}

Code DirectCalendarEntry::alarm(QDateTime& alarm)
{
    alarm = m_record.alarm();
    return SARV_OK;
}

Code DirectCalendarEntry::setAlarm(const QDateTime& alarm)
{
    m_record.setAlarm(alarm, alarmState());
    return SARV_OK;
}

Code DirectCalendarEntry::alarmHasTime(bool& hasTime)
{
    hasTime = m_alarmHasTime;
    return SARV_OK;
}

Code DirectCalendarEntry::setAlarmHasTime(bool hasTime)
{
    m_alarmHasTime = hasTime;
    // The record holds the state of a present alarm, so it has to be written again; without an
    // alarm, the flag waits for setAlarm().
    if (const QDateTime alarm = m_record.alarm(); alarm.isValid())
        m_record.setAlarm(alarm, alarmState());
    return SARV_OK;
}

Code DirectCalendarEntry::repeat(std::int32_t& code)
{
    // The phone repeats every birthday yearly.
    if (isBirthday()) {
        code = kCalendarRepeatYearly;
        return SARV_OK;
    }
    // Every code repeats without an end.
    const RepeatCode* row = m_record.occurrences() > 0 ? nullptr : repeatCodeOf(m_record.rule());
    code = row ? row->code : kCalendarRepeatNone;
    return row ? SARV_OK : ESARV_NOT_SUPPORTED_DEVICE;
}

Code DirectCalendarEntry::setRepeat(std::int32_t code)
{
    const auto row = std::ranges::find(kRepeatCodes, code, &RepeatCode::code);
    if (row == std::end(kRepeatCodes))
        return ESARV_INVALID_PARAMETER;
    // A birthday accepts any known code and stays as it is. For the others the new rule has no
    // weekdays, so a weekly one falls on the start's.
    if (!isBirthday())
        m_record.setRule({.type = row->type, .interval = row->interval});
    return SARV_OK;
}

bool CalendarServer::shows(std::uint32_t type)
{
    return codeOf(kEntryCodes, type).has_value();
}

Code CalendarServer::newEntry(platform::ComponentPtr<IPhoneCalendarEntry>& entry)
{
    entry = platform::ComponentPtr<IPhoneCalendarEntry>(new DirectCalendarEntry);
    return SARV_OK;
}

Code CalendarServer::fetch(std::int32_t id, platform::ComponentPtr<IPhoneCalendarEntry>& entry)
{
    auto record = m_calendar.fetch("PhoneCalendarServer::fetch", id);
    if (!record)
        return record.error();
    entry =
        platform::ComponentPtr<IPhoneCalendarEntry>(new DirectCalendarEntry(std::move(*record)));
    return SARV_OK;
}

Code CalendarServer::remove(std::int32_t id)
{
    return m_calendar.remove("PhoneCalendarServer::remove", id);
}

Code CalendarServer::add(IPhoneCalendarEntry* entry, std::int32_t& id)
{
    // A null entry and one of another implementation both fail here, since only a
    // DirectCalendarEntry carries a record to keep.
    const auto* direct = dynamic_cast<DirectCalendarEntry*>(entry);
    if (!direct)
        return ESARV_INVALID_POINTER;
    return m_calendar.add("PhoneCalendarServer::add", direct->record(), id);
}

Code CalendarServer::store(IPhoneCalendarEntry* entry, std::int32_t id)
{
    const auto* direct = dynamic_cast<DirectCalendarEntry*>(entry);
    if (!direct)
        return ESARV_INVALID_POINTER;
    return m_calendar.store("PhoneCalendarServer::store", id, direct->record());
}

Code CalendarServer::list(std::vector<std::int32_t>& ids)
{
    return m_calendar.list("PhoneCalendarServer::list", &CalendarServer::shows, ids);
}

Code CalendarServer::count(std::int16_t& count)
{
    std::vector<std::int32_t> ids;
    const Code code = list(ids);
    // Stops at 32767, where a plain conversion of a larger size would wrap. The count is written
    // even when list() fails, so the returned code has to be checked.
    count =
        std::int16_t(std::min<std::size_t>(ids.size(), std::numeric_limits<std::int16_t>::max()));
    return code;
}

} // namespace virtualphone
