/*
 * Types into a recipient field and compares the recipient list of its message, and at times the
 * text, with what is expected. The fixture builds a phone with three contacts and shows the field
 * in a window; each test then binds a message before it types, since the list is read from that
 * message. Letters open the proposals, which Return or a separator can take at once, whereas typed
 * numbers are read by ParseRecipients.
 */
#include "tessaly/editor/recipients/recipientfield.h"
#include "editorphone.h"
#include "support/wait.h"
#include "tessaly/editor/recipients/proposerecipientslist.h"
#include "tessaly/model/messages/messagesms.h"
#include "tessaly/model/mms/messagemms.h"
#include "tessaly/model/utils/messageutils.h"

#include <QApplication>
#include <QBoxLayout>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using editortest::card;

namespace {

constexpr QChar kJoiner = QChar(0x200D);

QStringList addresses(const QList<CContactInfo>& recipients)
{
    QStringList result;
    for (const CContactInfo& recipient : recipients)
        result << recipient.GetNumber();
    return result;
}

class RecipientField : public testing::Test
{
protected:
    // Two first names begin with "Al", so that prefix gives two proposals, while "Ali" and "Oka"
    // give one. Albert has two numbers and Ben a number and a mail address, so there is something
    // to choose between.
    RecipientField()
        : phone(card("Alice", "Whitlow", {"TEL;CELL:+358401000001"})
                + card("Albert", "Ashby", {"TEL;CELL:+358401000002", "TEL;HOME:+35891000002"})
                + card("Ben", "Okafor",
                       {"TEL;CELL:+358401000003", "EMAIL;INTERNET:ben-o/k@example.com"}))
    {
        auto* layout = new QVBoxLayout(&window);
        field = new CMEE_RecipientField(&window);
        layout->addWidget(field);
        window.resize(400, 200);
        window.show();
        field->setFocus();
    }

    // Keeps the message as well, because to() reads the list from it; until this is called the
    // pointer is null.
    void bind(AMessage* message)
    {
        this->message = message;
        field->SetMessage(message, AMessage::ListTo);
    }

    QStringList to() const { return addresses(message->GetRecipients(AMessage::ListTo)); }
    CMEE_ProposeRecipientsList* proposals() const { return field->GetProposals(); }

    // Members are destroyed in reverse order, so the window takes the field with it while the
    // phone, whose manager the messages were made with, still exists.
    editortest::EditorPhone phone;
    QWidget window;
    CMEE_RecipientField* field = nullptr;
    AMessage* message = nullptr;
};

TEST_F(RecipientField, TakesAProposalAndATypedNumber)
{
    bind(CMessageUtils::CreateNewSMS(&phone.manager));
    QTest::keyClicks(field, "Ali");
    ASSERT_TRUE(proposals()->isVisible());
    ASSERT_EQ(proposals()->count(), 1);
    const QString name = proposals()->item(0)->text();
    EXPECT_TRUE(name.contains("Alice") && name.contains("Whitlow"));

    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_FALSE(proposals()->isVisible());
    EXPECT_EQ(to(), QStringList{"+358401000001"});
    EXPECT_EQ(field->toPlainText(), QString("%1%2%1, ").arg(kJoiner, name));

    QTest::keyClicks(field, "040-123 45");
    // No separator follows the number, so the text is parsed explicitly before the list is read.
    field->ParseRecipients();
    EXPECT_EQ(to(), (QStringList{"+358401000001", "04012345"}));

    // Backspace behind the object's joiner takes the whole recipient.
    QTextCursor cursor = field->textCursor();
    // Joiner, name and second joiner make size + 2: behind a name of 13 characters the cursor goes
    // to 15, just before the comma.
    cursor.setPosition(int(name.size()) + 2);
    field->setTextCursor(cursor);
    QTest::keyClick(field, Qt::Key_Backspace);
    field->ParseRecipients();
    EXPECT_EQ(to(), QStringList{"04012345"});
}

TEST_F(RecipientField, ReadsTypedTextAsCleanedDistinctAddresses)
{
    bind(CMessageUtils::CreateNewMMS(&phone.manager));
    const struct
    {
        QString typed;
        QStringList expected;
    } cases[] = {
        {"040-123 45, 040 12345", {"04012345"}},
        {" , ,  ,", {}},
        {"(09) 1/2, first-last/x@example.com", {"0912", "first-last/x@example.com"}},
        {"12\n34", {"1234"}},
    };
    // In the first case both spellings come down to 04012345 and are kept once. A line break
    // doesn't separate, so 12 and 34 join into one number.
    for (const auto& each : cases) {
        field->clear();
        field->insertPlainText(each.typed);
        field->ParseRecipients();
        EXPECT_EQ(to(), each.expected) << each.typed.toStdString();
    }
}

TEST_F(RecipientField, ASeparatorTakesTheOnlyProposalAndClosesSeveral)
{
    bind(CMessageUtils::CreateNewSMS(&phone.manager));
    QTest::keyClicks(field, "Al");
    ASSERT_EQ(proposals()->count(), 2);
    QTest::keyClick(field, Qt::Key_Down);
    EXPECT_EQ(proposals()->currentRow(), 1);
    // Row 1 is selected by now, yet with two proposals the comma takes neither and stays as plain
    // text.
    QTest::keyClicks(field, ",");
    EXPECT_FALSE(proposals()->isVisible());
    EXPECT_EQ(field->toPlainText(), "Al,");

    field->clear();
    QTest::keyClicks(field, "Oka");
    ASSERT_EQ(proposals()->count(), 1);
    QTest::keyClicks(field, ",");
    EXPECT_EQ(to(), QStringList{"+358401000003"});
    // A taken proposal brings its own separator, so the typed comma must not follow as a second
    // one.
    EXPECT_FALSE(field->toPlainText().contains(", ,"));
}

/// Presses Down `steps` times and then Return in the popup that opens next.
void chooseInNextPopup(int steps)
{
    // Has to be queued before the key press that opens the popup, because that press returns only
    // after the choice is made. The timer fires once the popup processes events; if there is none
    // by then, the test fails here instead of sending keys to null.
    QTimer::singleShot(0, [steps] {
        QWidget* popup = QApplication::activePopupWidget();
        if (!popup) {
            ADD_FAILURE() << "no popup opened";
            return;
        }
        for (int step = 0; step < steps; ++step)
            QTest::keyClick(popup, Qt::Key_Down);
        QTest::keyClick(popup, Qt::Key_Return);
    });
}

TEST_F(RecipientField, AContactsNumbersAreOfferedInAPopupAndAddressesOnlyForAMultimediaMessage)
{
    // A text message takes Ben's one number at once; a multimedia message offers his address too.
    bind(CMessageUtils::CreateNewSMS(&phone.manager));
    EXPECT_EQ(proposals()->GetMode(), ERecipientNumbers);
    QTest::keyClicks(field, "Oka");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(to(), QStringList{"+358401000003"});

    field->clear();
    bind(CMessageUtils::CreateNewMMS(&phone.manager));
    EXPECT_EQ(proposals()->GetMode(), ERecipientAll);
    QTest::keyClicks(field, "Oka");
    chooseInNextPopup(2);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(to(), QStringList{"ben-o/k@example.com"});
    EXPECT_FALSE(proposals()->isVisible());

    // Albert has two numbers; the second is chosen.
    QTest::keyClicks(field, "Albe");
    ASSERT_TRUE(proposals()->isVisible());
    chooseInNextPopup(2);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(to(), (QStringList{"ben-o/k@example.com", "+35891000002"}));
}

TEST_F(RecipientField, GrowsToThreeLinesAndThenScrolls)
{
    bind(CMessageUtils::CreateNewSMS(&phone.manager));
    const int oneLine = field->sizeHint().height();
    // Each turn adds 14 characters, such as "+35840000007, " for index 7, so 40 of them far exceed
    // three lines in a window 400 pixels wide.
    for (int index = 0; index < 40; ++index)
        field->insertPlainText(QString("+3584000%1, ").arg(index, 4, 10, QChar('0')));
    EXPECT_GT(field->sizeHint().height(), 2 * oneLine);
    EXPECT_EQ(field->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

} // namespace
