// A note that goes to a SyncML 1.2 phone whose vNote store declares what it keeps names each field
// of the PC's note that the store leaves out, as a card's or an entry's do.

#include "sync/duzezudaruzi/control/transportdriver.h"
#include "sync/duzezudaruzi/phoneapp/synchapp2.h"
#include "sync/duzezudaruzi/server/session/enginesession.h"
#include "synccontrol/task/fakeconnection.h"
#include "syncmodel/names/vobjectnames.h"
#include "syncmodel/setup/devinfrecords.h"

#include "platform/storage/memorystream.h"
#include "support/engines/recordingsink.h"

#include <gtest/gtest.h>

using namespace duzezudaruzi;
using synccontroltest::FakeConnection;

namespace {

// Record types and store types are separate numberings: this one goes to WriteSource2, while
// kVNoteStore describes the sync session and the declared store.
constexpr std::int16_t kNotes = 7;
constexpr std::uint16_t kVNoteStore = 0x40;
constexpr std::int32_t kTaken = 3;
constexpr std::int16_t kRecordWarning = 9;

// Session and transport last for the whole test, while namedOf() makes its own application and
// sink on each call, so warnings of one run don't show up in the next.
class NoteNamesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_transport.AttachDispatch(m_connection.get());
        auto notes = std::make_unique<CSMLSyncSession>();
        notes->m_wDataType = kVNoteStore;
        notes->m_nSyncMode = 1;
        m_session.AddSyncSession(std::move(notes));
    }

    // The transport lets go of the fake connection here, while both members still exist.
    void TearDown() override { m_transport.DetachDispatch(); }

    /// The phone's note store declares these properties over SyncML 1.2, and no others.
    void declare(const QStringList& names)
    {
        m_session.m_SyncMLSetup.SetDevInfVersion(4);
        m_session.m_SyncMLSetup.CreateDataStoreList();
        // Drops the store of an earlier call, so a test can declare several times in a row without
        // the property lists adding up.
        m_session.m_SyncMLSetup.GetDataStores()->DeleteAll();
        auto store = std::make_unique<syncmodel::CDataStore>();
        store->DataType = kVNoteStore;
        syncmodel::CreateList(store->Properties);
        syncmodel::CreateList(store->MiscProperties);
        for (const QString& name : names) {
            auto property = std::make_unique<syncmodel::CPropSupport>();
            property->PropertyName = name;
            // The identifier is looked up from the name for this store type, so a property is
            // declared by name alone in the tests.
            property->PropertyID = syncmodel::GetPropertyIdByName(name, std::int16_t(kVNoteStore));
            // Size and count are the same for each property, so the runs differ in nothing but the
            // names declared.
            property->MaxPropertySize = -1;
            property->MaxPropertyOccur = -1;
            store->Properties->Add(std::move(property));
        }
        m_session.m_SyncMLSetup.GetDataStores()->Add(std::move(store));
    }

    /// The fields that the run names as left out of the PC's note with these lines.
    std::string namedOf(const QByteArray& lines)
    {
        platform::ComponentPtr<support::RecordingSink> sink(new support::RecordingSink);
        platform::ComponentPtr<CSynchApp2> application(new CSynchApp2);
        application->BindEngineSession(&m_session, 1, &m_transport);
        application->Init2(sink.get(), nullptr, nullptr);
        auto stream = platform::createMemoryStream("BEGIN:VNOTES\r\nVERSION:1.0\r\nBEGIN:VNOTE\r\n"
                                                   "UID:pc-1\r\n"
                                                   + lines + "END:VNOTE\r\nEND:VNOTES\r\n");
        // The note is taken whether or not fields are left out; a missing field leads to a warning
        // and not to a refusal.
        EXPECT_EQ(application->WriteSource2(nullptr, stream.get(), kNotes, 1, {}), kTaken);
        // Ended before the log is searched, so a warning given as late as this would still be
        // found.
        application->Term2(nullptr);
        QStringList named;
        for (const support::LogRecord& record : sink->log) {
            if (record.type == kRecordWarning)
                named << record.text2;
        }
        // Without a warning this is an empty string. Two warnings would be joined by a bar and so
        // fail a comparison with one sentence.
        return named.join(u" | "_qs).toStdString();
    }

    platform::ComponentPtr<FakeConnection> m_connection{new FakeConnection};
    CSynchTransportDriver m_transport;
    CSMLEngineSession m_session;
};

// The note says SUBJECT and DATE where the store declares SUMMARY and LAST-MODIFIED. Since
// CATEGORIES alone is named, the names must be matched after conversion to the phone's form;
// comparing the PC's names directly would report the other two as well.
TEST_F(NoteNamesTest, AVNoteStoreNamesWhatItDoesNotDeclare)
{
    const QByteArray note = "SUBJECT:Shopping\r\nBODY:Flour\r\nCATEGORIES:Home\r\n"
                            "DATE:20270110T090000Z\r\n";
    declare({u"SUMMARY"_qs, u"BODY"_qs, u"LAST-MODIFIED"_qs});
    EXPECT_EQ(namedOf(note), "The phone has no place for these fields of the note, which the PC "
                             "keeps: CATEGORIES.");
    declare({u"SUMMARY"_qs, u"BODY"_qs, u"LAST-MODIFIED"_qs, u"CATEGORIES"_qs});
    EXPECT_EQ(namedOf(note), "") << "a store that declares the categories";
    // An empty declaration must not be taken to mean that each field is missing.
    declare({});
    EXPECT_EQ(namedOf(note), "") << "a store that declares nothing takes every field";
}

} // namespace
