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

void findStringById(benchmark::State& state)
{
    const std::int64_t count = state.range(0);
    const platform::ResourceModule& module = moduleOf(count);
    QRandomGenerator random(27);
    std::vector<std::uint32_t> ids(4096);
    for (std::uint32_t& id : ids)
        id = idOf(random.bounded(std::uint32_t(count)));

    std::size_t next = 0;
    for (auto _ : state) {
        std::optional<QString> text = module.string(ids[next++ % ids.size()]);
        if (!text)
            state.SkipWithError("a string is missing");
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(findStringById)->Arg(1'000)->Arg(100'000);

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
