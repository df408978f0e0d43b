#pragma once

#include "quenlo2/config/partnershipsheet.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace syncdialogs {
class CKavrelPropertyPage;
}

namespace quenlo2 {

class CPageCollection;

/// What the sheets need of the data type page, which shows what a partnership synchronises and
/// in the wizard builds the pages that follow it from that choice.
struct DataTypePageKind
{
    /// The page for the wizard (template 20504) or the settings sheet (20503), with the caption
    /// that the sheet gives it; the pages that it builds go into the collection.
    std::function<std::unique_ptr<syncdialogs::CKavrelPropertyPage>(
        CPageCollection& pages, std::uint32_t templateId, std::uint32_t captionId)>
        make;
    /// Whether the user confirmed its reset of the partnership.
    std::function<bool(const syncdialogs::CKavrelPropertyPage& page)> resetConfirmed;
    /// Cancels it in a settings sheet that is ended from outside.
    std::function<void(syncdialogs::CKavrelPropertyPage& page)> cancel;
};

/// The partnership's wizard and settings sheet, made of this program's pages in their order:
/// the wizard's PC application page, the data type page and what they add; the settings sheet's
/// data type page, the pages of the data types shown, and the PC application's page last.
class CPartnershipPages : public IPartnershipPages
{
public:
    /// Without a data type page's `make`, the sheets go without it.
    explicit CPartnershipPages(DataTypePageKind dataTypePage = {});

    std::unique_ptr<IPartnershipSheet> MakeSheet(const SheetRequest& request) override;
    std::int32_t SetupPropertyMaps(std::uint16_t pimApplication, int version,
                                   CSetupCollection& setups) override;

private:
    DataTypePageKind m_dataTypePage;
};

} // namespace quenlo2
