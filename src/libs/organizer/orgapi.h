#pragma once

// The Organizer programming library: its records, values and entry points, as the sync engine and
// the sync application's Organizer page call them. Texts are 8-bit, in the system code page.
// Handles are 32-bit; a section that cannot be opened answers -1 and one that does not exist 0.
//
// Field values come back as the address of the stored bytes, valid while the record is open:
// a text ends with a zero byte; a text list is texts each ended by a zero byte, the list ended by
// an empty text; a date is an `OrgDate`; numbers are 32-bit or 16-bit, little-endian.

#include <cstddef>
#include <cstdint>

namespace organizer {

using OrgHandle = std::int32_t;

/// A date of the library: a year of 2 or less is the empty date, which is written as year 2.
struct OrgDate
{
    std::uint16_t year;
    std::uint8_t month;
    std::uint8_t day;
    std::uint8_t hour;
    std::uint8_t minute;
    std::uint8_t second;
    std::uint8_t zero;
};
static_assert(sizeof(OrgDate) == 8);

inline constexpr std::uint16_t kEmptyDateYear = 2;

inline bool isEmptyDate(const OrgDate& date)
{
    return date.year <= kEmptyDateYear;
}

inline OrgDate emptyOrgDate()
{
    return {kEmptyDateYear, 2, 2, 2, 2, 2, 0};
}

/// The unique id of a record: field 0.
struct OrgUniqueId
{
    std::uint32_t first;
    std::uint32_t second;
};
static_assert(sizeof(OrgUniqueId) == 8);

/// One section as `OrgAPISectionClass` lists it; a type of 0 marks an empty record.
struct OrgSectionRecord
{
    char displayName[128];
    char sectionName[128];
    std::int32_t type;
    std::int32_t unused;
};
static_assert(sizeof(OrgSectionRecord) == 264);
static_assert(offsetof(OrgSectionRecord, type) == 256);

enum OrgSectionType : std::int32_t {
    kAppointmentSection = 0x100,
    kPlannerSection = 0x200,
    kTaskSection = 0x300,
    kAddressSection = 0x400,
    kNotepadSection = 0x510,
    kAnniversarySection = 0x600,
    kReminderSection = 0x700,
};

/// The section that holds the alarms of calendar records.
inline constexpr char kReminderSectionName[] = "__REMINDER";

/// The kinds of field value, as `OrgAPIFieldGetFieldType` answers them.
enum OrgFieldKind : std::int32_t {
    kNoField = 0,
    kTextField = 1,
    kTextListField = 2,
    kDateField = 3,
    kNumberField = 4,
    kShortField = 5,
    kUniqueIdField = 6,
};

/// `OrgAPIFieldUpdate` sizes.
inline constexpr std::int32_t kTextSize = -1;
inline constexpr std::int32_t kDateSize = 8;
inline constexpr std::int32_t kNumberSize = 4;
inline constexpr std::int32_t kShortSize = 2;

/// `OrgAPIRecordOpen`'s position.
inline constexpr std::int32_t kFirstRecord = -1;
inline constexpr std::int32_t kNextRecord = -2;

/// `OrgAPIGetErrorCode` after a file password that does not match, and after a file that
/// another program holds.
inline constexpr std::int32_t kWrongFilePassword = 13;
inline constexpr std::int32_t kFileInUse = 99;
/// `OrgAPIGetErrorCode` after a file that is not an Organizer file or is damaged.
inline constexpr std::int32_t kFileDamaged = 20;
/// `OrgAPIGetErrorCode` after a file that is not there.
inline constexpr std::int32_t kFileMissing = 2;
/// `OrgAPIGetErrorCode` after a write that found no room left on the disk.
inline constexpr std::int32_t kDiskFull = 112;

/// `OrgAPIAlarmInsert`'s answers.
inline constexpr std::int32_t kAlarmSet = 1;
inline constexpr std::int32_t kAlarmNotSet = 2;

/// A new record's values, each a pointer to a value of its own; the section's insert function
/// reads as many as its section has (see the engine's insert records).
using OrgInsertRecord = void* const*;

/// A new alarm of a record.
struct OrgAlarmInsert
{
    const OrgDate* runTime;
    std::int16_t offset;
    std::int16_t before;
    const char* text1;
    const char* text2;
    std::int32_t number;
};

/// `OrgAPIGetRegInfo`'s query of the product registration: "Notes" for a Notes-only install.
inline constexpr std::int32_t kRegInfoProduct = 6;

extern "C" {
using OrgAPIInitFunction = OrgHandle(std::int32_t parent, void* instance, std::int32_t,
                                     std::int32_t, const char* postOffice, const char* login,
                                     const char* password, std::int32_t flags, std::int32_t* error);
using OrgAPIFileOpenFunction = OrgHandle(OrgHandle session, std::int32_t parent,
                                         const char* filename, const char* password,
                                         std::int32_t mode, std::int32_t flags);
using OrgAPISectionOpenFunction = OrgHandle(OrgHandle file, const char* name);
using OrgAPISectionCloseFunction = void(OrgHandle section);
using OrgAPIFileCloseFunction = std::int32_t(OrgHandle file);
using OrgAPITermFunction = std::int32_t(OrgHandle session);
using OrgAPISectionRecordCountFunction = std::int16_t(OrgHandle section);
using OrgAPIRecordOpenFunction = OrgHandle(OrgHandle section, std::int32_t position);
using OrgAPIRecordOpenByUniqIDFunction = OrgHandle(OrgHandle section, const OrgUniqueId* id);
using OrgAPIRecordCloseFunction = void(OrgHandle record);
using OrgAPIRecordDeleteFunction = void(OrgHandle record);
using OrgAPIFieldGetFunction = const void*(OrgHandle record, std::int32_t field);
using OrgAPIFieldGetSizeFunction = std::int32_t(OrgHandle record, std::int32_t field);
using OrgAPIFieldUpdateFunction = void(OrgHandle record, std::int32_t field, std::int32_t size,
                                       const void* value);
using OrgAPIInsertFunction = OrgHandle(OrgHandle file, OrgHandle section, OrgInsertRecord values);
using OrgAPIAlarmGetAlarmUniqIDFunction = std::int32_t(OrgHandle record, OrgUniqueId* id);
using OrgAPIAlarmInsertFunction = std::int32_t(OrgHandle file, OrgHandle record,
                                               const OrgAlarmInsert* alarm);
using OrgAPIFileRefreshAskFunction = void(const char* filename);
using OrgAPIGetErrorCodeFunction = std::int32_t();
using OrgAPIGetRegInfoFunction = std::int32_t(std::int32_t query, char* buffer, std::int32_t size);
using OrgAPIVersionFunction = std::int32_t();
/// The section at an index into `record`: 1 when there is one, 0 past the last.
using OrgAPIEnumerateSectionsFunction = std::int32_t(OrgHandle file, std::int32_t index,
                                                     OrgSectionRecord* record);
using OrgAPISectionTypeFunction = std::int32_t(OrgHandle section);
using OrgAPIFieldGetFieldCountFunction = std::int32_t(OrgHandle section);
using OrgAPIFieldGetFieldTypeFunction = std::int32_t(OrgHandle section, std::int32_t field);
/// Fills up to `*count` records and sets `*count` to how many it filled: 1 while more follow,
/// 0 after the last. Each call goes on where the last one stopped; after 0 it starts again.
using OrgAPISectionClassFunction = std::int32_t(OrgHandle file, OrgSectionRecord* records,
                                                std::int32_t* count);
}

} // namespace organizer
