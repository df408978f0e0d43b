// A call of an object in another process, while 10 and while 10,000 objects of that process are
// held: the call costs the same.

#include "platform/automation/automation.h"
#include "platform/componentfactory.h"

#include "platform/automation/testserver.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <vector>

using namespace platform;

namespace {

ComponentPtr<IAutomation> startServer()
{
    ClassRegistration registration{kTestServerClass, kTestServerProgId};
    registration.program = QCoreApplication::applicationDirPath() + "/platform_automationpeer";
    if (!registerClass(registration))
        qFatal("cannot register the test server");

    HResult failure = 0;
    auto object = createComponent(kTestServerProgId, &failure).as<IAutomation>();
    if (!object)
        qFatal("the test server does not start: 0x%08X", unsigned(failure));
    return object;
}

/// Keeps the server running from one benchmark to the next.
const ComponentPtr<IAutomation>& firstObject()
{
    static const ComponentPtr<IAutomation> first = startServer();
    return first;
}

/// `count` live objects of the server.
std::vector<ComponentPtr<IAutomation>> liveObjects(std::int64_t count)
{
    std::vector<ComponentPtr<IAutomation>> objects{firstObject()};
    while (std::int64_t(objects.size()) < count) {
        Variant made;
        firstObject()->invoke(NewObject, {}, made);
        objects.push_back(made.toObject<IAutomation>());
    }
    return objects;
}

void callAcrossProcesses(benchmark::State& state)
{
    const auto objects = liveObjects(state.range(0));
    QRandomGenerator random(27);

    for (auto _ : state) {
        const auto& object = objects[random.bounded(quint32(objects.size()))];
        Variant sum;
        if (object->invoke(Add, {std::int32_t(2), std::int32_t(3)}, sum) != 0 || sum.toInt32() != 5)
            state.SkipWithError("the call failed");
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(callAcrossProcesses)->Arg(10)->Arg(10'000)->Arg(10)->UseRealTime();

} // namespace
