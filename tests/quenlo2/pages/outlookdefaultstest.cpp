// The defaults of an Outlook partnership, read from the messaging stand-in's profiles before the
// page has a window.

#include "quenlo2/pimsetup/outlookdefaults.h"
#include "quenlo2/environment/environment.h"
#include "quenlo2/setup/setupcollection.h"

#include "mapi/helper/mapihelper.h"
#include "support/process.h"

#include "platform/atomicfile.h"
#include "platform/folders.h"
#include "syncmodel/environment/environmentcontrol.h"
#include "syncmodel/results.h"

#include "mapiprofiles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace quenlo2;
using syncmodel::CSynchSetup;

namespace {

using pagestest::dropDefaultFolder;
using pagestest::vmapi;

using syncmodel::kPcNode;

// PrepareOutlookSetup is called directly, without a page or sheet: it gets the profiles through
// `m_helper` and writes the result into `m_setups`. Each test first creates the profiles it needs
// with the vmapi command, then checks the record and the collected messages.
class OutlookDefaults : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_setups.SetPimApplication(kPimOutlook).SetDeviceProtocol(kProtocolSyncML);
        // The helper is initialised here but not logged on. PrepareOutlookSetup logs on to the
        // profile itself and has logged off again when it returns.
        ASSERT_EQ(m_helper.Initialise(), mapi::S_OK);
        GetEnvironmentControl().SetMessageBoxHook(
            [this](QWidget*, const QString& text, const QString&, int) {
                m_messages << text;
                return 1;
            });
    }
    // The hook holds a pointer to this fixture, and GoogleTest makes a new fixture for each test.
    // Left in place, it would write into a destroyed object.
    void TearDown() override { GetEnvironmentControl().SetMessageBoxHook({}); }

    // Lists the data type bits of the stored folders in the order of the record, so a test can
    // compare order, number and kinds at once.
    QList<std::uint16_t> folderFlags()
    {
        QList<std::uint16_t> flags;
        syncmodel::COutlook2Setup& outlook = *m_setups.GetOutlook2Setup();
        for (int i = 0; i < outlook.GetFolderCount(); ++i)
            flags << outlook.GetFolder(i)->GetDatatypeMask();
        return flags;
    }

    CSetupCollection m_setups{u"IMEI:351234567890123"_qs};
    mapi::CMapiHelper m_helper;
    QStringList m_messages;
};

} // namespace

TEST_F(OutlookDefaults, TheDefaultProfileGivesEveryDefaultFolderAndTheMainDefaults)
{
    ASSERT_TRUE(vmapi({u"create"_qs, u"Home"_qs}));
    // The default profile is created second, so choosing simply the first one would give "Home"
    // and fail.
    ASSERT_TRUE(vmapi({u"create"_qs, u"Work"_qs, u"--default"_qs}));
    ASSERT_EQ(PrepareOutlookSetup(m_setups, &m_helper, 12, true, nullptr), syncmodel::S_OK);
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(u'\n').toStdString();

    syncmodel::COutlook2Setup& outlook = *m_setups.GetOutlook2Setup();
    EXPECT_EQ(outlook.GetProfile(), u"Work"_qs);
    // Nine folders: the first covers three types at once, as 7 is 1 + 2 + 4, and each of the
    // others has a single bit from 8 to 1024.
    EXPECT_EQ(folderFlags(), (QList<std::uint16_t>{7, 8, 16, 32, 64, 128, 256, 512, 1024}));
    EXPECT_FALSE(outlook.GetFolder(0)->GetFolderEntryID().IsEmpty());
    EXPECT_FALSE(outlook.GetFolder(0)->GetMsgStoreEntryID().IsEmpty());
    // Only the end is compared, because the name is a path that starts with the message store.
    EXPECT_TRUE(outlook.GetFolder(2)->GetFolderName().endsWith(u"Contacts"_qs))
        << outlook.GetFolder(2)->GetFolderName().toStdString();
    EXPECT_FALSE(m_helper.IsLoggedOn());

    const CSynchSetup& setup = m_setups.m_SynchSetup;
    EXPECT_EQ(setup.GetApplicationKey(kPcNode, syncmodel::kContacts), u"OUTLOOK2"_qs);
    EXPECT_EQ(setup.GetApplicationKey(kPcNode, syncmodel::kBookmarks), QString());
    // 0xDF is 0xFF without the bit 0x20, so one of the eight types is left out of both masks.
    EXPECT_EQ(setup.GetUseShadowTimes(kPcNode), 0xDF);
    EXPECT_EQ(setup.GetUseUndeletes(kPcNode), 0xDF);
    for (int type = syncmodel::kAppointments; type <= syncmodel::kNotes; ++type) {
        // Bookmarks have no Outlook application, as their empty key above shows, and get none of
        // these values.
        if (type == syncmodel::kBookmarks)
            continue;
        SCOPED_TRACE(type);
        EXPECT_EQ(setup.GetShadowLagDays(kPcNode, type), 0);
        EXPECT_EQ(setup.GetShadowLagMinutes(kPcNode, type), 90);
        EXPECT_EQ(setup.GetPrefChar(kPcNode, type), 65001);
    }
    EXPECT_TRUE(setup.GetVersitFlags() & 2u);
    ASSERT_NE(m_setups.m_MapSetup.GetMapEntriesIn(1, syncmodel::kContacts), nullptr);
}

TEST_F(OutlookDefaults, AProfileWithoutItsTasksFolderIsReportedAndKeptWithTheOthers)
{
    ASSERT_TRUE(vmapi({u"create"_qs, u"Work"_qs, u"--default"_qs}));
    ASSERT_TRUE(dropDefaultFolder(u"Work"_qs, u"tasks"_qs));
    // One lost folder does not fail the setup. The user gets a single message that points to the
    // advanced settings, and the other folders are stored.
    ASSERT_EQ(PrepareOutlookSetup(m_setups, &m_helper, 12, true, nullptr), syncmodel::S_OK);
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(m_messages.first().contains(u"Advanced"_qs)) << m_messages.first().toStdString();
    EXPECT_EQ(m_setups.GetOutlook2Setup()->GetProfile(), u"Work"_qs);
    // Bit 8 belongs to the tasks folder that was dropped; 16 stands for the neighbours that stay.
    EXPECT_FALSE(folderFlags().contains(8));
    EXPECT_TRUE(folderFlags().contains(16));
}

TEST_F(OutlookDefaults, WithoutAProfileTheWizardDropsThePageButTheSettingsGoOn)
{
    // The fourth argument decides what a missing profile means. With true the user is told and the
    // call is aborted; with false, below, it succeeds silently with an empty profile and no
    // folders.
    EXPECT_EQ(PrepareOutlookSetup(m_setups, &m_helper, 12, true, nullptr), syncmodel::E_ABORT);
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(m_messages.first().contains(u"could not be opened"_qs));

    m_messages.clear();
    EXPECT_EQ(PrepareOutlookSetup(m_setups, &m_helper, 12, false, nullptr), syncmodel::S_OK);
    EXPECT_TRUE(m_messages.isEmpty());
    EXPECT_EQ(m_setups.GetOutlook2Setup()->GetProfile(), QString());
    EXPECT_EQ(m_setups.GetOutlook2Setup()->GetFolderCount(), 0);
    // The main defaults do not depend on a profile and are filled in even without one.
    EXPECT_EQ(m_setups.m_SynchSetup.GetShadowLagMinutes(kPcNode, syncmodel::kContacts), 90);
}

TEST_F(OutlookDefaults, AnotherApplicationOrNoHelperIsRefused)
{
    EXPECT_EQ(PrepareOutlookSetup(m_setups, nullptr, 12, true, nullptr), syncmodel::E_FAIL);
    m_setups.SetPimApplication(kPimNotes);
    EXPECT_EQ(PrepareOutlookSetup(m_setups, &m_helper, 12, true, nullptr), syncmodel::E_FAIL);
    // Both refusals come before anything is written: no data type has been switched on.
    EXPECT_FALSE(m_setups.m_SynchSetup.IsContactsEnabled());
}
