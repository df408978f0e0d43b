#include "quenlo2/pages/enginepages.h"

#include "quenlo2/pages/addressbook/wabpage.h"
#include "quenlo2/pages/notes/notespage.h"
#include "quenlo2/pages/organizer/orgpage.h"
#include "quenlo2/pages/outlook/outlookpage.h"
#include "quenlo2/pages/pagecollection.h"
#include "quenlo2/pages/windowscontacts/vistapage.h"
#include "quenlo2/pages/windowscontacts/windows7page.h"
#include "quenlo2/setup/setupcollection.h"

namespace quenlo2 {

std::unique_ptr<syncdialogs::CKavrelPropertyPage> MakeEnginePage(PimPageKind kind)
{
    switch (kind) {
    case PimPageKind::AddressBook:
        return std::make_unique<CWabPage>();
    case PimPageKind::Outlook:
        return std::make_unique<COutlookPage>();
    case PimPageKind::Vista:
        return std::make_unique<CVistaPage>();
    case PimPageKind::Windows7:
        return std::make_unique<CWindows7Page>();
    case PimPageKind::Notes:
        return std::make_unique<CNotesPage>();
    case PimPageKind::Organizer:
        return std::make_unique<COrgPage>();
    }
    return nullptr;
}

std::optional<PimPageKind> PimPageKindOf(std::uint16_t pimApplication)
{
    switch (pimApplication) {
    case kPimNotes:
        return PimPageKind::Notes;
    case kPimOrganizer:
        return PimPageKind::Organizer;
    case kPimOutlook:
        return PimPageKind::Outlook;
    case kPimAddressBook:
        return PimPageKind::AddressBook;
    case kPimVista:
        return PimPageKind::Vista;
    case kPimWindows7:
        return PimPageKind::Windows7;
    default:
        return std::nullopt;
    }
}

int PageSlotOf(PimPageKind kind)
{
    switch (kind) {
    case PimPageKind::Organizer:
        return CPageCollection::kOrganizerSlot;
    case PimPageKind::Notes:
        return CPageCollection::kNotesSlot;
    case PimPageKind::AddressBook:
        return CPageCollection::kAddressBookSlot;
    case PimPageKind::Outlook:
        return CPageCollection::kOutlookSlot;
    case PimPageKind::Vista:
        return CPageCollection::kVistaSlot;
    case PimPageKind::Windows7:
        return CPageCollection::kWindows7Slot;
    }
    return -1;
}

} // namespace quenlo2
