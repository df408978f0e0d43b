#pragma once

#include "quenlo2/pages/windowscontacts/windowscontactspage.h"
#include "quenlo2/setup/setupcollection.h"

namespace quenlo2 {

/// Windows Contacts without a calendar of its own: contacts only, the calendar controls
/// disabled unless a calendar type is synchronised.
class CWindows7Page : public CWindowsContactsPage
{
public:
    static constexpr std::uint32_t kPageId = 20536;

    CWindows7Page()
        : CWindowsContactsPage(kPageId, kPimWindows7)
    {}
};

} // namespace quenlo2
