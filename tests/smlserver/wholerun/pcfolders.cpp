/*
 * Prepares the partnership that a whole run synchronises: a profile joins the SYNCML application
 * at index 0 to a file-backed test engine at index 1, and the SyncML settings of the same profile
 * then pair the server's stores with the phone's databases. The folders reach the engines through
 * environment variables, which TearDown removes again.
 */
#include "pcfolders.h"

#include "smlserver/support/profile.h"
#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/setup/syncmlsetup.h"

#include "support/surroundings.h"

#include <QDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace smlservertest {

void PcFoldersTest::setUpPcFolders(std::int32_t deleteThreshold, const QString& contacts,
                                   const QString& calendar)
{
    m_pcContacts = support::scratchPath(u"pc/contacts"_qs);
    m_pcEvents = support::scratchPath(u"pc/events"_qs);
    QDir().mkpath(m_pcContacts);
    QDir().mkpath(m_pcEvents);
    // The variable's ending is the engine's key, so MEMB gets the contacts folder and MEMC the
    // events folder. The environment belongs to the whole process and would outlast this test if
    // left set.
    qputenv("SYNCH_TEST_STORE_MEMB", m_pcContacts.toUtf8());
    qputenv("SYNCH_TEST_STORE_MEMC", m_pcEvents.toUtf8());
    writeProfile([deleteThreshold](syncmodel::CSynchSetup& setup) {
        for (const auto& [type, engine] : {std::pair{syncmodel::kContacts, u"MEMB"_qs},
                                           std::pair{syncmodel::kAppointments, u"MEMC"_qs}}) {
            setup.SetDataTypeEnabled(type, 1);
            setup.SetApplicationKey(0, type, u"SYNCML"_qs);
            setup.SetApplicationKey(1, type, engine);
            setup.SetPrefChar(1, type, 65001);
        }
        setup.SetDeleteThreshold(deleteThreshold);
    });
    ASSERT_TRUE(editSyncMLSettings(m_profile, [&](syncmodel::CSyncMLSetup& syncml) {
        syncml.SetServerLocURI(u"Harvane"_qs);
        bindStore(syncml, syncmodel::kContactStore, u"Contacts"_qs, contacts, 0x2);
        bindStore(syncml, syncmodel::kCalendarStore, u"Calendar"_qs, calendar, 0x1);
    }));
}

void PcFoldersTest::TearDown()
{
    qunsetenv("SYNCH_TEST_STORE_MEMB");
    qunsetenv("SYNCH_TEST_STORE_MEMC");
    SynchTest::TearDown();
}

void PcFoldersTest::bindStore(syncmodel::CSyncMLSetup& syncml, int index, const QString& server,
                              const QString& client, std::uint16_t dataType)
{
    syncml.GetServerStores()->SetServerDataStore(index, server, dataType);
    auto& store = syncml.editBlock().clientDataStore[index];
    // The copy below writes no terminator, so zeroing the whole array first ends the name and
    // clears any longer one left there: "./Notes" fills units 0 to 6 and unit 7 stays zero.
    std::fill(std::begin(store.clientDatabase), std::end(store.clientDatabase), u'\0');
    std::copy(client.utf16(), client.utf16() + client.size(), store.clientDatabase);
    store.dataType = dataType;
}

void PcFoldersTest::writeNotesProfile(std::uint16_t dataType)
{
    writeProfile([](syncmodel::CSynchSetup& setup) {
        setup.SetDataTypeEnabled(syncmodel::kNotes, 1);
        setup.SetApplicationKey(0, syncmodel::kNotes, u"SYNCML"_qs);
        // Notes use the engine that setUpPcFolders gives to appointments, but this method neither
        // makes a folder nor sets MEMC's variable.
        setup.SetApplicationKey(1, syncmodel::kNotes, u"MEMC"_qs);
        setup.SetPrefChar(1, syncmodel::kNotes, 65001);
    });
    ASSERT_TRUE(smlservertest::editSyncMLSettings(m_profile, [&](syncmodel::CSyncMLSetup& syncml) {
        syncml.SetServerLocURI(u"Harvane"_qs);
        bindStore(syncml, syncmodel::kNotesStore, u"Notes"_qs, u"./Notes"_qs, dataType);
    }));
}

} // namespace smlservertest
