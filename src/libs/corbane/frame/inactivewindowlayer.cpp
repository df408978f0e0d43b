/*
 * Shows a translucent sheet over the framed window when that is deactivated, and hides it on
 * activation or when a drag enters the sheet.
 */
#include "corbane/frame/inactivewindowlayer.h"

#include <QPaintEvent>
#include <QPainter>

namespace {

constexpr QColor kVeil(255, 255, 255, 72);

} // namespace

CInactiveWindowLayer::CInactiveWindowLayer(QWidget* framed)
    : QWidget(framed)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Without this, dragEnterEvent would not be called.
    setAcceptDrops(true);
    framed->installEventFilter(this);
}

bool CInactiveWindowLayer::eventFilter(QObject* /*watched*/, QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        hide();
    else if (event->type() == QEvent::WindowDeactivate)
        show();
    return false;
}

void CInactiveWindowLayer::paintEvent(QPaintEvent* event)
{
    QPainter(this).fillRect(event->rect(), kVeil);
}

void CInactiveWindowLayer::dragEnterEvent(QDragEnterEvent* /*event*/)
{
    hide();
}
