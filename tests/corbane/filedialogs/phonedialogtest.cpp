#include "dialogdriver.h"

#include "corbane/dialogs/commonmessagebox.h"
#include "corbane/filedialogs/dialogs/filefolderbasedialog.h"

#include "platform/registry.h"
#include "support/actions.h"
#include "support/files.h"
#include "support/modal.h"
#include "support/phone/virtualphone.h"
#include "support/printers.h"
#include "support/screenshot.h"
#include "support/wait.h"

#include <QAbstractItemView>
#include <QBuffer>
#include <QFileInfo>
#include <QIcon>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using Dialog = CCommonFileDialog;
using support::waitUntil;

constexpr int kBoth = Dialog::ModePC | Dialog::ModePhone;
constexpr int kOpen = kBoth | Dialog::ModeFileMustExist;
const QStringList kPCPlaces = {"Desktop", "My Documents", "/", "Network"};
const QByteArray kBytes("\0\1\xFF bytes", 9);

class PhoneDialog : public testing::Test
{
protected:
    PhoneDialog() { phone.putFile(R"(C:\Data\file.bin)", kBytes); }

    void TearDown() override
    {
        phone.clearFaults();
        EXPECT_TRUE(waitUntil([&] { return phone.openHandleCount() == 0; }));
    }

    QString dataPath() const { return R"(\\)" + phone.serial() + R"(\C:\Data)"; }
    void hang() const { phone.fault({"hang", "--function", "SARVFindBegin"}); }

    support::VirtualPhone phone;
};

TEST_F(PhoneDialog, OpensAFileOnThePhone)
{
    Dialog dialog(nullptr, {}, kOpen);
    ASSERT_TRUE(DialogDriver::run(dialog, [&](DialogDriver& user) {
        user.trigger("Up");
        EXPECT_EQ(user.row(phone.serial()).row(), kPCPlaces.size());
        EXPECT_EQ(user.rows().first(kPCPlaces.size()), kPCPlaces);
        const auto iconOf = [&](const QString& name) {
            return user.row(name).data(Qt::DecorationRole).value<QIcon>().cacheKey();
        };
        EXPECT_TRUE(waitUntil([&] { return iconOf(phone.serial()) != iconOf("My Documents"); }));
        support::screenshot(user.dialog(), "filedialog-top");
        for (const QString& folder : {phone.serial(), u"C:"_qs, u"Data"_qs})
            user.enter(folder);

        user.select("file.bin");
        user.chooseInMenu("file.bin", "Open");
        const QUrl copy(support::recordedActions("open").value(0)["target"].toString());
        EXPECT_EQ(support::readFile(copy.path()), kBytes);
        user.click("OK");
    }));

    EXPECT_EQ(dialog.selectedFilePaths(), QStringList(dataPath() + R"(\file.bin)"));
    EXPECT_TRUE(Dialog::isPhonePath(dialog.selectedFilePaths().first()));
    // The dialog read the file before it closed.
    phone.unplug();
    QByteArray data;
    EXPECT_TRUE(dialog.downLoad(data));
    EXPECT_EQ(data, kBytes);
}

TEST_F(PhoneDialog, ShowsThePhonesPicturesAsThumbnails)
{
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::darkMagenta);
    QBuffer png;
    ASSERT_TRUE(picture.save(&png, "PNG"));
    phone.putFile(R"(C:\Data\photo.png)", png.data());

    Dialog dialog(nullptr, {}, kOpen);
    dialog.setPath(dataPath());
    DialogDriver::run(dialog, [](DialogDriver& user) {
        user.trigger("Show thumbnails");
        EXPECT_TRUE(waitUntil([&] {
            const auto icon = user.row("photo.png").data(Qt::DecorationRole).value<QIcon>();
            return icon.pixmap(100).toImage().pixelColor(10, 10) == Qt::darkMagenta;
        }));
    });
}

/// Answers what `upload` told.
bool upload(CCommonFileDialog& dialog, const QByteArray& contents)
{
    std::optional<bool> written;
    dialog.upload(contents, [&](bool succeeded) { written = succeeded; });
    EXPECT_TRUE(waitUntil([&] { return written.has_value(); }));
    return written.value_or(false);
}

TEST_F(PhoneDialog, UploadsToTheAcceptedFile)
{
    phone.putFile(R"(C:\Data\sub\x)", "x");
    const auto save = [&](const QByteArray& contents, const auto& script) {
        Dialog dialog(nullptr, {}, kBoth | Dialog::ModeSave | Dialog::ModeConfirmOverwrite);
        dialog.setPath("//" + phone.serial() + "/c:/data");
        dialog.setFileFilter("Text (*.txt)");
        EXPECT_TRUE(DialogDriver::run(dialog, script));
        EXPECT_TRUE(upload(dialog, contents));
    };

    save("first", [](DialogDriver& user) { user.type("report"); });
    EXPECT_EQ(phone.fileContents(R"(C:\Data\report.txt)"), "first");
    save("second", [](DialogDriver& user) {
        EXPECT_TRUE(user.messageForTyping("report", "Yes").contains("'report.txt' already exists"));
    });
    save("third", [](DialogDriver& user) { user.type("sub/report.txt"); });
    EXPECT_EQ(phone.fileContents(R"(C:\Data\report.txt)"), "second");
    EXPECT_EQ(phone.fileContents(R"(C:\Data\sub\report.txt)"), "third");
}

TEST_F(PhoneDialog, SaysWhenAFolderCannotBeReadAndSavesNothingThere)
{
    constexpr std::int32_t kDeviceError = 0x80100011;
    const QString unreadable = "The folder 'Data' could not be read.";
    Dialog dialog(nullptr, {}, kBoth | Dialog::ModeSave | Dialog::ModeConfirmOverwrite);
    dialog.setPath("//" + phone.serial() + "/C:");
    EXPECT_TRUE(DialogDriver::run(dialog, [&](DialogDriver& user) {
        phone.failCall("SARVFindBegin", kDeviceError);
        EXPECT_EQ(user.message([&] { user.enter("Data"); }), unreadable);
        EXPECT_TRUE(user.rows().isEmpty());
        EXPECT_EQ(user.messageForTyping("file.bin"), unreadable);
        ASSERT_TRUE(user.isOpen());

        phone.clearFaults();
        user.press(Qt::Key_F5);
        user.settle();
        EXPECT_TRUE(user.rows().contains("file.bin"));
        EXPECT_TRUE(user.messageForTyping("file.bin", "Yes").contains("already exists"));
    }));
    EXPECT_TRUE(upload(dialog, "new"));
    EXPECT_EQ(phone.fileContents(R"(C:\Data\file.bin)"), "new");
}

TEST_F(PhoneDialog, UploadsNothingWithoutAChoice)
{
    Dialog dialog(nullptr, {}, kBoth | Dialog::ModeSave);
    dialog.setPath(dataPath());
    EXPECT_FALSE(DialogDriver::run(dialog, [](DialogDriver& user) { user.click("Cancel"); }));
    bool written = true;
    dialog.upload("new", [&](bool succeeded) { written = succeeded; });
    EXPECT_FALSE(written);
    EXPECT_EQ(phone.fileContents(R"(C:\Data\file.bin)"), kBytes);
}

TEST_F(PhoneDialog, FolderDialogMakesRenamesAndDeletes)
{
    Dialog dialog(nullptr, {}, Dialog::ModeFolder | Dialog::ModePhone);
    dialog.setPath(dataPath());
    EXPECT_TRUE(DialogDriver::run(dialog, [&](DialogDriver& user) {
        const QPersistentModelIndex top = user.view().currentIndex();
        user.click("New folder");
        user.finishRename("Made");
        EXPECT_TRUE(QFileInfo(phone.pcPath(R"(C:\Data\Made)")).isDir());
        EXPECT_EQ(user.message([&] { user.press(Qt::Key_Delete); }, "Yes"),
                  "Are you sure you want to permanently delete the selected item?");
        EXPECT_FALSE(QFileInfo::exists(phone.pcPath(R"(C:\Data\Made)")));

        user.view().setCurrentIndex(top.parent().parent());
        user.press(Qt::Key_Return);
        ASSERT_TRUE(user.isOpen());
        user.view().setCurrentIndex(top);
        user.click("OK");
    }));
    EXPECT_EQ(dialog.selectedPath(), dataPath());
    EXPECT_EQ(dialog.selectedDevicePath(), qMakePair(phone.serial(), uR"(\\C:\Data)"_qs));
}

TEST_F(PhoneDialog, FollowsThePhoneOutAndBackIn)
{
    Dialog dialog(nullptr, {}, kOpen);
    dialog.setPath(dataPath() + R"(\file.bin)");
    DialogDriver::run(dialog, [&](DialogDriver& user) {
        EXPECT_EQ(user.shownPath(), dataPath());
        phone.unplug();
        EXPECT_TRUE(waitUntil([&] { return user.rows() == kPCPlaces; }));
        EXPECT_EQ(user.field().text(), "");
        phone.plug();
        user.enter(phone.serial());
        EXPECT_TRUE(user.row("C:").isValid());
    });
}

TEST_F(PhoneDialog, SurvivesUnpluggingDuringTheInitialWalk)
{
    hang();
    Dialog dialog(nullptr, {}, kOpen);
    dialog.setPath(dataPath());
    const auto script = [&](DialogDriver& user) {
        ASSERT_TRUE(waitUntil([&] { return phone.openHandleCount() > 0; }));
        phone.unplug();
        user.settle();
        EXPECT_TRUE(waitUntil([&] { return user.rows() == kPCPlaces; }));
    };
    DialogDriver::run(dialog, script, false);
}

TEST_F(PhoneDialog, StaysUsableWhileThePhoneHangs)
{
    Dialog dialog(nullptr, {}, kOpen);
    dialog.setPath(dataPath());
    EXPECT_FALSE(DialogDriver::run(dialog, [&](DialogDriver& user) {
        hang();
        user.press(Qt::Key_F5);
        user.type("/");
        EXPECT_EQ(user.shownPath(), "/");

        // A typed path has to wait for the phone, and meanwhile the dialog takes no input but
        // Cancel, which ends the wait without a message.
        const QString typed = dataPath() + R"(\file.bin)";
        user.field().setText(typed);
        QTest::keyClick(&user.field(), Qt::Key_Return);
        EXPECT_TRUE(static_cast<CFileFolderBaseDialog&>(user.dialog()).isWaiting());
        QTest::keyClicks(&user.field(), "x");
        EXPECT_EQ(user.field().text(), typed);
        support::whenModal([](QDialog& box) {
            ADD_FAILURE() << "a box: " << qPrintable(box.windowTitle());
            box.reject();
        });
        user.click("Cancel");
        EXPECT_FALSE(user.isOpen());
        support::processPendingEvents();
        support::dropWaitingAnswers();
    }));
}

/// Deleting on a slow phone: the key that asked returns at once, and until the phone has answered
/// the dialog takes no input but Cancel, Escape and a close.
class SlowDeletion : public PhoneDialog
{
protected:
    SlowDeletion()
    {
        phone.putFile(R"(C:\Data\other.bin)", kBytes);
        dialog.setPath(dataPath());
    }

    /// Leaves the deletion running.
    void startDeleting(DialogDriver& user, const QString& name) const
    {
        phone.fault({"slow", "400", "--function", "SARVDeleteFile"});
        user.select(name);
        support::whenModal<CCommonMessageBox>(
            [](CCommonMessageBox& box) { box.done(CCommonMessageBox::Yes); });
        user.press(Qt::Key_Delete);
        ASSERT_TRUE(static_cast<CFileFolderBaseDialog&>(user.dialog()).isWaiting());
        ASSERT_TRUE(QFileInfo::exists(phone.pcPath(R"(C:\Data\)" + name)))
            << "the deletion ran inside the key press";
    }

    bool isGone(const QString& name) const
    {
        return !QFileInfo::exists(phone.pcPath(R"(C:\Data\)" + name));
    }

    Dialog dialog{nullptr, {}, kOpen};
};

TEST_F(SlowDeletion, TakesNoOtherInputUntilThePhoneHasAnswered)
{
    EXPECT_FALSE(DialogDriver::run(dialog, [&](DialogDriver& user) {
        startDeleting(user, "file.bin");
        const QString selected = user.view().currentIndex().data().toString();
        QTest::keyClick(&user.view(), Qt::Key_Down);
        QTest::keyClick(&user.view(), Qt::Key_Delete);
        QTest::keyClicks(&user.field(), "x");
        EXPECT_EQ(user.view().currentIndex().data().toString(), selected);
        EXPECT_EQ(user.field().text(), "file.bin");
        EXPECT_EQ(user.dialog().cursor().shape(), Qt::WaitCursor);

        EXPECT_TRUE(waitUntil([&] { return isGone("file.bin"); }));
        user.waitForInput();
        EXPECT_FALSE(user.rows().contains("file.bin"));
        EXPECT_FALSE(isGone("other.bin"));
        user.select("other.bin");
        QTest::keyClicks(&user.field(), "x");
        EXPECT_EQ(user.field().text(), "other.binx");
    }));
}

TEST_F(SlowDeletion, EndsWithEscapeOrACloseWithoutAMessage)
{
    const std::function<void(QDialog&)> ways[] = {
        [](QDialog& window) { QTest::keyClick(&window, Qt::Key_Escape); },
        [](QDialog& window) { window.close(); },
    };
    for (const auto& end : ways) {
        Dialog dialog(nullptr, {}, kOpen);
        dialog.setPath(dataPath());
        EXPECT_FALSE(DialogDriver::run(dialog, [&](DialogDriver& user) {
            startDeleting(user, "other.bin");
            end(user.dialog());
            EXPECT_FALSE(user.isOpen());
        }));
        support::whenModal([](QDialog& box) {
            ADD_FAILURE() << "a box after the end: " << qPrintable(box.windowTitle());
            box.reject();
        });
        EXPECT_TRUE(waitUntil([&] { return phone.openHandleCount() == 0; }));
        support::dropWaitingAnswers();
        phone.putFile(R"(C:\Data\other.bin)", kBytes);
    }
}

/// A large picture that the phone sends slowly: the dialog stays open until it has come, and
/// meanwhile takes no input but Cancel, Escape and a close.
class LargeRead : public PhoneDialog
{
protected:
    static constexpr qsizetype kSize = 30 * 1024 * 1024;

    LargeRead()
    {
        phone.putFile(R"(C:\Data\photo.jpg)", picture());
        dialog.setPath(dataPath());
    }

    static const QByteArray& picture()
    {
        static const QByteArray bytes = [] {
            QByteArray made(kSize, Qt::Uninitialized);
            for (qsizetype at = 0; at < kSize; ++at)
                made[at] = char((at * 2654435761U) >> 13);
            return made;
        }();
        return bytes;
    }

    /// Chooses the picture and leaves it coming.
    void startReading(DialogDriver& user, const QStringList& fault) const
    {
        user.select("photo.jpg");
        phone.fault(fault);
        user.press(Qt::Key_Return);
        ASSERT_TRUE(user.isOpen()) << "closed before the picture was read";
        ASSERT_TRUE(static_cast<CFileFolderBaseDialog&>(user.dialog()).isWaiting());
    }

    /// Leaves the read hanging in the phone, which only a cancel or an unplugging ends.
    void startReadingForGood(DialogDriver& user) const
    {
        ASSERT_EQ(phone.openHandleCount(), 0);
        startReading(user, {"hang", "--function", "SARVReadFile"});
        ASSERT_TRUE(waitUntil([&] { return phone.openHandleCount() > 0; }));
    }

    void expectNothingRead()
    {
        QByteArray data;
        EXPECT_FALSE(dialog.downLoad(data));
        EXPECT_TRUE(data.isEmpty());
        EXPECT_TRUE(dialog.selectedFilePaths().isEmpty());
    }

    Dialog dialog{nullptr, {}, kBoth};
};

TEST_F(LargeRead, IsReadWhileTheDialogWaitsAndThenClosesIt)
{
    EXPECT_TRUE(DialogDriver::run(dialog, [&](DialogDriver& user) {
        startReading(user, {"slow", "20", "--function", "SARVReadFile"});
        EXPECT_EQ(user.dialog().cursor().shape(), Qt::WaitCursor);
        QTest::keyClicks(&user.field(), "x");
        EXPECT_EQ(user.field().text(), "photo.jpg");
        support::screenshot(user.dialog(), "filedialog-reading");
        EXPECT_TRUE(waitUntil([&] { return !user.isOpen(); }));
    }));
    QByteArray data;
    ASSERT_TRUE(dialog.downLoad(data));
    EXPECT_EQ(data.size(), kSize);
    EXPECT_TRUE(data == picture());
}

TEST_F(LargeRead, CancelEndsItOnThePhoneToo)
{
    EXPECT_FALSE(DialogDriver::run(dialog, [&](DialogDriver& user) {
        startReadingForGood(user);
        user.click("Cancel");
        EXPECT_FALSE(user.isOpen());
        // The phone still hangs: only the cancelled call lets go of it.
        EXPECT_TRUE(waitUntil([&] { return phone.openHandleCount() == 0; }));
    }));
    expectNothingRead();
}

TEST_F(LargeRead, APhoneLostMidwaySaysSoAndKeepsTheDialogOpen)
{
    EXPECT_FALSE(DialogDriver::run(dialog, [&](DialogDriver& user) {
        startReadingForGood(user);
        EXPECT_EQ(user.message([&] { phone.unplug(); }),
                  "The file 'photo.jpg' could not be read, because the phone was disconnected. "
                  "Reconnect the phone and try again.");
        EXPECT_TRUE(user.isOpen());
        EXPECT_TRUE(waitUntil([&] { return user.rows() == kPCPlaces; }));
    }));
    expectNothingRead();
}

TEST_F(LargeRead, AFailedReadSaysSoAndKeepsTheDialogOpen)
{
    constexpr std::int32_t kDeviceError = 0x80100011;
    EXPECT_TRUE(DialogDriver::run(dialog, [&](DialogDriver& user) {
        phone.failCall("SARVReadFile", kDeviceError, 1);
        EXPECT_EQ(user.message([&] { user.enter("photo.jpg"); }),
                  "The file 'photo.jpg' could not be read.");
        ASSERT_TRUE(user.isOpen());
        user.enter("photo.jpg");
        EXPECT_TRUE(waitUntil([&] { return !user.isOpen(); }));
    }));
    QByteArray data;
    EXPECT_TRUE(dialog.downLoad(data));
    EXPECT_EQ(data.size(), kSize);
}

TEST_F(PhoneDialog, ShowsOnlyThePhonesAskedFor)
{
    const support::VirtualPhone other;
    const QStringList wanted = {other.serial()};
    Dialog dialog(nullptr, {}, Dialog::ModePhone, &wanted);
    DialogDriver::run(dialog, [&](DialogDriver& user) {
        EXPECT_EQ(user.shownPath(), R"(\\)" + other.serial());
        user.trigger("Up");
        EXPECT_EQ(user.rows().size(), 1);
    });
}

TEST(PhonelessDialog, WorksWithoutTheConnectivityLibrary)
{
    for (const char* family : {"DMAPI", "FSAPI"})
        platform::Registry::machine().setValue(R"(SOFTWARE\Ashcombe\API)", family, u"/none.so"_qs);
    const QString file = support::writeFile("a.txt", "a");
    Dialog dialog(nullptr, {}, kOpen);
    dialog.setPath(file);
    EXPECT_TRUE(DialogDriver::run(dialog, [](DialogDriver& user) { user.click("OK"); }));
    EXPECT_EQ(dialog.selectedFilePaths(), QStringList(file));
}

} // namespace
