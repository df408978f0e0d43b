// Finding a receiver by its handle, among 1,000 receivers and among 100,000 (the "ratio" of the
// ...Ratio benchmarks, in processor time; their milliseconds are the microseconds of one
// look-up).

#include "platform/messages/messageevent.h"
#include "platform/messages/messagereceiver.h"
#include "platform/messages/windowmessages.h"

#include "support/inturns.h"
#include "support/lookups.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

namespace {

using namespace platform;

constexpr std::uint32_t kPaint = 0x7FFE;
constexpr int kFewReceivers = 1'000;
constexpr int kManyReceivers = 100'000;

class Window : public QObject
{
public:
    Window()
        : receiver(this, QStringLiteral("Message"))
    {}

    bool event(QEvent* event) override
    {
        if (event->type() != MessageEvent::eventType())
            return QObject::event(event);
        static_cast<MessageEvent*>(event)->setResult(1);
        return true;
    }

    MessageReceiver receiver;
};

/// What a batch does with each receiver it finds.
enum class Use { Describe, Send };

/// As many receivers as asked for, and a batch of their handles drawn anew before each run.
///
/// The handles are drawn from a list of their own, never read from the windows: a window read
/// while choosing would lie in the caches when the timed run sends to it.
class Receivers
{
public:
    Receivers(int count, Use use)
        : m_draw(count, benchsupport::Targets::Any)
        , m_use(use)
    {
        for (int index = 0; index < count; ++index) {
            m_windows.push_back(std::make_unique<Window>());
            m_allHandles.push_back(m_windows.back()->receiver.handle());
        }
    }

    void chooseHandles()
    {
        for (WindowHandle& handle : m_handles)
            handle = m_allHandles[std::size_t(m_draw.next())];
    }

    void useAll() const
    {
        for (const WindowHandle handle : m_handles) {
            if (m_use == Use::Describe)
                benchmark::DoNotOptimize(describeReceiver(handle));
            else
                benchmark::DoNotOptimize(sendMessage(handle, kPaint));
        }
    }

private:
    std::vector<std::unique_ptr<Window>> m_windows;
    std::vector<WindowHandle> m_allHandles;
    benchsupport::TargetDraw m_draw;
    Use m_use;
    std::array<WindowHandle, benchsupport::kLookupsPerBatch> m_handles{};
};

benchsupport::TurnCase batchOf(Receivers& receivers)
{
    return {[&receivers] { receivers.chooseHandles(); }, [&receivers] { receivers.useAll(); }};
}

void timeAlone(benchmark::State& state, Use use)
{
    Receivers receivers(int(state.range()), use);
    benchsupport::TimeAlone(state, batchOf(receivers));
    state.SetItemsProcessed(state.iterations() * benchsupport::kLookupsPerBatch);
}

void compare(benchmark::State& state, Use use)
{
    Receivers few(kFewReceivers, use);
    Receivers many(kManyReceivers, use);
    benchsupport::CompareInTurns(state, batchOf(few), batchOf(many),
                                 benchsupport::TurnClock::ThreadCpu);
}

void describe(benchmark::State& state)
{
    timeAlone(state, Use::Describe);
}

void sendOnOwnThread(benchmark::State& state)
{
    timeAlone(state, Use::Send);
}

void describeRatio(benchmark::State& state)
{
    compare(state, Use::Describe);
}

void sendOnOwnThreadRatio(benchmark::State& state)
{
    compare(state, Use::Send);
}

void fewAndMany(benchmark::internal::Benchmark* run)
{
    run->Arg(kFewReceivers)->Arg(kManyReceivers)->Unit(benchmark::kMicrosecond);
}

} // namespace

BENCHMARK(describe)->Apply(fewAndMany);
BENCHMARK(sendOnOwnThread)->Apply(fewAndMany);
BENCHMARK(describeRatio)->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(sendOnOwnThreadRatio)->Iterations(15)->Unit(benchmark::kMillisecond);
