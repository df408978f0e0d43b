// What the launcher's grid costs per program folder: a scan reads each file's resource section
// through its section table, so that it grows with the files and not with their sizes. Compare
// ScanFolder/50 with /500 (at most 12 times), and ProgramSize/1 with /200 megabytes (at most 1.5).

#include "harvane/grid/applicationlistmodelthread.h"
#include "platform/resolver.h"
#include "platform/resources/elfsection.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace harvane;

namespace {

/// A library of the suite that carries its resource section, as every listed program does.
QString listedLibrary()
{
    return platform::findLibrary(u"Torvane.dll"_qs);
}

/// A folder of `count` programs, each a copy of the listed library under a name of its own.
QString folderOf(QTemporaryDir& root, int count)
{
    const QString folder = root.filePath(QString::number(count));
    QDir().mkpath(folder);
    for (int index = 0; index < count; ++index)
        QFile::copy(listedLibrary(), folder + u"/libProgram%1.so"_qs.arg(index));
    return folder;
}

/// A copy of the listed library grown by a section of `megabytes` that the scan does not read.
QString programOfSize(QTemporaryDir& root, int megabytes)
{
    const QString padding = root.filePath(u"padding"_qs);
    QFile file(padding);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.resize(qint64(megabytes) << 20);
    file.close();
    const QString program = root.filePath(u"libLarge%1.so"_qs.arg(megabytes));
    QFile::copy(listedLibrary(), program);
    QProcess::execute(QStringLiteral(OBJCOPY), {u"--add-section=.padding="_qs + padding, program});
    QFile::remove(padding);
    return program;
}

void scan(const QString& folder, benchmark::State& state)
{
    for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::Files, QDir::Name)) {
        if (QellApplicationListModelThread::windowsName(entry.absoluteFilePath()).isEmpty())
            continue;
        const auto section =
            platform::readElfSection(entry.absoluteFilePath(), platform::kResourceSection);
        if (!section)
            state.SkipWithError("a program without its resource section");
        benchmark::DoNotOptimize(section);
    }
}

void ScanFolder(benchmark::State& state)
{
    QTemporaryDir root;
    const QString folder = folderOf(root, int(state.range(0)));
    for (auto _ : state)
        scan(folder, state);
    state.SetComplexityN(state.range(0));
}

void ProgramSize(benchmark::State& state)
{
    QTemporaryDir root;
    const QString program = programOfSize(root, int(state.range(0)));
    for (auto _ : state) {
        const auto section = platform::readElfSection(program, platform::kResourceSection);
        if (!section)
            state.SkipWithError("the program lost its resource section");
        benchmark::DoNotOptimize(section);
    }
}

} // namespace

BENCHMARK(ScanFolder)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(ProgramSize)->Arg(1)->Arg(200)->Unit(benchmark::kMicrosecond);
