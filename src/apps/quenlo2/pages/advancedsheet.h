#pragma once

namespace syncdialogs {
class CKavrelPropertyPage;
}

namespace quenlo2 {

/// Runs the advanced settings of the page's partnership as the page's child sheet: the
/// automatic synchronisation and conflict pages, the direction page when the phone allows more
/// than one direction, and the SyncML page of a SyncML phone. IDCANCEL without a page.
int ShowAdvancedSettingsSheet(syncdialogs::CKavrelPropertyPage* page);

/// Whether a phone's allowed-direction word offers a choice of directions.
bool OffersDirectionChoice(std::uint16_t allowedDirections);

} // namespace quenlo2
