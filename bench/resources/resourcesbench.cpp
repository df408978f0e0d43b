// Finding a string by its id in a module of 1,000 strings and in one of 100,000 (the "ratio" of
// the ...Ratio benchmarks, in processor time; their milliseconds are the microseconds of one
// look-up).

#include "platform/resources/resourcemodule.h"

#include "support/inturns.h"
#include "support/lookups.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <array>

namespace {

constexpr int kFewStrings = 1'000;
constexpr int kManyStrings = 100'000;

/// The ids that bench/resources/strings.py gives: every seventh from 1.
std::uint32_t idOf(int index)
{
    return std::uint32_t(index) * 7 + 1;
}

const platform::ResourceModule& moduleOf(int count)
{
    const QString file =
        QCoreApplication::applicationDirPath() + QStringLiteral("/strings-%1.zrl").arg(count);
    const platform::ResourceModule* module = platform::ResourceModule::load(file);
    if (!module)
        qFatal("%s is missing", qPrintable(file));
    return *module;
}

/// What a batch asks for: strings the module has, or ids between theirs, which it has not.
enum class Asked { Present, Missing };

/// A module of `count` strings and a batch of ids to find in it, drawn anew before each run.
class Strings
{
public:
    Strings(int count, benchsupport::Targets targets, Asked asked = Asked::Present)
        : m_module(moduleOf(count))
        , m_draw(count, targets)
        , m_asked(asked)
    {}

    void chooseIds()
    {
        for (std::uint32_t& id : m_ids)
            id = idOf(m_draw.next()) + (m_asked == Asked::Missing ? 3 : 0);
    }

    void findAll() const
    {
        for (const std::uint32_t id : m_ids) {
            std::optional<QString> text = m_module.string(id);
            if (text.has_value() != (m_asked == Asked::Present))
                std::abort();
            benchmark::DoNotOptimize(text);
        }
    }

private:
    const platform::ResourceModule& m_module;
    benchsupport::TargetDraw m_draw;
    Asked m_asked;
    std::array<std::uint32_t, benchsupport::kLookupsPerBatch> m_ids{};
};

benchsupport::TurnCase finding(Strings& strings)
{
    return {[&strings] { strings.chooseIds(); }, [&strings] { strings.findAll(); }};
}

void timeAlone(benchmark::State& state, Strings strings)
{
    benchsupport::TimeAlone(state, finding(strings));
    state.SetItemsProcessed(state.iterations() * benchsupport::kLookupsPerBatch);
}

void compare(benchmark::State& state, benchsupport::Targets targets, Asked asked)
{
    Strings few(kFewStrings, targets, asked);
    Strings many(kManyStrings, targets, asked);
    benchsupport::CompareInTurns(state, finding(few), finding(many),
                                 benchsupport::TurnClock::ThreadCpu);
}

/// Any of the module's strings: those of the larger module do not all fit in the processor's
/// caches, so that each lookup also waits for memory.
void findAnyString(benchmark::State& state)
{
    timeAlone(state, Strings(int(state.range()), benchsupport::Targets::Any));
}
BENCHMARK(findAnyString)->Arg(kFewStrings)->Arg(kManyStrings);

/// A thousand strings spread over the whole module, as a program uses some of its many.
void findOneOfAThousandStrings(benchmark::State& state)
{
    timeAlone(state, Strings(int(state.range()), benchsupport::Targets::OneOfAThousand));
}
BENCHMARK(findOneOfAThousandStrings)->Arg(kFewStrings)->Arg(kManyStrings);

void findMissingString(benchmark::State& state)
{
    timeAlone(state, Strings(int(state.range()), benchsupport::Targets::Any, Asked::Missing));
}
BENCHMARK(findMissingString)->Arg(kFewStrings)->Arg(kManyStrings);

void findAnyStringRatio(benchmark::State& state)
{
    compare(state, benchsupport::Targets::Any, Asked::Present);
}
BENCHMARK(findAnyStringRatio)->Iterations(15)->Unit(benchmark::kMillisecond);

void findOneOfAThousandStringsRatio(benchmark::State& state)
{
    compare(state, benchsupport::Targets::OneOfAThousand, Asked::Present);
}
BENCHMARK(findOneOfAThousandStringsRatio)->Iterations(15)->Unit(benchmark::kMillisecond);

void findMissingStringRatio(benchmark::State& state)
{
    compare(state, benchsupport::Targets::Any, Asked::Missing);
}
BENCHMARK(findMissingStringRatio)->Iterations(15)->Unit(benchmark::kMillisecond);

} // namespace
