#include "support/media.h"
#include "support/process.h"
#include "support/surroundings.h"
#include "tamlin/containers/remux.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>

#include <map>

namespace {

/// H.264 and AAC at a phone's size.
const QString& movie(int minutes)
{
    static const QString piece = support::makeClip(
        "piece.mp4", {.seconds = 10,
                      .frameRate = 30,
                      .options = {"-c:v", "libx264", "-pix_fmt", "yuv420p", "-profile:v",
                                  "baseline", "-b:v", "400k", "-g", "30"}});
    static std::map<int, QString> movies;
    QString& path = movies[minutes];
    if (path.isEmpty()) {
        path = support::makeMedia(
            QString("long%1.mp4").arg(minutes),
            {"-stream_loop", QString::number(6 * minutes - 1), "-i", piece, "-c", "copy"});
    }
    return path;
}

/// "toFfmpeg" is the time as a multiple of that of "ffmpeg -c copy"; it should stay below 1.2.
void remuxAnHour(benchmark::State& state)
{
    const QString source = movie(60);
    QElapsedTimer timer;
    timer.start();
    support::makeMedia("peer.mp4", {"-i", source, "-c", "copy"});
    const double peerTime = double(timer.restart());

    for (auto _ : state)
        tamlin::test::remux(source, support::scratchPath("copy.mp4"));
    state.counters["toFfmpeg"] = double(timer.elapsed()) / double(state.iterations()) / peerTime;
}
BENCHMARK(remuxAnHour)->Unit(benchmark::kMillisecond)->UseRealTime();

/// Should hardly depend on the movie's length in minutes.
void seekNearTheEnd(benchmark::State& state)
{
    const int minutes = int(state.range(0));
    tamlin::test::Parsed<tamlin::MP4_Mux> parsed(movie(minutes));
    for (auto _ : state)
        parsed->seek(minutes * 59000);
}
BENCHMARK(seekNearTheEnd)->Arg(1)->Arg(60);

} // namespace
