// Ferrule beside the ffmpeg program, on the same files in the same run.

#include "platform/resolver.h"

#include "support/media.h"
#include "support/process.h"
#include "support/surroundings.h"

#include <QElapsedTimer>
#include <QRegularExpression>

#include <benchmark/benchmark.h>

using namespace support;

namespace {

// Both secondsOf and peakMemoryMiB take a Command, so the run that is timed and the run whose
// memory is measured can be given the same arguments.
struct Command
{
    QString program;
    QStringList arguments;
};

// The arguments go by position. The ffmpeg options in the benchmarks below must ask for the same
// kind of output, or the ratios compare unequal work.
Command ferrule(const QString& source, const QString& destination)
{
    return {platform::findProgram("Ferrule"),
            {"no_pipe", source, destination, "0", "0", "0", "0", "", "0"}};
}

Command ffmpeg(const QString& source, const QString& options, const QString& destination)
{
    // "-v error" keeps the error output empty on success, because secondsOf takes any text there
    // as a failure. "-y" lets the later rounds overwrite the first one's file. The options are
    // split at every space, so no single value may contain one.
    return {"ffmpeg", QStringList{"-nostdin", "-v", "error", "-y", "-i", source}
                          << options.split(' ') << destination};
}

/// The median wall time of three runs of each command, taken in turns. Empty when a run fails,
/// which would otherwise pass for a fast one.
QList<double> secondsOf(benchmark::State& state, const QList<Command>& commands)
{
    QList<QList<double>> times(commands.size());
    for (int round = 0; round < 3; ++round) {
        // The commands alternate within a round, so a slow spell of the machine does not fall on
        // one of them alone. times[index] belongs to commands[index].
        for (qsizetype index = 0; index < commands.size(); ++index) {
            QElapsedTimer timer;
            timer.start();
            const Finished finished = run(commands[index].program, commands[index].arguments);
            times[index].append(double(timer.nsecsElapsed()) / 1e9);

            // Ferrule exits with 0 after a failed conversion too, but it prints the error.
            if (finished.exitCode != 0 || !finished.errors.isEmpty()) {
                state.SkipWithError(
                    qPrintable(commands[index].program + " failed: " + finished.errors));
                return {};
            }
        }
    }

    QList<double> medians;
    for (QList<double>& three : times) {
        std::ranges::sort(three);
        // Runs of 1.9, 1.2 and 1.4 s sort to 1.2, 1.4, 1.9 and give 1.4. The medians keep the
        // order of the commands.
        medians.append(three[1]);
    }
    return medians;
}

double peakMemoryMiB(const Command& command)
{
    // RUSAGE_CHILDREN holds the peak of the largest finished child, in KiB on Linux. A new Python
    // process for each call keeps earlier commands out of the figure.
    const QString script = "import resource, subprocess, sys\n"
                           "subprocess.run(sys.argv[1:])\n"
                           "print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024)";
    return runPython(script, QStringList{command.program} + command.arguments).output.toDouble();
}

double psnr(const QString& converted, const QString& source)
{
    // The psnr filter needs pictures of equal size, so the source is scaled to the 320x240 of the
    // result. ffmpeg logs the average to its error output, at a level that "-v error" would hide.
    const Finished compared =
        run("ffmpeg", {"-i", converted, "-i", source, "-lavfi",
                       "[1:v]scale=320:240[s];[0:v][s]psnr", "-an", "-f", "null", "-"});
    return QRegularExpression("average:([0-9.]+)").match(compared.errors).captured(1).toDouble();
}

double frameCount(const QString& path)
{
    return probe(path).video["nb_frames"].toString().toDouble();
}

QString makeHdClip(int seconds)
{
    return makeClip(QString("hd%1.mp4").arg(seconds),
                    {.seconds = double(seconds),
                     .size = {1280, 720},
                     .frameRate = 30,
                     .options = {"-c:v", "libx264", "-preset", "veryfast", "-c:a", "aac"}});
}

void Video720pTo240p(benchmark::State& state)
{
    const QString source = makeHdClip(120);
    const QString ours = scratchPath("ferrule.mp4");
    const QString theirs = scratchPath("ffmpeg.mp4");
    const QString options =
        "-s 320x240 -c:v libx264 -profile:v baseline -preset veryfast -b:v 393216 -c:a aac";

    QList<double> seconds;
    for (auto _ : state) {
        // The third command only decodes and discards the frames, the least that a conversion has
        // to do.
        seconds = secondsOf(state, {ferrule(source, ours), ffmpeg(source, options, theirs),
                                    ffmpeg(source, "-f null", "-")});
        if (seconds.isEmpty())
            break;
        // Only Ferrule's median counts as the benchmark's time, not all nine runs.
        state.SetIterationTime(seconds[0]);
    }
    if (seconds.isEmpty())
        return;

    state.counters["to_ffmpeg"] = seconds[0] / seconds[1];
    state.counters["to_decoding"] = seconds[0] / seconds[2];
    // The source has 120 x 30 = 3600 frames; 3590 in the result would give 10.
    state.counters["frames_lost"] = frameCount(source) - frameCount(ours);
    state.counters["psnr_gain_dB"] = psnr(ours, source) - psnr(theirs, source);
    state.counters["MiB"] = peakMemoryMiB(ferrule(source, ours));
    // This has to come last, as it overwrites the result with that of the 30-second clip, which
    // frameCount and psnr must not see.
    state.counters["MiB_for_a_quarter"] = peakMemoryMiB(ferrule(makeHdClip(30), ours));
}

void WavToAac(benchmark::State& state)
{
    const QString source =
        makeMedia("noise.wav", {"-f", "lavfi", "-i", "anoisesrc=d=120:c=pink:r=44100", "-ac", "2"});
    const QString destination = scratchPath("out.aac");

    for (auto _ : state) {
        const QList<double> seconds =
            secondsOf(state, {ferrule(source, destination),
                              ffmpeg(source, "-c:a aac -b:a 160000", destination)});
        if (seconds.isEmpty())
            break;
        state.SetIterationTime(seconds[0]);
        state.counters["to_ffmpeg"] = seconds[0] / seconds[1];
    }
}

// One iteration is enough, since secondsOf already repeats each command three times.
BENCHMARK(Video720pTo240p)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(WavToAac)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
