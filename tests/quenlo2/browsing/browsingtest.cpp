// What a user chooses from when setting up an Outlook partnership: the profiles, the stores, the
// sub-folders and the default folders with their paths, read from the messaging stand-in.

#include "mapifixture.h"

#include "mapi/api/codes.h"
#include "mapi/helper/mapifolder.h"

#include "platform/registry.h"

using namespace mapi;
using namespace outlooktest;

namespace {

// The length goes along with the data, so the text needs no terminating zero, and an empty stream
// becomes an empty string.
QString textOf(const syncmodel::CByteStream& bytes)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(bytes.GetData()), bytes.GetLength());
}

class Browsing : public MapiFixture
{
};

} // namespace

TEST_F(Browsing, TheProfilesAreListedWithTheDefaultOne)
{
    ASSERT_TRUE(vmapi({u"create"_qs, u"Home"_qs}));
    QStringList profiles;
    // Neither an index nor the -1 that a failed listing reports, so the checks below can pass only
    // on a value that the call wrote.
    int defaultIndex = -2;
    EXPECT_EQ(m_helper->GetProfiles(profiles, defaultIndex), S_OK);
    EXPECT_TRUE(profiles.contains(u"Work"_qs) && profiles.contains(u"Home"_qs))
        << profiles.join(u", "_qs).toStdString();
    // Stops the test before a negative index reaches `at()`, which requires an index inside the
    // list.
    ASSERT_GE(defaultIndex, 0);
    EXPECT_EQ(profiles.at(defaultIndex), u"Work"_qs);
}

// Uses a helper without the fixture's session, so the names have to come from the registry keys
// made here. In a key name "[pr" stands for a blank: "My[prMail" is listed as "My Mail".
TEST(ProfilesWithoutMapi, ComeFromTheRegistryWithTheirEscapesDecoded)
{
    const QString key =
        u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Windows Messaging Subsystem\\Profiles"_qs;
    const platform::Registry user = platform::Registry::user();
    ASSERT_TRUE(user.createKey(key + u"\\Outlook"_qs));
    ASSERT_TRUE(user.createKey(key + u"\\My[prMail"_qs));
    // The default is stored in its escaped form too, so it has to be decoded like the key names
    // before it can be matched to an entry of the list.
    ASSERT_TRUE(user.setString(key, u"DefaultProfile"_qs, u"My[prMail"_qs));
    CMapiHelper helper;
    QStringList profiles;
    int defaultIndex = -2;
    EXPECT_EQ(helper.GetProfiles(profiles, defaultIndex), S_OK);
    ASSERT_EQ(profiles.size(), 2);
    EXPECT_TRUE(profiles.contains(u"My Mail"_qs)) << profiles.join(u", "_qs).toStdString();
    ASSERT_GE(defaultIndex, 0);
    EXPECT_EQ(profiles.at(defaultIndex), u"My Mail"_qs);

    QStringList none;
    // The index still holds the valid value of the first call. Expecting -1 after the key is gone
    // shows that a failed listing resets it rather than leaving it stale.
    user.removeKey(key);
    EXPECT_LT(helper.GetProfiles(none, defaultIndex), 0);
    EXPECT_TRUE(none.isEmpty());
    EXPECT_EQ(defaultIndex, -1);
}

// Walks down as a user would: the store list gives a store's entry id and root id, and those two
// together open its sub-folders.
TEST_F(Browsing, TheStoreAndItsFoldersAreListed)
{
    std::unique_ptr<CMapiProfileHierarchy> stores;
    EXPECT_GE(m_helper->GetMessageStores(stores), 0);
    ASSERT_TRUE(stores);
    ASSERT_EQ(stores->GetSize(), 1);
    const CMapiMsgStoreTree& store = *stores->GetAt(0);
    EXPECT_TRUE(store.m_bIsDefault);
    EXPECT_TRUE(store.m_bHasFolders);
    EXPECT_FALSE(store.m_RootEntryID.IsEmpty());
    EXPECT_FALSE(textOf(store.m_DisplayName).isEmpty());

    CMapiFolderTreeArray folders;
    EXPECT_GE(m_helper->GetSubFolders(store.m_StoreEntryID, store.m_RootEntryID, folders), 0);
    QStringList names;
    // Gathers the names first, because the order of the folders is not part of what is promised;
    // an entry id is required of each one.
    for (int index = 0; index < folders.GetSize(); ++index) {
        names << textOf(folders.GetAt(index)->m_DisplayName);
        EXPECT_FALSE(folders.GetAt(index)->m_EntryID.IsEmpty());
    }
    EXPECT_TRUE(names.contains(u"Inbox"_qs) && names.contains(u"Contacts"_qs)
                && names.contains(u"Calendar"_qs))
        << names.join(u", "_qs).toStdString();
}

TEST_F(Browsing, TheDefaultFoldersHaveTheirKindsAndPaths)
{
    std::unique_ptr<CMapiProfileDefaults> defaults;
    EXPECT_GE(m_helper->GetProfileDefaults(defaults), 0);
    ASSERT_TRUE(defaults);
    const QString store = textOf(defaults->m_DisplayName);
    ASSERT_FALSE(store.isEmpty());
    const CMapiDefaultFolder* calendar = defaults->m_DefaultFolders.FindDefaultFolder(1);
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->m_nKind, 7);
    // A path is the store's display name, a backslash and the folder's name, so a store named
    // "Mail" would give "Mail\Calendar".
    EXPECT_EQ(textOf(calendar->m_Path), store + u"\\Calendar"_qs);
    const CMapiDefaultFolder* inbox = defaults->m_DefaultFolders.FindDefaultFolder(64);
    ASSERT_NE(inbox, nullptr);
    EXPECT_EQ(textOf(inbox->m_Path), store + u"\\Inbox"_qs);
    EXPECT_NE(defaults->m_DefaultFolders.FindDefaultFolder(16), nullptr)
        << "found through the Inbox";
    EXPECT_NE(defaults->m_DefaultFolders.FindDefaultFolder(1024), nullptr);
}

// A helper that was given no session has to fail with a code and leave the output pointers empty.
// The sub-folder call answers with its own code, MAPI_E_NOT_READY, where the other two give
// E_FAIL.
TEST(BrowsingWithoutSession, AnswersAtOnce)
{
    CMapiHelper helper;
    std::unique_ptr<CMapiProfileHierarchy> stores;
    EXPECT_EQ(helper.GetMessageStores(stores), E_FAIL);
    std::unique_ptr<CMapiProfileDefaults> defaults;
    EXPECT_EQ(helper.GetProfileDefaults(defaults), E_FAIL);
    CMapiFolderTreeArray folders;
    EXPECT_EQ(helper.GetSubFolders({}, {}, folders), MAPI_E_NOT_READY);
    EXPECT_FALSE(stores || defaults);
}
