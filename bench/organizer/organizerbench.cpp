// The Organizer engine reading, changing and adding 500 and 5,000 appointments and addresses
// (scenarios 0 to 5: appointments read, changed, added; addresses read, changed, added): the
// time should grow with the records, not with their square.

#include "engines/openengine.h"

#include "support/engines/engineconformance.h"
#include "support/files.h"
#include "support/process.h"
#include "support/surroundings.h"

#include "syncapi/synchappu.h"

#include "syncmodel/setup/orgsetup.h"
#include "syncmodel/setup/synchsetup.h"

#include <QElapsedTimer>
#include <QFile>

#include <benchmark/benchmark.h>

using namespace benchsupport;
using namespace platform;
using namespace support;
using namespace syncmodel;

namespace {

enum Scenario {
    kReadAppointments,
    kChangeAppointments,
    kAddAppointments,
    kReadAddresses,
    kChangeAddresses,
    kAddAddresses
};

EngineUnderTest org50(std::int16_t type)
{
    EngineUnderTest engine;
    engine.library = u"Vossa_Org50"_qs;
    engine.engineKey = u"ORG50"_qs;
    engine.progIdTemplate = u"%COMPANY%.%PRODUCT%.Org50.ISynchAppU"_qs;
    engine.dataType = type;
    return engine;
}

QByteArray engineSettings(const QString& file)
{
    COrgSetup setup;
    setup.SetFilename(file);
    setup.SetSection(kAppointments, u"Calendar"_qs);
    setup.SetSection(kContacts, u"Address"_qs);
    return setupBytes(setup);
}

QByteArray mainSettings(std::int16_t type)
{
    CSynchSetup setup;
    setup.Reset();
    setup.SetDataTypeEnabled(type, 1);
    setup.SetApplicationKey(0, type, u"ORG50"_qs);
    setup.SetStartTimeText(type, u"19000101T000000"_qs);
    setup.SetEndTimeText(type, u"45001231T235959"_qs);
    return setupBytes(setup);
}

QList<QByteArray> newRecords(std::int16_t type, int count)
{
    QList<QByteArray> records;
    for (int n = 0; n < count; ++n) {
        const QByteArray number = QByteArray::number(n);
        if (type == kContacts)
            records << "BEGIN:VCARD\r\nVERSION:2.1\r\nBEGIN:VCARD\r\nN:Family" + number
                           + ";Given;;;\r\nTEL;CELL:555" + number
                           + "\r\nEND:VCARD\r\nEND:VCARD\r\n";
        else
            records << "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\n"
                       "DTSTART:20270301T090000\r\nDTEND:20270301T100000\r\nSUMMARY:Event "
                           + number
                           + "\r\nAALARM:20270301T084500;;;\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    }
    return records;
}

void prepare(Scenario scenario, int count, const QString& file)
{
    QFile::remove(file);
    QFile::remove(file + u".journal"_qs);
    QStringList arguments{u"create"_qs, file};
    if (run(u"vorganizer"_qs, arguments).exitCode != 0)
        std::abort();
    if (scenario == kAddAppointments || scenario == kAddAddresses)
        return;
    const QString what = scenario < kReadAddresses ? u"--appointments"_qs : u"--addresses"_qs;
    if (run(u"vorganizer"_qs, {u"seed"_qs, file, what, QString::number(count)}).exitCode != 0)
        std::abort();
}

void engine(benchmark::State& state)
{
    const auto scenario = Scenario(state.range(0));
    const int count = int(state.range(1));
    const bool addresses = scenario >= kReadAddresses;
    const bool changing = scenario == kChangeAppointments || scenario == kChangeAddresses;
    const bool adding = scenario == kAddAppointments || scenario == kAddAddresses;
    const std::int16_t type = addresses ? kContacts : kAppointments;
    const QString file = support::scratchPath(u"bench.or6"_qs);
    for (auto _ : state) {
        prepare(scenario, count, file);
        QElapsedTimer timer;
        timer.start();
        OpenEngine engine(org50(type), streamOf(mainSettings(type)).get(), engineSettings(file));
        const QList<QByteArray> records = adding ? newRecords(type, count) : engine.read();
        if (changing) {
            for (const QByteArray& record : changedRecords(records, type))
                engine.write(record, kSynchAppReplace);
        }
        if (adding) {
            for (const QByteArray& record : records)
                engine.write(record, kSynchAppAdd);
        }
        engine.close();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        state.counters["records"] = double(records.size());
        state.counters["warnings"] = double(engine.warnings());
    }
}

void sizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({"scenario", "records"});
    for (int scenario : {kReadAppointments, kChangeAppointments, kAddAppointments, kReadAddresses,
                         kChangeAddresses, kAddAddresses}) {
        for (int count : {500, 5000})
            benchmark->Args({scenario, count});
    }
    benchmark->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(engine)->Apply(sizes);
