// The stand-in's profile folders as two programs see them at once.

#include "mapi/store/profilestore.h"

#include "support/disk/flushes.h"
#include "support/permissions.h"

#include "platform/disksync.h"
#include "platform/guid.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>

namespace outlooktest {
namespace {

using namespace mapistore;

TEST(ProfileStoreTest, TwoProgramsNeverGiveOneNameIdentifierTwice)
{
    ASSERT_EQ(ProfileStore::create(u"Shared"_qs, true, true), mapi::S_OK);
    HRESULT result = mapi::S_OK;
    const std::shared_ptr<ProfileStore> first = ProfileStore::open(u"Shared"_qs, result);
    const std::shared_ptr<ProfileStore> second = ProfileStore::open(u"Shared"_qs, result);
    ASSERT_TRUE(first && second);
    // Each has read the (empty) table before the other adds to it.
    EXPECT_EQ(first->namedPropertyId(mapi::PSETID_Note, mapi::MNID_ID, 1, {}, false), 0u);
    EXPECT_EQ(second->namedPropertyId(mapi::PSETID_Note, mapi::MNID_ID, 1, {}, false), 0u);

    const ULONG a = first->namedPropertyId(mapi::PSETID_Note, mapi::MNID_ID, 0x8B00, {}, true);
    const ULONG b = second->namedPropertyId(mapi::PSETID_Task, mapi::MNID_ID, 0x8105, {}, true);
    const ULONG c =
        first->namedPropertyId(mapi::PSETID_Common, mapi::MNID_STRING, 0, u"Keywords"_qs, true);
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    EXPECT_NE(a, c);
    EXPECT_EQ(second->namedPropertyId(mapi::PSETID_Note, mapi::MNID_ID, 0x8B00, {}, true), a);
    EXPECT_EQ(first->namedPropertyId(mapi::PSETID_Task, mapi::MNID_ID, 0x8105, {}, false), b);
    EXPECT_EQ(first->namedPropertyKeys().size(), 3);
}

/// Whether the calls from `from` on flush the whole file system of `file`, as the flush before
/// the synchronizer's next commit does for what the engines left for it.
bool fileSystemFlushed(const support::DiskFlushes& flushes, const support::DiskFlushes::File& file,
                       std::size_t from)
{
    const std::vector<support::DiskFlushes::Call> calls = flushes.calls();
    return std::any_of(calls.begin() + std::ptrdiff_t(from), calls.end(), [&](const auto& call) {
        return call.device == file.device && call.kind == support::DiskFlushes::Kind::FileSystem;
    });
}

/// What the synchronizer counts at its next commit must be on the disk by then: a new message's
/// name and the removal of a deleted one, or after a power cut the next run would delete the
/// new item on the phone as deleted on the PC, or send the deleted one back as one the PC added.
TEST(ProfileStoreTest, ANewOrRemovedMessageIsOnTheDiskOnceTheNextCommitFlushes)
{
    ASSERT_EQ(ProfileStore::create(u"Flushed"_qs, true, false), mapi::S_OK);
    HRESULT result = mapi::S_OK;
    const std::shared_ptr<ProfileStore> store = ProfileStore::open(u"Flushed"_qs, result);
    ASSERT_TRUE(store);
    const FolderInfo* contacts = store->folder(FolderRole::Contacts);
    ASSERT_TRUE(contacts);
    ASSERT_TRUE(platform::flushUnflushedFiles());

    support::DiskFlushes flushes;
    const std::uint64_t number = store->newMessageNumber();
    ASSERT_EQ(store->writeMessage(*contacts, number, MessageData{}), mapi::S_OK);
    const QDir folder(store->path() + u'/' + contacts->directory);
    const QStringList files = folder.entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1) << files.join(u' ').toStdString();
    const auto file = support::DiskFlushes::fileAt(folder.filePath(files.front()));
    ASSERT_TRUE(file);
    const std::size_t written = flushes.calls().size();
    ASSERT_TRUE(platform::flushUnflushedFiles());
    EXPECT_TRUE(fileSystemFlushed(flushes, *file, written)) << "the new message's name";

    ASSERT_EQ(store->removeMessage(number), mapi::S_OK);
    const auto removed = flushes.firstCall(support::DiskFlushes::Kind::Removal, *file);
    ASSERT_TRUE(removed);
    ASSERT_TRUE(platform::flushUnflushedFiles());
    EXPECT_TRUE(fileSystemFlushed(flushes, *file, *removed + 1)) << "the removal of its file";
}

TEST(ProfileStoreTest, AFolderThatItsOwnerMayNotReadIsNoEmptyFolder)
{
    // Root reads every folder: it runs the test again without that power.
    if (support::ranWherePermissionsHoldBack())
        return;
    ASSERT_EQ(ProfileStore::create(u"Held"_qs, true, false), mapi::S_OK);
    HRESULT result = mapi::S_OK;
    const std::shared_ptr<ProfileStore> store = ProfileStore::open(u"Held"_qs, result);
    ASSERT_TRUE(store);
    const FolderInfo* contacts = store->folder(FolderRole::Contacts);
    ASSERT_TRUE(contacts);
    const QString directory = store->path() + u'/' + contacts->directory;
    ASSERT_TRUE(QFile::setPermissions(directory, QFile::Permissions{}));
    std::vector<ListedMessage> messages;
    EXPECT_EQ(store->listFolder(*contacts, messages), mapi::MAPI_E_NO_ACCESS);
    ASSERT_TRUE(
        QFile::setPermissions(directory, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    EXPECT_EQ(store->listFolder(*contacts, messages), mapi::S_OK);
}

TEST(ProfileStoreTest, NamesThatLeaveTheProfileFolderAreRefused)
{
    for (const QString& name : {u""_qs, u"."_qs, u".."_qs, u"a/b"_qs, u"../x"_qs}) {
        EXPECT_NE(ProfileStore::create(name, true, false), mapi::S_OK) << name.toStdString();
        HRESULT result = mapi::S_OK;
        EXPECT_FALSE(ProfileStore::open(name, result)) << name.toStdString();
        EXPECT_EQ(result, mapi::MAPI_E_LOGON_FAILED);
    }
}

} // namespace
} // namespace outlooktest
