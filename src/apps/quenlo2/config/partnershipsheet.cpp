/*
 * Holds one process-wide pointer to the page maker, null until set and never deleted here.
 */
#include "quenlo2/config/partnershipsheet.h"

namespace quenlo2 {

namespace {

IPartnershipPages* g_pages = nullptr;

} // namespace

IPartnershipPages* GetPartnershipPages()
{
    return g_pages;
}

void SetPartnershipPages(IPartnershipPages* pages)
{
    g_pages = pages;
}

} // namespace quenlo2
