/*
 * Replaces a window's native frame with one drawn and handled here. frameWidget() adds the
 * caption, the resize band, the optional size grip and the inactive layer as helpers, then filters
 * the window's events and passes them on to those helpers. Style metrics give the border width and
 * caption height, from which the contents margins, the caption's place and the resize band are
 * computed. Calls that change the caption have an effect only once a window is framed, whereas the
 * size grip must be asked for before that.
 */
#include "corbane/frame/commondialogframe.h"

#include "corbane/frame/commondialogcaption.h"
#include "corbane/frame/cursormodifier.h"
#include "corbane/frame/inactivewindowlayer.h"
#include "corbane/frame/shadowwindow.h"
#include "corbane/frame/sizegrip.h"
#include "platform/widgets/captiondrag.h"
#include "platform/widgets/windowplacement.h"
#include "styleapi/corvix.h"

#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QStyleOption>
#include <QStylePainter>

namespace {

/// How far the resize band reaches into the contents.
constexpr QMargins kResizeBand(5, 5, 2, 5);
constexpr int kSizeGripExtent = 11;
// Heights of the inactive layer, which spans the window's width; adjustResizeRegion() picks one by
// the window's style role.
constexpr int kMainWindowDimmedHeight = 55;
constexpr int kDialogDimmedHeight = 30;

} // namespace

CCommonDialogFrame::CCommonDialogFrame(QObject* parent)
    : QObject(parent)
{}

// The wish is read once, when frameWidget() makes the grip, so a call after framing is ignored.
void CCommonDialogFrame::showSizeGrip()
{
    if (!m_widget)
        m_wantsSizeGrip = true;
}

void CCommonDialogFrame::frameWidget(QWidget* widget, QWidget* searchWidget)
{
    m_widget = widget;
    m_caption = new CCommonDialogCaption(widget, searchWidget);
    // Must be tested before setWindowFlags() below replaces the flags. Windows of fixed size, or
    // without a frame from the start, get neither resize band nor grip.
    if (!(widget->windowFlags() & (Qt::MSWindowsFixedSizeDialogHint | Qt::FramelessWindowHint))) {
        m_cursorModifier = new CCursorModifier(widget, m_wantsSizeGrip);
        if (m_wantsSizeGrip)
            m_sizeGrip = new CSizeGrip(widget);
    }
    m_inactiveLayer = new CInactiveWindowLayer(widget);

    widget->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    // The event filter is not installed yet, so the present state, title and icon are handed over
    // by hand; later changes arrive as events.
    m_caption->stateChanged(widget->windowState());
    m_caption->setTitleText(widget->windowTitle());
    m_caption->setTitleIcon(widget->windowIcon());
    // Needs the caption and the inactive layer, as it places the one and resizes the other.
    styleChange();
    widget->installEventFilter(this);
    if (qobject_cast<QDialog*>(widget))
        platform::centreOverOwnerWhenShown(*widget);

    auto* companion = new CShadowWindow(this);
    companion->shadow(widget);
}

void CCommonDialogFrame::setSearchWidget(QWidget* widget)
{
    if (m_caption)
        m_caption->replaceSearchWidget(widget);
}

void CCommonDialogFrame::enableClosing(bool enable)
{
    if (m_caption)
        m_caption->setClosingEnabled(enable);
}

// Returns false when no window has been framed yet; the action is then not added.
bool CCommonDialogFrame::addFrameButton(QAction* action, const QString& themeRole)
{
    if (!m_caption)
        return false;
    m_caption->addCustomButton(action, themeRole);
    return true;
}

void CCommonDialogFrame::showStandardButtons(Qt::WindowFlags flags)
{
    if (m_caption)
        m_caption->showStandardButtons(flags);
}

// Always returns false, so the window still handles its own events after the frame has reacted to
// them.
bool CCommonDialogFrame::eventFilter(QObject* watched, QEvent* event)
{
    // A widget that is being destroyed loses its children before its last events.
    if (watched != m_widget || !m_caption || !m_inactiveLayer)
        return false;

    switch (event->type()) {
    case QEvent::MouseButtonPress:
        mousePressEvent(*static_cast<QMouseEvent*>(event));
        break;
    case QEvent::MouseButtonRelease:
        m_moving.end();
        break;
    case QEvent::MouseMove:
        mouseMoveEvent(*static_cast<QMouseEvent*>(event));
        break;
    // The filter runs before the window's own paint handler, so the background and border end up
    // beneath what the window paints.
    case QEvent::Paint:
        paintEvent();
        break;
    case QEvent::Resize:
        resizeEvent();
        break;
    case QEvent::Show:
        if (m_keepsTitleWhole)
            widenForTitle();
        adjustResizeRegion();
        break;
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
        m_caption->activated(event->type() == QEvent::WindowActivate);
        break;
    case QEvent::WindowTitleChange:
        m_caption->setTitleText(m_widget->windowTitle());
        break;
    case QEvent::WindowIconChange:
        m_caption->setTitleIcon(m_widget->windowIcon());
        break;
    case QEvent::StyleChange:
        styleChange();
        break;
    case QEvent::WindowStateChange:
        m_caption->stateChanged(m_widget->windowState());
        stateChanged(m_widget->windowState());
        break;
    default:
        break;
    }
    return false;
}

void CCommonDialogFrame::styleChange()
{
    const QStyleOption option;
    m_borderWidth = m_widget->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    m_captionHeight = m_widget->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option);

    // The top margin makes room for the caption as well: with a border of 4 and a caption of 30 it
    // is 34, while the other sides get 4.
    m_widget->setContentsMargins(m_borderWidth, m_captionHeight + m_borderWidth, m_borderWidth,
                                 m_borderWidth);
    placeCaption();
    adjustResizeRegion();
}

void CCommonDialogFrame::stateChanged(Qt::WindowStates states)
{
    // The active bit says nothing about size and is masked out. States that are neither normal nor
    // maximised, such as minimised, leave the grip and band as they are.
    const bool normal = (states & ~Qt::WindowActive) == Qt::WindowNoState;
    if (!normal && !states.testFlag(Qt::WindowMaximized))
        return;

    // A maximised window cannot be resized by its edges, so both helpers are hidden until it is
    // normal again.
    if (m_sizeGrip)
        m_sizeGrip->setVisible(normal);
    if (m_cursorModifier)
        m_cursorModifier->setVisible(normal);
}

void CCommonDialogFrame::paintEvent()
{
    QStyleOptionFrame option;
    option.initFrom(m_widget);

    QStylePainter painter(m_widget);
    painter.drawPrimitive(corvix::PE_WindowBackground, option);
    painter.drawPrimitive(QStyle::PE_FrameWindow, option);
}

void CCommonDialogFrame::resizeEvent()
{
    // The caption comes first, because the resize band leaves out its buttons, and their positions
    // depend on the caption's new width.
    placeCaption();
    adjustResizeRegion();

    // Qt's own styles read the rectangle from the option, and crash without one.
    QStyleOption option;
    option.initFrom(m_widget);
    QStyleHintReturnMask outline;
    QApplication::style()->styleHint(QStyle::SH_WindowFrame_Mask, &option, m_widget, &outline);
    if (!outline.region.isEmpty())
        m_widget->setMask(outline.region);
}

void CCommonDialogFrame::mousePressEvent(const QMouseEvent& event)
{
    m_pressPosition = event.position().toPoint();
    // A press outside the caption, or on a maximised window, ends any move still under way, so
    // that later mouse moves do not drag the window.
    if (isCaptionArea(m_pressPosition) && isMovable())
        m_moving.begin(m_widget, event.globalPosition().toPoint());
    else
        m_moving.end();
}

void CCommonDialogFrame::mouseMoveEvent(const QMouseEvent& event)
{
    m_moving.follow(event);
}

void CCommonDialogFrame::placeCaption()
{
    m_caption->setGeometry(m_borderWidth, m_borderWidth, m_widget->width() - 2 * m_borderWidth,
                           m_captionHeight);
}

void CCommonDialogFrame::widenForTitle()
{
    // The caption's buttons show with the widget, so that they count only now.
    const int wanted = m_caption->wholeTitleWidth() + 2 * m_borderWidth;
    // The window is only ever widened here; one that is already wide enough keeps its size.
    if (m_widget->width() < wanted)
        m_widget->resize(wanted, m_widget->height());
}

void CCommonDialogFrame::adjustResizeRegion()
{
    if (m_cursorModifier)
        adjustResizeBand();

    const bool isMainWindow = m_widget->property(corvix::kStyleRole).toString() == u"mainWindow";
    m_inactiveLayer->resize(m_widget->width(),
                            isMainWindow ? kMainWindowDimmedHeight : kDialogDimmedHeight);
    // Raised last, so the layer lies above the size grip and the resize band, which
    // adjustResizeBand() has just raised.
    m_inactiveLayer->raise();
}

void CCommonDialogFrame::adjustResizeBand()
{
    const QRect contents = m_widget->contentsRect();
    // The contents rectangle is first extended upwards over the caption, then shrunk by the band.
    // For a 400 by 300 window with a border of 4 and a caption of 30, the top goes from 34 to 8
    // and then to 13; the inside runs from (9, 13) to (393, 290).
    const QRect inside =
        contents.adjusted(0, m_borderWidth - m_captionHeight, 0, 0).marginsRemoved(kResizeBand);
    QRegion band = QRegion(m_widget->rect()) - inside - m_caption->getResizeExcludeRegion();

    if (m_sizeGrip) {
        QRect grip(0, 0, kSizeGripExtent, kSizeGripExtent);
        // With the contents ending at (395, 295), the 11-pixel grip covers 385 to 395 across and
        // 285 to 295 down.
        grip.moveBottomRight(contents.bottomRight());
        m_sizeGrip->setGeometry(grip);
        m_sizeGrip->raise();
        // Part of the grip lies in the inside that was cut out above, so it is added back to the
        // band.
        band += grip;
    }

    m_cursorModifier->resize(m_widget->size());
    m_cursorModifier->setExcludeRect(inside);
    // The widget covers the whole window, but Qt delivers no mouse events outside a mask, so the
    // contents beneath stay usable.
    m_cursorModifier->setMask(band);
    m_cursorModifier->raise();
}

bool CCommonDialogFrame::isCaptionArea(QPoint point) const
{
    // Both corners belong to the rectangle: for a width of 400, a border of 4 and a caption of 30
    // it holds x from 0 to 399 and y from 4 to 30.
    return QRect(QPoint(0, m_borderWidth), QPoint(m_widget->width() - 1, m_captionHeight))
        .contains(point);
}

bool CCommonDialogFrame::isMovable() const
{
    return !m_caption->isMaximized();
}
