// Installing and removing a package of 1,000 and of 10,000 small files: the time should grow with
// the files, not with their square. Beside each install, msiextract of the same package: the
// layer should take at most three times as long.

#include "platform/msi/installer.h"

#include "support/process.h"
#include "support/surroundings.h"
#include "support/wixlpackage.h"

#include <QDir>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

using namespace platform::msi;

namespace {

QString package(int files)
{
    msitest::Product product;
    product.name = QStringLiteral("Bench %1").arg(files);
    product.files.clear();
    product.files.append({QStringLiteral("readme.txt"), "Read me.\n"});
    for (int index = 0; index < files - 1; ++index)
        product.files.append(
            {QStringLiteral("data/%1/%2.txt").arg(index / 100).arg(index), QByteArray(200, 'x')});
    return msitest::makePackage(product, QStringLiteral("bench%1").arg(files));
}

void installAndRemove(benchmark::State& state)
{
    const QString file = package(int(state.range(0)));
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        if (installProduct(file, {}) != kSuccess)
            state.SkipWithError("the install failed");
        const double install = double(timer.nsecsElapsed()) / 1e9;

        timer.restart();
        if (configureProduct(QStringLiteral("{11111111-2222-3333-4444-555555555555}"), 0,
                             InstallState::Absent, {})
            != kSuccess)
            state.SkipWithError("the removal failed");
        const double removal = double(timer.nsecsElapsed()) / 1e9;

        const QString folder = support::scratchPath(QStringLiteral("extracted"));
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        timer.restart();
        support::run(QStringLiteral("msiextract"), {QStringLiteral("-C"), folder, file});
        const double extract = double(timer.nsecsElapsed()) / 1e9;

        state.SetIterationTime(install);
        state.counters["remove_s"] = removal;
        state.counters["msiextract_s"] = extract;
        state.counters["install_per_msiextract"] = install / extract;
    }
}

} // namespace

BENCHMARK(installAndRemove)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
