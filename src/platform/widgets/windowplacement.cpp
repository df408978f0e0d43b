#include "platform/widgets/windowplacement.h"

#include "platform/widgets/captiondrag.h"

#include <QEvent>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <algorithm>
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
        if (watched != parent())
            return false;
        auto& window = *static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Show && !event->spontaneous())
            place(window);
        else if (event->type() == QEvent::ShowToParent && std::exchange(m_placed, false))
            window.setAttribute(Qt::WA_Moved, false);
        return false;
    }

private:
    void place(QWidget& window)
    {
        if (!window.isWindow() || window.testAttribute(Qt::WA_Moved))
            return;
        // Placed now, the window counts as moved, so the toolkit's own centring leaves it.
        centreOverOwner(window);
        m_placed = window.testAttribute(Qt::WA_Moved);
    }

    /// The window showing now was placed here, not by its caller.
    bool m_placed = false;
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
