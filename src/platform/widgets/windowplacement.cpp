#include "platform/widgets/windowplacement.h"

#include "platform/widgets/captiondrag.h"

#include <QEvent>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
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

/// Watches one window's showing and places it while nothing else has.
class OwnerCentring : public QObject
{
public:
    explicit OwnerCentring(QWidget& window)
        : QObject(&window)
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto& window = *static_cast<QWidget*>(parent());
        if (watched != &window) {
            if (watched == window.windowHandle() && isInput(event->type()))
                m_shownAt.reset();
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
            keepPlace(window, event->spontaneous());
            break;
        case QEvent::Hide:
            m_centredAt.reset();
            m_shownAt.reset();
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
    /// it would take the window for one there while the screen shows it where it was put. Moved
    /// once more to its place, the window is where both say. Only the first such report of a
    /// showing counts, and none after the program has moved the window itself or the user has
    /// pressed a key or a button in it, as a user does before moving it through the window
    /// manager.
    void keepPlace(QWidget& window, bool reported)
    {
        if (!m_shownAt || window.pos() == *m_shownAt)
            return;
        const QPoint place = *std::exchange(m_shownAt, std::nullopt);
        if (reported && window.windowState() == Qt::WindowNoState) {
            m_centredAt.reset();
            window.move(place);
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
