/*
 * Shows real windows with a CCommonDialogFrame around them and checks what the frame adds: caption
 * buttons, resize band, size grip, dimming and the place on the screen. A frame is created first,
 * then given its window with frameWidget, and the window is shown last. Activation and exposure
 * arrive later from the window system, so the tests poll for them instead of checking at once.
 * Where a dialog has an owner it is created on the heap, since the owner deletes it.
 */
#include "corbane/frame/commondialogcaption.h"
#include "corbane/frame/commondialogframe.h"
#include "corbane/frame/cursormodifier.h"
#include "corbane/frame/inactivewindowlayer.h"
#include "corbane/frame/sizegrip.h"
#include "styleapi/corvix.h"
#include "support/wait.h"

#include <QAction>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <gtest/gtest.h>

#include <map>

namespace {

/// The roles of the caption's visible buttons, from left to right.
QStringList buttonsOf(const QWidget& window)
{
    // The map sorts the buttons by x as it fills. The positions are relative to each button's
    // parent, so the order holds for buttons that share one, and two buttons at the same x would
    // count as one. Before the window is shown no button is visible and the list is empty.
    std::map<int, QString> byPosition;
    for (const QToolButton* button : window.findChildren<QToolButton*>()) {
        if (button->isVisible())
            byPosition[button->x()] = button->property(corvix::kStyleRole).toString();
    }
    QStringList roles;
    for (const auto& [x, role] : byPosition)
        roles.append(role);
    return roles;
}

TEST(DialogFrame, TheFlagsChooseTheCaptionButtons)
{
    const QString minimize = "dialogWindow.minimizeButton";
    const QString alone = "dialogWindow.closeButtonAlone";
    // Asking for the maximize button brings the minimize button with it, and the close button then
    // has another role than when it stands without a maximize button.
    const std::pair<Qt::WindowFlags, QStringList> cases[] = {
        {Qt::WindowSystemMenuHint, {alone}},
        {Qt::WindowMinimizeButtonHint, {minimize, alone}},
        {Qt::WindowMaximizeButtonHint,
         {minimize, "dialogWindow.maximizeButton", "dialogWindow.closeButton"}},
    };
    for (const auto& [flags, expected] : cases) {
        QDialog dialog;
        CCommonDialogFrame frame;
        frame.frameWidget(&dialog);
        frame.showStandardButtons(flags);
        dialog.resize(300, 200);
        dialog.show();
        EXPECT_EQ(buttonsOf(dialog), expected);
        EXPECT_EQ(dialog.windowFlags(),
                  Qt::Window | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);

        // The close button is the last in each list, so exactly that one must go. In the first
        // case this leaves an empty list.
        frame.enableClosing(false);
        EXPECT_EQ(buttonsOf(dialog), expected.first(expected.size() - 1));
        EXPECT_FALSE(dialog.findChild<QMenu*>()->isEnabled());
    }
}

TEST(DialogFrame, AMainWindowHasItsSearchWidgetAndCustomButtonsInTheCaption)
{
    QWidget window;
    QAction compact("Compact");
    CCommonDialogFrame frame;
    // There is no caption to hold a button until a widget has been framed, so the same action is
    // refused here and accepted further down.
    EXPECT_FALSE(frame.addFrameButton(&compact, "early"));

    auto* placeholder = new QWidget;
    frame.frameWidget(&window, placeholder);
    auto* search = new QLineEdit;
    frame.setSearchWidget(search);
    // The search field has taken the placeholder's position by now, so the caption must get along
    // without the placeholder.
    delete placeholder;
    EXPECT_TRUE(frame.addFrameButton(&compact, "mainWindow.compactButton"));
    window.resize(500, 200);
    window.show();

    EXPECT_EQ(search->parentWidget(), window.findChild<CCommonDialogCaption*>());
    EXPECT_EQ(buttonsOf(window),
              QStringList({"mainWindow.compactButton", "mainWindow.minimizeButton",
                           "mainWindow.maximizeButton", "mainWindow.closeButton"}));

    // The restore button takes the maximize button's position, the third. value() gives an empty
    // string when the list is shorter, so polling during the change does no harm. A maximized
    // window cannot be resized by its edges, hence the hidden band.
    window.showMaximized();
    EXPECT_TRUE(support::waitUntil(
        [&] { return buttonsOf(window).value(2) == "mainWindow.restoreButton"; }));
    EXPECT_FALSE(window.findChild<CCursorModifier*>()->isVisible());
}

TEST(DialogFrame, ShowsADialogCentredOverItsOwnerUntilGivenAPlace)
{
    QWidget owner(nullptr, Qt::Window | Qt::FramelessWindowHint);
    owner.setGeometry(300, 200, 600, 400);
    owner.show();
    auto* dialog = new QDialog(&owner);
    CCommonDialogFrame frame;
    frame.frameWidget(dialog);
    dialog->resize(200, 100);
    dialog->show();
    // The toolkit's own centring would put it 10 pixels left of and 40 above the centre.
    EXPECT_EQ(dialog->geometry().center(), owner.geometry().center());

    // The place is worked out again each time the dialog is shown: with the owner now at (400,
    // 250), the 200 by 100 dialog belongs at (600, 400).
    dialog->hide();
    owner.move(400, 250);
    dialog->show();
    EXPECT_EQ(dialog->geometry().center(), owner.geometry().center());

    dialog->hide();
    // A move made while the dialog is hidden counts as a place of its own and ends the centring.
    dialog->move(20, 30);
    dialog->show();
    EXPECT_EQ(dialog->pos(), QPoint(20, 30));
}

TEST(DialogFrame, ADialogThatGrowsAsItOpensIsCentredAtItsSizeAndKeptOnTheScreen)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // In the first case the owner starts at (100, 100) and is 600 by 500, so a 400 by 600 dialog
    // goes to x = 100 + 100 and y = 100 - 50. In the second, centring would put the top 400 pixels
    // above the last row of the screen and 199 rows below it. The dialog moves up to 599 above,
    // where its last row is the screen's last.
    const struct
    {
        const char* where;
        QRect owner;
        QRect expected;
    } cases[] = {
        {"over the middle",
         {area.topLeft() + QPoint(100, 100), QSize(600, 500)},
         {area.topLeft() + QPoint(200, 50), QSize(400, 600)}},
        {"over the bottom edge",
         {area.bottomLeft() + QPoint(100, -200), QSize(600, 200)},
         {area.bottomLeft() + QPoint(200, -599), QSize(400, 600)}},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(one.where);
        QWidget owner(nullptr, Qt::Window | Qt::FramelessWindowHint);
        owner.setGeometry(one.owner);
        owner.show();
        auto* dialog = new QDialog(&owner);
        CCommonDialogFrame frame;
        frame.frameWidget(dialog);
        dialog->resize(400, 200);
        dialog->show();
        // It grows in steps, as a message editor does while it lays out its slides.
        dialog->resize(400, 400);
        dialog->resize(400, 600);
        // Until the window is exposed its place is still provisional and follows its size. The
        // check has to wait for this point, or it could see the place worked out for an earlier
        // height.
        ASSERT_TRUE(support::waitUntil([&] { return dialog->windowHandle()->isExposed(); }));
        support::processPendingEvents();
        EXPECT_EQ(dialog->geometry(), one.expected);

        // Seen, it keeps its place as it changes size.
        dialog->resize(400, 500);
        EXPECT_EQ(dialog->pos(), one.expected.topLeft());
    }
}

TEST(DialogFrame, TheLastPlaceThatADialogGivesItselfBeforeItIsSeenHolds)
{
    QWidget owner(nullptr, Qt::Window | Qt::FramelessWindowHint);
    owner.setGeometry(300, 200, 600, 400);
    owner.show();
    auto* dialog = new QDialog(&owner);
    CCommonDialogFrame frame;
    frame.frameWidget(dialog);
    dialog->resize(200, 100);
    dialog->show();
    // As a window that grows as it opens moves up to stay on its screen.
    dialog->setGeometry(350, 150, 200, 300);
    ASSERT_TRUE(support::waitUntil([&] { return dialog->windowHandle()->isExposed(); }));
    support::processPendingEvents();
    EXPECT_EQ(dialog->geometry(), QRect(350, 150, 200, 300));
}

TEST(DialogFrame, OnlyAResizableWindowGetsBandAndGrip)
{
    QDialog fixed(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    QDialog resizable;
    for (QDialog* dialog : {&fixed, &resizable}) {
        auto* frame = new CCommonDialogFrame(dialog);
        // The grip is requested before the widget is framed, and for both dialogs. The fixed one
        // must still get neither grip nor band.
        frame->showSizeGrip();
        frame->frameWidget(dialog);
        dialog->resize(300, 200);
        dialog->show();
    }
    EXPECT_EQ(fixed.findChild<CCursorModifier*>(), nullptr);
    EXPECT_EQ(fixed.findChild<CSizeGrip*>(), nullptr);

    const QRect contents = resizable.contentsRect();
    const QRegion band = resizable.findChild<CCursorModifier*>()->mask();
    EXPECT_EQ(resizable.findChild<CSizeGrip*>()->geometry().bottomRight(), contents.bottomRight());
    // The band's mask covers the left edge and reaches at least 9 pixels in from the bottom right
    // corner, over the grip. It leaves the centre free, so that the mouse reaches the contents
    // there.
    EXPECT_TRUE(band.contains(QPoint(2, 100)));
    EXPECT_TRUE(band.contains(contents.bottomRight() - QPoint(9, 9)));
    EXPECT_FALSE(band.contains(contents.center()));
}

TEST(DialogFrame, TheLeftEdgeStopsAtTheMinimumWidth)
{
    QDialog dialog;
    CCommonDialogFrame frame;
    frame.frameWidget(&dialog);
    dialog.setMinimumSize(200, 100);
    dialog.setGeometry(100, 100, 300, 200);
    dialog.show();

    auto* band = dialog.findChild<CCursorModifier*>();
    // The drag starts on the left edge. Moving 50 pixels to the right takes the edge from 100 to
    // 150 and the width from 300 to 250, so the right edge stays at 400.
    QTest::mousePress(band, Qt::LeftButton, {}, {0, 100});
    QTest::mouseMove(band, {50, 100});
    EXPECT_EQ(dialog.geometry(), QRect(150, 100, 250, 200));
    QTest::mouseMove(band, {200, 100});
    EXPECT_EQ(dialog.geometry(), QRect(150, 100, 200, 200));
    QTest::mouseRelease(band, Qt::LeftButton);
}

TEST(DialogFrame, AnInactiveWindowIsDimmed)
{
    QDialog first;
    CCommonDialogFrame frame;
    frame.frameWidget(&first);
    const auto* veil = first.findChild<CInactiveWindowLayer*>();
    first.show();
    first.activateWindow();
    // The veil must be seen to go first, otherwise a veil that was there from the start would
    // satisfy the last check.
    ASSERT_TRUE(support::waitUntil([&] { return !veil->isVisible(); }));

    QDialog second;
    second.show();
    second.activateWindow();
    EXPECT_TRUE(support::waitUntil([&] { return veil->isVisible(); }));
}

} // namespace
