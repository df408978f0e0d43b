#pragma once

#include <QRect>

#include <optional>

/// Where a slide puts its parts: the arithmetic of the slide card, kept apart from its widgets.
struct SlideGeometry
{
    static constexpr int kTitleMargin = 4;
    static constexpr int kTitleHeight = 20;
    static constexpr int kTitleGap = 15;
    static constexpr int kContentMargin = 15;
    static constexpr int kContentBottomMargin = 10;
    static constexpr int kMinimumWidth = 150;

    /// What the slide knows of its content. Regions are relative to the content area.
    struct Content
    {
        QSize slideSize;
        bool mediaShown = false;
        bool textShown = false;
        /// The frame width of the media frame that is shown.
        int mediaFrameWidth = 0;
        QSize mediaSize;
        std::optional<QRect> imageRegion;
        bool imageRegionFills = false;
        std::optional<QRect> textRegion;
    };

    struct Placement
    {
        QRect title;
        QRect content;
        QRect media;
        QRect text;
    };

    /// The height of a slide of `width` for a presentation of `aspectRatio` (width by height);
    /// square without a presentation.
    static int HeightForWidth(int width, std::optional<float> aspectRatio);
    /// The slide's place in `area`: its proportion kept, centred where it is smaller.
    static QRect Fit(const QRect& area, std::optional<float> aspectRatio);
    static QRect ContentArea(const QSize& slideSize);
    static Placement Place(const Content& content);
};
