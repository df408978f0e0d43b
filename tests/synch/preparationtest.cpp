/*
 * Checks how a run prepares entries on their way to the other side: moving old dates, filling in
 * due dates, leaving entries out, marking them private and working out cut-off dates. A test
 * writes a profile, usually fills the store of the MEMA engine, calls run() and then looks at the
 * copies in MEMB, at the recorded warnings or at the profile read back. The sink and the noted
 * days belong to the last run only, while the stores live on between the runs of one test.
 */
#include "support/engines/recordingsink.h"
#include "synchfixture.h"

#include "syncapi/logtypes.h"
#include "syncmodel/setup/synchsetupblock.h"

#include "platform/storage/memorystream.h"

#include <QDate>

#include <cstring>
#include <functional>

using namespace platform;
using namespace support;
using namespace synchtest;
using syncmodel::CSynchSetup;
using syncmodel::SynchSetupBlock;

namespace {

constexpr std::uint16_t kMoveOldRepeats = 0x1000;
constexpr std::uint16_t kTodoBothDates = 0x0002;

// Side 0 is MEMA and side 1 is MEMB, so entries put into the MEMA store are looked for in MEMB
// after a run.
void typeBetweenTestEngines(CSynchSetup& setup, int type)
{
    setup.SetDataTypeEnabled(type, 1);
    setup.SetApplicationKey(0, type, u"MEMA"_qs);
    setup.SetApplicationKey(1, type, u"MEMB"_qs);
}

/// Changes fields of the main settings that have no setter of their own, as a stored block.
void editBlock(CSynchSetup& setup, const std::function<void(SynchSetupBlock&)>& edit)
{
    // The edit works on a copy of the block, whose raw bytes are then loaded back whole, so fields
    // the edit leaves alone keep their values.
    SynchSetupBlock block = setup.block();
    edit(block);
    auto edited =
        createMemoryStream(QByteArray(reinterpret_cast<const char*>(&block), sizeof block));
    ASSERT_GE(setup.Load(edited.get()), 0);
    setup.SetModified();
}

void storeText(syncmodel::DateText& field, const QString& text)
{
    // Zeroing the whole field first keeps the tail of a longer earlier text from showing behind a
    // shorter one, and lets an empty text clear the field. The copy takes its length from the
    // text, which must fit the field.
    std::memset(field, 0, sizeof field);
    std::memcpy(field, text.utf16(), text.size() * sizeof(char16_t));
}

/// Monday to Friday, 09:00 to 17:00, and what becomes of appointments outside that time.
void setWorkingWeek(CSynchSetup& setup, std::int16_t entriesWorkHours)
{
    editBlock(setup, [&](SynchSetupBlock& block) {
        for (int day = 0; day < 7; ++day)
            block.workDays[day] = day < 5 ? 1 : 0;
        // The tests apply these hours to days in 2030, so the time of day counts and not the date
        // in front of it.
        storeText(block.workHoursStart, u"20000101T090000"_qs);
        storeText(block.workHoursEnd, u"20000101T170000"_qs);
        block.entriesWorkHours = entriesWorkHours;
    });
}

QString daysBefore(const QDate& day, int days)
{
    return day.addDays(-days).toString(u"yyyyMMdd'T000000'"_qs);
}

} // namespace

class PreparationTest : public SynchTest
{
protected:
    // Notes the date before and after the run for daysAgo(). The new sink drops the log of the
    // previous run, so recordWarnings() needs a run before it.
    void run()
    {
        m_runDays = {QDate::currentDate()};
        auto synch = createSynch2();
        m_sink = ComponentPtr<RecordingSink>(new RecordingSink);
        ASSERT_EQ(synch->Init2(m_profile, 0, nullptr), 0);
        ASSERT_EQ(synch->Synchronise2(0, m_sink.get()), 0);
        synch->Term2();
        m_runDays << QDate::currentDate();
    }

    /// The warnings about records of the last run, each of its text.
    QStringList recordWarnings() const
    {
        QStringList texts;
        for (const LogRecord& record : m_sink->log) {
            if (record.type == kLogWrnUpd)
                texts << record.text;
        }
        return texts;
    }

    ComponentPtr<RecordingSink> m_sink;

    /// The date some days before the day of the last run, which may have passed midnight.
    QStringList daysAgo(int days) const
    {
        // Usually both dates are the same. A run that lasts from 10 to 11 March 2030 gives 8 and 9
        // February for 30 days, so callers test with contains().
        QStringList dates;
        for (const QDate& day : m_runDays)
            dates << daysBefore(day, days);
        return dates;
    }

    QList<QDate> m_runDays;

    /// The other side's copy of the one entry whose SUMMARY is given.
    QStringList copyOf(const QString& summary)
    {
        // The whole line has to match, so "Monday" does not find "Monday start". An empty list
        // means that the entry did not cross.
        for (const auto& [uid, lines] : engine(u"MEMB"_qs).store) {
            if (lines.contains(u"SUMMARY:"_qs + summary))
                return lines;
        }
        return {};
    }
};

TEST_F(PreparationTest, OldRepeatingEntriesMoveIntoTheFirstYearKeepingTheirSpans)
{
    writeProfile([](CSynchSetup& setup) {
        typeBetweenTestEngines(setup, syncmodel::kAppointments);
        // The window opens in 2025, the year the old entries move into. Month, day and time stay,
        // so 10 March 2019 becomes 10 March 2025.
        setup.SetMinStartTime(u"20250101T000000"_qs);
        setup.ModifyRunFlags(0, kMoveOldRepeats, 0);
    });
    engine(u"MEMA"_qs).store = {
        {u"a1"_qs,
         {u"SUMMARY:Weekly"_qs, u"DTSTART:20190310T100000"_qs, u"DTEND:20190310T110000"_qs,
          u"RRULE:W1 SU #0"_qs, u"AALARM:20250101T090000;;;"_qs}},
        {u"a2"_qs, {u"SUMMARY:Leap"_qs, u"DTSTART:20160229T080000"_qs, u"RRULE:YM1 2 #0"_qs}},
        {u"a3"_qs, {u"SUMMARY:Once"_qs, u"DTSTART:20190310T100000"_qs}}};
    run();

    const QStringList weekly = copyOf(u"Weekly"_qs);
    EXPECT_TRUE(weekly.contains(u"DTSTART:20250310T100000"_qs)) << weekly.join(u'|').toStdString();
    EXPECT_TRUE(weekly.contains(u"DTEND:20250310T110000"_qs)) << weekly.join(u'|').toStdString();
    // The alarm already lies in 2025 and has to stay put while start and end move by six years.
    EXPECT_TRUE(weekly.contains(u"AALARM:20250101T090000;;;"_qs))
        << weekly.join(u'|').toStdString();
    const QStringList leap = copyOf(u"Leap"_qs);
    // 2025 has no 29 February, so the entry falls back to the 28th.
    EXPECT_TRUE(leap.contains(u"DTSTART:20250228T080000"_qs)) << leap.join(u'|').toStdString();
    // Not repeating: it stays where it is, and outside the window.
    EXPECT_TRUE(copyOf(u"Once"_qs).isEmpty());
}

TEST_F(PreparationTest, ARepeatingToDoWithoutAStartMovesByItsDueDate)
{
    writeProfile([](CSynchSetup& setup) {
        typeBetweenTestEngines(setup, syncmodel::kToDos);
        setup.SetMinStartTime(u"20240101T000000"_qs);
        setup.ModifyRunFlags(0, kMoveOldRepeats, 0);
    });
    // With no DTSTART to go by, the due date is moved itself: 1 June 2018 becomes 1 June 2024, in
    // the year the window opens.
    engine(u"MEMA"_qs).store = {
        {u"t1"_qs, {u"SUMMARY:Report"_qs, u"DUE:20180601T120000"_qs, u"RRULE:D1 #0"_qs}}};
    run();
    const QStringList report = copyOf(u"Report"_qs);
    EXPECT_TRUE(report.contains(u"DUE:20240601T120000"_qs)) << report.join(u'|').toStdString();
}

TEST_F(PreparationTest, AToDoThatOnlyBeginsGoesAcrossDueAtItsStartNamedWhereTheDueIsCarried)
{
    writeProfile([](CSynchSetup& setup) {
        typeBetweenTestEngines(setup, syncmodel::kToDos);
        setup.ModifyRunFlags(0, kTodoBothDates, 0);
    });
    // The first begins without a due date, the second is due without a start, and the third has
    // both. Just the first may be named in a warning.
    engine(u"MEMA"_qs).store = {
        {u"t1"_qs, {u"SUMMARY:Water the plants"_qs, u"DTSTART:20300311T143000"_qs}},
        {u"t2"_qs, {u"SUMMARY:Pay the rent"_qs, u"DUE:20300312T120000"_qs}},
        {u"t3"_qs,
         {u"SUMMARY:Paint the fence"_qs, u"DTSTART:20300312T090000"_qs,
          u"DUE:20300314T170000"_qs}}};
    run();
    const QStringList plants = copyOf(u"Water the plants"_qs);
    EXPECT_TRUE(plants.contains(u"DUE:20300311T143000"_qs)) << plants.join(u'|').toStdString();
    EXPECT_TRUE(plants.contains(u"DTSTART:20300311T143000"_qs)) << plants.join(u'|').toStdString();
    // Only the to-do whose due date the run made is named; one only due gets its due as its
    // start, which says nothing more.
    const QStringList named = recordWarnings();
    ASSERT_EQ(named.size(), 1) << named.join(u'\n').toStdString();
    EXPECT_TRUE(named.first().startsWith(u"\"Water the plants\" begins and has no due date: "_qs))
        << named.first().toStdString();

    run();
    EXPECT_TRUE(recordWarnings().isEmpty()) << "a run that carries nothing names nothing";

    // A new summary leaves the due date where it was; a new start moves it, and is named again.
    engine(u"MEMA"_qs).store[u"t1"_qs] = {u"SUMMARY:Water the garden"_qs,
                                          u"DTSTART:20300311T143000"_qs};
    run();
    EXPECT_TRUE(recordWarnings().isEmpty()) << recordWarnings().join(u'\n').toStdString();
    // The entry again comes without a DUE, so the due date has to follow the new start, from 11
    // March 14:30 to 13 March 10:15.
    engine(u"MEMA"_qs).store[u"t1"_qs] = {u"SUMMARY:Water the garden"_qs,
                                          u"DTSTART:20300313T101500"_qs};
    run();
    EXPECT_EQ(recordWarnings().size(), 1);
    const QStringList moved = copyOf(u"Water the garden"_qs);
    EXPECT_TRUE(moved.contains(u"DUE:20300313T101500"_qs)) << moved.join(u'|').toStdString();
}

TEST_F(PreparationTest, AppointmentsOutsideWorkingHoursBecomePrivate)
{
    writeProfile([](CSynchSetup& setup) {
        typeBetweenTestEngines(setup, syncmodel::kAppointments);
        setWorkingWeek(setup, 1);
    });
    // None of these entries has an end, so the start decides. Working hours include 09:00 but not
    // 17:00, and the CLASS:PUBLIC of Friday night has to give way to private.
    engine(u"MEMA"_qs).store = {
        {u"a1"_qs, {u"SUMMARY:Saturday"_qs, u"DTSTART:20300309T100000"_qs}},
        {u"a2"_qs, {u"SUMMARY:Monday start"_qs, u"DTSTART:20300311T090000"_qs}},
        {u"a3"_qs, {u"SUMMARY:Monday end"_qs, u"DTSTART:20300311T170000"_qs}},
        {u"a4"_qs,
         {u"SUMMARY:Friday night"_qs, u"DTSTART:20300315T220000"_qs, u"CLASS:PUBLIC"_qs}}};
    run();
    EXPECT_TRUE(copyOf(u"Saturday"_qs).contains(u"CLASS:PRIVATE"_qs));
    EXPECT_FALSE(copyOf(u"Monday start"_qs).join(u'|').contains(u"CLASS"_qs));
    EXPECT_TRUE(copyOf(u"Monday end"_qs).contains(u"CLASS:PRIVATE"_qs));
    EXPECT_TRUE(copyOf(u"Friday night"_qs).contains(u"CLASS:PRIVATE"_qs));
}

TEST_F(PreparationTest, OnlyAppointmentsWithinWorkingHoursTakePartWhenTheProfileAsks)
{
    writeProfile([](CSynchSetup& setup) {
        typeBetweenTestEngines(setup, syncmodel::kAppointments);
        setWorkingWeek(setup, 2);
    });
    // With setting 2 an entry outside the working week is left out instead of being marked
    // private: Saturday stays behind, Monday at 10:00 crosses.
    engine(u"MEMA"_qs).store = {{u"a1"_qs, {u"SUMMARY:Saturday"_qs, u"DTSTART:20300309T100000"_qs}},
                                {u"a2"_qs, {u"SUMMARY:Monday"_qs, u"DTSTART:20300311T100000"_qs}}};
    run();
    EXPECT_TRUE(copyOf(u"Saturday"_qs).isEmpty());
    EXPECT_FALSE(copyOf(u"Monday"_qs).isEmpty());
}

/// Working days without working hours: every time of those days is within them, for the
/// appointments that take part (setting 2) and for those marked private (setting 1).
class WorkingDaysWithoutHours : public PreparationTest,
                                public testing::WithParamInterface<std::int16_t>
{
};

TEST_P(WorkingDaysWithoutHours, KeepEveryTimeOfThoseDays)
{
    writeProfile([](CSynchSetup& setup) {
        typeBetweenTestEngines(setup, syncmodel::kAppointments);
        setWorkingWeek(setup, GetParam());
        // This edit has to follow setWorkingWeek(), which writes 09:00 and 17:00 into the fields
        // emptied here.
        editBlock(setup, [](SynchSetupBlock& block) {
            storeText(block.workHoursStart, QString());
            storeText(block.workHoursEnd, QString());
        });
    });
    // 00:00:00 and 23:59:59 are the first and last second of Monday. Both lie outside 09:00 to
    // 17:00, so hours left in force would show.
    engine(u"MEMA"_qs).store = {
        {u"a1"_qs, {u"SUMMARY:Saturday"_qs, u"DTSTART:20300309T100000"_qs}},
        {u"a2"_qs, {u"SUMMARY:Early Monday"_qs, u"DTSTART:20300311T000000"_qs}},
        {u"a3"_qs, {u"SUMMARY:Late Monday"_qs, u"DTSTART:20300311T235959"_qs}}};
    run();
    for (const QString& within : {u"Early Monday"_qs, u"Late Monday"_qs}) {
        const QStringList copy = copyOf(within);
        EXPECT_FALSE(copy.isEmpty()) << within.toStdString();
        EXPECT_FALSE(copy.join(u'|').contains(u"CLASS"_qs)) << within.toStdString();
    }
    const QStringList saturday = copyOf(u"Saturday"_qs);
    // Saturday is no working day under either setting: 2 leaves it out, 1 carries it over as
    // private.
    if (GetParam() == 2)
        EXPECT_TRUE(saturday.isEmpty());
    else
        EXPECT_TRUE(saturday.contains(u"CLASS:PRIVATE"_qs));
}

INSTANTIATE_TEST_SUITE_P(Settings, WorkingDaysWithoutHours,
                         testing::Values(std::int16_t(1), std::int16_t(2)));

TEST_F(PreparationTest, AShadowCutOffKeepsEntriesUpToTheCleanUpSpanBehindTheWindow)
{
    writeProfile([](CSynchSetup& setup) {
        typeBetweenTestEngines(setup, syncmodel::kAppointments);
        // The window opens 30 days back. The clean-up span is 2 times 7 days and counts from the
        // window's start, which gives 30 + 14 = 44 days.
        setup.SetStartTime(syncmodel::kAppointments, 30, 1);
        setup.SetCleanTime(syncmodel::kAppointments, 2, 7);
        setup.SetUseShadowCutoff(1u << syncmodel::kAppointments);
    });
    run();
    CSynchSetup setup;
    // The dates worked out by the run are in the stored profile, so it is read afresh.
    readProfile(setup);
    EXPECT_TRUE(daysAgo(30).contains(setup.GetStartTimeText(syncmodel::kAppointments)));
    EXPECT_TRUE(daysAgo(44).contains(setup.GetCleanTimeDate(syncmodel::kAppointments)));
}

TEST_F(PreparationTest, ASideThatCleansUpDropsWhatIsOlderThanItsSpanAtMostTheWindow)
{
    writeProfile([](CSynchSetup& setup) {
        typeBetweenTestEngines(setup, syncmodel::kAppointments);
        setup.SetStartTime(syncmodel::kAppointments, 30, 1);
        // The clean-up span is 10 times 1 day, shorter than the 30-day window. A cut at 10 days
        // would drop entries that the window still covers.
        setup.SetCleanTime(syncmodel::kAppointments, 10, 1);
        editBlock(setup, [](SynchSetupBlock& block) {
            block.useCleanUp[1] = 1u << syncmodel::kAppointments;
        });
    });
    run();
    CSynchSetup setup;
    readProfile(setup);
    EXPECT_EQ(setup.GetWriteMode(), 1);
    EXPECT_EQ(setup.GetWarnCleanUp(), 1);
    // Ten days back lies inside the window, whose start bounds it.
    EXPECT_TRUE(daysAgo(30).contains(setup.GetCleanTimeDate(syncmodel::kAppointments)));
}

TEST_F(PreparationTest, AnEMailCountsTheBytesOfItsAttachmentsAgainstTheMemoLimit)
{
    writeProfile([](CSynchSetup& setup) {
        typeBetweenTestEngines(setup, syncmodel::kEmail);
        setup.SetSizeLimits(0, 0, 100);
    });
    // The long name shows that it does not count: 50 characters of body and 40 attached bytes make
    // 90, below the limit of 100, while the 80 characters of the name would bring it to 170.
    const QString name = QString(80, u'n');
    const QString bytes = QString(40, u'b');
    engine(u"MEMA"_qs).store = {
        {u"m1"_qs,
         {u"SUMMARY:Small"_qs, u"BODY:"_qs + QString(50, u'x'),
          u"ATTACH;VALUE=BINARY2:"_qs + name + u";*00000028*"_qs + bytes}},
        {u"m2"_qs, {u"SUMMARY:Large"_qs, u"BODY:"_qs + QString(101, u'x')}}};
    run();
    EXPECT_FALSE(copyOf(u"Small"_qs).isEmpty());
    EXPECT_TRUE(copyOf(u"Large"_qs).isEmpty());
}

TEST_F(PreparationTest, NotesOfColoursLeftOutOfTheMaskStayBehind)
{
    writeProfile([](CSynchSetup& setup) {
        typeBetweenTestEngines(setup, syncmodel::kNotes);
        // Mask 0x2 has only bit 1 set, so STATUS:1 passes and STATUS:0, which is bit 0, does not.
        setup.SetColourMask(0x2);
    });
    engine(u"MEMA"_qs).store = {{u"n1"_qs, {u"SUMMARY:Blue"_qs, u"STATUS:0"_qs}},
                                {u"n2"_qs, {u"SUMMARY:Green"_qs, u"STATUS:1"_qs}},
                                {u"n3"_qs, {u"SUMMARY:Padded"_qs, u"STATUS:00"_qs}}};
    run();
    EXPECT_TRUE(copyOf(u"Blue"_qs).isEmpty());
    EXPECT_FALSE(copyOf(u"Green"_qs).isEmpty());
    // STATUS:00 crosses although its number is 0, as it is not taken for the masked-out STATUS:0.
    EXPECT_FALSE(copyOf(u"Padded"_qs).isEmpty());
}
