/*
 * Presents a frame from a second thread to a widget that covers a host, checks where the picture
 * lands, then destroys the host first.
 */
#include "corbane/video/videowidget.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(VideoWidget, FitsAFrameFromAnotherThreadAndOutlivesItsHost)
{
    corbane::VideoWidget video;
    auto host = std::make_unique<QWidget>();
    video.cover(host.get());
    host->show();
    host->resize(200, 200);

    const auto image = std::make_shared<QImage>(20, 20, QImage::Format_RGB32);
    image->fill(Qt::red);
    const platform::VideoFrame frame{.pixels = {image, image->constBits()},
                                     .width = 20,
                                     .height = 20,
                                     .bytesPerLine = 80,
                                     .pixelAspect = 2};
    std::jthread([&] { video.present(frame); }).join();

    const QImage shown = host->grab().toImage();
    // Pixels twice as wide as high make the frame 40 by 20 in shape, which fits the host as 200 by
    // 100, centred: red in rows 50 to 149, black above.
    EXPECT_EQ(shown.pixelColor(100, 45), QColor(Qt::black));
    EXPECT_EQ(shown.pixelColor(2, 55), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(197, 145), QColor(Qt::red));

    host.reset();
    video.clear();
    EXPECT_TRUE(video.picture().isNull());
    EXPECT_FALSE(video.isVisible());
}

} // namespace
