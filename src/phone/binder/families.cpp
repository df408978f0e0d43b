#include "phone/binder/families.h"

#include <QScopeGuard>

#include <array>

namespace phone::binder {

ApiFamily& familyOf(FamilyId id)
{
    // In the order of FamilyId.
    static auto& families = *new std::array<ApiFamily, 12>{{
        {"CFAPI", "Sarvel.dll"},
        {"DMAPI", "Sarvel.dll"},
        {"FSAPI", "Sarvel.dll"},
        {"CAAPI", "Mirelda.dll"},
        {"VCAPI", "Pellucar.dll"},
        {"CCAPI", "Tarnby_ABAPI.dll"},
        {"SAAPI", "Sarvel.dll"},
        {"FSyncAPI", "Mirelda.dll"},
        {"IEAPI", "Mirelda.dll"},
        {"UPAPI", "Sarvel.dll"},
        {"MCAPI", "Sarvel.dll"},
        {"DIAPI", "Tarnby_ABAPI.dll"},
    }};
    // A program may end with families initialised; no watcher is to run while it is taken down.
    static const QScopeGuard atExit([] {
        for (ApiFamily& family : families)
            family.stopWatching();
    });
    return families[static_cast<std::size_t>(id)];
}

} // namespace phone::binder
