/*
 * Checks the arithmetic that lays out a slide, without making a widget. Heights follow from a
 * width and the presentation's proportion, and media and text are placed by their regions within
 * the content area.
 */
#include "tessaly/slides/slidegeometry.h"

#include <gtest/gtest.h>

namespace {

/// A slide of 270 × 239 has a content area of 240 × 191 at (15, 38).
SlideGeometry::Content slideOf(QSize size)
{
    SlideGeometry::Content content;
    content.slideSize = size;
    return content;
}

} // namespace

TEST(SlideGeometry, KeepsThePresentationsProportion)
{
    // Without a proportion the slide is square.
    EXPECT_EQ(SlideGeometry::HeightForWidth(200, std::nullopt), 200);
    // The proportion is width over height. 270 less 30 for the sides leaves 240, and 240 / 0.75 =
    // 320; the 49 is the height around the content.
    EXPECT_EQ(SlideGeometry::HeightForWidth(270, 240.0F / 320.0F), 49 + 320);
    // 70 / 1.333 = 52.5, which counts as 52.
    EXPECT_EQ(SlideGeometry::HeightForWidth(100, 320.0F / 240.0F), 49 + 52);

    EXPECT_EQ(SlideGeometry::Fit(QRect(0, 0, 500, 300), std::nullopt), QRect(0, 0, 500, 300));
    // At the full width of 500 the slide would need about 470 / 1.333 + 49 = 401 rows. Only 300
    // exist, so the height limits it and the spare width is split between both sides.
    const QRect fitted = SlideGeometry::Fit(QRect(10, 10, 500, 300), 320.0F / 240.0F);
    EXPECT_EQ(fitted.height(), 300);
    EXPECT_EQ(fitted.left(), 10 + (500 - fitted.width()) / 2);
    EXPECT_EQ(fitted.top(), 10);
}

TEST(SlideGeometry, PlacesMediaAndTextByTheirRegions)
{
    SlideGeometry::Content content = slideOf({270, 239});
    content.textShown = true;
    content.textRegion = QRect(0, 0, 240, 95);
    const SlideGeometry::Placement textOnly = SlideGeometry::Place(content);
    EXPECT_EQ(textOnly.title, QRect(4, 4, 262, 20));
    EXPECT_EQ(textOnly.content, QRect(15, 38, 240, 191));
    // Text alone takes the whole content area, though its region is only 95 high.
    EXPECT_EQ(textOnly.text, QRect(15, 38, 240, 191));

    content.mediaShown = true;
    content.mediaSize = QSize(100, 50);
    content.mediaFrameWidth = 1;
    // A picture that no region places is shown whole in the room below the text.
    const SlideGeometry::Placement noImageRegion = SlideGeometry::Place(content);
    // The room starts at 38 + 95 = 133 and is 191 - 95 = 96 high. Less the frame, 94 rows take a
    // 2:1 picture 188 wide, so 190 with its frame, centred at 15 + (240 - 190) / 2 = 40.
    EXPECT_EQ(noImageRegion.media, QRect(40, 133, 190, 96));
    EXPECT_EQ(noImageRegion.text, QRect(15, 38, 240, 95));

    content.imageRegion = QRect(0, 96, 240, 95);
    const SlideGeometry::Placement meet = SlideGeometry::Place(content);
    // The region's 95 rows less the frame leave 93, and twice that is 186 wide.
    EXPECT_EQ(meet.media.size(), QSize(186 + 2, 93 + 2));
    EXPECT_EQ(meet.media.center().x(), QRect(15, 134, 240, 95).center().x());
    content.imageRegionFills = true;
    // When filling, the frame takes the region exactly and the picture's proportion no longer
    // counts.
    EXPECT_EQ(SlideGeometry::Place(content).media, QRect(15, 134, 240, 95));
}

// An empty media size gives an empty placement even where a region reserves space.
TEST(SlideGeometry, GivesAVideoWithoutThumbnailNoRoom)
{
    SlideGeometry::Content content = slideOf({270, 239});
    content.mediaShown = true;
    content.mediaSize = QSize(0, 0);
    content.imageRegion = QRect(0, 0, 240, 95);
    EXPECT_TRUE(SlideGeometry::Place(content).media.size().isEmpty());
}
