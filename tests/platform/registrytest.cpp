/*
 * Checks the registry, the settings built on it, the watcher and the kavrel-reg tool. Many changes
 * are made in one process and read in another, which shows that they reach the shared store and do
 * not just stay in memory. Several tests expect exact lists, even of the keys at the root, so they
 * need a store without the leavings of another test.
 */
#include "platform/folders.h"
#include "platform/registrywatcher.h"
#include "platform/resolver.h"
#include "platform/settings.h"

#include "peer.h"
#include "support/files.h"
#include "support/printers.h"
#include "support/process.h"

#include <QDir>
#include <QRect>

#include <gtest/gtest.h>

#include <list>

using namespace platform;
using namespace std::chrono_literals;
using support::run;

TEST(Registry, IgnoresCaseAndKeepsTheFirstSpelling)
{
    const Registry user = Registry::user();
    user.setString("Software\\Äpfel\\One", "Name", "first");
    // The same key and value as above, in spite of the other case and the trailing backslash. The
    // value is replaced, but the names listed below keep their first spelling.
    user.setString("SOFTWARE\\äpfel\\one\\", "NAME", "second");
    user.setString("Software\\Äpfel\\One", {}, "default");
    user.createKey("Software\\Äpfel\\Empty");

    EXPECT_EQ(user.string("software\\ÄPFEL\\ONE", "name"), "second");
    // A string is not converted: asked for as a number, it counts as missing.
    EXPECT_EQ(user.number("Software\\Äpfel\\One", "Name"), std::nullopt);
    EXPECT_EQ(user.valueNames("Software\\Äpfel\\One"), (QStringList{"", "Name"}));
    EXPECT_EQ(user.subkeys("Software\\äpfel"), (QStringList{"Empty", "One"}));
    EXPECT_FALSE(Registry::machine().hasKey("Software\\Äpfel"));
}

TEST(Registry, RemovesAKeyWithItsSubkeysOnly)
{
    const Registry user = Registry::user();
    // "AB" and "A%" begin like "A" but do not lie below it, so a removal by bare prefix would
    // wrongly take them too.
    for (const char* key : {"A", "A\\B", "AB", "A%"})
        user.setNumber(key, "n", 1);

    user.removeKey("a");
    // A lone backslash names the root, which cannot be removed.
    EXPECT_FALSE(user.removeKey("\\"));

    EXPECT_EQ(user.subkeys({}), (QStringList{"A%", "AB"}));
    EXPECT_EQ(user.number("A\\B", "n"), std::nullopt);
}

TEST(Registry, MachineDefaultsCanBeReplacedAndRemovedForGood)
{
    const Registry machine = Registry::machine();
    EXPECT_EQ(machine.string("Software\\Kavrel", "CommonHelpPath"), suiteFolder() + "/help/");

    machine.removeValue("Software\\Kavrel", "CommonHelpPath");
    machine.setString("Software\\Kavrel", "HarvaneBuildNumber", "7");

    // Asked in a new process, as opening the store again must not bring the removed default back.
    EXPECT_EQ(run("kavrel-reg", {"get", "HKLM\\Software\\Kavrel", "CommonHelpPath"}).exitCode, 1);
    EXPECT_EQ(run("kavrel-reg", {"get", "HKLM\\Software\\Kavrel", "HarvaneBuildNumber"}).output,
              "7\n");
}

TEST(Registry, TheInstalledDefaultsGoWithTheKeysThatHeldOnlyThemAndComeBackFromAList)
{
    const Registry machine = Registry::machine();
    ASSERT_TRUE(machine.string("Software\\Kavrel", "CommonHelpPath"));
    ASSERT_TRUE(machine.hasKey("Software\\Classes\\CLSID"));
    // A value of this key that is no default, so the key has to outlive the removal, while
    // Software\Classes goes whole.
    machine.setString("Software\\Kavrel", "Written", "since");

    ASSERT_TRUE(Registry::removeInstalledDefaults());
    EXPECT_EQ(machine.string("Software\\Kavrel", "CommonHelpPath"), std::nullopt);
    EXPECT_EQ(machine.subkeys("Software\\Kavrel"), QStringList());
    EXPECT_FALSE(machine.hasKey("Software\\Classes"));
    EXPECT_EQ(machine.string("Software\\Kavrel", "Written"), "since");

    // A program of a suite with its list, as this test's own tree, puts them there again.
    EXPECT_EQ(run("kavrel-reg", {"get", "HKLM\\Software\\Kavrel", "CommonHelpPath"}).output,
              (suiteFolder() + "/help/\n").toUtf8());
}

TEST(Registry, FortyWritersLoseNothing)
{
    // A list, because a QProcess can be neither copied nor moved and has to be built in place.
    std::list<Peer> writers;
    // All are started before the first is awaited, so that they write at the same time.
    for (int index = 0; index < 40; ++index)
        writers.emplace_back("write", QString("Writers\\%1").arg(index));
    for (Peer& writer : writers)
        EXPECT_EQ(writer.result(), 0) << writer.readAllStandardError().constData();

    // Each writer sets the values 0 to 19 in a key of its own, so 20 names must be there.
    for (int index = 0; index < 40; ++index)
        EXPECT_EQ(Registry::user().valueNames(QString("Writers\\%1").arg(index)).size(), 20);
}

TEST(Registry, AKilledWriterLeavesWhatItHadWritten)
{
    Peer writer("write-on", "Killed");
    // The writer says a number only after it was stored, so each line read stands for a value that
    // must survive.
    for (int line = 0; line < 50; ++line)
        ASSERT_EQ(writer.nextLine(), QByteArray::number(line));
    writer.crash();

    // Counts the lines said between the 50th and the kill as well. There may be one value more
    // than lines, when the kill came between storing and saying it.
    EXPECT_GE(Registry::user().valueNames("Killed").size(), 50 + writer.readAll().count('\n'));
    EXPECT_TRUE(Registry::user().setNumber("Killed", "after", 1));
}

TEST(Registry, ADamagedFileIsSetAsideWithOneMessage)
{
    const QDir folder(knownFolder(Folder::Config));
    const QByteArray junk(5000, 'x');
    support::writeFile(folder.filePath("registry.db"), junk);

    const QStringList get{"get", "HKLM\\Software\\Kavrel\\Harvane", "Current Language"};
    // The first run meets the junk, says so in one line and still answers from the defaults. The
    // second finds a sound store and says nothing.
    const auto first = run("kavrel-reg", get);
    EXPECT_EQ(first.output, "eng\n");
    EXPECT_EQ(first.errors.count('\n'), 1);
    EXPECT_EQ(run("kavrel-reg", get).errors, "");

    const QStringList kept = folder.entryList({"*.damaged-*"});
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(support::readFile(folder.filePath(kept[0])), junk);
}

TEST(Registry, AnUnwritableRootIsNamed)
{
    // A folder cannot be made below a plain file, so this root fails whatever the user's rights
    // are.
    const QString root = support::writeFile("a file", {}) + "/root";
    qputenv("KAVREL_ROOT", root.toUtf8());

    const auto set = run("kavrel-reg", {"set", "HKCU\\A", "n", "1"});
    EXPECT_EQ(set.exitCode, 1);
    EXPECT_TRUE(set.errors.contains(root.toUtf8()));
}

TEST(Registry, WatcherHearsOtherProcessesButNotSubkeys)
{
    RegistryWatcher watcher(Registry::user(), "Watched");
    Registry::user().setNumber("Watched\\Below", "n", 1);
    // A wait of 0 ms only looks whether a change was noticed, and one in a subkey must not count.
    EXPECT_FALSE(watcher.waitForChange({}, 0ms));

    // Writes to the watched key itself, under another case, and starts after the watcher was made.
    const Peer writer("write", "watched");
    EXPECT_TRUE(watcher.waitForChange({}, support::kPatience));
}

TEST(RegistryTool, SetsListsAndDeletes)
{
    const QString key = "HKCU\\Software\\Kavrel\\Portmoot";
    run("kavrel-reg", {"set", key, "selectedPhone", "123"});
    run("kavrel-reg", {"set", key, "count", "0x10", "--dword"});
    // Exit code 2 is for a value that is no number, 1 for a key that is missing. The refused "ten"
    // leaves the 16 from "0x10" in place.
    EXPECT_EQ(run("kavrel-reg", {"set", key, "count", "ten", "--dword"}).exitCode, 2);

    EXPECT_EQ(Settings("Kavrel", "Portmoot").value("count"), QVariant(16u));
    EXPECT_EQ(run("kavrel-reg", {"list", key}).output, "count\t16\nselectedPhone\t123\n");
    EXPECT_EQ(run("kavrel-reg", {"delete", key}).exitCode, 0);
    EXPECT_EQ(run("kavrel-reg", {"list", key}).exitCode, 1);
}

TEST(Settings, ValuesKeepTheirType)
{
    const QVariantList values{true,
                              -5,
                              5u,
                              qint64(1) << 40,
                              0.5,
                              QString(),
                              QString("12"),
                              QByteArray(),
                              QByteArray("a\0b", 3),
                              QStringList{"a", "b"},
                              QRect(1, 2, 3, 4)};
    for (const QVariant& value : values) {
        // Written and read through two objects, so the value has to come from the store. Each
        // round also replaces a value of another type under the same name.
        Settings().setValue("group/value", value);
        const QVariant read = Settings().value("group/value");
        // Checked on its own because QVariant can call numbers of different types equal, such as 5
        // and 5u.
        EXPECT_EQ(read.metaType(), value.metaType()) << value.typeName();
        EXPECT_EQ(read, value) << value.typeName();
    }
}

TEST(Settings, FallsBackToTheMachineAndWorksInGroups)
{
    // The place where Settings("Org", "App") looks for "Font" in its group "View" when the user
    // has no such value.
    Registry::machine().setString("Software\\Org\\App\\View", "Font", "machine");
    Settings settings("Org", "App");
    settings.beginGroup("View");
    EXPECT_EQ(settings.value("Font"), "machine");

    settings.setValue("font", "user");
    settings.setValue("Columns/0", 80);
    EXPECT_EQ(settings.value("Font"), "user");
    // The user's "font" hides the machine's "Font", so the name is listed once, in the user's
    // spelling.
    EXPECT_EQ(settings.allKeys(), (QStringList{"font", "Columns/0"}));

    // An empty name clears the whole group, but for the user only: the machine's "Font" shows
    // again.
    settings.remove({});
    EXPECT_EQ(settings.allKeys(), QStringList{"Font"});
}

TEST(Registry, VolatileKeysAreSeenLikeOthersAndGoWithTheRunTimeFolder)
{
    const Registry machine = Registry::machine();
    const QString runOnce = "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
    ASSERT_TRUE(machine.hasKey(runOnce)) << "every machine has the key";
    EXPECT_EQ(machine.valueNames(runOnce), QStringList());
    // An ordinary key beside the volatile one, to show that only the latter goes with the run-time
    // folder.
    machine.createKey(runOnce + "\\Lasting");
    ASSERT_TRUE(machine.createKey(runOnce + "\\Reboot", Registry::Lifetime::Volatile));

    EXPECT_TRUE(machine.hasKey(runOnce + "\\REBOOT"));
    EXPECT_FALSE(Registry::user().hasKey(runOnce + "\\Reboot"));
    EXPECT_EQ(machine.subkeys(runOnce), (QStringList{"Lasting", "Reboot"}));
    EXPECT_EQ(run("kavrel-reg", {"list", "HKLM\\" + runOnce + "\\Reboot"}).exitCode, 0);
    // A volatile key must leave no file of that name among the lasting ones.
    EXPECT_FALSE(QDir(knownFolder(Folder::Config)).entryList().join(' ').contains("volatile"));

    // What a restart does to the run-time folder.
    QDir(knownFolder(Folder::Runtime)).removeRecursively();
    EXPECT_FALSE(machine.hasKey(runOnce + "\\Reboot"));
    EXPECT_EQ(machine.subkeys(runOnce), QStringList{"Lasting"});
}

TEST(Registry, RemovingAKeyRemovesItsVolatileSubkeys)
{
    const Registry machine = Registry::machine();
    machine.setNumber("Software\\Marks", "n", 1);
    // A volatile key below a lasting one. The two are kept in different folders, so the removal
    // has to reach both.
    machine.createKey("Software\\Marks\\Pending", Registry::Lifetime::Volatile);

    EXPECT_TRUE(machine.removeKey("Software\\Marks"));
    EXPECT_FALSE(machine.hasKey("Software\\Marks\\Pending"));
    EXPECT_FALSE(machine.hasKey("Software\\Marks"));
}
