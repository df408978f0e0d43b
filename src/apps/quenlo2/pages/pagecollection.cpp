#include "quenlo2/pages/pagecollection.h"

#include "syncdialogs/sheets/kavrelpropertypage.h"

namespace quenlo2 {

CPageCollection::~CPageCollection()
{
    Clear();
}

syncdialogs::CKavrelPropertyPage* CPageCollection::Get(int slot) const
{
    return slot >= 0 && slot < kSlotCount ? m_pages[std::size_t(slot)].get() : nullptr;
}

void CPageCollection::Set(int slot, std::unique_ptr<syncdialogs::CKavrelPropertyPage> page)
{
    if (slot >= 0 && slot < kSlotCount)
        m_pages[std::size_t(slot)] = std::move(page);
}

void CPageCollection::Clear()
{
    for (std::unique_ptr<syncdialogs::CKavrelPropertyPage>& page : m_pages)
        page.reset();
}

} // namespace quenlo2
