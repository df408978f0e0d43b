#include "installer/pages/pagefactory.h"

#include "installer/pages/installcompletepage.h"
#include "installer/pages/interruptionpage.h"
#include "installer/pages/licencepage.h"
#include "installer/pages/maintenancepage.h"
#include "installer/pages/progresspage.h"
#include "installer/pages/selectionpage.h"
#include "installer/pages/startpage.h"
#include "installer/pages/welcomepage.h"

namespace installer {

std::unique_ptr<IWizardPage> CPageFactory::CreatePage(PageKind kind)
{
    switch (kind) {
    case PageKind::Interruption:
        return std::make_unique<CInterruptionPage>();
    case PageKind::Welcome:
        return std::make_unique<CWelcomePage>();
    case PageKind::Licence:
        return std::make_unique<CLicencePage>();
    case PageKind::Start:
        return std::make_unique<CStartPage>();
    case PageKind::Selection:
        return std::make_unique<CSelectionPage>();
    case PageKind::Progress:
        return std::make_unique<CProgressPage>();
    case PageKind::Maintenance:
        return std::make_unique<CMaintenancePage>();
    case PageKind::Complete:
        return std::make_unique<CInstallCompletePage>();
    }
    return nullptr;
}

} // namespace installer
