#include "platform/widgets/windowplacement.h"

#include "platform/widgets/captiondrag.h"

#include <QEvent>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>

namespace platform {

namespace {

/// The start of a span of `length` centred on `over`, kept inside `area` from its start on.
int centredStart(int overStart, int overLength, int length, int areaStart, int areaLength)
{
    const int centred = overStart + (overLength - length) / 2;
    return std::max(std::min(centred, areaStart + areaLength - length), areaStart);
}

/// How often, and for how long after a report that moved a window as it showed, the screen is
/// asked where the window stands: the window manager puts its frame in place in its own time.
constexpr std::chrono::milliseconds kScreenAskedEvery{50};
constexpr int kScreenAskedTimes = 40;

template<typename Reply>
using XReply = std::unique_ptr<Reply, decltype(&std::free)>;

/// What the X server shows of a window now.
struct Screen
{
    /// The top-left corner of the window's own area.
    QPoint areaAt;
    /// Whether a button of the pointer is held, wherever the pointer is.
    bool buttonHeld = false;
};

/// Nothing where the program draws on no X server.
std::optional<Screen> askedScreen(const QWidget& window)
{
    const auto* x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    const QWindow* native = window.windowHandle();
    if (!x11 || !native)
        return std::nullopt;
    xcb_connection_t* connection = x11->connection();
    const auto id = xcb_window_t(native->winId());
    const XReply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr), &std::free);
    if (!geometry)
        return std::nullopt;
    const XReply<xcb_translate_coordinates_reply_t> origin(
        xcb_translate_coordinates_reply(
            connection, xcb_translate_coordinates(connection, id, geometry->root, 0, 0), nullptr),
        &std::free);
    const XReply<xcb_query_pointer_reply_t> pointer(
        xcb_query_pointer_reply(connection, xcb_query_pointer(connection, id), nullptr),
        &std::free);
    if (!origin || !pointer)
        return std::nullopt;
    constexpr std::uint16_t kButtons = XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3
                                       | XCB_BUTTON_MASK_4 | XCB_BUTTON_MASK_5;
    return Screen{QPoint(origin->dst_x, origin->dst_y), (pointer->mask & kButtons) != 0};
}

/// Watches one window's showing and places it while nothing else has.
class OwnerCentring : public QObject
{
public:
    explicit OwnerCentring(QWidget& window)
        : QObject(&window)
    {
        window.installEventFilter(this);
        m_askScreen.setInterval(kScreenAskedEvery);
        connect(&m_askScreen, &QTimer::timeout, this, [this, &window] { askScreen(window); });
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto& window = *static_cast<QWidget*>(parent());
        if (watched != &window) {
            if (watched == window.windowHandle() && isInput(event->type())) {
                m_shownAt.reset();
                m_askScreen.stop();
            }
            return false;
        }
        switch (event->type()) {
        case QEvent::Show:
            if (!event->spontaneous())
                place(window);
            break;
        case QEvent::ShowToParent:
            if (std::exchange(m_placed, false))
                window.setAttribute(Qt::WA_Moved, false);
            break;
        case QEvent::Resize:
            if (!event->spontaneous())
                placeAgain(window);
            break;
        case QEvent::Move:
            // A window that the program moves itself goes where it was sent.
            if (!event->spontaneous())
                m_askScreen.stop();
            keepPlace(window, event->spontaneous());
            break;
        case QEvent::Hide:
            m_centredAt.reset();
            m_shownAt.reset();
            m_askScreen.stop();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void place(QWidget& window)
    {
        m_centredAt.reset();
        m_shownAt.reset();
        m_askScreen.stop();
        if (!window.isWindow() || window.testAttribute(Qt::WA_Moved))
            return;
        // Placed now, the window counts as moved, so the toolkit's own centring leaves it.
        centreOverOwner(window);
        m_placed = window.testAttribute(Qt::WA_Moved);
        if (m_placed) {
            m_centredAt = window.pos();
            m_shownAt = window.pos();
            if (QWindow* native = window.windowHandle())
                native->installEventFilter(this);
        }
    }

    /// A press of a key or of a mouse button in the window: the user has seen it where it is.
    static bool isInput(QEvent::Type type)
    {
        return type == QEvent::KeyPress || type == QEvent::MouseButtonPress
               || type == QEvent::NonClientAreaMouseButtonPress;
    }

    /// Keeps the toolkit's idea of where the window is in line with the screen's. As the window
    /// manager frames a window that shows again, the toolkit may read the window's place while
    /// the new frame still stands in its corner of the screen, and then hears of no other place:
    /// it would take the window for one there while the screen shows it where it was put. After
    /// the first report of a showing that puts the window elsewhere, before the program has moved
    /// it itself or the user has pressed a key or a button in it, the screen is asked where the
    /// window stands; once it shows the window in its place while the toolkit believes otherwise,
    /// the window is moved there, where it already is, and both say the same. A window that the
    /// user moved through the window manager, by keys or by dragging, stands where the toolkit
    /// heard it go, and stays there.
    void keepPlace(QWidget& window, bool reported)
    {
        if (!m_shownAt || window.pos() == *m_shownAt)
            return;
        m_placeShown = *std::exchange(m_shownAt, std::nullopt);
        if (reported && window.windowState() == Qt::WindowNoState) {
            m_timesAsked = 0;
            m_askScreen.start();
        }
    }

    void askScreen(QWidget& window)
    {
        if (++m_timesAsked >= kScreenAskedTimes)
            m_askScreen.stop();
        const QPoint believed = window.pos();
        if (believed == m_placeShown || window.windowState() != Qt::WindowNoState) {
            m_askScreen.stop();
            return;
        }
        // While the user drags the window, it is where the drag has taken it.
        const std::optional<Screen> screen = askedScreen(window);
        if (!screen || screen->buttonHeld)
            return;
        // The screen tells where the window's own area stands, inside any frame of its own.
        const QPoint areaInFrame = window.geometry().topLeft() - believed;
        if (screen->areaAt == m_placeShown + areaInFrame) {
            m_askScreen.stop();
            m_centredAt.reset();
            window.move(m_placeShown);
        }
    }

    /// A window that sizes itself as it opens, before it is seen, is centred at the size it
    /// takes, as long as nothing else has moved it.
    void placeAgain(QWidget& window)
    {
        const QWindow* native = window.windowHandle();
        if (!m_centredAt || window.pos() != *m_centredAt || !native || native->isExposed())
            return;
        centreOverOwner(window);
        m_centredAt = window.pos();
        m_shownAt = window.pos();
    }

    /// The window showing now was placed here, not by its caller.
    bool m_placed = false;
    /// Where it was centred, until it is seen.
    std::optional<QPoint> m_centredAt;
    /// Where it was put as it showed, until it moves for the first time.
    std::optional<QPoint> m_shownAt;
    /// Where it was put as it showed, while the screen is asked whether it stands there.
    QPoint m_placeShown;
    QTimer m_askScreen;
    int m_timesAsked = 0;
};

} // namespace

void centreOverOwner(QWidget& window)
{
    if (!canPlaceWindows())
        return;
    const QWidget* owner = window.parentWidget() ? window.parentWidget()->window() : nullptr;
    const QScreen* screen = owner ? owner->screen() : window.screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect over = owner ? owner->frameGeometry() : area;
    const QSize size = window.size();
    window.move(centredStart(over.x(), over.width(), size.width(), area.x(), area.width()),
                centredStart(over.y(), over.height(), size.height(), area.y(), area.height()));
}

void centreOverOwnerWhenShown(QWidget& window)
{
    new OwnerCentring(window);
}

} // namespace platform
