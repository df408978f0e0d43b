// Compound files of 1 and 10 MB opened and committed, and a stream found among 1,000 and
// 100,000 elements (the "ratio" of the find...Ratio benchmarks, in processor time; their
// milliseconds are the microseconds of one look-up).

#include "platform/storage/compoundfile.h"

#include "support/surroundings.h"

#include "support/inturns.h"
#include "support/lookups.h"

#include <benchmark/benchmark.h>

#include <array>

using namespace platform;

namespace {

constexpr std::uint32_t kReadWrite = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
constexpr std::uint32_t kTransacted = kReadWrite | STGM_TRANSACTED;
constexpr std::int64_t kMegabyte = 1 << 20;

void writeStream(IStorage& storage, const QString& name, qsizetype size)
{
    auto stream = storage.createStream(name, kReadWrite);
    const QByteArray bytes(size, 'x');
    if (!stream || (*stream)->write(bytes.constData(), std::uint32_t(size)) != 0)
        std::abort();
}

/// A profile of `megabytes`: per megabyte, one sub-storage with a large stream and 25 small ones.
QString makeProfile(int megabytes)
{
    const QString path = support::scratchPath(QString("profile-%1").arg(megabytes));
    auto root = CompoundFile::create(path, kTransacted | STGM_CREATE);
    for (int part = 0; part < megabytes; ++part) {
        auto storage = (*root)->createStorage(QString("Type%1").arg(part), kReadWrite);
        writeStream(*storage->get(), "0000000000", 3 * kMegabyte / 4);
        for (int small = 0; small < 25; ++small)
            writeStream(*storage->get(), QString("Small%1").arg(small), kMegabyte / 100);
    }
    if ((*root)->commit() != 0)
        std::abort();
    return path;
}

void open(benchmark::State& state)
{
    const QString path = makeProfile(int(state.range()));
    for (auto _ : state) {
        auto root = CompoundFile::open(path, kTransacted);
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(state.iterations() * state.range() * kMegabyte);
}

void commit(benchmark::State& state)
{
    const QString path = makeProfile(int(state.range()));
    auto root = CompoundFile::open(path, kTransacted);
    auto storage = (*root)->openStorage("Type0", kReadWrite);
    auto changed = (*storage)->openStream("Small0", kReadWrite);
    char byte = 0;
    for (auto _ : state) {
        ++byte;
        (*changed)->seek(0, SeekOrigin::Start);
        (*changed)->write(&byte, 1);
        if ((*root)->commit() != 0)
            std::abort();
    }
    state.SetBytesProcessed(state.iterations() * state.range() * kMegabyte);
}

/// A root with `count` streams to find by their names: a batch of names is written into one
/// buffer before each run (see support/lookups.h), and a run opens the stream of each.
class Elements
{
public:
    Elements(int count, benchsupport::Targets targets)
        : m_root(*CompoundFile::create(support::scratchPath(QString("elements-%1").arg(count)),
                                       kTransacted | STGM_CREATE))
        , m_draw(count, targets)
    {
        for (int index = 0; index < count; ++index)
            writeStream(*m_root.get(), nameOf(index), 16);
    }

    void chooseNames()
    {
        for (int query = 0; query < benchsupport::kLookupsPerBatch; ++query)
            writeName(m_names.data() + query * kNameSize, m_draw.next());
    }

    void findAll()
    {
        for (int query = 0; query < benchsupport::kLookupsPerBatch; ++query) {
            const QString name =
                QString::fromRawData(m_names.data() + query * kNameSize, kNameSize);
            if (!m_root->openStream(name, kReadWrite))
                std::abort();
        }
    }

private:
    static constexpr int kNameSize = 10;

    /// The name of the stream of that index: its number in hexadecimal, ten digits.
    static void writeName(QChar* digits, int index)
    {
        for (int position = kNameSize - 1; position >= 0; --position, index >>= 4)
            digits[position] = QLatin1Char("0123456789abcdef"[index & 0xF]);
    }

    static QString nameOf(int index)
    {
        QString name(kNameSize, QChar());
        writeName(name.data(), index);
        return name;
    }

    ComponentPtr<IStorage> m_root;
    benchsupport::TargetDraw m_draw;
    std::array<QChar, benchsupport::kLookupsPerBatch * kNameSize> m_names{};
};

benchsupport::TurnCase finding(Elements& elements)
{
    return {[&elements] { elements.chooseNames(); }, [&elements] { elements.findAll(); }};
}

void findAny(benchmark::State& state)
{
    Elements elements(int(state.range()), benchsupport::Targets::Any);
    benchsupport::TimeAlone(state, finding(elements));
    state.SetItemsProcessed(state.iterations() * benchsupport::kLookupsPerBatch);
}

void findOneOfAThousand(benchmark::State& state)
{
    Elements elements(int(state.range()), benchsupport::Targets::OneOfAThousand);
    benchsupport::TimeAlone(state, finding(elements));
    state.SetItemsProcessed(state.iterations() * benchsupport::kLookupsPerBatch);
}

constexpr int kFewElements = 1000;
constexpr int kManyElements = 100000;

void findRatio(benchmark::State& state, benchsupport::Targets targets)
{
    Elements few(kFewElements, targets);
    Elements many(kManyElements, targets);
    benchsupport::CompareInTurns(state, finding(few), finding(many),
                                 benchsupport::TurnClock::ThreadCpu);
}

void findAnyRatio(benchmark::State& state)
{
    findRatio(state, benchsupport::Targets::Any);
}

void findOneOfAThousandRatio(benchmark::State& state)
{
    findRatio(state, benchsupport::Targets::OneOfAThousand);
}

} // namespace

BENCHMARK(open)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(commit)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
// Each size alone, for a profile of it; the ratios time the two sizes in turn.
BENCHMARK(findAny)->Arg(kFewElements)->Arg(kManyElements);
BENCHMARK(findOneOfAThousand)->Arg(kFewElements)->Arg(kManyElements);
BENCHMARK(findAnyRatio)->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(findOneOfAThousandRatio)->Iterations(15)->Unit(benchmark::kMillisecond);
