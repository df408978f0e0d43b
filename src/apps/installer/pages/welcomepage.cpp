#include "installer/pages/welcomepage.h"

#include "installer/config/installerconfig.h"
#include "installer/controls/accessibleobject.h"
#include "installer/controls/imagebutton.h"
#include "installer/controls/look.h"
#include "installer/controls/skinimage.h"
#include "installer/controls/webupdatewnd.h"
#include "installer/main/installerwnd.h"

#include <QTimerEvent>

namespace installer {
namespace {

enum WelcomeText : int {
    kTitle = 20227,
    kGreeting = 20226,
    kIntroduction = 20228,
    kStep1Heading = 20237,
    kStep1Text = 20235,
    kStep2Heading = 20234,
    kStep2Text = 20232,
};
enum WelcomeImage : int { kStep1Icon = 718, kStep2Icon = 721 };
constexpr int kPanelHideDelay = 3000;

} // namespace

CWelcomePage::CWelcomePage()
    : CInstallerPage(PageKind::Welcome, QStringLiteral("WelcomePage"))
{}

CWelcomePage::~CWelcomePage()
{
    delete m_panel;
}

void CWelcomePage::CreatePage(CInstallerWnd* owner, int mode)
{
    CInstallerPage::CreatePage(owner, mode);
    BackButton()->SetState(kButtonDisabled);
    NextButton()->SetTextById(20214);
    CancelButton()->SetTextById(20213);
    SetHeading(LanguageText(kTitle));
    if (m_panel)
        NextButton()->SetState(kButtonDisabled);
}

void CWelcomePage::ShowPage(QPoint position)
{
    CInstallerPage::ShowPage(position);
    // Next waits while the panel looks for a newer installer.
    if (m_panel && m_panel->GetState() == CWebUpdateWnd::kChecking)
        NextButton()->SetState(kButtonDisabled);
}

void CWelcomePage::CreateControls()
{
    const QString title = PackageTitle();
    m_accessIntro = QStringLiteral("%1. Step 1 of 6.").arg(LanguageText(kTitle));
    m_accessIntro = QStringLiteral("%1. %2").arg(m_accessIntro, LanguageText(kGreeting, title));
    m_accessIntro =
        QStringLiteral("%1. %2. ").arg(m_accessIntro, LanguageText(kIntroduction, title));
    m_accessStep1 = QStringLiteral("1. %1").arg(LanguageText(kStep1Heading, title));
    m_accessStep1 = QStringLiteral("%1. %2. ").arg(m_accessStep1, LanguageText(kStep1Text, title));
    m_accessStep2 = QStringLiteral("2. %1").arg(LanguageText(kStep2Heading, title));
    m_accessStep2 = QStringLiteral("%1. %2").arg(m_accessStep2, LanguageText(kStep2Text, title));

    const CInstallerConfig* config = GetInstallerConfig();
    WebUpdateRecord update;
    if (config && config->GetWebUpdate(update) && update.enabled && !update.server.isEmpty()
        && !update.fileName.isEmpty()) {
        m_panel = new CWebUpdateWnd(this);
        const int bottom = height() - 57;
        m_panel->SetPlace(
            QRect(0, bottom - m_panel->height(), m_panel->width(), m_panel->height()));
        m_panel->SetPosition(0, bottom - m_panel->height());
    }
}

void CWelcomePage::CreateAccessibility()
{
    for (const QString& text : {m_accessIntro, m_accessStep1, m_accessStep2})
        AddAccessibleText(text);
    if (m_panel)
        GetAccessibleObject()->AddChildWindow(m_panel);
}

int CWelcomePage::PaintStep(QPainter& painter, int top, int icon, int headingId, int textId)
{
    const QString title = PackageTitle();
    const int right = width() - 76;
    const QImage picture = SkinImage(icon);
    DrawSkin(painter, VisualX(this, 38, picture.width()), top, picture);
    const QString heading = LanguageText(headingId, title);
    const int headingHeight = MeasureParagraph(right - 85, heading, GetHeadingFont());
    const QRect drawn = DrawParagraph(painter, this, 85, top + 17 - headingHeight / 2, right,
                                      heading, GetHeadingFont());
    return DrawParagraph(painter, this, 85, drawn.bottom() + 1 + 6, right,
                         LanguageText(textId, title), GetTextFont())
               .bottom()
           + 1;
}

void CWelcomePage::Paint(QPainter& painter)
{
    const QString title = PackageTitle();
    const int right = width() - 76;
    const QRect greeting = DrawParagraph(painter, this, 38, 90, right,
                                         LanguageText(kGreeting, title), GetHeadingFont());
    const QRect introduction = DrawParagraph(painter, this, 38, greeting.bottom() + 1 + 13, right,
                                             LanguageText(kIntroduction, title), GetTextFont());
    const int afterStep1 =
        PaintStep(painter, introduction.bottom() + 1 + 20, kStep1Icon, kStep1Heading, kStep1Text);
    PaintStep(painter, afterStep1 + 15, kStep2Icon, kStep2Heading, kStep2Text);
}

void CWelcomePage::OnWebUpdateState(bool newerOffered)
{
    if (NextButton() && !IsHelpShown())
        NextButton()->SetState(kButtonNormal);
    if (!newerOffered && m_hideTimer == 0)
        m_hideTimer = startTimer(kPanelHideDelay);
}

void CWelcomePage::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_hideTimer)
        return;
    killTimer(m_hideTimer);
    m_hideTimer = 0;
    if (m_panel)
        m_panel->hide();
}

bool CWelcomePage::OnCommand(int id)
{
    // Enter on the panel's button reaches the panel.
    if (id == kCommandEnter && m_panel && m_panel->isAncestorOf(focusWidget()))
        m_panel->Command(kCommandEnter);
    return CInstallerPage::OnCommand(id);
}

} // namespace installer
