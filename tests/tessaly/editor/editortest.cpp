/*
 * Drives the message editor as a user would, through its fields and buttons, against a virtual
 * phone, and judges it by three things: the boxes it shows, its own state and what the phone's
 * folders hold afterwards. A test opens a message through the fixture, fills in recipients and
 * text, then sends, saves, switches the mode or closes. Boxes are modal and hold up the step that
 * raises them, so answerBox queues the answer before that step. Sending and saving go on after the
 * click has returned, so the tests wait for a condition before they read the phone.
 */
#include "corbane/dialogs/commonmessagebox.h"
#include "editorfixture.h"
#include "styleapi/corvix.h"
#include "support/modal.h"
#include "support/resources.h"
#include "support/screenshot.h"
#include "support/wait.h"
#include "tessaly/dialogbase/actioncontainer.h"
#include "tessaly/editor/content/contentviewmms.h"
#include "tessaly/editor/content/contentviewsms.h"
#include "tessaly/editor/mee.h"
#include "tessaly/editor/meeform.h"
#include "tessaly/editor/recipients/recipientfield.h"
#include "tessaly/editor/slides/slide.h"
#include "tessaly/model/messages/messagesbc.h"
#include "tessaly/model/messages/messagesms.h"
#include "tessaly/model/mms/messagemms.h"
#include "tessaly/model/utils/messageutils.h"
#include "tessaly/plugin/messagestextedit.h"

#include <QApplication>
#include <QBuffer>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using editortest::answerBox;
using editortest::card;

namespace {

// Folder numbers as messagesIn takes them. kDrafts is compared with the model's GetFolderType as
// well, so phone and model have to number the folders alike.
constexpr int kOutbox = 2;
constexpr int kSent = 3;
constexpr int kDrafts = 5;
/// What the virtual phone answers when its memory is full.
constexpr std::int32_t kMemoryFull = std::int32_t(0x80300001);

// Opens messages on a phone whose contacts hold one entry, Alice Whitlow with +358401000001. The
// sending test relies on both: "Ali" has to bring a proposal, and her number typed out has to
// count as the same recipient.
class MessageEditor : public editortest::EditorFixture
{
protected:
    MessageEditor()
        : EditorFixture(card("Alice", "Whitlow", {"TEL;CELL:+358401000001"}))
    {}

    CMEE& openText() { return open(CMessageUtils::CreateNewSMS(&phone.manager)); }

    // Null while the editor is not in text mode. The callers use the result unchecked, so call it,
    // and setBody, in text mode alone. The view is looked up anew on each call because a switch of
    // mode puts another one in its place.
    CMessagesTextEdit* body() const
    {
        auto* view = qobject_cast<CMEE_ContentViewSMS*>(editor->GetContentView());
        return view ? view->GetTextEdit() : nullptr;
    }
    QString detail() const { return form().mp_labelDetail->text(); }

    // Sends single key presses, unlike setBody, so that the field reacts as it does to a keyboard
    // and can offer proposals on the way.
    void typeRecipients(const QString& text)
    {
        form().mp_texteditTo->setFocus();
        QTest::keyClicks(form().mp_texteditTo, text);
    }

    /// Sets the body's text at once, as a paste would.
    void setBody(const QString& text) { body()->setPlainText(text); }

    /// Hands the editor another current phone, as the workspace does while it changes phones,
    /// and returns what the editor then told in a box. The box comes once the change has
    /// returned: one shown within it would be answered, and counted, before this call returns.
    QStringList changePhone(CPhoneDevice* current)
    {
        // The answer is queued before the change, so that it is ready whenever the box comes. The
        // box appears only once events run, which is what the wait below does.
        QStringList told;
        answerBox(CCommonMessageBox::Ok, &told);
        editor->PhoneChanged(current);
        EXPECT_TRUE(told.isEmpty()) << "told within the change: " << told.join('|').toStdString();
        EXPECT_TRUE(support::waitUntil([&] { return !told.isEmpty(); }));
        return told;
    }
};

// Three entries make two recipients: Alice chosen from the proposals, a new number, and Alice's
// own number typed in full. The last one repeats the first, so two messages are expected and not
// three.
TEST_F(MessageEditor, SendsOneTextMessageToEachRecipientAndThePhoneMovesThemToSent)
{
    openText();
    support::screenshot(*editor, "messageeditor-sms-new");
    EXPECT_FALSE(form().mp_texteditCc->isVisible());
    EXPECT_FALSE(form().mp_frameActionButtons->isVisible());
    EXPECT_LE(form().mp_frameTop->height(), 75);

    typeRecipients("Ali");
    support::screenshot(*editor, "messageeditor-sms-proposals");
    ASSERT_TRUE(form().mp_texteditTo->GetProposals()->isVisible())
        << phone.contacts.GetContactCount() << " " << form().mp_texteditTo->GetKind();
    // Return takes the proposal, and the typing that follows continues behind the chosen contact
    // in the same field.
    QTest::keyClick(form().mp_texteditTo, Qt::Key_Return);
    QTest::keyClicks(form().mp_texteditTo, "0401234567, +358401000001");
    body()->setFocus();
    QTest::keyClicks(body(), "Hello from the editor");
    support::screenshot(*editor, "messageeditor-sms-written");
    ASSERT_TRUE(form().mp_buttonSend->isEnabled());

    // No box should come here. One that did would be answered and leave its text in the list, so
    // the check below can name it instead of the test standing still in a modal loop.
    QStringList unexpected;
    answerBox(CCommonMessageBox::Ok, &unexpected);
    form().mp_buttonSend->click();
    EXPECT_TRUE(unexpected.isEmpty())
        << unexpected.join('|').toStdString() << form().mp_texteditTo->toPlainText().toStdString();
    ASSERT_TRUE(support::waitUntil([&] { return !editor->isVisible(); }));
    // The phone moves messages from the outbox to the sent folder in its own time. Both conditions
    // are needed: two have arrived, and none is left behind.
    ASSERT_TRUE(support::waitUntil([&] {
        return phone.messagesIn(kSent).size() == 2 && phone.messagesIn(kOutbox).isEmpty();
    }));

    QStringList recipients;
    for (const QJsonValue& sent : phone.messagesIn(kSent)) {
        const QJsonArray addresses = sent.toObject().value("addresses").toArray();
        ASSERT_EQ(addresses.size(), 1);
        recipients << addresses.first().toString();
        EXPECT_EQ(sent.toObject().value("text").toString(), "Hello from the editor");
    }
    // The order in which the phone lists the messages does not matter here. Sorted, "+" comes
    // before "0", which gives the order expected below.
    recipients.sort();
    EXPECT_EQ(recipients, (QStringList{"+358401000001", "0401234567"}));
}

TEST_F(MessageEditor, CountsPartsAsTheUserTypesAndAsksBeforeFour)
{
    openText();
    // One SMS holds 160 characters of the GSM alphabet, or 70 once a character falls outside it,
    // as the small omega does. The cases stand on both sides of the two limits: 160 and 70 fit
    // into one message, 161 and 71 need two.
    const struct
    {
        QString text;
        QString parts;
    } cases[] = {
        {QString(160, u'a'), "(1 message)"},
        {QString(161, u'a'), "(2 messages)"},
        {QString(70, u'\u03C9'), "(1 message)"},
        {QString(71, u'\u03C9'), "(2 messages)"},
    };
    for (const auto& each : cases) {
        setBody(each.text);
        EXPECT_TRUE(detail().contains(each.parts)) << detail().toStdString();
    }

    typeRecipients("0401234567");
    // Parts of a joined message lose room to a header and hold 153 characters. Three take 459, so
    // these 460 are the shortest text that needs a fourth part and brings the question.
    setBody(QString(3 * 153 + 1, u'a'));
    QStringList asked;
    // No has to stop the sending: the editor stays open, and neither folder receives anything.
    answerBox(CCommonMessageBox::No, &asked);
    form().mp_buttonSend->click();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.first().contains("consists of 4 concatenated SMS messages"));
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(phone.messagesIn(kOutbox).isEmpty() && phone.messagesIn(kSent).isEmpty());
}

TEST_F(MessageEditor, RefusesADottedNumberAndAnAddressForATextMessage)
{
    // A number with a dot in it and an e-mail address: both have to be refused by a box that
    // quotes the recipient as typed.
    for (const QString& recipient : {QString("040.123"), QString("someone@example.com")}) {
        openText();
        typeRecipients(recipient);
        setBody("Hi");
        QStringList refused;
        answerBox(CCommonMessageBox::Ok, &refused);
        form().mp_buttonSend->click();
        ASSERT_EQ(refused.size(), 1) << recipient.toStdString();
        EXPECT_TRUE(
            refused.first().contains(QString("Recipient \"%1\" is not valid").arg(recipient)));
        EXPECT_TRUE(editor->isVisible());
        // The refused message is still modified, so closing asks whether to save it. No lets it
        // go, and the next round starts with a new message.
        answerBox(CCommonMessageBox::No);
        editor->close();
    }
    // Looks at the phone's whole message store, so a copy in any folder would show, not just a
    // sent one.
    EXPECT_TRUE(phone.device.dump("messages").isEmpty());
}

TEST_F(MessageEditor, NamesARecipientOnceTheContactIsAddedOnThePhone)
{
    const QString number = "+358401999999";
    CMessageSMS* message = CMessageUtils::CreateNewSMS(&phone.manager);
    // The number belongs to nobody in the fixture's contacts, so the field has to show it as it is
    // until the import below gives it a name.
    message->AddRecipient(AMessage::ListTo, CContactInfo(number, nullptr), false);
    open(message);
    EXPECT_TRUE(form().mp_texteditTo->toPlainText().contains(number));

    // As the contacts view would add it while the editor is open.
    const int reads = phone.readsFinished;
    // The reads are counted from before the import. Counted after it, a read that had already
    // ended would be missed and the wait would run out.
    phone.device.importData("vcf", card("Zelda", "Newcombe", {"TEL;CELL:" + number}));
    ASSERT_TRUE(support::waitUntil([&] { return phone.readsFinished > reads; }));
    // The count says that the read has ended; the field's own update may still be waiting in the
    // event queue.
    support::processPendingEvents();
    // The field may join the parts of a name with no-break spaces (U+00A0), which would not match
    // the plain space in the expected name.
    const QString shown = form().mp_texteditTo->toPlainText().replace(QChar(0x00A0), ' ');
    EXPECT_TRUE(shown.contains("Zelda Newcombe")) << qPrintable(shown);
    EXPECT_FALSE(shown.contains(number)) << qPrintable(shown);
}

TEST_F(MessageEditor, RefusesToSendWithoutARecipientAndLeavesTheDraftAsItWas)
{
    auto* draft = CMessageUtils::CreateNewSMS(&phone.manager);
    // A known Uid shows afterwards whether the failed send has touched the draft: both Uid and
    // folder have to stay as they were.
    draft->SetUid("draft-1");
    open(draft);
    // Separators alone: the field is not empty, yet it holds no recipient.
    typeRecipients(", ,");
    setBody("Nobody to send to");

    QStringList told;
    answerBox(CCommonMessageBox::Ok, &told);
    form().mp_buttonSend->click();
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.first().contains("Failed to send the message.")) << told.first().toStdString();
    EXPECT_TRUE(editor->isVisible());
    // The message has to count as modified still, or closing would drop the text without a
    // question.
    EXPECT_TRUE(editor->IsModified());
    EXPECT_EQ(draft->GetUid(), "draft-1");
    EXPECT_EQ(draft->GetFolderType(), kDrafts);
    EXPECT_TRUE(phone.device.dump("messages").isEmpty());
}

TEST_F(MessageEditor, AFailedSaveLeavesTheEditorOpenAndClosingStillAsks)
{
    openText();
    typeRecipients("0401234567");
    setBody("Keep me");
    // One refusal is armed for each save that the test makes: this one for the button, another
    // further down for the save that closing tries.
    phone.device.failItem(kMemoryFull);

    QStringList boxes;
    answerBox(CCommonMessageBox::Ok, &boxes);
    form().mp_buttonSave->click();
    ASSERT_TRUE(support::waitUntil([&] { return boxes.size() == 1; }));
    EXPECT_TRUE(boxes.first().contains("Failed to save the message to the phone."));
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(editor->IsModified());

    // Yes tries the save again, which fails again: the editor stays.
    phone.device.failItem(kMemoryFull);
    // Queued in the order of the boxes: Yes for the question on closing, then Ok for the failure
    // that follows. Both go into the same list as the first box, which is why the wait is for
    // three.
    answerBox(CCommonMessageBox::Yes, &boxes);
    answerBox(CCommonMessageBox::Ok, &boxes);
    editor->close();
    ASSERT_TRUE(support::waitUntil([&] { return boxes.size() == 3; }));
    EXPECT_TRUE(boxes.at(1).contains("Do you want to save the changes"));
    // Gives a close that is still pending the chance to happen before the editor is found open.
    support::processPendingEvents();
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(qobject_cast<CMessageSMS*>(editor->GetMessage())->GetText(), "Keep me");

    // Nothing has been saved yet, so closing asks once more, the fourth box, and Cancel keeps the
    // editor.
    answerBox(CCommonMessageBox::Cancel, &boxes);
    editor->close();
    EXPECT_EQ(boxes.size(), 4);
    EXPECT_TRUE(editor->isVisible());
}

TEST_F(MessageEditor, SwitchingBetweenModesKeepsWhatIsWorthSaving)
{
    openText();
    typeRecipients("0401234567");
    setBody("Switch me");
    // Checked again after both switches: a switch gives the editor a message of another type, and
    // if that counted as unmodified, closing would lose the text without asking.
    ASSERT_TRUE(editor->IsModified());

    form().mp_buttonSwitchMode->click();
    ASSERT_EQ(editor->GetMode(), EMEEModeMMS);
    support::screenshot(*editor, "messageeditor-mms-switched");
    EXPECT_TRUE(form().mp_frameActionButtons->isVisible());
    EXPECT_TRUE(editor->IsModified());

    // One slide holding only text: no question.
    form().mp_buttonSwitchMode->click();
    ASSERT_EQ(editor->GetMode(), EMEEModeSMS);
    EXPECT_TRUE(editor->IsModified());
    EXPECT_EQ(qobject_cast<CMessageSMS*>(editor->GetMessage())->GetText(), "Switch me");

    QStringList asked;
    answerBox(CCommonMessageBox::Cancel, &asked);
    editor->close();
    EXPECT_EQ(asked.size(), 1);
    EXPECT_TRUE(editor->isVisible());
}

/// The widgets that Tab, or Backtab, focuses one after another from `start`.
QList<QWidget*> focusChain(QWidget* start, int steps, Qt::Key key = Qt::Key_Tab)
{
    // The start is not in the result, so a full round of n widgets takes n steps and ends with the
    // start.
    start->setFocus();
    QList<QWidget*> chain;
    for (int step = 0; step < steps; ++step) {
        // The key goes to whichever widget has the focus now. QApplication::focusWidget() is null
        // while none of the application's windows is active, so the caller has to activate the
        // editor first.
        QTest::keyClick(QApplication::focusWidget(), key);
        chain.append(QApplication::focusWidget());
    }
    return chain;
}

TEST_F(MessageEditor, TabGoesThroughEachModesWidgetsInOrder)
{
    openText();
    QApplication::setActiveWindow(editor.get());
    const CMEE_Form& ui = form();
    typeRecipients("0401234567");
    // The field that the chain starts from stands last, so the eight steps are one full round. The
    // button before it in the list is where a single Backtab has to lead.
    const QList<QWidget*> text = {body(),           ui.mp_buttonHelp, ui.mp_buttonSwitchMode,
                                  ui.mp_buttonSend, ui.mp_buttonSave, ui.mp_buttonCancel,
                                  ui.mp_buttonTo,   ui.mp_texteditTo};
    EXPECT_EQ(focusChain(ui.mp_texteditTo, int(text.size())), text);
    EXPECT_EQ(focusChain(ui.mp_texteditTo, 1, Qt::Key_Backtab), QList<QWidget*>{ui.mp_buttonTo});

    // The new view reads the contacts again, which disables the To and Cc buttons meanwhile.
    const int reads = phone.readsFinished;
    ui.mp_buttonSwitchMode->click();
    ASSERT_EQ(editor->GetMode(), EMEEModeMMS);
    ASSERT_TRUE(support::waitUntil([&] { return phone.readsFinished > reads; }));
    support::processPendingEvents();
    auto* view = qobject_cast<CMEE_ContentViewMMS*>(editor->GetContentView());
    ASSERT_TRUE(view && view->GetCurrentSlide());
    QWidget* slide = view->GetCurrentSlide();
    QList<QWidget*> slideWidgets;
    // The slide names its own widgets, so this test need not know what a slide consists of. It
    // asserts just that the slide itself comes before its parts.
    view->GetTabOrderWidgets(slideWidgets);
    ASSERT_EQ(slideWidgets.first(), slide);
    // The remove buttons for media that the slide does not hold are disabled and skipped.
    const QList<QWidget*> multimedia =
        QList<QWidget*>{ui.mp_buttonCc, ui.mp_texteditCc, ui.mp_texteditSubject} + slideWidgets
        + QList<QWidget*>{ui.mp_buttonAddSlide,
                          ui.mp_buttonAddMedia,
                          ui.mp_buttonAddMusic,
                          ui.mp_buttonRemoveSlide,
                          ui.mp_buttonChangeDuration,
                          ui.mp_buttonChangeLayout,
                          ui.mp_buttonAttachments,
                          ui.mp_buttonHelp,
                          ui.mp_buttonSwitchMode,
                          ui.mp_buttonPreview,
                          ui.mp_buttonSend,
                          ui.mp_buttonSave,
                          ui.mp_buttonCancel,
                          ui.mp_buttonTo,
                          ui.mp_texteditTo};
    EXPECT_EQ(focusChain(ui.mp_texteditTo, int(multimedia.size())), multimedia);
    EXPECT_EQ(focusChain(ui.mp_texteditSubject, 2, Qt::Key_Backtab),
              (QList<QWidget*>{ui.mp_texteditCc, ui.mp_buttonCc}));

    answerBox(CCommonMessageBox::No);
    editor->close();
}

TEST_F(MessageEditor, UnpluggingKeepsTheTextAndNamesThePhone)
{
    openText();
    typeRecipients("0401234567");
    setBody("Not lost");
    // This takes the device away, and the test then tells the editor itself through PhoneChanged,
    // with null for no phone at all.
    phone.device.unplug();

    const QStringList told = changePhone(nullptr);
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.first().contains(phone.phone.GetName()));
    EXPECT_FALSE(form().mp_buttonSend->isEnabled());
    EXPECT_TRUE(form().mp_buttonSend->toolTip().contains("needs to be connected"));
    EXPECT_EQ(body()->toPlainText(), "Not lost");

    // Without a phone closing cannot save: it asks before the text goes.
    QStringList asked;
    // This question is about discarding, so No keeps the editor open. In the question about saving
    // changes it is the other way round, and No lets the editor close.
    answerBox(CCommonMessageBox::No, &asked);
    editor->close();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.first().contains("The phone is not connected"))
        << asked.first().toStdString();
    EXPECT_TRUE(editor->isVisible());

    // Plugged in again, the kept text reaches the phone.
    phone.device.plug();
    // The same phone object comes back, which makes saving possible again without the text being
    // typed anew.
    editor->PhoneChanged(&phone.phone);
    form().mp_buttonSave->click();
    ASSERT_TRUE(support::waitUntil([&] { return !editor->isVisible(); }));
    const QJsonArray drafts = phone.messagesIn(kDrafts);
    ASSERT_EQ(drafts.size(), 1);
    EXPECT_EQ(drafts.first().toObject().value("text").toString(), "Not lost");
}

TEST_F(MessageEditor, APhoneBackBeforeTheLossIsToldLeavesNothingToTell)
{
    openText();
    setBody("Back at once");
    QStringList told;
    answerBox(CCommonMessageBox::Ok, &told);
    phone.device.unplug();
    // Both changes come before any events run. The loss is told later through the event loop, and
    // by then the phone is back.
    editor->PhoneChanged(nullptr);
    phone.device.plug();
    editor->PhoneChanged(&phone.phone);
    support::processPendingEvents();
    EXPECT_TRUE(told.isEmpty()) << told.join('|').toStdString();
    // The Ok was never used. Left in the queue it could answer a later test's box and would still
    // refer to this test's list.
    support::dropWaitingAnswers();
}

TEST_F(MessageEditor, AnotherPhoneBecomingTheCurrentOneNeitherSendsNorSavesTheMessage)
{
    openText();
    typeRecipients("0401234567");
    setBody("Only from my own phone");

    // The editor's phone is unplugged, and the workspace goes over to the one left.
    editortest::EditorPhone other;
    phone.device.unplug();
    const QStringList told = changePhone(&other.phone);
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.first().contains(phone.phone.GetName()));
    EXPECT_TRUE(told.first().contains("is not connected"));
    EXPECT_FALSE(form().mp_buttonSend->isEnabled());
    EXPECT_FALSE(form().mp_buttonSave->isEnabled());
    // The title goes on naming the editor's own phone, not the one that is current now.
    EXPECT_TRUE(editor->windowTitle().contains(phone.phone.GetName()));

    // Its own phone back, the message goes from it, and from no other.
    phone.device.plug();
    editor->PhoneChanged(&phone.phone);
    ASSERT_TRUE(form().mp_buttonSend->isEnabled());
    form().mp_buttonSend->click();
    ASSERT_TRUE(support::waitUntil([&] { return !editor->isVisible(); }));
    // The message may be in the outbox still or in the sent folder already. The sum accepts either
    // and still finds a second copy.
    EXPECT_TRUE(support::waitUntil(
        [&] { return phone.messagesIn(kSent).size() + phone.messagesIn(kOutbox).size() == 1; }));
    EXPECT_TRUE(other.messagesIn(kSent).isEmpty());
    EXPECT_TRUE(other.messagesIn(kOutbox).isEmpty());
}

TEST_F(MessageEditor, AnotherPhoneChosenWhileItsOwnStaysPluggedInIsNamedAsSuch)
{
    openText();
    setBody("Still plugged in");
    editortest::EditorPhone other;
    const QStringList told = changePhone(&other.phone);
    ASSERT_EQ(told.size(), 1);
    // The same change as in the test before, but without unplugging. The box must not call a phone
    // disconnected that is still plugged in.
    EXPECT_TRUE(told.first().contains("is no longer the selected phone"))
        << told.first().toStdString();
    EXPECT_TRUE(told.first().contains(phone.phone.GetName()));
    EXPECT_FALSE(form().mp_buttonSave->isEnabled());

    QStringList asked;
    answerBox(CCommonMessageBox::No, &asked);
    editor->close();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.first().contains("is not the selected phone")) << asked.first().toStdString();
    EXPECT_TRUE(editor->isVisible());
}

TEST_F(MessageEditor, ClosingWithoutAPhoneDiscardsOnlyWhenTheUserSaysSo)
{
    openText();
    setBody("Let go");
    phone.device.unplug();
    // The texts are of no interest here, but the call itself still checks that the box came, and
    // came after the change.
    changePhone(nullptr);

    QStringList asked;
    answerBox(CCommonMessageBox::Yes, &asked);
    editor->close();
    EXPECT_EQ(asked.size(), 1);
    EXPECT_FALSE(editor->isVisible());
}

TEST_F(MessageEditor, ABusinessCardTurnsIntoAnEmptyTextMessageWithItsRecipients)
{
    auto* card = new CMessageSBC;
    // An SMS carries 140 octets, so 141 cannot go into one, and the label has to speak of two
    // messages.
    card->SetVCardData(QByteArray(141, 'x'));
    card->AddRecipient(AMessage::ListTo, "0401234567");
    // This message is made by hand and not by CMessageUtils, so the test gives it to the manager
    // itself before the editor opens it.
    phone.manager.InsertUnsavedMessage(card);
    open(card);
    // A business card is shown in multimedia mode although it is sent by SMS.
    EXPECT_EQ(editor->GetMode(), EMEEModeMMS);
    EXPECT_TRUE(detail().startsWith("SMS Business Card, 2 messages")) << detail().toStdString();
    ASSERT_TRUE(form().mp_buttonRemoveBusinessCard->isVisible());

    form().mp_buttonRemoveBusinessCard->click();
    // Asked for after the click, because removing the card replaces the message with one of
    // another type. The recipients are carried over, the card's data is not.
    auto* text = qobject_cast<CMessageSMS*>(editor->GetMessage());
    ASSERT_TRUE(text);
    EXPECT_EQ(editor->GetMode(), EMEEModeSMS);
    EXPECT_TRUE(text->GetText().isEmpty());
    ASSERT_EQ(text->GetRecipients(AMessage::ListTo).size(), 1);
    EXPECT_EQ(text->GetRecipients(AMessage::ListTo).first().GetNumber(), "0401234567");
}

} // namespace
