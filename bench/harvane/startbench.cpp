// How long the launcher takes, from its start, to be up and idle: its main window shown and its
// main thread quiet, the grid filled. The ratio compares the launcher with all five of the suite's
// programs that the grid lists installed against one with only the first: at most 1.5 times.
//
// Each case is an installed tree of its own, hard links to the built one less the programs that
// are not installed, whose launcher finds its programs beside itself. The time is measured from
// outside, as a user waits for it: a start is up once its window is shown, and idle once its
// main thread has used no processor time for a while; the time counted ends at that thread's
// last work before the quiet span.

#include "platform/resolver.h"
#include "support/inturns.h"
#include "support/process.h"
#include "support/surroundings.h"
#include "support/xserver.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>

namespace {

using namespace std::chrono_literals;

/// The suite's programs that the grid lists, in the order in which they are installed: the first
/// is the one program of the smallest installation.
const QStringList kListedPrograms = {u"Flickwell"_qs, u"Palisade"_qs, u"Quenlo2"_qs, u"Glimmet"_qs,
                                     u"libTorvane.so"_qs};
/// A main thread that has been quiet this long is idle.
constexpr auto kQuietSpan = 400ms;
/// How often the main thread's processor time is read.
constexpr auto kSampling = 2ms;
constexpr auto kLongestStart = 60s;

/// The tree with the first `count` listed programs installed.
QString installationWith(int count)
{
    const QString tree = support::scratchPath(u"installed-%1"_qs.arg(count));
    if (!QFileInfo::exists(tree + u"/Harvane"_qs)) {
        QDir(tree).removeRecursively();
        support::run(u"cp"_qs, {u"-al"_qs, platform::suiteFolder(), tree});
        for (const QString& program : kListedPrograms.mid(count))
            QFile::remove(tree + u'/' + program);
    }
    return tree;
}

/// The processor time that the thread has used so far, in nanoseconds; empty once it has ended.
std::optional<qint64> threadTime(qint64 processId)
{
    QFile stat(u"/proc/%1/task/%1/schedstat"_qs.arg(processId));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    return stat.readLine().split(' ').value(0).toLongLong();
}

bool windowShown(qint64 processId)
{
    return !support::run(u"xdotool"_qs,
                         {u"search"_qs, u"--onlyvisible"_qs, u"--pid"_qs,
                          QString::number(processId), u"--name"_qs, u"^Kavrel Harvane$"_qs})
                .output.trimmed()
                .isEmpty();
}

/// From the start of the launcher to the end of its main thread's last work before it was idle
/// with its window shown; empty when it was not within the longest start.
std::optional<std::chrono::nanoseconds> upAndIdle(const QString& tree)
{
    QProcess launcher;
    launcher.setProcessChannelMode(QProcess::ForwardedChannels);
    QElapsedTimer clock;
    clock.start();
    launcher.start(tree + u"/Harvane"_qs, {});
    if (!launcher.waitForStarted())
        return std::nullopt;
    const qint64 id = launcher.processId();

    bool shown = false;
    qint64 lastTime = -1;
    qint64 lastWork = 0;
    QElapsedTimer sinceWindowCheck;
    sinceWindowCheck.start();
    std::optional<std::chrono::nanoseconds> result;
    while (std::chrono::nanoseconds(clock.nsecsElapsed()) < kLongestStart) {
        const std::optional<qint64> time = threadTime(id);
        if (!time)
            break;
        const qint64 now = clock.nsecsElapsed();
        if (*time != lastTime) {
            lastTime = *time;
            lastWork = now;
        }
        // A look for the window costs a process of its own: taken only while the thread works.
        if (!shown && lastWork == now && sinceWindowCheck.elapsed() > 20) {
            shown = windowShown(id);
            sinceWindowCheck.restart();
        }
        if (!shown && now - lastWork > std::chrono::nanoseconds(kQuietSpan).count())
            shown = windowShown(id);
        if (shown && now - lastWork > std::chrono::nanoseconds(kQuietSpan).count()) {
            result = std::chrono::nanoseconds(lastWork);
            break;
        }
        QThread::msleep(kSampling.count());
    }
    launcher.kill();
    launcher.waitForFinished();
    return result;
}

void Start(benchmark::State& state)
{
    const support::XServer screen;
    screen.useForThisProcess();
    constexpr int kOne = 1;
    constexpr int kAll = 5;
    // The first start of an account makes its settings; the starts measured find them.
    for (const int count : {kOne, kAll}) {
        if (!upAndIdle(installationWith(count))) {
            state.SkipWithError("the launcher was not up and idle within a minute");
            return;
        }
    }
    benchsupport::measurePairs(state, kOne, kAll, [&](int count) {
        const std::optional<std::chrono::nanoseconds> taken = upAndIdle(installationWith(count));
        if (!taken) {
            state.SkipWithError("the launcher was not up and idle within a minute");
            return 0.0;
        }
        return std::chrono::duration<double>(*taken).count();
    });
}

} // namespace

BENCHMARK(Start)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);
