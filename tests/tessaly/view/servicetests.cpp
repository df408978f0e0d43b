/*
 * Runs the two menu commands that hand data from the message view to the contact view, and checks
 * the numbers that the opened contact editors show. Both tests select messages with the fixture's
 * helpers, trigger a menu path and then poll the application's top-level windows, since the
 * command itself hands back no editor. Every editor found is closed through discard(), which
 * queues the answer to the closing question first, so that no modal box is left waiting.
 */
#include "tessaly/view/viewfixture.h"

#include "corbane/dialogs/commonmessagebox.h"
#include "support/modal.h"
#include "support/screenshot.h"
#include "support/surroundings.h"
#include "tessaly/model/mms/attachmentfile_businesscard.h"
#include "tessaly/model/mms/messagemms.h"
#include "tessaly/model/mms/messageslide.h"

#include <QApplication>
#include <QLineEdit>
#include <QTreeView>

namespace {

// The three texts go in with a single arg() call, which fills the markers in one pass, so a name
// that itself contains %1 is not expanded again. card("Okafor", "Ada", "+15553000001") gives the
// lines N:Okafor;Ada and TEL;CELL:+15553000001.
QByteArray card(const QString& family, const QString& given, const QString& number)
{
    return QStringLiteral("BEGIN:VCARD\r\nVERSION:2.1\r\nN:%1;%2\r\nTEL;CELL:%3\r\n"
                          "END:VCARD\r\n")
        .arg(family, given, number)
        .toUtf8();
}

/// A multimedia message that carries two business cards.
QString writeMessageWithTwoCards()
{
    CMessageMMS message;
    message.SetSubject("Two new colleagues");
    message.AddRecipient(AMessage::ListTo, "+15552000003");
    message.InsertSlide(new CMessageSlide, -1);
    message.AddAttachmentFile(
        new CAttachmentFile_BusinessCard(card("Okafor", "Ada", "+15553000001"), "ada.vcf"));
    message.AddAttachmentFile(
        new CAttachmentFile_BusinessCard(card("Lindqvist", "Per", "+15553000002"), "per.vcf"));
    const QString path = support::scratchPath("cards.mms");
    // ASSERT_EQ would not compile here, because it returns without a value. EXPECT_EQ records a
    // failed save and still returns the path.
    EXPECT_EQ(message.SaveToFile(path), 0);
    return path;
}

} // namespace

/// The message view beside the contact view, whose services it uses.
class WithContacts : public TessalyView
{
protected:
    // Used in place of start(), which loads Tessaly alone. GoogleTest skips the test body when an
    // ASSERT fails in here, so the tests can rely on a loaded, settled view.
    void SetUp() override
    {
        workspace = std::make_unique<support::Workspace>(QStringList{"Tessaly", "Rostik"});
        workspace->start();
        workspace->selectView(kTessalyId);
        ASSERT_TRUE(waitUntilLoaded());
        settle();
    }

    static QWidget* shownWindow(const char* className)
    {
        // Null simply means that no such window is visible yet, which lets a waitUntil condition
        // call this again and again.
        const QList<QWidget*> windows = shownWindows(className);
        return windows.isEmpty() ? nullptr : windows.first();
    }

    static QList<QWidget*> shownWindows(const char* className)
    {
        QList<QWidget*> shown;
        // Classes are matched by name through the meta-object, so the header of the window's class
        // is not needed. Hidden windows are listed by topLevelWidgets() too and have to be
        // filtered out.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->inherits(className) && window->isVisible())
                shown.append(window);
        return shown;
    }

    static bool showsText(const QWidget& window, const QString& text)
    {
        for (const QLineEdit* field : window.findChildren<QLineEdit*>())
            if (field->text() == text)
                return true;
        return false;
    }

    /// Closes a contact editor without keeping the contact.
    void discard(QWidget* editor)
    {
        // The answer has to be waiting before close(), which may not return until the question is
        // answered. If no question came, the answer is dropped afterwards, so that it cannot take
        // a later box.
        answerNextBox(CCommonMessageBox::No);
        editor->close();
        support::dropWaitingAnswers();
    }
};

TEST_F(WithContacts, HandsTheSenderToTheContactEditor)
{
    selectMessages("lunch");
    trigger({"Tools", "Add Sender to Contacts..."});
    QWidget* editor = nullptr;
    // The condition also stores the window that it found, so the pointer is set once the wait
    // succeeds.
    ASSERT_TRUE(support::waitUntil([&] { return (editor = shownWindow("CContactEditor")); }));
    EXPECT_TRUE(showsText(*editor, "+15552000001"));
    support::screenshot(*editor, "tessaly-add-sender");
    // Closing asks whether to keep the new contact.
    discard(editor);
}

TEST_F(WithContacts, HandsEveryBusinessCardOfAMessageToTheContactEditor)
{
    // Stands by for a box that the drop may raise; without an answer it would block the drop. It
    // is withdrawn right after.
    answerNextBox(CCommonMessageBox::Ok);
    dropFilesOnFolder("Drafts", {writeMessageWithTwoCards()});
    support::dropWaitingAnswers();
    settle();
    selectFolder("Drafts");
    ASSERT_TRUE(support::waitUntil([&] { return rows()->model()->rowCount() > 0; }));
    selectMessages("Two new colleagues");

    trigger({"Tools", "Add Business Card to Contacts..."});
    QList<QWidget*> editors;
    ASSERT_TRUE(
        support::waitUntil([&] { return (editors = shownWindows("CContactEditor")).size() == 2; }));
    // The order of the top-level windows says nothing about which card an editor got, so each
    // number is looked for in both editors.
    const auto shown = [&](const QString& number) {
        return std::any_of(editors.cbegin(), editors.cend(),
                           [&](const QWidget* editor) { return showsText(*editor, number); });
    };
    EXPECT_TRUE(shown("+15553000001"));
    EXPECT_TRUE(shown("+15553000002"));
    support::screenshot(*editors.first(), "tessaly-add-business-card");
    // Walks the stored list rather than the application's windows, which change as the editors
    // close.
    for (QWidget* editor : editors)
        discard(editor);
}
