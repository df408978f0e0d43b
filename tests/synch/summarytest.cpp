/*
 * Checks when two entries that two sides hold in different forms count as the same. The first
 * tests turn lists of properties into a CvSummary through one helper and look at what Compare
 * answers: same, partial or different. The later ones skip the summary and put single properties
 * through SameInSubstance or ValueInSubstance. Size limits come in through the setup handed to
 * Build, and the tests whose results hang on local time hold a PcZone while they compare. Most
 * tests are tables walked with EXPECT macros, so a failing row prints its own details and the rows
 * after it still run.
 */
#include "sync/synch/shadow/summary.h"

#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/vobject/objectcodes.h"

#include "support/pczone.h"

#include <gtest/gtest.h>

#include <initializer_list>

using namespace synch;
using namespace syncmodel;

namespace {

struct Value
{
    QString name;
    QString parameters;
    QString value;
};

// Builds the summary for one side of a comparison. Build gets the setup before the first value
// goes in, and the values are added in the order of the list. The caller owns the result, so a
// summary made inside an expression lives until that whole expression ends.
std::unique_ptr<CvSummary> summaryOf(std::int32_t type, std::initializer_list<Value> values,
                                     const CSynchSetup& setup)
{
    auto summary = std::make_unique<CvSummary>(type);
    summary->Build(setup);
    for (const Value& value : values)
        summary->AddValue(value.name, value.parameters, value.value);
    return summary;
}

} // namespace

TEST(Summary, EntriesThatDifferOnlyInWhatIsNotKeptCompareAlike)
{
    CSynchSetup setup;
    // The limits are small enough to cut the texts below. At 10 characters "Team call about
    // budgets" becomes "Team call ", blank included, which is the whole of the other side's text.
    // At 12, "Packing list for the trip" becomes "Packing list", while "Packing tape" already
    // departs at its ninth character.
    setup.SetMaxSize(0, 10);
    setup.SetMaxSize(4, 12);
    struct Case
    {
        // Printed when the row fails, as the values alone would not tell which case it was.
        const char* name;
        std::int32_t type;
        // An initializer_list doesn't own its elements. The arrays behind these two live as long
        // as the table because the rows are brace-initialized in place; a Case filled by later
        // assignment, or returned from a function, would point at arrays that are gone.
        std::initializer_list<Value> one;
        std::initializer_list<Value> other;
        int expected;
    };
    // The rows pair differences that must vanish with near misses that must not. Letter case, a
    // closing slash on a URL and the order of a number's kinds (WORK;CELL against TYPE=CELL,WORK)
    // don't count; another start, name or number does. Contacts of one name are kPartial, not
    // kDifferent, when one side has no number at all. In the row with the shared hash the names
    // can't tell the contacts apart, so the differing numbers have to.
    const Case cases[] = {
        {"event summary beyond its size",
         kVEvent,
         {{u"SUMMARY"_qs, {}, u"Team meeting in room 4"_qs},
          {u"DTSTART"_qs, {}, u"20260310T100000"_qs}},
         {{u"SUMMARY"_qs, {}, u"team meetinG"_qs}, {u"DTSTART"_qs, {}, u"20260310T100000"_qs}},
         CvSummary::kSame},
        {"event summary cut at a blank, as a store that keeps its start gives it back",
         kVEvent,
         {{u"SUMMARY"_qs, {}, u"Team call about budgets"_qs},
          {u"DTSTART"_qs, {}, u"20260310T100000"_qs}},
         {{u"SUMMARY"_qs, {}, u"Team call "_qs}, {u"DTSTART"_qs, {}, u"20260310T100000"_qs}},
         CvSummary::kSame},
        {"note subject beyond its size",
         kVNote,
         {{u"SUBJECT"_qs, {}, u"Packing list for the trip"_qs}},
         {{u"SUBJECT"_qs, {}, u"Packing list"_qs}},
         CvSummary::kSame},
        {"note subjects that differ within its size",
         kVNote,
         {{u"SUBJECT"_qs, {}, u"Packing list for the trip"_qs}},
         {{u"SUBJECT"_qs, {}, u"Packing tape"_qs}},
         CvSummary::kDifferent},
        {"event at another start",
         kVEvent,
         {{u"SUMMARY"_qs, {}, u"Lunch"_qs}, {u"DTSTART"_qs, {}, u"20260310T120000"_qs}},
         {{u"SUMMARY"_qs, {}, u"Lunch"_qs}, {u"DTSTART"_qs, {}, u"20260310T130000"_qs}},
         CvSummary::kDifferent},
        {"to-dos due the same day",
         kVTodo,
         {{u"SUMMARY"_qs, {}, u"Pay"_qs}, {u"DUE"_qs, {}, u"20260310T080000Z"_qs}},
         {{u"SUMMARY"_qs, {}, u"Pay"_qs}, {u"DUE"_qs, {}, u"20260310T173000Z"_qs}},
         CvSummary::kSame},
        {"mail times two seconds apart",
         kVMemo,
         {{u"SUBJECT"_qs, {}, u"Hi"_qs}, {u"DATE"_qs, {}, u"20260310T100001"_qs}},
         {{u"SUBJECT"_qs, {}, u"Hi"_qs}, {u"DATE"_qs, {}, u"20260310T100000"_qs}},
         CvSummary::kSame},
        {"mail times in UTC two seconds apart",
         kVMemo,
         {{u"SUBJECT"_qs, {}, u"Hi"_qs}, {u"DATE"_qs, {}, u"20260310T100001Z"_qs}},
         {{u"SUBJECT"_qs, {}, u"Hi"_qs}, {u"DATE"_qs, {}, u"20260310T100000Z"_qs}},
         CvSummary::kSame},
        {"bookmark with a closing slash",
         kVBookmark,
         {{u"TITLE"_qs, {}, u"News"_qs}, {u"URL"_qs, {}, u"http://example.org/"_qs}},
         {{u"TITLE"_qs, {}, u"News"_qs}, {u"URL"_qs, {}, u"http://example.org"_qs}},
         CvSummary::kSame},
        {"contacts sharing a number",
         kVCard,
         {{u"N"_qs, {}, u"Doe;Jane"_qs}, {u"TEL"_qs, u"CELL"_qs, u"+44 (20) 7946-0018"_qs}},
         {{u"N"_qs, {}, u"Doe;Jane"_qs}, {u"TEL"_qs, u"CELL"_qs, u"442079460018"_qs}},
         CvSummary::kSame},
        {"contacts sharing a number of a kind written in other forms",
         kVCard,
         {{u"N"_qs, {}, u"Doe;Jane"_qs}, {u"TEL"_qs, u"WORK;CELL"_qs, u"111"_qs}},
         {{u"N"_qs, {}, u"Doe;Jane"_qs}, {u"TEL"_qs, u"TYPE=CELL,WORK"_qs, u"111"_qs}},
         CvSummary::kSame},
        {"contacts with other numbers of one kind written in other forms",
         kVCard,
         {{u"N"_qs, {}, u"Doe;Jane"_qs}, {u"TEL"_qs, u"CELL"_qs, u"111"_qs}},
         {{u"N"_qs, {}, u"Doe;Jane"_qs}, {u"TEL"_qs, u"TYPE=CELL"_qs, u"222"_qs}},
         CvSummary::kDifferent},
        {"contacts with other numbers of one kind",
         kVCard,
         {{u"N"_qs, {}, u"Doe;Jane"_qs}, {u"TEL"_qs, u"CELL"_qs, u"111"_qs}},
         {{u"N"_qs, {}, u"Doe;Jane"_qs}, {u"TEL"_qs, u"CELL"_qs, u"222"_qs}},
         CvSummary::kDifferent},
        {"contacts with numbers on one side only",
         kVCard,
         {{u"N"_qs, {}, u"Doe;Jane"_qs}, {u"TEL"_qs, u"CELL"_qs, u"111"_qs}},
         {{u"N"_qs, {}, u"Doe;Jane"_qs}},
         CvSummary::kPartial},
        // "GIVEN PC158" and "GIVEN PC25" fold to the same hash.
        {"contacts whose other names share a hash, with numbers of kinds written apart",
         kVCard,
         {{u"N"_qs, {}, u"Pc158;Given"_qs}, {u"TEL"_qs, u"CELL"_qs, u"+35840220158"_qs}},
         {{u"N"_qs, {}, u"Pc25;Given;;;"_qs}, {u"TEL"_qs, u"TYPE=CELL"_qs, u"+35840220025"_qs}},
         CvSummary::kDifferent},
        {"contacts of other names",
         kVCard,
         {{u"N"_qs, {}, u"Doe;Jane"_qs}, {u"TEL"_qs, u"CELL"_qs, u"111"_qs}},
         {{u"N"_qs, {}, u"Roe;Jane"_qs}, {u"TEL"_qs, u"CELL"_qs, u"111"_qs}},
         CvSummary::kDifferent},
    };
    for (const Case& test : cases) {
        // Both sides get the same type and setup, so the same limits apply to each and the values
        // alone decide the result.
        auto one = summaryOf(test.type, test.one, setup);
        auto other = summaryOf(test.type, test.other, setup);
        EXPECT_EQ(one->Compare(*other), test.expected) << test.name;
    }
}

TEST(Summary, AnEventStartGivenInUtcOrInLocalTimeComparesByItsMoment)
{
    // Nothing reads this variable, but it needs a name: an unnamed object would be destroyed at
    // the end of its own statement, before the comparisons.
    const support::PcZone berlin("Europe/Berlin");
    CSynchSetup setup;
    const auto eventAt = [&](const QString& start) {
        return summaryOf(kVEvent, {{u"SUMMARY"_qs, {}, u"Review"_qs}, {u"DTSTART"_qs, {}, start}},
                         setup);
    };
    // Berlin is one hour ahead of UTC in March and two in July, so 09:00Z and then 08:00Z both
    // fall on 10:00 local time.
    EXPECT_EQ(eventAt(u"20260310T090000Z"_qs)->Compare(*eventAt(u"20260310T100000"_qs)),
              CvSummary::kSame);
    EXPECT_EQ(eventAt(u"20260710T080000Z"_qs)->Compare(*eventAt(u"20260710T100000"_qs)),
              CvSummary::kSame)
        << "in summer time";
    // The same digits with and without the Z are different moments: 10:00Z is 11:00 in Berlin.
    EXPECT_EQ(eventAt(u"20260310T100000Z"_qs)->Compare(*eventAt(u"20260310T100000"_qs)),
              CvSummary::kDifferent);
    // A start that is a bare date, with no time part, has to compare as well.
    EXPECT_EQ(eventAt(u"20260310"_qs)->Compare(*eventAt(u"20260310"_qs)), CvSummary::kSame);
}

TEST(Summary, APhoneNumberKeepsOnlyItsDialCharacters)
{
    CSynchSetup setup;
    auto contact =
        summaryOf(kVCard, {{u"TEL"_qs, u"WORK;VOICE"_qs, u"+1 (555) 010-9 p2"_qs}}, setup);
    // An assertion that ends the test, since the lines below read entry 0 and need it to exist.
    ASSERT_EQ(contact->numberList()->GetSize(), 1);
    // The plus sign, brackets, blanks and hyphen go and the pause letter comes out in upper case.
    // Of the two kinds given, WORK stays and VOICE is dropped.
    EXPECT_EQ(contact->numberList()->GetAt(0)->GetValue(), u"15550109P2"_qs);
    EXPECT_EQ(contact->numberList()->GetAt(0)->GetParameters(), u"WORK"_qs);
}

// A phone keeps a number's dial characters and its plus sign up to a length of its own.
TEST(Summary, AContactWhoseNumberAPhoneHoldsCutComparesAsTheOneThatHoldsItWhole)
{
    CSynchSetup setup;
    // The plus sign takes one of the 10 places: "+44 20 7946 0018 77" without its blanks is cut to
    // "+442079460", a plus and nine digits.
    setup.SetMaxSize(3, 10);
    const auto contact = [&](const QString& number) {
        return summaryOf(kVCard, {{u"N"_qs, {}, u"Doe;Jane"_qs}, {u"TEL"_qs, u"CELL"_qs, number}},
                         setup);
    };
    EXPECT_EQ(contact(u"+44 20 7946 0018 77"_qs)->Compare(*contact(u"+442079460"_qs)),
              CvSummary::kSame);
    // The last character within the limit still counts: the cut number ends in 0 and the other in
    // 1.
    EXPECT_EQ(contact(u"+44 20 7946 0018"_qs)->Compare(*contact(u"+442079461"_qs)),
              CvSummary::kDifferent);
}

TEST(Summary, ABirthdayOrAnAnniversaryIsTheSameInSubstanceInEachFormOfItsDay)
{
    for (const QString& name : {u"BDAY"_qs, u"X-ANNIVERSARY"_qs}) {
        const CvProperty written(name, QString(), u"1960-02-10"_qs);
        // Dashes or none, and a time of midnight, all name the same day.
        for (const char16_t* other : {u"19600210", u"19600210T000000", u"1960-02-10"})
            EXPECT_TRUE(
                SameInSubstance(written, CvProperty(name, QString(), QString::fromUtf16(other))))
                << name.toStdString() << " " << QString::fromUtf16(other).toStdString();
        // The next day differs, and so does the right day at noon: a time is ignored at midnight
        // but not at other hours.
        for (const char16_t* other : {u"19600211", u"19600210T120000"})
            EXPECT_FALSE(
                SameInSubstance(written, CvProperty(name, QString(), QString::fromUtf16(other))))
                << name.toStdString() << " " << QString::fromUtf16(other).toStdString();
    }
}

/// A phone that writes a field of a name or an address that it keeps empty as one space holds the
/// same value as a side that leaves the field empty; a component with more than blanks differs.
TEST(Summary, AComponentThatHoldsOnlyBlanksIsAnEmptyOne)
{
    // The second row shows two more rules: a tab is a blank too, and empty components at the end
    // may be left out altogether, so "Whitlow; \t;;;" equals "Whitlow".
    const struct
    {
        const char16_t* name;
        const char16_t* phone;
        const char16_t* pc;
        bool same;
    } cases[] = {
        {u"N", u"Alice Whitlow; ;;;", u"Alice Whitlow;;;;", true},
        {u"N", u"Whitlow; \t;;;", u"Whitlow", true},
        {u"ADR", u" ; ;Main Street;;;;", u";;Main Street;;;;", true},
        {u"N", u"Alice Whitlow; ;;;", u"Alice Whitlow;Ann;;;", false},
        {u"N", u"Whitlow; ;;;", u"Whitlow Ann;;;;", false},
        // An escaped semicolon is part of the component before it, which holds more than blanks.
        {u"N", u"Whitlow\\; ;;;", u"Whitlow\\;;;;", false},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromUtf16(c.name);
        EXPECT_EQ(SameInSubstance(CvProperty(name, QString(), QString::fromUtf16(c.phone)),
                                  CvProperty(name, QString(), QString::fromUtf16(c.pc))),
                  c.same)
            << QString::fromUtf16(c.phone).toStdString() << " | "
            << QString::fromUtf16(c.pc).toStdString();
    }
}

/// A side that ends a text's lines with LF alone holds the same text as one that ends them with
/// CR LF; another text, or a line break more or less, differs.
TEST(Summary, ALineBreakIsOneWhetherItIsCrLfOrLf)
{
    const CvProperty written(u"NOTE"_qs, QString(), u"first line\r\nsecond line"_qs);
    EXPECT_TRUE(
        SameInSubstance(written, CvProperty(u"NOTE"_qs, QString(), u"first line\nsecond line"_qs)));
    // The near misses are a blank in place of the break, a doubled break and an extra break at the
    // end.
    for (const QString& other : {u"first line second line"_qs, u"first line\n\nsecond line"_qs,
                                 u"first line\nsecond line\n"_qs})
        EXPECT_FALSE(SameInSubstance(written, CvProperty(u"NOTE"_qs, QString(), other)))
            << other.toStdString();
}

/// An alarm that a side gives as its lead before the start is the same as the other side's at the
/// moment it names, on the days that the clock changes too: its days count on the PC's clock,
/// its hours in real time.
TEST(Summary, AnAlarmGivenAsALeadIsTheMomentItNamesAcrossAChangeOfTheClock)
{
    // On 28 March 2027 Berlin's clock goes forward, so 09:00 that day is 07:00Z. A lead of one day
    // keeps the clock time and gives 09:00 on the 27th, 23 real hours earlier; a lead of 24 hours
    // gives 07:00Z on the 27th, which is 08:00 there. A start written in UTC has its days counted
    // on the local clock as well.
    const struct
    {
        const char* zone;
        const char16_t* start;
        const char16_t* lead;
        // Local time, or UTC where it ends in Z. The rows in the repeated hour need UTC, since
        // 01:15 in New York happens twice that night: at 05:15Z and again at 06:15Z.
        const char16_t* moment;
    } cases[] = {
        {"Europe/Berlin", u"20270328T090000", u"-P1D", u"20270327T090000"},
        {"Europe/Berlin", u"20270328T070000Z", u"-P1D", u"20270327T090000"},
        {"Europe/Berlin", u"20270328T090000", u"-PT24H", u"20270327T080000"},
        {"Europe/Berlin", u"20271031T090000", u"-P1D", u"20271030T090000"},
        {"Europe/Berlin", u"20271031T090000", u"-P1DT30M", u"20271030T083000"},
        {"Europe/Berlin", u"20270403T090000", u"-P1W", u"20270327T090000"},
        {"Europe/Berlin", u"20270328T040000", u"-PT150M", u"20270328T003000"},
        {"Australia/Sydney", u"20270404T090000", u"-P1D", u"20270403T090000"},
        {"Australia/Sydney", u"20271003T090000", u"-P1D", u"20271002T090000"},
        // Days of past years whose summer time had ended, where today's rules would still keep
        // it: New York's ended on 29 October 2006, Sydney's on 25 March 2007.
        {"America/New_York", u"20061102T090000", u"-P1D", u"20061101T090000"},
        {"Australia/Sydney", u"20070329T090000", u"-P1D", u"20070328T090000"},
        // A start in the second pass of the hour that the clock repeats keeps that pass.
        {"America/New_York", u"20271107T063000Z", u"-PT15M", u"20271107T061500Z"},
        {"America/New_York", u"20061029T063000Z", u"-PT15M", u"20061029T061500Z"},
    };
    for (const auto& c : cases) {
        // Made anew for each row and gone at the end of the pass, so it must come before the
        // values are worked out.
        const support::PcZone zone(c.zone);
        const QString start = QString::fromUtf16(c.start);
        const CvProperty lead(u"AALARM"_qs, QString(), QString::fromUtf16(c.lead) + u";;;"_qs);
        const CvProperty moment(u"AALARM"_qs, QString(), QString::fromUtf16(c.moment) + u";;;"_qs);
        // A lead names no moment by itself, so the start is passed along; the absolute form gets
        // the same start, and both must reduce to the same text.
        EXPECT_EQ(ValueInSubstance(lead, start).toStdString(),
                  ValueInSubstance(moment, start).toStdString())
            << c.zone << " " << lead.GetValue().toStdString() << " before " << start.toStdString();
    }
}
