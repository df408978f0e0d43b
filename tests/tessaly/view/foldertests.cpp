/*
 * Drives the folder list the way a user does, with clicks, keys and drops, and checks the outcome
 * both in the list's texts and in what the phone holds. Each test calls start() first, then acts
 * through the fixture's helpers and waits for the phone's data, the list or a message box to show
 * the result. The waits matter because a later step builds on the earlier one having arrived: a
 * folder must be listed before it can be selected, renamed or filled.
 */
#include "tessaly/view/viewfixture.h"

#include "corbane/dialogs/commonmessagebox.h"
#include "support/files.h"
#include "support/modal.h"
#include "support/screenshot.h"
#include "support/surroundings.h"
#include "tessaly/list/messagesmodel.h"
#include "tessaly/model/messages/messagesms.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QJsonObject>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QTest>

using testing::Contains;
using testing::Not;

namespace {

/// The messages of the phone in the folder of that name.
int phoneCount(const QJsonArray& messages, const QJsonArray& folders, const QString& name)
{
    // Stays -1 when no folder has the name. A message without a folder number reads as 0, so an
    // unknown name counts none.
    int id = -1;
    for (const QJsonValue& folder : folders)
        if (folder.toObject().value("name").toString() == name)
            id = folder.toObject().value("id").toInt();
    int count = 0;
    // The comparison adds 1 or 0: folders 1, 5, 5 with id 5 give 2.
    for (const QJsonValue& message : messages)
        count += message.toObject().value("folder").toInt() == id;
    return count;
}

} // namespace

// Adds the steps for naming folders to the view's fixture. addFolder() clicks the entry for a new
// folder and then uses typeName(), which works equally on the editor that F2 opens.
class FolderList : public TessalyView
{
protected:
    /// The open name editor; one that has closed may wait for its deletion.
    QLineEdit* editor() const
    {
        for (QLineEdit* edit : folderList()->findChildren<QLineEdit*>())
            if (edit->isVisible())
                return edit;
        return nullptr;
    }

    /// Types a name into the open editor and commits it.
    void typeName(const QString& name) const
    {
        // The editor may open only after events have run, so it is waited for before any key is
        // sent.
        ASSERT_TRUE(support::waitUntil([&] { return editor() != nullptr; }));
        // With the old name selected, the first key replaces it; otherwise the new name would be
        // mixed with it.
        editor()->selectAll();
        QTest::keyClicks(editor(), name);
        QTest::keyClick(editor(), Qt::Key_Return);
    }

    void clickAddNewFolder() const
    {
        const QAbstractItemModel* model = folderList()->model();
        QModelIndex entry;
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, 0).data().toString() == "Add new folder")
                entry = model->index(row, 0);
        ASSERT_TRUE(entry.isValid());
        // visualRect() is in viewport coordinates, so the click goes to the viewport and not to
        // the list itself.
        QTest::mouseClick(folderList()->viewport(), Qt::LeftButton, {},
                          folderList()->visualRect(entry).center());
    }

    void addFolder(const QString& name) const
    {
        clickAddNewFolder();
        typeName(name);
        // The folders are read again once the phone has the new one, and the Inbox shown.
        ASSERT_TRUE(support::waitUntil(
            [&] { return folderTexts().contains(name + " 0") && currentFolder() == "Inbox"; }));
        settle();
    }
};

TEST_F(FolderList, AddsRenamesFillsAndDeletesAFolderOfTheUsers)
{
    start();
    addFolder("Work");
    ASSERT_TRUE(phoneFolderNames().contains("Work"));
    selectFolder("Work");
    support::screenshot(*workspace->window(), "tessaly-folders");
    QTest::keyClick(folderList(), Qt::Key_F2);
    typeName("Projects");
    ASSERT_TRUE(support::waitUntil([&] { return phoneFolderNames().contains("Projects"); }));
    // The old name must be gone too, which tells a rename from a second folder.
    EXPECT_THAT(phoneFolderNames(), Not(Contains(QStringLiteral("Work"))));

    settle();
    selectFolder("Inbox");
    selectMessages("lunch");
    dropSelectionOnFolder("Projects");
    ASSERT_TRUE(support::waitUntil(
        [&] { return phoneCount(phoneMessages(), phone.dump("folders"), "Projects") == 1; }));

    settle();
    selectFolder("Projects");
    // The answer is set up before the key press that brings up the question.
    answerNextBox(CCommonMessageBox::Yes);
    QTest::keyClick(folderList(), Qt::Key_Delete);
    ASSERT_TRUE(support::waitUntil([&] { return !phoneFolderNames().contains("Projects"); }));
    EXPECT_FALSE(folderTexts().join(' ').contains("Projects"));
    // The lunch message was moved into the folder, so it must be gone from the whole phone along
    // with it.
    for (const QJsonValue& message : phoneMessages())
        EXPECT_NE(message.toObject().value("text").toString(),
                  "Are we still on for lunch tomorrow?");
}

TEST_F(FolderList, RefusesBadNamesAndKeepsTheOldNameThatThePhoneRefuses)
{
    start();
    addFolder("Work");

    // The editor takes no more than 35 characters.
    selectFolder("Work");
    QTest::keyClick(folderList(), Qt::Key_F2);
    ASSERT_TRUE(support::waitUntil([&] { return editor() != nullptr; }));
    editor()->selectAll();
    QTest::keyClicks(editor(), QString(40, u'x'));
    EXPECT_EQ(editor()->text().size(), 35);
    // Escape drops the typed text, so the folder is still called "Work" for the refused rename
    // below.
    QTest::keyClick(editor(), Qt::Key_Escape);

    phone.failCall("CARenameFolder", 0x80100013);
    QTest::keyClick(folderList(), Qt::Key_F2);
    typeName("Holidays");
    ASSERT_TRUE(support::waitUntil([] {
        const QWidgetList windows = QApplication::topLevelWidgets();
        return std::any_of(windows.cbegin(), windows.cend(), [](const QWidget* widget) {
            return qobject_cast<const CCommonMessageBox*>(widget) && widget->isVisible();
        });
    }));
    // The list's texts carry a count after the name, as in "Work 0", so the name is looked for
    // within them.
    EXPECT_THAT(folderTexts().join(' ').toStdString(), testing::HasSubstr("Work"));
    EXPECT_THAT(phoneFolderNames(), Contains(QStringLiteral("Work")));
}

TEST_F(FolderList, AsksAgainForTheNameOfANewFolderWhenItIsRefused)
{
    start();
    clickAddNewFolder();
    typeName("Trips/2026");
    CCommonMessageBox* refusal = nullptr;
    ASSERT_TRUE(support::waitUntil([&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<CCommonMessageBox*>(widget); box && box->isVisible())
                refusal = box;
        return refusal != nullptr;
    }));
    // Lets events already queued run first, so that an editor they would open is seen by the
    // check.
    support::processPendingEvents();
    EXPECT_EQ(editor(), nullptr) << "an editor behind the message would commit the old name";
    refusal->close();

    // No second click on the entry: typeName() waits for the editor that comes back once the
    // message is closed.
    typeName("Trips 2026");
    ASSERT_TRUE(support::waitUntil([&] { return phoneFolderNames().contains("Trips 2026"); }));
    EXPECT_THAT(phoneFolderNames(), Not(Contains(QStringLiteral("New Folder"))));
}

TEST_F(FolderList, TakesMessageFilesDroppedOnAFolder)
{
    start();
    CMessageSMS message;
    message.SetText("Dropped here");
    message.AddRecipient(AMessage::ListTo, "+15552000004");
    const QString file = support::scratchPath("dropped.vmg");
    ASSERT_EQ(message.SaveToFile(file), 0);
    answerNextBox(CCommonMessageBox::Ok);
    dropFilesOnFolder("Drafts", {file});
    support::dropWaitingAnswers();
    EXPECT_EQ(boxTexts, QStringList{"1 message imported."});
    ASSERT_TRUE(support::waitUntil([&] {
        // The first message with the text decides: it must lie in folder 5, where the drop on
        // "Drafts" is expected to put it.
        for (const QJsonValue& message : phoneMessages())
            if (message.toObject().value("text").toString().contains("Dropped here"))
                return message.toObject().value("folder").toInt() == 5;
        return false;
    }));
}

TEST_F(FolderList, TheFramesDropTargetsTakeFilesButNotTheListsOwnDrags)
{
    start();
    QObject* handler = view();
    const auto enters = [&](QMimeData* data) {
        QDragEnterEvent enter({}, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        // The filter is called directly; true means that it took the event, false that it let it
        // pass.
        return handler->eventFilter(nullptr, &enter);
    };

    selectMessages("lunch");
    // mimeData() hands its result to the caller, who must delete it.
    const std::unique_ptr<QMimeData> dragged(
        rows()->model()->mimeData(rows()->selectionModel()->selectedRows(0)));
    // The list's own drag carries URLs as well, so its refusal below can't be put down to a lack
    // of files.
    ASSERT_TRUE(dragged && dragged->hasUrls());
    EXPECT_FALSE(enters(dragged.get()));

    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(support::writeFile("from the pc.vmg", "BEGIN:VMSG"))});
    EXPECT_TRUE(enters(&files));
}
