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
    delete middle;
    auto* added = new CMessageSMS;
    added->SetUid("new");
    shown.folder.AddMessage(added);
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(shown.model.rowCount(), 3);
    EXPECT_EQ(shown.model.index(2, CMessagesModel::ColumnMessage).internalPointer(), added);
}

TEST(MessagesModel, TakesAReloadThatEmptiesALargeFolderAsOneReset)
{
    ShownFolder shown(1000);
    QSignalSpy resets(&shown.model, &QAbstractItemModel::modelReset);
    QSignalSpy removed(&shown.model, &QAbstractItemModel::rowsRemoved);
    const QList<AMessage*> taken = shown.folder.TakeUnpinnedMessages();
    QCoreApplication::processEvents();
    qDeleteAll(taken);
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(removed.count(), 0);
    EXPECT_EQ(shown.model.rowCount(), 0);
}
