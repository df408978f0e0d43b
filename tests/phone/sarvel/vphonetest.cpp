/*
 * Tests the vphone command-line tool, partly through VirtualPhone and partly by running it
 * directly to read its output and exit code. The effects are then looked up where other programs
 * would find them: the phone's state file, the configuration server's folder and the registry
 * value of the selected phone. Several tests compare the state before and after a command that
 * must fail, to show that it changed nothing.
 */
#include "platform/folders.h"
#include "platform/registry.h"
#include "support/files.h"
#include "support/filesizelimit.h"
#include "support/phone/virtualphone.h"
#include "support/printers.h"
#include "support/process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

TEST(Vphone, APhoneLeavesNothingBehindWhenRemoved)
{
    const QDir server(platform::knownFolder(platform::Folder::CommonAppData)
                      + "/Harvane/ConfServer");
    const auto selection = [] {
        return platform::Registry::user().string("Software\\Kavrel\\Portmoot", "selectedPhone");
    };

    const support::VirtualPhone device("123456789012345", {"--name=Desk"});
    device.select();
    EXPECT_EQ(selection(), device.serial());
    EXPECT_EQ(support::run("vphone", {"list"}).output.simplified(),
              "123456789012345 KV-500 plugged selected Desk");
    EXPECT_TRUE(support::readFile(server.filePath("Conf_CO123456789012345.xml"))
                    .contains("<Model>KV-500</Model>"));
    // Besides the general file, the server's folder holds one for each reader. Its name joins
    // maker, reader, model and serial with semicolons.
    for (const QString reader : {"Quendra", "HarvaneConf", "Vellisk"}) {
        const QString file = server.filePath("Kavrel;" + reader + ";KV-500;123456789012345.xml");
        EXPECT_TRUE(support::readFile(file).contains(
            R"(<Property Name="ImgWallpaperSize" Value="320,240"/>)"));
    }

    // Removes the phone with the tool while the object still exists, so the checks below see the
    // work of the command and not of the destructor.
    device.run("remove");
    EXPECT_EQ(support::run("vphone", {"list"}).output, "");
    EXPECT_EQ(selection(), std::nullopt);
    EXPECT_TRUE(server.isEmpty());
}

TEST(Vphone, AChangeThatTheDiskCannotHoldFailsAndThePhoneStaysAsItWas)
{
    const support::VirtualPhone device("123456789012345", {"--name=Desk"});
    const QString state = platform::knownFolder(platform::Folder::CommonAppData)
                          + "/VirtualPhones/123456789012345/phone.json";
    const QByteArray before = support::readFile(state);
    // An empty state would make the limit below zero and the later comparison meaningless.
    ASSERT_FALSE(before.isEmpty());
    {
        // The limit reaches the tool too, as a full disk would.
        const support::FileSizeLimit full(before.size() / 2);
        // Half the size of the present state is too little for the new one, so the tool must fail
        // without having touched the old file.
        EXPECT_NE(support::run("vphone", {"set", device.serial(), "name", "Kitchen"}).exitCode, 0);
    }
    EXPECT_EQ(support::readFile(state), before);
    EXPECT_EQ(support::run("vphone", {"list"}).output.simplified(),
              "123456789012345 KV-500 plugged Desk");

    // A phone made on a disk that holds its state but not its pictures fails, and leaves no
    // empty picture for the programs to show.
    {
        const support::FileSizeLimit full(8192);
        EXPECT_NE(support::run("vphone", {"create", "123456789012346"}).exitCode, 0);
    }
    const QDir icons(platform::knownFolder(platform::Folder::CommonAppData)
                     + "/VirtualPhones/123456789012346/icons");
    // Also passes when the folder is missing or holds no picture, since the list is then empty;
    // what it rules out is a picture of zero bytes.
    for (const QFileInfo& file : icons.entryInfoList(QDir::Files))
        EXPECT_GT(file.size(), 0) << file.fileName().toStdString();
}

TEST(Vphone, APhonesOwnPropertiesDescribeItToTheConfigurationServer)
{
    const QString file = platform::knownFolder(platform::Folder::CommonAppData)
                         + "/Harvane/ConfServer/Kavrel;Quendra;KV-500;123456789012345.xml";
    const support::VirtualPhone device("123456789012345", {});
    device.set({"property", "MaxBitrate", "192"});
    device.set({"property", "ImgWallpaperSize", "176,144"});

    const auto expectOwnValues = [&] {
        const QByteArray text = support::readFile(file);
        EXPECT_TRUE(text.contains(R"(<Property Name="MaxBitrate" Value="192"/>)")) << text.data();
        EXPECT_TRUE(text.contains(R"(<Property Name="ImgWallpaperSize" Value="176,144"/>)"));
        // This property was not set by the test. It shows that the phone's own values join those
        // of the model and do not replace the whole list.
        EXPECT_TRUE(text.contains(R"(<Property Name="DEV" Value="KV-500.ico"/>)"));
    };
    expectOwnValues();
    device.unplug();
    // With the file deleted between unplug and plug, the second check can succeed only if plugging
    // in writes it again, own values included.
    QFile::remove(file);
    device.plug();
    expectOwnValues();
}

TEST(Vphone, MistakesAreExplainedAndChangeNothing)
{
    const support::VirtualPhone device("123456789012345", {});
    const QByteArray before = support::run("vphone", {"list"}).output;
    // Each command is paired with a part of the message it must print. The order matters for
    // 123456789012346: four failed creates come before the plug that expects "no phone", so it
    // also shows that none of them left a phone behind.
    const std::pair<QString, QByteArray> mistakes[] = {
        {"dance", "unknown command"},
        {"create ../x", "15 digits"},
        {"create 123456789012345", "exists already"},
        {"create 123456789012346 --model Z", "KV-500"},
        {"create 123456789012346 --memory E=/nowhere", "not a folder"},
        {"create 123456789012346 --name", "needs a value"},
        {"plug 123456789012346", "no phone"},
        {"unplug 123456789012345 now", "unexpected argument"},
        {"set 123456789012345 name A B", "unexpected argument"},
        {"fault 123456789012345 call SARVOpenFS 12", "must be a failure"},
        {"dump 123456789012345 secrets", "handles"},
    };
    for (const auto& [command, message] : mistakes) {
        // Split at single spaces, so no argument in the table can contain one.
        const support::Finished finished = support::run("vphone", command.split(' '));
        EXPECT_EQ(finished.exitCode, 1) << command.toStdString();
        EXPECT_TRUE(finished.errors.contains(message)) << finished.errors.toStdString();
    }
    EXPECT_EQ(support::run("vphone", {"list"}).output, before);
}

} // namespace
