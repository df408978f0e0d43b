/*
 * Shows a panel with two painted links and a close button. The links are not widgets: LinkArea
 * works out where a link lies, and painting, clicks and the mouse cursor rely on it, while
 * m_focusedLink holds the one that Space opens. SetLinks belongs before Open, because a link
 * without an address is neither drawn nor opened. Closing hides the panel and posts a command to
 * the page.
 */
#include "installer/controls/helpwnd.h"

#include "installer/controls/accessibleobject.h"
#include "installer/controls/imagebutton.h"
#include "installer/controls/look.h"
#include "installer/controls/skinimage.h"

#include "platform/outwardactions.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

namespace installer {
namespace {

constexpr int kPanel = 798;
/// The panel's size where the skin cannot give its picture, which is as large.
constexpr QSize kBuiltInPanelSize{450, 150};
constexpr int kTitleText = 20265;
constexpr int kUserGuideText = 20266;
constexpr int kFaqText = 20267;
/// The command that tells the page that the panel closed itself.
constexpr int kHelpClosed = 1624;

} // namespace

// The page owns the panel as its Qt parent and gets the closing command, so it must not be null.
CHelpWnd::CHelpWnd(CWindowBase* page)
    : CWindowBase(page)
    , m_page(page)
{
    setObjectName(QStringLiteral("Help"));
    const QImage panel = SkinImage(kPanel);
    resize(panel.isNull() ? kBuiltInPanelSize : panel.size());
    move(56, 274);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    m_close = std::make_unique<CImageButton>(this, 103);
    m_close->SetButtonType(kFacesClose);
    m_close->SetTextById(20105);
    // The focus stays with the panel, whose keyPressEvent serves the links and closes on Escape.
    m_close->setFocusPolicy(Qt::NoFocus);
    const int half = m_close->width() / 2;
    // The button's outer edge ends 10 from the panel's side: in a panel 450 wide, a button 20 wide
    // is centred on 430 and spans 420 to 440.
    m_close->MoveCentreTo(IsRightToLeft() ? half + 10 : width() - half - 10, m_close->height() / 2);

    CAccessibleObject* accessible = CreateAccessible(3, QAccessible::Window);
    const int names[] = {kTitleText, kUserGuideText, kFaqText};
    const int roles[] = {QAccessible::StaticText, QAccessible::Link, QAccessible::Link};
    // The painted text has no widgets for assistive tools to find, so these objects describe it to
    // them.
    for (int index = 0; index < 3; ++index) {
        auto* child = new CAccessibleObject(this, 0);
        child->SetName(LanguageText(names[index]) + QStringLiteral(". "));
        child->SetRole(roles[index]);
        child->SetReportsFocus(true);
        accessible->AddChildObject(child);
    }
    hide();
}

CHelpWnd::~CHelpWnd() = default;

void CHelpWnd::SetLinks(const QString& userGuide, const QString& faq)
{
    m_userGuide = userGuide;
    m_faq = faq;
    // With both addresses empty this gives 1, and OpenLink then returns without doing anything.
    m_focusedLink = m_userGuide.isEmpty() ? 1 : 0;
}

void CHelpWnd::Open()
{
    setEnabled(true);
    show();
    raise();
    setFocus(Qt::OtherFocusReason);
    update();
}

void CHelpWnd::Close()
{
    hide();
    // Open has to enable the panel again before it can take the focus.
    setEnabled(false);
    m_page->PostCommand(kHelpClosed);
}

bool CHelpWnd::Command(int id, int)
{
    if (id == 103 || id == 1) {
        Close();
        return true;
    }
    return false;
}

// An empty address gives an empty rectangle, which contains no point and is skipped in painting.
// The width follows the text up to width() - 80: in a panel 450 wide, a text of 500 is cut to 370.
QRect CHelpWnd::LinkArea(int link) const
{
    const QString& address = link == 0 ? m_userGuide : m_faq;
    if (address.isEmpty())
        return {};
    const QString text = LanguageText(link == 0 ? kUserGuideText : kFaqText);
    const int textWidth = QFontMetrics(GetTextFont()).horizontalAdvance(text);
    return Visual(this, QRect(40, link == 0 ? 75 : 105, std::min(textWidth, width() - 80), 21));
}

void CHelpWnd::OpenLink(int link)
{
    const QString& address = link == 0 ? m_userGuide : m_faq;
    if (address.isEmpty())
        return;
    // A clicked link also becomes the one with the dotted frame.
    m_focusedLink = link;
    platform::outwardActions().open(QUrl(address));
    update();
}

void CHelpWnd::PaintBuiltInPanel(QPainter& painter) const
{
    painter.fillRect(rect(), palette().base());
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void CHelpWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QImage panel = SkinImage(kPanel);
    if (panel.isNull())
        PaintBuiltInPanel(painter);
    else
        DrawSkin(painter, 0, 0, panel);
    painter.setPen(TextColour());
    DrawParagraph(painter, this, 40, 25, width() - 40, LanguageText(kTitleText), GetTextFont(), 65);
    for (int link = 0; link < 2; ++link) {
        const QRect area = LinkArea(link);
        if (area.isEmpty())
            continue;
        QFont font = GetTextFont();
        font.setUnderline(true);
        DrawLine(painter, this, QRect(40, area.top(), width() - 80, area.height()),
                 LanguageText(link == 0 ? kUserGuideText : kFaqText), font);
        if (hasFocus() && link == m_focusedLink) {
            painter.setPen(QPen(TextColour(), 1, Qt::DotLine));
            painter.drawRect(area.adjusted(-5, -3, 5, 3));
            painter.setPen(TextColour());
        }
    }
}

// The direction is ignored, since with two links forward and back lead to the same one.
bool CHelpWnd::focusNextPrevChild(bool)
{
    // Tab moves between the two links and never leaves the panel.
    if (!m_userGuide.isEmpty() && !m_faq.isEmpty())
        m_focusedLink = 1 - m_focusedLink;
    update();
    // True tells Qt that the focus change is dealt with, so it looks for no other widget.
    return true;
}

void CHelpWnd::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
        focusNextPrevChild(true);
        return;
    case Qt::Key_Escape:
        Close();
        return;
    case Qt::Key_Space:
        OpenLink(m_focusedLink);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Close();
        return;
    default:
        CWindowBase::keyPressEvent(event);
    }
}

void CHelpWnd::mousePressEvent(QMouseEvent* event)
{
    for (int link = 0; link < 2; ++link) {
        if (LinkArea(link).contains(event->position().toPoint())) {
            OpenLink(link);
            return;
        }
    }
}

// Runs without a button held because the constructor turns mouse tracking on.
void CHelpWnd::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    const bool overLink = LinkArea(0).contains(point) || LinkArea(1).contains(point);
    setCursor(overLink ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

} // namespace installer
