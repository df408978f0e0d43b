// A sync log of 10,000 and of 100,000 elements: writing it, counting its distinct warnings and
// reading it back should each take about ten times as long for ten times the elements (the
// "ratio" of each ...Ratio benchmark).

#include "logml/logobjectptrarray.h"
#include "logml/logreader.h"

#include "support/inturns.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <vector>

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

/// A log of `count` elements and the file it was written to.
struct WrittenLog
{
    explicit WrittenLog(std::int64_t count)
        : count(count)
    {
        fill(log, count);
        // The first write makes the records' sort keys, which every later one keeps.
        write();
        QFile file(path());
        if (!file.open(QIODevice::ReadOnly))
            qFatal("the log was not written");
        bytes = file.readAll();
    }

    QString path() const { return folder.filePath(QStringLiteral("bench.lml")); }
    void write() { log.WriteLog(path(), QStringLiteral("Bench"), false); }

    std::int64_t count;
    QTemporaryDir folder;
    CLogObjectPtrArray log;
    QByteArray bytes;
};

benchsupport::TurnCase writing(WrittenLog& written)
{
    return {{}, [&written] { written.write(); }};
}

/// Each count needs a list made anew, which takes far longer than the count itself.
benchsupport::TurnCase counting(std::int64_t count, std::unique_ptr<CLogObjectPtrArray>& list)
{
    return {[&list, count] {
                list.reset();
                list = std::make_unique<CLogObjectPtrArray>();
                fill(*list, count);
            },
            [&list] { benchmark::DoNotOptimize(list->GetWarningCount()); }};
}

/// The list's own end is no part of reading.
benchsupport::TurnCase reading(const WrittenLog& written, std::unique_ptr<CLogObjectPtrArray>& read)
{
    return {[&read] { read.reset(); },
            [&written, &read] {
                read = std::make_unique<CLogObjectPtrArray>();
                if (ReadLog(written.bytes, *read) != 0 || read->GetSize() != written.count)
                    qFatal("the log did not read back");
            }};
}

void writeLog(benchmark::State& state)
{
    WrittenLog written(state.range());
    benchsupport::TimeAlone(state, writing(written));
}

void countWarnings(benchmark::State& state)
{
    std::unique_ptr<CLogObjectPtrArray> list;
    benchsupport::TimeAlone(state, counting(state.range(), list));
}

void readLog(benchmark::State& state)
{
    const WrittenLog written(state.range());
    std::unique_ptr<CLogObjectPtrArray> read;
    benchsupport::TimeAlone(state, reading(written, read));
}

constexpr std::int64_t kSmall = 10000;
constexpr std::int64_t kLarge = 100000;

void writeLogRatio(benchmark::State& state)
{
    WrittenLog small(kSmall);
    WrittenLog large(kLarge);
    benchsupport::CompareInTurns(state, writing(small), writing(large));
}

/// The lists of one sample of counts, as many elements in all at either size.
constexpr std::int64_t kElementsCounted = 4 * kLarge;

/// The seconds that counting one list of `count` elements takes. A count of the smaller list
/// lasts about a microsecond, not far above reading the clock twice, so each sample makes lists
/// of kElementsCounted elements in all, then counts them all, timed as one. At either size as
/// much was made after a list as before its count, as a log is counted after the run that made
/// it: the lists' warnings are no longer in the caches.
double secondsOfACount(int count)
{
    std::vector<std::unique_ptr<CLogObjectPtrArray>> lists(std::size_t(kElementsCounted / count));
    for (auto& list : lists) {
        list = std::make_unique<CLogObjectPtrArray>();
        fill(*list, count);
    }
    const double seconds = benchsupport::secondsOf([&lists] {
        for (const auto& list : lists)
            benchmark::DoNotOptimize(list->GetWarningCount());
    });
    return seconds / double(lists.size());
}

void countWarningsRatio(benchmark::State& state)
{
    benchsupport::measurePairs(state, int(kSmall), int(kLarge), secondsOfACount);
}

void readLogRatio(benchmark::State& state)
{
    const WrittenLog small(kSmall);
    const WrittenLog large(kLarge);
    std::unique_ptr<CLogObjectPtrArray> smallRead;
    std::unique_ptr<CLogObjectPtrArray> largeRead;
    benchsupport::CompareInTurns(state, reading(small, smallRead), reading(large, largeRead));
}

} // namespace

// Each size alone, for a profile of it; the ratios time the two sizes in turn.
BENCHMARK(writeLog)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(countWarnings)->Arg(kSmall)->Arg(kLarge)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(readLog)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(writeLogRatio)->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(countWarningsRatio)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(readLogRatio)->Iterations(15)->Unit(benchmark::kMillisecond);
