// The progress sink's log calls from an engine's worker thread: 10,000 and 100,000 LogEx calls,
// each run on the GUI thread while it waits, should take about ten times as long for ten times
// the calls.

#include "quenlo2/progress/quenlo2dlgautoproxy2.h"

#include "logml/logtypes.h"
#include "platform/event.h"
#include "platform/threads/pumpingwait.h"
#include "syncmodel/progress/progressonthread.h"

#include <benchmark/benchmark.h>

#include <thread>

namespace {

void logFromWorker(benchmark::State& state)
{
    const std::int64_t calls = state.range();
    for (auto _ : state) {
        auto* sink = new quenlo2::CQuenlo2DlgAutoProxy2;
        const platform::ComponentPtr<IProgress3> held(sink);
        sink->Init(0, {}, 0, u"Bench"_qs);
        platform::ComponentPtr<IProgress3> marshalled = syncmodel::CProgressOnThread::Marshal(sink);
        platform::Event done;
        std::jthread worker([&] {
            for (std::int64_t i = 0; i < calls; ++i)
                marshalled->LogEx(kLogAdd, 16, 0, 0, u"Contact added"_qs,
                                  u"BEGIN:VCARD\r\nN:Name;Given\r\nEND:VCARD\r\n"_qs, {});
            marshalled = {};
            done.set();
        });
        platform::waitPumping(done);
        worker.join();
        benchmark::DoNotOptimize(sink->m_log.GetSize());
    }
    state.counters["calls"] = double(calls);
}

} // namespace

BENCHMARK(logFromWorker)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
