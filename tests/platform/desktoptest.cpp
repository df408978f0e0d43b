/*
 * Exercises what the suite does to the desktop around it: file types and default programs in
 * mimeapps.list, help pages, mail, opening files and the trash. Results are read from the files
 * left behind, from recorded actions, or from small shell scripts that take the place of the
 * desktop's tools. Tests that need the real action unset KAVREL_RECORD_ACTIONS first, and those
 * that use scripts put their folder ahead in PATH.
 */
#include "platform/defaultprograms.h"
#include "platform/fileassociations.h"
#include "platform/folders.h"
#include "platform/help.h"
#include "platform/outwardactions.h"
#include "platform/settings.h"

#include "support/actions.h"
#include "support/files.h"
#include "support/printers.h"
#include "support/surroundings.h"
#include "support/wait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <gtest/gtest.h>

using namespace platform;
using support::readFile;
using support::writeFile;

TEST(FileAssociations, AreMirroredAndGiveTheTypeBackWhenRemoved)
{
    // Another program's default and an added association, both of which have to outlive the
    // mirroring.
    const QByteArray before = "[Default Applications]\nvideo/mp4=other.desktop;\n\n"
                              "[Added Associations]\nvideo/mp4=third.desktop;\n";
    const QString list = writeFile(knownFolder(Folder::DesktopConfig) + "/mimeapps.list", before);
    const QString desktopFile =
        knownFolder(Folder::DesktopData) + "/applications/kavrel-open-mp4.desktop";
    // The space and the dollar sign in the path test the quoting of the Exec line.
    const QString program = writeFile("a $folder/Player", {});

    Settings classes(QStringLiteral("HKCR"));
    // Written in capitals and asked for below as .mp4, so the case of an extension must not
    // matter.
    classes.setValue(".MP4/.", "Video");
    classes.setValue("Video/shell/Open/Command/.", program + " \"%1\"");
    ASSERT_TRUE(mirrorFileAssociations());

    EXPECT_EQ(programOpening(".mp4"), program);
    EXPECT_TRUE(readFile(list).contains("video/mp4=kavrel-open-mp4.desktop;other.desktop;"));
    // The dollar sign is escaped twice: reading the entry's string turns \\$ into \$, and
    // unquoting the argument turns that into $. The registry's "%1" has become %f.
    EXPECT_TRUE(readFile(desktopFile).contains(R"(/a \\$folder/Player" %f)"));

    // As if another program had rewritten the list: the type is no longer ours until it is
    // reclaimed.
    writeFile(list, before);
    EXPECT_EQ(programOpening(".mp4"), "");
    ASSERT_TRUE(reclaimFileType(".mp4"));
    EXPECT_EQ(programOpening(".mp4"), program);

    // With the type gone from the registry, mirroring again has to undo its own line and desktop
    // file, even after the reclaim.
    classes.remove(".mp4");
    ASSERT_TRUE(mirrorFileAssociations());
    EXPECT_EQ(readFile(list), before);
    EXPECT_FALSE(QFile::exists(desktopFile));
}

TEST(Help, OpensTheTopicOrElseTheStartPage)
{
    // The pages lie in a folder named like the book without .chm; the test writes no .chm file at
    // all. Topic 8 has no page and falls back to index.html, while Book_fin has no folder and
    // fails.
    const QString start = writeFile("Book_eng/index.html", {});
    const QString topic = writeFile("Book_eng/7.html", {});

    EXPECT_TRUE(showHelp(support::scratchPath("Book_eng.chm"), 7));
    EXPECT_TRUE(showHelp(support::scratchPath("Book_eng.chm"), 8));
    EXPECT_FALSE(showHelp(support::scratchPath("Book_fin.chm"), 7));

    const auto opened = support::recordedActions("open");
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0]["target"].toString(), topic);
    EXPECT_EQ(opened[1]["target"].toString(), start);
}

TEST(OutwardActions, ArgumentsReachTheDesktopToolsUntouched)
{
    // Writes each argument on a line of its own into a file beside the script, so that a split or
    // expanded argument would show.
    const QString tool =
        writeFile("bin/xdg-email", "#!/bin/sh\nprintf '%s\\n' \"$@\" >\"$0.said\"");
    QFile::setPermissions(tool, QFile::ReadOwner | QFile::ExeOwner);
    qputenv("PATH", support::scratchPath("bin").toUtf8() + ':' + qgetenv("PATH"));
    qunsetenv("KAVREL_RECORD_ACTIONS");

    ASSERT_TRUE(outwardActions().sendMail({"$(reboot); x", {}, {"/a b.vcf"}}));

    // The tool may still be running when sendMail returns, hence the wait.
    EXPECT_TRUE(support::waitUntil([&] {
        return readFile(tool + ".said")
               == "--utf8\n--subject\n$(reboot); x\n--attach\n/a b.vcf\nmailto:\n";
    }));
}

TEST(DesktopActions, AnOpenerThatFindsNoProgramIsToldOnceAndOneThatShowsThePageIsNot)
{
    // The opener fails at once for a page that no program shows, as xdg-open does, and runs on
    // for as long as its program for the others.
    const QString tool = writeFile(
        "bin/xdg-open", "#!/bin/sh\ncase \"$1\" in *unshown*) exit 3;; esac\nexec sleep 0.3\n");
    QFile::setPermissions(tool, QFile::ReadOwner | QFile::ExeOwner);
    // This name does not match the script's *unshown* pattern, so its opener sleeps and then ends
    // well.
    const QString shown = writeFile("pages/shown.html", {});
    const QString unshown = writeFile("pages/unshown.html", {});
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", support::scratchPath("bin").toUtf8() + ':' + path);
    qunsetenv("KAVREL_RECORD_ACTIONS");

    int failures = 0;
    const auto countFailure = [&] { ++failures; };
    EXPECT_TRUE(outwardActions().openWatched(QUrl::fromLocalFile(unshown), countFailure));
    EXPECT_TRUE(support::waitUntil([&] { return failures == 1; }));
    EXPECT_TRUE(outwardActions().openWatched(QUrl::fromLocalFile(shown), countFailure));
    // A second outlasts the script's 0.3 seconds, so the opener's normal end is covered as well
    // and must not count as a failure.
    EXPECT_FALSE(support::waitUntil([&] { return failures > 1; }, std::chrono::seconds(1)));

    // With no opener at all, and for a file that is not there, the failure is told at once.
    qputenv("PATH", support::scratchPath("none").toUtf8());
    EXPECT_FALSE(outwardActions().openWatched(QUrl::fromLocalFile(shown), countFailure));
    qputenv("PATH", path);
    EXPECT_FALSE(outwardActions().openWatched(QUrl::fromLocalFile(shown + "x"), countFailure));
    // One failure from the page that no program shows, and one from each of the two calls that
    // returned false.
    EXPECT_EQ(failures, 3);
}

TEST(Help, ABookThatIsOpenedIsRecordedAsBeforeAndTellsOfNoFailure)
{
    writeFile("Book_eng/index.html", {});
    int failures = 0;
    EXPECT_TRUE(showHelp(support::scratchPath("Book_eng.chm"), 7, [&] { ++failures; }));
    EXPECT_FALSE(showHelp(support::scratchPath("Book_fin.chm"), 7, [&] { ++failures; }));
    EXPECT_EQ(support::recordedActions("open").size(), 1);
    EXPECT_EQ(failures, 0) << "a missing book is not a missing program";
    EXPECT_FALSE(noHelpViewerText().isEmpty());
}

// The new home has no .local/share yet, so moveToTrash has to make the trash itself.
TEST(DesktopActions, TrashMakesTheUsersTrashRatherThanFillTheCurrentFolder)
{
    const QString home = QDir(support::scratchPath("home")).absolutePath();
    ASSERT_TRUE(QDir().mkpath(home));
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home + "/.local/share"));
    const QString file = writeFile("home/doomed.txt", "x");

    qunsetenv("KAVREL_RECORD_ACTIONS"); // for the desktop's own trash
    // While this is set, the trash lies below the root, as the next test shows; it is unset for
    // the one call and put back at once.
    const QByteArray root = qgetenv("KAVREL_ROOT");
    qunsetenv("KAVREL_ROOT");
    EXPECT_TRUE(outwardActions().moveToTrash(file));
    qputenv("KAVREL_ROOT", root);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(readFile(home + "/.local/share/Trash/files/doomed.txt"), "x");
    EXPECT_FALSE(QFile::exists("files/doomed.txt"));
    qunsetenv("XDG_DATA_HOME");
}

TEST(DesktopActions, TrashBelowTheRootLeavesTheUsersTrashAlone)
{
    // Names a user's data folder that must stay without a trash, although the variable points
    // there.
    const QString userData = support::scratchPath("user/.local/share");
    qputenv("XDG_DATA_HOME", QFile::encodeName(userData));
    qunsetenv("KAVREL_RECORD_ACTIONS");
    // Both files have the same name, so the second is kept as "2 doomed file.txt", and its note
    // takes the same new name.
    const QString first = writeFile("a/doomed file.txt", "first");
    const QString second = writeFile("b/doomed file.txt", "second");

    EXPECT_TRUE(outwardActions().moveToTrash(first));
    EXPECT_TRUE(outwardActions().moveToTrash(second));
    EXPECT_FALSE(outwardActions().moveToTrash(first)) << "it is gone";

    const QString trash = knownFolder(Folder::DesktopData) + "/Trash";
    EXPECT_EQ(readFile(trash + "/files/doomed file.txt"), "first");
    EXPECT_EQ(readFile(trash + "/files/2 doomed file.txt"), "second");
    const QByteArray note = readFile(trash + "/info/2 doomed file.txt.trashinfo");
    // The note holds the full original path, percent-encoded but for its slashes: the space
    // becomes %20.
    EXPECT_TRUE(
        note.startsWith("[Trash Info]\nPath=" + QUrl::toPercentEncoding(second, "/") + '\n'))
        << note.constData();
    EXPECT_TRUE(note.contains("\nDeletionDate=20")) << note.constData();
    EXPECT_FALSE(QFileInfo::exists(userData + "/Trash"));
    qunsetenv("XDG_DATA_HOME");
}

TEST(DefaultPrograms, APreferenceThatIsForgottenLeavesTheFileAsItWasByteForByte)
{
    const QString list = knownFolder(Folder::DesktopConfig) + "/mimeapps.list";
    // Forms that a plain rewrite would disturb: no file, no closing semicolon, no final newline, a
    // comment without a defaults section, stray spaces, and another type only.
    const std::optional<QByteArray> forms[] = {
        std::nullopt,
        QByteArray("[Default Applications]\nvideo/mp4=usermovie.desktop\n"),
        QByteArray("[Default Applications]\nvideo/mp4=a.desktop;b.desktop;"),
        QByteArray("# mine\n[Added Associations]\nvideo/mp4=a.desktop;\n"),
        QByteArray("[Default Applications]\n video/mp4 = a.desktop ; \n\n[Other]\nx=y\n"),
        QByteArray("[Default Applications]\nimage/png=viewer.desktop;\n"),
    };
    for (const std::optional<QByteArray>& form : forms) {
        SCOPED_TRACE(form.value_or("no file").toStdString());
        // The form before may have left its file, which would spoil the case without one.
        QFile::remove(list);
        if (form)
            writeFile(list, *form);
        {
            DefaultPrograms defaults;
            defaults.prefer("video/mp4", "kavrel-open-mp4.desktop");
            ASSERT_TRUE(defaults.save());
        }
        EXPECT_EQ(DefaultPrograms().of("video/mp4").value(0), "kavrel-open-mp4.desktop");
        {
            // A fresh object, so the way back cannot rest on what the one that saved the
            // preference held in memory.
            DefaultPrograms defaults;
            defaults.forget("kavrel-open-mp4.desktop");
            ASSERT_TRUE(defaults.save());
        }
        // Where there was no file, none may remain, not even an empty one.
        EXPECT_EQ(QFile::exists(list), form.has_value());
        if (form) {
            EXPECT_EQ(readFile(list).toStdString(), form->toStdString());
        }
    }
}
