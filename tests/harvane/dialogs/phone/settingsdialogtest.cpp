/*
 * Drives the settings dialog through its own widgets and then checks what it stored. The fixture
 * installs a settings file for the dialog to use, each test fills that file before it builds the
 * dialog, and the checks read it back through a second reader. One answer is kept in the user's
 * registry as well. Phones add pages behind the three fixed ones, so a phone's first page has
 * index 3. Modal dialogs block their caller, so every answer to one is arranged before it opens.
 */
#include "../listeddevice.h"

#include "harvane/base/constants.h"
#include "harvane/base/settings.h"
#include "harvane/base/util.h"
#include "harvane/devices/device.h"
#include "harvane/dialogs/folders/orrickdialog.h"
#include "harvane/dialogs/settings/mobilesettingspage.h"
#include "harvane/dialogs/settings/settingsdialog.h"
#include "harvane/widgets/customqlineedit.h"
#include "phone/apiscope.h"
#include "platform/folders.h"
#include "platform/registry.h"
#include "support/actions.h"
#include "support/modal.h"
#include "support/phone/virtualphone.h"
#include "support/process.h"
#include "support/wait.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <memory>

using namespace harvane;

namespace {

// The settings object is installed for the duration of one test. TearDown runs before the members
// are destroyed, so the installed pointer is cleared while its object still exists.
class SettingsDialog : public testing::Test
{
protected:
    void SetUp() override { QellUtil::setStandaloneSettings(settings.get()); }
    void TearDown() override { QellUtil::setStandaloneSettings(nullptr); }

    // Opens the file anew instead of asking `settings`, so a value counts only once it can be read
    // back through another object.
    QString saved(const QString& section, const QString& key) const
    {
        return QellSettings(fileName, false).values(section, key);
    }

    // Reads the registry copy of the yes-or-no answer. An empty optional means that no answer was
    // stored, which is not the same as a stored "No".
    static std::optional<QString> selection()
    {
        return platform::Registry::user().string(QLatin1String(kStatisticsKey),
                                                 QLatin1String(kPermanentSelection));
    }

    /// Opens the dialog and runs `answer` in it; it ends with OK or Cancel.
    static int run(QellSettingsDialog& dialog, const std::function<void()>& answer)
    {
        // A zero timer fires only once exec() runs its event loop, so `answer` finds the dialog
        // already open. An answer that closes nothing would leave exec() waiting.
        QTimer::singleShot(0, &dialog, answer);
        return dialog.exec();
    }

    // Has to be declared before `settings`, whose initializer uses it.
    const QString fileName =
        platform::knownFolder(platform::Folder::Temporary) + u"/Settings.xml"_qs;
    std::unique_ptr<QellSettings> settings = std::make_unique<QellSettings>(fileName, true);
};

} // namespace

TEST_F(SettingsDialog, AFreshProfileShowsTheDefaultsAndCancelStoresNoAnswer)
{
    QellSettingsDialog dialog(nullptr);
    // Without a phone there are just the three fixed pages, and the audio page is in front.
    EXPECT_EQ(dialog.ui.tabWidget->count(), 3);
    EXPECT_EQ(dialog.ui.tabWidget->currentWidget(), dialog.ui.audioTab);
    // The same dialog is opened twice: the second opening must show the defaults again and find no
    // trace of the cancelled first one.
    for (int opening = 0; opening < 2; ++opening) {
        run(dialog, [&] {
            EXPECT_TRUE(dialog.ui.notifyCallCheckbox->isChecked());
            EXPECT_TRUE(dialog.ui.radioMusicAlwaysAsk->isChecked());
            EXPECT_EQ(dialog.ui.audioFormatBox->currentText(), u"[AAC]"_qs);
            EXPECT_EQ(dialog.ui.audioQualityBox->currentText(), u"[Ultra high (160 kbps)]"_qs);
            EXPECT_TRUE(dialog.ui.radioHighQuality->isChecked());
            EXPECT_TRUE(dialog.ui.Pormica_Yes_Radio->isChecked());
            dialog.uiButtons.buttonCancel->click();
        });
        // The default that an opening shows is no answer of the user's.
        EXPECT_FALSE(selection().has_value()) << opening;
    }

    // Accepting without a change does count as an answer: the default shown is written to the
    // settings as "1" and to the registry as "Yes".
    run(dialog, [&] { dialog.uiButtons.buttonAccept->click(); });
    EXPECT_EQ(saved(u"Pormica"_qs, u"EnablePormica"_qs), u"1"_qs);
    EXPECT_EQ(selection(), std::optional<QString>(u"Yes"_qs));
}

TEST_F(SettingsDialog, StoresTheChoicesAndKeepsTheVideoFormat)
{
    settings->setValue(u"AudioConversion"_qs, u"ConvertFormat"_qs, u"1"_qs);
    settings->setValue(u"AudioConversion"_qs, u"ConvertQuality"_qs, u"2"_qs);
    settings->setValue(u"VideoConversion"_qs, u"ConvertFormat"_qs, u"9"_qs);
    // The notification choices are kept as "0" and "1". The text "true" is not read as set, so the
    // box comes up unchecked and OK writes "0".
    settings->setValue(u"Notifications"_qs, u"NotifyCall"_qs, u"true"_qs);
    QellSettingsDialog dialog(nullptr);
    run(dialog, [&] {
        EXPECT_FALSE(dialog.ui.notifyCallCheckbox->isChecked());
        EXPECT_EQ(dialog.ui.audioFormatBox->currentText(), u"[M4A]"_qs);
        EXPECT_EQ(dialog.ui.audioQualityBox->currentText(), u"[Size optimised (32 kbps)]"_qs);
        // The quality box follows the format. Index 0 brings up 160 kbps, and going back to index
        // 1 brings up 32 kbps again, so the quality stored at the end is still 2.
        dialog.ui.audioFormatBox->setCurrentIndex(0);
        EXPECT_EQ(dialog.ui.audioQualityBox->currentText(), u"[Ultra high (160 kbps)]"_qs);
        dialog.ui.audioFormatBox->setCurrentIndex(1);
        EXPECT_EQ(dialog.ui.audioQualityBox->currentText(), u"[Size optimised (32 kbps)]"_qs);
        dialog.ui.radioMusicConvertAutomatically->click();
        dialog.ui.radioLowQuality->click();
        dialog.ui.Pormica_No_Radio->click();
        dialog.uiButtons.buttonAccept->click();
    });
    EXPECT_EQ(saved(u"Notifications"_qs, u"NotifyCall"_qs), u"0"_qs);
    EXPECT_EQ(saved(u"Notifications"_qs, u"NotifySMS"_qs), u"1"_qs);
    EXPECT_EQ(saved(u"AudioConversion"_qs, u"ConvertType"_qs), u"2"_qs);
    EXPECT_EQ(saved(u"AudioConversion"_qs, u"ConvertQuality"_qs), u"2"_qs);
    // The dialog touches only the quality of the video settings. The format 9 put there beforehand
    // has to survive OK, while the low quality radio button writes 2.
    EXPECT_EQ(saved(u"VideoConversion"_qs, u"ConvertFormat"_qs), u"9"_qs);
    EXPECT_EQ(saved(u"VideoConversion"_qs, u"ConvertQuality"_qs), u"2"_qs);
    EXPECT_EQ(saved(u"Pormica"_qs, u"EnablePormica"_qs), u"0"_qs);
    EXPECT_EQ(selection(), std::optional<QString>(u"No"_qs));
}

TEST_F(SettingsDialog, APhonesPageComesAndGoesWithThePhone)
{
    support::VirtualPhone phone;
    // The name is a lone ampersand because a tab's text treats that character as a shortcut mark.
    auto device = test::listedDevice(phone.serial(), u"&"_qs);
    // A phone's settings have a section of their own, named after its serial number.
    const QString section = u"Imei_"_qs + phone.serial();
    settings->setValue(section, u"MusicLocation"_qs, u"C:\\Data\\Music\\"_qs);
    // A phone's page keeps its choices as "true" and "false", unlike the notification page. "1"
    // therefore reads as unchecked and is written back as "false".
    settings->setValue(section, u"ShowMessages"_qs, u"1"_qs);

    QellSettingsDialog dialog(nullptr);
    dialog.addMobiles({QPointer<QellDevice>(device.get())});
    ASSERT_EQ(dialog.ui.tabWidget->count(), 4);
    // The ampersand is doubled so that the tab shows it literally, and a space is added on each
    // side.
    EXPECT_EQ(dialog.ui.tabWidget->tabText(3), u" && "_qs);
    auto* page = qobject_cast<QellMobileSettingsPage*>(dialog.ui.tabWidget->widget(3));
    ASSERT_TRUE(page);

    run(dialog, [&] {
        EXPECT_EQ(page->musicLocation(), u"C:\\Data\\Music\\"_qs);
        EXPECT_FALSE(page->showMsg->isChecked());
        EXPECT_TRUE(page->showCal->isChecked());
        EXPECT_FALSE(dialog.ui.phoneButton->isHidden());
        page->showCal->setChecked(false);
        dialog.uiButtons.buttonAccept->click();
    });
    EXPECT_EQ(saved(section, u"ShowMessages"_qs), u"false"_qs);
    EXPECT_EQ(saved(section, u"ShowCalendar"_qs), u"false"_qs);
    EXPECT_EQ(saved(section, u"MusicLocation"_qs), u"C:\\Data\\Music\\"_qs);

    // The temporary device has the same serial number and carries only the new name over.
    // updateFrom() has to come before mobileRenamed(), which makes the dialog take the name from
    // the device.
    const QellDevice renamed(phone.serial(), u"A very long name of a virtual phone"_qs, u"V-1"_qs,
                             u"Kavrel"_qs);
    device->updateFrom(&renamed);
    dialog.mobileRenamed(QPointer<QellDevice>(device.get()));
    // A long name is cut to at most 110 pixels in the tab's font; the tooltip keeps it whole, with
    // two spaces on each side.
    EXPECT_LE(QFontMetrics(dialog.ui.tabWidget->font())
                  .horizontalAdvance(dialog.ui.tabWidget->tabText(3)),
              110);
    EXPECT_EQ(dialog.ui.tabWidget->tabToolTip(3), u"  A very long name of a virtual phone  "_qs);

    // The phone's page is brought to the front first, so its removal has to pick another current
    // page, which is the first one.
    dialog.ui.tabWidget->setCurrentIndex(3);
    dialog.mobileDisconnected(QPointer<QellDevice>(device.get()));
    EXPECT_EQ(dialog.ui.tabWidget->count(), 3);
    EXPECT_EQ(dialog.ui.tabWidget->currentIndex(), 0);
}

TEST_F(SettingsDialog, HelpOpensTheGeneralTopicOnTheGeneralPageOnly)
{
    QellSettingsDialog dialog(nullptr);
    dialog.ui.tabWidget->setCurrentIndex(0);
    dialog.uiButtons.buttonHelp->click();
    dialog.ui.tabWidget->setCurrentIndex(2);
    dialog.uiButtons.buttonHelp->click();
    // Both clicks are read back in order: the first page opened topic 3505 and the third page
    // topic 3503.
    const QList<QJsonObject> opened = support::recordedActions(u"open"_qs);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_TRUE(opened[0][u"target"_qs].toString().endsWith(u"/3505.html"_qs));
    EXPECT_TRUE(opened[1][u"target"_qs].toString().endsWith(u"/3503.html"_qs));
}

TEST_F(SettingsDialog, UnpluggingThePhoneDuringABrowseClosesTheFolderDialogAndThePage)
{
    support::VirtualPhone phone;
    auto device = test::listedDevice(phone.serial(), u"Virtual"_qs);
    QellSettingsDialog dialog(nullptr);
    dialog.addMobiles({QPointer<QellDevice>(device.get())});
    auto* page = qobject_cast<QellMobileSettingsPage*>(dialog.ui.tabWidget->widget(3));
    ASSERT_TRUE(page);
    // The raw pointer would dangle after the page is deleted; the QPointer turns null and so shows
    // the deletion.
    const QPointer<QellMobileSettingsPage> watched = page;
    // Slows the phone down so that the folder dialog is still loading when the handler below runs.
    // `browsing` records that it really was.
    phone.fault({u"slow"_qs, u"300"_qs});

    bool browsing = false;
    // Registered before the click, because the click doesn't return while the folder dialog is
    // open. The unplugging and the dialog's notice of it both happen inside that nested loop.
    support::whenModal<QellOrrickDialog>([&](QellOrrickDialog& folders) {
        browsing = folders.busy;
        phone.unplug();
        dialog.mobileDisconnected(QPointer<QellDevice>(device.get()));
    });
    QTimer::singleShot(0, &dialog, [&] {
        page->buttonMusicLocation->click();
        // Runs after the folder dialog has closed. The page may be gone by then, so only the
        // settings dialog is used here.
        dialog.reject();
    });
    dialog.exec();
    EXPECT_TRUE(browsing);
    EXPECT_FALSE(watched);
    EXPECT_EQ(dialog.ui.tabWidget->count(), 3);
}

/// Three phones, a page each; a copy of a phone's device, which is not listed, gets none. A basic
/// phone takes no applications, the excluded model nothing. A folder made while browsing the
/// basic phone is stored as its file location.
TEST_F(SettingsDialog, EachPhoneGetsAPageWhereAFolderMadeWhileBrowsingIsStored)
{
    // Declared first so that it outlives the phones and devices below.
    const phone::ApiScope devices{phone::Api::Devices};
    support::VirtualPhone first;
    support::VirtualPhone basic({u"--model"_qs, u"KV-40"_qs});
    support::VirtualPhone excluded({u"--model"_qs, u"TK-83"_qs});
    basic.putFile(u"C:\\Data\\Images\\a.jpg"_qs, "jpeg");
    const auto firstDevice = test::listedDevice(first.serial(), u"First"_qs);
    const auto basicDevice = test::listedDevice(basic.serial(), u"Basic"_qs);
    const auto excludedDevice =
        test::listedDevice(excluded.serial(), u"Excluded"_qs, {}, u"TK-83"_qs);
    QellDevice copy(first.serial(), u"Copy"_qs, u"V-1"_qs, u"Kavrel"_qs);
    const QString section = u"Imei_"_qs + basic.serial();
    settings->setValue(section, u"FileLocation"_qs, u"C:\\Data\\"_qs);

    QellSettingsDialog dialog(nullptr);
    dialog.addMobiles({QPointer<QellDevice>(firstDevice.get()), QPointer<QellDevice>(&copy),
                       QPointer<QellDevice>(basicDevice.get()),
                       QPointer<QellDevice>(excludedDevice.get())});
    // Four devices are passed but only three get a page: 3 fixed pages + 3 = 6. The copy takes no
    // index, so the basic phone's page is number 4 and the excluded one's number 5.
    ASSERT_EQ(dialog.ui.tabWidget->count(), 6);
    auto* firstPage = qobject_cast<QellMobileSettingsPage*>(dialog.ui.tabWidget->widget(3));
    auto* page = qobject_cast<QellMobileSettingsPage*>(dialog.ui.tabWidget->widget(4));
    ASSERT_TRUE(firstPage && page);
    EXPECT_EQ(page->device, basicDevice.get());
    // A basic phone takes no applications: it says so in its general information.
    EXPECT_TRUE(support::waitUntil([&] { return !page->buttonAppLocation->isEnabled(); }));
    EXPECT_TRUE(page->buttonFileLocation->isEnabled());
    EXPECT_TRUE(firstPage->buttonAppLocation->isEnabled());
    // Nothing is dropped on the excluded model.
    auto* excludedPage = qobject_cast<QellMobileSettingsPage*>(dialog.ui.tabWidget->widget(5));
    ASSERT_TRUE(excludedPage);
    // The buttons start out enabled and are switched off once the phone's details are in, hence
    // the wait. The other three are then checked without another one.
    EXPECT_TRUE(support::waitUntil([&] { return !excludedPage->buttonFileLocation->isEnabled(); }));
    for (const QPushButton* button :
         {excludedPage->buttonMusicLocation, excludedPage->buttonVideoLocation,
          excludedPage->buttonAppLocation})
        EXPECT_FALSE(button->isEnabled());

    support::whenModal<QellOrrickDialog>([&](QellOrrickDialog& folders) {
        ASSERT_TRUE(support::waitUntil([&] { return !folders.busy; }));
        ASSERT_EQ(folders.treeView->currentIndex().data().toString(), u"Data"_qs);
        folders.buttonNewFolder->click();
        // The editor exists only while the tree edits the new entry in place. Selecting all makes
        // the typed name replace the proposed one.
        auto* editor = folders.treeView->findChild<QLineEdit*>();
        ASSERT_TRUE(editor);
        editor->selectAll();
        QTest::keyClicks(editor, u"Fotos \u00c4"_qs);
        QTest::keyClick(editor, Qt::Key_Return);
        // The folder has to exist on the phone before it is accepted as a location. Its name
        // contains a non-ASCII letter, so the path is also checked through every conversion.
        ASSERT_TRUE(support::waitUntil(
            [&] { return QFileInfo(basic.pcPath(u"C:\\Data\\Fotos \u00c4"_qs)).isDir(); }));
        folders.buttonAccept->click();
    });
    run(dialog, [&] {
        // The click returns only after the folder dialog has been accepted, so the page already
        // holds the new location, with a closing backslash added.
        page->buttonFileLocation->click();
        EXPECT_EQ(page->fileLocation(), u"C:\\Data\\Fotos \u00c4\\"_qs);
        dialog.uiButtons.buttonAccept->click();
    });

    // An outside XML tool reads the file, so the check doesn't depend on the settings class that
    // wrote it. The location is an attribute of the element named after the phone's section;
    // trimming removes the tool's final newline.
    const support::Finished read = support::run(
        u"xmllint"_qs, {u"--xpath"_qs, u"string(//%1/@FileLocation)"_qs.arg(section), fileName});
    EXPECT_EQ(QString::fromUtf8(read.output).trimmed(), u"C:\\Data\\Fotos \u00c4\\"_qs);
}
