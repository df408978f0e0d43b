/*
 * Checks, against real files in the desktop's autostart folder, that start at log-in can be
 * switched on, read back and switched off, and that commands queued for the next log-in run once.
 * The first test edits the entry by hand between calls, so each answer has to come from the file
 * as it then stands. The second has the desktop launch its entry and judges it by the files the
 * commands leave behind. The last compares folder paths with the home folder.
 */
#include "platform/autostart.h"
#include "platform/folders.h"

#include "support/files.h"
#include "support/process.h"
#include "support/surroundings.h"
#include "support/wait.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace platform;

namespace {

QString entryPath()
{
    return knownFolder(Folder::DesktopConfig) + u"/autostart/Kavrel.Quenlo.desktop"_qs;
}

// Empty when the file is missing or cannot be opened, so that a check for a line in it fails.
QByteArray entry()
{
    QFile file(entryPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the whole entry; to add a line, pass the old content too. The file is closed on return,
// so the next startsAtLogin reads the new bytes. A failed ASSERT leaves this helper but not the
// test that called it.
void writeEntry(const QByteArray& content)
{
    QFile file(entryPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

TEST(StartAtLogin, IsADesktopEntryReadAfreshEachTime)
{
    EXPECT_FALSE(startsAtLogin("Kavrel.Quenlo"));
    ASSERT_TRUE(setStartAtLogin("Kavrel.Quenlo", true, {"/opt/my suite/Quenlo2", "/NoDialog"}));
    EXPECT_TRUE(startsAtLogin("Kavrel.Quenlo"));
    EXPECT_TRUE(entry().contains("Exec=\"/opt/my suite/Quenlo2\" \"/NoDialog\"\n"));
    // Once the suite is removed, the desktop passes the entry over.
    EXPECT_TRUE(entry().contains("\nTryExec=/opt/my suite/Quenlo2\n"));
    EXPECT_TRUE(entry().startsWith("[Desktop Entry]\nType=Application\n"));

    // The desktop's own settings switch it off by a line of the entry.
    writeEntry(entry() + "Hidden=true\n");
    EXPECT_FALSE(startsAtLogin("Kavrel.Quenlo"));
    // Swaps one switch for the other, so that the second is tested with no Hidden line left to
    // answer for it.
    writeEntry(entry().replace("Hidden=true", "X-GNOME-Autostart-enabled=false"));
    EXPECT_FALSE(startsAtLogin("Kavrel.Quenlo"));

    EXPECT_TRUE(setStartAtLogin("Kavrel.Quenlo", false));
    EXPECT_FALSE(QFile::exists(entryPath()));
    EXPECT_FALSE(startsAtLogin("Kavrel.Quenlo"));
    EXPECT_TRUE(setStartAtLogin("Quenlo", false)) << "nothing to remove";
}

TEST(StartAtLogin, ARunOnceEntryRemovesItselfAndRunsEachCommandWithItsWordsAsTheyStand)
{
    // Having no commands is refused, and so is an empty command after a good one.
    EXPECT_FALSE(startOnceAtNextLogin("Kavrel.Once", {}));
    EXPECT_FALSE(startOnceAtNextLogin("Kavrel.Once", {{"true"}, {}}));

    const QString first = support::scratchPath("first ran");
    const QString record = support::scratchPath("it's recorded");
    // Each word holds something that a shell or the Exec line of a desktop entry would split,
    // expand or unescape.
    const QStringList words = {"two words",     "it's",        "$HOME", "%u",
                               R"(back\slash)", R"("quoted")", "`id`"};
    // After -c and its script, sh takes the next argument as $0 and the rest as "$@". So the
    // record's path is where the output goes, and each word becomes one line of it.
    const QStringList recorder =
        QStringList{"sh", "-c", R"(printf '%s\n' "$@" > "$0")", record} + words;
    ASSERT_TRUE(startOnceAtNextLogin("Kavrel.Once", {{"touch", first}, recorder}));
    const QString entry = knownFolder(Folder::DesktopConfig) + "/autostart/Kavrel.Once.desktop";
    ASSERT_TRUE(QFile::exists(entry));

    // The desktop's own launcher reads the entry as it would at a log-in.
    const support::Finished launched = support::run("gio", {"launch", entry});
    ASSERT_EQ(launched.exitCode, 0) << launched.errors.toStdString();
    ASSERT_TRUE(support::waitUntil([&] { return QFile::exists(record); }));
    EXPECT_EQ(support::readFile(record), (words.join('\n') + '\n').toUtf8());
    EXPECT_TRUE(QFile::exists(first));
    EXPECT_FALSE(QFile::exists(entry));
}

TEST(KnownFolders, OtherProgramsKeepTheirDataInTheHomeFolder)
{
    const QString home = knownFolder(Folder::Home);
    const struct
    {
        Folder folder;
        const char* path;
    } cases[] = {
        {Folder::Favorites, "/Favorites"},
        {Folder::Contacts, "/Contacts"},
        {Folder::RoamingAppData, "/.config"},
        {Folder::LocalAppData, "/.local/share"},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(knownFolder(each.folder), home + QLatin1String(each.path));
        EXPECT_TRUE(QFileInfo(knownFolder(each.folder)).isDir()) << each.path;
    }
    // The suite's own data must not land directly in the folder that other programs share.
    EXPECT_NE(knownFolder(Folder::AppData), knownFolder(Folder::RoamingAppData));
}
