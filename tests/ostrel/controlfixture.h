#pragma once

// What the skinned controls' tests share: the test theme of flat colours, a skinned parent of
// one colour that records the commands it receives, and probes of a widget's picture.

#include "skinfixture.h"

#include "ostrel/skin/zeltwindow.h"

#include <QImage>
#include <QWidget>

#include <memory>
#include <vector>

namespace ostreltest {

/// A skinned window of one colour (0x00RRGGBB), or of two side by side, whose buffer its skinned
/// children take their background from.
class SolidBackground
{
public:
    explicit SolidBackground(QWidget* widget, QRgb colour = 0x00373737);
    /// `left` left of the column `split`, `right` from there on.
    SolidBackground(QWidget* widget, QRgb left, QRgb right, int split);
    ~SolidBackground();

private:
    struct Skin;
    struct Window;
    std::unique_ptr<Skin> m_skin;
    std::unique_ptr<Window> m_window;
};

/// A parent that records the commands (wParam) posted or sent to it.
class CommandSink : public QWidget
{
public:
    std::vector<std::uint64_t> commands;

protected:
    bool event(QEvent* event) override;
};

/// The picture of the widget as it paints itself now, 0x00RRGGBB per pixel.
QRgb pixelOf(QWidget* widget, QPoint point);
QImage pictureOf(QWidget* widget);
/// How a theme's opaque picture of that colour shows: its mask weighs it by 255 / 256.
QRgb shown(QRgb colour);
/// The smallest rectangle of pixels that differ from the colour.
QRect partNotOf(const QImage& picture, QRgb colour);

class ControlTest : public SkinTest
{
protected:
    void SetUp() override;
    void TearDown() override;
    /// Makes the theme of flat colours, or another test theme, the theme and the resource module.
    void useTheme(const QString& theme);

    CommandSink parent;
};

} // namespace ostreltest
