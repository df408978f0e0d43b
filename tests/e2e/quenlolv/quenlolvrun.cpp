// QuenloLV as a user meets it: two logs given on its command line, one written as LogML text and
// one as the sync application writes its logs, in folders whose names hold a blank and "last";
// the Log menu at the window, Find through the pages, Save As, and the end that takes the
// viewer's pages with it. The program runs as a process of its own, driven by keys; the logs are
// read back by kavrel-logml and xmllint.

#include "platform/folders.h"
#include "platform/resolver.h"
#include "support/files.h"
#include "support/process.h"
#include "support/xwindows.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using support::pressKeys;
using support::waitUntil;

/// The visible windows of the program: its main window, menus and dialogs.
QStringList programWindows()
{
    return support::searchWindows({u"--class"_qs, u"QuenloLV"_qs});
}

/// The log as LogML text, as its own tool prints it; empty when the tool refused it.
QByteArray asText(const QString& log)
{
    const support::Finished printed = support::run(u"kavrel-logml"_qs, {u"xml"_qs, log});
    return printed.exitCode == 0 ? printed.output : QByteArray();
}

bool wellFormed(const QByteArray& text)
{
    return support::run(u"xmllint"_qs, {u"--noout"_qs, u"-"_qs}, text).exitCode == 0;
}

/// The pages that the viewers have written, each as its text.
QStringList writtenPages()
{
    QStringList pages;
    QDirIterator walk(platform::knownFolder(platform::Folder::Temporary), {u"*.html"_qs},
                      QDir::Files, QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QByteArray bytes = support::readFile(walk.next());
        pages.append(QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()),
                                        bytes.size() / 2));
    }
    return pages;
}

QStringList viewerFolders()
{
    return QDir(platform::knownFolder(platform::Folder::Temporary))
        .entryList({u"QuenloLV-*"_qs}, QDir::Dirs);
}

} // namespace

class QuenloLVRun : public testing::Test
{
protected:
    ~QuenloLVRun() override
    {
        viewer.kill();
        viewer.waitForFinished();
    }

    void TearDown() override
    {
        if (HasFailure())
            support::saveScreen(u"e2e-quenlolv"_qs);
    }

    /// The main window, the widest of the program's windows, once it shows a log.
    QString waitForMainWindow() const
    {
        QString found;
        const bool shown = waitUntil([&] {
            for (const QString& window : programWindows()) {
                if (support::windowGeometry(window).width() >= 600) {
                    found = window;
                    return true;
                }
            }
            return false;
        });
        return shown ? found : QString();
    }

    /// A window of the program that is not one of `known`, once it shows.
    static QString waitForAnotherWindow(const QStringList& known)
    {
        QString found;
        const bool shown = waitUntil([&] {
            for (const QString& window : programWindows()) {
                // The program's hidden helper windows are a pixel large.
                if (!known.contains(window) && support::windowGeometry(window).width() > 20) {
                    found = window;
                    return true;
                }
            }
            return false;
        });
        return shown ? found : QString();
    }

    QTemporaryDir scratch;
    QProcess viewer;
};

TEST_F(QuenloLVRun, ShowsBothFormsFindsInThePagesSavesACopyAndLeavesNothingBehind)
{
    const QString text = scratch.filePath(u"A B/Day One.lml"_qs);
    support::writeFile(text,
                       support::readFile(QStringLiteral(QUENLOLV_TEST_LOGS "/handwritten.xml")));
    const QString wrapped = scratch.filePath(u"lastweek/Two.lml"_qs);
    QDir().mkpath(QFileInfo(wrapped).path());
    ASSERT_EQ(support::run(u"kavrel-logml"_qs, {u"lml"_qs, text, wrapped}).exitCode, 0);
    ASSERT_TRUE(wellFormed(asText(wrapped)));

    // Started from another folder than the logs', which its file dialogs do not begin in.
    viewer.setWorkingDirectory(scratch.path());
    viewer.start(platform::findProgram(u"QuenloLV"_qs), {text, wrapped});
    ASSERT_TRUE(viewer.waitForStarted());
    const QString mainWindow = waitForMainWindow();
    ASSERT_FALSE(mainWindow.isEmpty()) << "no window for the logs";
    const QString title = support::windowName(mainWindow);
    EXPECT_TRUE(title.startsWith(u"Written by hand"_qs)) << title.toStdString();
    EXPECT_TRUE(title.endsWith(u"Phone with Contacts, 5 January"_qs)) << title.toStdString();

    // The Log menu opens under its name, at the top left of the window.
    ASSERT_TRUE(pressKeys(mainWindow, {u"alt+l"_qs}));
    const QString menu = waitForAnotherWindow({mainWindow});
    ASSERT_FALSE(menu.isEmpty()) << "the Log menu did not open";
    const QRect window = support::windowGeometry(mainWindow);
    const QRect popup = support::windowGeometry(menu);
    EXPECT_TRUE(QRect(window.topLeft(), QSize(120, 120)).contains(popup.topLeft()))
        << "the menu opened at " << popup.x() << "," << popup.y() << ", the window is at "
        << window.x() << "," << window.y();
    // The menu holds the keyboard: the key goes to it, wherever the focus was.
    support::run(u"xdotool"_qs, {u"key"_qs, u"Escape"_qs});
    ASSERT_TRUE(support::waitUntilGone(menu));

    // A name that only an entry's page holds is found, and that page is shown.
    ASSERT_TRUE(pressKeys(mainWindow, {u"ctrl+f"_qs}));
    const QString find = waitForAnotherWindow({mainWindow});
    ASSERT_FALSE(find.isEmpty()) << "no Find dialog";
    ASSERT_TRUE(support::typeText(find, u"irina@example"_qs));
    ASSERT_TRUE(pressKeys(find, {u"Return"_qs}));
    ASSERT_TRUE(support::waitUntilGone(find));
    EXPECT_TRUE(waitUntil([&] {
        return writtenPages().filter(u"irina@example.com"_qs).size() == 1;
    })) << "the found entry's page was not shown";
    for (const QString& page : writtenPages())
        EXPECT_FALSE(page.contains(u"<img src=\"/etc/hosts\">"_qs)) << "a log's text became markup";

    // Save As, with the name it proposes in the folder of the log shown, keeps a copy that its
    // tool reads as the same log.
    const QString copy = scratch.filePath(u"lastweek/Log.lml"_qs);
    ASSERT_TRUE(pressKeys(mainWindow, {u"ctrl+s"_qs}));
    const QString save = waitForAnotherWindow({mainWindow});
    ASSERT_FALSE(save.isEmpty()) << "no Save As dialog";
    ASSERT_TRUE(pressKeys(save, {u"Return"_qs}));
    ASSERT_TRUE(waitUntil([&] { return QFileInfo(copy).size() > 0; }))
        << support::run(u"find"_qs, {scratch.path()}).output.toStdString();
    const QByteArray saved = asText(copy);
    EXPECT_TRUE(wellFormed(saved));
    for (const char* entry : {"Cid Changed", "Dee Deleted", "Eve Conflict"})
        EXPECT_TRUE(saved.contains(entry)) << entry;
    EXPECT_TRUE(saved.contains(QStringLiteral("Ирина Плотникова").toUtf8()));

    // Closed, it takes its pages with it and tells of nothing on the terminal.
    ASSERT_FALSE(viewerFolders().isEmpty());
    ASSERT_TRUE(pressKeys(mainWindow, {u"alt+F4"_qs}));
    ASSERT_TRUE(waitUntil([&] {
        viewer.waitForFinished(0);
        return viewer.state() == QProcess::NotRunning;
    }));
    EXPECT_EQ(viewer.exitStatus(), QProcess::NormalExit);
    EXPECT_TRUE(viewerFolders().isEmpty()) << viewerFolders().join(u' ').toStdString();
    EXPECT_EQ(viewer.readAllStandardError().toStdString(), "") << "the terminal showed warnings";
}
