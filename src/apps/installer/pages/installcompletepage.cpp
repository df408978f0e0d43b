#include "installer/pages/installcompletepage.h"

#include "installer/controls/accessibleobject.h"
#include "installer/controls/imagebutton.h"
#include "installer/controls/look.h"
#include "installer/controls/skinimage.h"
#include "installer/controls/stepindicator.h"
#include "installer/main/installerwnd.h"

namespace installer {
namespace {

enum CompleteText : int { kHint1 = 20235, kHint2 = 20232 };
enum CompleteImage : int { kHint1Icon = 719, kHint1Mark = 819, kHint2Icon = 721 };

} // namespace

CInstallCompletePage::CInstallCompletePage()
    : CInstallerPage(PageKind::Complete, QStringLiteral("InstallCompletePage"))
{}

CInstallCompletePage::Case CInstallCompletePage::CurrentCase() const
{
    const int mode = GetPageMode();
    if (mode == kModeMaintenance)
        return Case::Uninstall;
    if (mode == kModeRepair)
        return Case::Repair;
    if (Owner() && (Owner()->IsUpgradeMode() || Owner()->IsModifyMode()))
        return Case::ModifyOrUpgrade;
    return Case::Install;
}

CInstallCompletePage::Texts CInstallCompletePage::TextsOf(Case which) const
{
    const QString title = PackageTitle();
    switch (which) {
    case Case::ModifyOrUpgrade:
        return {20117, LanguageText(20116), LanguageText(20293)};
    case Case::Uninstall:
        return {20219, LanguageText(20218), LanguageText(20220, title, title)};
    case Case::Repair:
        return {20198, LanguageText(20197), LanguageText(20199, title)};
    default:
        return {20117, LanguageText(20116, title), LanguageText(20115, title)};
    }
}

void CInstallCompletePage::CreatePage(CInstallerWnd* owner, int mode)
{
    // The page's accessible object is made anew, and the texts that an earlier showing added go
    // with the old one.
    m_spoken = nullptr;
    m_spokenSteps = nullptr;
    CInstallerPage::CreatePage(owner, mode);
    BackButton()->SetState(kButtonDisabled);
    NextButton()->SetTextById(20109);
    CancelButton()->SetTextById(20107);
    CancelButton()->SetIcon(722);
    SetHeading(LanguageText(TextsOf(CurrentCase()).heading));
}

void CInstallCompletePage::ShowPage(QPoint position)
{
    const Case which = CurrentCase();
    const Texts texts = TextsOf(which);
    const QString title = PackageTitle();
    SetHeading(LanguageText(texts.heading));
    const CStepIndicator* indicator = GetStepIndicator();
    QString spoken = QStringLiteral("%1. %2").arg(LanguageText(texts.heading),
                                                  indicator ? indicator->GetText() : QString());
    QString steps;
    switch (which) {
    case Case::ModifyOrUpgrade:
        spoken += QStringLiteral(". ") + LanguageText(20116);
        steps = LanguageText(20293) + QStringLiteral(". ");
        break;
    case Case::Install:
        spoken = QStringLiteral("%1. %2. ").arg(spoken, LanguageText(20116));
        spoken = QStringLiteral("%1. %2. ").arg(spoken, texts.second);
        steps = QStringLiteral("1. %1. ").arg(LanguageText(kHint1, title));
        steps = QStringLiteral("%1. 2. %2. ").arg(steps, LanguageText(kHint2, title));
        break;
    default:
        spoken = QStringLiteral("%1. %2. ").arg(spoken, texts.first);
        steps = texts.second + QStringLiteral(". ");
        break;
    }
    // The two texts are made once and say what this showing of the page says.
    if (!m_spoken) {
        m_spoken = AddAccessibleText(spoken);
        m_spokenSteps = AddAccessibleText(steps);
    } else {
        m_spoken->SetName(spoken);
        if (m_spokenSteps)
            m_spokenSteps->SetName(steps);
    }
    CInstallerPage::ShowPage(position);
    if (IsHidden())
        return;
    if (which == Case::Install)
        NextButton()->SetState(kButtonDisabled);
    else
        CancelButton()->SetAccState(kStateFocusable | kStateFocused);
    SetDefaultFocus();
}

void CInstallCompletePage::SetDefaultFocus()
{
    CancelButton()->setEnabled(true);
    CancelButton()->setFocus(Qt::OtherFocusReason);
}

bool CInstallCompletePage::OnCommand(int id)
{
    if (id == kCommandCancel || (id == kCommandEnter && CancelButton()->hasFocus())) {
        Owner()->NextPage();
        return true;
    }
    return CInstallerPage::OnCommand(id);
}

void CInstallCompletePage::Paint(QPainter& painter)
{
    const Case which = CurrentCase();
    const Texts texts = TextsOf(which);
    const int right = width() - 76;
    const QRect first = DrawParagraph(painter, this, 38, 90, right, texts.first, GetHeadingFont());
    const QRect second = DrawParagraph(painter, this, 38, first.bottom() + 1 + 17, right,
                                       texts.second, GetTextFont());
    if (which != Case::Install)
        return;
    const QString title = PackageTitle();
    const int y = second.bottom() + 1 + 40;
    const QImage icon1 = SkinImage(kHint1Icon);
    const QImage mark = SkinImage(kHint1Mark);
    DrawSkin(painter, VisualX(this, 38, icon1.width()), y, icon1);
    DrawSkin(painter, VisualX(this, width() - 55, mark.width()), y, mark);
    painter.setPen(DimmedTextColour());
    DrawParagraph(painter, this, 85, y + 8, right, LanguageText(kHint1, title), GetTextFont(),
                  y + 48);
    painter.setPen(TextColour());
    const int y2 = y + 88;
    const QImage icon2 = SkinImage(kHint2Icon);
    DrawSkin(painter, VisualX(this, 38, icon2.width()), y2, icon2);
    DrawParagraph(painter, this, 85, y2 + 8, right, LanguageText(kHint2, title), GetTextFont());
}

} // namespace installer
