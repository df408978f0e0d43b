/*
 * Replaces the painting and left-button handling of QSlider. The mouse goes through valueAt() from
 * point to value, and painting goes through travelledPartOf() from position back to pixels, so the
 * two must agree on the indicator's room. Both run upwards when vertical and follow the layout
 * direction when horizontal.
 */
#include "flickwell/widgets/slider.h"

#include "flickwell/theme/themehelper.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace flickwell {

CSlider::CSlider(QWidget* parent)
    : QSlider(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize CSlider::sizeHint() const
{
    return CThemeHelper::pixmap(CTheme::SliderIndicator).size();
}

void CSlider::paintEvent(QPaintEvent*)
{
    int state = orientation() == Qt::Horizontal ? CTheme::Horizontal : CTheme::Vertical;
    if (m_highlighted)
        state |= CTheme::Highlighted;

    QPainter painter(this);
    CThemeHelper::paintElement(CTheme::Slider, state | CTheme::Background, &painter, rect());
    painter.setClipRect(filledRect());
    CThemeHelper::paintElement(CTheme::Slider, state | CTheme::Foreground, &painter, rect());
    // The indicator reaches beyond the filled part and would otherwise be cut off.
    painter.setClipping(false);

    if (m_indicatorVisible) {
        const QPixmap indicator = CThemeHelper::pixmap(CTheme::SliderIndicator);
        painter.drawPixmap(indicatorRect(indicator.size()), indicator);
    }
}

void CSlider::mousePressEvent(QMouseEvent* event)
{
    // With an empty range there is nothing to choose, so the base class gets the event.
    if (event->button() != Qt::LeftButton || maximum() == minimum()) {
        QSlider::mousePressEvent(event);
        return;
    }
    event->accept();
    // With tracking this is the slider's move action, raised before the slider is held down.
    setSliderPosition(valueAt(event->position().toPoint()));
    // Without tracking, setSliderPosition() leaves the value as it was; this makes the pressed
    // position the value.
    if (!hasTracking())
        triggerAction(SliderMove);
    setSliderDown(true);
}

void CSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (!isSliderDown()) {
        QSlider::mouseMoveEvent(event);
        return;
    }
    event->accept();
    setSliderPosition(valueAt(event->position().toPoint()));
}

void CSlider::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing another button during a drag does not end it.
    if (event->button() != Qt::LeftButton || !isSliderDown()) {
        QSlider::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    // Without tracking, the position where the drag ended becomes the value here.
    setSliderDown(false);
}

int CSlider::valueAt(QPoint point) const
{
    const QSize indicator = CThemeHelper::pixmap(CTheme::SliderIndicator).size();
    // The indicator's centre cannot reach the edges. With a width of 210 and an indicator of 10
    // the room is 200, so a press at x = 105 gives 100, the middle of the range. Points beyond the
    // room yield the minimum or maximum.
    const QSize room = size() - indicator;
    if (orientation() == Qt::Vertical)
        return QStyle::sliderValueFromPosition(
            minimum(), maximum(), point.y() - indicator.height() / 2, room.height(), true);
    return QStyle::sliderValueFromPosition(minimum(), maximum(), point.x() - indicator.width() / 2,
                                           room.width(), isRightToLeft());
}

int CSlider::travelledPartOf(int length) const
{
    const int range = maximum() - minimum();
    // Uses the position rather than the value, so the painting follows a drag without tracking.
    // From 20 to 70, position 30 fills 200 * 10 / 50 = 40 pixels of 200.
    return range > 0 ? int(qint64(length) * (sliderPosition() - minimum()) / range) : 0;
}

QRect CSlider::filledRect() const
{
    if (orientation() == Qt::Vertical)
        return rect().adjusted(0, height() - travelledPartOf(height()), 0, 0);
    return QStyle::visualRect(layoutDirection(), rect(),
                              {0, 0, travelledPartOf(width()), height()});
}

QRect CSlider::indicatorRect(QSize indicator) const
{
    // Travel covers just the room left by the indicator, which keeps it inside the widget at both
    // ends; across the slider it is centred.
    const QSize room = size() - indicator;
    if (orientation() == Qt::Vertical)
        return {QPoint(room.width() / 2, room.height() - travelledPartOf(room.height())),
                indicator};
    const QRect area(QPoint(travelledPartOf(room.width()), room.height() / 2), indicator);
    return QStyle::visualRect(layoutDirection(), rect(), area);
}

} // namespace flickwell
