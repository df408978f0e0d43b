#include "harvane/mainwindow/captionbar.h"
#include "harvane/mainwindow/captionbarsysmenulabel.h"
#include "harvane/mainwindow/captionbutton.h"
#include "styleapi/qell.h"
#include "support/wait.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace harvane;
using namespace std::chrono_literals;

namespace {

QString role(const QWidget* widget)
{
    return widget->property(qell::kThemeRole).toString();
}

QString mouseLeft(const QWidget* button)
{
    return button->property("mouseLeft").toString();
}

/// Sends a mouse event with the left button held, at a point of the widget.
void moveWithLeftHeld(QWidget* widget, QPoint point)
{
    QMouseEvent move(QEvent::MouseMove, point, widget->mapToGlobal(point), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

/// One mouse event of `type` for the button, as the window system delivers it.
void sendMouse(QWidget* widget, QEvent::Type type, Qt::MouseButton button, QPoint point)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    QMouseEvent event(type, point, widget->mapToGlobal(point), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

/// The system menus that opened, each with the time it took after `since` was started and where.
struct OpenedMenus
{
    explicit OpenedMenus(QMenu* menu)
    {
        // The menu runs its own loop: it is seen, and closed, from a timer.
        QObject::connect(&poll, &QTimer::timeout, menu, [this, menu] {
            if (!menu->isVisible())
                return;
            shown.push_back({since.elapsed(), menu->pos()});
            menu->close();
        });
        poll.start(10);
        since.start();
    }

    struct Opened
    {
        qint64 after;
        QPoint at;
    };
    std::vector<Opened> shown;
    QElapsedTimer since;
    QTimer poll;
};

} // namespace

TEST(CaptionBar, ItsPartsCarryTheRolesAndStatesThatTheStyleSheetSelects)
{
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        QApplication::setLayoutDirection(direction);
        QWidget window;
        QellCaptionBar bar(&window);
        const bool rightToLeft = direction == Qt::RightToLeft;
        EXPECT_EQ(role(bar.buttonClose),
                  rightToLeft ? u"captionBar.closeButtonRTL"_qs : u"captionBar.closeButton"_qs);
        EXPECT_EQ(role(bar.buttonMinimize), rightToLeft ? u"captionBar.minimizeButtonRTL"_qs
                                                        : u"captionBar.minimizeButton"_qs);
        EXPECT_EQ(role(&bar), u"captionBar"_qs);
        EXPECT_EQ(role(bar.appIcon), u"captionBar.appIcon"_qs);
        EXPECT_EQ(role(bar.appLabel), u"captionBar.appLabel"_qs);
        EXPECT_EQ(role(bar.separator), u"captionBar.separator"_qs);
        EXPECT_EQ(role(bar.menuBar), u"genericControl"_qs);
        for (const QWidget* part :
             {static_cast<QWidget*>(&bar), static_cast<QWidget*>(bar.separator),
              static_cast<QWidget*>(bar.buttonClose), static_cast<QWidget*>(bar.buttonMinimize)})
            EXPECT_EQ(part->property("windowStatus").toString(), u"activated"_qs);
        // The menu bar's state has a name of its own.
        EXPECT_EQ(bar.menuBar->property("windowState").toString(), u"activated"_qs);
        EXPECT_FALSE(bar.menuBar->property("windowStatus").isValid());
        EXPECT_FALSE(bar.appLabel->text().contains(u"%1"_qs));
        EXPECT_EQ(bar.buttonClose->accessibleName(), bar.buttonClose->toolTip());
    }
    QApplication::setLayoutDirection(Qt::LeftToRight);
}

TEST(CaptionBar, AButtonPressedAndDraggedOffLooksNormalUntilThePointerComesBack)
{
    QWidget window;
    QellCaptionBar bar(&window);
    window.show();
    CaptionButton* button = bar.buttonClose;
    button->resize(20, 20);
    EXPECT_EQ(mouseLeft(button), u"0"_qs);

    sendMouse(button, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(5, 5));
    moveWithLeftHeld(button, QPoint(10, 10));
    EXPECT_EQ(mouseLeft(button), u"0"_qs) << "still over the button";
    moveWithLeftHeld(button, QPoint(40, 10));
    EXPECT_EQ(mouseLeft(button), u"1"_qs);
    EXPECT_TRUE(button->isDown()) << "it stays pressed until the release";

    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), button->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(button, &enter);
    EXPECT_EQ(mouseLeft(button), u"0"_qs);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button, &leave);
    EXPECT_EQ(mouseLeft(button), u"1"_qs);
}

TEST(CaptionBar, ALeftDragMovesItsDialogAndEndsWithTheRelease)
{
    QDialog dialog;
    QellCaptionBar bar(&dialog);
    dialog.move(200, 200);
    const QPoint start = dialog.pos();
    // Screen positions: the bar moves with the dialog under the pointer.
    const QPoint pressed = bar.mapToGlobal(QPoint(300, 10));
    const auto send = [&](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held,
                          QPoint offset) {
        const QPoint global = pressed + offset;
        QMouseEvent event(type, bar.mapFromGlobal(global), global, button, held, Qt::NoModifier);
        QApplication::sendEvent(&bar, &event);
    };

    // The right button drags nothing.
    send(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, {});
    send(QEvent::MouseMove, Qt::NoButton, Qt::RightButton, QPoint(30, 30));
    send(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, QPoint(30, 30));
    EXPECT_EQ(dialog.pos(), start);

    send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {});
    send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(20, 15));
    send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(30, 30));
    EXPECT_EQ(dialog.pos(), start + QPoint(30, 30));

    send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(30, 30));
    send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(100, 90));
    EXPECT_EQ(dialog.pos(), start + QPoint(30, 30)) << "a move after the release drags nothing";
}

TEST(CaptionBar, AClickOnTheIconOpensItsMenuOnceAfterTheLastReleaseAndADoubleClickNone)
{
    QWidget window;
    QellCaptionBar bar(&window);
    window.show();
    QellCaptionBarSysMenuLabel* icon = bar.appIcon;
    ASSERT_EQ(icon->systemMenu()->actions().size(), 3) << "minimise, a separator and close";

    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        OpenedMenus menus(icon->systemMenu());
        sendMouse(icon, QEvent::MouseButtonRelease, button, QPoint(3, 4));
        ASSERT_TRUE(support::waitUntil([&] { return !menus.shown.empty(); }));
        EXPECT_FALSE(support::waitUntil([&] { return menus.shown.size() > 1; }, 400ms));
        EXPECT_GE(menus.shown[0].after, 290);
        EXPECT_EQ(menus.shown[0].at, icon->mapToGlobal(QPoint(3, 4)));
    }

    {
        OpenedMenus menus(icon->systemMenu());
        sendMouse(icon, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(3, 4));
        QTest::qWait(100);
        sendMouse(icon, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(5, 6));
        menus.since.start();
        ASSERT_TRUE(support::waitUntil([&] { return !menus.shown.empty(); }));
        EXPECT_FALSE(support::waitUntil([&] { return menus.shown.size() > 1; }, 400ms))
            << "two releases open one menu";
        EXPECT_GE(menus.shown[0].after, 290) << "counted from the second release";
        EXPECT_EQ(menus.shown[0].at, icon->mapToGlobal(QPoint(5, 6)));
    }

    // A double click arrives as press, release, double click, release.
    OpenedMenus menus(icon->systemMenu());
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                    QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease})
        sendMouse(icon, type, Qt::LeftButton, QPoint(3, 4));
    EXPECT_FALSE(support::waitUntil([&] { return !menus.shown.empty(); }, 700ms));
}
