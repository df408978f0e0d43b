#include "phone/api/imageexchange.h"
#include "phone/api/conversions.h"
#include "support/disk/diskfolder.h"
#include "support/disk/flushes.h"
#include "support/disk/pagecache.h"
#include "support/files.h"
#include "support/filesizelimit.h"
#include "support/permissions.h"
#include "support/phone/virtualphone.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include <unistd.h>

using namespace phone;

namespace {

constexpr char16_t kExtensions[] = u"jpeg:jpg:3gp:3g2:mp4:rv:rm";

class Listener : public IIEAPINotify
{
public:
    Code Notify(std::uint32_t type, std::uint32_t value, std::uintptr_t datum) override
    {
        types.push_back(type);
        if (type == kImageFetchStarted)
            names.append(fromWide(reinterpret_cast<const char16_t*>(datum)));
        return react ? react(type, value) : SARV_OK;
    }

    std::vector<std::uint32_t> types;
    QStringList names;
    std::function<Code(std::uint32_t, std::uint32_t)> react;
};

/// The "path" of every file of the log's last transfer.
QStringList previousTransfer(const QString& log)
{
    QXmlStreamReader reader(support::readFile(log));
    QStringList paths;
    while (reader.readNextStartElement()) {
        if (reader.name() == u"previous-transfer") {
            while (reader.readNextStartElement()) {
                paths.append(reader.attributes().value(u"path"_qs).toString());
                reader.skipCurrentElement();
            }
        }
    }
    return paths;
}

class ImageExchange : public testing::Test
{
protected:
    void SetUp() override
    {
        device.putFile(u"C:\\Data\\Images\\a.jpg"_qs, QByteArray(150'000, 'a'));
        device.putFile(u"C:\\Data\\Images\\notes.txt"_qs, "not a picture");
        device.putFile(u"E:\\Images\\Trip\\B.JPG"_qs, "bee");
        device.putFile(u"E:\\Videos\\c.3gp"_qs, QByteArray(300'000, 'c'));
        device.putFile(u"E:\\Sounds\\d.mp3"_qs, "tune");
        ASSERT_EQ(IEAPI_Initialize(kImageExchangeApiVersion), SARV_OK);
        std::uint32_t media = kMediaAny;
        ASSERT_EQ(DAOpenIE(device.wideSerial(), &media, device.wideSerial(), &handle, 0), SARV_OK);
        ASSERT_EQ(IERegisterNotificationIF(handle, kRegister, &listener), SARV_OK);
        QDir().mkpath(target());
    }

    void TearDown() override
    {
        IEFindFileEnd(&find);
        DACloseIE(handle);
        IEAPI_Terminate();
    }

    Code begin()
    {
        IEFindFileEnd(&find);
        const std::u16string log = logFile().toStdU16String();
        IEFindFilter filter;
        filter.transferLog = log.c_str();
        filter.extensions = kExtensions;
        return IEFindFileBegin(handle, kImageExchangeWholePhone, &filter, &find);
    }

    /// The paths that the listing gives from where it stands.
    QStringList listed()
    {
        QStringList paths;
        IEFileInfo file;
        while (IEFindFileNext(find, &file) == SARV_OK) {
            paths.append(fromWide(file.path));
            IEFreeIEFileInfoStructure(find, &file);
        }
        return paths;
    }

    /// Fetches the next file into the target.
    Code fetchNext(std::uint32_t options = 0)
    {
        IEFileInfo file;
        if (const Code code = IEFindFileNext(find, &file); code != SARV_OK)
            return code;
        target().toStdU16String().copy(file.pcFolder, kImagePcFolderLength - 1);
        const Code code = IEFetchFile(find, &file, options);
        IEFreeIEFileInfoStructure(find, &file);
        return code;
    }

    /// Fetches every file that is left into the target.
    std::vector<Code> fetchAll(std::uint32_t options = 0)
    {
        std::vector<Code> codes;
        IEFileInfo file;
        while (IEFindFileNext(find, &file) == SARV_OK) {
            target().toStdU16String().copy(file.pcFolder, kImagePcFolderLength - 1);
            codes.push_back(IEFetchFile(find, &file, options));
            IEFreeIEFileInfoStructure(find, &file);
        }
        return codes;
    }

    QString logFile() const { return scratch.filePath(u"phone/TransferLog.xml"_qs); }
    QString target() const { return scratch.filePath(u"Pictures"_qs); }
    QStringList targetFiles() const
    {
        return QDir(target()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    /// The log and the copies, where a flush has a disk to reach.
    QTemporaryDir scratch = support::temporaryFolderOnADisk();
    support::VirtualPhone device;
    Listener listener;
    IEHandle handle = nullptr;
    IEFindHandle find = nullptr;
};

TEST_F(ImageExchange, ListsTheNewFilesOfTheGivenKindsOnTheWholePhoneAndReplaysTheList)
{
    ASSERT_EQ(begin(), SARV_OK);
    const QStringList expected{u"\\\\C:\\Data\\Images\\a.jpg"_qs, u"\\\\E:\\Images\\Trip\\B.JPG"_qs,
                               u"\\\\E:\\Videos\\c.3gp"_qs};
    EXPECT_EQ(listed(), expected);
    EXPECT_EQ(listener.types.front(), kImageListingStarted);
    EXPECT_EQ(listener.types.back(), kImageListingProgress);
    ASSERT_EQ(IEFindFileRestart(find), SARV_OK);

    IEFileInfo file;
    ASSERT_EQ(IEFindFileNext(find, &file), SARV_OK);
    EXPECT_EQ(fromWide(file.name), u"a.jpg");
    const QFileInfo onDisk(device.pcPath(u"C:\\Data\\Images\\a.jpg"_qs));
    EXPECT_EQ(fromFileTime(file.modified), onDisk.lastModified().toUTC());
    EXPECT_EQ(file.bytes, 150'000u);
    IEFreeIEFileInfoStructure(find, &file);
    EXPECT_EQ(IEFreeIEFileInfoStructure(find, nullptr), SARV_OK);
}

TEST_F(ImageExchange, AFolderThatCannotBeListedFailsTheListingRatherThanLookEmpty)
{
    // Root reads every folder: it runs the test again without that power.
    if (support::ranWherePermissionsHoldBack())
        return;
    const QString trip = device.pcPath(u"E:\\Images\\Trip"_qs);
    ASSERT_TRUE(QFile::setPermissions(trip, QFile::Permissions{}));
    EXPECT_EQ(begin(), ESARV_FOLDER_NO_PERMISSION);
    ASSERT_TRUE(
        QFile::setPermissions(trip, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    ASSERT_EQ(begin(), SARV_OK);
    EXPECT_EQ(listed().size(), 3);
}

TEST_F(ImageExchange, FetchedFilesAreWholeAreLoggedAndAreNotListedAgain)
{
    support::writeFile(target() + u"/a.jpg"_qs, "the user's own");
    ASSERT_EQ(begin(), SARV_OK);
    listener.types.clear();
    EXPECT_EQ(fetchAll(), (std::vector<Code>{SARV_OK, SARV_OK, SARV_OK}));

    EXPECT_EQ(targetFiles(), (QStringList{u"B.JPG"_qs, u"a (2).jpg"_qs, u"a.jpg"_qs, u"c.3gp"_qs}));
    EXPECT_EQ(support::readFile(target() + u"/a.jpg"_qs), "the user's own");
    EXPECT_EQ(support::readFile(target() + u"/a (2).jpg"_qs),
              device.fileContents(u"C:\\Data\\Images\\a.jpg"_qs));
    EXPECT_EQ(support::readFile(target() + u"/c.3gp"_qs),
              device.fileContents(u"E:\\Videos\\c.3gp"_qs));
    EXPECT_EQ(std::ranges::count(listener.types, kImageFetchDone), 3);
    EXPECT_EQ(std::ranges::count(listener.types, kImageOperationEnded), 0);
    EXPECT_EQ(listener.names, (QStringList{u"a.jpg"_qs, u"B.JPG"_qs, u"c.3gp"_qs}));
    IEFindFileEnd(&find);
    EXPECT_FALSE(QFile::exists(logFile() + u".journal"_qs));
    EXPECT_EQ(previousTransfer(logFile()),
              (QStringList{target() + u"/a (2).jpg"_qs, target() + u"/B.JPG"_qs,
                           target() + u"/c.3gp"_qs}));

    ASSERT_EQ(begin(), SARV_OK);
    EXPECT_TRUE(listed().isEmpty());
    support::writeFile(device.pcPath(u"E:\\Images\\Trip\\B.JPG"_qs), "changed since");
    ASSERT_EQ(begin(), SARV_OK);
    EXPECT_EQ(listed(), QStringList{u"\\\\E:\\Images\\Trip\\B.JPG"_qs});
}

TEST_F(ImageExchange, CopiesOntoAnotherFileSystemAreWholeToo)
{
    // The kernel copies within one file system; onto another the bytes may pass through here.
    QTemporaryDir memory(u"/dev/shm/imageexchange-XXXXXX"_qs);
    ASSERT_TRUE(memory.isValid());
    ASSERT_EQ(begin(), SARV_OK);
    IEFileInfo file;
    ASSERT_EQ(IEFindFileNext(find, &file), SARV_OK);
    memory.path().toStdU16String().copy(file.pcFolder, kImagePcFolderLength - 1);
    EXPECT_EQ(IEFetchFile(find, &file, 0), SARV_OK);
    IEFreeIEFileInfoStructure(find, &file);
    EXPECT_EQ(support::readFile(memory.filePath(u"a.jpg"_qs)),
              device.fileContents(u"C:\\Data\\Images\\a.jpg"_qs));
}

TEST_F(ImageExchange, WhatATransferThatDiedHadFetchedIsRememberedAndNotListedAgain)
{
    ASSERT_EQ(begin(), SARV_OK);
    IEFileInfo file;
    for (int fetched = 0; fetched < 2; ++fetched) {
        ASSERT_EQ(IEFindFileNext(find, &file), SARV_OK);
        target().toStdU16String().copy(file.pcFolder, kImagePcFolderLength - 1);
        ASSERT_EQ(IEFetchFile(find, &file, 0), SARV_OK);
        IEFreeIEFileInfoStructure(find, &file);
    }
    const QString journal = logFile() + u".journal"_qs;
    // What a program killed here leaves behind, with its last line cut short.
    const QByteArray left = support::readFile(journal) + "<file phone=\"\\\\E:\\Vid";
    IEFindFileEnd(&find);
    QFile::remove(logFile());
    support::writeFile(journal, left);

    ASSERT_EQ(begin(), SARV_OK);
    EXPECT_EQ(listed(), QStringList{u"\\\\E:\\Videos\\c.3gp"_qs});
    EXPECT_FALSE(QFile::exists(journal));
    EXPECT_EQ(previousTransfer(logFile()),
              (QStringList{target() + u"/a.jpg"_qs, target() + u"/B.JPG"_qs}));

    const QByteArray damaged = "<file phone=\"\\\\E:\\x.jpg\" size=\"1\"\n";
    support::writeFile(journal, damaged);
    IEFindFileEnd(&find);
    EXPECT_EQ(begin(), ESARV_FILE_DATA_INVALID);
    EXPECT_EQ(support::readFile(journal), damaged);
}

TEST_F(ImageExchange, AFullDiskLeavesTheLogAndItsJournalReadableAndLosesNoFetch)
{
    const QString journal = logFile() + u".journal"_qs;
    ASSERT_EQ(begin(), SARV_OK);
    ASSERT_EQ(fetchNext(), SARV_OK);
    {
        // Room for part of the journal's next line.
        const support::FileSizeLimit full(rlim_t(support::readFile(journal).size() + 10));
        EXPECT_EQ(fetchNext(), ESARV_NOT_ENOUGH_MEMORY);
    }
    ASSERT_EQ(fetchNext(), SARV_OK);
    {
        const support::FileSizeLimit full(100);
        IEFindFileEnd(&find);
    }
    EXPECT_TRUE(QFile::exists(journal));

    ASSERT_EQ(begin(), SARV_OK);
    EXPECT_EQ(listed(), QStringList{u"\\\\E:\\Images\\Trip\\B.JPG"_qs});
    IEFindFileEnd(&find);
    EXPECT_EQ(previousTransfer(logFile()),
              (QStringList{target() + u"/a.jpg"_qs, target() + u"/c.3gp"_qs}));
}

TEST_F(ImageExchange, AFetchThatDiedBeforeSayingItsCopyWasNamedCountsExactlyWhenItWas)
{
    ASSERT_EQ(begin(), SARV_OK);
    ASSERT_EQ(fetchAll(), (std::vector<Code>{SARV_OK, SARV_OK, SARV_OK}));
    const QString journal = logFile() + u".journal"_qs;
    const QList<QByteArray> lines = support::readFile(journal).split('\n');
    // Each fetch says which name its copy is about to take, and then that it took it.
    ASSERT_EQ(lines.size(), 7);
    ASSERT_TRUE(lines[4].startsWith("<fetching "));
    QXmlStreamReader fetching(lines[4]);
    ASSERT_TRUE(fetching.readNextStartElement());
    const QString temporary = fetching.attributes().value(u"temp"_qs).toString();
    const QString copy = target() + u"/c.3gp"_qs;
    ASSERT_EQ(fetching.attributes().value(u"path"_qs), copy);
    EXPECT_TRUE(QFileInfo(temporary).fileName().startsWith(u".fetch-"_qs));
    EXPECT_FALSE(QFile::exists(temporary));
    IEFindFileEnd(&find);

    // What a program killed just before the third copy was named, and just after, leaves.
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named ? "named" : "not named");
        QFile::remove(logFile());
        support::writeFile(journal, lines.mid(0, 5).join('\n') + '\n');
        QFile::remove(copy);
        support::writeFile(temporary, device.fileContents(u"E:\\Videos\\c.3gp"_qs));
        if (named) {
            ASSERT_EQ(::link(QFile::encodeName(temporary).constData(),
                             QFile::encodeName(copy).constData()),
                      0);
        }

        ASSERT_EQ(begin(), SARV_OK);
        EXPECT_EQ(listed(), named ? QStringList() : QStringList{u"\\\\E:\\Videos\\c.3gp"_qs});
        EXPECT_FALSE(QFile::exists(journal));
        EXPECT_FALSE(QFile::exists(temporary));
        EXPECT_EQ(QFile::exists(copy), named);
        QStringList previous{target() + u"/a.jpg"_qs, target() + u"/B.JPG"_qs};
        if (named)
            previous.append(copy);
        EXPECT_EQ(previousTransfer(logFile()), previous);
        IEFindFileEnd(&find);
    }
}

TEST_F(ImageExchange, PlainCopiesAreOnTheDiskBeforeTheLogHoldsThemAsFetched)
{
    using Kind = support::DiskFlushes::Kind;
    const support::DiskFlushes flushes;
    ASSERT_EQ(begin(), SARV_OK);
    ASSERT_EQ(fetchAll(), (std::vector<Code>{SARV_OK, SARV_OK, SARV_OK}));
    IEFindFileEnd(&find);

    const std::optional<std::size_t> logWritten = flushes.firstCall(Kind::File, logFile());
    ASSERT_TRUE(logWritten) << "the log was not put on the disk";
    const QStringList copies = previousTransfer(logFile());
    ASSERT_EQ(copies.size(), 3);
    for (const QString& copy : copies) {
        SCOPED_TRACE(copy.toStdString());
        const std::optional<std::size_t> written = flushes.firstCall(Kind::StartWriting, copy);
        ASSERT_TRUE(written) << "the copy did not start going to the disk once it was made";
        EXPECT_TRUE(flushes.putOnTheDisk(copy, *written, *logWritten))
            << "the log was put on the disk before the copy";
        // Where the system tells which pages still wait to be written.
        EXPECT_NE(support::isOnTheDisk(copy), false);
    }
}

TEST_F(ImageExchange, AJournalsCopyThatAPowerCutTookOrCutShortIsListedAgain)
{
    ASSERT_EQ(begin(), SARV_OK);
    ASSERT_EQ(fetchAll(), (std::vector<Code>{SARV_OK, SARV_OK, SARV_OK}));
    const QString journal = logFile() + u".journal"_qs;
    const QByteArray left = support::readFile(journal);
    IEFindFileEnd(&find);

    const QString copy = target() + u"/c.3gp"_qs;
    const QByteArray contents = device.fileContents(u"E:\\Videos\\c.3gp"_qs);
    const struct
    {
        const char* name;
        std::function<void()> damage;
    } cuts[] = {
        {"the copy is gone", [&] { QFile::remove(copy); }},
        {"the copy is empty", [&] { support::writeFile(copy, {}); }},
        {"the copy is cut short",
         [&] { support::writeFile(copy, contents.left(contents.size() / 2)); }},
    };
    for (const auto& cut : cuts) {
        SCOPED_TRACE(cut.name);
        // The journal's lines outlived the program that wrote them, the copy's pages did not.
        QFile::remove(logFile());
        support::writeFile(journal, left);
        cut.damage();

        ASSERT_EQ(begin(), SARV_OK);
        EXPECT_EQ(listed(), QStringList{u"\\\\E:\\Videos\\c.3gp"_qs});
        EXPECT_FALSE(QFile::exists(journal));
        EXPECT_EQ(previousTransfer(logFile()),
                  (QStringList{target() + u"/a.jpg"_qs, target() + u"/B.JPG"_qs}));
        IEFindFileEnd(&find);
    }
}

TEST_F(ImageExchange, ErasingRemovesAPhoneFileOnlyAfterItsWholeCopy)
{
    ASSERT_EQ(begin(), SARV_OK);
    IEFileInfo file;
    ASSERT_EQ(IEFindFileNext(find, &file), SARV_OK);
    target().toStdU16String().copy(file.pcFolder, kImagePcFolderLength - 1);
    ASSERT_EQ(IEFetchFile(find, &file, kImageExchangeErase), SARV_OK);
    IEFreeIEFileInfoStructure(find, &file);
    EXPECT_TRUE(device.fileContents(u"C:\\Data\\Images\\a.jpg"_qs).isEmpty());
    EXPECT_EQ(targetFiles(), QStringList{u"a.jpg"_qs});

    listener.react = [&](std::uint32_t type, std::uint32_t) {
        if (type == kImageFetchProgress)
            device.unplug();
        return SARV_OK;
    };
    device.fault({u"slow"_qs, u"20"_qs, u"--function"_qs, u"IEFetchFile"_qs});
    ASSERT_EQ(IEFindFileNext(find, &file), SARV_OK);
    target().toStdU16String().copy(file.pcFolder, kImagePcFolderLength - 1);
    EXPECT_EQ(IEFetchFile(find, &file, kImageExchangeErase), ESARV_CONNECTION_LOST);
    IEFreeIEFileInfoStructure(find, &file);
    EXPECT_EQ(device.fileContents(u"E:\\Images\\Trip\\B.JPG"_qs), "bee");
    EXPECT_EQ(targetFiles(), QStringList{u"a.jpg"_qs});
}

TEST_F(ImageExchange, ErasingKeepsThePhoneFileWhenItsCopyCannotBeWrittenOrFlushedToTheDisk)
{
    // Root flushes a folder that it may not read: it runs the test again without that power.
    if (support::ranWherePermissionsHoldBack())
        return;
    const QString picture = u"C:\\Data\\Images\\a.jpg"_qs;
    const QByteArray contents = device.fileContents(picture);
    const QFile::Permissions usual = QFile::permissions(target());
    const QFile::Permissions unreadable = QFile::WriteOwner | QFile::ExeOwner;
    const struct
    {
        const char* name;
        rlim_t largestFile;
        QString folder;
        QFile::Permissions permissions;
    } faults[] = {
        {"the disk fills up while the copy is written", rlim_t(contents.size() / 2), target(),
         usual},
        {"the copy's name cannot be flushed to the disk", RLIM_INFINITY, target(), unreadable},
        {"its folder's name cannot be flushed to the disk", RLIM_INFINITY, scratch.path(),
         unreadable},
    };
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.name);
        ASSERT_EQ(begin(), SARV_OK);
        IEFileInfo file;
        ASSERT_EQ(IEFindFileNext(find, &file), SARV_OK);
        target().toStdU16String().copy(file.pcFolder, kImagePcFolderLength - 1);
        const QFile::Permissions before = QFile::permissions(fault.folder);
        ASSERT_TRUE(QFile::setPermissions(fault.folder, fault.permissions));
        {
            const support::FileSizeLimit limit(fault.largestFile);
            EXPECT_EQ(IEFetchFile(find, &file, kImageExchangeErase), ESARV_NOT_ENOUGH_MEMORY);
        }
        IEFreeIEFileInfoStructure(find, &file);
        ASSERT_TRUE(QFile::setPermissions(fault.folder, before));
        EXPECT_EQ(device.fileContents(picture), contents);
        EXPECT_TRUE(targetFiles().isEmpty());
        IEFindFileEnd(&find);
        ASSERT_EQ(begin(), SARV_OK);
        EXPECT_EQ(listed().size(), 3) << "a failed fetch counted as one";
    }
}

TEST_F(ImageExchange, AHangFromTheNthFetchLetsTheEarlierOnesThroughAndHoldsUntilThePhoneGoes)
{
    using namespace std::chrono;
    ASSERT_EQ(begin(), SARV_OK);
    device.fault({u"hang"_qs, u"--function"_qs, u"IEFetchFile"_qs, u"--nth"_qs, u"2"_qs});
    const auto start = steady_clock::now();
    const std::jthread unplugger([&] {
        std::this_thread::sleep_for(300ms);
        device.unplug();
    });
    const std::vector<Code> codes = fetchAll();
    ASSERT_EQ(codes.size(), 3);
    EXPECT_EQ(codes[0], SARV_OK);
    EXPECT_EQ(codes[1], ESARV_CONNECTION_LOST);
    EXPECT_GE(steady_clock::now() - start, 300ms) << "the second fetch did not wait";
    EXPECT_EQ(targetFiles().size(), 1);
}

TEST_F(ImageExchange, ACancelEndsTheFetchWithoutAFileAndIsAnnouncedOnce)
{
    ASSERT_EQ(begin(), SARV_OK);
    listener.react = [](std::uint32_t type, std::uint32_t) {
        return type == kImageFetchProgress ? ESARV_CANCELLED : SARV_OK;
    };
    listener.types.clear();
    EXPECT_EQ(fetchAll(kImageExchangeErase).front(), ESARV_CANCELLED);
    EXPECT_EQ(std::ranges::count(listener.types, kImageOperationEnded), 3);
    EXPECT_TRUE(targetFiles().isEmpty());
    EXPECT_FALSE(device.fileContents(u"E:\\Videos\\c.3gp"_qs).isEmpty());
    listener.react = {};
    ASSERT_EQ(begin(), SARV_OK);
    EXPECT_EQ(listed().size(), 3);
}

TEST_F(ImageExchange, NoNameFromTheRecordOrThePhoneLeadsOutOfTheTarget)
{
    QFile(device.pcPath(u"E:\\Images"_qs) + u"/..\\x.jpg"_qs).open(QIODevice::WriteOnly);
    ASSERT_EQ(begin(), SARV_OK);
    EXPECT_EQ(listed().size(), 3); // a name with a backslash is no phone file

    ASSERT_EQ(IEFindFileRestart(find), SARV_OK);
    IEFileInfo file;
    ASSERT_EQ(IEFindFileNext(find, &file), SARV_OK);
    target().toStdU16String().copy(file.pcFolder, kImagePcFolderLength - 1);
    char16_t* listedPath = file.path;
    char16_t* listedName = file.name;
    std::u16string outside = u"..\\..\\x.jpg";
    file.path = outside.data();
    EXPECT_EQ(IEFetchFile(find, &file, 0), ESARV_FILE_NOT_FOUND);
    file.path = listedPath;
    file.name = outside.data();
    EXPECT_EQ(IEFetchFile(find, &file, 0), SARV_OK);
    file.name = listedName;
    IEFreeIEFileInfoStructure(find, &file);
    EXPECT_EQ(targetFiles(), QStringList{u"a.jpg"_qs});
    EXPECT_EQ(QDir(scratch.path()).entryList(QDir::Files), QStringList());
}

TEST_F(ImageExchange, FailuresAnswerTheirCodesAndChangeNothing)
{
    ASSERT_EQ(begin(), SARV_OK);
    IEFileInfo file;
    ASSERT_EQ(IEFindFileNext(find, &file), SARV_OK);
    for (const Code code : {ESARV_CONNECTION_LOST, ESARV_FILE_NO_PERMISSION,
                            ESARV_FILE_NO_PERMISSION_ON_PC, ESARV_NOT_ENOUGH_MEMORY}) {
        device.failCall(u"IEFetchFile"_qs, code, 1);
        target().toStdU16String().copy(file.pcFolder, kImagePcFolderLength - 1);
        EXPECT_EQ(IEFetchFile(find, &file, kImageExchangeErase), code);
    }
    std::u16string{u"/no/such/folder"}.copy(file.pcFolder, kImagePcFolderLength - 1);
    EXPECT_EQ(IEFetchFile(find, &file, 0), ESARV_FILE_NO_PERMISSION_ON_PC);
    IEFreeIEFileInfoStructure(find, &file);
    EXPECT_TRUE(targetFiles().isEmpty());
    EXPECT_FALSE(device.fileContents(u"C:\\Data\\Images\\a.jpg"_qs).isEmpty());

    IEHandle other = nullptr;
    device.failCall(u"DAOpenIE"_qs, ESARV_CONNECTION_BUSY, 1);
    EXPECT_EQ(DAOpenIE(device.wideSerial(), nullptr, device.wideSerial(), &other, 0),
              ESARV_CONNECTION_BUSY);

    for (const QByteArray& damaged :
         {QByteArray("<transfer-log><previous-transfer><file path=\"a"), QByteArray("\x01garbage"),
          QByteArray("<transfer-log/><second/>")}) {
        support::writeFile(logFile(), damaged);
        EXPECT_EQ(begin(), ESARV_FILE_DATA_INVALID);
        EXPECT_EQ(support::readFile(logFile()), damaged);
    }
    IEFindHandle none = nullptr;
    EXPECT_EQ(IEFindFileEnd(&none), SARV_OK);
    EXPECT_EQ(IEFindFileEnd(nullptr), SARV_OK);
}

} // namespace
