// Two folders of cards synchronised by the synchronizer and by SyncEvolution 2.0 (file stores,
// local sync), in one run: a first run into an empty side, an unchanged run, and a re-match of
// two full sides without a shadow, at 1,250 and 5,000 cards, and the synchronizer at 50,000.
// The synchronizer also carries 2,000 and 20,000 cards new on one side in a run after the first,
// which keeps each card that it writes in its journal beside the settings file.

#include "support/engines/recordingsink.h"
#include "synch/engines/testengines.h"

#include "syncapi/synch2.h"
#include "syncapi/synchu.h"

#include "syncmodel/setup/synchsetup.h"

#include "platform/componentfactory.h"
#include "platform/settings.h"

#include "support/surroundings.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <benchmark/benchmark.h>

using namespace platform;

namespace {

enum Scenario { kFirst, kUnchanged, kRematch, kAdded };

void addCards(const QString& folder, int count, const char* prefix)
{
    QDir().mkpath(folder);
    for (int n = 0; n < count; ++n) {
        QFile file(QDir(folder).filePath(QStringLiteral("%1%2.vcf").arg(prefix).arg(n)));
        if (!file.open(QIODevice::WriteOnly))
            std::abort();
        file.write(QStringLiteral("BEGIN:VCARD\r\nVERSION:2.1\r\nUID:%1%2\r\nN:Family%2;Given\r\n"
                                  "TEL;CELL:%3\r\nEND:VCARD\r\n")
                       .arg(prefix)
                       .arg(n)
                       .arg(5550000 + n)
                       .toUtf8());
    }
}

void writeCards(const QString& folder, int count, const char* prefix)
{
    QDir(folder).removeRecursively();
    addCards(folder, count, prefix);
}

void registerEngines()
{
    const QString library = QCoreApplication::applicationDirPath() + "/synch_testengines.so";
    Settings classes(QStringLiteral("HKLM\\Software\\Classes"));
    classes.setValue("CLSID/" + QString::fromStdString(synchtest::kTestEnginesClass.toString())
                         + "/InprocServer32/.",
                     library);
    for (const synchtest::TestEngineKey& key : synchtest::kTestEngineKeys) {
        const QString id = QString::fromStdString(key.classId.toString());
        classes.setValue("CLSID/" + id + "/InprocServer32/.", library);
        classes.setValue(
            QStringLiteral("Kavrel.Quenlo.%1.ISynchAppU/CLSID/.").arg(QString::fromUtf16(key.key)),
            id);
    }
}

QString newProfile(const QString& name)
{
    const QString path = support::scratchPath(name + ".qsf");
    QFile::remove(path);
    auto synch = createComponent(QStringLiteral("Kavrel.Quenlo.Synch.ISynchU")).as<ISynchU>();
    synch->Init(path, 0);
    syncmodel::CSynchSetup setup;
    setup.SetDataTypeEnabled(syncmodel::kContacts, 1);
    setup.SetApplicationKey(0, syncmodel::kContacts, QStringLiteral("MEMA"));
    setup.SetApplicationKey(1, syncmodel::kContacts, QStringLiteral("MEMB"));
    setup.SetDeleteThreshold(30000);
    setup.Save(synch->ReadSetup(-1));
    synch->WriteSetup();
    synch->Term();
    return path;
}

void synchronise(const QString& profile)
{
    auto synch = createComponent(QStringLiteral("Kavrel.Quenlo.Synch.ISynch2")).as<ISynch2>();
    ComponentPtr<support::RecordingSink> sink(new support::RecordingSink);
    synch->Init2(profile, 0, nullptr);
    if (synch->Synchronise2(0, sink.get()) < 0)
        std::abort();
    synch->Term2();
}

/// The two folders and the profile of a scenario, made before the timing starts.
QString prepare(Scenario scenario, int cards, const QString& one, const QString& other)
{
    writeCards(one, scenario == kAdded ? 1 : cards, "a");
    writeCards(other, scenario == kRematch ? cards : 0, "b");
    const QString profile = newProfile(QStringLiteral("bench"));
    if (scenario == kUnchanged || scenario == kAdded)
        synchronise(profile);
    if (scenario == kAdded)
        addCards(one, cards, "c");
    return profile;
}

void synchronizer(benchmark::State& state)
{
    registerEngines();
    const auto scenario = Scenario(state.range(0));
    const int cards = int(state.range(1));
    const QString one = support::scratchPath("one");
    const QString other = support::scratchPath("other");
    qputenv("SYNCH_TEST_STORE_MEMA", one.toUtf8());
    qputenv("SYNCH_TEST_STORE_MEMB", other.toUtf8());
    auto engines = createComponent(synchtest::kTestEnginesClass).as<synchtest::ITestEngines>();
    double enginesTime = 0;
    for (auto _ : state) {
        const QString profile = prepare(scenario, cards, one, other);
        engines->reset();
        QElapsedTimer timer;
        timer.start();
        synchronise(profile);
        const double total = double(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(total);
        enginesTime += double(engines->script(QStringLiteral("MEMA")).busyNanoseconds
                              + engines->script(QStringLiteral("MEMB")).busyNanoseconds)
                       / 1e9;
    }
    // The test engines write each card durably; what remains is the synchronizer's own time.
    state.counters["engines_s"] =
        benchmark::Counter(enginesTime, benchmark::Counter::kAvgIterations);
}

/// SyncEvolution's two file stores, with a private home, configured afresh.
class SyncEvolution
{
public:
    explicit SyncEvolution(const QString& base)
        : m_base(base)
    {
        QDir(base + "/home").removeRecursively();
        QDir().mkpath(base + "/home");
        m_environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            m_environment.insert(name, base + "/home/" + name);
    }

    void configure(const QString& one, const QString& other)
    {
        run({"--configure", "--template", "none", "backend=file", "database=file://" + other,
             "databaseFormat=text/vcard", "@target", "addressbook"});
        run({"--configure", "--template", "SyncEvolution_Client", "syncURL=local://@target",
             "username=", "password=", "sync=two-way", "backend=file", "database=file://" + one,
             "databaseFormat=text/vcard", "client@mine", "addressbook"});
    }

    /// Two full stores without a shadow have to be asked for as a slow synchronisation, which
    /// it otherwise refuses.
    void synchronise(bool slow = false)
    {
        QStringList arguments{"client@mine", "addressbook"};
        if (slow)
            arguments = QStringList{"--sync", "slow"} + arguments;
        run(arguments);
    }

private:
    void run(QStringList arguments)
    {
        arguments.prepend("--daemon=no");
        QProcess process;
        process.setProcessEnvironment(m_environment);
        process.start("syncevolution", arguments);
        if (!process.waitForFinished(600000) || process.exitCode() != 0)
            std::abort();
    }

    QString m_base;
    QProcessEnvironment m_environment;
};

void syncEvolution(benchmark::State& state)
{
    const auto scenario = Scenario(state.range(0));
    const int cards = int(state.range(1));
    const QString one = support::scratchPath("se-one");
    const QString other = support::scratchPath("se-other");
    for (auto _ : state) {
        writeCards(one, cards, "a");
        writeCards(other, scenario == kRematch ? cards : 0, "b");
        SyncEvolution peer(support::scratchPath("se"));
        peer.configure(one, other);
        if (scenario == kUnchanged)
            peer.synchronise();
        QElapsedTimer timer;
        timer.start();
        peer.synchronise(scenario == kRematch);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}

void sizes(benchmark::internal::Benchmark* benchmark, std::initializer_list<int> counts)
{
    benchmark->ArgNames({"scenario", "cards"});
    for (int scenario : {kFirst, kUnchanged, kRematch}) {
        for (int cards : counts)
            benchmark->Args({scenario, cards});
    }
    benchmark->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
}

/// Ten times the larger size too, for the growth.
void synchronizerSizes(benchmark::internal::Benchmark* benchmark)
{
    sizes(benchmark, {1250, 5000, 50000});
}

/// A run after the first writes one card after another.
void addedSizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({"scenario", "cards"});
    for (int cards : {2000, 20000})
        benchmark->Args({kAdded, cards});
    benchmark->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
}

/// SyncEvolution takes minutes for 5,000 cards already.
void syncEvolutionSizes(benchmark::internal::Benchmark* benchmark)
{
    sizes(benchmark, {1250, 5000});
}

} // namespace

BENCHMARK(synchronizer)->Apply(synchronizerSizes);
BENCHMARK(synchronizer)->Apply(addedSizes);
BENCHMARK(syncEvolution)->Apply(syncEvolutionSizes);
