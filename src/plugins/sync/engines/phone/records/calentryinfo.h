#pragma once

// The calendar entries that the engine read from the phone, and the instances of a repeating one.

#include "sync/engines/phone/records/entryinfo.h"

#include "syncmodel/vobject/data.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace phoneengine {

// The engine's calendar entry types, which are also the calendar item server's.
inline constexpr std::uint32_t kMeetingEntry = 1;
inline constexpr std::uint32_t kCallEntry = 2;
inline constexpr std::uint32_t kBirthdayEntry = 4;
inline constexpr std::uint32_t kMemoEntry = 8;
inline constexpr std::uint32_t kReminderEntry = 512;

/// The length of every meeting on the calendar server, which keeps no end of its own.
inline constexpr std::int32_t kCalendarServerMeetingMinutes = 30;

/// What an entry type is towards the synchronizer and the phone's servers.
struct EntryTypeInfo
{
    std::uint32_t type;
    std::int16_t syncType;
    std::int32_t calendarCode;
    /// The DataOptions bit that lets the calendar item server serve the type.
    std::uint16_t itemServerBit;
};

/// The row of the type; an unknown type is an appointment written as a meeting.
const EntryTypeInfo& EntryTypeOf(std::uint32_t type);
/// The entry type of a calendar server's code.
std::uint32_t EntryTypeOfCode(std::int32_t code);
/// The data type towards the synchronizer of an entry of the type. A reminder is a text at a
/// time that rings then: an appointment that lasts no time, as every PC calendar holds it, unless
/// the phone is set to write the PC's events as reminders, which then are its events.
std::int16_t SyncTypeOf(std::uint32_t type, std::uint16_t dataOptions);
/// The entry type of a new record of the data type. An appointment that lasts no time and has no
/// place is a call when its description is a number to dial, and a reminder when it rings only
/// at its start and the phone keeps reminders where `keepsReminders` says.
std::uint32_t EntryTypeForNew(std::int16_t dataType, std::uint16_t dataOptions,
                              const syncmodel::CvData& record, bool keepsReminders);

struct CalEntryInfo
{
    CalEntryInfo(std::uint32_t id, std::uint32_t entryType, std::unique_ptr<CEntry> entry,
                 std::uint32_t calendarRepeat, std::uint32_t itemRepeat, std::uint32_t count);

    /// The next instance of a repeating appointment, event or anniversary that lies in the
    /// window [start, end): `index` counts the instances from -1; `instance`, when given,
    /// gets the record as that instance, keyed by its key, a blank and the instance's date.
    /// False at once for a record whose repeat is none that steps.
    bool NextInstance(const QString& windowStart, const QString& windowEnd, int& index,
                      CEntry* instance) const;
    bool Repeats() const { return m_dwCalRepeat != 0 || m_dwItemRepeat != 0; }

    std::uint32_t m_dwID;
    std::unique_ptr<CEntry> m_pEntry;
    std::uint32_t m_dwEntryType;
    std::int16_t m_nSyncType;
    std::uint32_t m_dwCalRepeat;
    std::uint32_t m_dwItemRepeat;
    /// 0 for no end.
    std::uint32_t m_dwCount;
    /// The phone repeats the entry by a rule that it can only give through a calendar item
    /// server, which it has none of: the entry is read as its start alone.
    bool m_bRepeatUnread = false;
    /// A field of the entry could not be read: the entry holds what could, for its id, and the
    /// synchronizer hears only that the entry is unreadable.
    bool m_bIncomplete = false;
    CvProperty* m_pStart = nullptr;
    CvProperty* m_pEnd = nullptr;
    CvProperty* m_pAlarm = nullptr;
    CvProperty* m_pRule = nullptr;
};

using CalEntryInfoArray = std::vector<std::unique_ptr<CalEntryInfo>>;

} // namespace phoneengine
