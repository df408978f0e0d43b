/*
 * Checks how folders on the PC, in the phone mirror and on the phone are told apart, and how files
 * are copied between a phone and its mirror. FolderTypes points the data-layer root in the
 * registry at a temporary folder, writes folder.xml files below it and asks for the kind. Transfer
 * starts a virtual phone whose drive E is a temporary folder, so that a copy can be checked from
 * both ends. Copies are asynchronous: a progress window shows while they run, and the result comes
 * through a callback.
 */
#include "skinfixture.h"
#include "transfers.h"

#include "ostrel/core/reshandler.h"
#include "ostrel/filedialog/folderxmlreader.h"
#include "ostrel/filedialog/phonefolders.h"
#include "ostrel/filedialog/phonetransfer.h"

#include "support/modal.h"
#include "support/phone/virtualphone.h"
#include "support/process.h"
#include "support/screenshot.h"
#include "support/wait.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace ostrel;
using ostreltest::transferred;

// ASSERT_TRUE leaves just this helper, so the calling test goes on after a failed open, with the
// failure recorded.
void writeFile(const QString& path, const QByteArray& contents)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray folderXml(const QString& name, const QString& forbidden = {})
{
    return (u"<?xml version=\"1.0\"?><Folder><Name>%1</Name><Forbidden>%2</Forbidden></Folder>"_qs
                .arg(name, forbidden))
        .toUtf8();
}

class FolderTypes : public ostreltest::SkinTest
{
protected:
    void SetUp() override
    {
        SkinTest::SetUp();
        root = data.path() + u"/Phone data"_qs;
        const support::Finished set =
            support::run(u"kavrel-reg"_qs,
                         {u"set"_qs, u"HKCU\\Software\\Harvane\\DataLayer"_qs, u"Root"_qs, root});
        ASSERT_EQ(set.exitCode, 0);
    }

    QTemporaryDir data;
    QString root;
};

TEST_F(FolderTypes, AFolderTakesTheKindOfItsTopmostDescription)
{
    // Two nested descriptions: for Family/a.vcf the nearer one says Family and the topmost says
    // Contacts, and the topmost has to win.
    writeFile(root + u"/Contacts/folder.xml"_qs, folderXml(u"Contacts"_qs));
    writeFile(root + u"/Contacts/Family/folder.xml"_qs, folderXml(u"Family"_qs));
    writeFile(root + u"/Contacts/Family/a.vcf"_qs, "BEGIN:VCARD");
    struct Case
    {
        QString name;
        CFD_FOLDER_TYPE type;
    };
    const std::vector<Case> kinds{
        {u"Contacts"_qs, CFD_FOLDER_CONTACTS},      {u"messages"_qs, CFD_FOLDER_MESSAGES},
        {u"Text Messages"_qs, CFD_FOLDER_MESSAGES}, {u"My Messages"_qs, CFD_FOLDER_MESSAGES},
        {u"Messaging"_qs, CFD_FOLDER_MESSAGES},     {u"Calendar"_qs, CFD_FOLDER_CALENDAR},
        {u"My Pictures"_qs, CFD_FOLDER_OTHER},      {u"Retrieved Files"_qs, CFD_FOLDER_OTHER},
        {u"Music"_qs, CFD_FOLDER_UNKNOWN}};
    for (const Case& kind : kinds) {
        const QString folder = root + u"/"_qs + kind.name.toLower() + u"-folder"_qs;
        writeFile(folder + u"/folder.xml"_qs, folderXml(kind.name));
        EXPECT_EQ(CFD_GetFolderType(folder), kind.type) << kind.name.toStdString();
    }

    EXPECT_EQ(CFD_GetFolderType(root + u"/Contacts/Family/a.vcf"_qs), CFD_FOLDER_CONTACTS);
    EXPECT_EQ(CFD_GetFolderType(root + u"/Contacts/Family"_qs), CFD_FOLDER_CONTACTS);
    // The text is cut inside the closing tag, so the name is there to the eye but the document
    // does not parse. A description that exists but yields no name makes the kind unknown; with no
    // description at all, as for Plain, it is CFD_FOLDER_OTHER.
    writeFile(root + u"/Broken/folder.xml"_qs, "<Folder><Name>Contacts</Nam");
    EXPECT_EQ(CFD_GetFolderType(root + u"/Broken/x.txt"_qs), CFD_FOLDER_UNKNOWN);
    writeFile(root + u"/Nameless/folder.xml"_qs, "<Folder/>");
    EXPECT_EQ(CFD_GetFolderType(root + u"/Nameless"_qs), CFD_FOLDER_UNKNOWN);
    EXPECT_EQ(CFD_GetFolderType(root + u"/Plain"_qs), CFD_FOLDER_OTHER);
    EXPECT_EQ(CFD_GetFolderType({}), CFD_FOLDER_OTHER);

    // Outside the root a description counts for nothing, also beside a folder of a similar name.
    writeFile(root + u" 2/Contacts/folder.xml"_qs, folderXml(u"Contacts"_qs));
    // `Phone data 2` starts with the same characters as the root `Phone data`, so the root must be
    // matched up to a separator, not as a bare prefix.
    EXPECT_EQ(CFD_GetFolderType(root + u" 2/Contacts"_qs), CFD_FOLDER_OTHER);
}

TEST_F(FolderTypes, AnotherRootIsReadOnlyOnceTheLibraryHasEnded)
{
    writeFile(root + u"/Contacts/folder.xml"_qs, folderXml(u"Contacts"_qs));
    // This first question makes the library read the root and keep it; without it, the new root
    // set below would be the first one read.
    EXPECT_EQ(CFD_GetFolderType(root + u"/Contacts"_qs), CFD_FOLDER_CONTACTS);

    const QString other = data.path() + u"/Other data"_qs;
    writeFile(other + u"/Calendar/folder.xml"_qs, folderXml(u"Calendar"_qs));
    ASSERT_EQ(support::run(u"kavrel-reg"_qs,
                           {u"set"_qs, u"HKCU\\Software\\Harvane\\DataLayer"_qs, u"Root"_qs, other})
                  .exitCode,
              0);
    EXPECT_EQ(CFD_GetFolderType(other + u"/Calendar"_qs), CFD_FOLDER_OTHER) << "read once";
    // Ending the library drops the kept root, so the next question reads the registry again and
    // the two folders change roles.
    Ostrel_Finalize();
    EXPECT_EQ(CFD_GetFolderType(other + u"/Calendar"_qs), CFD_FOLDER_CALENDAR);
    EXPECT_EQ(CFD_GetFolderType(root + u"/Contacts"_qs), CFD_FOLDER_OTHER);
}

TEST_F(FolderTypes, AForbiddenAKeepsNewFilesOut)
{
    // An A among the letters of Forbidden closes the folder to new files: DAR has one, DR has not.
    // The check takes the path of folder.xml itself, and one that is missing or cannot be parsed
    // forbids nothing.
    writeFile(root + u"/In/folder.xml"_qs, folderXml(u"Messages"_qs, u"DAR"_qs));
    writeFile(root + u"/Out/folder.xml"_qs, folderXml(u"Messages"_qs, u"DR"_qs));
    writeFile(root + u"/Broken/folder.xml"_qs, "<Forbidden>A");
    EXPECT_FALSE(CheckFolderAllowsAdd(root + u"/In/folder.xml"_qs));
    EXPECT_TRUE(CheckFolderAllowsAdd(root + u"/Out/folder.xml"_qs));
    EXPECT_TRUE(CheckFolderAllowsAdd(root + u"/Broken/folder.xml"_qs));
    EXPECT_TRUE(CheckFolderAllowsAdd(root + u"/Missing/folder.xml"_qs));
}

TEST_F(FolderTypes, PhonePathsAndMirrorPathsArePhoneFolders)
{
    const QString mirror = GetMirrorRoot();
    QDir().mkpath(mirror + u"/x"_qs);
    EXPECT_EQ(CFD_GetFolderType(mirror + u"/x/y.txt"_qs), CFD_FOLDER_PHONE);
    EXPECT_EQ(CFD_GetFolderType(QString::fromUtf16(kPhoneShellPrefix).toLower() + u"\\1\\C:"_qs),
              CFD_FOLDER_PHONE);
    // This folder is really made, so that the refusal comes from its name, which merely begins
    // like the mirror's, and not from its absence. The path after it is the other case: under the
    // mirror, but with no folder on disk.
    QDir().mkpath(mirror + u"2/x"_qs);
    EXPECT_FALSE(IsMirrorPath(mirror + u"2/x/y.txt"_qs));
    EXPECT_FALSE(IsMirrorPath(mirror + u"/never/made/y.txt"_qs));
}

TEST_F(FolderTypes, MirrorPathsKeepThePhonesNamesInside)
{
    const QString prefix = QString::fromUtf16(kPhoneShellPrefix);
    const QString mirror = GetMirrorRoot();
    QDir().mkpath(mirror + u"/350000000000001/E"_qs);
    EXPECT_EQ(MirrorPathToShellPath(mirror + u"/350000000000001/E"_qs),
              prefix + u"\\350000000000001\\E:"_qs);
    EXPECT_EQ(ShellPathToMirrorPath(prefix + u"\\350000000000001\\C:\\Data\\Images"_qs),
              mirror + u"/350000000000001/C/Data/Images"_qs);
    // No mkpath was called for this folder: turning a shell path into a mirror path creates the
    // folders as well.
    EXPECT_TRUE(QFileInfo(mirror + u"/350000000000001/C/Data/Images"_qs).isDir());
    // These paths climb with .., hide a separator inside a name, or use .. as the phone's id. The
    // answer is an empty path, so a caller has to test for it before use.
    for (const QString& unsafe : {u"\\1\\C:\\..\\..\\x"_qs, u"\\1\\C:\\a/b"_qs, u"\\..\\C:"_qs})
        EXPECT_TRUE(ShellPathToMirrorPath(prefix + unsafe).isEmpty()) << unsafe.toStdString();
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(mirror).path() + u"/x"_qs));

    writeFile(mirror + u"/350000000000001/C/Data/Images/pic.jpg"_qs, "jpeg");
    const MirrorParts parts =
        SplitMirrorPath(mirror + u"/350000000000001/C/Data/Images/pic.jpg"_qs);
    EXPECT_EQ(parts.phoneId, u"350000000000001"_qs);
    // The drive gets its colon back and the folder two leading backslashes, while the file name is
    // kept apart. An empty phoneId, as for /tmp below, marks a path outside the mirror.
    EXPECT_EQ(parts.phoneFolder, u"\\\\C:\\Data\\Images"_qs);
    EXPECT_EQ(parts.fileName, u"pic.jpg"_qs);
    EXPECT_TRUE(SplitMirrorPath(u"/tmp/pic.jpg"_qs).phoneId.isEmpty());
}

TEST(FolderXmlReader, ReadsElementsAnywhere)
{
    CFolderXmlReader reader;
    reader.OpenData("<Root><Group><Name>Inbox</Name><Kind>Messages</Kind></Group>"
                    "<Name>Second</Name></Root>");
    ASSERT_TRUE(reader.IsLoaded());
    QString text;
    EXPECT_EQ(reader.SelectFirst(u"Name"_qs), CFolderXmlReader::kOk);
    EXPECT_EQ(reader.GetText(u"Kind"_qs, text), CFolderXmlReader::kOk);
    EXPECT_EQ(text, u"Messages"_qs);
    EXPECT_EQ(reader.First(u"Name"_qs, text), CFolderXmlReader::kOk);
    EXPECT_EQ(reader.Next(text), CFolderXmlReader::kOk);
    EXPECT_EQ(text, u"Second"_qs);
    // There are two Name elements, so the second Next has none left; it reports the wrap instead
    // of kNotFound.
    EXPECT_EQ(reader.Next(text), CFolderXmlReader::kWrapped);
    EXPECT_EQ(reader.SelectFirst(u"Missing"_qs), CFolderXmlReader::kNotFound);
    reader.OpenData("<not xml");
    EXPECT_FALSE(reader.IsLoaded());
    EXPECT_EQ(reader.SelectFirst(u"Name"_qs), CFolderXmlReader::kNotLoaded);
}

class Transfer : public ostreltest::SkinTest
{
protected:
    void SetUp() override
    {
        SkinTest::SetUp();
        phone = std::make_unique<support::VirtualPhone>(
            QStringList{u"--memory"_qs, u"E="_qs + card.path()});
        phone->putFile(u"E:\\Notes\\list.txt"_qs, QByteArray("milk, bread\n").repeated(2000));
        mirrorFile = GetMirrorRoot() + u"/"_qs + phone->serial() + u"/E/Notes/list.txt"_qs;
        QDir().mkpath(QFileInfo(mirrorFile).path());
    }

    QTemporaryDir card;
    // Declared after `card` and so destroyed before it: the phone ends while the folder it serves
    // still exists.
    std::unique_ptr<support::VirtualPhone> phone;
    QString mirrorFile;
};

TEST_F(Transfer, CopiesBetweenThePhoneAndItsMirror)
{
    ASSERT_EQ(transferred(CFD_DownloadFile, mirrorFile), 0);
    EXPECT_EQ(readFile(mirrorFile), readFile(card.path() + u"/Notes/list.txt"_qs));

    // Five bytes replace 24,000 (12 bytes, 2000 times), so an upload that failed to shorten the
    // phone's file would leave old text behind the new.
    writeFile(mirrorFile, "eggs\n");
    ASSERT_EQ(transferred(CFD_UploadFile, mirrorFile), 0);
    EXPECT_EQ(phone->fileContents(u"E:\\Notes\\list.txt"_qs), QByteArray("eggs\n"));
    QFile::remove(mirrorFile);
    ASSERT_EQ(transferred(CFD_DownloadFile, mirrorFile), 0);
    EXPECT_EQ(readFile(mirrorFile), QByteArray("eggs\n"));

    // A path outside the mirror belongs to no phone; there is nothing to copy, and the answer is
    // success, 0.
    EXPECT_EQ(transferred(CFD_UploadFile, card.path() + u"/Notes/list.txt"_qs), 0);
    const QString missing = GetMirrorRoot() + u"/"_qs + phone->serial() + u"/E/Notes/none.txt"_qs;
    EXPECT_NE(transferred(CFD_DownloadFile, missing), 0);
}

TEST_F(Transfer, AFailedPreparationIsAFailure)
{
    ASSERT_TRUE(ostreltest::chooseTheme(u"Missing"_qs));
    QString told;
    support::whenModal<QMessageBox>([&](QMessageBox& box) {
        told = box.text();
        box.accept();
    });
    EXPECT_EQ(transferred(CFD_UploadFile, mirrorFile), kTransferFailed);
    EXPECT_TRUE(told.startsWith(u"Ostrel is unable to load the resources."_qs));
    EXPECT_TRUE(phone->fileContents(u"E:\\Notes\\list.txt"_qs).startsWith("milk"));
}

/// The progress window of the copy that runs, once it shows.
QDialog* progressWindow()
{
    QDialog* shown = nullptr;
    const bool came = support::waitUntil([&] {
        shown = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        return shown && shown->isVisible();
    });
    return came ? shown : nullptr;
}

/// Starts a download whose copy hangs on the phone until it is cancelled; what it answers goes to
/// `answer`.
std::shared_ptr<std::optional<HRESULT>> startHangingDownload(const support::VirtualPhone& phone,
                                                             const QString& file, QWidget* parent)
{
    // The fault must be in place before the copy starts. The answer is shared between the caller
    // and the callback, so a late callback still writes to live memory, and an empty optional
    // tells "not answered" from the result 0.
    phone.fault({u"hang"_qs, u"--function"_qs, u"SARVCopyFile"_qs});
    const auto answer = std::make_shared<std::optional<HRESULT>>();
    CFD_DownloadFile(file, parent, [answer](HRESULT result) { *answer = result; });
    return answer;
}

TEST_F(Transfer, TheCallerGoesOnWhileTheCopyRunsAndEachWayOfCancellingEndsItOnThePhone)
{
    using Cancel = std::function<void(QDialog&)>;
    const std::pair<const char*, Cancel> ways[] = {
        {"Cancel", [](QDialog& window) { window.findChild<QPushButton*>()->click(); }},
        {"Escape", [](QDialog& window) { QTest::keyClick(&window, Qt::Key_Escape); }},
        {"close", [](QDialog& window) { window.close(); }},
    };
    for (const auto& [way, cancel] : ways) {
        SCOPED_TRACE(way);
        const auto answer = startHangingDownload(*phone, mirrorFile, nullptr);
        QDialog* const window = progressWindow();
        ASSERT_TRUE(window);
        EXPECT_EQ(window->windowModality(), Qt::ApplicationModal);
        // An open handle shows that the copy has reached the phone; cancelling earlier would not
        // test that the phone's side is ended.
        ASSERT_TRUE(support::waitUntil([&] { return phone->openHandleCount() > 0; }));
        EXPECT_FALSE(answer->has_value());
        support::screenshot(*window, u"ostrel-copy-progress"_qs);

        cancel(*window);
        ASSERT_TRUE(support::waitUntil([&] { return answer->has_value(); }));
        EXPECT_EQ(**answer, kTransferCancelled);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the window went with the copy";
        EXPECT_TRUE(support::waitUntil([&] { return phone->openHandleCount() == 0; }));
    }
}

TEST_F(Transfer, AWindowClosedUnderTheCopyEndsItWithoutAnAnswer)
{
    auto owner = std::make_unique<QWidget>();
    owner->show();
    const auto answer = startHangingDownload(*phone, mirrorFile, owner.get());
    QDialog* const window = progressWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowModality(), Qt::WindowModal);
    ASSERT_TRUE(support::waitUntil([&] { return phone->openHandleCount() > 0; }));

    // The parent is destroyed in mid-copy. The phone's handle must close, yet the callback must
    // stay silent, since whoever waited for it may be gone too.
    owner.reset();
    EXPECT_TRUE(support::waitUntil([&] { return phone->openHandleCount() == 0; }));
    // A queued answer would be delivered here; without this the check below could pass too early.
    support::processPendingEvents();
    EXPECT_FALSE(answer->has_value());
}

TEST_F(Transfer, TheWindowFollowsTheCopyUntilTheUnpluggedPhoneEndsIt)
{
    // 4 << 20 bytes are 4 MiB, which together with the slowed phone keeps the copy running long
    // enough for the bar to move before the phone is unplugged.
    phone->putFile(u"E:\\Notes\\list.txt"_qs, QByteArray(4 << 20, 'x'));
    phone->fault({u"slow"_qs, u"100"_qs});
    const auto answer = std::make_shared<std::optional<HRESULT>>();
    CFD_DownloadFile(mirrorFile, nullptr, [answer](HRESULT result) { *answer = result; });
    QDialog* const window = progressWindow();
    ASSERT_TRUE(window);
    auto* const bar = window->findChild<QProgressBar*>();
    ASSERT_TRUE(bar);
    EXPECT_TRUE(support::waitUntil([&] { return bar->value() > 0; }));
    phone->unplug();
    ASSERT_TRUE(support::waitUntil([&] { return answer->has_value(); }));
    EXPECT_EQ(**answer, kTransferPhoneGone);
}

} // namespace
