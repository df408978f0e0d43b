/*
 * Supports records stored as plain blocks: flags a profile parent for resynchronisation, and
 * writes text fields while reporting real changes.
 */
#include "syncmodel/setup/blocksetup.h"

#include "syncmodel/setup/synchsetup.h"

#include "platform/utf16.h"

namespace syncmodel {

void MarkParentNewShadow(const CBaseSetup& record, std::uint16_t bits)
{
    CBaseSetup* parent = record.GetParent();
    if (!parent || parent->GetTag() != u"SYNCHSETUP"_qs)
        return;
    if (auto* profile = dynamic_cast<CSynchSetup*>(parent))
        profile->GetResynchFlags()->ModifyNewShadow(bits, 0);
}

bool StoreFieldText(char16_t* field, int units, const QString& text, bool& changed)
{
    changed = false;
    // The last unit is kept for the terminator, so a 512-unit field takes at most 511 units.
    if (text.size() >= units)
        return false;
    const std::span<char16_t> slot(field, std::size_t(units));
    if (platform::fromUtf16Field(slot) == text)
        return true;
    platform::toUtf16Field(text, slot);
    changed = true;
    return true;
}

} // namespace syncmodel
