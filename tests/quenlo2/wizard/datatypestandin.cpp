/*
 * Keeps the wizard's page list in step with the user's moves, without any data type controls of
 * its own. The final page lives from one Next until this page is activated again: OnWizardNext
 * gives the collection ownership and the sheet a plain pointer, and OnSetActive withdraws both.
 */
#include "datatypestandin.h"

#include "quenlo2/pages/finalpage.h"
#include "quenlo2/pages/pagecollection.h"

#include "syncdialogs/sheets/kavrelpropertysheet.h"

using namespace quenlo2;

namespace {

/// A template of the language library with no controls that act.
constexpr std::uint32_t kPlainTemplate = 20527;

} // namespace

DataTypeStandIn::DataTypeStandIn(CPageCollection& pages, std::uint32_t captionId)
    : CKavrelPropertyPage(kPlainTemplate)
    , m_pages(pages)
{
    Construct(kPlainTemplate, captionId);
}

bool DataTypeStandIn::OnSetActive()
{
    const bool shown = CKavrelPropertyPage::OnSetActive();
    syncdialogs::CKavrelPropertySheet& sheet = *GetSheet();
    if (CKavrelPropertyPage* final = m_pages.Get(CPageCollection::kFinalSlot)) {
        // The sheet lets go of its plain pointer before the collection's slot, which owns the
        // page, is emptied.
        syncdialogs::RemovePageIfPresent(sheet, final);
        m_pages.Set(CPageCollection::kFinalSlot, nullptr);
    }
    for (int slot = CPageCollection::kOrganizerSlot; slot <= CPageCollection::kWindows7Slot;
         ++slot) {
        if (CKavrelPropertyPage* page = m_pages.Get(slot)) {
            // The first filled slot ends the search; a page already in the sheet, index not -1,
            // isn't added twice.
            if (sheet.GetPageIndex(page) == -1)
                syncdialogs::AddPageToSheet(sheet, page);
            break;
        }
    }
    NotifySheet(syncdialogs::PSWIZB_BACK | syncdialogs::PSWIZB_NEXT);
    return shown;
}

int DataTypeStandIn::OnWizardNext()
{
    auto final = std::make_unique<CFinalPage>();
    final->Construct(CFinalPage::kPageId, GetCaptionId());
    final->SetSetupCollection(GetSetupCollection());
    // Added before the move below, which leaves `final` null.
    syncdialogs::AddPageToSheet(*GetSheet(), final.get());
    m_pages.Set(CPageCollection::kFinalSlot, std::move(final));
    return CKavrelPropertyPage::OnWizardNext();
}

DataTypePageKind DataTypeStandIn::Kind()
{
    DataTypePageKind kind;
    kind.make = [](CPageCollection& pages, std::uint32_t, std::uint32_t captionId) {
        return std::make_unique<DataTypeStandIn>(pages, captionId);
    };
    return kind;
}
