// A folder read anew while it lists the messages of the read before: it must end as if it had been
// emptied and then given the new read's messages, keeping the objects of the unchanged ones.

#include "phone/api/messages.h"
#include "tessaly/list/messagesmodel.h"
#include "tessaly/model/folders/messagefolder.h"
#include "tessaly/model/messages/messagesms.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int kReader = 7;

/// A message as the phone reads it: uid and text, and whether it is unread.
struct Item
{
    QByteArray uid;
    QString text;
    bool unread = false;
};

CMessageSMS* readMessage(const Item& item)
{
    const QString sender = u"+15550001"_qs;
    phone::MessageAddressRecord address;
    address.address = reinterpret_cast<const char16_t*>(sender.utf16());
    phone::CA_DATA_MSG record;
    record.info = phone::messageInfo(phone::kContentText,
                                     item.unread ? phone::kMessageUnread : phone::kMessageRead,
                                     phone::kMessageReceived);
    record.data = reinterpret_cast<const std::uint8_t*>(item.text.utf16());
    record.dataLength = std::uint32_t(item.text.size() * 2);
    record.addressCount = 1;
    record.addresses = &address;
    record.date.year = 2024;
    record.date.month = 5;
    record.date.day = 17;

    auto* message = new CMessageSMS;
    message->SetUid(item.uid);
    message->LoadData(&record, phone::kFolderInbox);
    return message;
}

QStringList contentOf(const CMessageFolder& folder)
{
    QStringList content;
    for (const AMessage* message : folder.GetMessages())
        content.append(QString::fromLatin1(message->GetUid()) + u'=' + message->GetPreviewText());
    return content;
}

/// A folder that lists `listed`, with `pinned` held by a viewer.
std::unique_ptr<CMessageFolder> folderOf(const QList<Item>& listed, const QByteArray& pinned = {})
{
    auto folder = std::make_unique<CMessageFolder>(phone::kFolderInbox, QString());
    for (const Item& item : listed) {
        CMessageSMS* message = readMessage(item);
        message->SetPinned(item.uid == pinned);
        folder->AddMessage(message);
    }
    return folder;
}

struct RereadCase
{
    const char* name;
    QList<Item> listed;
    QList<Item> read;
    /// Announced since the read started.
    QSet<QByteArray> kept;
    QByteArray pinned;
};

class Reread : public testing::TestWithParam<RereadCase>
{
};

TEST_P(Reread, EndsAsEmptyingTheFolderAndAddingTheReadsMessagesWould)
{
    const RereadCase& param = GetParam();
    const auto emptied = folderOf(param.listed, param.pinned);
    qDeleteAll(emptied->TakeUnpinnedMessages(param.kept));
    for (const Item& item : param.read)
        emptied->AddMessage(readMessage(item));

    const auto reread = folderOf(param.listed, param.pinned);
    QHash<QByteArray, AMessage*> before;
    for (AMessage* message : reread->GetMessages())
        before.insert(message->GetUid(), message);
    EXPECT_TRUE(reread->BeginReread(kReader, param.kept).isEmpty());
    for (const Item& item : param.read)
        reread->AddMessage(readMessage(item));
    // Another read's end changes nothing.
    EXPECT_TRUE(reread->EndReread(kReader + 1).isEmpty());
    const QList<AMessage*> gone = reread->EndReread(kReader);

    EXPECT_EQ(contentOf(*reread), contentOf(*emptied));
    // What stays unchanged is the same object; what went or changed is handed back, once.
    QSet<QByteArray> seen;
    for (const Item& item : param.read) {
        if (std::exchange(seen, seen + QSet<QByteArray>{item.uid}).contains(item.uid))
            continue;
        AMessage* listed = before.value(item.uid);
        const bool unchanged =
            listed && listed->GetPreviewText() == item.text && listed->IsUnread() == item.unread;
        EXPECT_EQ(reread->FindMessageByUid(item.uid) == listed, unchanged) << item.uid.data();
    }
    for (AMessage* listed : std::as_const(before))
        EXPECT_NE(reread->GetMessages().contains(listed), gone.contains(listed));
    qDeleteAll(gone);
}

const QList<Item> kThree{{"a", u"one"_qs}, {"b", u"two"_qs}, {"c", u"three"_qs}};

INSTANTIATE_TEST_SUITE_P(
    Folders, Reread,
    testing::Values(
        RereadCase{"Unchanged", kThree, kThree},
        RereadCase{"OneChanged",
                   kThree,
                   {{"a", u"one"_qs}, {"b", u"two, changed"_qs}, {"c", u"three"_qs}}},
        RereadCase{
            "OneNowRead", kThree, {{"a", u"one"_qs}, {"b", u"two"_qs, true}, {"c", u"three"_qs}}},
        RereadCase{
            "OneGoneOneNew", kThree, {{"a", u"one"_qs}, {"c", u"three"_qs}, {"d", u"four"_qs}}},
        RereadCase{
            "InAnotherOrder", kThree, {{"c", u"three"_qs}, {"a", u"one"_qs}, {"b", u"two"_qs}}},
        RereadCase{"AnnouncedStaysFirst", kThree, kThree, {"c"}},
        RereadCase{"PinnedStaysFirst", kThree, {{"a", u"one"_qs}}, {}, "b"},
        RereadCase{
            "ReadTwice", kThree, {{"a", u"one"_qs}, {"a", u"one, again"_qs}, {"b", u"two"_qs}}},
        RereadCase{"NothingRead", kThree, {}}, RereadCase{"IntoAnEmptyFolder", {}, kThree}),
    [](const testing::TestParamInfo<RereadCase>& info) { return info.param.name; });

/// The model over a folder, with the folder's announcements relayed as the manager does.
struct Shown
{
    explicit Shown(CMessageFolder& shownFolder)
    {
        model.SetFolder(&shownFolder);
        QObject::connect(&shownFolder, &CMessageFolder::BeginMessageInserting, &model,
                         &CMessagesModel::BeginMessageInserting);
        QObject::connect(&shownFolder, &CMessageFolder::EndMessageInserting, &model,
                         &CMessagesModel::EndMessageInserting);
        QObject::connect(&shownFolder, &CMessageFolder::BeginMessageRemoving, &model,
                         &CMessagesModel::BeginMessageRemoving);
        QObject::connect(&shownFolder, &CMessageFolder::EndMessageRemoving, &model,
                         &CMessagesModel::EndMessageRemoving);
        QObject::connect(&shownFolder, &CMessageFolder::BeginMessageReordering, &model,
                         &CMessagesModel::BeginMessageReordering);
        QObject::connect(&shownFolder, &CMessageFolder::EndMessageReordering, &model,
                         &CMessagesModel::EndMessageReordering);
        resets.clear();
    }

    CMessagesModel model{nullptr};
    QSignalSpy resets{&model, &QAbstractItemModel::modelAboutToBeReset};
    QSignalSpy removed{&model, &QAbstractItemModel::rowsAboutToBeRemoved};
    QSignalSpy inserted{&model, &QAbstractItemModel::rowsInserted};
    QSignalSpy reordered{&model, &QAbstractItemModel::layoutChanged};
};

QList<Item> numberedItems(int count)
{
    QList<Item> items;
    for (int number = 0; number < count; ++number)
        items.append({QByteArray::number(number), QStringLiteral("Message %1").arg(number)});
    return items;
}

QStringList contentOf(const QList<Item>& items)
{
    QStringList content;
    for (const Item& item : items)
        content.append(QString::fromLatin1(item.uid) + u'=' + item.text);
    return content;
}

TEST(RereadList, KeepsEveryRowOfAnUnchangedFolderListedThroughout)
{
    const QList<Item> items = numberedItems(1000);
    const auto folder = folderOf(items);
    Shown shown(*folder);

    folder->BeginReread(kReader, {});
    for (const Item& item : items) {
        folder->AddMessage(readMessage(item));
        ASSERT_EQ(shown.model.rowCount(), 1000);
    }
    EXPECT_TRUE(folder->EndReread(kReader).isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(shown.resets.count() + shown.removed.count() + shown.inserted.count()
                  + shown.reordered.count(),
              0);
    EXPECT_EQ(shown.model.rowCount(), 1000);
}

// The first look at a folder lists its newest messages, and a message arrives; the full read then
// brings every message, the older ones first. They go in before the newest, shown together, and
// the folder ends in the read's order without being listed again.
TEST(RereadList, PutsTheOlderMessagesThatAReadBringsBeforeTheNewestListedAlready)
{
    const QList<Item> items = numberedItems(1000);
    const Item arrived{"arrived", u"Arrived meanwhile"_qs};
    const auto folder = folderOf(items.mid(800) + QList<Item>{arrived});
    const QList<AMessage*> newest = folder->GetMessages();
    Shown shown(*folder);
    const QPersistentModelIndex arrivedRow = shown.model.index(200, 0);

    // The arrived message moves to the front at once, among the 201 rows listed so far.
    EXPECT_TRUE(folder->BeginReread(kReader, {arrived.uid}).isEmpty());
    EXPECT_EQ(shown.reordered.count(), 1);
    EXPECT_EQ(arrivedRow.row(), 0);
    for (const Item& item : items) {
        folder->AddMessage(readMessage(item));
        ASSERT_GE(shown.model.rowCount(), 201);
    }
    EXPECT_TRUE(folder->EndReread(kReader).isEmpty());
    QCoreApplication::processEvents();

    EXPECT_EQ(contentOf(*folder), contentOf(QList<Item>{arrived} + items));
    EXPECT_EQ(shown.model.rowCount(), 1001);
    for (int row = 0; row < 1001; ++row)
        ASSERT_EQ(shown.model.index(row, 0).internalPointer(), folder->GetMessage(row)) << row;
    for (AMessage* message : newest)
        EXPECT_TRUE(folder->GetMessages().contains(message));
    EXPECT_EQ(shown.reordered.count(), 1);
    EXPECT_EQ(shown.inserted.count(), 1);
    EXPECT_EQ(shown.resets.count() + shown.removed.count(), 0);
}

// A read that brings the listed messages in another order: the rows are put in its order in one
// change, and a row that a view holds follows its message.
TEST(RereadList, ListsAFolderReadInAnotherOrderAgainInOneChange)
{
    const QList<Item> items = numberedItems(1000);
    const auto folder = folderOf(items);
    Shown shown(*folder);
    const QPersistentModelIndex first = shown.model.index(0, CMessagesModel::ColumnMessage);
    AMessage* firstMessage = folder->GetMessage(0);

    QList<Item> reversed(items.rbegin(), items.rend());
    folder->BeginReread(kReader, {});
    for (const Item& item : std::as_const(reversed))
        folder->AddMessage(readMessage(item));
    EXPECT_TRUE(folder->EndReread(kReader).isEmpty());
    QCoreApplication::processEvents();

    EXPECT_EQ(contentOf(*folder), contentOf(reversed));
    EXPECT_EQ(shown.reordered.count(), 1);
    EXPECT_EQ(shown.resets.count() + shown.removed.count() + shown.inserted.count(), 0);
    EXPECT_EQ(first.row(), 999);
    EXPECT_EQ(first.column(), CMessagesModel::ColumnMessage);
    EXPECT_EQ(first.internalPointer(), firstMessage);
}

TEST(RereadList, ShowsAChangedMessageInThePlaceOfTheOldOne)
{
    const auto folder = folderOf(kThree);
    Shown shown(*folder);
    folder->BeginReread(kReader, {});
    folder->AddMessage(readMessage({"b", u"two, changed"_qs}));
    ASSERT_EQ(shown.model.rowCount(), 3);
    const auto* middle = static_cast<AMessage*>(shown.model.index(1, 0).internalPointer());
    EXPECT_EQ(middle->GetPreviewText(), u"two, changed"_qs);

    // Removed by the phone meanwhile, it is not the read's to hand back.
    AMessage* first = folder->GetMessage(0);
    ASSERT_TRUE(folder->RemoveMessage(first));
    delete first;
    const QList<AMessage*> gone = folder->EndReread(kReader);
    EXPECT_EQ(gone.size(), 2); // the old "b", and "c" that the read did not bring
    qDeleteAll(gone);
    EXPECT_EQ(contentOf(*folder), QStringList{u"b=two, changed"_qs});
}

TEST(RereadList, ANewReadEndsTheOneUnderWay)
{
    const auto folder = folderOf(kThree);
    folder->BeginReread(kReader, {});
    folder->AddMessage(readMessage({"a", u"one"_qs}));
    const QList<AMessage*> gone = folder->BeginReread(kReader + 1, {});
    EXPECT_EQ(gone.size(), 2);
    qDeleteAll(gone);
    EXPECT_TRUE(folder->AwaitsReread("a"));
    folder->AddMessage(readMessage({"a", u"one"_qs}));
    EXPECT_FALSE(folder->AwaitsReread("a"));
    EXPECT_TRUE(folder->EndReread(kReader + 1).isEmpty());
    EXPECT_EQ(contentOf(*folder), QStringList{u"a=one"_qs});
}

} // namespace
