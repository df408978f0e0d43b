/*
 * Checks which appointment is named when two share time, first on the bare index and then through
 * whole synchronisation runs. The index is asked for the lowest numbered place whose span meets a
 * given one. The run test fills the store of the MEMA engine, synchronises it with MEMB and reads
 * the overlaps from a sink that records the log. Its second run builds on what the first one left
 * behind, so their order matters.
 */
#include "support/engines/recordingsink.h"
#include "synchfixture.h"

#include "sync/synch/shadow/timeindex.h"

#include "syncapi/logtypes.h"

using namespace platform;
using namespace support;
using namespace synchtest;

namespace {

// The first line that begins with SUMMARY: wins, and its 8-character prefix is cut off. A text
// without such a line gives an empty string.
QString summaryOf(const QString& text)
{
    for (const QString& line : text.split(u"\r\n"_qs)) {
        if (line.startsWith(u"SUMMARY:"))
            return line.mid(8);
    }
    return {};
}

/// "stored|other" by summary for each overlap logged.
QStringList overlaps(const RecordingSink& sink)
{
    QStringList found;
    for (const LogRecord& record : sink.log) {
        if (record.type == kLogOvr)
            found << summaryOf(record.text) + u'|' + summaryOf(record.text2);
    }
    return found;
}

} // namespace

TEST(TimeIndex, GivesTheFirstPlaceInListOrderThatSharesTime)
{
    synch::CTimeIndex index;
    index.Reset(6);
    index.Set(0, u"20300101T110000"_qs, u"20300101T120000"_qs);
    index.Set(1, u"20300102"_qs, u"20300102"_qs);
    index.Set(2, u"20300101T103000Z"_qs, u"20300101T113000Z"_qs);
    index.Set(3, u"20300101T100000"_qs, u"20300101T180000"_qs);
    // Place 4 is left unset after Reset(6) until it is filled further down.
    index.Set(5, u"20300101T090000"_qs, u"20300101T100000"_qs);

    const struct
    {
        const char16_t* start;
        const char16_t* end;
        int first;
    } cases[] = {
        {u"20300101T100000", u"20300101T110000", 2}, // ends where place 0 starts
        {u"20300101T113000", u"20300101T114500", 0},
        {u"20300101T180000", u"20300101T190000", -1},
        {u"20300101T000000", u"20300101T090000", -1},
        {u"20300101T235959", u"20300102T000001", 1}, // "20300102" sorts before any time that day
        {u"20300101T093000", u"20300101T094500", 5},
    };
    for (const auto& test : cases)
        EXPECT_EQ(index.FirstOverlap(QString::fromUtf16(test.start), QString::fromUtf16(test.end)),
                  test.first)
            << QString::fromUtf16(test.start).toStdString();

    // Between 10:00 and 11:00 place 2 was the first match; with it cleared, place 3 (10:00 to
    // 18:00) follows. Filling place 4 changes nothing while the lower place 3 still matches.
    index.Clear(2);
    EXPECT_EQ(index.FirstOverlap(u"20300101T100000"_qs, u"20300101T110000"_qs), 3);
    index.Set(4, u"20300101T100000"_qs, u"20300101T103000"_qs);
    EXPECT_EQ(index.FirstOverlap(u"20300101T100000"_qs, u"20300101T110000"_qs), 3);
    index.Clear(3);
    EXPECT_EQ(index.FirstOverlap(u"20300101T100000"_qs, u"20300101T110000"_qs), 4);
}

class OverlapTest : public SynchTest
{
protected:
    void SetUp() override
    {
        SynchTest::SetUp();
        writeProfile([](syncmodel::CSynchSetup& setup) {
            setup.SetDataTypeEnabled(syncmodel::kAppointments, 1);
            setup.SetApplicationKey(0, syncmodel::kAppointments, u"MEMA"_qs);
            setup.SetApplicationKey(1, syncmodel::kAppointments, u"MEMB"_qs);
        });
    }

    // Each run gets a sink of its own, so the log holds no overlaps of an earlier run. The checks
    // are EXPECT_EQ because the ASSERT macros need a function that returns void.
    ComponentPtr<RecordingSink> run()
    {
        auto synch = createSynch2();
        auto sink = ComponentPtr<RecordingSink>(new RecordingSink);
        EXPECT_EQ(synch->Init2(m_profile, 0, nullptr), 0);
        EXPECT_EQ(synch->Synchronise2(0, sink.get()), 0);
        synch->Term2();
        return sink;
    }
};

TEST_F(OverlapTest, AStoredAppointmentIsLoggedWithTheFirstUnchangedOneItMeets)
{
    // Day (08:00 to 17:00) meets both Lunch and Morning, but is logged only with the first of them
    // in the list.
    engine(u"MEMA"_qs).store = {
        {u"a1"_qs,
         {u"SUMMARY:Lunch"_qs, u"DTSTART:20300101T120000"_qs, u"DTEND:20300101T130000"_qs}},
        {u"a2"_qs,
         {u"SUMMARY:Morning"_qs, u"DTSTART:20300101T090000"_qs, u"DTEND:20300101T110000"_qs}},
        {u"a3"_qs,
         {u"SUMMARY:Day"_qs, u"DTSTART:20300101T080000"_qs, u"DTEND:20300101T170000"_qs}}};
    // What was stored earlier in the same run counts as unchanged once it is committed.
    EXPECT_EQ(overlaps(*run().get()), (QStringList{u"Day|Lunch"_qs}));

    auto& mine = engine(u"MEMA"_qs).store;
    mine[u"b1"_qs] = {u"SUMMARY:Call"_qs, u"DTSTART:20300101T103000"_qs,
                      u"DTEND:20300101T113000"_qs};
    // Next begins at 17:00, just when Day ends, so it overlaps nothing.
    mine[u"b2"_qs] = {u"SUMMARY:Next"_qs, u"DTSTART:20300101T170000"_qs,
                      u"DTEND:20300101T180000"_qs};
    // 12:00 lies within both Lunch and Day, but EXDATE takes out that very time, and no overlap is
    // expected.
    mine[u"b3"_qs] = {u"SUMMARY:Skipped"_qs, u"DTSTART:20300101T120000"_qs,
                      u"DTEND:20300101T123000"_qs, u"RRULE:D1 #2"_qs, u"EXDATE:20300101T120000"_qs};
    // "Morning" comes before "Day" in the list, and both share the call's time.
    EXPECT_EQ(overlaps(*run().get()), (QStringList{u"Call|Morning"_qs}));
}
