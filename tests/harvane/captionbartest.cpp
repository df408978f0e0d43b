#include "harvane/mainwindow/captionbar.h"
#include "harvane/mainwindow/captionbarsysmenulabel.h"
#include "harvane/mainwindow/captionbutton.h"
#include "styleapi/qell.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMouseEvent>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

using namespace harvane;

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

/// The system menus that opened, each with where it opened.
struct OpenedMenus
{
    explicit OpenedMenus(QMenu* menu)
    {
        // The menu runs its own loop: it is seen, and closed, from a timer.
        QObject::connect(&poll, &QTimer::timeout, menu, [this, menu] {
            if (!menu->isVisible())
                return;
            shown.push_back(menu->pos());
            menu->close();
        });
        poll.start(10);
    }

    std::vector<QPoint> shown;
    QTimer poll;
};

/// The icon's timers of its own (the menu's are not among them).
QList<QTimer*> timersOf(QLabel* icon)
{
    return icon->findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly);
}

/// Lets the menu timer run out as if its interval had passed; the menu, if it opens, is closed
/// again before this returns.
void fire(QTimer* timer)
{
    QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
}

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

// The menu timer is driven here rather than waited for, so that the checks hold however long
// the machine takes between two events.
TEST(CaptionBar, AClickOnTheIconOpensItsMenuOnceAfterTheLastReleaseAndADoubleClickNone)
{
    QWidget window;
    QellCaptionBar bar(&window);
    window.show();
    QellCaptionBarSysMenuLabel* icon = bar.appIcon;
    ASSERT_EQ(icon->systemMenu()->actions().size(), 3) << "minimise, a separator and close";
    ASSERT_EQ(timersOf(icon).size(), 1);
    QTimer* timer = timersOf(icon).front();
    EXPECT_FALSE(timer->isActive());

    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        OpenedMenus menus(icon->systemMenu());
        sendMouse(icon, QEvent::MouseButtonRelease, button, QPoint(3, 4));
        ASSERT_TRUE(timer->isActive()) << "the release starts the menu timer";
        EXPECT_EQ(timer->interval(), 300);
        fire(timer);
        ASSERT_EQ(menus.shown.size(), 1u);
        EXPECT_EQ(menus.shown[0], icon->mapToGlobal(QPoint(3, 4)));
        EXPECT_FALSE(timer->isActive()) << "stopped before the menu opened: it opens once";
    }
    // A middle button release starts nothing.
    sendMouse(icon, QEvent::MouseButtonRelease, Qt::MiddleButton, QPoint(3, 4));
    EXPECT_FALSE(timer->isActive());

    {
        OpenedMenus menus(icon->systemMenu());
        sendMouse(icon, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(3, 4));
        // No events are handled meanwhile, so the timer runs out without firing.
        QThread::msleep(350);
        ASSERT_EQ(timer->remainingTime(), 0);
        sendMouse(icon, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(5, 6));
        EXPECT_GT(timer->remainingTime(), 0) << "the second release starts the time again";
        EXPECT_EQ(timersOf(icon).size(), 1);
        fire(timer);
        EXPECT_EQ(menus.shown, std::vector{icon->mapToGlobal(QPoint(5, 6))})
            << "two releases open one menu, where the second one fell";
        EXPECT_FALSE(timer->isActive());
    }

    // A double click arrives as press, release, double click, release.
    OpenedMenus menus(icon->systemMenu());
    sendMouse(icon, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(3, 4));
    sendMouse(icon, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(3, 4));
    sendMouse(icon, QEvent::MouseButtonDblClick, Qt::LeftButton, QPoint(3, 4));
    EXPECT_FALSE(timer->isActive()) << "the double click stops the timer";
    sendMouse(icon, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(3, 4));
    ASSERT_TRUE(timer->isActive()) << "the last release starts it again";
    fire(timer);
    EXPECT_TRUE(menus.shown.empty()) << "a double click opens no menu";
    EXPECT_FALSE(timer->isActive());

    // The double click is forgotten once its run is over: the next click opens the menu.
    sendMouse(icon, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(7, 8));
    fire(timer);
    EXPECT_EQ(menus.shown, std::vector{icon->mapToGlobal(QPoint(7, 8))});
}
