#include "installer/pages/progresspage.h"

#include "installer/controls/accessibleobject.h"
#include "installer/controls/imagebutton.h"
#include "installer/controls/look.h"
#include "installer/controls/progressbar.h"
#include "installer/controls/progresscontrol.h"
#include "installer/controls/skinimage.h"
#include "installer/controls/stepindicator.h"
#include "installer/controls/teasercontrol.h"
#include "installer/main/installerwnd.h"

#include <QTimerEvent>

namespace installer {
namespace {

constexpr int kBusyBarId = 3000;
constexpr int kSeparator = 838;
constexpr int kWaitingText = 20240;
constexpr QPoint kListPlace(2, 170);

} // namespace

CProgressPage::CProgressPage()
    : CInstallerPage(PageKind::Progress, QStringLiteral("CProgressPage"))
{}

CProgressPage::~CProgressPage() = default;

bool CProgressPage::TextsOfMode(Texts& texts) const
{
    switch (GetPageMode()) {
    case kModeInstall:
        texts = {20196, 20194};
        return true;
    case kModeMaintenance:
        texts = {20225, 20223};
        return true;
    case kModeRepair:
        texts = {20204, 20202};
        return true;
    default:
        return false;
    }
}

void CProgressPage::CreateControls()
{
    if (GetPageMode() == kModeInstall) {
        m_teaser = std::make_unique<CTeaserControl>(this);
        if (!m_teaser->IsPresent())
            m_teaser.reset();
    }
    if (m_teaser) {
        const QSize size = m_teaser->size();
        m_teaserRect = QRect(QPoint(2, height() - size.height() - 56),
                             QPoint(size.width() + 1, height() - 59));
        m_teaser->SetPosition(2, m_teaserRect.top());
        m_teaser->SetTeaserRect(m_teaserRect);
        m_reserved = size.height() + 5;
    }
    MakeList();
    m_busyBar = std::make_unique<CProgressbar>(this, kBusyBarId, true);
    m_busyBar->SetPosition(38, 190);
    m_busyBar->SetRange(10000, true);
    m_busyBar->hide();
}

void CProgressPage::MakeList()
{
    m_list = std::make_unique<CProgressControl>(this, m_reserved);
    m_list->CreateChildren();
    m_list->SetPosition(kListPlace.x(), kListPlace.y());
}

void CProgressPage::CreatePage(CInstallerWnd* owner, int mode)
{
    // The page's accessible object is made anew, and the description that an earlier showing
    // added goes with the old one.
    m_spoken = nullptr;
    CInstallerPage::CreatePage(owner, mode);
    BackButton()->SetState(kButtonDisabled);
    NextButton()->SetState(kButtonDisabled);
    Layout();
}

void CProgressPage::ShowPage(QPoint position)
{
    Texts texts;
    if (TextsOfMode(texts)) {
        const QString heading = LanguageText(texts.heading);
        const CStepIndicator* indicator = GetStepIndicator();
        m_description = QStringLiteral("%1. %2. %3. %4. ")
                            .arg(heading, indicator ? indicator->GetText() : QString(), heading,
                                 LanguageText(texts.body, PackageTitle()));
        SetHeading(heading);
    }
    if (!m_spoken) {
        m_spoken = AddAccessibleText(m_description);
        GetAccessibleObject()->AddChildWindow(m_list.get());
    } else {
        m_spoken->SetName(m_description);
    }
    CInstallerPage::ShowPage(position);
    if (IsHidden())
        return;
    BackButton()->SetState(kButtonDisabled);
    NextButton()->SetState(kButtonDisabled);
    // While the rows are new, Cancel waits for the first progress and the page itself holds the
    // focus, so that Enter presses nothing.
    if (m_list && m_list->Fill()) {
        CancelButton()->SetState(kButtonDisabled);
        setFocus(Qt::OtherFocusReason);
        return;
    }
    CancelButton()->setFocus(Qt::OtherFocusReason);
}

void CProgressPage::HidePage()
{
    m_busyBar->StopAnimation();
    CInstallerPage::HidePage();
}

void CProgressPage::ApplyReadingDirection()
{
    CInstallerPage::ApplyReadingDirection();
    if (m_list)
        m_list->ApplyReadingDirection();
}

void CProgressPage::SetRange(std::uint64_t total)
{
    if (m_list)
        m_list->SetRange(total);
}

void CProgressPage::SetPosition(std::uint64_t value, bool)
{
    if (m_list)
        m_list->SetPosition(value);
}

void CProgressPage::Finish()
{
    CloseMessage();
    if (m_list)
        m_list->ResetBars();
}

void CProgressPage::PackageStarted(int index, int, const QString&)
{
    if (m_list)
        m_list->PackageStarted(index);
    if (CancelButton() && !IsHelpShown() && m_listShown)
        CancelButton()->SetState(kButtonNormal);
    m_confirmationClosed = false;
}

void CProgressPage::ShowPackageList(int show, int)
{
    m_currentPackage = -1;
    m_pendingShow = show;
    if (!m_list || !m_busyBar)
        return;
    if (show != 0) {
        if (!m_listShown)
            return;
        m_busyBar->hide();
        m_busyBar->StopAnimation();
        MakeList();
        m_list->Fill();
        m_list->show();
        if (m_listTimer != 0) {
            killTimer(m_listTimer);
            m_listTimer = 0;
        }
        update();
        return;
    }
    m_listShown = false;
    if (m_listTimer != 0)
        killTimer(m_listTimer);
    m_listTimer = startTimer(kShortestBusy);
    m_busyBar->show();
    m_busyBar->StartAnimation();
    m_list->hide();
    update();
}

void CProgressPage::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_listTimer)
        return;
    killTimer(m_listTimer);
    m_listTimer = 0;
    m_listShown = true;
    ShowPackageList(m_pendingShow, 0);
}

void CProgressPage::Reset()
{
    SetBusy(false);
    m_confirmationClosed = false;
    m_currentPackage = -1;
    m_pendingShow = 0;
    m_listShown = true;
    MakeList();
    CancelButton()->SetState(kButtonNormal);
    ShowPackageList(0, 0);
}

bool CProgressPage::OnCommand(int id)
{
    if (id == kCommandEnter && CancelButton()->hasFocus())
        id = kCommandCancel;
    if (id != kCommandCancel)
        return CInstallerPage::OnCommand(id);
    if (CancelButton()->GetState() == kButtonDisabled)
        return true;
    if (Owner()->CancelExternalPackage())
        return true;
    if (ShowMessage(nullptr, LanguageText(20118), kMessageYesNo) != kAnswerYes)
        return true;
    SetBusy(true);
    CancelButton()->SetState(kButtonDisabled);
    Owner()->CancelInstallation();
    return true;
}

void CProgressPage::RedrawSeparators()
{
    const int separatorHeight = SkinImage(kSeparator).height();
    update(QRect(0, 168, width(), separatorHeight + 2));
    if (m_teaser)
        update(QRect(0, m_teaserRect.top() - 3, width(), separatorHeight + 2));
}

void CProgressPage::Paint(QPainter& painter)
{
    Texts texts;
    if (!TextsOfMode(texts))
        return;
    const int right = width() - 76;
    const QRect heading =
        DrawParagraph(painter, this, 38, 90, right, LanguageText(texts.heading), GetHeadingFont());
    const QRect body = DrawParagraph(painter, this, 38, heading.bottom() + 1 + 17, right,
                                     LanguageText(texts.body, PackageTitle()), GetTextFont());
    if (m_currentPackage == -1 && m_busyBar->isVisible()) {
        const QRect status = DrawParagraph(painter, this, 38, body.bottom() + 1 + 50, right,
                                           LanguageText(kWaitingText), GetTextFont());
        // The bar's pictures fill it to its edges, so it starts where the text does.
        const QPoint place(VisualX(this, status.left(), m_busyBar->width()),
                           status.bottom() + 1 + 5);
        if (m_busyBar->pos() != place)
            m_busyBar->move(place);
    }
    const QImage separator = SkinImage(kSeparator);
    if (m_list && m_list->NeedsScroll()) {
        DrawSkin(painter, 2, 169, separator);
        if (m_teaser)
            DrawSkin(painter, 2, m_teaserRect.top() - 2, separator);
    }
    if (m_teaser) {
        if (m_teaser->GetShowType() == CTeaserControl::kRecurring && !m_teaser->IsRotating())
            m_teaser->StartRotation(m_teaser->GetPeriod());
        m_teaser->Paint(painter);
    }
}

} // namespace installer
