// The recipient search's cache among 1,000 and 10,000 entries: storing must cost n log n and a
// lookup log n and its answers, so a lookup among ten times the entries takes at most twice as
// long.

#include "ostrel/recipients/secache.h"

#include <benchmark/benchmark.h>

namespace {

using ostrel::CSeCache;

/// The n-th of a phone book's entries: names that spread over the alphabet, each with a number.
QString entryOf(int index)
{
    const QString first = QString(QChar(u'A' + index % 26)) + u"nna"_qs + QString::number(index);
    return first + u" Berg <040 "_qs + QString::number(100000 + index) + u'>';
}

void fill(CSeCache& cache, int count)
{
    QStringList entries;
    for (int index = 0; index < count; ++index)
        entries.append(entryOf(index));
    cache.StoreResults(u"350000000000001"_qs, entries);
}

void storeEntries(benchmark::State& state)
{
    for (auto _ : state) {
        CSeCache cache;
        fill(cache, int(state.range()));
        benchmark::DoNotOptimize(cache.ResultCount());
    }
    state.SetComplexityN(state.range());
}
BENCHMARK(storeEntries)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

/// A name that few entries start with, a miss covered by a shorter one, and a number.
void lookUp(benchmark::State& state)
{
    CSeCache cache;
    fill(cache, int(state.range()));
    cache.StoreNameMiss(u"350000000000001"_qs, u"xyz"_qs);
    const QStringList phones{u"350000000000001"_qs};
    QStringList entries;
    for (auto _ : state) {
        cache.LookupByName(phones, u"bnna27"_qs, entries);
        cache.LookupByName(phones, u"xyzzy"_qs, entries);
        cache.LookupByValue(phones, u"040 100042"_qs, entries);
        benchmark::DoNotOptimize(entries);
    }
}
BENCHMARK(lookUp)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
