// The defaults of a Lotus Notes partnership, read from the notes runtime stand-in's notes.ini
// before the page has a window.

#include "quenlo2/pimsetup/notesdefaults.h"
#include "quenlo2/environment/environment.h"
#include "quenlo2/setup/setupcollection.h"

#include "notes/noteshelper.h"
#include "notes/store/seed.h"

#include "platform/folders.h"
#include "platform/registry.h"
#include "syncmodel/environment/environmentcontrol.h"
#include "syncmodel/results.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace quenlo2;
using syncmodel::CSynchSetup;

namespace {

using syncmodel::kPcNode;
const QString kSettingsKey = u"Software\\Kavrel\\Quenlo\\Settings"_qs;

// Starts the notes runtime on a fresh data folder, with no page involved. The collection is
// already a Notes partnership over SyncML when a test begins, so each test only varies the
// version, the helper or the administrator's values.
class NotesDefaults : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString ini =
            platform::knownFolder(platform::Folder::LocalAppData) + u"/Notes/Data/notes.ini"_qs;
        // The order matters: the data folder and its ini have to exist, and the registry has to
        // point to the ini, before the helper starts the runtime from that value.
        ASSERT_TRUE(notesstore::createDataFolder(ini, u"CN=Ada Lovelace/O=Kavrel"_qs));
        ASSERT_TRUE(platform::Registry::user().setString(kSettingsKey, u"NotesIni"_qs, ini));
        // Zero is success here, hence the comparison instead of ASSERT_TRUE.
        ASSERT_EQ(helper.Initialise(false, platform::Registry::user(), kSettingsKey, u"NotesIni"_qs,
                                    u"Vossa_Notes50.dll"_qs, u"Local"_qs),
                  0);
        setups.SetPimApplication(kPimNotes).SetDeviceProtocol(kProtocolSyncML);
    }
    void TearDown() override { helper.Terminate(); }

    // Writes a machine-wide value as an administrator would. The key's placeholders are expanded
    // first, and the name gets its prefix: "LocationOrRooms" is stored as
    // "Harvane_LocationOrRooms".
    void setAdminValue(const QString& name, const QString& text)
    {
        const QString key = GetEnvironmentControl().ExpandCompanyProduct(
            u"SOFTWARE\\%COMPANY%\\%PRODUCT%\\Settings\\Admin"_qs);
        ASSERT_TRUE(platform::Registry::machine().setString(key, u"Harvane_"_qs + name, text));
    }

    notes::CNotesHelper helper;
    CSetupCollection setups{u"IMEI:351234567890123"_qs};
};

} // namespace

// Follows one successful preparation through all it fills: the files and servers of the record,
// the engine's key and version, the shadow settings of each data type, and the field maps.
TEST_F(NotesDefaults, TheUsersDatabasesTheEngineAndShadowTimesOfNinetyMinutes)
{
    // Set in the runtime's environment before the preparation reads it. The record holds the short
    // form of the name: "CN=Mail01/O=Kavrel" becomes "Mail01/Kavrel".
    helper.api().OSSetEnvironmentVariable("MailServer", "CN=Mail01/O=Kavrel");
    ASSERT_EQ(PrepareNotesSetup(setups, &helper, 8), syncmodel::S_OK);
    const syncmodel::CNotesSetup& record = *setups.GetNotesSetup();
    EXPECT_EQ(record.GetFile(syncmodel::kAppointments), u"mail.nsf"_qs);
    EXPECT_EQ(record.GetServer(syncmodel::kAppointments), u"Mail01/Kavrel"_qs);
    EXPECT_EQ(record.GetFile(syncmodel::kEmail), u"mail.nsf"_qs);
    EXPECT_EQ(record.GetServer(syncmodel::kEmail), u"Mail01/Kavrel"_qs);
    EXPECT_FALSE(record.GetFile(syncmodel::kContacts).isEmpty());

    const CSynchSetup& setup = setups.m_SynchSetup;
    EXPECT_EQ(setup.GetApplicationKey(kPcNode, syncmodel::kContacts), u"NOTES50"_qs);
    EXPECT_EQ(setup.GetAppVersion(kPcNode, 0), 8);
    EXPECT_EQ(setup.GetUseShadowTimes(kPcNode), 0x5F);
    EXPECT_EQ(setup.GetUseUndeletes(kPcNode), 0x40);
    // The data types are consecutive numbers and the range includes bookmarks, which get no lag
    // and are checked on their own below.
    for (int type = syncmodel::kAppointments; type <= syncmodel::kEmail; ++type) {
        if (type == syncmodel::kBookmarks)
            continue;
        SCOPED_TRACE(type);
        EXPECT_EQ(setup.GetShadowLagDays(kPcNode, type), 0);
        EXPECT_EQ(setup.GetShadowLagMinutes(kPcNode, type), 90);
        EXPECT_EQ(setup.GetPrefChar(kPcNode, type), 65001);
    }
    EXPECT_EQ(setup.GetShadowLagMinutes(kPcNode, syncmodel::kBookmarks), 0);
    QString dump;
    // The dump splits the lag into units: 90 minutes read as 1 hour and 30 minutes.
    setups.m_SynchSetup.Dump(&dump, false);
    EXPECT_TRUE(dump.contains(
        QRegularExpression(u"ShadowLag\\[CON\\][^\n]*1 hour\\(s\\), 30 minute\\(s\\)"_qs)))
        << dump.toStdString();
    ASSERT_NE(setups.m_MapSetup.GetMapEntriesIn(1, syncmodel::kContacts), nullptr);
}

// Version 4 is treated as 4.5, with its own application key and 5 as the second part of the
// version.
TEST_F(NotesDefaults, VersionFourAndAnUnknownVersion)
{
    ASSERT_EQ(PrepareNotesSetup(setups, &helper, 4), syncmodel::S_OK);
    EXPECT_EQ(setups.m_SynchSetup.GetApplicationKey(kPcNode, syncmodel::kContacts), u"NOTES45"_qs);
    EXPECT_EQ(setups.m_SynchSetup.GetAppVersion(kPcNode, 1), 5);

    CSetupCollection other{u"IMEI:351234567890123"_qs};
    other.SetPimApplication(kPimNotes);
    // A failure is not a rollback: the lag of 90 minutes is already in the setup, while the
    // record's file stays empty. Callers have to go by the result and not by whether values are
    // present.
    EXPECT_EQ(PrepareNotesSetup(other, nullptr, 9), syncmodel::E_FAIL);
    EXPECT_EQ(other.m_SynchSetup.GetShadowLagMinutes(kPcNode, syncmodel::kContacts), 90);
    EXPECT_EQ(other.GetNotesSetup()->GetFile(syncmodel::kAppointments), QString());

    // With a working helper and a known version, the preparation still fails for a partnership
    // that is not with Notes.
    other.SetPimApplication(kPimOutlook);
    EXPECT_EQ(PrepareNotesSetup(other, &helper, 8), syncmodel::E_FAIL);
}

TEST_F(NotesDefaults, TheAdministratorsRoomsBecomeTheAppointmentsLocation)
{
    // Has to be in the registry before the preparation, which turns it into a run flag and an
    // extra map entry.
    setAdminValue(u"LocationOrRooms"_qs, u"1"_qs);
    ASSERT_EQ(PrepareNotesSetup(setups, &helper, 7), syncmodel::S_OK);
    EXPECT_TRUE(setups.m_SynchSetup.GetRunFlags2(kPcNode) & 2u);
    const syncmodel::CMapEntry* pcIn =
        setups.m_MapSetup.GetMapEntriesIn(1, syncmodel::kAppointments);
    ASSERT_NE(pcIn, nullptr);
    // Asserted first, because the entry at index 1 is read next. That second entry is the one that
    // sends X-ROOMS to the location.
    ASSERT_EQ(pcIn->GetData()->GetCount(), 2);
    EXPECT_EQ(pcIn->GetData()->GetAt(1)->GetName(), u"X-ROOMS"_qs);
    EXPECT_EQ(pcIn->GetData()->GetAt(1)->GetValue(), u"LOCATION;[2]"_qs);
}
