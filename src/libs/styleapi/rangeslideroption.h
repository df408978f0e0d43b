#pragma once

#include <QList>
#include <QRect>
#include <QStyleOptionSlider>

namespace corvix {

/// The option of `CC_RangeSlider`: a bar cut into ranges, each between an in and an end marker.
/// `sliderPosition` is the handle's x in pixels.
struct RangeSliderOption : QStyleOptionSlider
{
    enum StyleOptionVersion { Version = QStyleOptionSlider::Version + 100 };

    RangeSliderOption() { version = Version; }

    QList<QRect> ranges;
    QList<QRect> endMarkers; ///< Per range; the left edge places the marker.
    QList<QRect> inMarkers;  ///< Per range; the right edge places the marker.
    int currentRange = -1;
    bool handleHighlighted = false;
    bool inMarkerHighlighted = false;
    bool endMarkerHighlighted = false;
};

} // namespace corvix
