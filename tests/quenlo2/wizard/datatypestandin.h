#pragma once

// A page in the data type page's place in the wizard: coming to it drops the pages after it and
// puts the PC application's page back; going on makes the final page, as the real one does.

#include "quenlo2/config/partnershippages.h"

#include "syncdialogs/sheets/kavrelpropertypage.h"

namespace quenlo2 {
class CPageCollection;
}

class DataTypeStandIn : public syncdialogs::CKavrelPropertyPage
{
public:
    DataTypeStandIn(quenlo2::CPageCollection& pages, std::uint32_t captionId);

    bool OnSetActive() override;
    int OnWizardNext() override;

    /// Sheets whose data type page is this one.
    static quenlo2::DataTypePageKind Kind();

protected:
    void RegisterControls() override {}

private:
    quenlo2::CPageCollection& m_pages;
};
