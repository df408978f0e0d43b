// The stand-in's profile folders as two programs see them at once.

#include "mapi/store/profilestore.h"

#include "platform/guid.h"
#include "support/permissions.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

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
