/*
 * Runs the phone layer against simulated phones that a test can plug in, unplug, fill with files,
 * hang or make fail. The fixture supplies the phone, the dispatcher and the list of reported
 * errors; a test lets the dispatcher or an object it builds itself read the phone and compares
 * what comes out. News of phones and memories arrives later through signals, so a test connects to
 * the signal before it causes the event and then waits for the result. Configuration and picture
 * files are on disk before the call that reads them.
 */
#include "flickwell/core/base/product.h"
#include "flickwell/core/phone/confserver.h"
#include "flickwell/core/phone/phonecontents.h"
#include "flickwell/core/phone/phoneicon.h"
#include "flickwell/core/phone/phonemanagement.h"
#include "flickwell/fixtures/corefixture.h"
#include "phone/filesession.h"
#include "support/files.h"
#include "support/printers.h"
#include "support/wait.h"
#include "tamlin/immcu.h"

#include <QBuffer>
#include <QDataStream>
#include <QFileInfo>

#include <thread>

using namespace flickwell;
using namespace flickwell::Kavrel_API;
using support::waitUntil;
using tamlin::IMMCU;

using PhoneLayer = CoreFixture;

namespace {

/// An icon file of `count` PNG images, the last one blue and the others red.
QByteArray iconFile(int count)
{
    QByteArray header;
    QByteArray images;
    QDataStream out(&header, QIODevice::WriteOnly);
    // QDataStream writes big-endian unless told otherwise, while the numbers in an icon file are
    // little-endian.
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint16(0) << quint16(1) << quint16(count);
    for (int index = 0; index < count; ++index) {
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(index + 1 == count ? Qt::blue : Qt::red);
        QBuffer png;
        image.save(&png, "png");
        // The last field is the image's offset from the start of the file: 6 bytes of header, 16
        // for each directory entry, then the images gathered so far. With six images the first one
        // begins at 6 + 96 + 0 = 102.
        out << quint8(16) << quint8(16) << quint8(0) << quint8(0) << quint16(1) << quint16(32)
            << quint32(png.data().size()) << quint32(6 + 16 * count + images.size());
        // Appended after the entry is written, because the offset above counts the images before
        // this one.
        images += png.data();
    }
    return header + images;
}

} // namespace

TEST_F(PhoneLayer, ResultsBecomeReports)
{
    API_Base base;
    EXPECT_TRUE(base.checkResult(1, "fine"));
    // To the caller a cancelled call is a failure, but it is not reported: the list of errors is
    // still empty afterwards.
    EXPECT_FALSE(base.checkResult(phone::ESARV_CANCELLED, "cancelled"));
    EXPECT_TRUE(errors.isEmpty());

    // A silent report is still recorded with its full text and carries a mark. The second argument
    // becomes the title, and the code is printed as a signed number, so a code with its top bit
    // set appears negative.
    base.checkResult(phone::ESARV_FAILED_TIMEOUT, "Copy", API_Base::Report::Silent);
    EXPECT_TRUE(errors.last().silent);
    EXPECT_EQ(errors.last().details,
              "Title: Copy; UserMsg: Operation failed because of timeout.; ApiErr: Operation "
              "failed because of timeout, ErrorCode: -2146435038");
    // A code that has no text of its own gets the general sentence, without title or number.
    base.checkResult(phone::toCode(0x80004005), "unknown");
    EXPECT_EQ(errors.last().details, "Internal error occurred.");

    // The warnings have to be added before the error and on the same object. The error itself is
    // about resources, yet the text expected for the user is about a file that cannot be read.
    base.addWarning(IMMCU::WARNING_AUDIO_DEVICE);
    base.addWarning(IMMCU::WARNING_IO_NOTENOUGHDATA);
    base.handleEngineCode(IMMCU::ERROR_OUTOFRESOURCE, false, API_Base::EngineEvent::Error);
    EXPECT_EQ(errors.last().userText,
              "File does not exist, is corrupted or is not accessible otherwise.");
}

TEST_F(PhoneLayer, DescribesAPhone)
{
    connectPhone({"--name", "Mine"});
    EXPECT_EQ(dispatcher.connectedSerials(), QStringList{phone->serial()});
    // Names and folders are two lists in the same order: DEV lies on C: and MMC on E:. A change to
    // the order of one has to be made in the other.
    EXPECT_EQ(device()->memoryNames(), QStringList({"DEV", "MMC"}));
    EXPECT_EQ(device()->memoryFolders(), QStringList({"C:", "E:"}));
    EXPECT_EQ(device()->mediaKind(), DeviceInfo::MediaKind::Usb);
    EXPECT_GT(device()->getAvailableMemory(), 0);
    EXPECT_FALSE(dispatcher.deviceIcon(phone->serial()).pixmap(48).isNull());
    EXPECT_EQ(files.recommendedQuality(), QualityHigh);

    const PhoneProfile& profile = files.profiles().at(files.currentPhoneProfileIndex());
    EXPECT_EQ(profile.phoneName, "Mine");
    EXPECT_EQ(profile.supportedMemories, QStringList({"DEV", "MMC"}));

    EXPECT_EQ(files.phoneVideoFolder(), R"(\\E:\Videos)");
    // The value is an index into the supported memories. 0 is DEV, so the folder moves to C:,
    // while 2 lies past the end of the two and gives an empty folder and no free memory.
    setProfileValue("Memory", 0);
    EXPECT_TRUE(files.phoneVideoFolder().startsWith(R"(\\C:\)"));
    setProfileValue("Memory", 2);
    EXPECT_EQ(files.phoneVideoFolder(), "");
    EXPECT_EQ(files.freeMemory(), 0);
}

TEST_F(PhoneLayer, ReadsTheFreeMemoryAgainOffTheGuiThreadOnceMoreWhenAskedMeanwhile)
{
    connectPhone();
    DeviceInfo* info = device();
    // The baseline has to be read before the file is written, or the drop checked below would not
    // show.
    const qint64 before = info->getAvailableMemory();
    QList<qint64> readings;
    QObject::connect(info, &DeviceInfo::sig_MemoryUpdated, info,
                     [&](const QString&, qint64 available) { readings << available; });

    // Through the phone, which counts what its memory holds as files come and go.
    constexpr qint64 kVideoSize = 1 << 20;
    const auto session = phone::FileSession::open(phone->serial());
    ASSERT_TRUE(session);
    ASSERT_EQ(session->createFolder(phone::PhonePath(uR"(E:\Videos)")), phone::SARV_OK);
    ASSERT_EQ(
        session->writeFile(phone::PhonePath(uR"(E:\Videos\big.3gp)"), QByteArray(kVideoSize, 'x')),
        phone::SARV_OK);
    // The second request comes right behind the first, whose reading may still be under way. It
    // must not be merged into that one, which could have missed a later change, so two
    // announcements are awaited.
    info->getAvailableMemory(true);
    info->getAvailableMemory(true);
    ASSERT_TRUE(waitUntil([&] { return readings.size() == 2; }));
    // The file's contents alone take 1 << 20 = 1048576 bytes. The folder may take some more, so
    // the test asks for at least this drop and not for an exact figure.
    EXPECT_LE(readings.last(), before - kVideoSize);
    // Without the argument the call answers with the value last announced.
    EXPECT_EQ(info->getAvailableMemory(), readings.last());

    // The device waits for this reading when it goes.
    info->getAvailableMemory(true);
}

TEST_F(PhoneLayer, APhoneIsListedWhileItsMemoriesAreStillBeingRead)
{
    // A phone that does not answer holds up neither the list of phones nor the window that shows
    // it. Should one of them wait after all, the phone is let go so that the test ends.
    phone.emplace(QStringList{"--name", "Slow"});
    // Set before the dispatcher starts, so that its first contact already meets a phone that does
    // not answer.
    phone->fault({"hang"});
    // Atomic because the test writes it while the safety thread reads it. It is declared before
    // the thread so that it outlives it: the destructor of a jthread requests the stop and then
    // joins.
    std::atomic<bool> shown = false;
    const std::jthread safety([&](std::stop_token stop) {
        // A false result means that the time ran out with the test still stuck, and then the phone
        // is released. If an assertion ends the test early, the stop request ends this wait at
        // once.
        if (!waitUntil([&] { return shown || stop.stop_requested(); }))
            phone->clearFaults();
    });
    ASSERT_TRUE(dispatcher.init());
    DeviceInfo* device = dispatcher.deviceInfo(phone->serial());
    ASSERT_TRUE(device);
    // The picture, which no earlier run has kept, comes with the memories.
    const QIcon pictureMeanwhile = dispatcher.deviceIcon(phone->serial());
    // Set after the picture has been asked for, so that a block in any of the calls above is still
    // covered by the safety thread.
    shown = true;
    EXPECT_EQ(device->friendlyName(), "Slow");
    EXPECT_FALSE(device->knowsMemories());
    EXPECT_TRUE(pictureMeanwhile.isNull());

    // Connected while the phone still hangs, so the first announcement cannot be missed. The
    // optional keeps "nothing announced yet" apart from an announced 0.
    std::optional<qint64> announced;
    QObject::connect(&dispatcher, &PhoneDispatcher::sig_MemoryUpdated, &receiver,
                     [&](const QString&, qint64 available) { announced = available; });
    phone->clearFaults();
    ASSERT_TRUE(waitUntil([&] { return announced.has_value(); }));
    EXPECT_EQ(device->memoryNames(), QStringList({"DEV", "MMC"}));
    EXPECT_EQ(*announced, device->getAvailableMemory());
    EXPECT_FALSE(
        dispatcher.deviceIcon(phone->serial()).pixmap(48, QIcon::Normal, QIcon::On).isNull());
    // The names that were read are also kept in the settings under the phone's serial, joined by a
    // dollar sign.
    EXPECT_EQ(productSettings().value("Settings/" + phone->serial() + "/SupportedMemory"),
              "DEV$MMC");
}

TEST_F(PhoneLayer, FollowsPhonesThatComeAndGo)
{
    // Started while no phone is there, so the first event has to come from plugging one in.
    ASSERT_TRUE(dispatcher.init());
    QStringList events;
    QObject::connect(&dispatcher, &PhoneDispatcher::sig_deviceAdded, [&] { events << "added"; });
    QObject::connect(&dispatcher, &PhoneDispatcher::sig_deviceRemoved,
                     [&] { events << "removed"; });

    phone.emplace();
    ASSERT_TRUE(waitUntil([&] { return events.size() == 1; }));
    const DeviceInfo* first = dispatcher.deviceInfo(phone->serial());
    phone->unplug();
    ASSERT_TRUE(waitUntil([&] { return events.size() == 2; }));
    EXPECT_FALSE(dispatcher.deviceInfo(phone->serial()));
    phone->plug();
    ASSERT_TRUE(waitUntil([&] { return events.size() == 3; }));
    // The object survives the unplugging and is handed out again at the same address, although the
    // dispatcher returns nothing for the serial while the phone is away. Code that holds the
    // pointer relies on this.
    EXPECT_EQ(dispatcher.deviceInfo(phone->serial()), first);

    // A phone without the property counts as enabled, just like one with 0; 1 disables the
    // program. A new object is made for each question so that it sees the property as it is now.
    EXPECT_TRUE(API_ConfServer(phone->serial()).isProgramEnabled());
    phone->set({"property", "Zorv_disabled", "0"});
    EXPECT_TRUE(API_ConfServer(phone->serial()).isProgramEnabled());
    phone->set({"property", "Zorv_disabled", "1"});
    EXPECT_FALSE(API_ConfServer(phone->serial()).isProgramEnabled());
}

TEST_F(PhoneLayer, AnEndedDispatcherHearsNoMore)
{
    ASSERT_TRUE(dispatcher.init());
    QStringList witnessed;
    QObject::connect(&dispatcher, &PhoneDispatcher::sig_deviceAdded,
                     [&](const QString&) { witnessed << "added"; });
    QObject::connect(&dispatcher, &PhoneDispatcher::sig_deviceRemoved,
                     [&](const QString&) { witnessed << "removed"; });

    // Two dispatchers listen side by side. The fixture's own stays to the end as a witness: its
    // events prove that the phone really came and went when the other one hears nothing.
    std::optional<PhoneDispatcher> ended(std::in_place);
    ASSERT_TRUE(ended->init());
    bool added = false;
    QObject::connect(&*ended, &PhoneDispatcher::sig_deviceAdded, [&] { added = true; });
    phone.emplace();
    ASSERT_TRUE(waitUntil([&] { return added && witnessed.size() == 1; }));

    // A listener left registered would call the object that now lies in the old one's place.
    ended.reset();
    // This one is not initialised and so has asked for no events itself. Anything it heard would
    // have come through the registration of its predecessor.
    ended.emplace();
    QStringList heard;
    QObject::connect(&*ended, &PhoneDispatcher::sig_deviceRemoved,
                     [&](const QString& serial) { heard << serial; });
    phone->unplug();
    phone->plug();
    // One "added" from before, then "removed" and "added" from this round make three.
    ASSERT_TRUE(waitUntil([&] { return witnessed.size() == 3; }));
    // Delivers what may still be queued for the new object before its silence is judged.
    QCoreApplication::processEvents();
    EXPECT_EQ(heard, QStringList());
}

TEST_F(PhoneLayer, ReadsTheMemoriesWithOneMeasurementAndNoFileListing)
{
    // Each call costs a slow phone its time: the second measurement from now and the first
    // listing of files fail, and are still to come after the memories have been read.
    phone.emplace();
    const phone::Code unused = phone::ESARV_BAD_ARGUMENT;
    phone->failCall("SARVRefreshDeviceMemoryValues", unused, 2);
    phone->failCall("SARVFindNextFile", unused, 1);

    const auto memories = readMemories(phone->serial(), "KV-500");
    ASSERT_TRUE(memories);
    QStringList described;
    for (const MemoryRecord& memory : *memories)
        described << memory.name + '|' + memory.folder;
    EXPECT_EQ(described, QStringList({"DEV|C:", "MMC|E:"}));
    EXPECT_GT(memories->at(1).free, 0);

    const auto session = phone::FileSession::open(phone->serial());
    ASSERT_TRUE(session);
    // This has to be the second measurement, the one set to fail. Had the memories been measured
    // twice, the failure would be used up already; had they not been measured at all, this call
    // would be the first and succeed.
    EXPECT_EQ(session->refreshMemoryValues(), unused);
    EXPECT_EQ(session->list({}).error(), unused);
}

TEST_F(PhoneLayer, ListsVideosOutsideSystemFolders)
{
    connectPhone();
    // The first two are to be found: the suffix counts in either case, and 3g2 is a video too. Of
    // the others, two lie in folders that are skipped, one is named mp4 but has no suffix, and avi
    // is not among the suffixes looked for. The folder name is compared with its case, as Cities
    // is listed and cities is not.
    for (const char* path : {R"(E:\a\b\clip.MP4)", R"(C:\Cities\town.3g2)", R"(C:\cities\no.mp4)",
                             R"(E:\PRIVATE\no.mp4)", R"(E:\mp4)", R"(E:\no.avi)"}) {
        phone->putFile(path, "x");
    }
    ASSERT_TRUE(device()->readVideoFiles());

    QStringList found;
    for (const PhoneFileEntry& entry : device()->videoFiles())
        found << entry.folder + '|' + entry.fileName;
    // The order is not that of putting the files there: C: comes before E:. The folders carry two
    // leading backslashes that the paths above do not have.
    EXPECT_EQ(found, QStringList({R"(\\C:\Cities|town.3g2)", R"(\\E:\a\b|clip.MP4)"}));
}

TEST_F(PhoneLayer, ReadsVideoCapabilities)
{
    support::writeFile(
        phone::configurationFilePath("Conf_CO1.xml"),
        "<Conf><General><Manufacturer>M</Manufacturer><Model>X</Model></General></Conf>");
    Phone_VideoCapabilities caps;
    // The first file is found by the serial and names manufacturer and model. Those make up the
    // name of the second, M;Quendra;X;1.xml, which is rewritten with another size for each call.
    const auto readWithSize = [&](const QByteArray& size) {
        support::writeFile(phone::configurationFilePath("M;Quendra;X;1.xml"),
                           "<Conf><Phone><Property Name='ImgWallpaperSize' Value='" + size
                               + "'/></Phone></Conf>");
        return API_ConfServer("1").readVideoCapabilities(caps);
    };

    EXPECT_TRUE(readWithSize("240,320"));
    // Three numbers or none are not a size. The good value is read first, so that the check below
    // shows that a failed read leaves the earlier 240 by 320 in place.
    EXPECT_FALSE(readWithSize("1,2,3"));
    EXPECT_FALSE(readWithSize(""));
    EXPECT_EQ(QSize(caps.width, caps.height), QSize(240, 320));
    // The file states no bitrate, so 192 is a default, and the flag tells callers that it was not
    // read.
    EXPECT_FALSE(caps.bitrateKnown);
    EXPECT_EQ(caps.bitrate, 192);
    EXPECT_FALSE(API_ConfServer("2").isLoaded());

    // The server's temporary file wins; this model plays the default size without stating it.
    support::writeFile(
        phone::configurationFilePath("ConfSTmp1.xml"),
        "<Conf><General><Manufacturer>M</Manufacturer><Model>tk-83</Model></General></Conf>");
    // The file for model X still holds the empty size from the last call, so success can only come
    // through the model named in the temporary file.
    EXPECT_TRUE(API_ConfServer("1").readVideoCapabilities(caps));
    EXPECT_EQ(QSize(caps.width, caps.height), QSize(240, 320));
}

TEST_F(PhoneLayer, APhonesNamesStayInsideTheConfigurationFolder)
{
    support::writeFile(
        phone::configurationFilePath("Conf_CO3.xml"),
        "<Conf><General><Manufacturer>M</Manufacturer><Model>../../X</Model></General></Conf>");
    const QString properties = "<Conf><Phone><Property Name='ImgWallpaperSize' Value='%1'/>"
                               "</Phone></Conf>";
    const QString folder = QFileInfo(phone::configurationFilePath("x")).path();
    // Where the names would lead if they were joined as they are.
    support::writeFile(folder + "/M;Quendra;../../X;3.xml", properties.arg("1,1").toUtf8());
    support::writeFile(folder + "/M;Quendra;.._.._X;3.xml", properties.arg("2,2").toUtf8());

    Phone_VideoCapabilities caps;
    // Slashes in the model become underscores and the dots stay, so ../../X is looked up as
    // .._.._X. The two files differ in size to show which was read: 2 by 2 is the renamed one, 1
    // by 1 the joined path.
    EXPECT_TRUE(API_ConfServer("3").readVideoCapabilities(caps));
    EXPECT_EQ(QSize(caps.width, caps.height), QSize(2, 2));
}

TEST_F(PhoneLayer, APictureFileThatIsNoPictureIsTakenFromThePhoneInstead)
{
    phone.emplace();
    support::writeFile(
        phone::configurationFilePath("Kavrel;Quendra;KV-500;" + phone->serial() + ".xml"),
        "<Conf><Phone><Property Name='ImgWallpaperSize' Value='320,240'/>"
        "<Property Name='DEV' Value='mine.ico'/></Phone></Conf>");
    support::writeFile(FileManager::dataFolder() + "/mine.ico", "junk");

    // Started last, because the configuration and the junk picture it names must be in place when
    // the phone is read. The picture from the phone comes later, hence the wait.
    ASSERT_TRUE(dispatcher.init());
    EXPECT_TRUE(waitUntil([&] {
        return !dispatcher.deviceIcon(phone->serial())
                    .pixmap(48, QIcon::Normal, QIcon::On)
                    .isNull();
    }));
}

TEST_F(PhoneLayer, APhonesPictureIsKeptUnderItsModelsName)
{
    phone.emplace();
    support::writeFile(
        phone::configurationFilePath("Kavrel;Quendra;KV-500;" + phone->serial() + ".xml"),
        "<Conf><Phone><Property Name='ImgWallpaperSize' Value='320,240'/></Phone></Conf>");
    // Writing any file creates the folder. The slash at the end is needed, as file names are
    // appended directly to this string.
    const QString folder = QFileInfo(support::writeFile("pictures/any", {})).path() + '/';

    API_PhoneIcon picture;
    picture.loadFromPhone(phone->serial(), "KV-500", folder);
    ASSERT_TRUE(picture.hasIcon());
    EXPECT_FALSE(picture.icon().pixmap(48, QIcon::Normal, QIcon::On).isNull());
    EXPECT_FALSE(picture.icon().pixmap(48, QIcon::Disabled, QIcon::On).isNull());
    const QByteArray saved = support::readFile(folder + "KV-500.ico");
    EXPECT_FALSE(saved.isEmpty());

    // What is there already stays, and a model's name does not lead out of the folder.
    support::writeFile(folder + "KV-500.ico", "mine");
    API_PhoneIcon().loadFromPhone(phone->serial(), "KV-500", folder);
    EXPECT_EQ(support::readFile(folder + "KV-500.ico"), "mine");
    // The slash becomes an underscore here too. The phone is the same, so the bytes must equal
    // those saved for the first model.
    API_PhoneIcon().loadFromPhone(phone->serial(), "../up", folder);
    EXPECT_EQ(support::readFile(folder + ".._up.ico"), saved);
    EXPECT_FALSE(QFileInfo::exists(folder + "../up.ico"));

    API_PhoneIcon fromFile;
    fromFile.loadFromFile(folder + ".._up.ico");
    EXPECT_TRUE(fromFile.hasIcon());
    // The picture is the fifth and sixth image of the file.
    API_PhoneIcon short4;
    // Four images end before the fifth, so the file is refused as a whole and no earlier image is
    // used instead.
    short4.loadFromFile(support::writeFile("four.ico", iconFile(4)));
    EXPECT_FALSE(short4.hasIcon());
    API_PhoneIcon full;
    full.loadFromFile(support::writeFile("six.ico", iconFile(6)));
    // In a file of six the sixth is blue and the fifth red, so a blue pixel shows that the last
    // image serves the "on" state. Asking for 16 pixels, the size of the images, avoids scaling.
    EXPECT_EQ(full.icon().pixmap(16, QIcon::Normal, QIcon::On).toImage().pixel(0, 0),
              QColor(Qt::blue).rgb());
}

TEST_F(PhoneLayer, ManagementListsPhonesAndClosesThem)
{
    PhoneManagement management;
    PhonesInfo list;
    // With no phone plugged in there is no list to give, and the call says so by returning false.
    EXPECT_FALSE(management.getDevices(list));
    // Stopping before anything was started is allowed and must not keep the start that follows
    // from working.
    management.stopListening();
    management.startListening();
    QStringList added;
    QObject::connect(&management, &PhoneManagement::OnDeviceAdded, &receiver,
                     [&](const QString& serial) { added << serial; });

    const support::VirtualPhone first;
    const support::VirtualPhone second({"--model", "KV-40"});
    ASSERT_TRUE(waitUntil([&] { return added.size() >= 2; }));
    // Compared as sets, because either phone may be announced first.
    EXPECT_EQ(QSet<QString>(added.begin(), added.end()),
              QSet<QString>({first.serial(), second.serial()}));
    ASSERT_TRUE(waitUntil([&] { return management.getDevices(list) && list.phones.size() == 2; }));
    EXPECT_EQ(list.findBySerial(second.serial())->generalValue(), phone::kDeviceTypeBasic);
    EXPECT_EQ(list.findBySerial({}), nullptr);
    // The entries hold the open handles of the phones, and clearing the list closes them. A list
    // that is kept would keep its phones open.
    list.phones.clear();
    EXPECT_EQ(second.openHandleCount(), 0);
    EXPECT_TRUE(errors.isEmpty());
}
