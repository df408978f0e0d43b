// Finding a string by its id in a module of 1,000 strings and in one of 100,000.

#include "platform/resources/resourcemodule.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

/// The ids that bench/resources/strings.py gives: every seventh from 1.
std::uint32_t idOf(std::uint32_t index)
{
    return index * 7 + 1;
}

const platform::ResourceModule& moduleOf(std::int64_t count)
{
    const QString file =
        QCoreApplication::applicationDirPath() + QStringLiteral("/strings-%1.zrl").arg(count);
    const platform::ResourceModule* module = platform::ResourceModule::load(file);
    if (!module)
        qFatal("%s is missing", qPrintable(file));
    return *module;
}

/// Looks up `ids` in turn.
void findStrings(benchmark::State& state, const std::vector<std::uint32_t>& ids)
{
    const platform::ResourceModule& module = moduleOf(state.range(0));
    std::size_t next = 0;
    for (auto _ : state) {
        std::optional<QString> text = module.string(ids[next++ % ids.size()]);
        if (!text)
            state.SkipWithError("a string is missing");
        benchmark::DoNotOptimize(text);
    }
}
/// Any of the module's strings: those of the larger module do not all fit in the processor's
/// caches, so that each lookup also waits for memory.
void findAnyString(benchmark::State& state)
{
    QRandomGenerator random(27);
    std::vector<std::uint32_t> ids(4096);
    for (std::uint32_t& id : ids)
        id = idOf(random.bounded(std::uint32_t(state.range(0))));
    findStrings(state, ids);
}
BENCHMARK(findAnyString)->Arg(1'000)->Arg(100'000);

/// A thousand strings spread over the whole module, as a program uses some of its many.
void findOneOfAThousandStrings(benchmark::State& state)
{
    QRandomGenerator random(27);
    const std::uint32_t step = std::uint32_t(state.range(0) / 1000);
    std::vector<std::uint32_t> ids(4096);
    for (std::uint32_t& id : ids)
        id = idOf(random.bounded(1000u) * step);
    findStrings(state, ids);
}
BENCHMARK(findOneOfAThousandStrings)->Arg(1'000)->Arg(100'000);

void findMissingString(benchmark::State& state)
{
    const platform::ResourceModule& module = moduleOf(state.range(0));
    std::uint32_t id = 0;
    for (auto _ : state) {
        // Ids between those of the strings.
        std::optional<QString> text = module.string(idOf(id++ % 1000) + 3);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(findMissingString)->Arg(1'000)->Arg(100'000);

} // namespace
