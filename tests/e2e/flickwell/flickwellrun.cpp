// Flickwell as a new user meets it: the first-run wizard, a video imported and sent to the phone,
// taken off the phone again, and the window found as it was left after a restart. The program runs
// as a process of its own and is driven by keys; the phone's side is checked through vphone.

#include "platform/folders.h"
#include "platform/resolver.h"
#include "support/files.h"
#include "support/keys.h"
#include "support/media.h"
#include "support/phone/virtualphone.h"
#include "support/process.h"
#include "support/xwindows.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using support::pressKeys;
using support::waitUntil;

const QString kTitle = "Kavrel Flickwell";
/// The main window is wider than the splash, the wizard and the message boxes, which share its
/// title.
constexpr int kNarrowestMainWindow = 700;

const QString kPhoneCopy = R"(C:\Data\Videos\sea side.mp4)";

QString collectionCopy()
{
    return platform::knownFolder(platform::Folder::Videos) + "/Kavrel Flickwell/sea side.mp4";
}

} // namespace

class FlickwellRun : public testing::Test
{
protected:
    FlickwellRun()
        : phone({"--name", "Test phone"})
    {
        phone.select();
    }

    ~FlickwellRun() override
    {
        flickwell.kill();
        flickwell.waitForFinished();
    }

    void TearDown() override
    {
        // What the screen showed when the run went wrong.
        if (HasFailure())
            support::saveScreen("e2e-flickwell");
    }

    void launch()
    {
        flickwell.start(platform::findProgram("Flickwell"), {});
        ASSERT_TRUE(flickwell.waitForStarted());
    }

    /// The main window, once it is shown.
    QString waitForMainWindow() const
    {
        QString found;
        const bool shown = waitUntil([&] {
            for (const QString& window : support::windowsNamed(kTitle)) {
                if (support::windowGeometry(window).width() >= kNarrowestMainWindow) {
                    found = window;
                    return true;
                }
            }
            return false;
        });
        return shown ? found : QString();
    }

    /// Answers a message box of the program with its default button, as a user who reads it and
    /// agrees does.
    [[nodiscard]] static bool acceptMessage(const QString& mainWindow)
    {
        const QString message = support::waitForAnotherWindow(kTitle, {mainWindow});
        return !message.isEmpty() && pressKeys(message, {"Return"})
               && support::waitUntilGone(message);
    }

    /// Runs until `done`, answering with the default button the notices that the program shows on
    /// the way, such as the one about converting before the first transfer. Where notices lie one
    /// over another, the one in front takes the key, as it does for a user: a box behind it waits
    /// until it has gone. A second box may open over the first at any moment, even as its key is
    /// pressed, so each look at the screen presses Return at most once, in the box that holds the
    /// focus then, and no box is pressed twice until one has gone.
    [[nodiscard]] bool waitAcceptingNotices(const QString& mainWindow,
                                            const std::function<bool()>& done) const
    {
        QStringList shown;
        QStringList pressed;
        return waitUntil([&] {
            QStringList notices = support::windowsNamed(kTitle);
            notices.removeAll(mainWindow);
            const qsizetype gone = goneSince(shown, notices);
            answered += int(gone);
            if (gone > 0)
                pressed.clear();
            shown = notices;
            if (notices.isEmpty())
                return done();
            const QString front = support::activeWindow();
            if (notices.contains(front) && !pressed.contains(front)
                && support::pressKeysIfFocused(front, "Return"))
                pressed << front;
            return false;
        });
    }

    /// How many of the windows shown before are no longer.
    static qsizetype goneSince(const QStringList& before, const QStringList& now)
    {
        return std::ranges::count_if(before,
                                     [&](const QString& window) { return !now.contains(window); });
    }

    /// Through the first-run wizard with its defaults, a collection in the videos folder and the
    /// home folder to scan, to the main window.
    QString startThroughTheWizard()
    {
        launch();
        const QString wizard = support::waitForWindow(kTitle);
        if (wizard.isEmpty() || !pressKeys(wizard, {"Return", "Return"}))
            return {};
        return waitForMainWindow();
    }

    /// File, Import: the typed path, with the phone box ticked as it comes.
    [[nodiscard]] static bool importToThePhone(const QString& mainWindow, const QString& clip)
    {
        if (!pressKeys(mainWindow, {"ctrl+o"}))
            return false;
        const QString import = support::waitForWindow("Import");
        return !import.isEmpty() && support::typeText(import, clip) && pressKeys(import, {"Return"})
               && support::waitUntilGone(import);
    }

    [[nodiscard]] bool quit(const QString& mainWindow)
    {
        if (!pressKeys(mainWindow, {"alt+F4"}))
            return false;
        const bool ended = waitUntil([&] {
            flickwell.waitForFinished(0);
            return flickwell.state() == QProcess::NotRunning;
        });
        errors += flickwell.readAllStandardError();
        return ended && flickwell.exitStatus() == QProcess::NormalExit && flickwell.exitCode() == 0;
    }

    support::VirtualPhone phone;
    QProcess flickwell;
    /// The notices answered on the way.
    mutable int answered = 0;
    /// What the program wrote to its standard error, Qt's warnings among it.
    QByteArray errors;
};

TEST_F(FlickwellRun, SendsAVideoToThePhoneTakesItOffAndStartsAgainAsItWasLeft)
{
    const QString clip = support::makeClip(
        "sea side.avi", {.seconds = 2, .size = {640, 480}, .options = {"-c:v", "mpeg4"}});
    const QString mainWindow = startThroughTheWizard();
    ASSERT_FALSE(mainWindow.isEmpty()) << "no main window after the wizard";
    ASSERT_TRUE(importToThePhone(mainWindow, clip));

    const QString onPhone = phone.pcPath(kPhoneCopy);
    ASSERT_TRUE(waitAcceptingNotices(mainWindow, [&] {
        return QFileInfo::exists(onPhone) && QFileInfo::exists(collectionCopy())
               && phone.openHandleCount() == 0;
    })) << "the video never reached the phone";
    const support::Probe converted = support::probe(onPhone);
    EXPECT_EQ(converted.video["codec_name"].toString(), "h264");
    EXPECT_EQ(QSize(converted.video["width"].toInt(), converted.video["height"].toInt()),
              QSize(320, 240));
    EXPECT_EQ(converted.audio["codec_name"].toString(), "aac");
    EXPECT_EQ(support::readFile(onPhone), support::readFile(collectionCopy()));

    // In My video collection the new video is the one selected: File, past the two dimmed
    // transfers to "Remove from phone", and yes.
    ASSERT_TRUE(pressKeys(mainWindow, {"ctrl+1", "alt+f", "Down", "Down", "Down", "Return"}));
    ASSERT_TRUE(acceptMessage(mainWindow));
    EXPECT_TRUE(waitUntil([&] { return !QFileInfo::exists(onPhone); }));
    EXPECT_TRUE(QFileInfo::exists(collectionCopy()));

    const QRect placed(60, 40, 960, 640);
    support::run("xdotool", {"windowsize", mainWindow, QString::number(placed.width()),
                             QString::number(placed.height())});
    support::run("xdotool", {"windowmove", mainWindow, QString::number(placed.x()),
                             QString::number(placed.y())});
    ASSERT_TRUE(waitUntil([&] { return support::windowGeometry(mainWindow) == placed; }));
    ASSERT_TRUE(quit(mainWindow));

    // No wizard the second time, and the window where it was.
    launch();
    const QString again = waitForMainWindow();
    ASSERT_FALSE(again.isEmpty()) << "no main window on the second start";
    EXPECT_TRUE(waitUntil([&] { return support::windowGeometry(again) == placed; }))
        << "placed at " << support::windowGeometry(again).x() << ","
        << support::windowGeometry(again).y();
    ASSERT_TRUE(quit(again));

    EXPECT_EQ(errors.toStdString(), "") << "the terminal showed warnings";
}

TEST_F(FlickwellRun, AnUnpluggedPhoneEndsTheCopyAndEachOfItsNoticesTakesReturnInTurn)
{
    const QString clip = support::makeClip("sea side.avi", {.seconds = 2, .size = {320, 240}});
    const QString mainWindow = startThroughTheWizard();
    ASSERT_FALSE(mainWindow.isEmpty()) << "no main window after the wizard";

    // Each piece of the copy takes a while, so that the phone goes in the middle of it.
    phone.fault({"slow", "300"});
    ASSERT_TRUE(importToThePhone(mainWindow, clip));
    ASSERT_TRUE(waitAcceptingNotices(mainWindow, [&] {
        return QFileInfo::exists(collectionCopy()) && phone.openHandleCount() > 0;
    })) << "the copy to the phone never started";
    answered = 0;
    phone.unplug();

    // The lost connection and the interrupted transfer each have their say, one box over the
    // other, and Return answers the one in front each time.
    const QString onPhone = phone.pcPath(kPhoneCopy);
    ASSERT_TRUE(waitAcceptingNotices(mainWindow, [&] { return answered >= 2; }))
        << answered << " notices answered";
    EXPECT_FALSE(QFileInfo::exists(onPhone)) << "a part of the video was left on the phone";
    ASSERT_TRUE(quit(mainWindow));
}
