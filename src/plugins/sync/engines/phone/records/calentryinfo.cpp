/*
 * Translates calendar entry types to and from the phone's codes and the synchronizer's data types,
 * and unrolls repeating entries into single instances. One table feeds the lookups by type, while
 * DataOptions bits shift reminders between appointments and events and choose the type of a new
 * appointment. An entry record finds its start once, when it is built, and NextInstance counts
 * steps from that start. The caller keeps the index between calls and passes it back unchanged,
 * which carries the walk on from one instance to the next.
 */
#include "sync/engines/phone/records/calentryinfo.h"

#include "sync/engines/phone/engine/dates.h"

#include "syncmodel/vobject/appointmentkind.h"
#include "syncmodel/vobject/data.h"
#include "syncmodel/vobject/occurrence.h"

namespace phoneengine {

using namespace syncmodel;

namespace {

// The columns are type, sync type, calendar code and item server bit. Memos and reminders share
// code 6, so the code alone cannot bring a reminder back: EntryTypeOfCode(6) gives a memo.
constexpr EntryTypeInfo kEntryTypes[] = {
    {kMeetingEntry, 0, 4, 0x20}, {kCallEntry, 0, 5, 0x40},       {kBirthdayEntry, 2, 7, 0x100},
    {kMemoEntry, 1, 6, 0x80},    {kReminderEntry, 0, 6, 0x1000},
};
constexpr std::uint16_t kNewAppointmentsAsCalls = 0x800;
constexpr std::uint16_t kEventsAsReminders = 0x2000;
constexpr EntryTypeInfo kUnknownEntryType = {0, 0, 4, 0};

enum class Step { None, Days, Months, Years };

struct RepeatStep
{
    Step step;
    int size;
};

/// The step of the record's repeat: the item server's code when there is one.
RepeatStep stepOf(std::uint32_t calendarRepeat, std::uint32_t itemRepeat)
{
    // A non-zero item server code decides alone: one that is not listed means no step, even where
    // the calendar's code has one.
    if (itemRepeat != 0) {
        switch (itemRepeat) {
        case 24:
            return {Step::Days, 1};
        case 168:
            return {Step::Days, 7};
        case 336:
            return {Step::Days, 14};
        case 0xFFFE:
            return {Step::Months, 1};
        case 0xFFFF:
            return {Step::Years, 1};
        default:
            return {Step::None, 0};
        }
    }
    switch (calendarRepeat) {
    case 1:
        return {Step::Days, 1};
    case 2:
        return {Step::Days, 7};
    case 3:
        return {Step::Days, 14};
    case 4:
        return {Step::Years, 1};
    default:
        return {Step::None, 0};
    }
}

// Counts from the series' first date and not from the instance before, so a day shortened in one
// month does not stay short in the next. Months are handed on past 12: November with index 3 goes
// to Clamped as month 14 of the same year.
CDateTime stepped(const CDateTime& date, const RepeatStep& repeat, std::int64_t index)
{
    switch (repeat.step) {
    case Step::Days:
        return date.AddDays(index * repeat.size);
    case Step::Months:
        return Clamped(date.GetYear(), int(date.GetMonth() + index), date.GetDay(), date.GetHour(),
                       date.GetMinute(), date.GetSecond());
    case Step::Years:
        return Clamped(int(date.GetYear() + index), date.GetMonth(), date.GetDay(), date.GetHour(),
                       date.GetMinute(), date.GetSecond());
    default:
        return date;
    }
}

/// The leading date-time of a value moved by the instance's step on the PC's clock. A time in UTC,
/// as an instant of the hour that the clock shows twice is given, is read on that clock, and the
/// series' own first instance keeps it.
QString movedValue(const QString& value, const RepeatStep& repeat, std::int64_t index)
{
    // 20240105T090000 has 15 characters, so the Z of a UTC time stands at position 15.
    constexpr qsizetype kDateTimeLength = 15;
    const bool inUtc = value.size() > kDateTimeLength && value[kDateTimeLength] == u'Z';
    const QString leading = value.left(inUtc ? kDateTimeLength + 1 : kDateTimeLength);
    if (inUtc && index == 0)
        return leading;
    return DateText(stepped(ParseDate(leading), repeat, index));
}

} // namespace

const EntryTypeInfo& EntryTypeOf(std::uint32_t type)
{
    for (const EntryTypeInfo& row : kEntryTypes) {
        if (row.type == type)
            return row;
    }
    return kUnknownEntryType;
}

std::uint32_t EntryTypeOfCode(std::int32_t code)
{
    switch (code) {
    case 5:
        return kCallEntry;
    case 6:
        return kMemoEntry;
    case 7:
        return kBirthdayEntry;
    default:
        return kMeetingEntry;
    }
}

std::int16_t SyncTypeOf(std::uint32_t type, std::uint16_t dataOptions)
{
    // EntryTypeForNew reads the same bit, so an event written as a reminder comes back as an
    // event.
    if (type == kReminderEntry && (dataOptions & kEventsAsReminders))
        return 1;
    return EntryTypeOf(type).syncType;
}

std::uint32_t EntryTypeForNew(std::int16_t dataType, std::uint16_t dataOptions,
                              const CvData& record, bool keepsReminders)
{
    if (dataType == 1)
        return (dataOptions & kEventsAsReminders) ? kReminderEntry : kMemoEntry;
    if (dataType == 2)
        return kBirthdayEntry;
    switch (AppointmentKindOf(record)) {
    case AppointmentKind::Call:
        return kCallEntry;
    case AppointmentKind::Reminder:
        // A reminder has sync type 0 without the events-as-reminders bit and 1 with it. With the
        // bit set, a new appointment of data type 0 therefore becomes a meeting or a call, as it
        // would otherwise return as an event.
        if (keepsReminders && SyncTypeOf(kReminderEntry, dataOptions) == dataType)
            return kReminderEntry;
        break;
    case AppointmentKind::Meeting:
        break;
    }
    return (dataOptions & kNewAppointmentsAsCalls) ? kCallEntry : kMeetingEntry;
}

// The sync type is taken without DataOptions, so a reminder starts as 0 here. The property
// pointers point into m_pEntry and hold only as long as that entry keeps those properties.
CalEntryInfo::CalEntryInfo(std::uint32_t id, std::uint32_t entryType, std::unique_ptr<CEntry> entry,
                           std::uint32_t calendarRepeat, std::uint32_t itemRepeat,
                           std::uint32_t count)
    : m_dwID(id)
    , m_pEntry(std::move(entry))
    , m_dwEntryType(entryType)
    , m_nSyncType(EntryTypeOf(entryType).syncType)
    , m_dwCalRepeat(calendarRepeat)
    , m_dwItemRepeat(itemRepeat)
    , m_dwCount(count)
{
    if (!m_pEntry)
        return;
    m_pStart = FindProperty(*m_pEntry, u"DTSTART"_qs);
    // For an entry that does not repeat, end, alarm and rule stay null even when the entry holds
    // them.
    if (Repeats()) {
        m_pEnd = FindProperty(*m_pEntry, u"DTEND"_qs);
        m_pAlarm = FindProperty(*m_pEntry, u"AALARM"_qs);
        m_pRule = FindProperty(*m_pEntry, u"RRULE"_qs);
    }
}

bool CalEntryInfo::NextInstance(const QString& windowStart, const QString& windowEnd, int& index,
                                CEntry* instance) const
{
    const RepeatStep repeat = stepOf(m_dwCalRepeat, m_dwItemRepeat);
    if (m_nSyncType > 2 || !m_pStart || repeat.step == Step::None)
        return false;
    const CDateTime from = ParseDate(windowStart);
    const CDateTime to = ParseDate(windowEnd);
    const CDateTime first = ParseDate(m_pStart->GetValue());
    if (!from.IsValid() || !to.IsValid() || !first.IsValid())
        return false;
    // Instances by days start near the window at once, as stepping there would.
    if (repeat.step == Step::Days && index < 0 && first < from) {
        const std::int64_t step = std::int64_t(repeat.size) * 86400;
        // Stops one short, since the loop below adds one before it looks. A weekly entry from 1
        // January 10:00 and a window from 31 January 00:00 give 29 days 14 hours, 4 whole steps
        // and index 3; the loop tries 4 (29 January), then stops at 5 (5 February).
        index = int(std::min<std::int64_t>(from.SecondsSince(first) / step, INT32_MAX - 1)) - 1;
    }
    CDateTime date;
    // Moves at least one instance on at each call, so the same one is not given twice; the bound
    // on the index keeps it from overflowing.
    do {
        ++index;
        date = stepped(first, repeat, index);
    } while (date.IsValid() && date < from && index < INT32_MAX - 1);
    // An instance exactly at the window's end lies outside it.
    if (!date.IsValid() || !(date < to))
        return false;
    // Without `instance` the call only tells whether there is one, but the index has moved on all
    // the same.
    if (!instance)
        return true;

    // Values are moved by the same step and index as the start, which keeps their distance to it
    // on the clock.
    FillOccurrence(
        *m_pEntry, date, [&](const QString& value) { return movedValue(value, repeat, index); },
        *instance);
    return true;
}

} // namespace phoneengine
