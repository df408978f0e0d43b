#include "installer/pages/interruptionpage.h"

#include "installer/controls/accessibleobject.h"
#include "installer/controls/imagebutton.h"
#include "installer/controls/look.h"
#include "installer/main/installerwnd.h"

namespace installer {

CInterruptionPage::CInterruptionPage()
    : CInstallerPage(PageKind::Interruption, QStringLiteral("CInterruptionPage"))
{
    ClearShowSteps();
}

CInterruptionPage::Texts CInterruptionPage::TextsOfMode() const
{
    switch (GetPageMode()) {
    case kModeMaintenance:
        return {20136, 20133, 20138};
    case kModeRepair:
        return {20135, 20132, 20137};
    default:
        return {20134, 20131, 20130};
    }
}

bool CInterruptionPage::IsModifyOrUpgrade() const
{
    return Owner() && (Owner()->IsModifyMode() || Owner()->IsUpgradeMode());
}

QString CInterruptionPage::SecondText() const
{
    if (GetPageMode() == kModeInstall && IsModifyOrUpgrade())
        return {};
    const QString title = PackageTitle();
    return LanguageText(TextsOfMode().second, title, title);
}

void CInterruptionPage::CreatePage(CInstallerWnd* owner, int mode)
{
    CInstallerPage::CreatePage(owner, mode);
    SetHeading(LanguageText(TextsOfMode().heading));
    BackButton()->hide();
    NextButton()->SetState(kButtonNormal);
    NextButton()->SetTextById(20113);
    NextButton()->SetIcon(726);
    CancelButton()->SetTextById(20105);
    CancelButton()->SetIcon(843);
    Layout();
}

void CInterruptionPage::ShowPage(QPoint position)
{
    SetBusy(false);
    SetHeading(LanguageText(TextsOfMode().heading));
    const QString first = LanguageText(TextsOfMode().first);
    QString spoken = QStringLiteral("%1. %1. ").arg(first);
    const QString second = SecondText();
    if (!second.isEmpty())
        spoken = QStringLiteral("%1. %2").arg(spoken, second);
    if (m_spoken)
        m_spoken->SetName(spoken);
    CInstallerPage::ShowPage(position);
    // No retry while an external package's program still runs.
    if (Owner() && Owner()->IsExternalRunning())
        NextButton()->SetState(kButtonDisabled);
}

void CInterruptionPage::CreateAccessibility()
{
    m_spoken = AddAccessibleText(QString());
}

void CInterruptionPage::RunHiddenAction()
{
    PostCommand(kCommandCancel);
}

void CInterruptionPage::SetDefaultFocus()
{
    CImageButton* button =
        GetPageMode() != kModeInstall || IsModifyOrUpgrade() ? CancelButton() : NextButton();
    button->setEnabled(true);
    button->setFocus(Qt::OtherFocusReason);
}

bool CInterruptionPage::OnCommand(int id)
{
    switch (id) {
    case kCommandNext:
        Owner()->RestartWizard();
        return true;
    case kCommandCancel:
    case kCommandClose:
        // A click on the cross closes at once; Enter on it comes as Enter, and the base asks.
        Owner()->CloseInstaller();
        return true;
    default:
        break;
    }
    return CInstallerPage::OnCommand(id);
}

bool CInterruptionPage::OnSysKeyUp(int key)
{
    if (key != Qt::Key_Left && key != Qt::Key_Right)
        return CInstallerPage::OnSysKeyUp(key);
    const int retryKey = IsRightToLeft() ? Qt::Key_Right : Qt::Key_Left;
    if (key == retryKey && NextButton()->GetState() != kButtonDisabled && NextButton()->isVisible())
        PostCommand(kCommandNext);
    return true;
}

void CInterruptionPage::Paint(QPainter& painter)
{
    const int right = width() - 76;
    const QRect first = DrawParagraph(painter, this, 38, 90, right,
                                      LanguageText(TextsOfMode().first), GetHeadingFont());
    const QString second = SecondText();
    if (!second.isEmpty())
        DrawParagraph(painter, this, 38, first.bottom() + 1 + 17, right, second, GetTextFont(),
                      first.bottom() + 1 + 117);
}

} // namespace installer
