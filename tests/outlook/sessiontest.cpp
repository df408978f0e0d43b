// Binding, logging on and off, and opening folders.

#include "mapifixture.h"

#include "mapi/helper/proptags.h"

#include "syncmodel/environment/environmentcontrol.h"

#include "platform/registry.h"

namespace outlooktest {
namespace {

using namespace mapi;

using SessionTest = MapiFixture;

TEST_F(SessionTest, BindsOnceAndLogsOnOnce)
{
    // The fixture has already initialised the helper and logged it on, so repeating either step
    // gives S_FALSE, which means nothing was left to do and is no failure.
    EXPECT_EQ(m_helper->Initialise(), S_FALSE);
    EXPECT_EQ(m_helper->Logon(u"Work", nullptr, true, false), S_FALSE);
    EXPECT_TRUE(m_helper->IsLoggedOn());
    // Logging off comes before uninitialising. Each of the two gives S_OK once and S_FALSE when
    // called again.
    EXPECT_EQ(m_helper->Logoff(true), S_OK);
    EXPECT_FALSE(m_helper->IsLoggedOn());
    EXPECT_EQ(m_helper->Logoff(true), S_FALSE);
    EXPECT_EQ(m_helper->UnInitialise(), S_OK);
    EXPECT_EQ(m_helper->UnInitialise(), S_FALSE);
}

TEST_F(SessionTest, NeedsInitialisingAndAProfileThatExists)
{
    CMapiHelper fresh;
    // Logging on does not initialise by itself; the same helper gets further only after
    // Initialise.
    EXPECT_EQ(fresh.Logon(u"Work", nullptr, true, false), MAPI_E_NOT_READY);
    ASSERT_EQ(fresh.Initialise(), S_OK);
    // An unknown profile has its own error, different from the one for a helper that is not ready.
    // The failure leaves the helper initialised, so the last logon of this test succeeds without
    // another Initialise.
    EXPECT_EQ(fresh.Logon(u"Nobody", nullptr, true, false), MAPI_E_LOGON_FAILED);
    EXPECT_FALSE(fresh.IsLoggedOn());
    // A start value other than 0 shows that GetCurrentFolderKind sets the output to 0 even when it
    // answers S_FALSE.
    std::uint16_t kind = 0xFFFF;
    EXPECT_EQ(fresh.SelectDefaultFolder(FolderKind::Contacts), MAPI_E_NOT_READY);
    EXPECT_EQ(fresh.GetCurrentFolderKind(kind), S_FALSE);
    EXPECT_EQ(kind, 0);
    // Without a name the default profile is taken.
    EXPECT_EQ(fresh.Logon(nullptr, nullptr, true, false), S_OK);
}

TEST_F(SessionTest, MapiModeSetsPauseAndRelease)
{
    // Only the release shows from outside: a session logged off without release stays with
    // the library until it is uninitialised.
    for (std::uint32_t mode : {0u, 11u, CMapiHelper::kMapiModeAbsent}) {
        // The mode is handed to the constructor, so each one needs a helper of its own.
        CMapiHelper helper(mode);
        ASSERT_EQ(helper.Initialise(), S_OK);
        ASSERT_EQ(helper.Logon(u"Work", nullptr, true, false), S_OK);
        EXPECT_EQ(helper.Logoff(true), S_OK);
    }
}

TEST_F(SessionTest, OpensFoldersOnceAndSelectsThemByKind)
{
    openFolder(FolderKind::Calendar);
    openFolder(FolderKind::Contacts);
    std::uint16_t kind = 0;
    EXPECT_EQ(m_helper->GetCurrentFolderKind(kind), S_OK);
    EXPECT_EQ(kind, FolderKind::Contacts);

    // A folder opened again keeps its first kind and becomes current.
    ASSERT_EQ(m_helper->OpenFolder(storeId(), folderId(FolderKind::Calendar), FolderKind::Todos),
              S_OK);
    EXPECT_EQ(m_helper->GetCurrentFolderKind(kind), S_OK);
    EXPECT_EQ(kind, FolderKind::Calendar);
    EXPECT_EQ(m_helper->GetMessageStores().GetSize(), 1);
    EXPECT_EQ(m_helper->GetMessageStores().GetAt(0)->m_Folders.GetSize(), 2);

    EXPECT_EQ(m_helper->SelectDefaultFolder(FolderKind::Contacts), S_OK);
    EXPECT_EQ(m_helper->GetCurrentFolderKind(kind), S_OK);
    EXPECT_EQ(kind, FolderKind::Contacts);
    // The Inbox was not opened in this test. The failed selection also takes away the current
    // folder, so Contacts is no longer selected afterwards.
    EXPECT_EQ(m_helper->SelectDefaultFolder(FolderKind::Inbox), E_FAIL);
    EXPECT_EQ(m_helper->GetCurrentFolderKind(kind), S_FALSE);

    // Closing the stores does not end the session, and a second call finds nothing to close.
    EXPECT_EQ(m_helper->CloseMessageStores(), S_OK);
    EXPECT_EQ(m_helper->CloseMessageStores(), S_FALSE);
    EXPECT_TRUE(m_helper->IsLoggedOn());
}

TEST_F(SessionTest, AMessageIsNoFolder)
{
    openFolder(FolderKind::Contacts);
    const syncmodel::CByteStream message = addMessage(u"IPM.Contact"_qs, u"Someone"_qs);
    // The identifier is valid but belongs to a message. Unlike a failed SelectDefaultFolder, a
    // failed OpenFolder leaves the current folder as it was.
    EXPECT_EQ(m_helper->OpenFolder(storeId(), message, FolderKind::Notes), E_FAIL);
    std::uint16_t kind = 0;
    EXPECT_EQ(m_helper->GetCurrentFolderKind(kind), S_OK);
    EXPECT_EQ(kind, FolderKind::Contacts);
    // An empty identifier is refused as a wrong argument, not as a failed opening.
    EXPECT_EQ(m_helper->OpenFolder(storeId(), {}, FolderKind::Notes), E_INVALIDARG);
}

TEST_F(SessionTest, FolderClassTellsImap)
{
    openFolder(FolderKind::Inbox);
    // This covers the negative answer only: the Inbox opened here does not count as an IMAP
    // folder.
    EXPECT_FALSE(m_helper->IsImapFolder());
}

TEST_F(SessionTest, StoreOfEightBitTextsTurnsUnicodeModeOff)
{
    ASSERT_TRUE(vmapi({u"create"_qs, u"Old"_qs, u"--ansi"_qs}));
    CMapiHelper helper;
    ASSERT_EQ(helper.Initialise(), S_OK);
    ASSERT_EQ(helper.Logon(u"Old", nullptr, true, false), S_OK);
    std::unique_ptr<CByteStreamPtrArray> stores;
    ASSERT_EQ(helper.GetMessageStoreEntryIDs(stores), S_OK);
    // Unicode mode is switched on first so that the false at the end can only come from the store.
    helper.SetUnicode(true);
    // The store's own identifier is passed as the folder, so opening the folder fails. The store
    // is opened on the way and stays in the list, which is all the next check needs.
    EXPECT_LT(helper.OpenFolder(*stores->GetAt(0), *stores->GetAt(0), FolderKind::Notes), 0);
    EXPECT_FALSE(helper.GetMessageStores().GetAt(0)->m_bUnicode);
}

TEST_F(SessionTest, TextsAreCopiedWithTheirTerminatorIntoTheArenaAndIntoALinkedBlock)
{
    // Only the address of this block matters, as the parent to link copies to; with a null parent
    // the copy goes into the arena.
    void* parent = m_helper->GetHeap().AllocateMapiBlock(8);
    ASSERT_NE(parent, nullptr);
    for (void* linkedTo : {static_cast<void*>(nullptr), parent}) {
        for (const QString& text : {QString(), u""_qs, u"Meeting \u00e9t\u00e9"_qs}) {
            SCOPED_TRACE(text.toStdString());
            const char16_t* copy = m_helper->GetHeap().CopyWideString(text, linkedTo);
            // A null QString must also give a real, terminated text and not a null pointer.
            ASSERT_NE(copy, nullptr);
            // The view finds its length by looking for the terminator, so a copy without one would
            // not compare equal.
            EXPECT_EQ(QStringView(copy), text);
        }
    }
}

} // namespace
} // namespace outlooktest

namespace outlooktest {
namespace {

TEST(MapiModeTest, IsReadOnEveryCallAndKeptWhenRemoved)
{
    // One object serves the whole test, so a changed result shows that the setting was read again.
    syncmodel::CEnvironmentControl environment;
    // With no value stored the mode has all bits set, which keeps it apart from a stored 0.
    EXPECT_EQ(environment.GetMapiMode(), 0xFFFFFFFFu);
    const platform::Registry user = platform::Registry::user();
    ASSERT_TRUE(user.setNumber(environment.GetSettingsKey(), u"MapiMode"_qs, 3));
    EXPECT_EQ(environment.GetMapiMode(), 3u);
    ASSERT_TRUE(user.setNumber(environment.GetSettingsKey(), u"MapiMode"_qs, 11));
    EXPECT_EQ(environment.GetMapiMode(), 11u);
    // The number is overwritten by a text of the same name. The text is not converted, which would
    // give 0; the last number read, 11, stays in force.
    ASSERT_TRUE(user.setString(environment.GetSettingsKey(), u"MapiMode"_qs, u"0"_qs));
    EXPECT_EQ(environment.GetMapiMode(), 11u);
}

} // namespace
} // namespace outlooktest
