#include "tessaly/model/utils/localzone.h"

#include "support/pczone.h"

#include <QDateTime>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <memory>
#include <optional>
#include <random>
#include <vector>

namespace {

/// The C library's offset from UTC of the process's zone at that moment: an independent reader.
int libraryOffset(qint64 msecs)
{
    const std::time_t seconds = std::time_t(msecs >= 0 ? msecs / 1000 : (msecs - 999) / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    return int(local.tm_gmtoff);
}

QDateTime utcAt(qint64 msecs)
{
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
}

/// Every quarter of an hour of three years, and the seconds on both sides of each change of the
/// offset among them, in a shuffled order as well as in time order.
std::vector<qint64> momentsAround2027()
{
    constexpr qint64 kStep = 15 * 60 * 1000;
    const qint64 first = QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    const qint64 last = QDateTime(QDate(2029, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    std::vector<qint64> moments;
    for (qint64 at = first; at < last; at += kStep) {
        moments.push_back(at);
        if (libraryOffset(at) != libraryOffset(at + kStep)) {
            for (const qint64 near : {at + kStep - 1000, at + kStep - 1, at + kStep + 1000})
                moments.push_back(near);
        }
    }
    std::vector<qint64> shuffled = moments;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(2027));
    moments.insert(moments.end(), shuffled.begin(), shuffled.end());
    return moments;
}

/// Every six hours of the years given, and the seconds on both sides of each change of the offset
/// among them, the change found to the second.
std::vector<qint64> momentsOfYears(int firstYear, int lastYear)
{
    constexpr qint64 kStep = 6 * 3600 * 1000;
    const qint64 first =
        QDateTime(QDate(firstYear, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    const qint64 last =
        QDateTime(QDate(lastYear + 1, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    std::vector<qint64> moments;
    for (qint64 at = first; at < last; at += kStep) {
        moments.push_back(at);
        if (libraryOffset(at) == libraryOffset(at + kStep))
            continue;
        qint64 before = at;
        qint64 changed = at + kStep;
        while (changed - before > 1000) {
            const qint64 middle = before + (changed - before) / 2000 * 1000;
            (libraryOffset(middle) == libraryOffset(before) ? before : changed) = middle;
        }
        for (const qint64 near : {changed - 1000, changed - 1, changed, changed + 1000})
            moments.push_back(near);
    }
    return moments;
}

/// Zones with summer time in either half of the year, one whose summer is half an hour, one
/// without and UTC.
const char* const kZones[] = {"Europe/Helsinki",  "America/Santiago", "Australia/Lord_Howe",
                              "America/New_York", "Asia/Tokyo",       "UTC"};

TEST(LocalZone, GivesTheOffsetOfEveryMomentAsTheCLibraryDoes)
{
    for (const char* name : kZones) {
        SCOPED_TRACE(name);
        const support::PcZone zone(name);
        const std::vector<qint64> moments = momentsAround2027();
        int wrong = 0;
        for (const bool held : {false, true}) {
            std::optional<CLocalZone::Hold> hold;
            if (held)
                hold.emplace();
            for (const qint64 at : moments) {
                if (CLocalZone::OffsetFromUtc(utcAt(at)) != libraryOffset(at) && ++wrong <= 3)
                    ADD_FAILURE() << "at " << utcAt(at).toString(Qt::ISODateWithMs).toStdString()
                                  << (held ? " held" : "");
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

// Before 1970 and after 2037 the zone's rules give the offsets, as they do for a zone that TZ
// gives by its rule alone.
TEST(LocalZone, GivesTheCLibrarysOffsetsOutsideTheZonesTables)
{
    const char* const zones[] = {"Europe/Berlin", "America/Santiago", "America/St_Johns",
                                 "CET-1CEST,M3.5.0,M10.5.0/3", "EST5EDT,M3.2.0,M11.1.0"};
    std::vector<qint64> moments = momentsOfYears(1960, 1971);
    const std::vector<qint64> later = momentsOfYears(2036, 2041);
    moments.insert(moments.end(), later.begin(), later.end());
    for (const char* name : zones) {
        SCOPED_TRACE(name);
        const support::PcZone zone(name);
        const CLocalZone::Hold hold;
        int wrong = 0;
        for (const qint64 at : moments) {
            if (CLocalZone::OffsetFromUtc(utcAt(at)) != libraryOffset(at) && ++wrong <= 3)
                ADD_FAILURE() << "at " << utcAt(at).toString(Qt::ISODateWithMs).toStdString();
        }
        EXPECT_EQ(wrong, 0);
    }
}

// A thread that holds the zone keeps it until its hold ends, and the next hold takes the zone
// that the environment names then; without a hold, the change is seen at once.
TEST(LocalZone, FollowsAChangeOfTheZoneOutsideAHold)
{
    const qint64 july = QDateTime(QDate(2027, 7, 15), QTime(12, 0), Qt::UTC).toMSecsSinceEpoch();
    const support::PcZone helsinki("Europe/Helsinki");
    EXPECT_EQ(CLocalZone::OffsetFromUtc(utcAt(july)), 3 * 3600);
    {
        const CLocalZone::Hold hold;
        const support::PcZone tokyo("Asia/Tokyo");
        EXPECT_EQ(CLocalZone::OffsetFromUtc(utcAt(july)), 3 * 3600);
        {
            const CLocalZone::Hold inner;
            EXPECT_EQ(CLocalZone::OffsetFromUtc(utcAt(july)), 3 * 3600);
        }
        EXPECT_EQ(CLocalZone::OffsetFromUtc(utcAt(july)), 3 * 3600);
    }
    {
        const support::PcZone santiago("America/Santiago");
        EXPECT_EQ(CLocalZone::OffsetFromUtc(utcAt(july)), -4 * 3600);
        const CLocalZone::Hold hold;
        EXPECT_EQ(CLocalZone::OffsetFromUtc(utcAt(july)), -4 * 3600);
    }

    // A thread that lives on between its reads, as a reader of the pool does.
    std::atomic<int> before = 0;
    int after = 0;
    std::atomic<bool> changed = false;
    std::unique_ptr<QThread> reader(QThread::create([&] {
        {
            const CLocalZone::Hold hold;
            before = CLocalZone::OffsetFromUtc(utcAt(july));
        }
        while (!changed)
            QThread::yieldCurrentThread();
        const CLocalZone::Hold hold;
        after = CLocalZone::OffsetFromUtc(utcAt(july));
    }));
    std::optional<support::PcZone> tokyo;
    reader->start();
    while (before == 0 && !reader->isFinished())
        QThread::yieldCurrentThread();
    tokyo.emplace("Asia/Tokyo");
    changed = true;
    reader->wait();
    EXPECT_EQ(before, 3 * 3600);
    EXPECT_EQ(after, 9 * 3600);
}

} // namespace
