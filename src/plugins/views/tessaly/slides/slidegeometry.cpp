/*
 * Computes the rectangles of a slide card from plain numbers and keeps no state. Place works
 * relative to the content area, as the regions do, and shifts media and text into slide
 * coordinates only at its end. Fit builds on HeightForWidth to keep a slide's proportion.
 */
#include "tessaly/slides/slidegeometry.h"

#include <algorithm>
#include <cmath>

namespace {

/// Scales the media into `box`, whose own frame `frame` lies around it, and centres it in `region`.
QRect placeMedia(QSize media, const QRect& region, int frame, bool fill)
{
    // With a 100 × 100 region, a frame of 1 and media of 200 × 100, the box is 98 × 98, the media
    // scales to 98 × 49, and with its frame it is 100 × 51, placed 24 below the region's top.
    const QRect box = region.adjusted(frame, frame, -frame, -frame);
    media = fill ? box.size() : media.scaled(box.size(), Qt::KeepAspectRatio);
    media += QSize(2 * frame, 2 * frame);
    const QPoint position(region.left() + (region.width() - media.width()) / 2,
                          region.top() + (region.height() - media.height()) / 2);
    return {position, media};
}

/// The largest room of `area` above, below, left or right of `taken`.
QRect besides(const QRect& area, const QRect& taken)
{
    // QRect's right() and bottom() lie on the last pixel inside, hence the + 1. With 300 × 120
    // taken at the top of a 300 × 200 area, the room below starts at 120 and is 199 - 119 = 80
    // high; the others are empty, so it wins.
    const QRect rooms[] = {
        QRect(area.left(), area.top(), area.width(), taken.top() - area.top()),
        QRect(area.left(), taken.bottom() + 1, area.width(), area.bottom() - taken.bottom()),
        QRect(area.left(), area.top(), taken.left() - area.left(), area.height()),
        QRect(taken.right() + 1, area.top(), area.right() - taken.right(), area.height()),
    };
    const auto size = [](const QRect& room) {
        // Negative sides count as empty, and qint64 keeps the product from overflowing int.
        return room.isEmpty() ? 0 : qint64(room.width()) * room.height();
    };
    // On a tie max_element keeps the first room, in the order above, below, left, right.
    return *std::max_element(std::begin(rooms), std::end(rooms),
                             [&](const QRect& a, const QRect& b) { return size(a) < size(b); });
}

} // namespace

int SlideGeometry::HeightForWidth(int width, std::optional<float> aspectRatio)
{
    // The negated test catches NaN as well as zero and negative ratios.
    if (!aspectRatio || !(*aspectRatio > 0))
        return width;
    // Width 330 at ratio 1.5: 49 fixed plus 300 / 1.5 = 200 gives 249.
    const int fixed = kTitleMargin + kTitleHeight + kTitleGap + kContentBottomMargin;
    const float content = float(width - 2 * kContentMargin) / *aspectRatio;
    return fixed + int(std::trunc(content));
}

QRect SlideGeometry::Fit(const QRect& area, std::optional<float> aspectRatio)
{
    if (!aspectRatio)
        return area;
    // An area of 330 × 500 at ratio 1.5 keeps 330 × 249 and moves it down by 125.
    const QSize natural(area.width(), HeightForWidth(area.width(), aspectRatio));
    const QSize size = natural.scaled(area.size(), Qt::KeepAspectRatio);
    QRect fitted(area.topLeft(), size);
    if (size.width() < area.width())
        fitted.moveLeft(area.left() + (area.width() - size.width()) / 2);
    if (size.height() < area.height())
        fitted.moveTop(area.top() + (area.height() - size.height()) / 2);
    return fitted;
}

QRect SlideGeometry::ContentArea(const QSize& slideSize)
{
    // Below the title row's bottom edge and the gap.
    const int top = kTitleMargin + kTitleHeight - 1 + kTitleGap;
    return {kContentMargin, top, slideSize.width() - 2 * kContentMargin,
            slideSize.height() - top - kContentBottomMargin};
}

SlideGeometry::Placement SlideGeometry::Place(const Content& content)
{
    Placement placement;
    const QSize slide = content.slideSize;
    placement.title =
        QRect(kTitleMargin, kTitleMargin, slide.width() - 2 * kTitleMargin, kTitleHeight);
    placement.content = ContentArea(slide);
    const QRect area(QPoint(0, 0), placement.content.size());

    // Media or text that no region of the presentation places takes the room beside the other,
    // or the standard layout's half, the picture above the text, so that it is shown whole.
    const QRect upper(0, 0, area.width(), area.height() / 2);
    // The lower half takes the odd row: 201 splits into 100 and 101.
    const QRect lower(0, upper.height(), area.width(), area.height() - upper.height());
    const QRect imageRegion = content.imageRegion.value_or(
        content.textRegion ? besides(area, *content.textRegion) : upper);
    const QRect textRegion = content.textRegion.value_or(
        content.imageRegion ? besides(area, *content.imageRegion) : lower);

    QRect media;
    if (content.mediaShown) {
        media.setSize(content.mediaSize);
        if (!content.mediaSize.isEmpty()) {
            // Media without text gets the whole content area, whatever its region; text without
            // media does the same below.
            const QRect region = content.textShown ? imageRegion : area;
            media = placeMedia(content.mediaSize, region, content.mediaFrameWidth,
                               content.imageRegion && content.imageRegionFills);
        }
    }

    QRect text;
    if (content.textShown)
        text = content.mediaShown ? textRegion : area;

    const QPoint origin = placement.content.topLeft();
    placement.media = media.translated(origin);
    placement.text = text.translated(origin);
    return placement;
}
