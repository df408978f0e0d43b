/*
 * Exercises the text message dialog from typing to the phone's store: the character counter, the
 * recipients, the sending and the contacts popup. Sending goes through two further modal dialogs,
 * a progress dialog and then a message box, so their handlers are registered before the send
 * button is clicked. Results are checked both in the dialog and in the messages that the virtual
 * phone holds. A successful send closes the dialog, while a failed one leaves it open.
 */
#include "harvane/dialogs/sms/smsdialog.h"
#include "harvane/dialogs/messagebox/messagebox.h"
#include "harvane/dialogs/pcphone/pcphonedialog.h"
#include "harvane/widgets/contactslist.h"
#include "harvane/widgets/customqtextedit.h"
#include "harvane/widgets/interactivelineedit.h"
#include "phone/api/codes.h"
#include "support/modal.h"
#include "support/phone/virtualphone.h"
#include "support/wait.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace harvane;

namespace {

/// The addresses of the messages that the PC wrote, which the phone moves on to its sent folder.
QStringList sentAddresses(const support::VirtualPhone& phone)
{
    constexpr qint64 kOutgoing = 3;
    QStringList addresses;
    for (const auto& value : phone.dump(u"messages"_qs)) {
        const QJsonObject message = value.toObject();
        if (message[u"type"].toInteger() != kOutgoing)
            continue;
        // One entry for each address, made of address, space and text, so a message to 040 reads
        // "040 " followed by its text.
        for (const auto& address : message[u"addresses"].toArray())
            addresses.append(address.toString() + u' ' + message[u"text"].toString());
    }
    return addresses;
}

/// Sends what the dialog holds and answers the outcome's message box; its text. The phone holds
/// the messages until the progress has been seen, which a quick phone would otherwise close first.
QString sendAndAnswer(QellSMSDialog& dialog, const support::VirtualPhone& phone)
{
    QString outcome;
    bool progressShown = false;
    // The fault must be in place before the click. The handler of the progress dialog clears it,
    // which lets the write go on and the message box appear.
    phone.fault({u"hang"_qs, u"--function"_qs, u"CAWriteItem"_qs});
    support::whenModal<QellPCPhoneDialog>([&](QellPCPhoneDialog& progress) {
        progressShown = progress.appLabel->text() == u"Sending..."_qs;
        phone.clearFaults();
    });
    support::whenModal<QellMessageBox>([&](QellMessageBox& box) {
        outcome = box.label->text();
        box.buttonAccept->click();
    });
    // The timer belongs to the dialog and fires inside exec(), which returns here once the dialog
    // has closed after sending.
    QTimer::singleShot(0, &dialog, [&] { dialog.buttonSend->click(); });
    dialog.exec();
    EXPECT_TRUE(progressShown);
    return outcome;
}

} // namespace

TEST(TextMessageDialog, CountsAsTheUserTypesAndFixesARepliesRecipient)
{
    QellSMSDialog dialog(nullptr, QellSMSDialog::Reply);
    EXPECT_EQ(dialog.charCount->text(), u"160 (1)"_qs);
    dialog.messageContent->setPlainText(QString(160, u'a'));
    EXPECT_EQ(dialog.charCount->text(), u"0 (1)"_qs);
    // One message holds 160 characters, but in a longer text each part holds 153, as the joining
    // header takes some room: 2 * 153 - 161 = 145 left in part 2.
    dialog.messageContent->setPlainText(QString(161, u'a'));
    EXPECT_EQ(dialog.charCount->text(), u"145 (2)"_qs);
    // This letter is not in the phone alphabet, so the whole text is counted as 16-bit characters,
    // 70 to a message: 70 - 1 = 69.
    dialog.messageContent->setPlainText(u"\u0142"_qs);
    EXPECT_EQ(dialog.charCount->text(), u"69 (1)"_qs);

    // Text alone is not enough to send; the button needs a recipient too.
    EXPECT_FALSE(dialog.buttonSend->isEnabled());
    dialog.setRecipient(u"123"_qs);
    // The recipient gets a closing semicolon. In a reply the field and the contacts button are
    // then locked.
    EXPECT_EQ(dialog.recipients->text(), u"123;"_qs);
    EXPECT_TRUE(dialog.recipients->isReadOnly());
    EXPECT_FALSE(dialog.recipients->isEnabled());
    EXPECT_TRUE(dialog.buttonSend->isEnabled());
    EXPECT_FALSE(dialog.toButton->isEnabled());
    EXPECT_EQ(dialog.appLabel->text(), u"Reply"_qs);
}

TEST(TextMessageDialog, SendsOneCopyToEachRecipientAndClosesOrSaysItFailed)
{
    support::VirtualPhone phone;
    {
        QellSMSDialog dialog(nullptr, QellSMSDialog::New);
        dialog.setPhone(phone.serial());
        // Both forms are accepted: a name with its number in angle brackets, of which only +999 is
        // used, and a bare number.
        dialog.setRecipient(u"Anna <+999>;040;"_qs);
        dialog.messageContent->setPlainText(u"Gr\u00fc\u00dfe \u0142"_qs);
        EXPECT_EQ(sendAndAnswer(dialog, phone), u"The message was sent."_qs);
        EXPECT_FALSE(dialog.isVisible());
    }
    EXPECT_EQ(sentAddresses(phone),
              QStringList({u"+999 Gr\u00fc\u00dfe \u0142"_qs, u"040 Gr\u00fc\u00dfe \u0142"_qs}));

    // From here on the phone reports full memory for writes, so the second dialog meets a failure
    // that comes from the phone.
    phone.failCall(u"CAWriteItem"_qs, phone::ESARV_MEMORY_FULL, 2);
    QellSMSDialog failing(nullptr, QellSMSDialog::New);
    failing.setPhone(phone.serial());
    failing.setRecipient(u"Anna <+999>;040;"_qs);
    failing.messageContent->setPlainText(u"Second"_qs);
    QString outcome;
    support::whenModal<QellMessageBox>([&](QellMessageBox& box) {
        outcome = box.label->text();
        box.buttonAccept->click();
        // Queued so that it runs once the box has been answered. The failed dialog stays open with
        // its send button disabled, and exec() would not return without the reject().
        QTimer::singleShot(0, &failing, [&] {
            EXPECT_TRUE(failing.isVisible());
            EXPECT_FALSE(failing.buttonSend->isEnabled());
            failing.reject();
        });
    });
    QTimer::singleShot(0, &failing, [&] { failing.buttonSend->click(); });
    failing.exec();
    EXPECT_EQ(outcome, u"Failed to send the message."_qs);
    // Still the two messages of the first dialog; the failed attempt added none.
    EXPECT_EQ(sentAddresses(phone).size(), 2);
}

TEST(TextMessageDialog, OffersThePhonesContactsAndAddsTheChosenOnes)
{
    support::VirtualPhone phone;
    // The contact must be on the phone before setPhone(), after which the dialog reads the
    // contacts.
    phone.importData(u"vcf"_qs, "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Smith;Anna\r\nTEL;CELL:+555\r\n"
                                "END:VCARD\r\n");
    QellSMSDialog dialog(nullptr, QellSMSDialog::New);
    EXPECT_FALSE(dialog.toButton->isEnabled());
    dialog.setPhone(phone.serial());
    // The button is enabled only when the contacts have arrived, which happens some time after
    // setPhone() returns.
    ASSERT_TRUE(support::waitUntil([&] { return dialog.toButton->isEnabled(); }));
    EXPECT_EQ(dialog.toButton->toolTip(), u"Select recipients"_qs);

    // Shown without exec(), so the test can go on and call the dialog's methods directly.
    dialog.show();
    // Typed without a semicolon. Taking over the selection closes this entry first and then
    // appends the chosen contact: "123;" + entry + ";".
    dialog.recipients->setText(u"123"_qs);
    dialog.openContactsList();
    auto* popup = dialog.findChild<ContactsList*>();
    ASSERT_TRUE(popup);
    ASSERT_GE(popup->list->count(), 1);
    const QString entry = popup->list->item(0)->text();
    EXPECT_TRUE(entry.endsWith(u"<+555>"_qs)) << entry.toStdString();
    popup->list->setCurrentRow(0);
    popup->list->item(0)->setSelected(true);
    dialog.getSelection();
    EXPECT_EQ(dialog.recipients->text(), u"123;"_qs + entry.trimmed() + u';');
    // The dialog's own copy of the recipients has to stay equal to the field.
    EXPECT_EQ(dialog.recipientText, dialog.recipients->text());
}
