// Each benchmark that has a peer reports its own time over the peer's as a counter.

#include "flickwell/core/base/product.h"
#include "flickwell/core/collection/durationstore.h"
#include "flickwell/core/collection/filemanager.h"
#include "flickwell/core/collection/ordering.h"
#include "flickwell/core/collection/scanthread.h"
#include "flickwell/core/media/videoconverter.h"
#include "flickwell/core/media/videoplayer.h"
#include "flickwell/core/tasks/videoconversionjob.h"
#include "platform/resolver.h"
#include "support/files.h"
#include "support/media.h"
#include "support/process.h"
#include "support/recordingsurface.h"
#include "support/surroundings.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <filesystem>

#include <sys/stat.h>

using namespace flickwell;
using Kavrel_API::VideoConverter;

namespace {

template<typename Work>
double secondsOf(Work work)
{
    // The steady clock does not jump when the system time is set.
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// 100,000 files in 1,000 folders; every tenth is a video. They are hard links, to spare the disk.
QString makeTree()
{
    const QString tree = support::scratchPath("tree");
    const QByteArray clip = support::readFile(support::makeClip("tiny.mp4", {.size = {64, 48}}));
    for (int folder = 0; folder < 1000; ++folder) {
        // Each folder gets one real file, and its other 99 names are links to it. Numbers 0, 10,
        // ... 90 are videos: ten a folder, 10,000 in all.
        const std::filesystem::path first =
            support::writeFile(u"%1/%2/0.mp4"_qs.arg(tree).arg(folder), clip).toStdString();
        for (int file = 1; file < 100; ++file) {
            const std::string name = std::to_string(file) + (file % 10 == 0 ? ".mp4" : ".txt");
            std::filesystem::create_hard_link(first, first.parent_path() / name);
        }
    }
    return tree;
}

/// Every video of the tree as known already, so that a scan asks the engine nothing.
void rememberDurations(const QString& tree)
{
    QList<CachedFile> videos;
    QDirIterator files(tree, {"*.mp4"}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        struct stat status = {};
        ::stat(QFile::encodeName(path), &status);
        // The stamp comes from the file's status at this moment, so the tree must be complete
        // before this runs and stay unchanged until the scan.
        videos.append({path, 1, DurationStore::stampOf(status)});
    }
    FileManager::saveMyCollectionScanResults(videos, /*overwrite=*/true);
}

/// Takes a scan's results in, as the window does.
class ScanReceiver : public QEventLoop
{
public:
    // Scans the folder in a thread and returns once customEvent has seen the end of the scan.
    // Events posted before exec() starts wait in the queue, so a quick scan loses none.
    void scan(const QString& folder)
    {
        FileManager::instance()->clearScanResults();
        CScanThread thread(this, folder);
        thread.start();
        exec();
    }

private:
    void customEvent(QEvent* event) override
    {
        if (event->type() == QScanFileEvent::ScanCompleted) {
            quit();
            return;
        }
        // Every custom event other than ScanCompleted is taken for a found file whose path is its
        // text. The record is filled in here, on the receiver's thread, so that work adds to the
        // stall scanTree measures.
        FileItem record;
        record.pc.setFromFile(static_cast<QScanFileEvent*>(event)->text());
        FileManager::instance()->addScanResult(record);
    }
};

/// With every duration known; readDuration tells what a video adds to its first scan.
void scanTree(benchmark::State& state)
{
    const QString tree = makeTree();
    rememberDurations(tree);

    ScanReceiver receiver;
    QElapsedTimer sinceTick;
    qint64 longestStall = 0;
    QTimer heartbeat;
    // The heartbeat ticks in the event loop that ScanReceiver::scan runs. While that loop is busy
    // no tick is handled, so the longest gap between two ticks is the longest stall: one busy for
    // 40 ms shows as about 40.
    QObject::connect(&heartbeat, &QTimer::timeout,
                     [&] { longestStall = std::max(longestStall, sinceTick.restart()); });
    heartbeat.start(1);
    sinceTick.start();

    double seconds = 0;
    for ([[maybe_unused]] auto iteration : state)
        seconds = secondsOf([&] { receiver.scan(tree); });
    state.counters["longest_stall_ms"] = double(longestStall);
    // find looks for the same 10,000 videos, by name and with a size above zero. A value of 2
    // means that the scan took twice as long.
    state.counters["over_find"] =
        seconds / secondsOf([&] {
            support::run("find", {tree, "-iname", "*.mp4", "-size", "+0"});
        });
}

void listSortAndSave(benchmark::State& state)
{
    FileManager& files = *FileManager::instance();
    FileItem record;
    // One real file fills the record before the timing starts; the loop then changes only the
    // name.
    record.pc.setFromFile(support::writeFile("video.mp4", "x"));
    for ([[maybe_unused]] auto iteration : state) {
        files.clearScanResults();
        for (int number = 0; number < state.range(); ++number) {
            // The hash gets no seed, so each iteration builds and sorts the same names.
            record.pc.name = QString::number(qHash(number));
            files.addScanResult(record);
        }
        QList<FileItem*> items = files.scanResults();
        // This orders the local list of pointers and leaves the manager's own list as it was.
        sortItems(items, GroupKey::Name, Qt::AscendingOrder);
        for (FileItem* item : std::as_const(items))
            benchmark::DoNotOptimize(item->text(ViewKind::Scan));
        files.saveScanResults();
    }
}

void readDuration(benchmark::State& state, const char* name)
{
    const QString clip = support::makeClip(name, {.seconds = 10});
    // The whole loop is timed and divided by its iterations below: 50 in 0.5 s make 0.01 s each,
    // and against 0.05 s for ffprobe the counter shows 0.2. The peer's time includes starting its
    // process.
    const double seconds = secondsOf([&] {
        for ([[maybe_unused]] auto iteration : state)
            benchmark::DoNotOptimize(VideoConverter::instance()->durationMs(clip));
    });
    const double peer = secondsOf([&] {
        support::run("ffprobe", {"-show_entries", "format=duration", clip});
    });
    state.counters["over_ffprobe"] = seconds / double(state.iterations()) / peer;
}

/// To 176 x 144 at 128 kbit/s and the source's 15 frames a second, with sound at 96 kbit/s,
/// beside the converter program at the same settings. The median of three runs of each, taken in
/// turns.
void convert(benchmark::State& state)
{
    // The converter program leaves the sound of a video at the encoder's 96 kbit/s.
    productSettings().setValue("Settings/AdvSettings", true);
    productSettings().setValue("Settings/LowAudioBitrate", 96);

    // The settings must be in place before a job runs, and must agree with peerArguments: whoever
    // changes one side has to change the other.
    productSettings().setValue("Settings/Quality", QualityLow);

    const QString clip = support::makeClip("vga.avi", {.seconds = 30, .size = {640, 480}});
    const QString peerResult = support::scratchPath("peer.mp4");
    FileItem record;
    record.pc.setFromFile(clip);
    // Audio and video formats 0, quality 0 for the sound and 2 (128 kbit/s) for the picture, no
    // phone, the small size.
    const QStringList peerArguments{"no_pipe", clip, peerResult, "0", "0", "0", "2", "", "1"};

    std::array<QList<double>, 2> times;
    for ([[maybe_unused]] auto iteration : state) {
        for (int round = 0; round < 3; ++round) {
            // applyTo changes this copy, whose path then leads to the result to be removed. The
            // record itself keeps pointing at the source clip for the next round.
            FileItem converted = record;
            times[0].append(secondsOf([&] {
                // Without a phone, for the quality of the settings.
                CVideoConversionJob job(record);
                // Called directly, the job runs on this thread and is finished when run() returns.
                job.run();
                if (job.outcome() != CTaskJob::Outcome::Done)
                    state.SkipWithError("The conversion failed");
                job.applyTo(converted);
            }));
            times[1].append(
                secondsOf([&] { support::run(platform::findProgram("Ferrule"), peerArguments); }));
            QFile::remove(converted.pc.path);
            QFile::remove(peerResult);
        }
    }
    // The middle element is the median only while each list holds three times, which ties this to
    // the single iteration registered below.
    for (QList<double>& three : times)
        std::ranges::sort(three);
    state.counters["seconds"] = times[0][1];
    state.counters["over_converter_program"] = times[0][1] / times[1][1];
}

void play720p(benchmark::State& state)
{
    constexpr int kSeconds = 5;
    constexpr int kFrameRate = 30;
    const QString clip = support::makeClip(
        "hd.mp4", {kSeconds, {1280, 720}, kFrameRate, true, {"-preset", "veryfast"}});
    for ([[maybe_unused]] auto iteration : state) {
        // A new surface for each iteration starts the count of frames at zero. It is declared
        // before the player, so it outlives it.
        support::RecordingSurface surface;
        Kavrel_API::VideoPlayer player;
        QEventLoop loop;
        QObject::connect(&player, &Kavrel_API::VideoPlayer::SetEndOfPlayback, &loop,
                         &QEventLoop::quit);
        // The loop is entered only if playback has started; otherwise nothing would come to end
        // it.
        if (player.Open(&surface, clip) && player.play())
            loop.exec();
        // 5 s at 30 frames a second make 150, so 147 frames on the surface count as 3 dropped.
        state.counters["dropped_frames"] = kSeconds * kFrameRate - double(surface.frames().size());
    }
}

} // namespace

// Real time is used because the scan works in a thread of its own, which the CPU time of the main
// thread would leave out.
BENCHMARK(scanTree)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(listSortAndSave)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);
// The captured argument is the clip's file name, and its suffix sets the container to be read.
BENCHMARK_CAPTURE(readDuration, mp4, "duration.mp4")
    ->Iterations(50)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readDuration, avi, "duration.avi")
    ->Iterations(50)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(convert)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(play720p)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
