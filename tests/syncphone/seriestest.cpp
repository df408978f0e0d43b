// The phone's series for a PC side that keeps single occurrences: read as the occurrences in the
// run's window, known by the series' identifier and their dates, changed and deleted with the
// series, and never rewritten on the phone for a change that the PC makes to one occurrence.

#include "sync/duzezudaruzi/phoneapp/synchapp2.h"
#include "sync/duzezudaruzi/server/session/enginesession.h"

#include "syncml/objects/itemobject.h"

#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/vobject/data.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/objectcodes.h"
#include "syncmodel/vobject/stream.h"

#include "platform/event.h"
#include "platform/storage/memorystream.h"

#include "support/engines/recordingsink.h"
#include "support/printers.h"

#include <gtest/gtest.h>

#include <QMap>

#include <algorithm>

using namespace duzezudaruzi;
using syncmodel::CEntry;

namespace {

constexpr std::int16_t kAppointments = 0;
constexpr std::uint16_t kVCalendarStore = 0x1;
constexpr std::uint16_t kOrganizerTypes = 11;
// WriteSource2 gives this answer when a change has become a command for the phone; a change that
// stays on the PC is answered with kSynchApp2ChangeKept.
constexpr std::int32_t kTaken = 3;

// Passed to ReadSource2 as its action. The tests read kAll before the narrower selections; know()
// uses a further value, 4, to hand identifiers over.
enum Selector : std::int16_t { kAll = 0, kAdded = 1, kReplaced = 2, kDeleted = 3 };

/// Mondays from 4 January 2027, six of them, two left out.
const QByteArray kStandup = "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\n"
                            "SUMMARY:Standup\r\nDTSTART:20270104T090000\r\n"
                            "DTEND:20270104T093000\r\nRRULE:W1 MO #6\r\n"
                            "EXDATE:20270111T090000;20270125T090000\r\n"
                            "END:VEVENT\r\nEND:VCALENDAR\r\n";

/// The occurrences of the standup in a window from 1 January to 1 March.
const QStringList kStandupDays{u"1 20270104"_qs, u"1 20270118"_qs, u"1 20270201"_qs,
                               u"1 20270208"_qs};

// One calendar session without a phone: receive() puts items straight into the session's incoming
// lists, read() fetches what the synchronizer would get, and write() sends a change the other way,
// to be looked for in the outgoing lists. A test calls start() first, since SetUp() leaves the
// application unbound.
class SeriesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto calendar = std::make_unique<CSMLSyncSession>();
        calendar->m_wDataType = kVCalendarStore;
        calendar->m_nSyncMode = 1;
        // The pointer is taken before the move, which leaves calendar empty.
        m_calendar = calendar.get();
        m_session.AddSyncSession(std::move(calendar));
        m_ready.set();
    }

    // Runs while the session and the sink still exist. After the test with several PC sides it
    // meets an application that was created but never started.
    void TearDown() override { m_application->Term2(nullptr); }

    /// The run's settings as the synchronizer hands them over: the window, the PC side's
    /// application and the types that travel as single occurrences.
    void start(std::uint16_t expanded, const QString& pcApplication = u"ORG50"_qs)
    {
        // The settings must be in the stream before Init2 gets it. Key 0 names the phone's side
        // and key 1 the PC's.
        editSettings([&](syncmodel::CSynchSetup& settings) {
            settings.SetApplicationKeys(0, 0xFF, u"SYNCML"_qs);
            settings.SetApplicationKeys(1, 0xFF, pcApplication);
            settings.SetExpandRepeatMask(expanded);
            settings.SetStartTimeText(kAppointments, u"20270101T000000"_qs);
            settings.SetEndTimeText(kAppointments, u"20270301T000000"_qs);
        });
        m_application->BindEngineSession(&m_session, 1, nullptr);
        m_application->Init2(m_sink.get(), m_settings.get(), nullptr);
    }

    // Loads, changes and saves the whole set, so that values written earlier survive. On the first
    // call the stream is still empty and Load finds nothing in it.
    template<typename Change>
    void editSettings(Change change)
    {
        syncmodel::CSynchSetup settings;
        settings.Load(m_settings.get());
        change(settings);
        settings.Save(m_settings.get());
    }

    // The list takes a bare pointer, so m_items keeps the item alive for the rest of the test,
    // even after the list is emptied. Moving the unique_ptr into the vector does not move the item
    // itself.
    void receive(CBorrowedObjectArray& list, const QString& uid, const QByteArray& data)
    {
        auto item = std::make_unique<syncml::CSMLItemObject>();
        item->SetSourceLocURI(uid);
        item->SetData(syncmodel::CByteStream(data.constData(), int(data.size())));
        item->SetDataTypeTag(8);
        list.Add(item.get());
        m_items.push_back(std::move(item));
    }

    // Tells the application which records the synchronizer holds from earlier runs: one container
    // with a bare UID record for each identifier. A failed assertion returns from this helper
    // only, and the test goes on.
    void know(const QStringList& uids)
    {
        QString records;
        for (const QString& uid : uids)
            records += u"BEGIN:VEVENT\r\nUID:"_qs + uid + u"\r\nEND:VEVENT\r\n"_qs;
        auto stream = platform::createMemoryStream();
        syncmodel::CvStream writer(stream.get());
        const std::int32_t container = syncmodel::GetContainerKind(kAppointments);
        writer.WriteBegin(container);
        syncmodel::CvWriteRequest body;
        body.prefix = records;
        writer.WriteValue(body);
        writer.WriteEnd(container);
        writer.Rewind();
        ASSERT_EQ(m_application->ReadSource2(nullptr, stream.get(), kAppointments, 4, {}), 0);
    }

    /// The records of a read: their UIDs, and the properties of each by its UID.
    QStringList read(Selector selector)
    {
        auto stream = platform::createMemoryStream();
        EXPECT_EQ(m_application->ReadSource2(nullptr, stream.get(), kAppointments, selector, {}),
                  0);
        syncmodel::CvStream reader(stream.get());
        reader.Rewind();
        QStringList uids;
        // m_read describes only the latest read; without this, a UID met in two reads would
        // collect the properties of both.
        m_read.clear();
        int status = 0;
        while (std::unique_ptr<CEntry> entry = reader.ReadEntry(kAppointments, &status)) {
            const QString uid = entry->GetUid()->GetValue();
            uids << uid;
            for (int i = 0; i < entry->GetData()->GetCount(); ++i) {
                const auto* property = entry->GetData()->GetAt(i);
                m_read[uid] << property->GetName() + u':' + property->GetValue();
            }
        }
        return uids;
    }

    /// The synchronizer's change of a record for the phone, and the answer to it.
    std::int32_t write(std::int16_t action, const QString& uid)
    {
        // The same record serves a change and a deletion. It moves the occurrence of 18 January
        // from 09:00 to 10:00.
        const QString record = u"BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nUID:"_qs + uid
                               + u"\r\nSUMMARY:Standup moved\r\nDTSTART:20270118T100000\r\n"
                                 "DTEND:20270118T103000\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"_qs;
        auto stream = platform::createMemoryStream(record.toUtf8());
        return m_application->WriteSource2(nullptr, stream.get(), kAppointments, action, {});
    }

    int keptOccurrenceWarnings() const
    {
        return int(std::count_if(m_sink->log.begin(), m_sink->log.end(), [](const auto& record) {
            return record.type == 9 && record.title == u"A change of one occurrence kept on the PC";
        }));
    }

    platform::NamedEvent m_ready{u"Kavrel.Quenlo.SyncML.ReadSource2.Event"_qs};
    // Shared by the tests and the application, so what editSettings() saves after Init2 can still
    // take effect.
    platform::ComponentPtr<platform::IStream> m_settings = platform::createMemoryStream();
    CSMLEngineSession m_session;
    CSMLSyncSession* m_calendar = nullptr;
    std::vector<std::unique_ptr<syncml::CSMLItemObject>> m_items;
    QMap<QString, QStringList> m_read;
    platform::ComponentPtr<support::RecordingSink> m_sink{new support::RecordingSink};
    platform::ComponentPtr<CSynchApp2> m_application{new CSynchApp2};
};

// Each occurrence becomes a record of its own: the UID is the series' identifier, a space and the
// date, the times move to that day, and RRULE and EXDATE are gone. Six Mondays less 11 and 25
// January leave four.
TEST_F(SeriesTest, ASeriesIsReadAsItsOccurrencesInTheWindowWhenThePcSideKeepsSingleOnes)
{
    start(kOrganizerTypes);
    receive(m_calendar->m_IncomingReplaceArray, u"1"_qs, kStandup);
    EXPECT_EQ(read(kAll), kStandupDays);
    EXPECT_EQ(m_read[u"1 20270118"_qs],
              (QStringList{u"SUMMARY:Standup"_qs, u"DTSTART:20270118T090000"_qs,
                           u"DTEND:20270118T093000"_qs}));
}

// The mask alone does not decide: with the same mask ORG50 gets occurrences, while OUTLOOK2 and
// NOTES50 get the series with its rule. Without the mask ORG50 gets the series too.
TEST_F(SeriesTest, ASeriesStaysWholeForAPcSideThatKeepsSeries)
{
    // Lotus Notes asks for events as occurrences, but keeps their series.
    const std::pair<std::uint16_t, QString> sides[] = {
        {0, u"ORG50"_qs}, {kOrganizerTypes, u"OUTLOOK2"_qs}, {kOrganizerTypes, u"NOTES50"_qs}};
    for (const auto& [expanded, application] : sides) {
        start(expanded, application);
        receive(m_calendar->m_IncomingReplaceArray, u"1"_qs, kStandup);
        EXPECT_EQ(read(kAll), (QStringList{u"1"_qs})) << application.toStdString();
        EXPECT_TRUE(m_read[u"1"_qs].contains(u"RRULE:W1 MO #6"_qs))
            << m_read[u"1"_qs].join(u' ').toStdString();
        m_application->Term2(nullptr);
        m_application = platform::ComponentPtr<CSynchApp2>(new CSynchApp2);
        // The session is kept from one side to the next, so the series must be taken out before it
        // is received again.
        m_calendar->m_IncomingReplaceArray.RemoveAll();
    }
}

// The application has to look at the mask when it reads, not keep the one that it saw in Init2.
TEST_F(SeriesTest, ThePcSidesEngineMayClaimSingleOccurrencesAfterThePhoneSideStarted)
{
    start(0);
    // The synchronizer starts the PC side's engine after this one, on the same settings.
    editSettings(
        [](syncmodel::CSynchSetup& settings) { settings.AddExpandRepeatMask(kOrganizerTypes); });
    receive(m_calendar->m_IncomingReplaceArray, u"1"_qs, kStandup);
    EXPECT_EQ(read(kAll), kStandupDays);
}

// Leaving out 18 January too leaves three of the six Mondays. Only that day is reported as
// deleted: 28 December is known as well, but lies before the window, so its absence from the
// window says nothing about the series. The three that remain appear in the full read and are
// neither added nor replaced.
TEST_F(SeriesTest, AReplacedSeriesLosesTheOccurrencesThatItNoLongerHasInTheWindow)
{
    start(kOrganizerTypes);
    // Known from an earlier run, one of them from before today's window.
    know(QStringList{u"1 20261228"_qs} + kStandupDays);
    // Only occurrences were made known, yet the bare identifier of the series counts as known too.
    EXPECT_TRUE(m_calendar->IsKnownID(u"1"_qs)) << "the phone's change of the series is taken";
    QByteArray fewer = kStandup;
    fewer.replace("20270125T090000", "20270125T090000;20270118T090000");
    receive(m_calendar->m_IncomingReplaceArray, u"1"_qs, fewer);

    EXPECT_EQ(read(kAll), (QStringList{u"1 20270104"_qs, u"1 20270201"_qs, u"1 20270208"_qs}));
    EXPECT_TRUE(read(kAdded).isEmpty());
    EXPECT_TRUE(read(kReplaced).isEmpty());
    EXPECT_EQ(read(kDeleted), (QStringList{u"1 20270118"_qs}));
}

// Here the window does not limit the result: with the series gone, 28 December is deleted along
// with the four days inside the window. The item needs no data, only the identifier.
TEST_F(SeriesTest, ADeletedSeriesTakesEveryKnownOccurrenceWithIt)
{
    start(kOrganizerTypes);
    know(QStringList{u"1 20261228"_qs} + kStandupDays);
    receive(m_calendar->m_IncomingDeleteArray, u"1"_qs, {});
    read(kAll);
    EXPECT_EQ(read(kDeleted), QStringList{u"1 20261228"_qs} + kStandupDays);
}

TEST_F(SeriesTest, ANewSeriesIsAddedAsItsOccurrencesAndAKnownOneIsNotAddedAgain)
{
    start(kOrganizerTypes);
    know(kStandupDays);
    receive(m_calendar->m_IncomingAddArray, u"1"_qs, kStandup);
    QByteArray other = kStandup;
    // Three Mondays are 4, 11 and 18 January; EXDATE leaves out the 11th, so two occurrences
    // remain.
    other.replace("#6", "#3");
    receive(m_calendar->m_IncomingAddArray, u"2"_qs, other);
    read(kAll);
    EXPECT_EQ(read(kAdded), (QStringList{u"2 20270104"_qs, u"2 20270118"_qs}));
}

// The item has neither a start nor a rule, so the days cannot be worked out from it; they come
// from the known identifiers. The records carry the summary alone and therefore leave the times of
// each occurrence as they are.
TEST_F(SeriesTest, FieldsOfASeriesChangeEveryKnownOccurrenceOnItsOwnDay)
{
    start(kOrganizerTypes);
    know(kStandupDays);
    receive(m_calendar->m_IncomingFieldLevelReplaceArray, u"1"_qs,
            "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nSUMMARY:Daily standup\r\n"
            "END:VEVENT\r\nEND:VCALENDAR\r\n");
    read(kAll);
    read(kAdded);
    EXPECT_EQ(read(kReplaced), kStandupDays);
    for (const QString& uid : kStandupDays)
        EXPECT_EQ(m_read[uid], QStringList{u"SUMMARY:Daily standup"_qs}) << uid.toStdString();
}

// Neither a change nor a deletion of one day becomes a command; each is answered as kept and
// logged once.
TEST_F(SeriesTest, AChangeOfOneOccurrenceOnThePcStaysThereWithAWarning)
{
    start(kOrganizerTypes);
    EXPECT_EQ(write(2, u"1 20270118"_qs), kSynchApp2ChangeKept);
    EXPECT_EQ(write(3, u"1 20270118"_qs), kSynchApp2ChangeKept);
    EXPECT_EQ(m_calendar->m_OutgoingReplaceArray.GetSize(), 0);
    EXPECT_EQ(m_calendar->m_OutgoingDeleteArray.GetSize(), 0);
    EXPECT_EQ(keptOccurrenceWarnings(), 2);

    // The series itself goes to the phone.
    EXPECT_EQ(write(3, u"1"_qs), kTaken);
    EXPECT_EQ(m_calendar->m_OutgoingDeleteArray.GetSize(), 1);
    EXPECT_EQ(keptOccurrenceWarnings(), 2);
}

// With no types expanded, the identifier that was held back above is taken for one of the phone's
// own, and its deletion is sent.
TEST_F(SeriesTest, APhonesIdentifierThatLooksLikeAnOccurrenceIsWrittenForAPcSideOfSeries)
{
    start(0);
    EXPECT_EQ(write(3, u"1 20270118"_qs), kTaken);
    EXPECT_EQ(m_calendar->m_OutgoingDeleteArray.GetSize(), 1);
    EXPECT_EQ(keptOccurrenceWarnings(), 0);
}

} // namespace
