// A new phone's slow sync of 1,000 and 10,000 cards, whole: the sync control server's SyncML
// session with the phone, the synchronizer and the Windows Contacts engine writing every card, in
// a process of its own as the sync application runs it; and the same phone against Debian's
// SyncML server, its logging quiet, in the same iteration. Each run has a new phone and a new
// PC side, so that every one is a first, slow sync; making them is not timed.
//
// Counters: the median seconds of each side at each size ("suite_1k_s", "peer_1k_s",
// "suite_10k_s", "peer_10k_s"), the suite's time over the peer's at each size ("ratio_1k",
// "ratio_10k"), the suite's 10,000 over its 1,000 ("growth"), and the most threads that the
// suite's process held at once at each size ("threads_1k", "threads_10k").

#include "phone/syncml/syncevolution.h"
#include "smlserver/support/profile.h"
#include "support/phone/virtualphone.h"
#include "support/surroundings.h"

#include "syncapi/synchu.h"

#include "syncmodel/setup/synchsetup.h"

#include "platform/componentfactory.h"
#include "platform/folders.h"
#include "platform/resolver.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <vector>

namespace {

constexpr int kSmall = 1'000;
constexpr int kLarge = 10'000;
constexpr int kRunMilliseconds = 600'000;
constexpr int kThreadSampleMilliseconds = 20;

/// A small card as a phone's address book holds most: a name, a mobile number and an e-mail.
QByteArray cards(int count)
{
    QByteArray all;
    for (int index = 0; index < count; ++index) {
        const QByteArray n = QByteArray::number(index);
        all += "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Person" + n + ";Bench\r\nFN:Bench Person" + n
               + "\r\nTEL;CELL:+35840" + n.rightJustified(7, '0') + "\r\nEMAIL;INTERNET:person" + n
               + "@example.org\r\nEND:VCARD\r\n";
    }
    return all;
}

/// A new phone holding `count` cards, speaking SyncML 1.2 in WBXML.
std::unique_ptr<support::VirtualPhone> newPhone(int count)
{
    auto phone = std::make_unique<support::VirtualPhone>(QStringList{u"--model"_qs, u"KV-500"_qs});
    phone->set({u"syncml"_qs, u"version"_qs, u"1.2"_qs});
    phone->set({u"syncml"_qs, u"encoding"_qs, u"wbxml"_qs});
    phone->importData(u"vcf"_qs, cards(count));
    phone->select();
    return phone;
}

/// Moves the files of an earlier run out of the way, to go with the benchmark's folders once it
/// has ended. Removed before a run, thousands of files freed on the disk would slow down the run
/// after them: the file system passes over recently freed entries when it makes a new file, and
/// that is no part of a user's sync.
void setAside(const QString& folder)
{
    static int spent = 0;
    if (!QFileInfo::exists(folder))
        return;
    const QString aside = support::scratchPath(u"spent/%1"_qs.arg(++spent));
    if (!QDir().rename(folder, aside))
        QDir(folder).removeRecursively();
}

/// A new profile of contacts between the phone's SyncML session and an empty Windows Contacts.
bool writeProfile(const QString& path)
{
    setAside(platform::knownFolder(platform::Folder::Contacts));
    QDir().mkpath(platform::knownFolder(platform::Folder::Contacts));
    const bool keyed = smlservertest::editSynchSettings(path, [](syncmodel::CSynchSetup& setup) {
        setup.SetDataTypeEnabled(syncmodel::kContacts, 1);
        setup.SetApplicationKey(0, syncmodel::kContacts, u"SYNCML"_qs);
        setup.SetApplicationKey(1, syncmodel::kContacts, u"VISTAPIM"_qs);
        setup.SetDeleteThreshold(30000);
    });
    return keyed && smlservertest::writeContactsProfile(path);
}

/// The threads that process `pid` holds now.
QStringList threadsOf(qint64 pid)
{
    return QDir(u"/proc/%1/task"_qs.arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
}

struct SuiteRun
{
    double seconds = 0;
    int mostThreads = 0;
    /// Every thread seen, though most may have ended between two looks.
    int threadsSeen = 0;
};

/// One slow sync of `count` cards through the suite's PC side, in a process of its own.
SuiteRun suiteRun(benchmark::State& state, int count)
{
    const auto phone = newPhone(count);
    const QString folder = support::scratchPath(u"suite-%1"_qs.arg(count));
    setAside(folder);
    QDir().mkpath(folder);
    const QString profile = folder + u"/profile.qsf"_qs;
    if (!writeProfile(profile)) {
        state.SkipWithError("the profile could not be written");
        return {};
    }
    QProcess run;
    run.setProgram(QCoreApplication::applicationDirPath() + u"/sml_task_run"_qs);
    run.setArguments({profile, phone->serial()});
    run.setProcessChannelMode(QProcess::MergedChannels);
    SuiteRun measured;
    std::set<QString> seen;
    QElapsedTimer clock;
    clock.start();
    run.start();
    while (!run.waitForFinished(kThreadSampleMilliseconds) && clock.elapsed() < kRunMilliseconds
           && run.state() == QProcess::Running) {
        const QStringList threads = threadsOf(run.processId());
        measured.mostThreads = std::max(measured.mostThreads, int(threads.size()));
        seen.insert(threads.begin(), threads.end());
    }
    measured.threadsSeen = int(seen.size());
    measured.seconds = double(clock.nsecsElapsed()) / 1e9;
    const QByteArray output = run.readAll();
    if (run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0) {
        std::fprintf(stderr, "%s\n", output.constData());
        state.SkipWithError("the suite's session did not end well");
        return {};
    }
    const auto written =
        QDir(platform::knownFolder(platform::Folder::Contacts), u"*.contact"_qs).count();
    if (written != uint(count)) {
        std::fprintf(stderr, "%u contacts written of %d\n", written, count);
        state.SkipWithError("Windows Contacts did not get every card");
    }
    return measured;
}

/// The same slow sync against Debian's SyncML server, started afresh.
double peerRun(benchmark::State& state, int count)
{
    const auto phone = newPhone(count);
    SyncEvolutionServer server(
        SyncEvolutionServer::Options{.deviceId = u"IMEI:"_qs + phone->serial(), .quiet = true});
    if (!server.isReady()) {
        std::fprintf(stderr, "%s\n", server.output().constData());
        state.SkipWithError("Debian's SyncML server did not start");
        return 0;
    }
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer clock;
    clock.start();
    run.start(platform::findProgram(u"vphone"_qs),
              {u"sync"_qs, phone->serial(), u"--server"_qs, server.url(), u"--store"_qs,
               u"contacts"_qs, u"--mode"_qs, u"slow"_qs});
    const bool ended = run.waitForFinished(kRunMilliseconds);
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    const QByteArray output = run.readAll();
    const QByteArray expected = "Contacts: slow, " + QByteArray::number(count) + " sent";
    if (!ended || run.exitCode() != 0 || !output.startsWith(expected)) {
        std::fprintf(stderr, "%s\n%s\n", output.constData(), server.output().constData());
        state.SkipWithError("the session with Debian's SyncML server did not end well");
    }
    // The server's own folder goes with it; its store waits for the end, as the suite's does.
    setAside(server.storeFolder(u"contacts"_qs));
    return seconds;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::ranges::sort(values);
    return values[values.size() / 2];
}

void slowSyncOfANewPhone(benchmark::State& state)
{
    std::map<int, std::vector<double>> suite;
    std::map<int, std::vector<double>> peer;
    std::map<int, int> threads;
    bool largeFirst = false;
    for (auto _ : state) {
        double iteration = 0;
        for (const int count :
             largeFirst ? std::vector{kLarge, kSmall} : std::vector{kSmall, kLarge}) {
            const SuiteRun ours = suiteRun(state, count);
            const double theirs = peerRun(state, count);
            suite[count].push_back(ours.seconds);
            peer[count].push_back(theirs);
            threads[count] = std::max(threads[count], ours.mostThreads);
            iteration += ours.seconds + theirs;
            std::fprintf(stderr,
                         "%d cards: suite %.2f s (%d threads at most, %d seen), peer %.2f s\n",
                         count, ours.seconds, ours.mostThreads, ours.threadsSeen, theirs);
        }
        largeFirst = !largeFirst;
        state.SetIterationTime(iteration);
    }
    const double suiteSmall = median(suite[kSmall]);
    const double suiteLarge = median(suite[kLarge]);
    const double peerSmall = median(peer[kSmall]);
    const double peerLarge = median(peer[kLarge]);
    state.counters["suite_1k_s"] = suiteSmall;
    state.counters["peer_1k_s"] = peerSmall;
    state.counters["suite_10k_s"] = suiteLarge;
    state.counters["peer_10k_s"] = peerLarge;
    state.counters["ratio_1k"] = peerSmall > 0 ? suiteSmall / peerSmall : 0;
    state.counters["ratio_10k"] = peerLarge > 0 ? suiteLarge / peerLarge : 0;
    state.counters["growth"] = suiteSmall > 0 ? suiteLarge / suiteSmall : 0;
    state.counters["threads_1k"] = threads[kSmall];
    state.counters["threads_10k"] = threads[kLarge];
}

BENCHMARK(slowSyncOfANewPhone)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(3);

} // namespace
