// Logs of 10,000 and of 100,000 records in the log viewer: opening one (both reading passes,
// sorting, merging its warnings and building its tree), the Add node's listing page and a search
// for a word that no entry holds, each for the wrapped form and for the plain text form. Each
// should take about ten times as long for ten times the records.

#include "quenlolv/viewer/logdocument.h"
#include "quenlolv/viewer/logloader.h"

#include "logml/logobjectptrarray.h"
#include "platform/resolver.h"
#include "platform/resources/resourcemodule.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace logml;
using namespace quenlolv;

namespace {

enum Form : int { kWrapped = 0, kPlainText = 1 };

/// Contacts added and changed on both sides in no order of their names, and a warning in ten
/// records, half of which repeat.
void fill(CLogObjectPtrArray& log, std::int64_t count)
{
    // The fixed seed gives each call the same records for the same count, so the wrapped and the
    // plain text file hold the same entries and their times can be compared.
    std::uint32_t seed = 7;
    for (std::int64_t i = 0; i < count; ++i) {
        // Unsigned arithmetic wraps at 2^32, which this generator relies on. The titles take the
        // upper 24 bits because the low bits of such a sequence repeat after a few steps.
        seed = seed * 1103515245u + 12345u;
        auto element = std::make_unique<CLogObject>();
        if (i % 10 == 0) {
            element->SetType(kLogWrn);
            // Records 0, 10, 20, 30 and 40 become Warning 0, 0, 20, 0 and 40. Their texts are all
            // the same, so the ones with equal titles are full repeats for the merging to find.
            element->m_strTitle = QStringLiteral("Warning %1").arg(i % 20 == 0 ? i : 0);
            element->m_strText1 = QStringLiteral("The phone's memory is nearly full.");
        } else {
            // Of records 1 to 9, numbers 3, 6 and 9 are changes and the other six are additions,
            // so both categories grow with the count.
            element->SetType(i % 3 == 0 ? kLogMod : kLogAdd);
            element->m_nValue1 = kDataContact;
            // The shift leaves 0 to 3 and the remainder makes that 0 or 1, picking one of the two
            // sides.
            element->m_nValue2 = std::int32_t(seed >> 30) % 2;
            element->m_strTitle = QStringLiteral("Contact %1").arg(seed >> 8);
            element->m_strText1 = QStringLiteral("BEGIN:VCARD\r\nVERSION:2.1\r\nN:Name%1;Given\r\n"
                                                 "TEL;CELL:+44 7700 %2\r\nEND:VCARD\r\n")
                                      .arg(seed >> 8)
                                      .arg(i);
            // A change carries a second card with the same name but no telephone line, so its two
            // texts differ.
            if (element->m_nType == kLogMod)
                element->m_strText2 = QStringLiteral("BEGIN:VCARD\r\nVERSION:2.1\r\nN:Name%1;Given"
                                                     "\r\nEND:VCARD\r\n")
                                          .arg(seed >> 8);
        }
        log.Add(std::move(element));
    }
}

// Shared by the three benchmarks: the log files, which are deleted with the temporary folder, and
// the two resource modules that each document is opened with.
class Logs
{
public:
    Logs()
    {
        m_language =
            platform::ResourceModule::load(platform::suiteFolder() + u"/lang/Quenlo2_eng.zrl"_qs);
        m_theme =
            platform::ResourceModule::load(platform::resourceFolder() + u"/Quenlo2_Kavrel.zrg"_qs);
    }

    /// The log of `count` records in the form, written once.
    QString path(std::int64_t count, Form form)
    {
        // The name holds both parameters, as in 10000-0.lml or 100000-1.lml. Benchmarks with the
        // same arguments therefore share a file, and the twelve cases need just four.
        const QString name = u"%1-%2.lml"_qs.arg(count).arg(int(form));
        const QString file = m_folder.filePath(name);
        if (QFile::exists(file))
            return file;
        CLogObjectPtrArray log;
        fill(log, count);
        if (form == kWrapped) {
            log.WriteLog(file, u"Bench"_qs, false);
        } else {
            // The plain form writes the built document's bytes directly. The file object ends with
            // this block, which flushes and closes it before the path is handed out.
            QFile out(file);
            out.open(QIODevice::WriteOnly);
            out.write(log.BuildDocument(u"Bench"_qs, u"20260105T143000"_qs, false).bytes());
        }
        return file;
    }

    // Builds a new document for each call, so nothing that one iteration worked out can shorten
    // the next. The tree is pruned after the log has been added.
    std::unique_ptr<CLogDocument> open(const QString& path) const
    {
        ViewerContext context;
        const platform::ResourceModule* language = m_language;
        // Captures the module pointer by value, not this object. With no module, or an id that the
        // module lacks, the answer is an empty string.
        context.strings = [language](std::uint32_t id) {
            return language ? language->string(id).value_or(QString()) : QString();
        };
        context.language = m_language;
        context.theme = m_theme;
        auto document = std::make_unique<CLogDocument>(context);
        document->AddLog(ReadLogFile(path, m_language));
        document->PruneTree();
        return document;
    }

    const platform::ResourceModule* language() const { return m_language; }

private:
    QTemporaryDir m_folder;
    const platform::ResourceModule* m_language = nullptr;
    const platform::ResourceModule* m_theme = nullptr;
};

Logs& logs()
{
    // Made at the first call, inside a running benchmark, and kept until the program ends, so the
    // files last through all the cases.
    static Logs shared;
    return shared;
}

void openLog(benchmark::State& state)
{
    // Taken before the loop, so writing the file is not part of the measured time.
    const QString path = logs().path(state.range(0), Form(state.range(1)));
    for (auto _ : state) {
        std::unique_ptr<CLogDocument> document = logs().open(path);
        if (document->tree().count(kLogAdd) + document->tree().count(kLogMod) == 0)
            state.SkipWithError("the log did not open");
        // Destroying a large document costs time too; the clock is stopped so that the result
        // covers opening alone.
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
    state.counters["records"] = double(state.range(0));
}

void addListing(benchmark::State& state)
{
    const QString path = logs().path(state.range(0), Form(state.range(1)));
    for (auto _ : state) {
        state.PauseTiming();
        // Opened again for each iteration, off the clock, so that PageText starts from a document
        // that has not been listed before.
        std::unique_ptr<CLogDocument> document = logs().open(path);
        state.ResumeTiming();
        benchmark::DoNotOptimize(document->PageText(document->tree().categoryNode(kLogAdd)));
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
}

void searchMissingWord(benchmark::State& state)
{
    const QString path = logs().path(state.range(0), Form(state.range(1)));
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<CLogDocument> document = logs().open(path);
        state.ResumeTiming();
        // The search starts at the summary node, and -1 means no match. Since the word is in none
        // of the records, no early match can cut the search short.
        if (document->FindFrom(document->tree().summaryNode(), u"Nowhere"_qs, false) != -1)
            state.SkipWithError("the missing word was found");
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
}

void sizes(benchmark::internal::Benchmark* benchmark)
{
    // The count comes first and the form second, the order in which the benchmarks read range(0)
    // and range(1).
    for (const int form : {kWrapped, kPlainText}) {
        benchmark->Args({10000, form});
        benchmark->Args({100000, form});
    }
}

} // namespace

BENCHMARK(openLog)->Apply(sizes)->Unit(benchmark::kMillisecond)->Iterations(3);
// The iterations are fixed because the library would otherwise choose them by measured time, and
// the unmeasured opening before each listing would make such a run very long.
BENCHMARK(addListing)->Apply(sizes)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(searchMissingWord)->Apply(sizes)->Unit(benchmark::kMillisecond)->Iterations(2);
