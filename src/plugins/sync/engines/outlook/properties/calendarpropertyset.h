#pragma once

// The properties that the calendar conversions read and write, in one tag list of 32 in the
// store's text form: the entry identifier, 25 named properties resolved once per session, and
// six fixed ones; with the two tag lists of an occurrence's exception attachment, the class of
// an appointment (appointment, all-day event, anniversary) and the identifiers of its changed
// occurrences.

#include "namedpropertytable.h"

#include <QStringList>

#include <cstdint>
#include <vector>

namespace outlook {

/// The positions of the calendar tag list.
enum CalendarProperty : int {
    kCalEntryId = 0,
    kCalKeywords,
    kCalStartWhole,
    kCalEndWhole,
    kCalBusyStatus,
    kCalReminderSet,
    kCalReminderDelta,
    kCalReminderSignalTime,
    kCalLocation,
    kCalDuration,
    kCalRecurring,
    kCalRecurrencePattern,
    kCalRecurrenceType,
    kCalAppointmentRecur,
    kCalSubType,
    kCalSideEffects,
    kCalTimeZoneDescription,
    kCalClipStart,
    kCalClipEnd,
    kCalReminderTime,
    kCalCommonStart,
    kCalCommonEnd,
    kCalAddressLong,
    kCalStateFlags,
    kCalTimeZoneStruct,
    /// Whether the reminder sounds; one that does not shows its window alone.
    kCalReminderPlaySound,
    kCalIconIndex,
    kCalSubject,
    kCalBody,
    kCalSensitivity,
    kCalMessageFlags,
    kCalImportance,
    kCalPropertyCount
};

/// The classes of an appointment: the engine's data types, and the failure value.
inline constexpr std::uint16_t kClassAppointment = 0;
inline constexpr std::uint16_t kClassEvent = 1;
inline constexpr std::uint16_t kClassAnniversary = 2;
inline constexpr std::uint16_t kClassUnreadable = 8;

class CCalendarPropertySet
{
public:
    CCalendarPropertySet();

    /// 0 at once when resolved; E_FAIL without the message or the access layer. With Outlook
    /// version code 1 a partial answer fails unless both start and end resolved.
    HRESULT UpdateCalendarPropertyNames(mapi::IMAPIProp* message, mapi::CMapiHelper* helper,
                                        std::int16_t outlookVersion);
    /// Fills the exception time tags once; 0.
    HRESULT SetExceptionTimeTags();
    /// The class of an appointment; kClassUnreadable when it cannot be read.
    std::uint16_t GetAppointmentClass(mapi::IMAPIProp* message, mapi::CMapiHelper* helper) const;
    /// Appends "ID-date" UID texts of the changed occurrences of a recurring appointment and
    /// their data types: 1 for one that does not recur, 0 when any was appended.
    HRESULT ListOccurrenceIDs(mapi::IMAPIProp* message, QStringList& ids,
                              std::vector<std::uint8_t>& types, std::uint8_t defaultType,
                              mapi::CMapiHelper* helper, std::int16_t outlookVersion) const;

    ULONG Tag(CalendarProperty property, bool unicode) const;
    /// The whole list, for GetProps.
    std::vector<ULONG> Tags(bool unicode) const;
    /// PR_ENTRYID and the exception's start and end time (PT_NULL until they are set).
    std::vector<ULONG> ExceptionTags() const;
    bool AreNamesResolved() const { return m_Names.IsResolved(); }
    /// At the end of a session: the tags belong to its store.
    void Forget() { m_Names.Forget(); }

private:
    CNamedPropertyTable m_Names;
    bool m_bExceptionTagsSet = false;
};

} // namespace outlook
