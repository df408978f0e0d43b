/*
 * Checks what the list model tells its views while a folder gains, loses and changes messages, and
 * that a folder relays the requests of the messages it holds. ShownFolder fills a folder, gives it
 * to the model and only then connects the folder's begin and end signals, so the starting messages
 * come through SetFolder and not as insertions. The tests change the folder directly and watch the
 * model's standard signals. Additions and content changes wait for a later turn of the event loop,
 * while a single removal shows at once, so the order of calls and waits matters.
 */
#include "tessaly/list/messagesmodel.h"
#include "tessaly/model/folders/messagefolder.h"
#include "tessaly/model/messages/messagesms.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

/// A folder of text messages with distinct uids, and the model over it.
struct ShownFolder
{
    explicit ShownFolder(int count)
    {
        // Uid, text and starting row share one number: ShownFolder(3) has the uids 0, 1 and 2 in
        // the rows 0, 1 and 2.
        for (int number = 0; number < count; ++number) {
            auto* message = new CMessageSMS;
            message->SetUid(QByteArray::number(number));
            message->SetText(QStringLiteral("Message %1").arg(number));
            folder.AddMessage(message);
        }
        model.SetFolder(&folder);
        // As the manager relays them.
        QObject::connect(&folder, &CMessageFolder::BeginMessageInserting, &model,
                         &CMessagesModel::BeginMessageInserting);
        QObject::connect(&folder, &CMessageFolder::EndMessageInserting, &model,
                         &CMessagesModel::EndMessageInserting);
        QObject::connect(&folder, &CMessageFolder::BeginMessageRemoving, &model,
                         &CMessagesModel::BeginMessageRemoving);
        QObject::connect(&folder, &CMessageFolder::EndMessageRemoving, &model,
                         &CMessagesModel::EndMessageRemoving);
    }

    // Members are destroyed in reverse order, so the model goes before the folder that it was
    // given.
    CMessageFolder folder{1, QString()};
    CMessagesModel model{nullptr};
};

} // namespace

TEST(MessagesModel, FollowsSingleChangesRowByRow)
{
    ShownFolder shown(3);
    QSignalSpy removed(&shown.model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&shown.model, &QAbstractItemModel::rowsInserted);
    AMessage* middle = shown.folder.GetMessage(1);
    ASSERT_TRUE(shown.folder.RemoveMessage(middle));
    // RemoveMessage only takes the message out of the folder, so deleting it is left to the
    // caller.
    delete middle;
    auto* added = new CMessageSMS;
    added->SetUid("new");
    shown.folder.AddMessage(added);
    // The removal was announced inside RemoveMessage, without the event loop. The row count of 2
    // that follows is 3 - 1, with the added message not yet counted.
    EXPECT_EQ(removed.count(), 1);
    // An added message is shown in the next turn of the event loop.
    EXPECT_EQ(shown.model.rowCount(), 2);
    ASSERT_TRUE(inserted.wait(1000));
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(shown.model.rowCount(), 3);
    // The new message comes last, in row 2, and the index carries the message object itself.
    EXPECT_EQ(shown.model.index(2, CMessagesModel::ColumnMessage).internalPointer(), added);
}

TEST(MessagesModel, ShowsTheMessagesThatALoadAddsTogether)
{
    ShownFolder shown(2);
    QSignalSpy inserted(&shown.model, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&shown.model, &QAbstractItemModel::dataChanged);
    QList<AMessage*> added;
    for (int number = 0; number < 500; ++number) {
        added.append(new CMessageSMS);
        added.back()->SetUid("added" + QByteArray::number(number));
        shown.folder.AddMessage(added.back());
    }
    // Not a row yet, so there is nothing to announce of it.
    shown.model.MessageChanged(added.first());
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(shown.model.rowCount(), 2);
    // The folder already holds a message at position 2, but the model must not hand it out before
    // its row has been announced.
    EXPECT_FALSE(shown.model.index(2, 0).internalPointer());

    ASSERT_TRUE(inserted.wait(1000));
    // 500 additions within one turn give one signal, not 500.
    ASSERT_EQ(inserted.count(), 1);
    // The arguments of rowsInserted are the parent, the first row and the last row, inclusive: 500
    // messages after the 2 listed ones take the rows 2 to 501.
    EXPECT_EQ(inserted.first().at(1).toInt(), 2);
    EXPECT_EQ(inserted.first().at(2).toInt(), 501);
    EXPECT_EQ(shown.model.rowCount(), 502);
    EXPECT_EQ(shown.model.index(501, 0).internalPointer(), added.back());
}

TEST(MessagesModel, ShowsTheAddedMessagesBeforeARowGoesOrTheFolderChanges)
{
    ShownFolder shown(2);
    // Insertions are noted as the row count after them, removals as the negated count before them,
    // so the list shows both the order of the signals and what a view would count at each.
    QList<int> sizes;
    QObject::connect(&shown.model, &QAbstractItemModel::rowsInserted,
                     [&] { sizes.append(shown.model.rowCount()); });
    QObject::connect(&shown.model, &QAbstractItemModel::rowsAboutToBeRemoved,
                     [&] { sizes.append(-shown.model.rowCount()); });
    for (const QByteArray uid : {"a", "b", "c"}) {
        auto* message = new CMessageSMS;
        message->SetUid(uid);
        shown.folder.AddMessage(message);
    }
    AMessage* first = shown.folder.GetMessage(0);
    // The three added messages still wait here. The removal has to show them first, which gives 2
    // + 3 = 5 rows, and only then announce that one of the 5 goes.
    ASSERT_TRUE(shown.folder.RemoveMessage(first));
    delete first;
    // Each announcement finds the rows that the views know of.
    EXPECT_EQ(sizes, (QList<int>{5, -5}));
    EXPECT_EQ(shown.model.rowCount(), 4);

    auto* late = new CMessageSMS;
    late->SetUid("late");
    shown.folder.AddMessage(late);
    CMessageFolder other{3, QString()};
    shown.model.SetFolder(&other);
    QCoreApplication::processEvents();
    // The late message belongs to the folder that was left, so no insertion is announced for it
    // after the switch, even once events are processed.
    EXPECT_EQ(sizes.size(), 2);
    EXPECT_EQ(shown.model.rowCount(), 0);
}

// A new read of the contacts changes every message whose sender is a contact, one by one.
TEST(MessagesModel, AnnouncesTheMessagesThatChangeTogether)
{
    ShownFolder shown(10);
    QSignalSpy changed(&shown.model, &QAbstractItemModel::dataChanged);
    // The rows are given out of order on purpose: the one signal must span from the lowest to the
    // highest, 2 to 6, though 3 and 5 did not change.
    for (int row : {6, 2, 4})
        shown.model.MessageChanged(shown.folder.GetMessage(row));
    EXPECT_EQ(changed.count(), 0);
    ASSERT_TRUE(changed.wait(1000));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.first().at(0).toModelIndex().row(), 2);
    EXPECT_EQ(changed.first().at(1).toModelIndex().row(), 6);
    EXPECT_EQ(changed.first().at(1).toModelIndex().column(), CMessagesModel::ColumnCount - 1);

    // Rows that are about to move are announced while they are still where they were.
    changed.clear();
    // This change is still waiting when row 0 is removed. Announced after the removal it would be
    // row 8, so the expected 9 shows that it went out first.
    shown.model.MessageChanged(shown.folder.GetMessage(9));
    AMessage* first = shown.folder.GetMessage(0);
    ASSERT_TRUE(shown.folder.RemoveMessage(first));
    delete first;
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.first().at(0).toModelIndex().row(), 9);
    // The removal has used up the waiting change, so nothing may follow. A wait that times out
    // returns false, and three intervals leave time for a second signal.
    EXPECT_FALSE(changed.wait(3 * CMessagesModel::kShowIntervalMs));
}

TEST(MessagesModel, TakesAReloadThatEmptiesALargeFolderAsOneReset)
{
    ShownFolder shown(1000);
    QSignalSpy resets(&shown.model, &QAbstractItemModel::modelReset);
    QSignalSpy removed(&shown.model, &QAbstractItemModel::rowsRemoved);
    // The messages taken out now belong to the caller. They are deleted only after the events have
    // been processed, so the model can let go of them first.
    const QList<AMessage*> taken = shown.folder.TakeUnpinnedMessages();
    QCoreApplication::processEvents();
    qDeleteAll(taken);
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(removed.count(), 0);
    EXPECT_EQ(shown.model.rowCount(), 0);
}

// A message announced while the folder was read stands first and stays; the others go after it.
TEST(MessagesModel, TakesAReloadThatKeepsTheFirstMessageAsOneReset)
{
    ShownFolder shown(1000);
    QSignalSpy resets(&shown.model, &QAbstractItemModel::modelReset);
    QSignalSpy removed(&shown.model, &QAbstractItemModel::rowsRemoved);
    AMessage* kept = shown.folder.GetMessage(0);
    // The argument names the uids that stay in the folder; the other 999 messages are handed back.
    const QList<AMessage*> taken = shown.folder.TakeUnpinnedMessages({kept->GetUid()});
    QCoreApplication::processEvents();
    qDeleteAll(taken);
    EXPECT_EQ(resets.count(), 1);
    // A few rows may go one by one before the reset covers the remaining ones; the bound only
    // rules out a signal for each of the 999.
    EXPECT_LT(removed.count(), 20);
    ASSERT_EQ(shown.model.rowCount(), 1);
    EXPECT_EQ(shown.model.index(0, 0).internalPointer(), kept);

    // Later single removals are row by row again.
    auto* added = new CMessageSMS;
    added->SetUid("added");
    shown.folder.AddMessage(added);
    // Shows the waiting row at once, so that the removal below concerns a row the views know.
    shown.model.ShowAddedMessages();
    // The reload may have left a few removals in the spy, which would spoil the count below.
    removed.clear();
    ASSERT_TRUE(shown.folder.RemoveMessage(added));
    delete added;
    EXPECT_EQ(removed.count(), 1);
}

// What the messages of a folder ask for and what changes in them reaches the folder's signals, as
// the manager hears them, and no longer once they have left it.
TEST(MessageFolder, RelaysTheRequestsAndChangesOfItsMessagesUntilTheyLeave)
{
    ShownFolder shown(2);
    CMessageFolder target{4, QString()};
    // The cast holds because ShownFolder creates nothing but CMessageSMS objects.
    auto* message = static_cast<CMessageSMS*>(shown.folder.GetMessage(1));
    QStringList heard;
    // Makes a slot that ignores the signal's arguments and notes a name. The pointer is copied
    // into the slot and stays valid because string literals are passed.
    const auto hear = [&](const char* what) { return [&heard, what] { heard.append(what); }; };
    CMessageFolder& folder = shown.folder;
    using Folder = CMessageFolder;
    QObject::connect(&folder, qOverload<Folder*, AMessage*>(&Folder::MessageRequest_Save),
                     hear("save"));
    QObject::connect(&folder, qOverload<Folder*, AMessage*>(&Folder::MessageRequest_Send),
                     hear("send"));
    QObject::connect(&folder,
                     qOverload<Folder*, AMessage*, AMessage*>(&Folder::MessageRequest_Replace),
                     hear("replace"));
    QObject::connect(&folder, qOverload<Folder*, QList<AMessage*>>(&Folder::MessageRequest_Delete),
                     hear("delete"));
    QObject::connect(&folder,
                     qOverload<Folder*, QList<AMessage*>, Folder*>(&Folder::MessageRequest_Move),
                     hear("move"));
    QObject::connect(&folder, &CMessageFolder::FolderChanged, hear("folder"));
    QObject::connect(&folder, &CMessageFolder::MessageChanged, hear("message"));
    const auto everything = [&] {
        message->RequestSave(nullptr);
        message->RequestSend(nullptr);
        message->RequestReplace(nullptr);
        message->RequestDelete();
        message->RequestMove(&target);
        // The flag is flipped and the text grows on each run, so both are real changes the second
        // time too, and silence then cannot come from setting an equal value.
        message->SetUnread(!message->IsUnread());
        message->SetText(message->GetText() + u'!');
    };

    everything();
    EXPECT_EQ(heard,
              (QStringList{"save", "send", "replace", "delete", "move", "folder", "message"}));

    // The delete and move requests above only asked: the message is still in the folder and can be
    // removed here.
    ASSERT_TRUE(folder.RemoveMessage(message));
    // Cleared after the removal, so that signals of the removal itself do not count.
    heard.clear();
    everything();
    EXPECT_TRUE(heard.isEmpty());
    delete message;
}
