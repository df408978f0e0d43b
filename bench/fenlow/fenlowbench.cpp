// FF.Control over 1,000 and 10,000 files of 2 KB in folders of 100, against a virtual phone whose
// card is a folder: the first run, which copies every file to the phone, and an unchanged second
// run, which must copy nothing and log no change. Time per file should stay about the same from
// one size to the other.

#include "support/engines/recordingsink.h"
#include "support/engines/taskparent.h"
#include "support/phone/virtualphone.h"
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

#include <chrono>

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

RunOutcome runOnce(const QString& profile)
{
    ComponentPtr<support::RecordingSink> sink(new support::RecordingSink);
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
    for (const support::LogRecord& record : sink->log)
        outcome.changes += record.type >= 2 && record.type <= 4 && record.numbers[0] == 16 ? 1 : 0;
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

/// Both runs of one size; each reported as its own time per file.
void folderRuns(benchmark::State& state)
{
    const int count = int(state.range(0));
    const bool second = state.range(1) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        support::Surroundings::startAfresh();
        // The large-folder question is not what is measured.
        Registry::user().setNumber(u"SOFTWARE\\Kavrel\\Quenlo\\Settings"_qs,
                                   u"FFWarnLargeBriefcase"_qs, 1);
        const QString card = support::scratchPath(u"card"_qs);
        const QString pc = support::scratchPath(u"pc"_qs);
        QDir().mkpath(card);
        fillFolder(pc, count);
        support::VirtualPhone phone({u"--memory"_qs, u"E="_qs + card});
        const QString profile = support::scratchPath(u"profile.qsf"_qs);
        writeProfile(profile, pc, phone.serial());
        RunOutcome first = runOnce(profile);
        if (first.result != 0 || first.changes < count)
            state.SkipWithError("the first run failed");
        RunOutcome measured = first;
        if (second) {
            const QByteArray before = touchesBelow(card) + touchesBelow(pc);
            measured = runOnce(profile);
            if (measured.result != 0 || measured.changes != 0
                || touchesBelow(card) + touchesBelow(pc) != before)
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

} // namespace
