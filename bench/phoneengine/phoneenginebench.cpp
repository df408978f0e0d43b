// The phone engine reading 500 and 5,000 calendar entries of a virtual phone through ReadSource,
// from the calendar server (options 0) and from the calendar item server (0x11E0): the time
// should grow with the entries, not with their square.

#include "support/engines/engineconformance.h"
#include "support/engines/recordingsink.h"
#include "support/phone/virtualphone.h"

#include "syncapi/synchappu.h"

#include "syncmodel/setup/kavrelsetup.h"
#include "syncmodel/setup/synchsetup.h"

#include "platform/storage/memorystream.h"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

using namespace platform;
using namespace support;
using namespace syncmodel;

namespace {

// The same description serves every iteration; createEngine gets a fresh one each time.
EngineUnderTest phoneEngine()
{
    EngineUnderTest engine;
    engine.library = u"Vossa_Kavrel"_qs;
    engine.engineKey = u"DRAVEK"_qs;
    engine.progIdTemplate = u"%COMPANY%.%PRODUCT%.DRAVEK.ISynchAppU"_qs;
    engine.dataType = kAppointments;
    return engine;
}

ComponentPtr<IStream> mainSettings()
{
    CSynchSetup setup;
    setup.Reset();
    // Every type from the first to the last gets the same span, 1900 to 2100, wide enough that
    // ordinary calendar dates fall inside it.
    for (int type = kAppointments; type <= kAnniversaries; ++type) {
        setup.SetDataTypeEnabled(type, true);
        setup.SetStartTimeText(type, u"19000101T000000"_qs);
        setup.SetEndTimeText(type, u"21001231T235959"_qs);
    }
    setup.SetApplicationKeys(0, 0x9F, u"DRAVEK"_qs);
    setup.SetModified();
    const auto stream = createMemoryStream();
    setup.Save(stream.get());
    // Saving leaves the position behind the written data, so the stream is rewound for the engine
    // to read it from its beginning.
    stream->seek(0, SeekOrigin::Start);
    return stream;
}

// The options under test reach the engine through this stream, as the last argument of Init.
ComponentPtr<IStream> phoneLimits(std::uint16_t options)
{
    CKavrelSetup limits;
    limits.ModifyDataOptions(options, 0);
    limits.SetModified();
    const auto stream = createMemoryStream();
    limits.Save(stream.get());
    stream->seek(0, SeekOrigin::Start);
    return stream;
}

// One phone is seeded and selected for the whole case, while each iteration starts an engine of
// its own, so no engine state carries over.
void readCalendar(benchmark::State& state)
{
    const auto options = std::uint16_t(state.range(0));
    const int count = int(state.range(1));
    VirtualPhone device{{u"--model"_qs, u"KV-40"_qs}};
    device.set({u"limit"_qs, u"events"_qs, u"0"_qs});
    device.seed(0, 0, count);
    device.select();
    for (auto _ : state) {
        const auto sink = ComponentPtr<RecordingSink>(new RecordingSink);
        const auto engine = createEngine(phoneEngine());
        const auto main = mainSettings();
        const auto limits = phoneLimits(options);
        // The calls run in this order and the first failure skips the rest and aborts; ReadSource
        // below counts on all of them.
        if (!engine || engine->Init(sink.get(), main.get(), limits.get()) != 0
            || engine->Open(nullptr) != 0 || engine->CheckSource(nullptr) != 0)
            std::abort();
        // Passed in empty and filled by ReadSource, so its size afterwards is the amount read.
        const auto records = streamOf({});
        QElapsedTimer timer;
        timer.start();
        if (engine->ReadSource(nullptr, records.get(), kAppointments, 0, {}) != 0)
            std::abort();
        // Taken right after the read, which keeps the set-up, the measuring of the bytes and the
        // closing out of the reported time.
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        state.counters["bytes"] = double(bytesOf(records.get()).size());
        // Closed and ended while the sink and both settings streams still exist; they go at the
        // end of the iteration.
        engine->Close(nullptr);
        engine->Term(nullptr);
    }
}

void sizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({"options", "entries"});
    for (int options : {0, 0x11E0}) {
        for (int count : {500, 5000})
            benchmark->Args({options, count});
    }
    benchmark->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
}

} // namespace

// Four cases, two options by two sizes. Growth with the entries means about ten times the time
// from 500 to 5,000, growth with their square about a hundred times.
BENCHMARK(readCalendar)->Apply(sizes);
