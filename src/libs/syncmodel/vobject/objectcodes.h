#pragma once

#include "platform/export.h"

#include <QString>

#include <cstdint>

namespace syncmodel {

/// The kinds of object of a vObject stream, as the reader tracks them and entries carry them.
/// The low nibble 2 marks an object; the same high nibble with 1 is its container.
enum ObjectCode : std::int32_t {
    kOutside = 0,
    kVCalendarContainer = 0x01,
    kVEvent = 2,
    kVTodo = 4,
    kVCardContainer = 0x11,
    kVCard = 18,
    kVBookmarkContainer = 0x21,
    kVBookmark = 34,
    kVMailContainer = 0x31,
    kVMemo = 50,
    kVNotesContainer = 0x41,
    kVNote = 66,
    kVFilesContainer = 0x51,
    kVFile = 82,
    kVAlarmEnd = 0x61,
    kVAlarm = 98,
    kVTimeZoneEnd = 0x71,
    kVTimeZone = 114,
    kStandardEnd = 0x81,
    kStandard = 130,
    kDaylightEnd = 0x91,
    kDaylight = 146,
    /// A top-level object of a kind that the codec does not know, read only when the stream is
    /// asked to keep such objects; the entry keeps its name.
    kOtherObject = 242,
    /// Inside an object opened inside an entry: its lines are dropped.
    kNested = 253,
    /// Between the entries of a container, or of a stream of bare objects.
    kContainerLevel = 254,
};

/// Appointments, events and anniversaries are VEVENTs, to-dos VTODOs, contacts VCARDs, bookmarks
/// VBKMs, mail VMEMOs, notes VNOTEs; 0 for any other type.
KAVREL_EXPORT std::int32_t DataTypeToObjectCode(std::int16_t dataType);
/// The container kind of a data type: 0x01, 0x11, 0x21, 0x31, 0x41, or 0.
KAVREL_EXPORT std::int32_t GetContainerKind(std::int16_t dataType);
/// The BEGIN and END name of a kind, or empty.
KAVREL_EXPORT QString ObjectName(std::int32_t kind);

} // namespace syncmodel
