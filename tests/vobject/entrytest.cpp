// Entries and their arrays: finding an entry by UID, cleaning control characters out of the
// values of an entry and its blocks, and a series as its occurrences.

#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/binaryvalue.h"
#include "syncmodel/vobject/hiddenproperty.h"
#include "syncmodel/vobject/objectcodes.h"
#include "syncmodel/vobject/occurrence.h"

#include <gtest/gtest.h>

using namespace syncmodel;

namespace {

// A new entry already has a UID property that can be set in place. An empty uid leaves it without
// a value, which makes the entry that FindByUid has to pass over.
std::unique_ptr<CEntry> entryWithUid(const QString& uid)
{
    auto entry = std::make_unique<CEntry>(1, kVCard);
    if (!uid.isEmpty())
        entry->GetUid()->SetValue(uid);
    return entry;
}

// The entry's data takes ownership, and properties keep the order in which they were added: the
// tests below rely on it with GetAt(0) and GetAt(1).
void addProperty(CEntry& entry, const QString& name, const QString& parameters,
                 const QString& value)
{
    entry.GetData()->AddProperty(std::make_unique<CvProperty>(name, parameters, value));
}

} // namespace

TEST(EntryArray, FindByUidMatchesExactlyFromTheStartAndSkipsEntriesWithoutOne)
{
    CEntryArray entries;
    entries.Add(entryWithUid(u"a"_qs));
    entries.Add(entryWithUid({}));
    entries.Add(entryWithUid(u"b"_qs));
    entries.Add(entryWithUid(u"a"_qs));

    EXPECT_EQ(entries.FindByUid(u"a"_qs), 0);
    // The start index is included in the search: from 1 on, the entry without UID and "b" are
    // passed and the second "a" is found at 3.
    EXPECT_EQ(entries.FindByUid(u"a"_qs, 1), 3);
    // A negative start counts as 0, and one at or past the end finds nothing.
    EXPECT_EQ(entries.FindByUid(u"b"_qs, -5), 2);
    EXPECT_EQ(entries.FindByUid(u"A"_qs), -1);
    EXPECT_EQ(entries.FindByUid(u"a"_qs, 4), -1);
    EXPECT_EQ(entries.FindByUid(u"a"_qs, 99), -1);
    // An empty UID matches nothing, not even the entry at 1 that has none.
    EXPECT_EQ(entries.FindByUid({}), -1);
}

TEST(Entry, RemoveControlCharsCleansValuesOfTheEntryAndItsBlocksButNotRawBytes)
{
    CEntry entry(1, kVEvent);
    // Tab, carriage return and line feed must survive; the other six control characters go. The
    // blank after \x1F also ends that escape, which would otherwise take in the c.
    addProperty(entry, u"SUMMARY"_qs, {}, u"a\x01\x08\tb\x0B\x0C\r\n\x0E\x1F c"_qs);
    // Holds byte values that are removed from text, to show that binary data is left as it is. The
    // length 4 keeps the final zero.
    const QString raw = MakeBinaryValue(u"pic"_qs, QByteArrayView("\x01\x02\x1F\x00", 4));
    addProperty(entry, u"PHOTO"_qs, u"VALUE=BINARY2"_qs, raw);
    auto alarm = std::make_unique<CEntry>(1, kVAlarm);
    addProperty(*alarm, u"DESCRIPTION"_qs, {}, u"x\x07y"_qs);
    entry.SubEntries().Add(std::move(alarm));
    const std::uint32_t hashBefore = entry.GetData()->GetHash();

    entry.RemoveControlChars();

    EXPECT_EQ(entry.GetData()->GetAt(0)->GetValue(), u"a\tb\r\n c"_qs);
    EXPECT_EQ(entry.GetData()->GetAt(1)->GetValue(), raw);
    EXPECT_EQ(entry.GetSubEntries()->GetAt(0)->GetData()->GetAt(0)->GetValue(), u"xy"_qs);
    EXPECT_NE(entry.GetData()->GetHash(), hashBefore);
    // A changed hash alone could still be a wrong one. Fresh data built from clones of the cleaned
    // properties gives the hash that the entry must now have.
    CvData expected(kVEvent);
    expected.AddProperty(entry.GetData()->GetAt(0)->Clone());
    expected.AddProperty(entry.GetData()->GetAt(1)->Clone());
    EXPECT_EQ(entry.GetData()->GetHash(), expected.GetHash());
}

TEST(HiddenProperty, BookkeepingIsHiddenStatusOfContactsTasksAndNotesShownAndDebuggingShowsAll)
{
    // Rows with the same name differ in type or level, so the name alone does not decide. REV is
    // hidden at level 3 and shown at 0x1003, while 0x1000 by itself leaves UID hidden. STATUS is
    // shown for types 0 and 3 but not 1. Lower-case "rev" is not recognised.
    const struct
    {
        const char16_t* name;
        int dataType;
        std::uint16_t testingLevel;
        bool hidden;
    } cases[] = {
        {u"UID", 1, 0x1000, true}, {u"REV", 1, 3, true},      {u"REV", 1, 0x1003, false},
        {u"STATUS", 0, 3, false},  {u"STATUS", 3, 3, false},  {u"PRIORITY", 6, 3, false},
        {u"STATUS", 1, 3, true},   {u"PRIORITY", 0, 3, true}, {u"X-VOSSA-PARENT-UID", 2, 3, true},
        {u"rev", 1, 3, false},     {u"TEL", 0, 3, false},
    };
    for (const auto& [name, dataType, testingLevel, hidden] : cases) {
        EXPECT_EQ(IsHiddenProperty(QString::fromUtf16(name), dataType, testingLevel), hidden)
            << QString::fromUtf16(name).toStdString() << " " << dataType << " " << testingLevel;
    }
}

// The rule gives four Mondays: 4, 11, 18 and 25 January. The two exceptions take out the 11th and
// 18th, and two remain. Excluded dates still count towards the four; otherwise the series would
// run on into February.
TEST(SeriesOccurrences, EachOccurrenceIsTheSeriesMovedWithoutItsRuleAndExceptions)
{
    CEntry series(1, kVEvent);
    series.GetUid()->SetValue(u"7"_qs);
    addProperty(series, u"SUMMARY"_qs, {}, u"Weekly"_qs);
    addProperty(series, u"DTSTART"_qs, {}, u"20270104T140000"_qs);
    addProperty(series, u"DTEND"_qs, {}, u"20270104T153000"_qs);
    addProperty(series, u"AALARM"_qs, {}, u"20270104T134500;;;Weekly"_qs);
    addProperty(series, u"RRULE"_qs, {}, u"W1 MO #4"_qs);
    addProperty(series, u"EXDATE"_qs, {}, u"20270111T140000"_qs);
    addProperty(series, u"EXDATE"_qs, {}, u"20270118T140000"_qs);

    const auto occurrences =
        SeriesOccurrences(series, u"20270101T000000"_qs, u"20280101T000000"_qs);
    ASSERT_EQ(occurrences.size(), 2u);
    const CEntry& last = *occurrences[1];
    // The key is the UID of the series, a blank and the day of the occurrence.
    EXPECT_EQ(last.GetUid()->GetValue(), u"7 20270125"_qs);
    EXPECT_TRUE(IsOccurrenceKey(last.GetUid()->GetValue()));
    EXPECT_FALSE(IsOccurrenceKey(u"7"_qs));
    const CvData& data = *last.GetData();
    EXPECT_EQ(data.Find(u"SUMMARY"_qs)->GetValue(), u"Weekly"_qs);
    EXPECT_EQ(data.Find(u"DTSTART"_qs)->GetValue(), u"20270125T140000"_qs);
    EXPECT_EQ(data.Find(u"DTEND"_qs)->GetValue(), u"20270125T153000"_qs);
    // The alarm moves by the same 21 days as start and end, staying 15 minutes ahead; the fields
    // after its time are untouched.
    EXPECT_EQ(data.Find(u"AALARM"_qs)->GetValue(), u"20270125T134500;;;Weekly"_qs);
    // An occurrence that kept the rule would count as a series itself and could be expanded again.
    EXPECT_EQ(data.Find(u"RRULE"_qs), nullptr);
    EXPECT_EQ(data.Find(u"EXDATE"_qs), nullptr);
    EXPECT_EQ(occurrences[0]->GetUid()->GetValue(), u"7 20270104"_qs);
}

// The event lies inside the range, yet it is not returned as its own single occurrence.
TEST(SeriesOccurrences, AnEntryThatDoesNotRepeatHasNone)
{
    CEntry single(1, kVEvent);
    addProperty(single, u"DTSTART"_qs, {}, u"20270104T140000"_qs);
    EXPECT_TRUE(SeriesOccurrences(single, u"20270101T000000"_qs, u"20280101T000000"_qs).empty());
}
