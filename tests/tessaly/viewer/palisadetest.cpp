/*
 * Tests the message viewer inside a running Palisade, from the stored message to the windows it
 * opens. The fixture imports a message of two slides into the phone and starts the program; each
 * test opens a message from the list, triggers commands in the viewer and checks the saved file,
 * the editor, the phone's messages or the labels. Windows come and go through the event loop, so
 * their changes are awaited, not read at once. Answers to modal boxes must be set up before the
 * action that raises the box.
 */
#include "messages.h"

#include "corbane/dialogs/commonmessagebox.h"
#include "support/files.h"
#include "support/media.h"
#include "support/modal.h"
#include "support/screenshot.h"
#include "support/surroundings.h"
#include "tessaly/dialogbase/messagedialog.h"
#include "tessaly/model/mms/messagemms.h"
#include "tessaly/view/viewfixture.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

using namespace viewertest;

namespace {

// The plug-in's windows are found by their class names. The viewer is only clicked, so it stays a
// plain widget; the editor's message is read through the dialog base that the test links.
constexpr char kViewerClass[] = "CMEV";
// A base class suffices, because the search uses inherits() and so finds windows of derived
// classes too.
constexpr char kEditorClass[] = "AMessageDialog";
/// The message list's column of the texts.
constexpr int kMessageColumn = 3;

/// The message view in Palisade, with one multimedia message received on the phone.
class ViewerInPalisade : public TessalyView
{
protected:
    void SetUp() override
    {
        picture = writePicture("sunset.png", {320, 240}, Qt::darkYellow);
        const QString clip =
            support::makeClip("wave.3gp", {1, {176, 144}, 15, true, {"-ar", "8000", "-ac", "1"}});
        auto message = receivedMessage(
            {{.image = picture, .text = "A sunset"}, {.video = clip, .text = "The sea"}});
        // The tests pick the message in the list by this subject.
        message->SetSubject(QStringLiteral("Holiday greetings"));
        const QString file = support::scratchPath("holiday.mms");
        ASSERT_EQ(message->SaveToFile(file), 0);
        // Imported before start(), so the message is already on the phone when the program comes
        // up.
        phone.importFiles({file});
        start();
    }

    /// Opens the selected message, as the list's Open command does, and answers its viewer.
    QWidget* openMessage(const QString& text)
    {
        selectMessages(text);
        // With two rows selected it would be unclear which message the viewer shows.
        EXPECT_EQ(rows()->selectionModel()->selectedRows().size(), 1);
        // Called by name through the meta-object, so the test needs no declaration of the view's
        // class.
        QMetaObject::invokeMethod(view(), "ActivateAction_Open");
        QWidget* viewer = nullptr;
        // The condition also stores the window it finds. After a timeout the pointer is still
        // null, which is why callers assert on the result.
        EXPECT_TRUE(
            support::waitUntil([&] { return (viewer = topLevel(kViewerClass)) != nullptr; }));
        return viewer;
    }

    /// The shown top-level window of a class of the plug-in.
    static QWidget* topLevel(const char* className)
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            // A window that is closed but not yet deleted is hidden, so it counts as gone.
            if (widget->isVisible() && widget->inherits(className))
                return widget;
        }
        return nullptr;
    }

    static AMessageDialog* shownEditor()
    {
        // The cast holds because topLevel() has checked the class by name; null passes through
        // unchanged.
        return static_cast<AMessageDialog*>(topLevel(kEditorClass));
    }

    /// Closes an editor, answering No when it asks to save.
    void closeUnsaved(AMessageDialog* editor)
    {
        answerNextBox(CCommonMessageBox::No);
        // Queued, so that close() runs while waitUntil turns the event loop. A direct call would
        // sit in the save question before the wait had begun.
        QMetaObject::invokeMethod(editor, "close", Qt::QueuedConnection);
        EXPECT_TRUE(support::waitUntil([] { return shownEditor() == nullptr; }));
        // If the editor closed without asking, the No would still be waiting and would answer the
        // next test step's box.
        support::dropWaitingAnswers();
    }

    QString picture;
};

} // namespace

TEST_F(ViewerInPalisade, SavesAnAttachmentByteForByte)
{
    QWidget* viewer = openMessage("Holiday greetings");
    ASSERT_NE(viewer, nullptr);
    support::screenshot(*viewer, "palisade-viewer");

    const QString target = support::scratchPath("saved/sunset.png");
    // Set up before the save action below, since the file dialog is modal and the action returns
    // only after it has closed.
    support::whenModal([&](QDialog& dialog) {
        auto* name = dialog.findChild<QLineEdit*>();
        ASSERT_NE(name, nullptr);
        // While the dialog reads a folder it drops key presses, so Return waits for it.
        ASSERT_TRUE(support::waitUntil([&] { return support::isFileDialogIdle(dialog); }));
        name->setText(target);
        QTest::keyClick(name, Qt::Key_Return);
    });
    // The viewer makes a slide's content view once the slide is first shown.
    QObject* slides = nullptr;
    ASSERT_TRUE(support::waitUntil([&] {
        for (QObject* child : viewer->findChildren<QObject*>()) {
            if (child->inherits("CMEV_ContentViewMMS"))
                slides = child;
        }
        return slides != nullptr;
    }));
    QMetaObject::invokeMethod(slides, "ActivateAction_SaveImage");
    // Equal bytes show that the picture was never encoded anew on its way through the message
    // file, the phone and the viewer.
    EXPECT_EQ(support::readFile(target), support::readFile(picture));
}

TEST_F(ViewerInPalisade, RepliesAndForwardsInTheEditor)
{
    QWidget* viewer = openMessage("Holiday greetings");
    ASSERT_NE(viewer, nullptr);
    viewer->findChild<QPushButton*>("mp_buttonReply")->click();
    AMessageDialog* reply = nullptr;
    // The viewer must have gone as well. The editor is looked up only once that holds, so the
    // pointer is set last.
    ASSERT_TRUE(support::waitUntil(
        [&] { return topLevel(kViewerClass) == nullptr && (reply = shownEditor()) != nullptr; }));
    // The number that receivedMessage gives as the sender.
    EXPECT_EQ(reply->GetMessage()->GetRecipientsString(AMessage::ListTo), "+358401234567");
    support::screenshot(*reply, "palisade-reply");
    // Closed before the next round, or shownEditor() could find the reply again instead of the
    // forwarded message.
    closeUnsaved(reply);

    // The first viewer closed on Reply, so the old pointer must not be used again.
    viewer = openMessage("Holiday greetings");
    ASSERT_NE(viewer, nullptr);
    viewer->findChild<QPushButton*>("mp_buttonForward")->click();
    AMessageDialog* forward = nullptr;
    ASSERT_TRUE(support::waitUntil(
        [&] { return topLevel(kViewerClass) == nullptr && (forward = shownEditor()) != nullptr; }));
    // Checked first because the cast on the next line is valid only for a multimedia message.
    ASSERT_EQ(forward->GetMessage()->GetType(), AMessage::KindMultimedia);
    auto* forwarded = static_cast<CMessageMMS*>(forward->GetMessage());
    EXPECT_EQ(forwarded->GetSlideCount(), 2);
    EXPECT_TRUE(forwarded->GetRecipients(AMessage::ListTo).isEmpty());
    support::screenshot(*forward, "palisade-forward");
    closeUnsaved(forward);
}

TEST_F(ViewerInPalisade, DeletesTheMessageOnlyAfterYes)
{
    // Later counts are compared with this one, so the test does not depend on how many messages
    // the phone holds.
    const qsizetype stored = phoneMessages().size();
    QWidget* viewer = openMessage("Holiday greetings");
    ASSERT_NE(viewer, nullptr);
    // One answer serves one box, so each click on Delete gets its own. After No, both the viewer
    // and the stored message must remain.
    answerNextBox(CCommonMessageBox::No);
    viewer->findChild<QPushButton*>("mp_buttonDelete")->click();
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(phoneMessages().size(), stored);

    answerNextBox(CCommonMessageBox::Yes);
    viewer->findChild<QPushButton*>("mp_buttonDelete")->click();
    EXPECT_TRUE(support::waitUntil([] { return topLevel(kViewerClass) == nullptr; }));
    EXPECT_TRUE(support::waitUntil([&] { return phoneMessages().size() == stored - 1; }));
    EXPECT_THAT(boxTexts, testing::Contains(
                              "Are you sure you want to permanently delete the viewed message?"));
}

TEST_F(ViewerInPalisade, NamesTheSenderOnceTheContactsKnowTheNumber)
{
    phone.deliver(QStringLiteral("+15550009999"), QStringLiteral("Who is this, please?"));
    // The running program learns of the message with a delay, and openMessage can select only what
    // the list already shows.
    ASSERT_TRUE(support::waitUntil(
        [&] { return column(kMessageColumn).contains("Who is this, please?"); }));
    QWidget* viewer = openMessage("Who is this, please?");
    ASSERT_NE(viewer, nullptr);
    auto* from = viewer->findChild<QLabel*>("mp_labelFrom");
    ASSERT_NE(from, nullptr);
    EXPECT_EQ(from->text(), "+15550009999");

    // The contact arrives while the viewer is open. The same label must change without the message
    // being opened again, matched by the number in TEL.
    phone.importData("vcf", "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Quist;Ursula\r\nFN:Ursula Quist\r\n"
                            "TEL;CELL:+15550009999\r\nEND:VCARD\r\n");
    EXPECT_TRUE(support::waitUntil([&] { return from->text() == "Ursula Quist"; }))
        << from->text().toStdString();
}
