/*
 * Lets QFrame paint first and then lays the panel over it, as one stretched picture or as three
 * pieces along the mode's axis.
 */
#include "flickwell/widgets/frame.h"

#include <QPainter>

namespace flickwell {

CFrame::CFrame(QWidget* parent)
    : QFrame(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CFrame::setPanelPixmaps(const QPixmap& first, const QPixmap& middle, const QPixmap& last)
{
    m_pieces = {first, middle, last};
}

void CFrame::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    // This mode uses just the middle pixmap.
    if (m_mode == Stretched)
        painter.drawPixmap(rect(), m_pieces.middle);
    else if (m_mode != NoPanel)
        m_pieces.paint(&painter, rect(), m_mode == ThreeVertical ? Qt::Vertical : Qt::Horizontal);
}

} // namespace flickwell
