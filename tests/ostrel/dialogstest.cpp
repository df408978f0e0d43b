/*
 * Opens the about box, the splash screen and the progress dialog as real windows and checks their
 * results, text and placement. DoModal blocks until its dialog ends, so the steps to take inside a
 * dialog are queued beforehand, with support::whenModal or a zero timer, and run while DoModal
 * waits. Those queued steps also end the about box, whereas a progress dialog that was given work
 * ends when the work function returns. The about box and the splash take their resources from a
 * module in the application's directory.
 */
#include "skinfixture.h"

#include "ostrel/core/reshandler.h"
#include "ostrel/dialogs/commonaboutdlg.h"
#include "ostrel/dialogs/commonprogressdlg.h"
#include "ostrel/dialogs/splashscreen.h"
#include "ostrel/skin/skinmessages.h"

#include "platform/resources/resourcemodule.h"
#include "support/modal.h"
#include "support/process.h"
#include "support/screenshot.h"
#include "support/wait.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace ostrel;

ModuleHandle programModule()
{
    return platform::ResourceModule::load(QCoreApplication::applicationDirPath()
                                          + u"/Ostrel_TestProgram.zrg"_qs);
}

tagABOUTBOXPARAMS aboutParams(std::uint32_t captionIcon)
{
    tagABOUTBOXPARAMS params;
    params.hStringInstance = programModule();
    params.hImageInstance = programModule();
    params.nCaptionStringId = 1;
    params.nTitleStringId = 2;
    params.nBottomLineStringId = 3;
    params.nCaptionIconBitmapId = captionIcon;
    params.nAppBitmapId = 101;
    return params;
}

// Looks the button up by control id, the same 1 that DoModal returns when it is pressed. The
// result is null if no button has that id.
QAbstractButton* closeButtonOf(QDialog& dialog)
{
    for (auto* button : dialog.findChildren<QAbstractButton*>())
        if (controlId(button) == 1)
            return button;
    return nullptr;
}

using Dialogs = ostreltest::SkinTest;

TEST_F(Dialogs, TheAboutBoxShowsTheManufacturerAndBuildNumber)
{
    // The version line checked below ends in this number, so it has to be stored before the box is
    // asked for it.
    const support::Finished set =
        support::run(u"kavrel-reg"_qs, {u"set"_qs, u"HKLM\\Software\\Kavrel"_qs,
                                        u"HarvaneBuildNumber"_qs, u"3.1.2207"_qs});
    ASSERT_EQ(set.exitCode, 0);
    ASSERT_NE(programModule(), nullptr);

    CCommonAboutDlg about;
    // Without parameters DoModal gives -1 and opens nothing. No callback is queued here, so a box
    // that did open would have nobody to close it.
    EXPECT_EQ(about.DoModal(), -1);
    EXPECT_EQ(about.VersionLine(), u"Kavrel Harvane suite 3.1.2207"_qs);
    // A named local, so the pointer handed over stays valid through all the DoModal calls below.
    const tagABOUTBOXPARAMS params = aboutParams(102);
    about.SetAboutBoxParams(&params);

    support::whenModal([&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), u"About Image import"_qs);
        EXPECT_EQ(dialog.size(), QSize(CCommonAboutDlg::kWidth, CCommonAboutDlg::kHeight));
        QAbstractButton* close = closeButtonOf(dialog);
        ASSERT_NE(close, nullptr);
        // In the middle of the 50-pixel square at the bottom right, 15 pixels from the edge.
        const QRect square(dialog.width() - 50 - 15, dialog.height() - 50, 50, 50);
        // A distance of 1 allows for the rounding when the centre of an even or odd size is halved
        // to whole pixels.
        EXPECT_LE((close->geometry().center() - square.center()).manhattanLength(), 1)
            << close->x() << "," << close->y();
        support::screenshot(dialog, u"about-box"_qs);
        QTest::mouseClick(close, Qt::LeftButton);
    });
    EXPECT_EQ(about.DoModal(), 1);

    // Escape and closing the window both count as cancelling and give 2, while the close button
    // gives 1. The same object is run again each time, with a new callback queued first.
    support::whenModal([](QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
    EXPECT_EQ(about.DoModal(), 2);
    // Return presses the close button, which has the focus.
    support::whenModal(
        [](QDialog& dialog) { QTest::keyClick(closeButtonOf(dialog), Qt::Key_Return); });
    EXPECT_EQ(about.DoModal(), 1);
    support::whenModal([](QDialog& dialog) { dialog.close(); });
    EXPECT_EQ(about.DoModal(), 2);
}

TEST_F(Dialogs, TheAboutBoxStaysOnItsMonitor)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QWidget parent;
    // The parent hangs over the right edge and sits near the top, so a box centred on it would
    // leave the screen on both sides. On a screen 1920 wide at 0, the parent starts at 1819 and
    // its middle is at about 1919.
    parent.setGeometry(screen.right() - 100, screen.top() + 10, 200, 100);
    parent.show();
    ASSERT_TRUE(support::waitUntil([&] { return parent.isVisible(); }));
    const QSize box(CCommonAboutDlg::kWidth, CCommonAboutDlg::kHeight);
    const QPoint position = CCommonAboutDlg::CenteredPosition(box, &parent);
    // QRect::right() is the last column inside, hence the 1: on a screen 1920 wide at 0 it is
    // 1919, and a box flush with the edge has x plus width equal to 1920.
    EXPECT_EQ(position.x() + box.width(), screen.right() + 1);
    EXPECT_EQ(position.y(), screen.top());
    // With no parent, the box is centred on the primary screen instead.
    EXPECT_EQ(CCommonAboutDlg::CenteredPosition(box, nullptr),
              QPoint(screen.x() + (screen.width() - box.width()) / 2,
                     screen.y() + (screen.height() - box.height()) / 2));
    // Past the top left corner as past the bottom right one; a box inside stays where it is.
    EXPECT_EQ(CCommonAboutDlg::ClipToMonitor(QRect(screen.topLeft() - QPoint(30, 40), box)),
              screen.topLeft());
    EXPECT_EQ(CCommonAboutDlg::ClipToMonitor(QRect(screen.topLeft() + QPoint(3, 4), box)),
              screen.topLeft() + QPoint(3, 4));
}

TEST_F(Dialogs, TheSplashIsShapedByItsTransparency)
{
    CZeltSplashScreen splash(programModule(), 100);
    ASSERT_NE(splash.Show(300), 0);
    QWidget* window = splash.Window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->size(), QSize(200, 120));
    EXPECT_EQ(window->geometry().center(), QGuiApplication::primaryScreen()->geometry().center());
    // The corner is outside the mask and so not part of the window, while (100, 60), the middle of
    // the 200 by 120 picture, is inside it.
    EXPECT_FALSE(window->mask().contains(QPoint(1, 1)));
    EXPECT_TRUE(window->mask().contains(QPoint(100, 60)));
    EXPECT_DOUBLE_EQ(window->windowOpacity(), 1.0);
    EXPECT_FALSE(splash.ComposedPicture().isNull());
    support::screenshot(*window, u"splash"_qs);
    EXPECT_EQ(splash.Show(0), 0);

    EXPECT_EQ(splash.Hide(200), 0);
    // The pointer was taken before Hide, so this relies on Hide leaving the widget alive and
    // merely invisible.
    EXPECT_FALSE(window->isVisible());
}

// Travels through DoModal's untyped context pointer to the work function. The dialog must be set
// before DoModal, as the work uses it without a check.
struct Work
{
    // Atomic because the work sets it while the test's callback is polling it.
    std::atomic<bool> started = false;
    CCommonProgressDlg* dialog = nullptr;
};

// Lasts long enough for the callback to try closing the dialog and to see the animation move. The
// 7 is there to be recognised as DoModal's result.
std::intptr_t twoSecondsOfWork(void* context)
{
    auto* work = static_cast<Work*>(context);
    work->started = true;
    work->dialog->SetProgressText(u"Reading contacts"_qs);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    return 7;
}

std::intptr_t failingWork(void*)
{
    return -1;
}

TEST_F(Dialogs, TheProgressDialogRunsTheWorkAndIgnoresEscape)
{
    CCommonProgressDlg progress(u"Refreshing"_qs, {});
    Work work;
    work.dialog = &progress;
    bool looked = false;
    // Fires once DoModal runs its event loop. The locals it captures by reference are still alive
    // then, since DoModal returns before they go out of scope.
    QTimer::singleShot(0, [&] {
        // Dialog() is tested before it is used because it can still be null at this point.
        ASSERT_TRUE(support::waitUntil(
            [&] { return progress.Dialog() && progress.Dialog()->isVisible() && work.started; }));
        QDialog* dialog = progress.Dialog();
        // Neither Escape nor a close request may end the dialog while the work is running.
        QTest::keyClick(dialog, Qt::Key_Escape);
        dialog->close();
        EXPECT_TRUE(dialog->isVisible());
        // The animation steps through its frames in a label over the dialog.
        QLabel* frame = nullptr;
        // Labels that hold text have no pixmap, which is how the animation's label is told from
        // them.
        ASSERT_TRUE(support::waitUntil([&] {
            for (QLabel* label : dialog->findChildren<QLabel*>())
                if (label->isVisible() && !label->pixmap().isNull())
                    frame = label;
            return frame != nullptr;
        }));
        // Kept as an image of its own, since the label's pixmap is replaced when the next frame
        // comes.
        const QImage first = frame->pixmap().toImage();
        EXPECT_TRUE(support::waitUntil([&] { return frame->pixmap().toImage() != first; }));
        EXPECT_EQ(progress.ProgressText(), u"Reading contacts"_qs);
        support::screenshot(*dialog, u"progress"_qs);
        looked = true;
    });
    EXPECT_EQ(progress.DoModal(&twoSecondsOfWork, &work, nullptr), 7);
    // A failed ASSERT in the callback leaves just the callback, so this confirms that it ran to
    // its end.
    EXPECT_TRUE(looked);

    CCommonProgressDlg quick(u"Refreshing"_qs, u"Done"_qs);
    // The work's -1 comes back as its 32 bits without the sign, 0xFFFFFFFF or 4294967295, so a
    // caller on a 64-bit system can't compare the result with -1.
    EXPECT_EQ(quick.DoModal(&failingWork, nullptr, nullptr), std::intptr_t(4294967295u));
    // With no work to run, DoModal returns 0.
    EXPECT_EQ(quick.DoModal(nullptr, nullptr, nullptr), 0);
}

/// Reaches the modeless mode, which the dialog keeps to those that extend it.
class ModelessProgress : public CCommonProgressDlg
{
public:
    using CCommonProgressDlg::CCommonProgressDlg;
    using CCommonProgressDlg::CreateModeless;
    using CCommonProgressDlg::DestroyModeless;
};

TEST_F(Dialogs, AModelessProgressDialogStaysUntilItIsEnded)
{
    QWidget owner;
    owner.resize(500, 400);
    owner.show();
    ModelessProgress progress(u"Refreshing"_qs, {});
    ASSERT_TRUE(progress.CreateModeless(&owner));
    QDialog* dialog = progress.Dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());
    EXPECT_EQ(dialog->windowTitle(), u"Refreshing"_qs);
    // A second call is refused while the first dialog is up.
    EXPECT_FALSE(progress.CreateModeless(&owner)) << "one dialog at a time";

    QTest::keyClick(dialog, Qt::Key_Escape);
    dialog->close();
    EXPECT_TRUE(dialog->isVisible());
    progress.SetProgressText(u"Reading contacts"_qs);
    EXPECT_EQ(progress.ProgressText(), u"Reading contacts"_qs);
    support::screenshot(*dialog, u"progress-modeless"_qs);

    // Resets Dialog() to null, so the local pointer must not be used from here on. A second call
    // with no dialog does nothing.
    progress.DestroyModeless();
    EXPECT_EQ(progress.Dialog(), nullptr);
    progress.DestroyModeless();
    EXPECT_EQ(progress.DoModal(nullptr, nullptr, &owner), 0) << "the modal use still works";
    // The dialog is still up when the test ends. Locals are destroyed in reverse order, so
    // progress goes before the owner window.
    ASSERT_TRUE(progress.CreateModeless(&owner));
}

} // namespace
