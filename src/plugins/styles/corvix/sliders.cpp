/*
 * Draws scroll bars, sliders and range sliders from the theme's pictures. Each starts with the
 * groove and ends with what lies on top, so the order of the calls is what keeps handles and
 * arrows visible. An ordinary slider gets its groove, tick marks, handle and focus rect in that
 * order, while a range slider puts its ranges with their markers between groove and handle. Bars
 * are stretched along one direction only and keep the picture's thickness.
 */
#include "styles/corvix/drawing.h"

#include <QGuiApplication>

namespace corvix {
namespace {

constexpr int kGrooveCap = 4;

/// Stretches `image` along `span` at its own height, with its top at `top`.
void drawBar(const Drawing& drawing, const QPixmap& image, const QRect& span, int top, int cap)
{
    // The top margin takes the picture's full height, which leaves nothing to scale vertically.
    // The caps at both ends stay unstretched.
    drawing.ninePart(image, QRect(span.left(), top, span.width(), image.height()),
                     {cap, image.height(), cap, 0});
}

int centredTop(const QRect& rect, const QPixmap& image)
{
    // A picture higher than the rect starts above it: 26 in 20 gives an offset of -3.
    return rect.top() + (rect.height() - image.height()) / 2;
}

/// Greyed for a disabled slider.
QPixmap inState(const Drawing& drawing, const QStyleOption& option, const QPixmap& image)
{
    // An empty picture is returned as it is, so the style is not asked to grey it.
    if (option.state & QStyle::State_Enabled || image.isNull())
        return image;
    return drawing.style.generatedIconPixmap(QIcon::Disabled, image, &option);
}

void drawHorizontalGroove(const Drawing& drawing, const QStyleOptionSlider& option,
                          const QRect& handle)
{
    const ThemePixmaps& pixmaps = drawing.pixmaps;
    if (drawing.role == "slider.zoom") {
        drawing.painter.drawPixmap(0, 2, inState(drawing, option, pixmaps.zoomMinus));
        drawing.painter.drawPixmap(option.rect.width() - pixmaps.zoomPlus.width(), 0,
                                   inState(drawing, option, pixmaps.zoomPlus));
    } else if (drawing.role == "slider.volume") {
        drawing.painter.drawPixmap(0, 0, pixmaps.volumeIcon);
    }

    QRect span = drawing.partRect(QStyle::CC_Slider, option, QStyle::SC_SliderGroove);
    const int top = centredTop(option.rect, pixmaps.searchSliderGroove);
    // The whole groove is drawn first and its filled part over it.
    drawBar(drawing, inState(drawing, option, pixmaps.searchSliderGroove), span, top, kGrooveCap);

    // The filled part runs from the low end of the groove to the far edge of the handle. With a
    // groove from 0 to 199 and a handle from 90 to 109 it covers 0 to 109, or 90 to 199 in a
    // right-to-left application.
    if (QGuiApplication::isLeftToRight())
        span.setRight(handle.right());
    else
        span.setLeft(handle.left());
    const QPixmap& filled = drawing.role == "videoEditor.slider.volume" ? pixmaps.sliderGrooveActive
                                                                        : pixmaps.zoomSliderActive;
    drawBar(drawing, inState(drawing, option, filled), span, top, 3);
}

void drawVerticalGroove(const Drawing& drawing, const QStyleOptionSlider& option)
{
    // The groove is greyed and then turned, so its width is now the picture's former height. The
    // margins below swap roles in the same way: the left one blocks sideways scaling, and the caps
    // are at top and bottom.
    const QPixmap groove =
        styles::rotatedPixmap(inState(drawing, option, drawing.pixmaps.searchSliderGroove), 90);
    const QRect& rect = option.rect;
    drawing.ninePart(groove,
                     QRect(rect.left() + (rect.width() - groove.width()) / 2, rect.top(),
                           groove.width(), rect.height()),
                     {groove.width(), kGrooveCap, 0, kGrooveCap});
}

int tickInterval(const QStyleOptionSlider& option, int available)
{
    if (option.tickInterval > 0)
        return option.tickInterval;
    const auto position = [&](int value) {
        return QStyle::sliderPositionFromValue(option.minimum, option.maximum, value, available);
    };
    // Single steps under 3 pixels apart are too dense, so page steps are used. For a range of 0 to
    // 100 over 200 pixels, a step of 1 moves 2 pixels and a page step of 10 becomes the interval.
    const bool crowded =
        position(option.minimum + option.singleStep) - position(option.minimum) < 3;
    // The lower bound of 1 matters: with an interval of 0 the loop in drawTicks would not end.
    return std::max(1, crowded ? option.pageStep : option.singleStep);
}

void drawTicks(const Drawing& drawing, const QStyleOptionSlider& option)
{
    const auto metric = [&](QStyle::PixelMetric which) {
        return drawing.style.pixelMetric(which, &option, drawing.widget);
    };
    const int available = metric(QStyle::PM_SliderSpaceAvailable);
    // Half the handle's length, which lines a tick up with the middle of the handle and not with
    // its edge.
    const int fudge = metric(QStyle::PM_SliderLength) / 2;
    const int both = option.tickPosition == QSlider::TicksBothSides ? 1 : 0;
    // With ticks on both sides, each row moves one pixel away from the groove.
    const int above = metric(QStyle::PM_SliderTickmarkOffset) - both - 1;
    const int below =
        metric(QStyle::PM_SliderTickmarkOffset) + both + metric(QStyle::PM_SliderControlThickness);

    const auto tick = [&](int position, int from, int to) {
        if (option.orientation == Qt::Horizontal)
            drawing.line({position, from}, {position, to}, color::kSliderTick);
        else
            drawing.line({from, position}, {to, position}, color::kSliderTick);
    };
    const int interval = tickInterval(option, available);
    // The 64-bit counter can step past a maximum close to the largest int without overflowing.
    // Ticks start at the minimum, so a range of 0 to 10 with an interval of 3 ends at 9 and has no
    // tick at 10.
    for (qint64 value = option.minimum; value <= option.maximum; value += interval) {
        const int length = value == option.minimum || value == option.maximum ? 4 : 3;
        const int position = fudge
                             + QStyle::sliderPositionFromValue(option.minimum, option.maximum,
                                                               int(value), available);
        // Both sides is the two flags combined, so both tests can hold. For a vertical slider,
        // above means left and below means right.
        if (option.tickPosition & QSlider::TicksAbove)
            tick(position, above, above - length);
        if (option.tickPosition & QSlider::TicksBelow)
            tick(position, below, below + length);
    }
}

void drawRange(const Drawing& drawing, const RangeSliderOption& option, int index)
{
    const ThemePixmaps& pixmaps = drawing.pixmaps;
    const bool current = index == option.currentRange;
    const int height = option.rect.height();
    // The end columns are cut off and the bar is drawn a pixel longer at each side than the range.
    const QPixmap segment = styles::croppedPixmap(
        current ? pixmaps.sliderGrooveActive : pixmaps.sliderGroovePassive, 2, 2);
    drawBar(drawing, segment, option.ranges[index].adjusted(-1, 0, 1, 0),
            (height - segment.height()) / 2, 2);

    QPixmap in = pixmaps.videoBarInPoint;
    QPixmap end = pixmaps.videoBarEndPoint;
    const QColor highlight(0, 0, 0, 75);
    // Only the current range can have a marker tinted, and the in marker wins if both are flagged.
    if (current && option.inMarkerHighlighted)
        in = styles::tintPixmap(in, highlight);
    else if (current && option.endMarkerHighlighted)
        end = styles::tintPixmap(end, highlight);

    const int y = (height - in.height()) / 2;
    // The marker lists may be shorter than the list of ranges, so each is checked by itself. With
    // the marker rect's right at 100 and a picture 12 wide, it is drawn from 91 to 102.
    if (index < option.inMarkers.size())
        drawing.painter.drawPixmap(option.inMarkers[index].right() - in.width() + 3, y - 1, in);
    // Its height follows from the in marker's picture; the two are set one pixel above and one
    // below that line.
    if (index < option.endMarkers.size())
        drawing.painter.drawPixmap(option.endMarkers[index].left(), y + 1, end);
}

} // namespace

void drawScrollBar(const Drawing& drawing, const QStyleOptionSlider& option)
{
    const ThemePixmaps& pixmaps = drawing.pixmaps;
    const bool horizontal = option.orientation == Qt::Horizontal;
    drawing.painter.fillRect(option.rect, Qt::white);
    if (horizontal) {
        drawBar(drawing, pixmaps.scrollGrooveH, option.rect, option.rect.top(), 0);
    } else {
        QRect groove = option.rect;
        // The groove is only as wide as its picture; the white fill shows in the rest of the bar.
        groove.setWidth(pixmaps.scrollGrooveV.width());
        drawing.ninePart(pixmaps.scrollGrooveV, directed(option, groove),
                         {groove.width(), 0, 0, 0});
    }

    const QRect slider = drawing.partRect(QStyle::CC_ScrollBar, option, QStyle::SC_ScrollBarSlider);
    // The look is asked for each part, so hovering over an arrow does not light up the slider.
    const Look look = styles::lookOf(option, QStyle::SC_ScrollBarSlider);
    drawing.ninePart((horizontal ? pixmaps.scrollSliderH : pixmaps.scrollSliderV)[look], slider, 4);
    styles::drawCentred(&drawing.painter,
                        (horizontal ? pixmaps.scrollHandleH : pixmaps.scrollHandleV)[look], slider);

    const auto drawButton = [&](QStyle::SubControl part, const StatePixmaps& images) {
        drawing.painter.drawPixmap(drawing.partRect(QStyle::CC_ScrollBar, option, part).topLeft(),
                                   images[styles::lookOf(option, part)]);
    };
    // A horizontal bar is mirrored in a right-to-left layout, so the add-line button is the one at
    // the left and must get the left arrow.
    const bool swapped = horizontal && option.direction == Qt::RightToLeft;
    drawButton(swapped ? QStyle::SC_ScrollBarAddLine : QStyle::SC_ScrollBarSubLine,
               horizontal ? pixmaps.scrollLeftArrow : pixmaps.scrollUpArrow);
    drawButton(swapped ? QStyle::SC_ScrollBarSubLine : QStyle::SC_ScrollBarAddLine,
               horizontal ? pixmaps.scrollRightArrow : pixmaps.scrollDownArrow);
}

void drawSlider(const Drawing& drawing, const QStyleOptionSlider& option)
{
    const QRect handleRect = drawing.partRect(QStyle::CC_Slider, option, QStyle::SC_SliderHandle);
    QPixmap handle = inState(drawing, option, drawing.pixmaps.sliderHandle);
    if (option.orientation == Qt::Horizontal) {
        drawHorizontalGroove(drawing, option, handleRect);
    } else {
        drawVerticalGroove(drawing, option);
        // The handle is greyed before it is turned, in the same order as the vertical groove.
        handle = styles::rotatedPixmap(handle, 90);
    }
    if (option.subControls & QStyle::SC_SliderTickmarks)
        drawTicks(drawing, option);

    if (styles::lookOf(option, QStyle::SC_SliderHandle) != Normal)
        handle = styles::tintPixmap(handle, QColor(0, 0, 0, 12));
    drawing.painter.drawPixmap(handleRect.topLeft(), handle);

    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        // Copies just the fields that all options share, such as state, palette and direction. The
        // rect is replaced next, as the slider's own is larger than the focus area may be.
        focus.QStyleOption::operator=(option);
        focus.rect =
            drawing.style.subElementRect(QStyle::SE_SliderFocusRect, &option, drawing.widget);
        drawing.primitive(QStyle::PE_FrameFocusRect, focus);
    }
}

void drawRangeSlider(const Drawing& drawing, const RangeSliderOption& option)
{
    const QPixmap& groove = drawing.pixmaps.searchSliderGroove;
    drawBar(drawing, groove, option.rect, centredTop(option.rect, groove), kGrooveCap);
    // Later ranges are painted over earlier ones where they overlap.
    for (int index = 0; index < option.ranges.size(); ++index)
        drawRange(drawing, option, index);

    QPixmap handle = drawing.pixmaps.sliderHandle;
    if (option.handleHighlighted)
        handle = styles::tintPixmap(handle, QColor(0, 0, 0, 20));
    // The slider position is used directly as the x of the handle's left edge, so it must already
    // be in pixels.
    drawing.painter.drawPixmap(option.sliderPosition, (option.rect.height() - handle.height()) / 2,
                               handle);
}

} // namespace corvix
