#pragma once

#include "quenlo2/config/partnershippages.h"
#include "quenlo2/config/partnershipsheet.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace syncdialogs {
class CKavrelPropertyPage;
class CKavrelPropertySheet;
} // namespace syncdialogs

namespace quenlo2 {

class CPageCollection;
class CPimSelectionPage;

/// One run of the wizard or of the settings sheet over this program's pages. It owns the sheet,
/// the page collection and every page, and answers the choices that the configuration reads
/// once the sheet has ended.
class CPartnershipPagesSheet : public IPartnershipSheet
{
public:
    CPartnershipPagesSheet(const SheetRequest& request, const DataTypePageKind& dataTypePage);
    ~CPartnershipPagesSheet() override;

    /// Adds the wizard's pages: the PC application page (only told its sheet when the
    /// administrator locked the choice) and the data type page.
    void BuildWizard();
    /// Adds the settings sheet's pages; false when the partnership's PC application has no page.
    bool BuildSettings();

    int DoModal() override;
    void Close(int code) override;
    int AdvanceLockedSelection() override;
    std::optional<std::uint32_t> PimPageDataTypes() const override;
    std::optional<bool> SynchroniseNowChoice() const override;
    std::optional<bool> RepeatChoice() const override;
    bool RestartChoice() const override;

    syncdialogs::CKavrelPropertySheet& Sheet() { return *m_sheet; }
    CPageCollection& Pages() { return *m_pPages; }

private:
    syncdialogs::CKavrelPropertyPage* pimPage() const;
    /// Makes the data type page of that template, when the program has one, and adds it.
    void addDataTypePage(std::uint32_t templateId, std::uint32_t captionId);
    /// Makes the page of the slot when the slot is empty, and adds it to the sheet.
    void addSettingsPage(int slot, std::uint32_t templateId);

    SheetRequest m_request;
    const DataTypePageKind& m_dataTypeKind;
    // The pages outlive the sheet, which takes their windows with it.
    std::unique_ptr<CPageCollection> m_pPages;
    std::unique_ptr<CPimSelectionPage> m_pSelectionPage;
    std::unique_ptr<syncdialogs::CKavrelPropertyPage> m_pDataTypePage;
    std::unique_ptr<syncdialogs::CKavrelPropertySheet> m_sheet;
};

} // namespace quenlo2
