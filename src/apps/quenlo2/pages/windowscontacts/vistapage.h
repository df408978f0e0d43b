#pragma once

#include "quenlo2/pages/windowscontacts/windowscontactspage.h"
#include "quenlo2/setup/setupcollection.h"

namespace quenlo2 {

/// Windows Contacts with Windows Calendar: calendar and contacts.
class CVistaPage : public CWindowsContactsPage
{
public:
    static constexpr std::uint32_t kPageId = 20532;

    CVistaPage()
        : CWindowsContactsPage(kPageId, kPimVista)
    {}
};

} // namespace quenlo2
