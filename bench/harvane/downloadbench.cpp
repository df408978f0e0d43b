// What a package of the web update costs in memory: the download writes it to its file block by
// block, so that the process grows alike for a package of 1 and of 100 megabytes. Compare the
// counter PeakGrowthMB of PackageDownload/1 with /100.

#include "platform/download/download.h"
#include "platform/folders.h"
#include "support/httpsserver.h"

#include <QFile>

#include <benchmark/benchmark.h>

namespace {

/// The resident memory of this process in kilobytes, as the kernel counts it now.
qint64 residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

void packageDownload(benchmark::State& state)
{
    const int megabytes = int(state.range());
    support::HttpsServer server;
    server.trust();
    const QByteArray sha256 =
        server.serve(u"package.bin"_qs, QByteArray(qsizetype(megabytes) << 20, 'x'));
    const QString folder = platform::knownFolder(platform::Folder::Temporary);
    qint64 peakGrowth = 0;
    for (auto _ : state) {
        const qint64 before = residentKilobytes();
        qint64 peak = before;
        platform::download::Options options;
        options.progress = [&](qint64, qint64) { peak = std::max(peak, residentKilobytes()); };
        const auto path = platform::download::fetchProgram(server.url(u"package.bin"_qs), folder,
                                                           u"package.bin"_qs, sha256, options);
        if (!path) {
            state.SkipWithError("the package was not downloaded");
            return;
        }
        peakGrowth = std::max(peakGrowth, peak - before);
        QFile::remove(*path);
    }
    state.counters["PeakGrowthMB"] = double(peakGrowth) / 1024.0;
    state.SetBytesProcessed(state.iterations() * (qint64(megabytes) << 20));
}

} // namespace

BENCHMARK(packageDownload)
    ->Name("PackageDownload")
    ->Arg(1)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond);
