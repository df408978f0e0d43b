// vCalendar repeat rules to Outlook's recurrence patterns and back.

#include "sync/engines/outlook/recurrence/outlookrepeatwrapper.h"

#include "syncmodel/vobject/repeat.h"

#include <gtest/gtest.h>

namespace outlooktest {
namespace {

using namespace outlook;
using syncmodel::CvRepeat;

// Parse's result is not looked at, so even the empty text in RulesWithoutPatternAreRefused yields
// a rule object, and the refusal is left to VersitToLocalRepeat.
std::unique_ptr<CvRepeat> ruleOf(const QString& text, const QString& exceptions = {})
{
    auto rule = std::make_unique<CvRepeat>();
    rule->Parse(text);
    rule->SetExceptionDates(exceptions);
    return rule;
}

/// The rule as the pattern gives it back, after a trip through the stored bytes.
QString readBack(const COutlookRepeatWrapper& written, HRESULT* result = nullptr)
{
    QByteArray bytes;
    EXPECT_EQ(written.WriteBlob(bytes), syncmodel::S_OK);
    COutlookRepeatWrapper read;
    // The data type and the start date are carried over beside the bytes, so this round trip does
    // not show whether the blob holds them.
    read.SetDataType(written.GetDataType());
    EXPECT_EQ(read.ReadBlob(bytes), syncmodel::S_OK);
    read.SetStartDate(written.m_PatternStartDate);
    CvRepeat rule;
    // Handed out instead of checked here, since a caller may expect S_FALSE, as for an unknown end
    // type.
    const HRESULT converted = read.LocalToVersitRepeat(rule);
    if (result)
        *result = converted;
    QString text;
    rule.Format(text, nullptr, false);
    return text;
}

const CDateTime kMonday(2027, 1, 4, 9, 0);
const CDateTime kMondayEnd(2027, 1, 4, 10, 30);

TEST(RecurrenceConversionTest, RulesBecomePatternsAndComeBack)
{
    struct Case
    {
        QString rule;
        std::int16_t dataType;
        std::uint16_t frequency;
        std::uint16_t patternType;
        // Weeks for type 1, months for types 2 and 3, but minutes for type 0: every third day is 3
        // * 1440 = 4320.
        std::uint32_t period;
        // For types 1 and 3 a mask of weekdays with Sunday as bit 0, so MO to FR is 2 + 4 + 8 + 16
        // + 32 = 0x3E. For type 2 it is the day of the month.
        std::uint32_t dayMaskOrDay;
        std::uint32_t week;
        QString back;
    };
    // Of the two days in "MD1 15+ 20+" just the 20 gets through, so that row does not come back as
    // it went. "MD1 1-" becomes a type 3 pattern: mask 0x7F for any day, week 5 for the last one.
    const Case cases[] = {
        {u"W1 MO TU WE TH FR #0"_qs, 0, 0x200A, 1, 1, 0x3E, 0, u"W1 MO TU WE TH FR #0"_qs},
        {u"W2 MO #0"_qs, 0, 0x200B, 1, 2, 0x02, 0, u"W2 MO #0"_qs},
        {u"MP12 2+ TU #0"_qs, 0, 0x200D, 3, 12, 0x04, 2, u"MP12 2+ TU #0"_qs},
        {u"MP1 1- FR #0"_qs, 0, 0x200C, 3, 1, 0x20, 5, u"MP1 1- FR #0"_qs},
        {u"MD1 15+ 20+ #0"_qs, 0, 0x200C, 2, 1, 20, 0, u"MD1 20+ #0"_qs},
        {u"MD1 1- #0"_qs, 2, 0x200D, 3, 1, 0x7F, 5, u"MD1 1- #0"_qs},
        {u"D3 #0"_qs, 0, 0x200A, 0, 3 * 1440, 0, 0, u"D3 #0"_qs},
    };
    for (const Case& test : cases) {
        COutlookRepeatWrapper wrapper;
        // An ASSERT, because the lines below dereference SelectedPattern, which needs a converted
        // rule.
        ASSERT_EQ(
            wrapper.VersitToLocalRepeat(*ruleOf(test.rule), kMonday, kMondayEnd, test.dataType),
            syncmodel::S_OK)
            << test.rule.toStdString();
        EXPECT_EQ(wrapper.RecurFrequency, test.frequency) << test.rule.toStdString();
        EXPECT_EQ(wrapper.PatternType, test.patternType) << test.rule.toStdString();
        const PatternBlock& block = wrapper.Pattern(*wrapper.SelectedPattern());
        EXPECT_EQ(block.Period, test.period) << test.rule.toStdString();
        EXPECT_EQ(block.DayMaskOrDay, test.dayMaskOrDay) << test.rule.toStdString();
        EXPECT_EQ(block.WeekNumber, test.week) << test.rule.toStdString();
        // "#0" means no end, yet the count and the end date still hold fixed values, the same for
        // each row.
        EXPECT_EQ(wrapper.EndType, 0x2023u);
        EXPECT_EQ(wrapper.OccurrenceCount, 10u);
        EXPECT_EQ(wrapper.EndDate, 0x5AE980DFu);
        EXPECT_EQ(wrapper.StartTimeOffset, 540u);
        EXPECT_EQ(wrapper.EndTimeOffset, 630u);
        EXPECT_EQ(readBack(wrapper), test.back) << test.rule.toStdString();
    }
}

TEST(RecurrenceConversionTest, YearlyRulesTakeTheirMonthFromTheStart)
{
    COutlookRepeatWrapper wrapper;
    // The month 6 in the rule loses to the start on 10 March: the pattern takes day 10 and month
    // 3, and "YM1 3" comes back.
    ASSERT_EQ(wrapper.VersitToLocalRepeat(*ruleOf(u"YM1 6 #0"_qs), CDateTime(2027, 3, 10, 8),
                                          CDateTime(), 2),
              syncmodel::S_OK);
    EXPECT_EQ(wrapper.RecurFrequency, 0x200D);
    const PatternBlock& block = wrapper.Pattern(PatternKind::YearlyByDay);
    EXPECT_EQ(block.DayMaskOrDay, 10u);
    EXPECT_EQ(block.Period, 12u);
    // Minutes from the start of the year to 1 March: 59 days * 1440 = 84960.
    EXPECT_EQ(block.FirstDateTime, (31u + 28u) * 1440u);
    EXPECT_EQ(wrapper.EndTimeOffset, wrapper.StartTimeOffset);
    EXPECT_EQ(readBack(wrapper), u"YM1 3 #0"_qs);

    // The first day of the month, any day, read from a stored pattern.
    COutlookRepeatWrapper firstDay;
    ASSERT_EQ(firstDay.VersitToLocalRepeat(*ruleOf(u"MP12 1+ SU #0"_qs), CDateTime(2027, 3, 7),
                                           CDateTime(), 0),
              syncmodel::S_OK);
    // The conversion gave a mask for Sunday alone. With 0x7F and week 1 the pattern means the
    // first day of the month, which reads back as a plain yearly rule.
    firstDay.Pattern(PatternKind::YearlyByPosition).DayMaskOrDay = 0x7F;
    firstDay.Pattern(PatternKind::YearlyByPosition).FirstDateTime = (31 + 28) * 1440;
    EXPECT_EQ(readBack(firstDay), u"YM1 3 #0"_qs);
}

TEST(RecurrenceConversionTest, EndsAndExceptionDates)
{
    COutlookRepeatWrapper counted;
    // Two of the three exceptions fall on 11 January at different times. Deleted instances are
    // kept as dates at midnight, sorted and without duplicates, so two remain.
    ASSERT_EQ(counted.VersitToLocalRepeat(
                  *ruleOf(u"W1 MO TU #3"_qs, u"20270111T100000;20270111T000000;20270105T090000"_qs),
                  kMonday, kMondayEnd, 0),
              syncmodel::S_OK);
    EXPECT_EQ(counted.EndType, 0x2022u);
    ASSERT_EQ(counted.DeletedInstanceDates.size(), 2u);
    EXPECT_EQ(counted.DeletedInstanceDates[0], CDateTime(2027, 1, 5));
    EXPECT_EQ(counted.DeletedInstanceDates[1], CDateTime(2027, 1, 11));

    // Five occurrences on two weekdays, without an end date: the rule counts occurrences too.
    counted.OccurrenceCount = 5;
    // EndType is still 0x2022 from the conversion, so the count alone has to give the end.
    counted.EndDate = 0;
    CvRepeat rule;
    ASSERT_EQ(counted.LocalToVersitRepeat(rule), syncmodel::S_OK);
    EXPECT_EQ(rule.count, 5);
    // Each deleted instance at the series' time of day, as the end is.
    EXPECT_EQ(rule.exceptionDates, (QStringList{u"20270105T090000"_qs, u"20270111T090000"_qs}));

    COutlookRepeatWrapper until;
    // The 15th from January to December 2009 makes 12 occurrences. The end comes back at 9:00, the
    // series' time of day, not at midnight.
    ASSERT_EQ(until.VersitToLocalRepeat(*ruleOf(u"MD1 15+ 20091231T000000"_qs),
                                        CDateTime(2009, 1, 15, 9), CDateTime(), 0),
              syncmodel::S_OK);
    EXPECT_EQ(until.EndType, 0x2021u);
    EXPECT_EQ(until.OccurrenceCount, 12u);
    EXPECT_EQ(readBack(until), u"MD1 15+ 20091231T090000"_qs);

    // An end type other than the three above is read as no end, and S_FALSE reports it without
    // failing the conversion.
    until.EndType = 0xFFFFFFFF;
    HRESULT result = syncmodel::S_OK;
    EXPECT_EQ(readBack(until, &result), u"MD1 15+ #0"_qs);
    EXPECT_EQ(result, syncmodel::S_FALSE);
}

TEST(RecurrenceConversionTest, RulesWithoutPatternAreRefused)
{
    // An interval of zero and a rule without any text.
    const QString refused[] = {u"D0 #0"_qs, u""_qs};
    for (const QString& text : refused) {
        COutlookRepeatWrapper wrapper;
        EXPECT_EQ(wrapper.VersitToLocalRepeat(*ruleOf(text), kMonday, kMondayEnd, 0),
                  syncmodel::E_FAIL)
            << text.toStdString();
        EXPECT_FALSE(wrapper.IsValid());
    }
    // The phone repeats a rule by the day of the year on the start's date, as the pattern does.
    COutlookRepeatWrapper yearDay;
    ASSERT_EQ(yearDay.VersitToLocalRepeat(*ruleOf(u"YD1 100 #0"_qs), kMonday, kMondayEnd, 0),
              syncmodel::S_OK);
    EXPECT_EQ(readBack(yearDay), u"YM1 1 #0"_qs);

    COutlookRepeatWrapper noStart;
    EXPECT_EQ(
        noStart.VersitToLocalRepeat(*ruleOf(u"D1 #0"_qs), CDateTime::Invalid(), kMondayEnd, 0),
        syncmodel::E_FAIL);
    CvRepeat rule;
    // A wrapper whose conversion was refused holds no pattern to convert back.
    EXPECT_EQ(noStart.LocalToVersitRepeat(rule), syncmodel::E_FAIL);
}

} // namespace
} // namespace outlooktest
