// The address book engine reading, changing and adding 500 and 5,000 contacts (scenarios 0 to
// 2): the time should grow with the contacts, not with their square.

#include "engines/openengine.h"

#include "support/engines/engineconformance.h"
#include "support/files.h"
#include "support/process.h"
#include "support/surroundings.h"

#include "syncapi/synchappu.h"

#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/setup/wadrbsetup.h"

#include <QDir>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

using namespace benchsupport;
using namespace platform;
using namespace support;
using namespace syncmodel;

namespace {

// The values are the first benchmark argument: sizes() passes them as plain integers and engine()
// casts them back, so their order decides which number a scenario has in the results.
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
    return setupBytes(setup);
}

// Each record carries its index in the family name and the phone number, so no two are alike: n =
// 7 gives Family7 and 5557. The card sits inside a second BEGIN:VCARD and END:VCARD pair.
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
        // Each pass starts without the folder, so nothing written by an earlier scenario or size
        // is counted again. Only the read and change scenarios then seed it.
        QDir(folder).removeRecursively();
        if (scenario != kAddContacts
            && run(u"vwab"_qs, {u"seed"_qs, QString::number(count), u"--file"_qs, folder}).exitCode
                   != 0)
            std::abort();
        // Started after the seeding, so the other process's work stays out of the figure, while
        // opening the engine counts.
        QElapsedTimer timer;
        timer.start();
        OpenEngine engine(wadrb(), mainSettingsStream(wadrb(), u"WADRB"_qs).get(),
                          engineSettings(folder));
        // Adding skips the read and builds its records here, within the timed span. Changing needs
        // the read records as its input, so its time includes a full read.
        const QList<QByteArray> records =
            scenario == kAddContacts ? newRecords(count) : engine.read();
        if (scenario == kChangeContacts) {
            for (const QByteArray& record : changedRecords(records, kContacts))
                engine.write(record, kSynchAppReplace);
        }
        if (scenario == kAddContacts) {
            for (const QByteArray& record : records)
                engine.write(record, kSynchAppAdd);
        }
        // Closed before the time is taken, so whatever the engine does on closing is part of the
        // result.
        engine.close();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        // For reading and changing, this is the number of records the engine returned, not the
        // number asked for, so a short read shows here.
        state.counters["contacts"] = double(records.size());
        state.counters["warnings"] = double(engine.warnings());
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
