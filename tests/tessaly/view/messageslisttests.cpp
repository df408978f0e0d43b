#include "tessaly/list/messageslist.h"
#include "tessaly/list/messagesmodel.h"
#include "tessaly/model/folders/messagefolder.h"
#include "tessaly/model/messages/messagesms.h"

#include "support/wait.h"

#include <QSignalSpy>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

const QDateTime kNoon(QDate(2026, 3, 14), QTime(12, 0));

/// A list over a folder whose messages arrive as the manager adds them: each lands at the end of
/// its group, until the list sorts again.
struct ListedFolder
{
    ListedFolder()
    {
        QObject::connect(&folder, &CMessageFolder::BeginMessageInserting, &model,
                         &CMessagesModel::BeginMessageInserting);
        QObject::connect(&folder, &CMessageFolder::EndMessageInserting, &model,
                         &CMessagesModel::EndMessageInserting);
        model.SetFolder(&folder);
        list.SetSourceModel(&model);
        list.SortBy(CMessagesModel::ColumnDate, Qt::AscendingOrder);
    }

    void add(int minutes)
    {
        auto* message = new CMessageSMS;
        message->SetUid(QByteArray::number(minutes));
        message->SetText(QString::number(minutes));
        message->SetDateReceived(kNoon.addSecs(minutes * 60));
        folder.AddMessage(message);
    }

    /// The texts of the rows, in the order shown.
    QStringList shown() const
    {
        QStringList texts;
        const QAbstractItemModel& rows = *list.model();
        for (int group = 0; group < rows.rowCount(); ++group) {
            const QModelIndex parent = rows.index(group, 0);
            for (int row = 0; row < rows.rowCount(parent); ++row)
                texts.append(
                    rows.index(row, CMessagesModel::ColumnMessage, parent).data().toString());
        }
        return texts;
    }

    CMessageFolder folder{1, QString()};
    CMessagesModel model{nullptr};
    CMessagesList list{nullptr};
};

} // namespace

TEST(MessagesList, PutsRequestsToSortAgainTogetherAndEndsInOrder)
{
    ListedFolder listed;
    QSignalSpy sorts(listed.list.model(), &QAbstractItemModel::layoutChanged);
    for (int minutes : {30, 10, 20}) {
        listed.add(minutes);
        listed.list.ReSort();
    }
    ASSERT_TRUE(support::waitUntil([&] { return sorts.count() > 0; }));
    EXPECT_EQ(listed.shown(), QStringList({"10", "20", "30"}));
    EXPECT_EQ(sorts.count(), 1);
}

TEST(MessagesList, SortsAgainOnlyWhatHasChanged)
{
    ListedFolder listed;
    for (int minutes : {30, 10, 20})
        listed.add(minutes);
    QSignalSpy sorts(listed.list.model(), &QAbstractItemModel::layoutChanged);
    listed.list.ReSort();
    ASSERT_TRUE(support::waitUntil([&] { return sorts.count() == 1; }));

    // A load asks after every batch, also after one whose messages were all there already.
    listed.list.ReSort();
    EXPECT_FALSE(sorts.wait(500));
    EXPECT_EQ(sorts.count(), 1);

    AMessage* last = listed.folder.GetMessage(1);
    last->SetDateReceived(kNoon.addSecs(3600));
    listed.model.MessageChanged(last);
    listed.list.ReSort();
    ASSERT_TRUE(support::waitUntil([&] { return sorts.count() == 2; }));
    EXPECT_EQ(listed.shown(), QStringList({"20", "30", "10"}));
}

// A tree that expands all its rows keeps a note for each one that may have rows below it, and
// every sort and search then has to move tens of thousands of them.
TEST(MessagesList, OpensItsGroupsAndNoteOfItsMessages)
{
    ListedFolder listed;
    for (int minutes : {30, 10, 20})
        listed.add(minutes);
    listed.model.SetFolder(&listed.folder);
    auto* tree = qobject_cast<QTreeView*>(listed.list.detailViewWidget());
    ASSERT_TRUE(tree);
    const QAbstractItemModel& rows = *listed.list.model();
    ASSERT_GT(rows.rowCount(), 0);
    for (int group = 0; group < rows.rowCount(); ++group) {
        const QModelIndex parent = rows.index(group, 0);
        EXPECT_TRUE(tree->isExpanded(parent));
        for (int row = 0; row < rows.rowCount(parent); ++row)
            EXPECT_FALSE(tree->isExpanded(rows.index(row, 0, parent)));
    }
}
