/*
 * Maps data types to object and container codes, and codes to the names on BEGIN and END lines.
 * The two switches must stay in step: type 6, for example, gives kVMemo (0x32) in one and its
 * container 0x31 in the other.
 */
#include "syncmodel/vobject/objectcodes.h"

#include <array>
#include <utility>

namespace syncmodel {

namespace {

// Searched by code, so the order of rows is free. Names are not unique: VCARD and VBKM each serve
// a container and its object, so a name alone does not give back one code.
const std::array<std::pair<std::int32_t, const char16_t*>, 22> kObjectNames = {{
    {kVCalendarContainer, u"VCALENDAR"},
    {kVEvent, u"VEVENT"},
    {kVTodo, u"VTODO"},
    {kVCardContainer, u"VCARD"},
    {kVCard, u"VCARD"},
    {kVBookmarkContainer, u"VBKM"},
    {kVBookmark, u"VBKM"},
    {kVMailContainer, u"VMAIL"},
    {kVMemo, u"VMEMO"},
    {kVNotesContainer, u"VNOTES"},
    {kVNote, u"VNOTE"},
    {kVFilesContainer, u"VFILES"},
    {kVFile, u"VFILE"},
    {kVAlarmEnd, u"VALARM"},
    {kVAlarm, u"VALARM"},
    {kVTimeZoneEnd, u"VTIMEZONE"},
    {kVTimeZone, u"VTIMEZONE"},
    {kStandardEnd, u"STANDARD"},
    {kStandard, u"STANDARD"},
    {kDaylightEnd, u"DAYLIGHT"},
    {kDaylight, u"DAYLIGHT"},
    {kOutside, nullptr},
}};

} // namespace

std::int32_t DataTypeToObjectCode(std::int16_t dataType)
{
    switch (dataType) {
    case 0:
    case 1:
    case 2:
        return kVEvent;
    case 3:
        return kVTodo;
    case 4:
        return kVCard;
    case 5:
        return kVBookmark;
    case 6:
        return kVMemo;
    case 7:
        return kVNote;
    default:
        return kOutside;
    }
}

std::int32_t GetContainerKind(std::int16_t dataType)
{
    // Types 0 to 3 share one container although their object codes differ, to-dos being VTODOs;
    // negative types fall to the default below.
    if (dataType >= 0 && dataType <= 3)
        return kVCalendarContainer;
    switch (dataType) {
    case 4:
        return kVCardContainer;
    case 5:
        return kVBookmarkContainer;
    case 6:
        return kVMailContainer;
    case 7:
        return kVNotesContainer;
    default:
        return kOutside;
    }
}

QString ObjectName(std::int32_t kind)
{
    for (const auto& [code, name] : kObjectNames) {
        if (code == kind && name)
            return QString::fromUtf16(name);
    }
    // Reached for kOutside, whose row has no name, and for codes without a row, such as
    // kOtherObject, whose name the entry itself carries.
    return {};
}

} // namespace syncmodel
