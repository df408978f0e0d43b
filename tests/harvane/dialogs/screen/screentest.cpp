// Each dialog as the user sees it. KAVREL_SCREENSHOTS saves their pictures under the class names.

#include "../listeddevice.h"

#include "harvane/base/settings.h"
#include "harvane/base/translator.h"
#include "harvane/base/util.h"
#include "harvane/devices/device.h"
#include "harvane/dialogs/about/aboutdialog.h"
#include "harvane/dialogs/about/systeminfodialog.h"
#include "harvane/dialogs/busy/busybar.h"
#include "harvane/dialogs/conversion/conversiondialog.h"
#include "harvane/dialogs/folders/orrickdialog.h"
#include "harvane/dialogs/messagebox/messagebox.h"
#include "harvane/dialogs/notifications/supportednotifications.h"
#include "harvane/dialogs/pcphone/pcphonedialog.h"
#include "harvane/dialogs/settings/settingsdialog.h"
#include "harvane/dialogs/sms/smsdialog.h"
#include "harvane/dialogs/statistics/statisticspermissiondialog.h"
#include "harvane/dialogs/webupdate/webupdatedialog.h"
#include "harvane/widgets/contactslist.h"
#include "harvane/widgets/customqtextedit.h"
#include "harvane/widgets/interactivelineedit.h"
#include "phone/api/common.h"
#include "platform/folders.h"
#include "platform/resolver.h"
#include "styleapi/qell.h"
#include "support/keys.h"
#include "support/phone/virtualphone.h"
#include "support/process.h"
#include "support/screenshot.h"
#include "support/wait.h"
#include "support/xwindows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace harvane;

namespace {

class DialogScreens : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QApplication::setStyle(QLatin1String(qell::kStyleKey)));
        ASSERT_TRUE(english.load(u"Harvane_eng"_qs, platform::languageFolder()));
        QCoreApplication::installTranslator(&english);
        settings = std::make_unique<QellSettings>(
            platform::knownFolder(platform::Folder::Temporary) + u"/Settings.xml"_qs, true);
        QellUtil::setStandaloneSettings(settings.get());
    }

    void TearDown() override
    {
        QellUtil::setStandaloneSettings(nullptr);
        QCoreApplication::removeTranslator(&english);
    }

    /// Shows the dialog, saves its picture and checks that no text kept its source's brackets.
    void look(QDialog& dialog, const QString& name)
    {
        dialog.show();
        ASSERT_TRUE(support::waitUntil([&] { return dialog.isVisible(); }));
        support::processPendingEvents();
        support::screenshot(dialog, name);
        for (const QLabel* label : dialog.findChildren<QLabel*>()) {
            if (label->isVisible()) {
                EXPECT_FALSE(label->text().startsWith(u'[')) << label->text().toStdString();
            }
        }
        for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
            if (button->isVisible()) {
                EXPECT_FALSE(button->text().startsWith(u'[')) << button->text().toStdString();
            }
        }
    }

    QellTranslator english;
    std::unique_ptr<QellSettings> settings;
};

std::unique_ptr<QellDevice> phoneDevice(const support::VirtualPhone& phone,
                                        const QList<std::uint32_t>& media)
{
    return test::listedDevice(phone.serial(), u"Virtual phone"_qs, media);
}

} // namespace

TEST_F(DialogScreens, MessageBoxes)
{
    QellMessageBox plain(nullptr);
    plain.setText(u"The message was sent."_qs);
    look(plain, u"QellMessageBox"_qs);

    QellMessageBox question(nullptr);
    question.setButtons(QellMessageBox::ButtonYes | QellMessageBox::ButtonNo
                        | QellMessageBox::ButtonYesToAll | QellMessageBox::ButtonNoToAll);
    question.setText(u"Do you want to replace the file?\nIt was changed on the phone."_qs);
    question.setCheckBoxText(u"Do not ask again"_qs);
    look(question, u"QellMessageBox-question"_qs);

    QellMessageBox wide(nullptr);
    wide.setText(u"Failed to download: https://www.example.com/lists/"_qs + QString(60, u'x')
                 + u"/applications.xml<br><a href=\"https://www.example.com/privacy/"_qs
                 + QString(80, u'p') + u".html\">Kavrel Privacy Policy</a>"_qs);
    look(wide, u"QellMessageBox-wide"_qs);
    EXPECT_EQ(wide.width(), 500);
}

TEST_F(DialogScreens, BusyAndPhoneOperations)
{
    QellBusyBar busy(nullptr);
    busy.setActionText(u"Installing..."_qs);
    busy.setInfoText(u"Accept all possible installation requests on your device."_qs);
    busy.doAnimation();
    busy.doAnimation();
    look(busy, u"QellBusyBar"_qs);

    QellPCPhoneDialog sending(nullptr);
    sending.setTitle(u"Sending..."_qs);
    sending.setText(u"Sending text..."_qs);
    for (int tick = 0; tick < 4; ++tick)
        sending.doAnimation();
    look(sending, u"QellPCPhoneDialog"_qs);
}

TEST_F(DialogScreens, ConversionStatisticsAndUpdates)
{
    QellConversionDialog music(nullptr);
    music.setMediaType(QellConversionDialog::Music);
    music.radioConvert->click();
    look(music, u"QellConversionDialog-music"_qs);
    QellConversionDialog video(nullptr);
    video.setMediaType(QellConversionDialog::Video);
    look(video, u"QellConversionDialog"_qs);

    QellStatisticsPermissionDialog statistics;
    look(statistics, u"QellStatisticsPermissionDialog"_qs);

    QellWebUpdateDialog update(nullptr);
    update.addItem(u"Lyrrin v. 2.1"_qs,
                   u"Plays music on the phone.\n- Faster start\n- New skins"_qs,
                   u"https://www.example.com/lyrrin"_qs, {}, 12.5);
    update.addItem(u"Wexholt v. 1.4"_qs, u"Backs up the phone."_qs, {}, {}, 3);
    update.uiButtons.buttonUpdate->setEnabled(true);
    look(update, u"QellWebUpdateDialog"_qs);
}

TEST_F(DialogScreens, PhoneDialogs)
{
    support::VirtualPhone phone;
    phone.putFile(u"C:\\Data\\Images\\a.jpg"_qs, "jpeg");
    const auto device = phoneDevice(phone, {phone::kMediaUsb, phone::kMediaBluetooth});

    QellOrrickDialog folders(nullptr);
    folders.setStartPath(u"C:\\Data\\Images\\"_qs);
    ASSERT_TRUE(folders.setDevice(QPointer<QellDevice>(device.get())));
    folders.show();
    ASSERT_TRUE(support::waitUntil([&] { return !folders.busy; }));
    look(folders, u"QellOrrickDialog"_qs);

    SupportedNotifications notifications(nullptr, QPointer<QellDevice>(device.get()));
    notifications.onCheckDone(true);
    notifications.onCheckDone(false);
    look(notifications, u"SupportedNotifications"_qs);
}

TEST_F(DialogScreens, TextMessageAboutAndSystemInformation)
{
    QellSMSDialog message(nullptr, QellSMSDialog::New);
    message.recipients->setText(u"Anna <+999>;040;"_qs);
    message.messageContent->setPlainText(u"Gr\u00fc\u00dfe \u0142"_qs);
    look(message, u"QellSMSDialog"_qs);

    QellAboutDialog about(nullptr);
    look(about, u"QellAboutDialog"_qs);
    QellSystemInfoDialog* information = about.systemInfoDialog;
    ASSERT_TRUE(support::waitUntil([&] { return !information->enumerating; }));
    look(*information, u"QellSystemInfoDialog"_qs);
}

/// Presses one key where the keyboard is now, as a user's keyboard would.
void pressKey(const QString& key)
{
    ASSERT_EQ(support::run(u"xdotool"_qs, {u"key"_qs, key}).exitCode, 0);
}

TEST_F(DialogScreens, TypingARecipientStaysInTheFieldWhileTheSuggestionsFollow)
{
    QellSMSDialog message(nullptr, QellSMSDialog::New);
    InteractiveLineEdit* field = message.recipients;
    field->setContacts({u"Grace Hopper <+111>"_qs, u"Grace Kelly <+222>"_qs});
    message.show();
    ASSERT_TRUE(support::pressKeysIn(QString::number(message.winId()), u"End"_qs));
    QString typed;
    for (const QString& letter : {u"G"_qs, u"r"_qs, u"a"_qs, u"c"_qs, u"e"_qs}) {
        typed += letter;
        pressKey(letter);
        ASSERT_TRUE(support::waitUntil([&] { return field->text() == typed; }))
            << "the field holds \"" << field->text().toStdString() << "\" for \""
            << typed.toStdString() << "\"";
    }
    ContactsList* suggestions = field->popup();
    ASSERT_TRUE(suggestions && suggestions->isVisible());
    EXPECT_EQ(suggestions->list->count(), 2);
    support::processPendingEvents();
    support::saveScreen(u"harvane-recipient-suggestions"_qs);

    // Return before Down only closes the list; the typed text stays.
    pressKey(u"Return"_qs);
    ASSERT_TRUE(support::waitUntil([&] { return !suggestions->isVisible(); }));
    EXPECT_EQ(field->text(), u"Grace"_qs);

    // Down takes the keyboard to the list, whose Return puts the contact in the field.
    pressKey(u"BackSpace"_qs);
    pressKey(u"e"_qs);
    ASSERT_TRUE(support::waitUntil([&] { return suggestions->isVisible(); }));
    pressKey(u"Down"_qs);
    ASSERT_TRUE(support::waitUntil([&] { return suggestions->list->hasFocus(); }));
    pressKey(u"Return"_qs);
    EXPECT_TRUE(support::waitUntil([&] { return field->text() == u"Grace Hopper <+111>;"_qs; }))
        << field->text().toStdString();
}

TEST_F(DialogScreens, SettingsWithAPhonesPage)
{
    support::VirtualPhone phone;
    const auto device = phoneDevice(phone, {phone::kMediaUsb});
    settings->setValue(u"Imei_"_qs + phone.serial(), u"FileLocation"_qs, u"C:\\Data\\"_qs);
    QellSettingsDialog dialog(nullptr);
    dialog.addMobiles({QPointer<QellDevice>(device.get())});
    QTimer::singleShot(0, &dialog, [&] {
        for (const int tab : {0, 1, 2, 3}) {
            dialog.ui.tabWidget->setCurrentIndex(tab);
            look(dialog, u"QellSettingsDialog-%1"_qs.arg(tab));
        }
        dialog.reject();
    });
    dialog.exec();
}
