#include "installer/pages/maintenancepage.h"

#include "installer/config/installerconfig.h"
#include "installer/controls/accessibleobject.h"
#include "installer/controls/imagebutton.h"
#include "installer/controls/look.h"
#include "installer/main/installerwnd.h"
#include "installer/services/installermsi.h"

namespace installer {
namespace {

enum MaintenanceId : int { kRemoveId = 111, kRepairId = 112, kModifyId = 117 };
enum MaintenanceText : int { kHeading = 20182, kFirst = 20181, kSecond = 20180 };
constexpr int kFirstActionTop = 200;

} // namespace

const std::array<CMaintenancePage::Action, 3> CMaintenancePage::kActions = {{
    {kRepairId, 723, 791, 20112, 20183},
    {kRemoveId, 727, 727, 20114, 20184},
    {kModifyId, 836, 837, 20291, 20290},
}};

CMaintenancePage::CMaintenancePage()
    : CInstallerPage(PageKind::Maintenance, QStringLiteral("MaintenancePage"))
{
    ClearShowSteps();
}

CMaintenancePage::~CMaintenancePage() = default;

bool CMaintenancePage::ComputeModifyAvailable() const
{
    CInstallerMsi* msi = GetInstallerMsi();
    CInstallerConfig* config = GetInstallerConfig();
    return msi && config && msi->HasInstallablePackages(config);
}

void CMaintenancePage::CreateControls()
{
    m_modifyAvailable = ComputeModifyAvailable();
    const QString title = PackageTitle();
    m_introText = LanguageText(kHeading, title);
    m_introText = QStringLiteral("%1. %2").arg(m_introText, LanguageText(kFirst, title));
    m_introText = QStringLiteral("%1. %2").arg(m_introText, LanguageText(kSecond, title));
    for (int index = 0; index < ActionCount(); ++index)
        m_buttons[std::size_t(index)] =
            std::make_unique<CImageButton>(this, kActions[std::size_t(index)].id);
}

void CMaintenancePage::CreateAccessibility()
{
    const QString title = PackageTitle();
    AddAccessibleText(m_introText);
    for (int index = 0; index < 3; ++index)
        AddAccessibleText(LanguageText(kActions[std::size_t(index)].paragraphText, title));
    for (const auto& button : m_buttons) {
        if (button)
            GetAccessibleObject()->AddChildWindow(button.get());
    }
}

void CMaintenancePage::CreatePage(CInstallerWnd* owner, int mode)
{
    CInstallerPage::CreatePage(owner, mode);
    SetHeading(LanguageText(kHeading, PackageTitle()));
    int centreY = kFirstActionTop;
    for (int index = 0; index < ActionCount(); ++index) {
        const Action& action = kActions[std::size_t(index)];
        CImageButton& button = *m_buttons[std::size_t(index)];
        button.SetButtonType(kFacesPush);
        button.SetParentBackgroundById(729, false);
        button.SetIcon(action.icon);
        button.SetStateIcon(kButtonDisabled, action.disabledIcon);
        button.SetTextById(action.buttonText);
        button.MoveCentreTo(width() - 76, centreY);
        centreY += 50;
    }
    // The actions come before the standard buttons in the tab order.
    if (m_buttons[0] && FirstStandardButton())
        setTabOrder(m_buttons[std::size_t(ActionCount() - 1)].get(), FirstStandardButton());
}

void CMaintenancePage::DisableButtons()
{
    for (const auto& button : m_buttons) {
        if (button)
            button->SetState(kButtonDisabled);
    }
    CInstallerPage::DisableButtons();
}

void CMaintenancePage::EnableButtons()
{
    for (const auto& button : m_buttons) {
        if (button)
            button->SetState(kButtonNormal);
    }
    CInstallerPage::EnableButtons();
}

void CMaintenancePage::RunHiddenAction()
{
    const int mode = GetPageMode();
    if (mode & kModeRepair)
        PostCommand(kRepairId);
    else if (mode & kModeMaintenance)
        PostCommand(kRemoveId);
    else
        // Closing would ask first, and a hidden page's question is always refused.
        Owner()->CloseInstaller();
}

void CMaintenancePage::SetDefaultFocus()
{
    m_buttons[0]->setEnabled(true);
    m_buttons[0]->setFocus(Qt::OtherFocusReason);
}

void CMaintenancePage::RunAction(int id)
{
    switch (id) {
    case kRepairId:
        SetPageMode(kModeRepair);
        Owner()->StartAction(kActionRepair);
        break;
    case kRemoveId:
        SetPageMode(kModeMaintenance);
        Owner()->StartAction(kActionUninstall);
        break;
    default:
        SetPageMode(kModeInstall);
        Owner()->SwitchToModify();
        break;
    }
    Owner()->NextPage();
}

bool CMaintenancePage::OnCommand(int id)
{
    if (id == kCommandEnter) {
        for (const auto& button : m_buttons) {
            if (button && button->hasFocus()) {
                RunAction(button->ControlId());
                return true;
            }
        }
    }
    switch (id) {
    case kCommandCancel:
        Owner()->CloseInstaller();
        return true;
    case kRepairId:
    case kRemoveId:
        RunAction(id);
        return true;
    case kModifyId:
        if (m_modifyAvailable)
            RunAction(id);
        return true;
    default:
        return CInstallerPage::OnCommand(id);
    }
}

void CMaintenancePage::Paint(QPainter& painter)
{
    const QString title = PackageTitle();
    const int right = width() - 76;
    const QRect first =
        DrawParagraph(painter, this, 38, 90, right, LanguageText(kFirst, title), GetHeadingFont());
    DrawParagraph(painter, this, 38, first.bottom() + 1 + 17, right, LanguageText(kSecond, title),
                  GetTextFont());
    int top = kFirstActionTop;
    for (int index = 0; index < ActionCount(); ++index) {
        CImageButton& button = *m_buttons[std::size_t(index)];
        const QRect paragraph = DrawParagraph(
            painter, this, 38, top, width() - button.width() / 2 - 76 - 20,
            LanguageText(kActions[std::size_t(index)].paragraphText, title), GetTextFont());
        const int middle = paragraph.top() + paragraph.height() / 2;
        if (button.geometry().center().y() != middle)
            button.MoveCentreTo(right, middle);
        top = paragraph.bottom() + 1 + 50;
    }
}

} // namespace installer
