// The direct servers are components, found by their class ids.

#include "virtualphone/abapi/direct/calendaritemserver.h"
#include "virtualphone/abapi/direct/calendarserver.h"
#include "virtualphone/abapi/direct/contactserver.h"
#include "virtualphone/abapi/direct/infoobject.h"
#include "virtualphone/abapi/direct/noteserver.h"
#include "virtualphone/abapi/direct/todoserver.h"

// Makes a new object for each known class id and hands it out as its identity(), or gives null for
// any other id. Two calls with the same id give separate objects, so what a server remembers
// between calls, such as the contact server's last fetched location, belongs to that one object.
// The items they serve are shared through the phone's store.
platform::IComponent* kavrelCreateComponent(const platform::Guid& classId)
{
    if (classId == phone::kPhoneContactServerClass)
        return (new virtualphone::ContactServer)->identity();
    if (classId == phone::kPhoneNoteServerClass)
        return (new virtualphone::NoteServer)->identity();
    if (classId == phone::kPhoneToDoServerClass)
        return (new virtualphone::TodoServer)->identity();
    if (classId == phone::kPhoneCalendarServerClass)
        return (new virtualphone::CalendarServer)->identity();
    if (classId == phone::kPhoneCalendarItemServerClass)
        return (new virtualphone::CalendarItemServer)->identity();
    // Notes and calendar items can also be made directly, without asking a server for an empty
    // one.
    if (classId == phone::kNewNoteClass)
        return (new virtualphone::DirectNote)->identity();
    if (classId == phone::kNewCalendarItemClass)
        return (new virtualphone::DirectCalendarItem)->identity();
    if (classId == phone::kPhoneInfoObjectClass)
        return (new virtualphone::PhoneInfoObject)->identity();
    return nullptr;
}
