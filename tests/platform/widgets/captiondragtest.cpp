/*
 * Drives a CaptionDrag with hand-made mouse moves over a window that is never shown, and reads the
 * window's position after each. A drag begins with a window and a global pointer position, follows
 * moves only while the left button is down, and ends by end() or with the deletion of its window.
 */
#include "platform/widgets/captiondrag.h"

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QWidget>

using platform::CaptionDrag;

namespace {

QMouseEvent moveTo(const QPoint& global, Qt::MouseButtons buttons)
{
    return QMouseEvent(QEvent::MouseMove, QPointF(), QPointF(global), Qt::NoButton, buttons,
                       Qt::NoModifier);
}

class CaptionDragTest : public testing::Test
{
protected:
    void SetUp() override { window.move(200, 150); }

    QWidget window;
    CaptionDrag drag;
};

} // namespace

TEST_F(CaptionDragTest, KeepsTheGrabbedPointUnderThePointer)
{
    // SetUp put the window at 200,150, so the grab lies 10,10 inside it; the pointer at 250,190
    // therefore puts the window at 240,180, and at 100,100 puts it at 90,90.
    drag.begin(&window, QPoint(210, 160));
    drag.follow(moveTo(QPoint(250, 190), Qt::LeftButton));
    EXPECT_EQ(window.pos(), QPoint(240, 180));
    drag.follow(moveTo(QPoint(100, 100), Qt::LeftButton | Qt::RightButton));
    EXPECT_EQ(window.pos(), QPoint(90, 90));
    EXPECT_TRUE(drag.isActive());
}

TEST_F(CaptionDragTest, MovesNothingWithoutTheLeftButtonOrADrag)
{
    drag.follow(moveTo(QPoint(250, 190), Qt::LeftButton));
    EXPECT_EQ(window.pos(), QPoint(200, 150)) << "no drag has begun";

    drag.begin(&window, QPoint(210, 160));
    drag.follow(moveTo(QPoint(250, 190), Qt::RightButton));
    EXPECT_EQ(window.pos(), QPoint(200, 150)) << "the left button is up";

    drag.end();
    drag.follow(moveTo(QPoint(250, 190), Qt::LeftButton));
    EXPECT_EQ(window.pos(), QPoint(200, 150)) << "the drag has ended";
    EXPECT_FALSE(drag.isActive());

    drag.begin(nullptr, QPoint(210, 160));
    EXPECT_FALSE(drag.isActive());
}

TEST_F(CaptionDragTest, EndsWhenTheWindowGoes)
{
    auto* dialog = new QWidget;
    drag.begin(dialog, QPoint(0, 0));
    delete dialog;
    EXPECT_FALSE(drag.isActive());
    // The move must not reach the deleted widget.
    drag.follow(moveTo(QPoint(5, 5), Qt::LeftButton));
}
