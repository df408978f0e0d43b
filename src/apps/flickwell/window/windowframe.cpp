/*
 * Draws the main window's edge and title, and handles its title buttons, resizing strips, dragging
 * and system menu. The constructor builds the controls and installs an event filter, through which
 * paint, resize and state events reach the drawing and placing methods. Mouse events on the menu
 * bar come in through the four menuBar methods, which start or end a drag, open the system menu or
 * maximize. Positions are written for left-to-right layouts and pass through mirrored() for the
 * others. enterFullScreen() saves the window's state, from which isMaximized() and
 * normalGeometry() answer until leaveFullScreen() puts it back.
 */
#include "flickwell/window/windowframe.h"

#include "flickwell/theme/themehelper.h"
#include "flickwell/widgets/captionbuttons.h"
#include "flickwell/widgets/windowborder.h"
#include "styleapi/fonts.h"

#include <QCoreApplication>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSizeGrip>
#include <QStyle>
#include <QToolButton>
#include <QWindow>

namespace flickwell {
namespace {

constexpr QSize kMinimumSize(930, 601);
constexpr QSize kSmallScreen(800, 600);
constexpr QSize kMinimumSizeOnSmallScreen(780, 480);

constexpr QRect kTitleIcon(11, 10, 16, 16);
constexpr QPoint kTitleBaseline(36, 24);
constexpr int kTitleWidth = 144;
constexpr int kTitlePointSize = 11;
constexpr int kButtonMargin = 15;
constexpr int kButtonAreaWidth = 70;
constexpr int kCornerSize = 8;

NinePieceFrame framePieces(Qt::LayoutDirection direction)
{
    NinePieceFrame pieces = NinePieceFrame::fromTheme(CTheme::MainWindow);
    if (direction == Qt::RightToLeft) {
        // Pieces for right-to-left layouts are filed under the place they have before mirroring,
        // so the window's bottom left corner is fetched as bottom right.
        const auto mirroredPiece = [](int place) {
            return CThemeHelper::pixmap(CTheme::MainWindow, CTheme::RtL | place);
        };
        pieces.bottomLeft = mirroredPiece(CTheme::Bottom | CTheme::Right);
        pieces.bottomRight = mirroredPiece(CTheme::Bottom | CTheme::Left);
        pieces.right = mirroredPiece(CTheme::Middle | CTheme::Left);
    }
    return pieces;
}

/// The title area grows with the type above 96 dots per inch.
int extraTopHeight(int dotsPerInch)
{
    // Multiplied before dividing, as 10 / 24 alone would be 0 in integers. At 120 dots per inch
    // this gives 24 * 10 / 24 = 10 pixels, at 144 it gives 20, and below 96 the negative result
    // becomes 0.
    return std::max(0, (dotsPerInch - 96) * 10 / 24);
}

QFont titleFont(const QString& title)
{
    QFont font(styleapi::kTextFamily, kTitlePointSize);
    // Shrinks by one point at a time until the title fits. The loop ends at 1 point, since a font
    // size must stay above zero, so a very long title may still be too wide.
    while (font.pointSize() > 1 && QFontMetrics(font).horizontalAdvance(title) > kTitleWidth)
        font.setPointSize(font.pointSize() - 1);
    return font;
}

} // namespace

WindowFrame::WindowFrame(QMainWindow* window)
    : QObject(window)
    , m_window(window)
    , m_framePixmaps(framePieces(window->layoutDirection()))
    , m_extraTop(extraTopHeight(window->logicalDpiX()))
    , m_sizeGrip(new QSizeGrip(window))
    , m_borderTop(new CWindowBorder(window, Qt::transparent, Qt::TopEdge, true, kCornerSize))
    , m_borderLeft(new CWindowBorder(window, Qt::transparent, Qt::LeftEdge, true, kCornerSize))
    , m_borderRight(new CWindowBorder(window, Qt::transparent, Qt::RightEdge, true, kCornerSize))
    , m_borderBottom(new CWindowBorder(window, Qt::transparent, Qt::BottomEdge, true, kCornerSize))
{
    limitSize();
    // paint() passes the same m_extraTop to the frame, so the bar and the painted top edge keep
    // the same height.
    window->menuBar()->setFixedHeight(m_framePixmaps.top.height() + m_extraTop);
    m_sizeGrip->resize(m_sizeGrip->sizeHint());

    m_minimizeButton = createMinimizeButton(window);
    m_maximizeButton = createMaximizeButton(window);
    m_closeButton = createCloseButton(window, /*alone=*/false);
    // A click on a title button must not take the keyboard focus from the window's contents.
    for (QToolButton* button : {m_minimizeButton, m_maximizeButton, m_closeButton})
        button->setFocusPolicy(Qt::NoFocus);
    connect(m_minimizeButton, &QToolButton::clicked, window, &QWidget::showMinimized);
    connect(m_maximizeButton, &QToolButton::clicked, this, &WindowFrame::maximize);
    connect(m_closeButton, &QToolButton::clicked, window, &QWidget::close);

    // Installed last, because the handlers use the buttons, which are null until they are created
    // above.
    window->installEventFilter(this);
}

std::array<CWindowBorder*, 4> WindowFrame::borders() const
{
    return {m_borderTop, m_borderLeft, m_borderRight, m_borderBottom};
}

void WindowFrame::limitSize()
{
    const QScreen* screen = m_window->screen();
    // One short side is enough: a screen of 1366 by 600 counts as small because of its height.
    const bool small = screen->size().width() <= kSmallScreen.width()
                       || screen->size().height() <= kSmallScreen.height();
    m_window->setMinimumSize(small ? kMinimumSizeOnSmallScreen : kMinimumSize);
    // The available area spans all the screens of the desktop, so the window can be stretched
    // across them. expandedTo() keeps the maximum from falling below the minimum.
    m_window->setMaximumSize(screen->availableVirtualSize().expandedTo(m_window->minimumSize()));
}

bool WindowFrame::eventFilter(QObject*, QEvent* event)
{
    // Painting from the filter works because the Paint event is being delivered at that time; the
    // window's own handler runs afterwards and draws on top.
    if (event->type() == QEvent::Paint)
        paint();
    else if (event->type() == QEvent::Resize)
        placeTitleButtons();
    else if (event->type() == QEvent::WindowStateChange)
        showState();
    // The events are only watched, so the window still has to receive them.
    return false;
}

QRect WindowFrame::mirrored(const QRect& area) const
{
    // Unchanged from left to right; otherwise flipped within the window. At a width of 930, the
    // title icon at x = 11 with 16 pixels moves to 930 - 11 - 16 = 903.
    return QStyle::visualRect(m_window->layoutDirection(), m_window->rect(), area);
}

void WindowFrame::paint()
{
    QPainter painter(m_window);
    m_framePixmaps.paint(&painter, m_window->size(), m_extraTop);
    painter.drawPixmap(mirrored(kTitleIcon),
                       CThemeHelper::pixmap(CTheme::ApplicationIcon, CTheme::Small));
    paintTitle(painter);
}

void WindowFrame::paintTitle(QPainter& painter)
{
    const QString title = m_window->windowTitle();
    painter.setFont(titleFont(title));
    // A box as wide as the text lets mirrored() find the left end of the title: 100 pixels of text
    // in a window of 930 start at 36, or at 930 - 36 - 100 = 794 when mirrored.
    const QSize line(painter.fontMetrics().horizontalAdvance(title), 1);
    const QPoint start = mirrored({kTitleBaseline, line}).topLeft();

    // The mirroring is already in `start`, so the text itself is laid out from left to right.
    painter.setLayoutDirection(Qt::LeftToRight);
    // The half-transparent shadow, one pixel to the left and below, has to be drawn before the
    // white text that covers it.
    painter.setPen(QColor(0, 0, 0, 128));
    painter.drawText(start + QPoint(-1, 1), title);
    painter.setPen(Qt::white);
    painter.drawText(start, title);
}

void WindowFrame::placeTitleButtons()
{
    placeSizeGrip();
    for (CWindowBorder* border : borders())
        border->followParent();

    // Runs inwards from the right edge, so the order of the list is close, maximize, minimize. In
    // a window of 930 with buttons 20 wide, they start at 895, 875 and 855.
    int x = m_window->width() - kButtonMargin;
    for (QToolButton* button : {m_closeButton, m_maximizeButton, m_minimizeButton}) {
        x -= button->width();
        button->setGeometry(mirrored({QPoint(x, 0), button->size()}));
    }
}

void WindowFrame::placeSizeGrip()
{
    QRect grip = m_sizeGrip->rect();
    grip.moveBottomRight(m_window->rect().bottomRight() - QPoint(1, 2));
    m_sizeGrip->setGeometry(mirrored(grip));
}

void WindowFrame::showState()
{
    // A maximized or full-screen window has no edge to pull, so the grip and the strips are
    // hidden.
    const bool resizable = !isMaximized() && !isFullScreen();
    m_sizeGrip->setVisible(resizable);
    for (CWindowBorder* border : borders())
        border->setVisible(resizable);

    if (isMaximized())
        styleRestoreButton(m_maximizeButton);
    else
        styleMaximizeButton(m_maximizeButton);
}

void WindowFrame::maximize()
{
    // Flips the maximized bit alone, so the same command maximizes and restores, and other state
    // bits survive.
    m_window->setWindowState(m_window->windowState() ^ Qt::WindowMaximized);
}

void WindowFrame::menuBarMousePressEvent(QMouseEvent* event)
{
    // Ends a drag whose release never arrived before a new one can begin.
    m_drag.end();
    pressTitle(*event);
}

void WindowFrame::menuBarMouseMoveEvent(QMouseEvent* event)
{
    m_drag.follow(*event);
}

void WindowFrame::menuBarMouseReleaseEvent(QMouseEvent*)
{
    m_drag.end();
}

void WindowFrame::menuBarMouseDoubleClickEvent(QMouseEvent* event)
{
    m_drag.end();
    if (event->button() == Qt::LeftButton)
        maximize();
}

void WindowFrame::pressTitle(const QMouseEvent& event)
{
    const QPoint pointer = event.globalPosition().toPoint();
    // Keeps the 70 pixels of the title buttons out of the drag area: at a width of 930 it covers x
    // from 0 to 859, or the right-hand part when mirrored. Positions in the menu bar are used as
    // window positions, so the bar must start at the window's top left corner.
    const QRect dragArea = mirrored(m_window->rect().adjusted(0, 0, -kButtonAreaWidth, 0));

    if (mirrored(kTitleIcon).contains(event.pos()))
        showSystemMenu(pointer);
    else if (!isMaximized() && event.button() == Qt::LeftButton && dragArea.contains(event.pos()))
        m_drag.begin(m_window, pointer);
}

void WindowFrame::showSystemMenu(QPoint globalPosition)
{
    auto* menu = new QMenu(m_window);
    // popup() returns at once, so the menu cannot live on the stack; it deletes itself when it
    // closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The context given here must equal the one in the QT_TRANSLATE_NOOP marks below, or the
    // translations are not found.
    const auto add = [&](const char* text, bool enabled, auto command) {
        menu->addAction(QCoreApplication::translate("System Menu text", text), this, command)
            ->setEnabled(enabled);
    };
    QWindow* handle = m_window->windowHandle();

    add(QT_TRANSLATE_NOOP("System Menu text", "&Restore"), isMaximized(), &WindowFrame::maximize);
    add(QT_TRANSLATE_NOOP("System Menu text", "&Move"), !isMaximized(),
        [handle] { handle->startSystemMove(); });
    add(QT_TRANSLATE_NOOP("System Menu text", "&Size"), !isMaximized(),
        [handle] { handle->startSystemResize(Qt::RightEdge | Qt::BottomEdge); });
    add(QT_TRANSLATE_NOOP("System Menu text", "Mi&nimize"), true,
        [this] { m_window->showMinimized(); });
    add(QT_TRANSLATE_NOOP("System Menu text", "Ma&ximize"), !isMaximized(), &WindowFrame::maximize);
    menu->addSeparator();
    // Text after the tab is shown in the shortcut column; it does not register a shortcut.
    menu->addAction(QObject::tr("Close") + "\tAlt+F4", m_window, &QWidget::close);
    menu->popup(globalPosition);
}

void WindowFrame::enterFullScreen(const QList<QWidget*>& surroundings)
{
    QLayout* contents = m_window->centralWidget()->layout();
    const QList<QWidget*> titleArea = {m_window->menuBar(), m_minimizeButton, m_maximizeButton,
                                       m_closeButton};
    // Everything is saved before m_fullScreen is set, because normalGeometry() and isMaximized()
    // return the saved values from then on. Each call needs its leaveFullScreen() before the next,
    // or the emptied margins would be saved as the old ones.
    m_savedGeometry = normalGeometry();
    m_wasMaximized = isMaximized();
    m_savedMaximumSize = m_window->maximumSize();
    m_savedMargins = contents->contentsMargins();
    m_hiddenInFullScreen = surroundings + titleArea;
    m_fullScreen = true;

    for (QWidget* widget : std::as_const(m_hiddenInFullScreen))
        widget->hide();
    contents->setContentsMargins({});
    // The usual maximum leaves out space such as the taskbar's, so it could keep the window from
    // covering the screen.
    m_window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    m_window->setWindowState(m_window->windowState() | Qt::WindowFullScreen);
}

void WindowFrame::leaveFullScreen()
{
    // Cleared before the state changes, because showState() reads it when the change is reported
    // and would otherwise keep the grip and the strips hidden.
    m_fullScreen = false;
    m_window->setWindowState(m_wasMaximized ? Qt::WindowMaximized : Qt::WindowNoState);
    m_window->setMaximumSize(m_savedMaximumSize);
    m_window->centralWidget()->layout()->setContentsMargins(m_savedMargins);
    // The list is emptied as it is read. show() is unconditional, so a widget that was already
    // hidden when it was passed in comes back visible.
    for (QWidget* widget : std::exchange(m_hiddenInFullScreen, {}))
        widget->show();
}

QRect WindowFrame::normalGeometry() const
{
    if (m_fullScreen)
        return m_savedGeometry;
    const QRect normal = m_window->normalGeometry();
    // The system's normal geometry counts only while maximized and if it is valid; otherwise the
    // present geometry is the answer.
    return isMaximized() && normal.isValid() ? normal : m_window->geometry();
}

bool WindowFrame::isMaximized() const
{
    // In full screen this tells what the window will return to, so the maximize button keeps its
    // look meanwhile.
    return m_fullScreen ? m_wasMaximized : m_window->isMaximized();
}

} // namespace flickwell
