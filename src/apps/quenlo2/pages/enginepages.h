#pragma once

#include "quenlo2/setup/pimapplications.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace syncdialogs {
class CKavrelPropertyPage;
}

namespace quenlo2 {

/// The page of a kind of PC application, without a window; none for a kind that has no page.
std::unique_ptr<syncdialogs::CKavrelPropertyPage> MakeEnginePage(PimPageKind kind);
/// The kind of page that sets up a partnership's PC application; none for an id without one.
std::optional<PimPageKind> PimPageKindOf(std::uint16_t pimApplication);
/// The page collection's slot of the kind.
int PageSlotOf(PimPageKind kind);

} // namespace quenlo2
