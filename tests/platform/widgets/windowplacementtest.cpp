#include "platform/widgets/windowplacement.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

/// A frameless owner and a dialog over it, neither shown: both are measured as they are.
class WindowPlacementTest : public testing::Test
{
protected:
    WindowPlacementTest()
        : area(QGuiApplication::primaryScreen()->availableGeometry())
        , dialog(&owner, Qt::Dialog | Qt::FramelessWindowHint)
    {
        owner.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    }

    QPoint placed(const QRect& ownerGeometry, const QSize& dialogSize)
    {
        owner.setGeometry(ownerGeometry);
        dialog.resize(dialogSize);
        platform::centreOverOwner(dialog);
        return dialog.pos();
    }

    const QRect area;
    QWidget owner;
    QWidget dialog;
};

} // namespace

TEST_F(WindowPlacementTest, CentresOverTheOwnerWithoutAGuessedFrame)
{
    EXPECT_EQ(placed(QRect(area.topLeft() + QPoint(200, 150), QSize(400, 300)), QSize(200, 100)),
              area.topLeft() + QPoint(300, 250));
}

TEST_F(WindowPlacementTest, KeepsTheWindowInsideTheScreensArea)
{
    const QSize size(300, 200);
    const struct
    {
        QPoint ownerAt;
        QSize ownerSize;
        QPoint expected;
    } cases[] = {
        // An owner in the top-left corner, smaller than the dialog.
        {{0, 0}, {100, 80}, {0, 0}},
        // The dialog taller than its owner, which stands near the top.
        {{100, 20}, {300, 100}, {100, 0}},
        // An owner in the bottom-right corner.
        {{area.width() - 100, area.height() - 80},
         {100, 80},
         {area.width() - 300, area.height() - 200}},
    };
    for (const auto& one : cases)
        EXPECT_EQ(placed(QRect(area.topLeft() + one.ownerAt, one.ownerSize), size),
                  area.topLeft() + one.expected)
            << "owner at " << one.ownerAt.x() << "," << one.ownerAt.y();
}

TEST_F(WindowPlacementTest, AWindowWithoutOwnerGoesToTheMiddleOfTheScreen)
{
    QWidget alone(nullptr, Qt::Window | Qt::FramelessWindowHint);
    alone.resize(200, 100);
    platform::centreOverOwner(alone);
    EXPECT_EQ(alone.geometry().center(), area.center());

    // Larger than the area: its top-left corner stays in it.
    alone.resize(area.width() + 50, area.height() + 50);
    platform::centreOverOwner(alone);
    EXPECT_EQ(alone.pos(), area.topLeft());
}
