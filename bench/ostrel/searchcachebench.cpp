// The recipient search's cache among 1,000 and 10,000 entries: storing must cost n log n and a
// lookup log n and its answers, so a lookup among ten times the entries takes at most twice as
// long. The two sizes are timed in turn, in processor time, and the counter "ratio" gives the
// median of the pairs' ratios.

#include "ostrel/recipients/secache.h"

#include "support/inturns.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

using benchsupport::measurePairs;
using benchsupport::secondsOn;
using benchsupport::threadSecondsOf;
using benchsupport::TurnClock;
using ostrel::CSeCache;

/// The lookups timed together, so that one time is long enough for the clock.
constexpr int kLookupRounds = 2000;

/// The n-th of a phone book's entries: names that spread over the alphabet, each with a number.
QString entryOf(int index)
{
    const QString first = QString(QChar(u'A' + index % 26)) + u"nna"_qs + QString::number(index);
    return first + u" Berg <040 "_qs + QString::number(100000 + index) + u'>';
}

QStringList entriesOf(int count)
{
    QStringList entries;
    for (int index = 0; index < count; ++index)
        entries.append(entryOf(index));
    return entries;
}

const QString& serial()
{
    static const QString value = u"350000000000001"_qs;
    return value;
}

/// The two sizes of a benchmark's arguments.
std::pair<int, int> sizesOf(const benchmark::State& state)
{
    return {int(state.range(0)), int(state.range(1))};
}

/// One search's answer stored into an empty cache; its building and the cache's end not counted.
void storeEntriesBy(benchmark::State& state, TurnClock clock)
{
    const auto [fewer, more] = sizesOf(state);
    const std::map<int, QStringList> entries{{fewer, entriesOf(fewer)}, {more, entriesOf(more)}};
    measurePairs(state, fewer, more, [&](int size) {
        CSeCache cache;
        const double seconds =
            secondsOn(clock, [&] { cache.StoreResults(serial(), entries.at(size)); });
        benchmark::DoNotOptimize(cache.ResultCount());
        return seconds;
    });
}

/// In processor time of the storing thread.
void storeEntries(benchmark::State& state)
{
    storeEntriesBy(state, TurnClock::ThreadCpu);
}
BENCHMARK(storeEntries)
    ->Args({1000, 10000})
    ->Iterations(50)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

/// On the clock, as the user waits: with the time that other programs hold the processor, and
/// any wait for a lock or the disk, which the processor time leaves out.
void storeEntriesOnTheClock(benchmark::State& state)
{
    storeEntriesBy(state, TurnClock::Wall);
}
BENCHMARK(storeEntriesOnTheClock)
    ->Args({1000, 10000})
    ->Iterations(50)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

/// A cache that holds `count` entries of the phone, and a miss.
std::unique_ptr<CSeCache> filledCache(int count)
{
    auto cache = std::make_unique<CSeCache>();
    cache->StoreResults(serial(), entriesOf(count));
    cache->StoreNameMiss(serial(), u"xyz"_qs);
    return cache;
}

/// A name that few entries start with, a miss covered by a shorter one, and a number; the time
/// of one round of the three.
void lookUp(benchmark::State& state)
{
    const auto [fewer, more] = sizesOf(state);
    std::map<int, std::unique_ptr<CSeCache>> caches;
    caches.emplace(fewer, filledCache(fewer));
    caches.emplace(more, filledCache(more));
    const QStringList phones{serial()};
    QStringList entries;
    measurePairs(state, fewer, more, [&](int size) {
        CSeCache& cache = *caches.at(size);
        const double seconds = threadSecondsOf([&] {
            for (int round = 0; round < kLookupRounds; ++round) {
                cache.LookupByName(phones, u"bnna27"_qs, entries);
                cache.LookupByName(phones, u"xyzzy"_qs, entries);
                cache.LookupByValue(phones, u"040 100042"_qs, entries);
                benchmark::DoNotOptimize(entries);
            }
        });
        return seconds / kLookupRounds;
    });
}
BENCHMARK(lookUp)
    ->Args({1000, 10000})
    ->Args({1000, 100000})
    ->Iterations(50)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace
