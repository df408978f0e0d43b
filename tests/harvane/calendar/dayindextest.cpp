/*
 * Compares the day index with a reference order made by a plain stable sort over the same entries.
 * Entries owns the calendar entries and hands out raw pointers, the index is rebuilt from that
 * list, and expectIndexed checks both the full sequence and the lookup by day. Entries must
 * therefore outlive each use of the index.
 */
#include "harvane/calendar/dayindex.h"
#include "harvane/calendar/dayaction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <random>
#include <vector>

using namespace harvane;

namespace {

constexpr qint64 kToday = 2461406; // 2027-01-01
// 2^33 is a multiple of 2^32, so kToday and kToday + kFar agree in their low 32 bits. An index
// that compared only those bits would mix the two days.
constexpr qint64 kFar = qint64(1) << 33;

/// Entries starting on the given Julian days, in that order; a null day gives a null date.
struct Entries
{
    explicit Entries(const std::vector<std::optional<qint64>>& days)
    {
        for (const auto& day : days) {
            owned.push_back(std::make_unique<QellDayAction>());
            owned.back()->setStartDate(day ? QDate::fromJulianDay(*day) : QDate());
            list.append(owned.back().get());
        }
    }

    // Growing this vector moves the pointers but not the entries, so the raw pointers in the list
    // stay valid.
    std::vector<std::unique_ptr<QellDayAction>> owned;
    QList<QellDayAction*> list;
};

/// The order the index must give: by start date, the later entry of one date first.
QList<QellDayAction*> expectedOrder(const QList<QellDayAction*>& entries)
{
    // Reversing first lets the stable sort keep later entries ahead within a day. With A on day 5,
    // B on 3 and C on 5, the reversed C, B, A sorts to B, C, A. Null dates compare lower than real
    // ones and come first.
    QList<QellDayAction*> order(entries.rbegin(), entries.rend());
    std::ranges::stable_sort(order, [](const QellDayAction* a, const QellDayAction* b) {
        return a->startDate() < b->startDate();
    });
    return order;
}

QList<QellDayAction*> startingOn(const DayIndex& index, const QDate& date)
{
    QList<QellDayAction*> found;
    for (QellDayAction* entry : index.startingOn(date))
        found.append(entry);
    return found;
}

QList<QellDayAction*> all(const DayIndex& index)
{
    QList<QellDayAction*> found;
    for (QellDayAction* entry : index.all())
        found.append(entry);
    return found;
}

void expectIndexed(const DayIndex& index, const QList<QellDayAction*>& entries)
{
    const QList<QellDayAction*> order = expectedOrder(entries);
    EXPECT_EQ(all(index), order);
    for (const QellDayAction* entry : entries) {
        QList<QellDayAction*> sameDay;
        // Null dates equal each other, so entries without a date form a group of their own that
        // the index must find by a null date.
        std::ranges::copy_if(order, std::back_inserter(sameDay), [&](const QellDayAction* other) {
            return other->startDate() == entry->startDate();
        });
        EXPECT_EQ(startingOn(index, entry->startDate()), sameDay)
            << "on day " << entry->startDate().toJulianDay();
    }
}

std::vector<std::optional<qint64>> randomDays(int count, int span, unsigned seed)
{
    // The fixed seed repeats the same days on every run with a given standard library. Both ends
    // of the range are included: a span of 20 spreads 500 entries over 21 days, so days are
    // shared.
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> offset(0, span);
    std::vector<std::optional<qint64>> days;
    for (int i = 0; i < count; ++i)
        days.push_back(kToday + offset(random));
    return days;
}

} // namespace

TEST(DayIndex, OrdersByStartDateWithTheLaterEntryOfADayFirst)
{
    const struct
    {
        const char* name;
        std::vector<std::optional<qint64>> days;
    } cases[] = {
        {"many entries a day", randomDays(500, 20, 1)},
        {"ten years", randomDays(2000, 3650, 2)},
        {"one day", {kToday, kToday, kToday}},
        {"null dates beside real ones", {kToday, std::nullopt, kToday - 5, std::nullopt}},
        {"days farther apart than the keys count",
         {kToday + kFar + 1, kToday, kToday + kFar, kToday + kFar + 1, -kFar, kToday}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const Entries entries(test.days);
        DayIndex index;
        index.rebuild(entries.list);
        expectIndexed(index, entries.list);
    }
}

TEST(DayIndex, FindsNothingOnOtherDaysAndStartsAfreshOnEachResult)
{
    const Entries first({kToday, kToday + 2});
    DayIndex index;
    EXPECT_TRUE(all(index).isEmpty());
    index.rebuild(first.list);
    // The day lies between two indexed ones, so a search that stops at the nearest entry would
    // wrongly find something.
    EXPECT_TRUE(startingOn(index, QDate::fromJulianDay(kToday + 1)).isEmpty());
    EXPECT_TRUE(startingOn(index, QDate::fromJulianDay(kToday - 1)).isEmpty());
    EXPECT_TRUE(startingOn(index, QDate()).isEmpty());

    const Entries second({kToday + 1});
    index.rebuild(second.list);
    // Rebuilding replaces the old content; entries of the first list must not linger.
    EXPECT_EQ(all(index), second.list);
    EXPECT_TRUE(startingOn(index, QDate::fromJulianDay(kToday)).isEmpty());

    index.clear();
    EXPECT_TRUE(index.isEmpty());
    EXPECT_TRUE(startingOn(index, QDate::fromJulianDay(kToday + 1)).isEmpty());
    index.rebuild({});
    EXPECT_TRUE(index.isEmpty());
}
