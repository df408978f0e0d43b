/*
 * Makes the wizard or settings sheet that a request asks for, and can apply a PC application's
 * property rules without any sheet, through a page that lives only for that call.
 */
#include "quenlo2/config/partnershippages.h"

#include "quenlo2/config/partnershippagessheet.h"
#include "quenlo2/pages/enginepages.h"

#include "syncdialogs/sheets/kavrelpropertypage.h"
#include "syncmodel/results.h"

namespace quenlo2 {

CPartnershipPages::CPartnershipPages(DataTypePageKind dataTypePage)
    : m_dataTypePage(std::move(dataTypePage))
{}

std::unique_ptr<IPartnershipSheet> CPartnershipPages::MakeSheet(const SheetRequest& request)
{
    if (!request.setups)
        return nullptr;
    // The sheet keeps a reference to m_dataTypePage, so this object must outlive the sheets it
    // hands out.
    auto sheet = std::make_unique<CPartnershipPagesSheet>(request, m_dataTypePage);
    if (request.kind == SheetRequest::Kind::Wizard)
        sheet->BuildWizard();
    else if (!sheet->BuildSettings())
        return nullptr;
    return sheet;
}

std::int32_t CPartnershipPages::SetupPropertyMaps(std::uint16_t pimApplication, int version,
                                                  CSetupCollection& setups)
{
    const std::optional<PimPageKind> kind = PimPageKindOf(pimApplication);
    const std::unique_ptr<syncdialogs::CKavrelPropertyPage> page =
        kind ? MakeEnginePage(*kind) : nullptr;
    if (!page)
        return syncmodel::E_FAIL;
    // The page has to know the caller's collection before it adds its rules.
    page->SetSetupCollection(&setups);
    return page->AddPropertyRules(version);
}

} // namespace quenlo2
