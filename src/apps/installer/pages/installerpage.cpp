#include "installer/pages/installerpage.h"

#include "installer/config/installerconfig.h"
#include "installer/controls/accessibleobject.h"
#include "installer/controls/alertdlg.h"
#include "installer/controls/helpwnd.h"
#include "installer/controls/imagebutton.h"
#include "installer/controls/look.h"
#include "installer/controls/skinimage.h"
#include "installer/controls/stepindicator.h"
#include "installer/main/installerwnd.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include <algorithm>

namespace installer {
namespace {

int pageMode = kModeInstall;
bool helpShown = false;

enum PageImage : int { kBackground = 729, kLogo = 701 };
constexpr int kDragBand = 30;

} // namespace

int GetPageMode()
{
    return pageMode;
}

void SetPageMode(int mode)
{
    pageMode = mode;
}

bool CInstallerPage::IsHelpShown()
{
    return helpShown;
}

CInstallerPage::CInstallerPage(PageKind kind, const QString& name)
    : CWindowBase(nullptr, Qt::Window | Qt::FramelessWindowHint)
    , m_kind(kind)
    , m_name(name)
{
    setObjectName(name);
}

CInstallerPage::~CInstallerPage()
{
    if (m_helpWindow)
        helpShown = false;
}

QString CInstallerPage::PackageTitle() const
{
    return m_owner ? m_owner->GetPackageTitle() : QString();
}

std::unique_ptr<CImageButton> CInstallerPage::MakeButton(int id, int type, int icon,
                                                         int disabledIcon)
{
    auto button = std::make_unique<CImageButton>(this, id);
    button->SetButtonType(type);
    if (icon != 0) {
        button->SetIcon(icon);
        button->SetStateIcon(kButtonDisabled, disabledIcon);
    }
    return button;
}

void CInstallerPage::CreatePage(CInstallerWnd* owner, int mode)
{
    m_owner = owner;
    SetPageMode(mode);
    const QImage background = SkinImage(kBackground);
    setFixedSize(background.size());
    setWindowTitle(PackageTitle());
    move(100, 100);
    CWindowBase::ApplyReadingDirection();

    const CInstallerConfig* config = GetInstallerConfig();
    if (!m_helpWindow && config
        && (!config->GetHelpLinkUserGuide().isEmpty() || !config->GetHelpLinkFaq().isEmpty())) {
        m_helpWindow = new CHelpWnd(this);
        m_helpWindow->SetLinks(config->GetHelpLinkUserGuide(), config->GetHelpLinkFaq());
        m_helpWindow->setEnabled(false);
    }
    CreateControls();
    CreateStandardButtons();
    Layout();
    BuildAccessibleObject();
    CreateAccessibility();
    if (mode != kModeInstall) {
        m_next->hide();
        m_back->hide();
    }
    if (!m_alert)
        m_alert = std::make_unique<CAlertDlg>();
}

void CInstallerPage::CreateStandardButtons()
{
    const bool rightToLeft = IsRightToLeft();
    if (m_helpWindow) {
        m_help = MakeButton(kCommandHelp, kFacesPush, 715, 715);
        m_help->SetTextById(20268);
    }
    m_back = MakeButton(kCommandBack, kFacesPush, rightToLeft ? 724 : 717, rightToLeft ? 792 : 790);
    m_next = MakeButton(kCommandNext, kFacesPush, rightToLeft ? 717 : 724, rightToLeft ? 790 : 792);
    m_next->SetState(kButtonHighlighted);
    m_cancel = MakeButton(kCommandCancel, kFacesPush, 713, 789);
    m_close = MakeButton(kCommandClose, kFacesClose, 0, 0);
    m_close->SetTextById(20105);
    m_close->setFocusPolicy(Qt::ClickFocus);
    m_back->SetTextById(20102);
    m_cancel->SetTextById(20104);
    m_next->SetTextById(20109);
}

void CInstallerPage::BuildAccessibleObject()
{
    CAccessibleObject* accessible = CreateAccessible(12, QAccessible::Window);
    accessible->SetName(QString());
    for (CImageButton* button : {m_help.get(), m_back.get(), m_next.get(), m_cancel.get()}) {
        if (button)
            accessible->AddChildWindow(button);
    }
}

CAccessibleObject* CInstallerPage::AddAccessibleText(const QString& text)
{
    auto* object = new CAccessibleObject(this, 0);
    object->SetName(text);
    object->SetRole(QAccessible::StaticText);
    object->SetReportsFocus(true);
    if (GetAccessibleObject()->AddChildObject(object))
        return object;
    delete object;
    return nullptr;
}

void CInstallerPage::Layout()
{
    const int right = width();
    const int bottom = height();
    if (m_back && m_next && m_cancel) {
        const int half = m_cancel->width() / 2;
        const int centreY = bottom - m_cancel->height() / 2 - 10;
        const int cancelX = right - half - 20;
        // The skin's faces are all as wide as Cancel; the style's buttons are as wide as their
        // texts, and stand apart by the widest.
        const int widest = std::max(
            {m_back->FaceSize().width(), m_next->FaceSize().width(), m_cancel->FaceSize().width()});
        const int step = std::max(2 * half, widest) + 15;
        m_cancel->MoveCentreTo(cancelX, centreY);
        m_next->MoveCentreTo(cancelX - step, centreY);
        m_back->MoveCentreTo(cancelX - 2 * step, centreY);
    }
    if (m_close)
        m_close->MoveCentreTo(right - m_close->width() / 2 - 17, m_close->height() / 2);
    if (m_help)
        m_help->MoveCentreTo(m_help->width() / 2 + 20, bottom - m_help->height() / 2 - 10);
}

CImageButton* CInstallerPage::FirstStandardButton() const
{
    return m_help ? m_help.get() : m_back.get();
}

void CInstallerPage::ApplyReadingDirection(bool)
{
    ApplyReadingDirection();
}

void CInstallerPage::ApplyReadingDirection()
{
    const Qt::LayoutDirection wanted = IsRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    if (layoutDirection() == wanted)
        return;
    CWindowBase::ApplyReadingDirection();
    // The children keep their logical places; lay them out as in a mirror.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->move(width() - child->x() - child->width(), child->y());
}

void CInstallerPage::UpdateStepIndicator()
{
    CStepIndicator* indicator = GetStepIndicator();
    if (!indicator || !m_owner)
        return;
    int count = 0;
    int current = 0;
    const auto& pages = m_owner->GetPages();
    for (std::size_t index = 1; index < pages.size(); ++index) {
        if (pages[index]->IsHidden())
            continue;
        ++count;
        if (pages[index].get() == this)
            current = count;
    }
    indicator->SetCount(count);
    indicator->SetCurrent(current);
}

void CInstallerPage::ShowPage(QPoint position)
{
    if (IsHidden()) {
        RunHiddenAction();
        return;
    }
    UpdateStepIndicator();
    // A page may have given its buttons other texts since it was made, and where the style draws
    // them in place of the skin's faces, they are as wide as their texts.
    Layout();
    if (position.x() != 0 && position.y() != 0)
        move(position);
    show();
    raise();
    activateWindow();
    m_next->SetState(kButtonHighlighted);
    SetDefaultFocus();
}

void CInstallerPage::HidePage()
{
    hide();
    if (m_helpWindow && m_helpWindow->isVisible()) {
        m_helpWindow->hide();
        helpShown = false;
    }
}

void CInstallerPage::RunHiddenAction()
{
    PostCommand(kCommandNext);
}

void CInstallerPage::SetDefaultFocus()
{
    m_next->setEnabled(true);
    m_next->setFocus(Qt::OtherFocusReason);
}

void CInstallerPage::SetBusy(bool busy)
{
    m_busy = busy;
    if (busy)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

void CInstallerPage::DisableButtons()
{
    if (m_help)
        m_help->SetState(kButtonDisabled);
    for (CImageButton* button : {m_back.get(), m_next.get()}) {
        const int state = button->GetState();
        const bool active = state == kButtonNormal || state == kButtonHighlighted;
        button->SetWasActive(active);
        if (active) {
            button->SetSavedState(state);
            button->SetState(kButtonDisabled);
        }
    }
    m_cancel->SetState(kButtonDisabled);
}

void CInstallerPage::EnableButtons()
{
    if (m_help)
        m_help->SetState(kButtonNormal);
    for (CImageButton* button : {m_next.get(), m_back.get()}) {
        if (button->GetState() == kButtonDisabled && button->GetWasActive())
            button->SetState(button->GetSavedState());
    }
    EnableCancel();
}

void CInstallerPage::EnableCancel()
{
    if (!m_busy)
        m_cancel->SetState(kButtonNormal);
}

int CInstallerPage::ShowMessage(QWidget* owner, const QString& text, int style)
{
    if (IsHidden() || !m_alert)
        return 0;
    return m_alert->Show(owner ? owner : this, text, PackageTitle(), style);
}

void CInstallerPage::CloseMessage()
{
    if (m_alert && m_alert->isVisible())
        m_alert->PostCommand(2);
}

void CInstallerPage::OnButtonFocus(CImageButton& button, bool focused)
{
    if (button.GetState() == kButtonDisabled)
        return;
    button.SetState(focused ? kButtonFocused : kButtonNormal);
}

CImageButton* CInstallerPage::FocusedStandardButton() const
{
    for (CImageButton* button :
         {m_next.get(), m_back.get(), m_cancel.get(), m_close.get(), m_help.get()}) {
        if (button && button->hasFocus())
            return button;
    }
    return nullptr;
}

bool CInstallerPage::Command(int id, int)
{
    if (!isEnabled() && id != kCommandHelpClosed)
        return false;
    if (id == kCommandHelpClosed) {
        OnHelpClosed();
        return true;
    }
    return OnCommand(id);
}

bool CInstallerPage::OnCommand(int id)
{
    if (id == kCommandEnter) {
        if (m_helpWindow && m_helpWindow->isAncestorOf(focusWidget()))
            return m_helpWindow->Command(kCommandEnter);
        CImageButton* focused = FocusedStandardButton();
        if (!focused)
            return false;
        id = focused->ControlId();
    }
    switch (id) {
    case kCommandNext:
        if (!IsHidden() && m_next->GetState() == kButtonDisabled)
            return true;
        if (m_kind == PageKind::Interruption)
            m_owner->RestartWizard();
        else
            m_owner->NextPage();
        return true;
    case kCommandBack:
        if (m_back->GetState() != kButtonDisabled && m_back->isVisible())
            m_owner->PreviousPage();
        return true;
    case kCommandCancel:
        if (m_cancel->GetState() == kButtonDisabled)
            return true;
        if (m_kind == PageKind::Progress) {
            if (ShowMessage(nullptr, LanguageText(20118), kMessageYesNo) != kAnswerYes)
                return true;
            SetBusy(true);
            m_cancel->SetState(kButtonDisabled);
            m_owner->CancelInstallation();
        } else if (m_kind == PageKind::Maintenance || m_kind == PageKind::Interruption
                   || m_kind == PageKind::Complete) {
            m_owner->CloseInstaller();
        } else {
            m_owner->ShowInterruptionPage();
        }
        return true;
    case kCommandClose:
        if (ShowMessage(nullptr, LanguageText(20120), kMessageYesNo) == kAnswerYes)
            m_owner->CloseInstaller();
        return true;
    case kCommandHelp:
        OpenHelp();
        return true;
    default:
        return false;
    }
}

void CInstallerPage::OpenHelp()
{
    if (!m_helpWindow || helpShown || !m_helpAllowed)
        return;
    m_helpWindow->Open();
    helpShown = true;
    DisableButtons();
}

void CInstallerPage::OnHelpClosed()
{
    helpShown = false;
    EnableButtons();
    if (m_helpWindow) {
        m_helpWindow->setEnabled(false);
        m_helpWindow->hide();
    }
    setFocus();
    SetDefaultFocus();
}

bool CInstallerPage::OnSysKeyUp(int key)
{
    if (key != Qt::Key_Left && key != Qt::Key_Right)
        return false;
    bool forward = key == Qt::Key_Right;
    if (IsRightToLeft())
        forward = !forward;
    CImageButton* button = forward ? m_next.get() : m_back.get();
    if (button && button->GetState() != kButtonDisabled && button->isVisible())
        PostCommand(button->ControlId());
    return true;
}

void CInstallerPage::keyPressEvent(QKeyEvent* event)
{
    // Alt and an arrow move one page a press: the repeats of a held key move no further.
    if ((event->modifiers() & Qt::AltModifier)
        && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) && event->isAutoRepeat())
        return;
    if ((event->modifiers() & Qt::AltModifier) && OnSysKeyUp(event->key()))
        return;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Command(kCommandEnter);
        return;
    }
    if (event->key() == Qt::Key_F1 && !helpShown && m_helpAllowed) {
        OpenHelp();
        return;
    }
    CWindowBase::keyPressEvent(event);
}

void CInstallerPage::mousePressEvent(QMouseEvent* event)
{
    if (event->position().y() <= kDragBand && windowHandle()) {
        windowHandle()->startSystemMove();
        return;
    }
    CWindowBase::mousePressEvent(event);
}

void CInstallerPage::closeEvent(QCloseEvent* event)
{
    event->ignore();
    if (m_owner)
        m_owner->CloseInstaller();
}

void CInstallerPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    DrawSkin(painter, 0, 0, SkinImage(kBackground));
    painter.setPen(CaptionTextColour());
    DrawParagraph(painter, this, 20, 40, width() - 20, m_heading, GetTextFont(), 66);
    CStepIndicator* indicator = GetStepIndicator();
    if (indicator && m_showSteps) {
        painter.setFont(GetTextFont());
        const int x = VisualX(this, width() - indicator->GetWidth() - 10, indicator->GetWidth());
        indicator->Draw(painter, x, 31);
    }
    const QImage logo = SkinImage(kLogo);
    DrawSkin(painter, VisualX(this, 5, logo.width()), 5, logo);
    DrawLine(painter, this, QRect(39, 7, 361, 23), PackageTitle(), GetCaptionFont());
    painter.setPen(TextColour());
    Paint(painter);
}

void CInstallerPage::Paint(QPainter&) {}

} // namespace installer
