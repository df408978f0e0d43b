#include "installer/pages/selectionpage.h"

#include "installer/controls/accessibleobject.h"
#include "installer/controls/imagebutton.h"
#include "installer/controls/listbox.h"
#include "installer/controls/look.h"
#include "installer/controls/packagecontrol.h"
#include "installer/main/installerwnd.h"

#include <QApplication>

namespace installer {
namespace {

enum SelectionText : int { kHeadingText = 20274, kHint = 20275, kPageHeading = 20276 };

} // namespace

CSelectionPage::CSelectionPage()
    : CInstallerPage(PageKind::Selection, QStringLiteral("CSelectionPage"))
{}

CSelectionPage::~CSelectionPage()
{
    // Members go in reverse order: the remembered focus is gone while the package control is
    // torn down, and an open language list that closes with its box must not reach this filter.
    StopWatchingLanguageLists();
    if (GetPackageControl() == m_packageControl.get())
        SetPackageControl(nullptr);
}

bool CSelectionPage::IsShortSequence() const
{
    return Owner() && (Owner()->IsModifyMode() || Owner()->IsUpgradeMode());
}

void CSelectionPage::CreateControls()
{
    m_packageControl = std::make_unique<CPackageControl>(this);
    SetPackageControl(m_packageControl.get());
}

void CSelectionPage::CreateAccessibility()
{
    m_spoken = AddAccessibleText(m_description);
    GetAccessibleObject()->AddChildWindow(m_packageControl.get());
}

void CSelectionPage::MakePackageControl()
{
    m_packageControl->Build();
    m_packageControl->SetPosition(2, 180);
    // The list opens over the page; closing it gives the focus back to its box.
    for (int row = 0; row < m_packageControl->GetRowCount(); ++row) {
        if (CInstallerComboBox* box = m_packageControl->LanguageBoxOf(row))
            box->List()->installEventFilter(this);
    }
}

void CSelectionPage::StopWatchingLanguageLists()
{
    m_rememberedFocus = nullptr;
    if (!m_packageControl)
        return;
    for (int row = 0; row < m_packageControl->GetRowCount(); ++row) {
        if (CInstallerComboBox* box = m_packageControl->LanguageBoxOf(row))
            box->List()->removeEventFilter(this);
    }
}

void CSelectionPage::BuildDescription()
{
    const QString title = PackageTitle();
    m_description = LanguageText(kPageHeading, title);
    m_headingText = LanguageText(kHeadingText, title);
    m_description =
        QString::fromLatin1(IsShortSequence() ? "%1. Step 2 of 4. %2. " : "%1. Step 4 of 6. %2. ")
            .arg(m_description, m_headingText);
    m_hintText.clear();
    if (m_packageControl->GetShownRowCount() > 1) {
        m_hintText = LanguageText(kHint);
        m_description = QStringLiteral("%1. %2. ").arg(m_description, m_hintText);
    }
}

void CSelectionPage::CreatePage(CInstallerWnd* owner, int mode)
{
    CInstallerPage::CreatePage(owner, mode);
    if (IsShortSequence())
        BackButton()->SetState(kButtonDisabled);
    else
        BackButton()->SetTextById(20102);
    NextButton()->SetTextById(20214);
    CancelButton()->SetTextById(20213);
    SetHeading(LanguageText(kPageHeading, PackageTitle()));
    Layout();
    MakePackageControl();
    BuildDescription();
    if (m_spoken)
        m_spoken->SetName(m_description);
}

void CSelectionPage::Reset()
{
    StopWatchingLanguageLists();
    SetPackageControl(nullptr);
    m_packageControl = std::make_unique<CPackageControl>(this);
    SetPackageControl(m_packageControl.get());
    MakePackageControl();
    BuildDescription();
    if (m_spoken)
        m_spoken->SetName(m_description);
}

void CSelectionPage::ShowPage(QPoint position)
{
    CInstallerPage::ShowPage(position);
    if (IsHidden())
        return;
    if (m_packageControl->HasNoSelection()) {
        NextButton()->SetState(kButtonDisabled);
        setFocus(Qt::OtherFocusReason);
    }
}

void CSelectionPage::RunHiddenAction()
{
    // With nothing chosen the run fails at once instead of waiting for a Next that never comes.
    Owner()->StartSelectedPackages();
}

void CSelectionPage::SetDefaultFocus()
{
    if (m_rememberedFocus) {
        m_rememberedFocus->setFocus(Qt::OtherFocusReason);
        m_rememberedFocus = nullptr;
        return;
    }
    CInstallerPage::SetDefaultFocus();
}

bool CSelectionPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show) {
        if (auto* list = qobject_cast<QWidget*>(watched))
            m_rememberedFocus = list->parentWidget();
    } else if (event->type() == QEvent::Hide && m_rememberedFocus) {
        SetDefaultFocus();
    }
    return CInstallerPage::eventFilter(watched, event);
}

bool CSelectionPage::OnCommand(int id)
{
    if (id == kCommandEnter) {
        QWidget* focused = QApplication::focusWidget();
        if (focused && m_packageControl->isAncestorOf(focused)) {
            if (auto* window = dynamic_cast<CWindowBase*>(focused))
                m_packageControl->PostCommand(window->ControlId());
            return true;
        }
        if (focused && focused->parentWidget() == this) {
            if (auto* window = dynamic_cast<CWindowBase*>(focused))
                PostCommand(window->ControlId());
            return true;
        }
        return CInstallerPage::OnCommand(id);
    }
    if (id == kCommandNext) {
        if (NextButton()->GetState() != kButtonDisabled)
            Owner()->StartSelectedPackages();
        return true;
    }
    return CInstallerPage::OnCommand(id);
}

void CSelectionPage::Paint(QPainter& painter)
{
    const int right = width() - 76;
    const QRect heading =
        DrawParagraph(painter, this, 38, 90, right, m_headingText, GetHeadingFont(), 190);
    if (!m_hintText.isEmpty())
        DrawParagraph(painter, this, 38, heading.bottom() + 1 + 17, right, m_hintText,
                      GetTextFont());
}

} // namespace installer
