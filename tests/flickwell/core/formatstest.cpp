/*
 * Pins the exact texts that sizes, durations and dates are shown as, at the values where unit or
 * form changes.
 */
#include "flickwell/core/base/formats.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace flickwell;

TEST(Formats, SizesChangeUnitAtEachPowerOf1024)
{
    // The unit is chosen before rounding: 1048575 bytes are still counted in KB and round up to
    // 1024 KB. Half a unit rounds up, as 1536 bytes, 1.5 KB, gives 2 KB. With megabytes set,
    // 1536000 bytes, about 1.46 MB, lose their decimals.
    const struct
    {
        qint64 bytes;
        bool megabytes;
        const char* text;
    } cases[] = {
        {0, false, "0 B"},           {-5, false, "-5 B"},         {1023, false, "1023 B"},
        {1024, false, "1 KB"},       {1535, false, "1 KB"},       {1536, false, "2 KB"},
        {1048575, false, "1024 KB"}, {1048576, false, "1.00 MB"}, {5LL << 30, false, "5120.00 MB"},
        {1536000, true, "1 MB"},
    };
    for (const auto& size : cases)
        EXPECT_EQ(formatFileSize(size.bytes, size.megabytes), size.text) << size.bytes;
}

TEST(Formats, DurationsAreTimesOfDayThatWrapAfterADay)
{
    EXPECT_EQ(formatDuration(0), "00:00:00");
    EXPECT_EQ(formatDuration(3725), "01:02:05");
    // A day has 86400 seconds, so one more starts again at 1.
    EXPECT_EQ(formatDuration(86401), "00:00:01");
}

TEST(Formats, OnlyTodayShowsTheTimeAlone)
{
    const QDateTime today(QDate::currentDate(), QTime(0, 5));
    EXPECT_EQ(formatDateTime(today), "00:05");
    const QDateTime yesterday(QDate::currentDate().addDays(-1), QTime(23, 59));
    EXPECT_EQ(formatDateTime(yesterday), yesterday.date().toString(u"dd.MM.yyyy") + ", 23:59");
    const QDateTime later(QDate::currentDate().addDays(1), QTime(8, 0));
    EXPECT_EQ(formatDateTime(later), later.date().toString(u"dd.MM.yyyy") + ", 08:00");
}
