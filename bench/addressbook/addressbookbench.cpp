// The address book engine reading, changing and adding 500 and 5,000 contacts (scenarios 0 to
// 2): the time should grow with the contacts, not with their square.

#include "support/engines/engineconformance.h"
#include "support/engines/recordingsink.h"
#include "support/files.h"
#include "support/process.h"
#include "support/surroundings.h"

#include "syncapi/synchappu.h"

#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/setup/wadrbsetup.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/objectcodes.h"
#include "syncmodel/vobject/stream.h"

#include "platform/storage/memorystream.h"

#include <QDir>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

using namespace platform;
using namespace support;
using namespace syncmodel;

namespace {

enum Scenario { kReadContacts, kChangeContacts, kAddContacts };

EngineUnderTest wadrb()
{
    EngineUnderTest engine;
    engine.library = u"Vossa_Wadrb"_qs;
    engine.engineKey = u"WADRB"_qs;
    engine.progIdTemplate = u"%COMPANY%.%PRODUCT%.WADRB.ISynchAppU"_qs;
    engine.dataType = kContacts;
    return engine;
}

QByteArray engineSettings(const QString& folder)
{
    CWadrbSetup setup;
    setup.SetWabfile(folder);
    setup.SetWabIdentity(1);
    setup.SetModified();
    const auto stream = createMemoryStream();
    setup.Save(stream.get());
    return bytesOf(stream.get());
}

class Engine
{
public:
    explicit Engine(const QString& folder)
        : m_engine(createEngine(wadrb()))
        , m_sink(new RecordingSink)
    {
        const auto main = mainSettingsStream(wadrb(), u"WADRB"_qs);
        const auto own = streamOf(engineSettings(folder));
        if (!m_engine || m_engine->Init(m_sink.get(), main.get(), own.get()) != 0
            || m_engine->Open(nullptr) != 0)
            std::abort();
    }
    ~Engine() { m_engine->Term(nullptr); }

    /// Every contact, each in a container of its own.
    QList<QByteArray> read()
    {
        const auto stream = streamOf({});
        if (m_engine->ReadSource(nullptr, stream.get(), kContacts, 0, {}) != 0)
            std::abort();
        stream->seek(0, SeekOrigin::Start);
        CvStream reader(stream.get());
        QList<QByteArray> records;
        for (int result = 0; result == 0;) {
            auto entry = reader.ReadEntry(0, &result);
            if (result != 0 || !entry)
                break;
            const auto one = createMemoryStream();
            CvStream writer(one.get());
            writer.WriteBegin(GetContainerKind(kContacts));
            writer.WriteEntry(*entry, false);
            writer.WriteEnd(GetContainerKind(kContacts));
            records << bytesOf(one.get());
        }
        return records;
    }

    void write(const QByteArray& record, std::int16_t action)
    {
        const auto stream = streamOf(record);
        if (m_engine->WriteSource(nullptr, stream.get(), kContacts, action, {}) != 0)
            std::abort();
    }

private:
    ComponentPtr<ISynchAppU> m_engine;
    ComponentPtr<RecordingSink> m_sink;
};

QList<QByteArray> newRecords(int count)
{
    QList<QByteArray> records;
    for (int n = 0; n < count; ++n) {
        const QByteArray number = QByteArray::number(n);
        records << "BEGIN:VCARD\r\nVERSION:2.1\r\nBEGIN:VCARD\r\nN:Family" + number
                       + ";Given;;;\r\nTEL;CELL:555" + number + "\r\nEND:VCARD\r\nEND:VCARD\r\n";
    }
    return records;
}

void engine(benchmark::State& state)
{
    const auto scenario = Scenario(state.range(0));
    const int count = int(state.range(1));
    const QString folder = support::scratchPath(u"Address Book"_qs);
    for (auto _ : state) {
        QDir(folder).removeRecursively();
        if (scenario != kAddContacts
            && run(u"vwab"_qs, {u"seed"_qs, QString::number(count), u"--file"_qs, folder}).exitCode
                   != 0)
            std::abort();
        QElapsedTimer timer;
        timer.start();
        Engine engine(folder);
        const QList<QByteArray> records =
            scenario == kAddContacts ? newRecords(count) : engine.read();
        if (scenario == kChangeContacts) {
            for (QByteArray record : records)
                engine.write(record.replace("N:Family", "N:Changed"), kSynchAppReplace);
        }
        if (scenario == kAddContacts) {
            for (const QByteArray& record : records)
                engine.write(record, kSynchAppAdd);
        }
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        state.counters["contacts"] = double(records.size());
    }
}

void sizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({"scenario", "contacts"});
    for (int scenario : {kReadContacts, kChangeContacts, kAddContacts}) {
        for (int count : {500, 5000})
            benchmark->Args({scenario, count});
    }
    benchmark->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(engine)->Apply(sizes);
