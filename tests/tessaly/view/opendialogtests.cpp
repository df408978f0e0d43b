#include "tessaly/view/viewfixture.h"

#include "corbane/dialogs/commonmessagebox.h"
#include "phone/contentconnection.h"
#include "support/modal.h"
#include "support/screenshot.h"
#include "support/surroundings.h"
#include "tessaly/list/messagesmodel.h"
#include "tessaly/model/messages/messagesms.h"

#include <QApplication>
#include <QJsonDocument>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

#include <algorithm>

namespace {

using phone::ContentConnection;
using phone::Target;

/// Rewrites the text of the phone's text message that contains `part`, as another program would.
void rewriteOnPhone(const QString& serial, const QString& part, const QString& text)
{
    const auto connection = ContentConnection::open(serial, Target::TextMessages);
    ASSERT_TRUE(connection);
    bool found = false;
    for (const std::uint32_t folder : {phone::kFolderInbox, phone::kFolderDrafts}) {
        const auto listed = connection->list(folder);
        ASSERT_TRUE(listed);
        const auto operation = connection->begin();
        for (const phone::CA_ITEM_ID& id : listed->ids()) {
            const auto item = operation->read<phone::CA_DATA_MSG>(id);
            CMessageSMS message;
            if (!item || !message.LoadData(&**item, folder) || !message.GetText().contains(part))
                continue;
            message.SetText(text);
            phone::CA_DATA_MSG record;
            SmsRecordBuffers buffers;
            message.GetCAStruct(&record, buffers);
            ASSERT_EQ(operation->write(id, record), 0);
            found = true;
        }
        ASSERT_EQ(operation->commit().firstFailure(), 0);
    }
    ASSERT_TRUE(found) << qPrintable(part);
}

/// The visible window of that class.
QWidget* shownWindow(const char* className)
{
    QWidget* shown = nullptr;
    EXPECT_TRUE(support::waitUntil([&] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->inherits(className) && window->isVisible())
                shown = window;
        return shown != nullptr;
    }));
    return shown;
}

/// Whether the events of a contact manager that `events` heard include the end of a read.
bool readEnded(const QSignalSpy& events)
{
    constexpr int kReadFinished = 1;
    return std::any_of(events.begin(), events.end(), [](const QList<QVariant>& arguments) {
        return arguments.value(0).toInt() == kReadFinished;
    });
}

/// The text field of the dialog that shows a text containing `part`, or null.
QTextEdit* fieldShowing(const QWidget& dialog, const QString& part)
{
    for (QTextEdit* field : dialog.findChildren<QTextEdit*>())
        if (field->isVisible() && field->toPlainText().contains(part))
            return field;
    return nullptr;
}

} // namespace

class OpenDialog : public TessalyView
{
protected:
    void putDraft(const QString& text) const
    {
        const auto connection = ContentConnection::open(phone.serial(), Target::TextMessages);
        const auto operation = connection->begin();
        CMessageSMS draft;
        draft.AddRecipient(AMessage::ListTo, u"+15552000001"_qs);
        draft.SetText(text);
        phone::CA_DATA_MSG record;
        SmsRecordBuffers buffers;
        draft.GetCAStruct(&record, buffers);
        ASSERT_EQ(operation->write({.folderId = phone::kFolderDrafts}, record), 0);
        ASSERT_EQ(operation->commit().firstFailure(), 0);
    }

    /// The view's contacts of the phone; the view holds its own copy of the class.
    QObject* contactManager() const
    {
        for (QObject* child : view()->findChildren<QObject*>())
            if (child->inherits("CContactManager"))
                return child;
        return nullptr;
    }

    QWidget* open(const QString& part, const char* className)
    {
        selectMessages(part);
        button("mp_buttonOpen")->click();
        return shownWindow(className);
    }
};

TEST_F(OpenDialog, AViewerFollowsTheMessageWhenThePhoneChangesIt)
{
    start();
    QWidget* viewer = open("lunch", "CMEV");
    ASSERT_TRUE(viewer);
    ASSERT_TRUE(support::waitUntil([&] { return fieldShowing(*viewer, "lunch"); }));

    rewriteOnPhone(phone.serial(), "lunch", "Lunch is off, dinner instead?");
    EXPECT_TRUE(support::waitUntil([&] { return fieldShowing(*viewer, "dinner instead"); }));
    EXPECT_TRUE(support::waitUntil([&] {
        return column(CMessagesModel::ColumnMessage).contains("Lunch is off, dinner instead?");
    }));
    support::screenshot(*viewer, "tessaly-viewer-updated");
    viewer->close();
}

// Reading a folder again replaces its messages, and a refresh replaces the folders too; the
// message a viewer shows stays and is still followed.
TEST_F(OpenDialog, AViewerKeepsFollowingItsMessageWhenItsFolderOrEveryFolderIsReadAgain)
{
    start();
    QWidget* viewer = open("lunch", "CMEV");
    ASSERT_TRUE(viewer);
    ASSERT_TRUE(support::waitUntil([&] { return fieldShowing(*viewer, "lunch"); }));
    QObject* manager = messageManager();
    ASSERT_TRUE(manager);

    const auto readFolder = [&] {
        return QMetaObject::invokeMethod(manager, "RefreshFolders",
                                         Q_ARG(QList<std::uint32_t>, {phone::kFolderInbox}),
                                         Q_ARG(std::uint32_t, 0));
    };
    const auto refresh = [&] {
        return QMetaObject::invokeMethod(view(), "ActivateAction_Refresh");
    };
    const std::vector<std::pair<std::function<bool()>, QString>> cases{
        {readFolder, "Lunch is off, dinner instead?"},
        {refresh, "Dinner is off as well."},
    };
    for (const auto& [reread, text] : cases) {
        SCOPED_TRACE(text.toStdString());
        // When a load ends, the manager tells the view that nothing is selected.
        QSignalSpy finished(manager, SIGNAL(MessageSelectionChanged(QList<AMessage*>)));
        ASSERT_TRUE(reread());
        ASSERT_TRUE(support::waitUntil([&] { return !finished.isEmpty(); }));
        settle();
        ASSERT_TRUE(fieldShowing(*viewer, "unch"));

        rewriteOnPhone(phone.serial(), "unch", text);
        EXPECT_TRUE(support::waitUntil(
            [&] { return column(CMessagesModel::ColumnMessage).contains(text); }));
        EXPECT_TRUE(support::waitUntil([&] { return fieldShowing(*viewer, text); }));
    }

    // What the viewer does to its message reaches the phone.
    support::whenModal<CCommonMessageBox>(
        [](CCommonMessageBox& box) { box.done(CCommonMessageBox::Yes); });
    viewer->findChild<QPushButton*>("mp_buttonDelete")->click();
    EXPECT_TRUE(support::waitUntil([&] {
        return !QJsonDocument(phoneMessages()).toJson().contains("Dinner is off as well.");
    }));
}

TEST_F(OpenDialog, AnEditorFollowsTheMessageOnlyUntilTheUserChangesIt)
{
    putDraft("Draft from the phone");
    start();
    selectFolder("Drafts");
    QSignalSpy contactsEvents(contactManager(), SIGNAL(ContactsEvent(int, CContact*)));
    ASSERT_TRUE(contactsEvents.isValid());
    QWidget* editor = open("Draft from the phone", "CMEE");
    ASSERT_TRUE(editor);
    ASSERT_TRUE(support::waitUntil([&] { return fieldShowing(*editor, "Draft from the phone"); }));
    // The editor reads the contacts again when it is given its message. That read, which names
    // the recipients anew, is no change of the user's: the phone's change is still taken after it.
    ASSERT_TRUE(support::waitUntil([&] { return readEnded(contactsEvents); }));

    rewriteOnPhone(phone.serial(), "Draft from the phone", "Draft changed on the phone");
    ASSERT_TRUE(support::waitUntil([&] { return fieldShowing(*editor, "changed on the phone"); }));

    QTextEdit* text = fieldShowing(*editor, "changed on the phone");
    text->setFocus();
    text->moveCursor(QTextCursor::End);
    QTest::keyClicks(text, " and by me");
    rewriteOnPhone(phone.serial(), "changed on the phone", "Draft changed twice");
    EXPECT_TRUE(support::waitUntil(
        [&] { return column(CMessagesModel::ColumnMessage).contains("Draft changed twice"); }));
    support::processPendingEvents();
    EXPECT_TRUE(fieldShowing(*editor, "changed on the phone and by me"));
    EXPECT_FALSE(fieldShowing(*editor, "changed twice"));
    support::screenshot(*editor, "tessaly-editor-kept");

    answerNextBox(CCommonMessageBox::No);
    editor->close();
    support::dropWaitingAnswers();
}

// The editor tells in a modal box that the phone has gone, once the workspace's change of phone
// has returned; the phone may come back meanwhile.
TEST_F(OpenDialog, AnEditorAndTheViewFollowAPhoneThatComesBackWhileTheEditorTellsItWent)
{
    start();
    QSignalSpy contactsEvents(contactManager(), SIGNAL(ContactsEvent(int, CContact*)));
    ASSERT_TRUE(contactsEvents.isValid());
    button("mp_buttonNew")->click();
    QWidget* editor = shownWindow("CMEE");
    ASSERT_TRUE(editor);
    // The To and Cc commands also need the phone's contacts. Once read they stay while the phone
    // is away, so that the commands then follow the phone alone.
    ASSERT_TRUE(support::waitUntil([&] { return readEnded(contactsEvents); }));
    QString told;
    support::whenModal([&](QDialog& box) {
        told = box.windowTitle();
        support::screenshot(box, "tessaly-editor-phone-gone");
        phone.plug();
        phone.select();
        EXPECT_TRUE(waitUntilLoaded());
        EXPECT_TRUE(support::waitUntil([&] { return phone.openHandleCount() >= 2; }));
        settle();
        box.accept();
    });
    phone.unplug();
    ASSERT_TRUE(support::waitUntil([&] { return !told.isEmpty(); }));

    EXPECT_TRUE(waitUntilLoaded());
    settle();
    // Its commands that need the phone are offered again.
    EXPECT_TRUE(editor->findChild<QPushButton*>("mp_buttonTo")->isEnabled());
    support::screenshot(*workspace->window(), "tessaly-phone-back");

    answerNextBox(CCommonMessageBox::No);
    editor->close();
    support::dropWaitingAnswers();
}

// The frame may end the view without asking it first, as the close alert does, here while the
// editor's read of the contacts still runs. The editors and viewers go with the view, and nothing
// paints the folders and messages that it frees.
TEST_F(OpenDialog, EditorsAndViewersEndWithTheView)
{
    CMessageSMS file;
    file.SetText(u"From a file"_qs);
    const QString path = support::scratchPath(u"kept.vmg"_qs);
    ASSERT_EQ(file.SaveToFile(path), 0);
    start();
    button("mp_buttonNew")->click();
    ASSERT_TRUE(shownWindow("CMEE"));
    ASSERT_TRUE(open("lunch", "CMEV"));
    workspace->selectView(kTessalyId, {path}, 1);
    ASSERT_TRUE(support::waitUntil([] {
        int viewers = 0;
        for (const QWidget* window : QApplication::topLevelWidgets())
            viewers += window->inherits("CMEV") && window->isVisible();
        return viewers == 2;
    }));

    workspace.reset();
    support::processPendingEvents();
    for (const QWidget* window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->inherits("AMessageDialog")) << window->metaObject()->className();
}
