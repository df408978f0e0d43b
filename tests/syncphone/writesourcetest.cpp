// The synchronizer's notes for the phone as commands of the sync session, the identifiers that
// answer it, and the phone's answers given back.

#include "sync/duzezudaruzi/phoneapp/synchapp2.h"
#include "sync/duzezudaruzi/server/session/enginesession.h"

#include "support/engines/recordingsink.h"

#include "syncml/commands/ardbaseobject.h"
#include "syncml/commands/mapobject.h"
#include "syncml/objects/itemobject.h"
#include "syncml/objects/metaobject.h"

#include "syncmodel/vobject/data.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/objectcodes.h"
#include "syncmodel/vobject/stream.h"

#include "platform/event.h"
#include "platform/storage/memorystream.h"

#include <gtest/gtest.h>

using namespace duzezudaruzi;
using syncmodel::CEntry;

namespace {

constexpr std::int16_t kNotes = 7;
constexpr std::int32_t kTaken = 3;

class WriteSourceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto notes = std::make_unique<CSMLSyncSession>();
        notes->m_wDataType = 0x40;
        notes->m_nSyncMode = 1;
        m_notes = notes.get();
        m_session.AddSyncSession(std::move(notes));
        m_application->BindEngineSession(&m_session, 1, nullptr);
        m_application->Init2(m_sink.get(), nullptr, nullptr);
    }

    /// The UID that the synchronizer is answered with.
    QString write(std::int16_t action, const QByteArray& note, std::int32_t* result = nullptr)
    {
        // WriteSource2 answers in the stream that it was given: afterwards the stream is read
        // again from its start, and the UID found there is the name by which the synchronizer
        // knows the record from then on. Without an entry the result is an empty string.
        auto stream = platform::createMemoryStream(note);
        const std::int32_t answer =
            m_application->WriteSource2(nullptr, stream.get(), kNotes, action, {});
        if (result)
            *result = answer;
        syncmodel::CvStream reader(stream.get());
        reader.Rewind();
        int read = 0;
        const std::unique_ptr<CEntry> entry = reader.ReadEntry(kNotes, &read);
        return entry ? entry->GetUid()->GetValue() : QString();
    }

    /// A record as the synchronizer hands it over: in its container.
    static QByteArray contained(const QByteArray& record)
    {
        auto stream = platform::createMemoryStream();
        syncmodel::CvStream writer(stream.get());
        const std::int32_t container = syncmodel::GetContainerKind(kNotes);
        writer.WriteBegin(container);
        syncmodel::CvWriteRequest body;
        body.prefix = u"VERSION:1.0\r\n"_qs + QString::fromUtf8(record);
        writer.WriteValue(body);
        writer.WriteEnd(container);
        std::uint64_t size = 0;
        stream->size(size);
        // Writing leaves the position at the end of the stream, so reading has to go back to the
        // beginning first.
        stream->seek(0, platform::SeekOrigin::Start, nullptr);
        QByteArray bytes(qsizetype(size), '\0');
        std::uint32_t read = 0;
        stream->read(bytes.data(), std::uint32_t(size), &read);
        return bytes;
    }

    // SUBJECT and DATE are the synchronizer's property names; the phone gets them as SUMMARY and
    // LAST-MODIFIED.
    static QByteArray note(const QByteArray& uid, const QByteArray& subject)
    {
        return contained("BEGIN:VNOTE\r\nUID:" + uid + "\r\nSUBJECT:" + subject
                         + "\r\nDATE:20261229T100000\r\nEND:VNOTE\r\n");
    }

    platform::ComponentPtr<support::RecordingSink> m_sink{new support::RecordingSink};
    platform::NamedEvent m_answered{u"Kavrel.Quenlo.SyncML.UpdateSource2.Event"_qs};
    CSMLEngineSession m_session;
    CSMLSyncSession* m_notes = nullptr;
    platform::ComponentPtr<CSynchApp2> m_application{new CSynchApp2};
};

// Names are the counter m_nNextGUID written with letters as digits, a for 0 to z for 25, the
// lowest digit first: 1 gives b and 26 gives ab. The prefix ./ does not count towards
// m_nMaxGUIDSize.
TEST_F(WriteSourceTest, AddsGetLocalNamesAndBecomeCommandsForTheStore)
{
    EXPECT_EQ(write(1, note("pc-1", "Plan")), u"./b"_qs);
    EXPECT_EQ(write(1, note("pc-2", "Shop")), u"./c"_qs);
    m_notes->m_nNextGUID = 26;
    EXPECT_EQ(write(1, note("pc-3", "Call")), u"./ab"_qs);
    // Past the phone's longest name the names begin again, passing over those given already.
    m_notes->m_nMaxGUIDSize = 1;
    // 26 needs two letters and only one is allowed now, so the count begins again at b; b and c
    // are taken, which leaves d.
    m_notes->m_nNextGUID = 26;
    EXPECT_EQ(write(1, note("pc-4", "Read")), u"./d"_qs);

    ASSERT_EQ(m_notes->m_OutgoingAddArray.GetSize(), 4);
    auto* add = dynamic_cast<syncml::CSMLAddObject*>(m_notes->m_OutgoingAddArray.GetAt(0));
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->GetMeta()->GetType(), u"text/vNote"_qs);
    const syncml::CSMLItemObject& item = *add->GetItems()->GetAt(0);
    EXPECT_EQ(item.GetSourceLocURI(), u"./b"_qs);
    const QByteArray data(reinterpret_cast<const char*>(item.GetData().GetData()),
                          item.GetData().GetLength());
    EXPECT_TRUE(data.startsWith("BEGIN:VNOTES\r\nVERSION:1.0\r\nBEGIN:VNOTE\r\n"))
        << data.toStdString();
    EXPECT_TRUE(data.contains("SUMMARY:Plan\r\n")) << data.toStdString();
    EXPECT_TRUE(data.contains("LAST-MODIFIED:20261229T100000\r\n")) << data.toStdString();
    // Each add leaves a status entry, under which the phone's answer is looked up later.
    EXPECT_EQ(m_notes->m_EntryStatuses.GetSize(), 4);
}

// There are 25 names of one letter and ./c is held, so 24 adds get a name and the next one finds
// none.
TEST_F(WriteSourceTest, ANewRecordForWhichNoNameIsLeftIsNotSentAndIsNamedInTheLog)
{
    // Names of one letter: "b" to "z". The synchronizer still holds "./c" for a record sent in
    // a session cut short.
    m_notes->m_nMaxGUIDSize = 1;
    m_notes->m_pKnownIDs = std::make_unique<CIdentifierList>();
    m_notes->m_pKnownIDs->Add(u"./c"_qs);
    QStringList names;
    for (int n = 0; n < 24; ++n)
        names << write(1, note("pc-" + QByteArray::number(n), "Plan"));
    for (const QString& name : names)
        EXPECT_LE(name.size(), 3) << name.toStdString();
    // A set drops duplicates, so a size of 24 shows that no name was given twice.
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), 24);
    EXPECT_FALSE(names.contains(u"./c"_qs));

    // The record is answered as taken although no command is made for it; the log entry, which
    // contains the subject, is the sign that it did not reach the phone.
    std::int32_t result = 0;
    EXPECT_FALSE(write(1, note("pc-last", "Last"), &result).startsWith(u"./"_qs));
    EXPECT_EQ(result, kTaken);
    EXPECT_EQ(m_notes->m_OutgoingAddArray.GetSize(), 24);
    ASSERT_EQ(m_sink->log.size(), 1u);
    EXPECT_EQ(m_sink->log[0].title, u"This record could not be added to the phone."_qs);
    EXPECT_TRUE(m_sink->log[0].text.contains(u"Last"_qs)) << m_sink->log[0].text.toStdString();
    EXPECT_FALSE(m_sink->log[0].text2.isEmpty());

    // A change of a record the phone holds needs no name.
    write(2, note("301", "Changed"), &result);
    EXPECT_EQ(m_notes->m_OutgoingReplaceArray.GetSize(), 1);
}

// Answer 1 means that the action is turned down. In mode 2 that holds for a delete, in modes 3 and
// 4 for an add. In mode 1 an ordinary replace is sent, but one with 0x800 added to the action is
// not.
TEST_F(WriteSourceTest, TheSyncModeDecidesWhatIsSent)
{
    struct Case
    {
        std::int32_t mode;
        std::int16_t action;
        std::int32_t result;
    };
    // A slow two-way session sends Adds and Replaces and no Delete.
    const Case cases[] = {{2, 2, kTaken}, {2, 3, 1},         {2, 1, kTaken}, {3, 1, 1},
                          {4, 1, 1},      {1, 2 | 0x800, 1}, {1, 3, kTaken}};
    for (const Case& c : cases) {
        m_notes->m_nSyncMode = c.mode;
        std::int32_t result = 0;
        write(c.action, note("77", "Plan"), &result);
        EXPECT_EQ(result, c.result) << c.mode << " " << c.action;
    }
    // Of the two deletes in the table only the one in mode 1 became a command. It names the record
    // by the phone's identifier in the target, while an add puts the local name in the source.
    ASSERT_EQ(m_notes->m_OutgoingDeleteArray.GetSize(), 1);
    auto* del = dynamic_cast<syncml::CSMLDeleteObject*>(m_notes->m_OutgoingDeleteArray.GetAt(0));
    EXPECT_EQ(del->GetItems()->GetAt(0)->GetTargetLocURI(), u"77"_qs);
}

// Follows one note through the exchange: added under ./b, paired with the phone's 301, then asked
// for twice, before and after its status is known.
TEST_F(WriteSourceTest, ThePhonesAnswersComeBackAfterTheEndOfTheWrites)
{
    write(1, note("pc-1", "Plan"));
    m_answered.set();
    // This call without a stream ends the writes. It returns the failure code E_FAIL and leaves
    // the event set.
    EXPECT_EQ(m_application->WriteSource2(nullptr, nullptr, 16, 0, {}), std::int32_t(0x80004005u));
    EXPECT_TRUE(m_answered.isSet());

    // The phone's Map and Status for the Add.
    syncml::CSMLMapItemObject map;
    // The target is the name that write() was answered with, the source the phone's own
    // identifier. The list gets the address of this local object, which lives until the test ends.
    map.SetTargetLocURI(u"./b"_qs);
    map.SetSourceLocURI(u"301"_qs);
    m_notes->m_IncomingMapItemArray.Add(&map);
    m_answered.set();
    auto pairs = platform::createMemoryStream();
    EXPECT_EQ(m_application->UpdateSource2(nullptr, pairs.get(), kNotes, 0, {}), 0);
    syncmodel::CvStream pairReader(pairs.get());
    pairReader.Rewind();
    // The pairs are read as bare objects, without the container that contained() puts around a
    // note.
    pairReader.SetOption(syncmodel::VSF_BARE_OBJECTS, true);
    int read = 0;
    const auto pair = pairReader.ReadEntry(kNotes, &read);
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->GetUid()->GetValue(), u"./b"_qs);
    EXPECT_EQ(pair->GetData()->Find(u"X-VOSSA-CLIENTID"_qs)->GetValue(), u"301"_qs);

    auto asked = platform::createMemoryStream(contained("BEGIN:VNOTE\r\nUID:./b\r\nEND:VNOTE\r\n"));
    // No status has been filled in yet, so the first request is answered with 1. Once the entry
    // for ./b holds status 0 and the phone's identifier, the same request gives 0.
    EXPECT_EQ(m_application->UpdateSource2(nullptr, asked.get(), kNotes, 1, {}), 1);
    CEntryStatusObject* change = m_notes->m_EntryStatuses.FindByEntryKey(u"./b"_qs);
    ASSERT_NE(change, nullptr);
    change->m_hrStatus = 0;
    change->m_strEntryID = u"301"_qs;
    auto again = platform::createMemoryStream(contained("BEGIN:VNOTE\r\nUID:./b\r\nEND:VNOTE\r\n"));
    EXPECT_EQ(m_application->UpdateSource2(nullptr, again.get(), kNotes, 1, {}), 0);
    syncmodel::CvStream reader(again.get());
    reader.Rewind();
    const auto kept = reader.ReadEntry(kNotes, &read);
    ASSERT_TRUE(kept);
    // The request held only a UID; it comes back under the phone's identifier and with the subject
    // from the first write.
    EXPECT_EQ(kept->GetUid()->GetValue(), u"301"_qs);
    ASSERT_NE(kept->GetData()->Find(u"SUBJECT"_qs), nullptr);
    EXPECT_EQ(kept->GetData()->Find(u"SUBJECT"_qs)->GetValue(), u"Plan"_qs);
}

} // namespace
