// An entry's TZ and DAYLIGHT lines name the zone whose clock its times follow; the times reach the
// synchronizer on the PC's clock. Two sides that hold an entry at the same moments hold the same
// whatever zone lines each gives, in a run that pairs them afresh as much as in one that goes on
// from the last, and a moment that moved is a change whatever the zone lines say. A side keeps its
// own zone lines: the other side's never replace them.

#include "support/engines/recordingsink.h"
#include "synchfixture.h"

#include "support/pczone.h"
#include "support/printers.h"
#include "support/surroundings.h"

#include "syncapi/logtypes.h"

#include <optional>

using namespace platform;
using namespace support;
using namespace synchtest;
using syncmodel::CSynchSetup;

namespace {

// Zone lines as the sides give them in 2030: a phone names its zone's times, a PC store its
// offsets; a phone's line for each year, a line in local time, a phone without a zone, and New
// York's, another zone altogether.
const QStringList kSydneyByNames = {
    u"TZ:+10"_qs, u"DAYLIGHT:TRUE;+11;20291006T160000Z;20300406T160000Z;AEST;AEDT"_qs};
const QStringList kSydneyEachYear = {
    u"TZ:+10"_qs, u"DAYLIGHT:TRUE;+11;20291006T160000Z;20300406T160000Z;AEST;AEDT"_qs,
    u"DAYLIGHT:TRUE;+11;20301005T160000Z;20310405T160000Z;AEST;AEDT"_qs};
const QStringList kSydneyByOffsets = {
    u"TZ:+10"_qs, u"DAYLIGHT:TRUE;+11;20291006T160000Z;20300406T160000Z;+10;+11"_qs};
const QStringList kSydneyInLocalTime = {
    u"TZ:+10:00"_qs, u"DAYLIGHT:TRUE;+11:00;20301006T020000;20300407T030000;AEST;AEDT"_qs};
const QStringList kNoZone = {};
const QStringList kNewYork = {u"TZ:-05"_qs,
                              u"DAYLIGHT:TRUE;-04;20300310T070000Z;20301103T060000Z;EST;EDT"_qs};

const QStringList kMeeting = {u"SUMMARY:Review"_qs, u"DTSTART:20300115T100000"_qs,
                              u"DTEND:20300115T110000"_qs, u"AALARM:20300115T095000;;;"_qs};
/// In the hour that Sydney's clock repeats on 7 April 2030, and across the change.
const QStringList kAtTheChange = {u"SUMMARY:Early flight"_qs, u"DTSTART:20300407T023000"_qs,
                                  u"DTEND:20300407T033000"_qs};
/// A whole day: its days are the same on every clock.
const QStringList kHoliday = {u"SUMMARY:Holiday"_qs, u"DTSTART:20300407T000000"_qs,
                              u"DTEND:20300408T000000"_qs};

QStringList withZone(const QStringList& entry, const QStringList& zone)
{
    return zone + entry;
}

QStringList sorted(QStringList lines)
{
    lines.sort();
    return lines;
}

/// Appointments between MEMA on side 0 and MEMB on side 1.
void calendarOnly(CSynchSetup& setup)
{
    setup.SetDataTypeEnabled(syncmodel::kAppointments, 1);
    setup.SetApplicationKey(0, syncmodel::kAppointments, u"MEMA"_qs);
    setup.SetApplicationKey(1, syncmodel::kAppointments, u"MEMB"_qs);
}

} // namespace

class ZoneLinesTest : public SynchTest
{
protected:
    void SetUp() override
    {
        m_zone.emplace("Australia/Sydney");
        SynchTest::SetUp();
        writeProfile(calendarOnly);
    }

    void TearDown() override { m_zone.reset(); }

    /// A run, slow when `afresh`: each side then reports every entry whole, and the last run's
    /// pairs are not known.
    void run(bool afresh = false)
    {
        if (afresh)
            engine(u"MEMA"_qs).answers[u"CheckSource"_qs] = -2;
        auto synch = createSynch2();
        m_sink = ComponentPtr<RecordingSink>(new RecordingSink);
        ASSERT_EQ(synch->Init2(m_profile, 0, nullptr), 0);
        EXPECT_EQ(synch->Synchronise2(0, m_sink.get()), 0);
        synch->Term2();
        engine(u"MEMA"_qs).answers.erase(u"CheckSource"_qs);
    }

    /// The texts of the run's warnings that name an entry held differently on the two sides.
    QStringList namedDifferent() const
    {
        QStringList named;
        for (const LogRecord& record : m_sink->log) {
            if (record.type == kLogWrnUpd && record.text.contains(u"differently"_qs))
                named << record.text;
        }
        return named;
    }

    int writes(const QString& key) { return engine(key).count(u"WriteSource"_qs); }

    QStringList& only(const QString& key)
    {
        EXPECT_EQ(engine(key).store.size(), 1u);
        return engine(key).store.begin()->second;
    }

    std::optional<PcZone> m_zone;
    ComponentPtr<RecordingSink> m_sink;
};

TEST_F(ZoneLinesTest, APairMadeAfreshIsOneEntryWhateverZoneLinesCarryItsMoments)
{
    struct Case
    {
        const char* title;
        QStringList zero;
        QStringList one;
        /// What the warning names; empty when nothing is named.
        QString named;
    };
    QStringList movedEnd = kMeeting;
    movedEnd.replaceInStrings(u"DTEND:20300115T110000"_qs, u"DTEND:20300115T113000"_qs);
    const Case cases[] = {
        {"the phone's names and the PC's offsets",
         withZone(kMeeting, kSydneyByNames),
         withZone(kMeeting, kSydneyByOffsets),
         {}},
        {"a line for each year and one",
         withZone(kMeeting, kSydneyEachYear),
         withZone(kMeeting, kSydneyByOffsets),
         {}},
        {"a zone in local time and one in UTC",
         withZone(kMeeting, kSydneyInLocalTime),
         withZone(kMeeting, kSydneyByOffsets),
         {}},
        {"a side without zone lines",
         withZone(kMeeting, kNoZone),
         withZone(kMeeting, kSydneyByOffsets),
         {}},
        {"another zone altogether",
         withZone(kMeeting, kSydneyByNames),
         withZone(kMeeting, kNewYork),
         {}},
        {"at the change of clocks",
         withZone(kAtTheChange, kSydneyEachYear),
         withZone(kAtTheChange, kSydneyInLocalTime),
         {}},
        {"a whole day, which floats",
         withZone(kHoliday, kSydneyByNames),
         withZone(kHoliday, kNewYork),
         {}},
        {"an end that is another moment", withZone(movedEnd, kSydneyEachYear),
         withZone(kMeeting, kNewYork), u"holds DTEND differently"_qs},
        {"an end that is another moment, alike zones", withZone(movedEnd, kSydneyByOffsets),
         withZone(kMeeting, kSydneyByOffsets), u"holds DTEND differently"_qs},
    };
    int index = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.title);
        m_profile = scratchPath(u"afresh%1.qsf"_qs.arg(++index));
        engine(u"MEMA"_qs) = {};
        engine(u"MEMB"_qs) = {};
        writeProfile(calendarOnly);
        engine(u"MEMA"_qs).store = {{u"a1"_qs, test.zero}};
        engine(u"MEMB"_qs).store = {{u"b1"_qs, test.one}};
        run(true);
        const QStringList named = namedDifferent();
        if (test.named.isEmpty()) {
            EXPECT_TRUE(named.isEmpty()) << named.join(u'\n').toStdString();
        } else {
            ASSERT_EQ(named.size(), 1) << named.join(u'\n').toStdString();
            EXPECT_TRUE(named[0].contains(test.named)) << named[0].toStdString();
            EXPECT_FALSE(named[0].contains(u"TZ"_qs) || named[0].contains(u"DAYLIGHT"_qs))
                << named[0].toStdString();
        }
        // Each side keeps the entry as it held it, its own zone lines with it.
        EXPECT_EQ(writes(u"MEMA"_qs), 0);
        EXPECT_EQ(writes(u"MEMB"_qs), 0);
        EXPECT_EQ(sorted(only(u"MEMA"_qs)), sorted(test.zero));
        EXPECT_EQ(sorted(only(u"MEMB"_qs)), sorted(test.one));
    }
}

TEST_F(ZoneLinesTest, AfterTheFirstRunZoneLinesAloneCarryNothingAndAMovedMomentCarriesItsTime)
{
    engine(u"MEMA"_qs).store = {{u"a1"_qs, withZone(kMeeting, kSydneyByNames)}};
    run();
    ASSERT_EQ(sorted(only(u"MEMB"_qs)), sorted(withZone(kMeeting, kSydneyByNames)))
        << only(u"MEMB"_qs).join(u"|"_qs).toStdString();
    const int written[] = {writes(u"MEMA"_qs), writes(u"MEMB"_qs)};

    // Both sides name other zones for the same moments: nothing is carried, in a run that goes on
    // from the last or in one afresh.
    const struct
    {
        const char* title;
        bool afresh;
        QStringList zero;
        QStringList one;
    } zones[] = {
        {"from the last run", false, kSydneyInLocalTime, kNewYork},
        {"afresh", true, kNoZone, kSydneyByOffsets},
        {"from the last run again", false, kSydneyByNames, kNewYork},
    };
    for (const auto& step : zones) {
        SCOPED_TRACE(step.title);
        only(u"MEMA"_qs) = withZone(kMeeting, step.zero);
        only(u"MEMB"_qs) = withZone(kMeeting, step.one);
        run(step.afresh);
        EXPECT_TRUE(namedDifferent().isEmpty()) << namedDifferent().join(u'\n').toStdString();
        EXPECT_EQ(writes(u"MEMA"_qs), written[0]);
        EXPECT_EQ(writes(u"MEMB"_qs), written[1]);
    }

    // Side 0 moves the meeting an hour on: side 1 gets the new times and keeps its own zone.
    const QStringList moved = {u"SUMMARY:Review"_qs, u"DTSTART:20300115T110000"_qs,
                               u"DTEND:20300115T120000"_qs, u"AALARM:20300115T105000;;;"_qs};
    only(u"MEMA"_qs) = withZone(moved, kSydneyByNames);
    run();
    const QStringList there = only(u"MEMB"_qs);
    EXPECT_EQ(writes(u"MEMA"_qs), written[0]);
    EXPECT_EQ(writes(u"MEMB"_qs), written[1] + 1);
    EXPECT_EQ(sorted(there), sorted(withZone(moved, kNewYork))) << there.join(u'|').toStdString();
}
