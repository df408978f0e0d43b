/*
 * Reports vertical drags as signed distances and paints a three-line grip. A press stores its
 * height in the bar, and each move is measured against it; the bar does not move itself.
 */
#include "almery/views/separator.h"

#include "styleapi/corvix.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

CSeparator::CSeparator(QWidget* parent)
    : QWidget(parent)
{
    setProperty(corvix::kThemeRole, QStringLiteral("almery.separator"));
}

void CSeparator::mousePressEvent(QMouseEvent* event)
{
    m_pressY = int(event->position().y());
}

void CSeparator::mouseMoveEvent(QMouseEvent* event)
{
    // The position is relative to the bar. Pressed at 4 and dragged to 10 it emits 6; once the bar
    // has followed by 6, the pointer reads 4 again.
    emit Sig_separatorMoved(int(event->position().y()) - m_pressY);
}

void CSeparator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);

    constexpr int kGripHalfWidth = 10;
    constexpr int kLineGap = 3;
    const QPoint centre(width() / 2, height() / 2 - 1);
    painter.setPen(QColor(100, 100, 100));
    // At height 11 the centre is 4, so the lines lie at 1, 4 and 7.
    for (int offset : {-kLineGap, 0, kLineGap}) {
        painter.drawLine(centre.x() - kGripHalfWidth, centre.y() + offset,
                         centre.x() + kGripHalfWidth, centre.y() + offset);
    }
}
