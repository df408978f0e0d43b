// A sync log of 10,000 and of 100,000 elements: writing it, counting its distinct warnings and
// reading it back should each take about ten times as long for ten times the elements.

#include "logml/logobjectptrarray.h"
#include "logml/logreader.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace logml;

namespace {

/// Records of many names in no order, a warning in ten of which half repeat, and notes.
void fill(CLogObjectPtrArray& log, std::int64_t count)
{
    std::uint32_t seed = 1;
    for (std::int64_t i = 0; i < count; ++i) {
        seed = seed * 1103515245u + 12345u;
        auto element = std::make_unique<CLogObject>();
        if (i % 10 == 0) {
            element->SetType(kLogWrn);
            element->m_strTitle = QStringLiteral("Warning %1").arg(i % 20 == 0 ? i : 0);
            element->m_strText1 = QStringLiteral("The phone's memory is full.");
        } else if (i % 10 == 1) {
            element->SetType(kLogInf);
            element->m_strTitle = QStringLiteral("Reading the phone");
        } else {
            element->SetType(kLogAdd);
            element->m_strTitle = QStringLiteral("Contact added");
            element->m_nValue1 = kDataContact;
            element->m_strText1 =
                QStringLiteral("BEGIN:VCARD\r\nVERSION:2.1\r\nN:Name%1;Given\r\nEND:VCARD\r\n")
                    .arg(seed >> 8);
        }
        log.Add(std::move(element));
    }
}

QString logPath(const QTemporaryDir& folder)
{
    return folder.filePath(QStringLiteral("bench.lml"));
}

void writeLog(benchmark::State& state)
{
    QTemporaryDir folder;
    CLogObjectPtrArray log;
    fill(log, state.range());
    // The first write makes the records' sort keys, which every later one keeps.
    log.WriteLog(logPath(folder), QStringLiteral("Bench"), false);
    for (auto _ : state)
        log.WriteLog(logPath(folder), QStringLiteral("Bench"), false);
    state.counters["elements"] = double(state.range());
}

void countWarnings(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto log = std::make_unique<CLogObjectPtrArray>();
        fill(*log, state.range());
        state.ResumeTiming();
        benchmark::DoNotOptimize(log->GetWarningCount());
        state.PauseTiming();
        log.reset();
        state.ResumeTiming();
    }
}

void readLog(benchmark::State& state)
{
    QTemporaryDir folder;
    {
        CLogObjectPtrArray log;
        fill(log, state.range());
        log.WriteLog(logPath(folder), QStringLiteral("Bench"), false);
    }
    QFile file(logPath(folder));
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    for (auto _ : state) {
        auto read = std::make_unique<CLogObjectPtrArray>();
        if (ReadLog(bytes, *read) != 0 || read->GetSize() != state.range())
            state.SkipWithError("the log did not read back");
        // The list's own end is no part of reading.
        state.PauseTiming();
        read.reset();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(writeLog)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
// Each count needs a list made anew, which takes far longer than the count itself.
BENCHMARK(countWarnings)->Arg(10000)->Arg(100000)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(readLog)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
