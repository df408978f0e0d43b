// FF.Control over 1,000 and 10,000 files of 2 KB in folders of 100, against a virtual phone whose
// card is a folder: the first run, which copies every file to the phone, and an unchanged second
// run, which must copy nothing and log no change. Time per file should stay about the same from
// one size to the other. The same folder is then copied by rsync in turns with FF.Control, plain,
// flushing each file and followed by one flush of its file system, which is what FF.Control's
// safety costs; a run that deletes 1,000 PC files, each backed up first, is timed; and the
// resident size at 100,000 files is compared with that at 10,000.

#include "support/engines/recordingsink.h"
#include "support/engines/taskparent.h"
#include "support/phone/virtualphone.h"
#include "support/process.h"
#include "support/surroundings.h"

#include "syncmodel/setup/filefoldersetup.h"
#include "syncmodel/setup/synchsetup.h"

#include "syncapi/synchu.h"
#include "syncapi/taskcontrol.h"

#include "platform/componentfactory.h"
#include "platform/registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <sys/stat.h>

using namespace platform;

namespace {

constexpr int kFilesPerFolder = 100;
constexpr int kFileBytes = 2048;

void writeProfile(const QString& path, const QString& pc, const QString& serial)
{
    auto synch = createComponent(u"Kavrel.Quenlo.Synch.ISynchU"_qs).as<ISynchU>();
    synch->Init(path, 0);
    syncmodel::CSynchSetup setup;
    setup.Load(synch->ReadSetup(-1));
    setup.SetVersion(syncmodel::kCurrentSetupVersion);
    setup.SetDataTypeEnabled(syncmodel::kFiles, 1);
    setup.SetDataConflictMode(syncmodel::kFiles, 4096);
    setup.Save(synch->ReadSetup(-1));
    syncmodel::CFileFolderSetup folders;
    folders.Load(synch->ReadSetup(-10));
    folders.SetPCLocation(pc);
    folders.SetPhoneLocation(u"E:\\Briefcase"_qs);
    folders.SetSerialNumber(serial);
    folders.Save(synch->ReadSetup(-10));
    synch->WriteSetup();
    synch->Term();
}

void fillFolder(const QString& pc, int count)
{
    const QByteArray content(kFileBytes, 'f');
    for (int i = 0; i < count; ++i) {
        const QString folder = pc + u"/folder %1"_qs.arg(i / kFilesPerFolder);
        if (i % kFilesPerFolder == 0)
            QDir().mkpath(folder);
        QFile file(folder + u"/file %1.bin"_qs.arg(i));
        file.open(QIODevice::WriteOnly);
        file.write(content);
    }
}

struct RunOutcome
{
    std::int64_t result = 1;
    double seconds = 0;
    int changes = 0;
};

bool isChange(std::int16_t type, std::int32_t number)
{
    return type >= 2 && type <= 4 && number == 16;
}

/// Keeps what the progress calls of every file would add up to only as a count, as the sync
/// application writes its log out, so that the memory of a run is FF.Control's own.
class CountingSink : public support::RecordingSink
{
public:
    int changes = 0;

    std::int32_t LogEx(std::int16_t type, std::int32_t number, std::int32_t, std::int32_t,
                       const QString&, const QString&, const QString&) override
    {
        changes += isChange(type, number) ? 1 : 0;
        return 0;
    }
    std::int32_t SetStageText(std::int16_t, const QString&) override { return 0; }
    std::int32_t SetStageValue(std::int16_t, std::int16_t) override { return 0; }
};

RunOutcome runOnce(const QString& profile)
{
    ComponentPtr<CountingSink> sink(new CountingSink);
    support::TaskParentWindow parent;
    auto control = createComponent(u"Kavrel.Quenlo.FF.Control"_qs).as<ITaskControl>();
    const auto start = std::chrono::steady_clock::now();
    control->BeginTask(parent.handle(), profile, 1, 0, sink.get(), nullptr);
    // The sync application's own loop, which serves the run's calls as they come.
    while (!parent.closedDown())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    RunOutcome outcome;
    outcome.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    outcome.result = parent.result();
    outcome.changes = sink->changes;
    return outcome;
}

/// Each file below the folder with its inode and status-change time: a file that was written,
/// replaced or had its times set shows here, even with the same size and bytes.
QByteArray touchesBelow(const QString& folder)
{
    QStringList lines;
    QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        struct stat status = {};
        if (::stat(QFile::encodeName(path).constData(), &status) != 0)
            return "unreadable";
        lines << u"%1 %2 %3.%4"_qs.arg(path)
                     .arg(status.st_ino)
                     .arg(status.st_ctim.tv_sec)
                     .arg(status.st_ctim.tv_nsec);
    }
    lines.sort();
    return lines.join(u'\n').toUtf8();
}

/// A new profile over a PC folder of `count` files and a phone whose card is an empty folder.
struct Pair
{
    explicit Pair(int count)
    {
        // The large-folder question is not what is measured.
        Registry::user().setNumber(u"SOFTWARE\\Kavrel\\Quenlo\\Settings"_qs,
                                   u"FFWarnLargeBriefcase"_qs, 1);
        QDir().mkpath(card);
        fillFolder(pc, count);
        phone =
            std::make_unique<support::VirtualPhone>(QStringList{u"--memory"_qs, u"E="_qs + card});
        writeProfile(profile, pc, phone->serial());
        settle();
    }

    /// What was written waits no longer for the disk, so that a run finds no flush of another's.
    static void settle() { ::sync(); }

    /// Before the paths below, which lie in the new root.
    const bool fresh = (support::Surroundings::startAfresh(), true);
    const QString card = support::scratchPath(u"card"_qs);
    const QString pc = support::scratchPath(u"pc"_qs);
    const QString profile = support::scratchPath(u"profile.qsf"_qs);
    std::unique_ptr<support::VirtualPhone> phone;
};

/// Both runs of one size; each reported as its own time per file.
void folderRuns(benchmark::State& state)
{
    const int count = int(state.range(0));
    const bool second = state.range(1) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        Pair pair(count);
        RunOutcome first = runOnce(pair.profile);
        if (first.result != 0 || first.changes < count)
            state.SkipWithError("the first run failed");
        RunOutcome measured = first;
        if (second) {
            const QByteArray before = touchesBelow(pair.card) + touchesBelow(pair.pc);
            measured = runOnce(pair.profile);
            if (measured.result != 0 || measured.changes != 0
                || touchesBelow(pair.card) + touchesBelow(pair.pc) != before)
                state.SkipWithError("the unchanged run changed something");
        }
        state.SetIterationTime(measured.seconds);
        state.counters["changes"] = measured.changes;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK(folderRuns)
    ->ArgNames({"files", "unchanged"})
    ->ArgsProduct({{1000, 10000}, {0, 1}})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

/// The files below the folder, in all its folders.
int filesBelow(const QString& folder)
{
    int count = 0;
    QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories);
    for (; files.hasNext(); files.next())
        ++count;
    return count;
}

/// A run that deletes `count` PC files, deleted on the phone since the last run (their folders
/// stay): each is copied into the backup folder first, and the backups reach the disk before the
/// first file goes.
void deletingRun(benchmark::State& state)
{
    const int count = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Pair pair(count);
        if (runOnce(pair.profile).result != 0)
            state.SkipWithError("the first run failed");
        for (int file = 0; file < count; ++file)
            QFile::remove(
                pair.card
                + u"/Briefcase/folder %1/file %2.bin"_qs.arg(file / kFilesPerFolder).arg(file));
        Pair::settle();
        const RunOutcome deleting = runOnce(pair.profile);
        const QString backups = pair.pc + u"/Deleted Files Backup"_qs;
        if (deleting.result != 0 || deleting.changes != count || filesBelow(backups) != count
            || filesBelow(pair.pc) != count)
            state.SkipWithError("the deleting run failed");
        state.SetIterationTime(deleting.seconds);
        state.counters["changes"] = deleting.changes;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK(deletingRun)
    ->ArgName("files")
    ->Arg(1000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

constexpr int kTurns = 5;

/// The seconds of one run of a command; aborts when it fails, since its time would mean nothing.
double timeCommand(const QString& program, const QStringList& arguments)
{
    const auto start = std::chrono::steady_clock::now();
    const support::Finished finished = support::run(program, arguments);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (finished.exitCode != 0)
        std::abort();
    return seconds;
}

double rsync(const QStringList& options, const QString& from, const QString& to)
{
    return timeCommand(u"rsync"_qs, options + QStringList{from + u'/', to});
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

/// One turn of every work of the comparison, each from a settled disk, its seconds by name.
std::map<std::string, double> oneTurn(int count)
{
    std::map<std::string, double> seconds;
    Pair pair(count);
    const RunOutcome first = runOnce(pair.profile);
    if (first.result != 0 || first.changes < count)
        std::abort();
    seconds["fenlow"] = first.seconds;
    Pair::settle();
    const RunOutcome unchanged = runOnce(pair.profile);
    if (unchanged.result != 0 || unchanged.changes != 0)
        std::abort();
    seconds["fenlow_unchanged"] = unchanged.seconds;

    const QString plain = support::scratchPath(u"rsync"_qs);
    Pair::settle();
    seconds["rsync"] = rsync({u"-a"_qs}, pair.pc, plain);
    Pair::settle();
    seconds["rsync_unchanged"] = rsync({u"-a"_qs}, pair.pc, plain);

    const QString flushed = support::scratchPath(u"rsync-fsync"_qs);
    Pair::settle();
    seconds["rsync_fsync"] = rsync({u"-a"_qs, u"--fsync"_qs}, pair.pc, flushed);

    const QString synced = support::scratchPath(u"rsync-sync"_qs);
    Pair::settle();
    seconds["rsync_sync"] =
        rsync({u"-a"_qs}, pair.pc, synced) + timeCommand(u"sync"_qs, {u"-f"_qs, synced});
    return seconds;
}

/// FF.Control and rsync over the same folder, in turns, each figure the median of its turns and
/// each ratio FF.Control's time over the peer's.
void againstRsync(benchmark::State& state)
{
    const int count = int(state.range(0));
    for (auto _ : state) {
        std::map<std::string, std::vector<double>> turns;
        for (int turn = 0; turn < kTurns; ++turn) {
            for (const auto& [name, seconds] : oneTurn(count))
                turns[name].push_back(seconds);
        }
        std::map<std::string, double> medians;
        for (const auto& [name, seconds] : turns) {
            medians[name] = median(seconds);
            state.counters[name + "_ms"] = medians[name] * 1000;
        }
        state.counters["ratio_rsync"] = medians["fenlow"] / medians["rsync"];
        state.counters["ratio_rsync_fsync"] = medians["fenlow"] / medians["rsync_fsync"];
        state.counters["ratio_rsync_sync"] = medians["fenlow"] / medians["rsync_sync"];
        state.counters["ratio_unchanged"] =
            medians["fenlow_unchanged"] / medians["rsync_unchanged"];
        state.SetIterationTime(medians["fenlow"]);
    }
}

BENCHMARK(againstRsync)
    ->ArgName("files")
    ->Arg(10000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

/// The largest resident size of this process since the last reset, in bytes.
double peakResident()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) * 1024;
    }
    return 0;
}

/// Lets the peak resident size start again from the present one.
void resetPeakResident()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

/// The peak resident size of a first and an unchanged run over 100,000 files against 10,000.
void residentSize(benchmark::State& state)
{
    for (auto _ : state) {
        std::map<int, double> peaks;
        for (const int count : {10'000, 100'000}) {
            Pair pair(count);
            resetPeakResident();
            const double before = peakResident();
            if (runOnce(pair.profile).result != 0)
                std::abort();
            const double first = peakResident();
            if (runOnce(pair.profile).result != 0)
                std::abort();
            peaks[count] = peakResident();
            state.counters["rss_before_mb_" + std::to_string(count)] = before / (1 << 20);
            state.counters["rss_first_mb_" + std::to_string(count)] = first / (1 << 20);
        }
        state.counters["rss_mb_10000"] = peaks[10'000] / (1 << 20);
        state.counters["rss_mb_100000"] = peaks[100'000] / (1 << 20);
        state.counters["ratio"] = peaks[100'000] / peaks[10'000];
        state.SetIterationTime(1);
    }
}

BENCHMARK(residentSize)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
