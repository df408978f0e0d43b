#include "tessaly/slides/slidegeometry.h"

#include <cmath>

namespace {

/// Scales the media into `box`, whose own frame `frame` lies around it, and centres it in `region`.
QRect placeMedia(QSize media, const QRect& region, int frame, bool fill)
{
    const QRect box = region.adjusted(frame, frame, -frame, -frame);
    media = fill ? box.size() : media.scaled(box.size(), Qt::KeepAspectRatio);
    media += QSize(2 * frame, 2 * frame);
    const QPoint position(region.left() + (region.width() - media.width()) / 2,
                          region.top() + (region.height() - media.height()) / 2);
    return {position, media};
}

} // namespace

int SlideGeometry::HeightForWidth(int width, std::optional<float> aspectRatio)
{
    if (!aspectRatio || !(*aspectRatio > 0))
        return width;
    const int fixed = kTitleMargin + kTitleHeight + kTitleGap + kContentBottomMargin;
    const float content = float(width - 2 * kContentMargin) / *aspectRatio;
    return fixed + int(std::trunc(content));
}

QRect SlideGeometry::Fit(const QRect& area, std::optional<float> aspectRatio)
{
    if (!aspectRatio)
        return area;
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

    QRect media;
    if (content.mediaShown) {
        media.setSize(content.mediaSize);
        if (content.imageRegion && !content.mediaSize.isEmpty()) {
            const QRect region = content.textShown ? *content.imageRegion : area;
            media = placeMedia(content.mediaSize, region, content.mediaFrameWidth,
                               content.imageRegionFills);
        }
    }

    QRect text;
    if (content.textShown && content.textRegion)
        text = content.mediaShown ? *content.textRegion : area;

    const QPoint origin = placement.content.topLeft();
    placement.media = media.translated(origin);
    placement.text = text.translated(origin);
    return placement;
}
