/*
 * Checks the program's own small windows: the about dialog, the closing alert and the splash
 * screen. The tests act on them as a user would, by dragging and clicking, and compare positions,
 * signals or images.
 */
#include "palisade/samplefixture.h"
#include "palisade/windows/aboutdialog.h"
#include "palisade/windows/alertwindow.h"
#include "palisade/windows/splashscreen.h"
#include "support/modal.h"
#include "support/screenshot.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

namespace {

using Windows = SampleFixture;

// The move event is built by hand so that it carries the held left button. The release uses `from`
// again, because a widget that followed the pointer has it at that same local point.
void dragBy(QWidget& widget, QPoint from, QPoint distance)
{
    QTest::mousePress(&widget, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, from + distance, widget.mapToGlobal(from + distance),
                     Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&widget, &move);
    QTest::mouseRelease(&widget, Qt::LeftButton, {}, from);
}

} // namespace

TEST_F(Windows, AboutDialogMovesByItsTopBandOnly)
{
    workspace.start();
    QPoint moved;
    // Set up before the menu entry is triggered, because the modal dialog holds up `trigger` until
    // the button is clicked.
    support::whenModal<CAboutDialog>([&](CAboutDialog& dialog) {
        support::screenshot(dialog, "palisade-about");
        const QPoint start = dialog.pos();
        dragBy(dialog, {300, 100}, {7, 9});
        // This drag starts at height 120, below the band, and must not count. If it did, the sum
        // would be (27, 29) and not (7, 9).
        dragBy(dialog, {300, 120}, {20, 20});
        moved = dialog.pos() - start;
        dialog.findChild<QPushButton*>()->click();
    });
    workspace.menuAction({"Help", "About Kavrel Palisade"})->trigger();
    EXPECT_EQ(moved, QPoint(7, 9));
}

TEST_F(Windows, AlertCountsDownOrEndsWithItsButton)
{
    for (const int seconds : {0, 1, 2, 3600}) {
        // The alert deletes itself when it is over; the pointer then turns null, which the wait
        // below relies on.
        const QPointer alert = new CAlertWindow(
            "Closing", "Palisade must close so that the suite can be updated.", seconds);
        QSignalSpy timedOut(alert.data(), &CAlertWindow::alertTimeOut);
        EXPECT_EQ(alert->start(), seconds);
        // With 0 or 1 seconds the alert ends without being shown.
        EXPECT_EQ(alert->isVisible(), seconds > 1);
        if (seconds == 3600) {
            // The display already stands one second below the 3600 it was given.
            EXPECT_EQ(alert->findChild<QLabel*>("timeoutDisplay")->text(), "00:59:59");
            support::screenshot(*alert, "palisade-alert");
            alert->findChild<QPushButton*>("closeButton")->click();
        }
        ASSERT_TRUE(support::waitUntil([&] { return !alert; }));
        // The button ends the alert by the same signal as the countdown, and it comes once.
        EXPECT_EQ(timedOut.size(), 1);
    }
}

TEST_F(Windows, SplashMessagesReplaceEachOther)
{
    CSplashScreen splash;
    // The picture without a message serves as reference: a message must change it, and an empty
    // one must bring it back exactly.
    const QImage bare = splash.grab().toImage();
    splash.showMessage("Initialising...");
    EXPECT_NE(support::screenshot(splash, "palisade-splash"), bare);
    splash.showMessage({});
    EXPECT_EQ(splash.grab().toImage(), bare);
}
