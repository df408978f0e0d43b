// Glimmet as a new user meets it: a phone whose memory is a card folder, the settings wizard of
// its first connection, a transfer that copies each new picture and video once, an unplug in the
// middle of a transfer that erases, and a second start that copies nothing again and finds the
// window where it was left. The program runs as a process of its own, driven by keys and clicks;
// the card folder is the phone's side, and xmllint reads the files that Glimmet keeps.

#include "platform/folders.h"
#include "platform/resolver.h"
#include "support/files.h"
#include "support/phone/virtualphone.h"
#include "support/process.h"
#include "support/xwindows.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using support::pressKeys;
using support::waitUntil;

const QString kPhoneName = u"Holiday phone"_qs;
const QString kConnectedTitle = u"Glimmet - Connected to "_qs + kPhoneName;
const QString kSettingsTitle = u"Glimmet settings"_qs;

/// The buttons along the bottom of the main window, from the left, 37 pixels apart.
enum class Button { Help = 0, Settings = 1, SelectPhone = 2, Transfer = 3 };

/// Hashes of every file below a folder, by relative path: what the folder holds.
QMap<QString, QByteArray> contentsOf(const QString& folder)
{
    QMap<QString, QByteArray> contents;
    QDirIterator walk(folder, QDir::Files, QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString path = walk.next();
        contents.insert(
            QDir(folder).relativeFilePath(path),
            QCryptographicHash::hash(support::readFile(path), QCryptographicHash::Sha256));
    }
    return contents;
}

QString settingsFolder()
{
    return platform::knownFolder(platform::Folder::AppData) + u"/Kavrel/Glimmet"_qs;
}

bool wellFormed(const QString& path)
{
    return support::run(u"xmllint"_qs, {u"--noout"_qs, path}).exitCode == 0;
}

} // namespace

class GlimmetRun : public testing::Test
{
protected:
    GlimmetRun()
        : phone({u"--name"_qs, kPhoneName, u"--memory"_qs, u"E="_qs + card()})
    {
        phone.select();
    }

    ~GlimmetRun() override
    {
        glimmet.kill();
        glimmet.waitForFinished();
    }

    void TearDown() override
    {
        if (HasFailure())
            support::saveScreen(u"e2e-glimmet"_qs);
    }

    QString card() const { return scratch.filePath(u"card"_qs); }
    /// Where the wizard proposes to put the pictures.
    static QString pictures() { return platform::knownFolder(platform::Folder::Pictures); }

    /// A picture or video on the card, taken on 30 June 2009 at 23:30 UTC.
    void putOnCard(const QString& path, const QByteArray& content) const
    {
        const QString file = support::writeFile(card() + u'/' + path, content);
        support::run(u"touch"_qs, {u"-d"_qs, u"2009-06-30 23:30 UTC"_qs, file});
    }

    void launch()
    {
        glimmet.start(platform::findProgram(u"Glimmet"_qs), {});
        ASSERT_TRUE(glimmet.waitForStarted());
    }

    [[nodiscard]] static bool click(const QString& window, Button button)
    {
        const QRect area = support::windowGeometry(window);
        const int x = 33 + 39 * int(button);
        const int y = area.height() - 23;
        return support::clickInWindow(window, QPoint(x, y));
    }

    /// A message box of the program, once it shows, answered with Return: Yes, or OK.
    [[nodiscard]] static bool acceptMessage(const QString& mainWindow)
    {
        const QString box = support::waitForAnotherWindow(u"Glimmet"_qs, {mainWindow});
        return !box.isEmpty() && pressKeys(box, {u"Return"_qs}) && support::waitUntilGone(box);
    }

    [[nodiscard]] bool quit(const QString& mainWindow)
    {
        if (!pressKeys(mainWindow, {u"alt+F4"_qs}))
            return false;
        const bool ended = waitUntil([&] {
            glimmet.waitForFinished(0);
            return glimmet.state() == QProcess::NotRunning;
        });
        errors += glimmet.readAllStandardError();
        return ended && glimmet.exitStatus() == QProcess::NormalExit && glimmet.exitCode() == 0;
    }

    QTemporaryDir scratch;
    const bool cardMade = QDir().mkpath(scratch.filePath(u"card"_qs));
    support::VirtualPhone phone;
    QProcess glimmet;
    /// What the program wrote to its standard error, Qt's warnings among it.
    QByteArray errors;
};

TEST_F(GlimmetRun, CopiesTheCardsNewFilesOnceThroughTheWizardAndAgainNothing)
{
    putOnCard(u"DCIM/IMG_0001.jpg"_qs, "picture one");
    putOnCard(u"DCIM/IMG_0002.JPG"_qs, "picture two");
    putOnCard(u"DCIM/More/IMG_0001.jpg"_qs, "the other picture one");
    putOnCard(u"DCIM/clip.3gp"_qs, "a video");
    putOnCard(u"DCIM/movie.MP4"_qs, "another video");
    const QMap<QString, QByteArray> onCard = contentsOf(card());

    // The first connection opens the settings: their five pages, as they are offered.
    launch();
    const QString wizard = support::waitForWindow(kSettingsTitle);
    ASSERT_FALSE(wizard.isEmpty()) << "the settings did not open for a new phone";
    ASSERT_TRUE(
        pressKeys(wizard, {u"Return"_qs, u"Return"_qs, u"Return"_qs, u"Return"_qs, u"Return"_qs}));
    ASSERT_TRUE(support::waitUntilGone(wizard));
    const QString mainWindow = support::waitForWindow(kConnectedTitle);
    ASSERT_FALSE(mainWindow.isEmpty());

    // Transfer, once the count has enabled it: every file arrives whole, once, in the folder of
    // the day of the transfer; the two of one name both arrive.
    const QString today = pictures() + u'/' + QDate::currentDate().toString(u"yyyyMMdd"_qs);
    ASSERT_TRUE(
        waitUntil([&] { return click(mainWindow, Button::Transfer) && QDir(today).count() > 2; }));
    ASSERT_TRUE(waitUntil([&] { return contentsOf(today).size() == onCard.size(); }))
        << contentsOf(today).size() << " files copied";
    QList<QByteArray> copied = contentsOf(today).values();
    QList<QByteArray> original = onCard.values();
    std::ranges::sort(copied);
    std::ranges::sort(original);
    EXPECT_EQ(copied, original);
    EXPECT_EQ(contentsOf(card()), onCard) << "nothing was to leave the phone";

    // Once the copies are on the disk the transfer ends: the phone's log names each copy, and
    // Glimmet's own files, which it writes then, read as XML.
    const QString phoneFolder = settingsFolder() + u'/' + phone.serial();
    const QString log = phoneFolder + u"/TransferLog.xml"_qs;
    ASSERT_TRUE(waitUntil([&] {
        return support::readFile(log).count("<file path=") == onCard.size()
               && QFile::exists(settingsFolder() + u"/Settings.xml"_qs);
    })) << support::readFile(log).count("<file path=")
        << " copies in the log";
    EXPECT_TRUE(wellFormed(settingsFolder() + u"/Settings.xml"_qs));
    EXPECT_TRUE(wellFormed(phoneFolder + u"/Settings.xml"_qs));
    EXPECT_TRUE(wellFormed(log));

    // Moved, closed, started again: the window where it was, and nothing to copy.
    support::run(u"xdotool"_qs, {u"windowmove"_qs, mainWindow, u"300"_qs, u"200"_qs});
    ASSERT_TRUE(waitUntil(
        [&] { return support::windowGeometry(mainWindow).topLeft() == QPoint(300, 200); }));
    const QMap<QString, QByteArray> afterFirst = contentsOf(pictures());
    ASSERT_TRUE(quit(mainWindow));
    launch();
    const QString again = support::waitForWindow(kConnectedTitle);
    ASSERT_FALSE(again.isEmpty());
    EXPECT_EQ(support::windowGeometry(again).topLeft(), QPoint(300, 200));
    ASSERT_TRUE(click(again, Button::Transfer));
    EXPECT_TRUE(support::waitForWindow(kSettingsTitle, std::chrono::seconds(2)).isEmpty())
        << "the settings opened again for a phone that has them";
    ASSERT_TRUE(quit(again));
    EXPECT_EQ(contentsOf(pictures()), afterFirst) << "a file was copied twice";

    EXPECT_EQ(errors.toStdString(), "") << "the terminal showed warnings";
}

TEST_F(GlimmetRun, AnUnpluggedPhoneKeepsEveryFileThatWasNotYetCopiedAndGivesItLater)
{
    for (int i = 1; i <= 6; ++i)
        putOnCard(u"DCIM/IMG_%1.jpg"_qs.arg(i), QByteArray(64 * 1024, char('a' + i)));
    const QMap<QString, QByteArray> onCard = contentsOf(card());
    // Settings made earlier: everything into the target itself, erasing the copies.
    const QString target = scratch.filePath(u"Photos"_qs);
    support::writeFile(settingsFolder() + u'/' + phone.serial() + u"/Settings.xml"_qs,
                       "<?xml version='1.0' encoding='UTF-8'?>\n<UISettings Version=\"1.0\">\n"
                       "  <GeneralSettings Images=\"1\" Videos=\"1\" Erase=\"1\" Target=\""
                           + target.toUtf8()
                           + "\" TargetStructure=\"none\" Viewer=\"none\" AutoLaunch=\"0\"/>\n"
                             "</UISettings>\n");

    // The phone gives two files and holds the third until it is unplugged, so that it goes in the
    // middle of the transfer however slowly the test gets to unplug it.
    phone.fault({u"hang"_qs, u"--function"_qs, u"IEFetchFile"_qs, u"--nth"_qs, u"3"_qs});
    launch();
    const QString mainWindow = support::waitForWindow(kConnectedTitle);
    ASSERT_FALSE(mainWindow.isEmpty());
    ASSERT_TRUE(waitUntil([&] {
        return click(mainWindow, Button::Transfer)
               && !support::waitForAnotherWindow(u"Glimmet"_qs, {mainWindow},
                                                 std::chrono::seconds(1))
                       .isEmpty();
    }));
    ASSERT_TRUE(acceptMessage(mainWindow)) << "no question before erasing";
    ASSERT_TRUE(waitUntil([&] { return QDir(target).count() == 2 + 2; }));
    phone.unplug();
    ASSERT_TRUE(acceptMessage(mainWindow)) << "the lost phone was not told of";

    // What reached the computer is whole, nothing half-written lies beside it, and every file
    // that was not copied is still on the card.
    const QMap<QString, QByteArray> first = contentsOf(target);
    ASSERT_EQ(first.size(), 2) << "the phone was to hold the third file";
    for (auto copy = first.begin(); copy != first.end(); ++copy)
        EXPECT_EQ(onCard.value(u"DCIM/"_qs + copy.key()), copy.value()) << copy.key().toStdString();
    const QMap<QString, QByteArray> left = contentsOf(card());
    EXPECT_EQ(first.size() + left.size(), onCard.size());
    for (auto kept = left.begin(); kept != left.end(); ++kept)
        EXPECT_FALSE(first.contains(QFileInfo(kept.key()).fileName())) << kept.key().toStdString();

    // Plugged in again, the rest arrives, and each file lies on the computer once.
    phone.fault({u"clear"_qs});
    phone.plug();
    ASSERT_TRUE(waitUntil([&] {
        return click(mainWindow, Button::Transfer)
               && !support::waitForAnotherWindow(u"Glimmet"_qs, {mainWindow},
                                                 std::chrono::seconds(1))
                       .isEmpty();
    }));
    ASSERT_TRUE(acceptMessage(mainWindow));
    ASSERT_TRUE(waitUntil([&] { return contentsOf(target).size() == onCard.size(); }));
    QList<QByteArray> copied = contentsOf(target).values();
    QList<QByteArray> original = onCard.values();
    std::ranges::sort(copied);
    std::ranges::sort(original);
    EXPECT_EQ(copied, original);
    EXPECT_TRUE(waitUntil([&] { return contentsOf(card()).isEmpty(); }));
    ASSERT_TRUE(quit(mainWindow));
    EXPECT_EQ(errors.toStdString(), "") << "the terminal showed warnings";
}
