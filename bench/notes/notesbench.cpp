// The notes engine's SRC and DEL passes over 500 and 5,000 appointments (scenario 0: the SRC
// pass, with its selection, over documents in the window; scenario 1: the DEL pass over as many
// documents deleted since the last run): the time should grow with the documents, not with
// their square.

#include "support/engines/engineconformance.h"
#include "support/engines/recordingsink.h"
#include "support/surroundings.h"

#include "notes/store/database.h"
#include "notes/store/datafolder.h"
#include "notes/store/seed.h"

#include "syncapi/synchappu.h"

#include "syncmodel/datetime/datetime.h"
#include "syncmodel/datetime/isodate.h"
#include "syncmodel/setup/notessetup.h"
#include "syncmodel/setup/synchsetup.h"

#include "platform/folders.h"
#include "platform/registry.h"
#include "platform/storage/memorystream.h"

#include <QDir>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

using namespace platform;
using namespace support;
using namespace syncmodel;

namespace {

enum Scenario { kSourcePass, kDeletionPass };

constexpr std::int16_t kAppointmentsType = 0;
constexpr std::int16_t kSrc = 0;
constexpr std::int16_t kDel = 3;

const EngineUnderTest kEngine{u"Vossa_Notes50"_qs, u"NOTES50"_qs,
                              u"%COMPANY%.%PRODUCT%.Notes50.ISynchAppU"_qs, kAppointmentsType};

QString dayText(int offset)
{
    CDateTime today;
    GetCurrentDateTime(today, false);
    QString text;
    FormatIsoDateTime(today.GetDate().AddDays(offset), text, true);
    return text;
}

/// A data folder with that many appointments; for the DEL pass each is deleted again.
QString prepare(Scenario scenario, int count)
{
    const QString ini = scratchPath(u"notes/notes.ini"_qs);
    QDir(scratchPath(u"notes"_qs)).removeRecursively();
    if (!notesstore::createDataFolder(ini, u"CN=Ada Lovelace/O=Kavrel"_qs))
        std::abort();
    const auto settings = notesstore::NotesIni::read(ini);
    notesstore::SeedCounts counts;
    counts.appointments = count;
    if (!settings || !notesstore::seedDataFolder(*settings, counts, QDate::currentDate()))
        std::abort();
    if (scenario == kDeletionPass) {
        auto opened = notesstore::Database::open(scratchPath(u"notes/mail.nsf"_qs));
        auto* database = std::get_if<std::shared_ptr<notesstore::Database>>(&opened);
        if (!database)
            std::abort();
        std::vector<notes::NOTEID> documents;
        for (const auto& [id, note] : (*database)->notes()) {
            if (note.noteClass == notes::NOTE_CLASS_DOCUMENT)
                documents.push_back(id);
        }
        for (const notes::NOTEID id : documents)
            (*database)->remove(id);
    }
    Registry::user().setString(u"Software\\Kavrel\\Quenlo\\Settings"_qs, u"NotesIni"_qs, ini);
    return ini;
}

ComponentPtr<IStream> mainSettings()
{
    CSynchSetup setup;
    setup.Reset();
    setup.SetDataTypeEnabled(kAppointmentsType, true);
    setup.SetApplicationKey(0, kAppointmentsType, u"NOTES50"_qs);
    setup.SetStartTimeText(kAppointmentsType, dayText(-60));
    setup.SetEndTimeText(kAppointmentsType, dayText(60));
    setup.SetShadowTime(0, kAppointmentsType, dayText(-1));
    setup.SetModified();
    auto stream = createMemoryStream();
    setup.Save(stream.get());
    stream->seek(0, SeekOrigin::Start);
    return stream;
}

ComponentPtr<IStream> notesSettings()
{
    CNotesSetup setup;
    setup.SetFile(kAppointmentsType, u"mail.nsf"_qs);
    setup.SetModified();
    auto stream = createMemoryStream();
    setup.Save(stream.get());
    stream->seek(0, SeekOrigin::Start);
    return stream;
}

void engine(benchmark::State& state)
{
    const auto scenario = Scenario(state.range(0));
    const int count = int(state.range(1));
    for (auto _ : state) {
        prepare(scenario, count);
        auto sink = ComponentPtr<RecordingSink>(new RecordingSink);
        auto app = createEngine(kEngine);
        const auto main = mainSettings();
        const auto own = notesSettings();
        if (!app || app->Init(sink.get(), main.get(), own.get()) != 0 || app->Open(nullptr) != 0)
            std::abort();
        const QString lastRun = dayText(-1);
        QElapsedTimer timer;
        timer.start();
        const auto source = streamOf({});
        if (app->ReadSource(nullptr, source.get(), kAppointmentsType, kSrc, lastRun) != 0)
            std::abort();
        const qint64 sourceTime = timer.nsecsElapsed();
        const auto deleted = streamOf({});
        if (app->ReadSource(nullptr, deleted.get(), kAppointmentsType, kDel, lastRun) != 0)
            std::abort();
        const qint64 passTime =
            scenario == kSourcePass ? sourceTime : timer.nsecsElapsed() - sourceTime;
        const QByteArray read = bytesOf((scenario == kSourcePass ? source : deleted).get());
        state.SetIterationTime(double(passTime) / 1e9);
        state.counters["entries"] = double(read.count("\r\nUID:"));
        app->Close(nullptr);
        app->Term(nullptr);
    }
}

void sizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({"scenario", "entries"});
    for (int scenario : {kSourcePass, kDeletionPass}) {
        for (int count : {500, 5000})
            benchmark->Args({scenario, count});
    }
    benchmark->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(engine)->Apply(sizes);
