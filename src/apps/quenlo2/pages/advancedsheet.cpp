#include "quenlo2/pages/advancedsheet.h"

#include "quenlo2/pages/advautopage.h"
#include "quenlo2/pages/advconflictpage.h"
#include "quenlo2/pages/advdirectionpage.h"
#include "quenlo2/pages/advsyncmlpage.h"
#include "quenlo2/setup/setupcollection.h"

#include "syncdialogs/base/kavreldialog.h"
#include "syncdialogs/sheets/kavrelpropertysheet.h"

#include <algorithm>
#include <cstdint>

namespace quenlo2 {

namespace {

constexpr std::uint32_t kAdvancedTitle = 20004;
/// Words that allow one direction only, alone or with what needs no choice.
constexpr std::uint16_t kSingleDirectionWords[] = {1, 2, 4, 8, 16, 32, 64, 34, 68};

template<typename Page>
void addPage(syncdialogs::CKavrelPropertySheet& sheet, Page& page, CSetupCollection* setups)
{
    page.Construct(page.GetPageId(), page.GetPageId());
    page.SetSetupCollection(setups);
    syncdialogs::AddPageToSheet(sheet, &page);
}

} // namespace

bool OffersDirectionChoice(std::uint16_t allowedDirections)
{
    return allowedDirections != 0
           && std::find(std::begin(kSingleDirectionWords), std::end(kSingleDirectionWords),
                        allowedDirections)
                  == std::end(kSingleDirectionWords);
}

int ShowAdvancedSettingsSheet(syncdialogs::CKavrelPropertyPage* page)
{
    if (!page)
        return syncdialogs::IDCANCEL;
    CSetupCollection* setups = page->GetSetupCollection();
    // The sheet goes first, while it still has its pages to take their windows from.
    CAdvAutoPage automatic;
    CAdvConflictPage conflict(false);
    CAdvDirectionPage direction;
    CAdvSyncMLPage syncML;
    syncdialogs::CKavrelPropertySheet sheet(page->window(), kAdvancedTitle);
    addPage(sheet, automatic, setups);
    addPage(sheet, conflict, setups);
    if (setups && OffersDirectionChoice(std::uint16_t(setups->m_nSynchModes))) {
        direction.SetConflictPage(&conflict);
        addPage(sheet, direction, setups);
    }
    if (setups && setups->GetDeviceProtocol() == kProtocolSyncML) {
        addPage(sheet, syncML, setups);
        if (setups->m_SynchSetup.IsFilesOnly())
            syncML.ApplyToChildren(false);
    }
    return page->RunChildSheet(&sheet);
}

} // namespace quenlo2
