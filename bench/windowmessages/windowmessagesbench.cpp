// Finding a receiver by its handle, among 1,000 receivers and among 100,000.

#include "platform/messages/messageevent.h"
#include "platform/messages/messagereceiver.h"
#include "platform/messages/windowmessages.h"

#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace platform;

constexpr std::uint32_t kPaint = 0x7FFE;
constexpr int kLookupsPerRound = 1'000;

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

/// As many receivers as the benchmark's argument, and handles of theirs in a random order.
struct Receivers
{
    explicit Receivers(std::int64_t count)
    {
        for (std::int64_t index = 0; index < count; ++index)
            windows.push_back(std::make_unique<Window>());
        QRandomGenerator random(1);
        for (int lookup = 0; lookup < kLookupsPerRound; ++lookup)
            handles.push_back(windows[random.bounded(int(count))]->receiver.handle());
    }

    std::vector<std::unique_ptr<Window>> windows;
    std::vector<WindowHandle> handles;
};

void describe(benchmark::State& state)
{
    const Receivers receivers(state.range());
    for (auto _ : state) {
        for (const WindowHandle handle : receivers.handles)
            benchmark::DoNotOptimize(describeReceiver(handle));
    }
    state.SetItemsProcessed(state.iterations() * kLookupsPerRound);
}

void sendOnOwnThread(benchmark::State& state)
{
    const Receivers receivers(state.range());
    for (auto _ : state) {
        for (const WindowHandle handle : receivers.handles)
            benchmark::DoNotOptimize(sendMessage(handle, kPaint));
    }
    state.SetItemsProcessed(state.iterations() * kLookupsPerRound);
}

void fewAndMany(benchmark::internal::Benchmark* run)
{
    run->Arg(1'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);
}

} // namespace

BENCHMARK(describe)->Apply(fewAndMany);
BENCHMARK(sendOnOwnThread)->Apply(fewAndMany);
