// Outlook's recurrence and time-zone structures, byte for byte.

#include "zoneblob.h"

#include "sync/engines/outlook/recurrence/outlookrepeatwrapper.h"
#include "sync/engines/outlook/recurrence/outlooktimezonewrapper.h"

#include "syncmodel/vobject/repeat.h"

#include <gtest/gtest.h>

#include <limits>

namespace outlooktest {
namespace {

using namespace outlook;
using syncmodel::E_FAIL;
using syncmodel::S_FALSE;
using syncmodel::S_OK;

/// Little-endian bytes, built apart from the code under test.
class Bytes
{
public:
    // Each number goes out low byte first and a call returns the object, so a chain of calls reads
    // in the order of the bytes: u16(0x3004) appends 04 30.
    Bytes& u16(std::uint16_t value)
    {
        m_bytes.append(char(value & 0xFF)).append(char(value >> 8));
        return *this;
    }
    // Four rounds take bits 0, 8, 16 and 24 upwards, so 540, which is 0x21C, becomes 1C 02 00 00.
    Bytes& u32(std::uint32_t value)
    {
        for (int shift = 0; shift < 32; shift += 8)
            m_bytes.append(char((value >> shift) & 0xFF));
        return *this;
    }
    // Two lengths stand before the bytes, the first one larger than the second, and no terminator
    // follows: "Room 2" gives 7, 6 and six bytes.
    Bytes& text8(const QByteArray& text)
    {
        u16(std::uint16_t(text.size() + 1)).u16(std::uint16_t(text.size()));
        m_bytes.append(text);
        return *this;
    }
    // Here one length counts UTF-16 units, not bytes, again with no terminator: "Room 2" gives 6
    // and then twelve bytes.
    Bytes& text16(const QString& text)
    {
        u16(std::uint16_t(text.size()));
        for (QChar unit : text)
            u16(unit.unicode());
        return *this;
    }
    QByteArray bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

/// Minutes since 1601 of a date and time.
std::uint32_t minutesOf(int year, int month, int day, int hour = 0, int minute = 0)
{
    // The status of the conversion is not looked at. Starting from zero gives the helper a defined
    // result even if the call stores nothing.
    std::uint32_t minutes = 0;
    COutlookRepeatWrapper::DateToMinutes(CDateTime(year, month, day, hour, minute), minutes);
    return minutes;
}

/// A weekly Monday meeting at 09:00 from 2027-01-04, ten times, whose 2027-01-11 occurrence is
/// deleted and whose 2027-01-18 one moved to 10:00 with another subject and location.
QByteArray weeklyBlob(std::uint32_t writerVersion2 = 0x3009)
{
    // The order of the calls is the layout itself. The sizes of the parts are added up by hand in
    // the cut test below, so a field put in or taken out here must be followed there.
    Bytes blob;
    blob.u16(0x3004).u16(0x3004).u16(0x200B).u16(1).u16(0);
    blob.u32(minutesOf(2027, 1, 3)).u32(1).u32(0).u32(0x02);
    blob.u32(0x2022).u32(10).u32(1);
    // The moved occurrence is listed twice, here among the deleted dates and in the next line
    // among the changed ones. The count is therefore 2 although only 11 January is really gone.
    blob.u32(2).u32(minutesOf(2027, 1, 11)).u32(minutesOf(2027, 1, 18));
    blob.u32(1).u32(minutesOf(2027, 1, 18));
    // The first and last dates agree with the count of ten: nine weeks after 4 January is 8 March.
    blob.u32(minutesOf(2027, 1, 4)).u32(minutesOf(2027, 3, 8));
    // 540 and 600 are minutes after midnight, 09:00 and 10:00. The closing 16-bit number counts
    // the exception records that follow, so it must match the single one written below.
    blob.u32(0x3006).u32(writerVersion2).u32(540).u32(600).u16(1);
    const std::uint32_t start = minutesOf(2027, 1, 18, 10);
    const std::uint32_t end = minutesOf(2027, 1, 18, 11);
    const std::uint32_t original = minutesOf(2027, 1, 18, 9);
    // The flags tell which fields follow. With these set, the record goes on with a subject, a
    // location and a 32-bit busy status, here 2.
    blob.u32(start).u32(end).u32(original).u16(0x0011 | 0x0020);
    blob.text8("Caf\xE9 review").text8("Room 2").u32(2);
    // Version 0x3006 ends with the record above. From 0x3008 on, the times and texts come again
    // with the texts in UTF-16, and 0x3009 puts two more numbers in front, so the three versions
    // give three different lengths.
    if (writerVersion2 >= 0x3008) {
        if (writerVersion2 >= 0x3009)
            blob.u32(0).u32(4);
        blob.u32(0).u32(0).u32(start).u32(end).u32(original);
        blob.text16(u"Café review"_qs).text16(u"Room 2"_qs);
        blob.u32(0).u32(0);
    }
    return blob.bytes();
}

TEST(RecurrenceBlobTest, AMeetingWithChangedOccurrencesComesBackByteForByte)
{
    // One version for each layout that weeklyBlob can build. The version goes into the failure
    // messages because all three rounds share the same checks.
    for (std::uint32_t version : {0x3006u, 0x3008u, 0x3009u}) {
        COutlookRepeatWrapper wrapper;
        // The type is set before reading because the form depends on it: type 0 has the exceptions
        // after the dates, while type 3 in a later test ends with the dates.
        wrapper.SetDataType(0);
        ASSERT_EQ(wrapper.ReadBlob(weeklyBlob(version)), S_OK) << std::hex << version;
        EXPECT_TRUE(wrapper.IsValid());
        EXPECT_EQ(wrapper.SelectedPattern(), PatternKind::Weekly);
        EXPECT_EQ(wrapper.Pattern(PatternKind::Weekly).DayMaskOrDay, 0x02u);
        ASSERT_EQ(wrapper.DeletedInstanceDates.size(), 2u);
        EXPECT_EQ(wrapper.DeletedInstanceDates[0], CDateTime(2027, 1, 11));
        // This must be an ASSERT, since the next line dereferences the first element.
        ASSERT_EQ(wrapper.GetExceptions().GetSize(), 1);
        const CRepeatException& moved = *wrapper.GetExceptions().GetAt(0);
        EXPECT_EQ(moved.Subject, u"Café review"_qs);
        EXPECT_EQ(moved.Location, u"Room 2"_qs);
        EXPECT_EQ(moved.BusyStatus, 2);
        // The wide subject exists only where the blob repeats its texts in UTF-16. Subject above
        // is right for 0x3006 too, so it can be had from the 8-bit text alone.
        if (version >= 0x3008) {
            EXPECT_EQ(moved.WideCharSubject, u"Café review"_qs);
        }
        QByteArray written;
        ASSERT_EQ(wrapper.WriteBlob(written), S_OK);
        // Comparing as hex makes a mismatch readable in the test output.
        EXPECT_EQ(written.toHex(), weeklyBlob(version).toHex()) << std::hex << version;
    }
}

TEST(RecurrenceBlobTest, RefusesWhatTheStructureDoesNotHold)
{
    // Puts another head of five 16-bit numbers over the first ten bytes and leaves the weekly body
    // and the length alone, so a refusal comes from the head. Passing 0x3004, 0x200B, 1, 0 would
    // give back the valid blob.
    const auto withHead = [](std::uint16_t reader, std::uint16_t frequency, std::uint16_t pattern,
                             std::uint16_t calendar) {
        QByteArray blob = weeklyBlob();
        Bytes head;
        head.u16(reader).u16(0x3004).u16(frequency).u16(pattern).u16(calendar);
        return blob.replace(0, 10, head.bytes());
    };
    const QByteArray refused[] = {
        {},
        withHead(0x3005, 0x200B, 1, 0),
        withHead(0x3004, 0x200B, 1, 1),
        withHead(0x3004, 0x200D, 0, 0),
        withHead(0x3004, 0x200D, 1, 0),
        withHead(0x3004, 0x200E, 1, 0),
        weeklyBlob().left(10),
        // Ends right after the deleted dates.
        weeklyBlob().left(10 + 16 + 16 + 8),
    };
    for (const QByteArray& blob : refused) {
        COutlookRepeatWrapper wrapper;
        wrapper.SetDataType(0);
        EXPECT_EQ(wrapper.ReadBlob(blob), E_FAIL) << blob.toHex().toStdString();
        EXPECT_FALSE(wrapper.IsValid());
        // A failed read does not keep the type 0 set above but leaves 2 in its place.
        EXPECT_EQ(wrapper.GetDataType(), 2);
        // The buffer starts filled so that the check for emptiness proves WriteBlob clears it even
        // when it fails.
        QByteArray written = "left";
        EXPECT_EQ(wrapper.WriteBlob(written), E_FAIL);
        EXPECT_TRUE(written.isEmpty());
    }
}

TEST(RecurrenceBlobTest, EveryCutOfABlobReadsOrFailsWithoutHarm)
{
    const QByteArray whole = weeklyBlob();
    // This is the length up to and including the exception count: head 10, pattern 16, range and
    // deleted count 16, two deleted dates 8, changed count and date 8, then 26 for the two range
    // dates, versions, times and count. The sum is 84.
    const qsizetype tail = 10 + 16 + 16 + 8 + 8 + 26;
    for (qsizetype length = 0; length <= whole.size(); ++length) {
        COutlookRepeatWrapper wrapper;
        wrapper.SetDataType(0);
        const HRESULT read = wrapper.ReadBlob(whole.left(length));
        // The condition works both ways: 83 bytes must fail and 84 must succeed, although the
        // announced exception record is then missing.
        EXPECT_EQ(read == S_OK, length >= tail) << length;
        // Inside the exception block the record is dropped; the rest stays valid.
        if (length >= tail && length < tail + 14 + 15 + 10 + 4) {
            // The 8-bit record takes 14 bytes for times and flags, 15 for the subject, 10 for the
            // location and 4 for the busy status, so lengths 84 to 126 cut it. Longer cuts only
            // have to read with S_OK.
            EXPECT_EQ(wrapper.GetExceptions().GetSize(), 0) << length;
        }
    }
}

TEST(RecurrenceBlobTest, EveryWeekdayAndLaterVersions)
{
    Bytes weekdays;
    // The frequency differs from that of the weekly blob, yet the pattern number 1 still selects
    // the weekly pattern.
    weekdays.u16(0x3004).u16(0x3004).u16(0x200A).u16(1).u16(0);
    // The mask 0x3E has bits 1 to 5 set. With Monday at 0x02, as in weeklyBlob, that is Monday to
    // Friday.
    weekdays.u32(0).u32(1).u32(0).u32(0x3E);
    weekdays.u32(0x2023).u32(10).u32(0).u32(0).u32(0);
    weekdays.u32(minutesOf(2027, 1, 4)).u32(0x5AE980DF);
    weekdays.u32(0x3006).u32(0x300A).u32(540).u32(600).u16(0);
    weekdays.u32(0).u32(0);
    COutlookRepeatWrapper wrapper;
    wrapper.SetDataType(0);
    ASSERT_EQ(wrapper.ReadBlob(weekdays.bytes()), S_OK);
    EXPECT_EQ(wrapper.SelectedPattern(), PatternKind::Weekly);
    EXPECT_EQ(wrapper.Pattern(PatternKind::Weekly).DayMaskOrDay, 0x3Eu);
    // The version 0x300A from the blob is not kept; the wrapper holds 0x3006 after reading.
    EXPECT_EQ(wrapper.WriterVersion2, 0x3006u);
    QByteArray written;
    ASSERT_EQ(wrapper.WriteBlob(written), S_OK);
    QByteArray expected = weekdays.bytes();
    // The two closing zeros are read but not written again, which takes 8 bytes off the end.
    expected.chop(8);
    // Counted from the new end, the exception count takes 2 bytes and the two times with the
    // second version take 12, so the replaced four bytes are exactly that version.
    expected.replace(expected.size() - 2 - 12, 4, Bytes().u32(0x3006).bytes());
    EXPECT_EQ(written.toHex(), expected.toHex());
}

TEST(RecurrenceBlobTest, ToDoFormEndsWithItsDates)
{
    Bytes todo;
    todo.u16(0x3004).u16(0x3004).u16(0x200C).u16(2).u16(0);
    todo.u32(0).u32(1).u32(0).u32(15);
    todo.u32(0x2021).u32(0).u32(0).u32(0).u32(0);
    todo.u32(minutesOf(2027, 1, 15)).u32(minutesOf(2027, 12, 15));
    COutlookRepeatWrapper wrapper;
    // With type 3 the blob is complete after its two dates. Versions, times and exceptions are
    // neither expected on reading nor added on writing.
    wrapper.SetDataType(3);
    ASSERT_EQ(wrapper.ReadBlob(todo.bytes()), S_OK);
    EXPECT_EQ(wrapper.Pattern(PatternKind::MonthlyByDay).DayMaskOrDay, 15u);
    QByteArray written;
    ASSERT_EQ(wrapper.WriteBlob(written), S_OK);
    EXPECT_EQ(written, todo.bytes());
}

TEST(RecurrenceExceptionsTest, AddRemoveFindAndSync)
{
    COutlookRepeatWrapper wrapper;
    wrapper.SetDataType(0);
    ASSERT_EQ(wrapper.ReadBlob(weeklyBlob()), S_OK);
    CRepeatException second;
    second.OriginalStartDate = minutesOf(2027, 2, 1, 9);
    second.StartDateTime = minutesOf(2027, 2, 2, 9);
    second.OverrideFlags = Override::SubType;
    second.SubType = 1;
    wrapper.AddException(second, false);
    // The copy has the same original start and differs only in SubType. Adding it changes nothing:
    // the list stays at two and the lookup below still finds SubType 1.
    CRepeatException again = second;
    again.SubType = 0;
    wrapper.AddException(again, false);
    EXPECT_EQ(wrapper.GetExceptions().GetSize(), 2);
    EXPECT_EQ(wrapper.ExceptionCount, 2);
    // The blob brought two deleted dates, and the new exception adds its original day, 1 February,
    // as the third.
    EXPECT_EQ(wrapper.DeletedInstanceDates.size(), 3u);

    QStringList dates;
    std::vector<std::uint8_t> types;
    ASSERT_EQ(wrapper.ListExceptions(dates, types, 0), S_OK);
    // The dates are the original days at midnight, not the 09:00 of the occurrence or the day it
    // moved to.
    EXPECT_EQ(dates, (QStringList{u"20270118T000000"_qs, u"20270201T000000"_qs}));
    EXPECT_EQ(types, (std::vector<std::uint8_t>{0, 1}));
    CRepeatException found;
    // The exception was stored for 09:00 but is found with 15:00, so the lookup goes by the day
    // alone.
    EXPECT_TRUE(wrapper.GetException(u"20270201T150000"_qs, found));
    EXPECT_EQ(found.SubType, 1);

    wrapper.RemoveException(u"20270118"_qs);
    EXPECT_EQ(wrapper.GetExceptions().GetSize(), 1);
    QByteArray written;
    ASSERT_EQ(wrapper.WriteBlob(written), S_OK);
    COutlookRepeatWrapper reread;
    reread.SetDataType(0);
    ASSERT_EQ(reread.ReadBlob(written), S_OK);
    // The removed occurrence stays deleted.
    EXPECT_EQ(reread.DeletedInstanceDates.size(), 3u);

    syncmodel::CvRepeat rule;
    // The rule names only 11 January, so syncing drops the exception of 1 February as well as the
    // deleted dates of 18 January and 1 February.
    rule.exceptionDates = {u"20270111T090000"_qs};
    wrapper.SyncExceptions(rule);
    EXPECT_EQ(wrapper.GetExceptions().GetSize(), 0);
    ASSERT_EQ(wrapper.DeletedInstanceDates.size(), 1u);
    EXPECT_EQ(wrapper.DeletedInstanceDates[0], CDateTime(2027, 1, 11));
}

TEST(RecurrenceCountTest, CountsOccurrencesAsPinned)
{
    struct Case
    {
        CDateTime start;
        CDateTime end;
        int kind;
        int interval;
        int count;
    };
    // The kinds treat the end date differently. Daily from 1 to 3 January gives 3 and every second
    // week from 1 to 29 January gives 3 (1, 15, 29), both with the end counted, but monthly from
    // 15 January to 15 March gives 2. An end before the start or an interval of 0 gives 0.
    const Case cases[] = {
        {CDateTime(2008, 1, 15), CDateTime(2008, 3, 15), syncmodel::CvRepeat::kMonthlyByDay, 1, 2},
        {CDateTime(2008, 1, 1), CDateTime(2008, 1, 3), syncmodel::CvRepeat::kDaily, 1, 3},
        {CDateTime(2008, 1, 1), CDateTime(2008, 1, 29), syncmodel::CvRepeat::kWeekly, 2, 3},
        {CDateTime(2008, 1, 31), CDateTime(2009, 3, 1), syncmodel::CvRepeat::kYearlyByDay, 1, 2},
        {CDateTime(2008, 3, 1), CDateTime(2008, 1, 1), syncmodel::CvRepeat::kDaily, 1, 0},
        {CDateTime(2008, 1, 1), CDateTime(2008, 3, 1), syncmodel::CvRepeat::kDaily, 0, 0},
    };
    for (const Case& test : cases)
        EXPECT_EQ(
            COutlookRepeatWrapper::CountOccurrences(test.start, test.end, test.kind, test.interval),
            test.count)
            << test.start.Format().toStdString() << " " << test.kind;
}

TEST(TimeZoneBlobTest, GivesTzAndDaylightAndComesBackWhole)
{
    COutlookTimeZoneWrapper berlin;
    const QByteArray blob = berlinZone();
    ASSERT_EQ(blob.size(), 48);
    ASSERT_EQ(berlin.SetBlob(blob), S_OK);
    QString text;
    ASSERT_EQ(berlin.FormatBias(text), S_OK);
    // The stored bias is what must be added to local time to get UTC, so the text has the opposite
    // sign: -60 becomes +01. Minutes appear only when they are not zero, as with +05:30 for -330
    // below.
    EXPECT_EQ(text, u"+01"_qs);
    ASSERT_EQ(berlin.BuildDaylight(text, CDateTime(2008, 6, 1)), S_OK);
    // The parts are the flag, the offset in daylight time, its begin and end in UTC for the year
    // of the given date, and the standard and daylight offsets.
    EXPECT_EQ(text, u"TRUE;+02;20080330T010000Z;20081026T010000Z;+01;+02"_qs);
    EXPECT_EQ(berlin.GetBiasForDate(CDateTime(2008, 7, 1)), -120);
    EXPECT_EQ(berlin.GetBiasForDate(CDateTime(2008, 12, 1)), -60);
    QByteArray written;
    ASSERT_EQ(berlin.GetBlob(written), S_OK);
    EXPECT_EQ(written, blob);
    EXPECT_EQ(berlin.SetBlob(blob.left(47)), E_FAIL);

    COutlookTimeZoneWrapper india;
    ASSERT_EQ(india.SetBlob(zoneBlob(-330, 0, {}, {})), S_OK);
    ASSERT_EQ(india.FormatBias(text), S_OK);
    EXPECT_EQ(text, u"+05:30"_qs);
    // S_FALSE is a success code, so a caller that tests only for failure must still expect the
    // short text without dates.
    EXPECT_EQ(india.BuildDaylight(text, CDateTime(2008, 6, 1)), S_FALSE);
    EXPECT_EQ(text, u"FALSE"_qs);

    // Sydney: daylight saving from October to April.
    COutlookTimeZoneWrapper sydney;
    // The change to standard time comes first and the one to daylight time second. Here daylight
    // time runs over the turn of the year, so January lies inside it: -600 and -60 give -660.
    ASSERT_EQ(sydney.SetBlob(zoneBlob(-600, -60, {4, 5, 3}, {10, 5, 2})), S_OK);
    EXPECT_EQ(sydney.GetBiasForDate(CDateTime(2008, 1, 15)), -660);
    EXPECT_EQ(sydney.GetBiasForDate(CDateTime(2008, 7, 15)), -600);
}

TEST(TimeZoneBlobTest, AChangeBeforeItsDayKeepsItsSignedHourAndFallsOnTheRightWeek)
{
    // Nuuk changes at -1:00 of March's last Sunday: in 2029 on Saturday the 24th at 23:00, a
    // week before March's last Saturday.
    COutlookTimeZoneWrapper nuuk;
    // The hour 0xFFFF is -1 as a signed 16-bit number. Counted from midnight of Sunday 25 March
    // 2029, it gives 23:00 on the day before.
    const QByteArray blob = zoneBlob(120, -60, {10, 5, 0}, {3, 5, 0xFFFF});
    ASSERT_EQ(nuuk.SetBlob(blob), S_OK);
    QString text;
    ASSERT_EQ(nuuk.BuildDaylight(text, CDateTime(2029, 6, 1)), S_OK);
    EXPECT_EQ(text, u"TRUE;-01;20290325T010000Z;20291028T010000Z;-02;-01"_qs);
    // The date is taken as local time and the change holds from its very minute: 22:59 still has
    // 120, 23:00 has 120 - 60 = 60.
    EXPECT_EQ(nuuk.GetBiasForDate(CDateTime(2029, 3, 24, 22, 59, 0)), 120);
    EXPECT_EQ(nuuk.GetBiasForDate(CDateTime(2029, 3, 24, 23, 0, 0)), 60);
    // Had the change been put on the last Saturday, 31 March at 23:00, noon of that day would
    // still give 120.
    EXPECT_EQ(nuuk.GetBiasForDate(CDateTime(2029, 3, 31, 12, 0, 0)), 60);
    QByteArray written;
    ASSERT_EQ(nuuk.GetBlob(written), S_OK);
    EXPECT_EQ(written, blob);
}

TEST(TimeZoneBlobTest, BiasesOutsideAnyZoneAreHeldToARange)
{
    // Found by the fuzzer: sums of stored biases overflowed.
    COutlookTimeZoneWrapper zone;
    ASSERT_EQ(zone.SetBlob(zoneBlob(std::numeric_limits<std::int32_t>::min(), -1,
                                    kEuropeanSummerEnds, kEuropeanSummerBegins)),
              S_OK);
    QString text;
    EXPECT_EQ(zone.FormatBias(text), S_OK);
    // December is standard time, so this is the stored bias alone, held at -1073741824 instead of
    // -2147483648.
    EXPECT_EQ(zone.GetBiasForDate(CDateTime(2008, 12, 1)), -(1 << 30));
    EXPECT_EQ(zone.BuildDaylight(text, CDateTime(2008, 6, 1)), S_OK);
    COutlookTimeZoneWrapper east;
    // June falls into daylight time, where both biases are added; the largest 32-bit number plus 1
    // << 29 would not fit into 32 bits.
    ASSERT_EQ(east.SetBlob(zoneBlob(std::numeric_limits<std::int32_t>::max(), 1 << 29,
                                    kEuropeanSummerEnds, kEuropeanSummerBegins)),
              S_OK);
    EXPECT_EQ(east.BuildDaylight(text, CDateTime(2008, 6, 1)), S_OK);
    QByteArray written;
    ASSERT_EQ(zone.GetBlob(written), S_OK);
    // The limit applies to results only. The stored biases are written back unchanged.
    EXPECT_EQ(written, zoneBlob(std::numeric_limits<std::int32_t>::min(), -1, kEuropeanSummerEnds,
                                kEuropeanSummerBegins));
}

} // namespace
} // namespace outlooktest
