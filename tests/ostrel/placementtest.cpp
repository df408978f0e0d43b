// A skinned window mirrors the children it places and their drawing from its own direction, so
// that a control written left to right needs nothing of its own to stand mirrored.

#include "controlfixture.h"

#include "ostrel/skin/placement.h"
#include "ostrel/skin/zeltwindow.h"

#include <QPainter>

using namespace ostrel;
using namespace ostreltest;

namespace {

constexpr QRgb kMark = 0xC00000;
constexpr QRgb kField = 0xFFFFFF;

/// A skin that knows nothing of direction: a field with a mark at its left end.
struct MarkAtTheLeft
{
    bool IsValid() const { return true; }
    void Draw(CZeltWindow*, CZeltGraphics* graphics, int width, int height)
    {
        QPainter& painter = graphics->painter();
        painter.fillRect(0, 0, width, height, QColor::fromRgb(kField));
        painter.fillRect(0, 0, 6, height, QColor::fromRgb(kMark));
    }
};

class PlainControl : public CZeltWindowImpl<MarkAtTheLeft>
{
};

class Placement : public ControlTest
{
protected:
    QWidget* addControl()
    {
        control.SetSkin(&skin);
        return control.Create(QStringLiteral("Static"), &parent, QRect(10, 20, 40, 16), {}, 7,
                              kVisible);
    }

    static constexpr std::uint32_t kVisible = 0x10000000;
    MarkAtTheLeft skin;
    PlainControl control;
};

TEST_F(Placement, AChildOfARightToLeftWindowStandsAndDrawsMirroredWithoutATestOfItsOwn)
{
    parent.resize(200, 100);
    parent.setLayoutDirection(Qt::RightToLeft);
    QWidget* widget = addControl();
    ASSERT_TRUE(widget);
    EXPECT_EQ(widget->geometry(), QRect(200 - 10 - 40, 20, 40, 16)) << "placed from the right";
    EXPECT_EQ(childGeometry(widget), QRect(10, 20, 40, 16)) << "as it was given";
    EXPECT_EQ(pixelOf(widget, {39, 8}), kMark) << "its left end drawn at the right";
    EXPECT_EQ(pixelOf(widget, {2, 8}), kField);

    resizeChild(widget, QSize(60, 16));
    EXPECT_EQ(widget->geometry().right(), 200 - 10 - 1) << "a new size keeps the leading edge";
}

TEST_F(Placement, ALeftToRightWindowPlacesAndDrawsAsGiven)
{
    parent.resize(200, 100);
    QWidget* widget = addControl();
    ASSERT_TRUE(widget);
    EXPECT_EQ(widget->geometry(), QRect(10, 20, 40, 16));
    EXPECT_EQ(pixelOf(widget, {2, 8}), kMark);
    EXPECT_EQ(pixelOf(widget, {39, 8}), kField);
    resizeChild(widget, QSize(60, 16));
    EXPECT_EQ(widget->geometry(), QRect(10, 20, 60, 16));
}

} // namespace
