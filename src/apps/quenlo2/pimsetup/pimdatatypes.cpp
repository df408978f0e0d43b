/*
 * Maps a PC application id to the mask of data types that its partnership synchronises, one bit
 * for each type.
 */
#include "quenlo2/pimsetup/pimdatatypes.h"

#include "quenlo2/pimsetup/notesdefaults.h"
#include "quenlo2/pimsetup/organizerdefaults.h"
#include "quenlo2/pimsetup/outlookdefaults.h"
#include "quenlo2/pimsetup/pimdefaults.h"
#include "quenlo2/setup/setupcollection.h"

namespace quenlo2 {

std::uint32_t PimApplicationDataTypes(std::uint16_t pimApplication)
{
    switch (pimApplication) {
    case kPimNotes:
        return kNotesDataTypes;
    case kPimOrganizer:
        return OrganizerDataTypes();
    case kPimOutlook:
        return kOutlookDataTypes;
    case kPimAddressBook:
        return kAddressBookDataTypes;
    case kPimVista:
    case kPimWindows7:
        // The two ids share a function that still needs the id: it gives 0x1F for the first and
        // 0x10 for the second.
        return WindowsContactsDataTypes(pimApplication);
    default:
        return 0;
    }
}

} // namespace quenlo2
