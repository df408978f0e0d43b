#include "support/media.h"
#include "support/process.h"
#include "tamlin/unitparameters.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <thread>

using namespace tamlin;

namespace {

using Clock = std::chrono::steady_clock;

/// A whole life of a unit. Returns the file's duration.
int readDuration(const std::u16string& path)
{
    const std::unique_ptr<IMMCU, decltype(&IMMCU_Free)> unit(IMMCU_Create(), &IMMCU_Free);
    setParameter(*unit, u"process.type", int(IMMCU::PROCESS_TYPE_METAONLY));
    unit->open(path.c_str());
    const int duration = integerParameter(*unit, u"source.duration").value_or(0);
    unit->close();
    return duration;
}

QString makeGigabyteClip()
{
    const QString piece = support::makeClip(
        "piece.mp4",
        {.seconds = 5,
         .size = {640, 480},
         .frameRate = 25,
         .options = {"-c:v", "libx264", "-preset", "ultrafast", "-profile:v", "baseline",
                     "-pix_fmt", "yuv420p", "-b:v", "8M", "-minrate", "8M", "-maxrate", "8M",
                     "-bufsize", "2M", "-x264-params", "nal-hrd=cbr"}});
    return support::makeMedia(
        "large.mp4", {"-stream_loop", "-1", "-i", piece, "-c", "copy", "-fs", "1073741824"});
}

/// "ofFfprobe" is the time as a fraction of an ffprobe run on the same file.
void metadataOfLargeFile(benchmark::State& state)
{
    static const QString path = makeGigabyteClip();
    if (readDuration(path.toStdU16String()) == 0)
        state.SkipWithError("The file was not read");

    Clock::duration own{};
    Clock::duration peer{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(readDuration(path.toStdU16String()));
        const Clock::time_point middle = Clock::now();
        support::run("ffprobe", {"-v", "error", "-show_format", "-show_streams", path});
        peer += Clock::now() - middle;
        own += middle - start;
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
    }
    state.counters["ofFfprobe"] = std::chrono::duration<double>(own) / peer;
}
BENCHMARK(metadataOfLargeFile)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

/// The heap's blocks in use, as glibc counts them: with those that a thread keeps cached for reuse.
double heapInUse()
{
    return static_cast<double>(::mallinfo2().uordblks);
}

/// Lives of units on a thread of their own. A thread's cache of freed blocks goes back to the heap
/// when it ends, so that what is counted afterwards is what the units left behind.
void runLives(int count, const std::u16string& path)
{
    std::thread([&] {
        for (int life = 0; life < count; ++life)
            benchmark::DoNotOptimize(readDuration(path));
    }).join();
}

/// "grownBytes" is what the heap holds more after the lives than after a warm-up. When the last
/// unit is freed, the logger's threads write out all that was queued and end, so no log line is
/// counted.
void unitLifeCycle(benchmark::State& state)
{
    const std::u16string path = support::makeTone("tone.mp3").toStdU16String();
    const auto lives = static_cast<int>(state.range(0));
    runLives(20, path);

    const double before = heapInUse();
    for (auto _ : state)
        runLives(lives, path);
    state.counters["grownBytes"] = heapInUse() - before;
    state.counters["perLife"] = benchmark::Counter(
        static_cast<double>(lives), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(unitLifeCycle)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
