#pragma once

// The program's pages for a test that walks the pages of the sheets they make.

#include "quenlo2/config/partnershippages.h"
#include "quenlo2/config/partnershippagessheet.h"

#include <memory>

namespace wizardscreen {

/// The program's pages, keeping the sheet that they made last so that a test can walk its pages.
class KeptSheetPages : public quenlo2::IPartnershipPages
{
public:
    explicit KeptSheetPages(quenlo2::IPartnershipPages& pages)
        : m_pages(pages)
    {}

    std::unique_ptr<quenlo2::IPartnershipSheet>
    MakeSheet(const quenlo2::SheetRequest& request) override
    {
        std::unique_ptr<quenlo2::IPartnershipSheet> sheet = m_pages.MakeSheet(request);
        last = dynamic_cast<quenlo2::CPartnershipPagesSheet*>(sheet.get());
        return sheet;
    }

    std::int32_t SetupPropertyMaps(std::uint16_t pimApplication, int version,
                                   quenlo2::CSetupCollection& setups) override
    {
        return m_pages.SetupPropertyMaps(pimApplication, version, setups);
    }

    quenlo2::CPartnershipPagesSheet* last = nullptr;

private:
    quenlo2::IPartnershipPages& m_pages;
};

} // namespace wizardscreen
