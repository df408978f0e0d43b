#include "phonefixture.h"

#include "harvane/devices/device.h"

#include "phone/api/installs.h"
#include "support/files.h"
#include "support/phone/virtualphone.h"

#include <QDir>
#include <QJsonObject>
#include <QSignalSpy>

using namespace harvane;
using namespace phone;

namespace {

/// A private device of the phone with its session open, as a copy or install operation has it.
class PhoneFiles : public test::PhoneFixture
{
protected:
    PhoneFiles()
    {
        DWORD media = kMediaAny;
        EXPECT_EQ(device.openFS(media), SARV_OK);
    }
    ~PhoneFiles() override { device.closeFS(); }

    QString pcFile(const QString& relativePath, const QByteArray& contents = "data") const
    {
        const QString path = QDir(pc.path()).filePath(relativePath);
        QDir().mkpath(QFileInfo(path).path());
        return support::writeFile(path, contents);
    }

    QJsonObject installed(const QString& name) const
    {
        for (const QJsonValue application : phone.dump("applications")) {
            if (application["name"] == name)
                return application.toObject();
        }
        return {};
    }

    QTemporaryDir pc;
    support::VirtualPhone phone;
    QellDevice device{phone.serial(), {}, {}, {}};
};

TEST_F(PhoneFiles, FreeSpaceIsThatOfTheMemoryThatHoldsThePath)
{
    EXPECT_GT(device.freeSpaceForPath("\\\\e:\\Music\\"), 0);
    EXPECT_GT(device.freeSpaceForPath("\\\\E:"), 0);
    EXPECT_EQ(device.freeSpaceForPath("\\\\Z:\\Music\\"), -1);
    EXPECT_EQ(device.copyToPhone(pcFile("a.txt"), "\\\\Z:\\", false), ESARV_FOLDER_NOT_FOUND);
    QString target = "\\\\Z:\\";
    EXPECT_EQ(device.installApplication(pcFile("b.jar"), target, false), ESARV_FILE_TOO_BIG_DEVICE);

    QList<QellRootFolder> roots;
    device.rootFolders(&roots);
    ASSERT_EQ(roots.size(), 2);
    EXPECT_EQ(QellDevice::mmcRootFolder(&roots), "E:");
    EXPECT_TRUE(QellDevice::dev2RootFolder(&roots).isEmpty());
    qint64 free = 0, total = 0, used = 0;
    EXPECT_TRUE(QellDevice::memoryValues(phone.serial(), "MMC", &free, &total, &used));
    EXPECT_EQ(free + used, total);
}

TEST_F(PhoneFiles, AFolderIsCopiedWithAllBelowItButNoLink)
{
    pcFile("album/one.mp3", "1");
    pcFile("album/disc 2/two.mp3", "2");
    const QString outside = pcFile("outside/secret.txt", "secret");
    ASSERT_TRUE(QFile::link(outside, QDir(pc.path()).filePath("album/link.txt")));
    ASSERT_EQ(device.createFolder("\\\\E:\\", "Music"), SARV_OK);

    EXPECT_EQ(device.copyToPhone(QDir(pc.path()).filePath("album"), "\\\\E:\\Music\\", false),
              SARV_OK);
    EXPECT_EQ(phone.fileContents("E:\\Music\\album\\one.mp3"), "1");
    EXPECT_EQ(phone.fileContents("E:\\Music\\album\\disc 2\\two.mp3"), "2");
    EXPECT_TRUE(phone.fileContents("E:\\Music\\album\\link.txt").isEmpty());
    EXPECT_TRUE(device.pathExists("\\\\E:\\Music\\album\\one.mp3", true));
    EXPECT_FALSE(device.pathExists("\\\\E:\\Music\\album\\ONE.mp3", true));
    EXPECT_TRUE(device.pathExists("\\\\E:\\Music\\album", false));
    EXPECT_EQ(device.copyToPhone(pcFile("album/one.mp3"), "\\\\E:\\Music\\album\\", false),
              ESARV_FILE_ALREADY_EXIST);
}

TEST_F(PhoneFiles, ACancelStopsTheCopyAtItsNextProgressReport)
{
    const QString clip = pcFile("clip.mp4", QByteArray(2'000'000, 'x'));
    QList<int> percents;
    QObject::connect(&device, &QellDevice::progressChanged, [&](int percent) {
        percents.append(percent);
        if (percent >= 50)
            device.setCancel(true);
    });
    EXPECT_EQ(device.copyToPhone(clip, "\\\\E:\\", false), ESARV_CANCELLED);
    EXPECT_FALSE(percents.isEmpty());
    EXPECT_TRUE(phone.fileContents("E:\\clip.mp4").isEmpty());
    EXPECT_EQ(device.OnProgress(0, 0, 1, 0), ESARV_CANCELLED);
    device.setCancel(false);
    percents.clear();
    EXPECT_EQ(device.OnProgress(0, 0, 1, 0), SARV_OK);
    EXPECT_TRUE(percents.isEmpty());
}

/// The kind of package follows the file's suffix alone, not a folder's name in its path.
TEST_F(PhoneFiles, APackageIsInstalledAsItsSuffixSays)
{
    const struct
    {
        QString file;
        std::uint32_t type;
    } packages[] = {
        {"games.jar/racer.mpk", kInstallNative},
        {"plain/GAME.MPKX", kInstallNative},
        {"plain/chess.jar", kInstallJava},
        {"plain/clock.wdk", kInstallWidget},
    };
    for (const auto& [file, type] : packages) {
        QString target = "\\\\E:\\";
        EXPECT_EQ(device.installApplication(pcFile(file), target, false), SARV_OK)
            << file.toStdString();
        EXPECT_EQ(installed(QFileInfo(file).fileName())["type"].toInt(), int(type))
            << file.toStdString();
    }
    QString target = "\\\\E:\\";
    EXPECT_EQ(device.installApplication(pcFile("plain/chess.jar"), target, false),
              ESARV_FILE_ALREADY_EXIST);
    EXPECT_EQ(device.installApplication(pcFile("plain/chess.jar"), target, true), SARV_OK);
}

TEST_F(PhoneFiles, AVelkitIsCopiedAndARefusedWidgetLandsInItsFolder)
{
    QString onPhone = "\\\\C:\\Installs\\";
    EXPECT_EQ(device.installApplication(pcFile("theme.velkit", "kit"), onPhone, false), SARV_OK);
    EXPECT_EQ(onPhone, "\\\\C:\\Data\\Velkit");
    // The phone's own letter case of the folder holds.
    EXPECT_EQ(phone.fileContents("C:\\Data\\Velkit\\theme.velkit"), "kit");
    QString onCard = "\\\\E:\\Installs\\";
    EXPECT_EQ(device.installApplication(pcFile("theme.velkit", "kit"), onCard, false), SARV_OK);
    EXPECT_EQ(onCard, "\\\\E:\\Velkit");

    phone.failCall("SARVInstallApplication", ESARV_FILE_TYPE_NOT_SUPPORTED);
    QString target = "\\\\E:\\";
    EXPECT_EQ(device.installApplication(pcFile("clock.wdk", "widget"), target, false), SARV_OK);
    EXPECT_EQ(phone.fileContents("E:\\WDK\\clock.wdk"), "widget");
    EXPECT_TRUE(installed("clock.wdk").isEmpty());
}

} // namespace
