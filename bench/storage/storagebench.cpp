// Compound files of 1 and 10 MB opened and committed, and a stream found among 1,000 and
// 100,000 elements (the "ratio" of the find...Ratio benchmarks).

#include "platform/storage/compoundfile.h"

#include "support/surroundings.h"

#include "support/inturns.h"

#include <QRandomGenerator>

#include <benchmark/benchmark.h>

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

/// A root with `count` streams to find at random: any of them, or with `spread` one of a
/// thousand spread over them, which keeps what is looked up as large as with 1,000 streams. The
/// name asked for is written into one buffer, which stays in the caches as a caller's own name
/// would: what grows with the streams is then the look-up's alone.
class Elements
{
public:
    Elements(int count, bool spread)
        : m_root(*CompoundFile::create(support::scratchPath(QString("elements-%1").arg(count)),
                                       kTransacted | STGM_CREATE))
        , m_count(count)
        , m_step(spread ? count / 1000 : 1)
    {
        for (int index = 0; index < count; ++index)
            writeStream(*m_root.get(), QString("%1").arg(index, kNameSize, 16, QChar('0')), 16);
    }

    void findOne()
    {
        writeName(int(m_random.bounded(m_count / m_step)) * m_step);
        if (!m_root->openStream(m_name, kReadWrite))
            std::abort();
    }

private:
    static constexpr int kNameSize = 10;

    /// The name of the stream of that index: its number in hexadecimal, ten digits.
    void writeName(int index)
    {
        m_name.resize(kNameSize);
        QChar* digits = m_name.data();
        for (int position = kNameSize - 1; position >= 0; --position, index >>= 4)
            digits[position] = QLatin1Char("0123456789abcdef"[index & 0xF]);
    }

    ComponentPtr<IStorage> m_root;
    int m_count;
    int m_step;
    QRandomGenerator m_random{1};
    QString m_name;
};

benchsupport::TurnCase finding(Elements& elements)
{
    return {{}, [&elements] { elements.findOne(); }};
}

void findAny(benchmark::State& state)
{
    Elements elements(int(state.range()), false);
    benchsupport::TimeAlone(state, finding(elements));
}

void findOneOfAThousand(benchmark::State& state)
{
    Elements elements(int(state.range()), true);
    benchsupport::TimeAlone(state, finding(elements));
}

constexpr int kFewElements = 1000;
constexpr int kManyElements = 100000;

void findRatio(benchmark::State& state, bool spread)
{
    Elements few(kFewElements, spread);
    Elements many(kManyElements, spread);
    benchsupport::CompareInTurns(state, finding(few), finding(many));
}

void findAnyRatio(benchmark::State& state)
{
    findRatio(state, false);
}

void findOneOfAThousandRatio(benchmark::State& state)
{
    findRatio(state, true);
}

} // namespace

BENCHMARK(open)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(commit)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
// Each size alone, for a profile of it; the ratios time the two sizes in turn.
BENCHMARK(findAny)->Arg(kFewElements)->Arg(kManyElements);
BENCHMARK(findOneOfAThousand)->Arg(kFewElements)->Arg(kManyElements);
BENCHMARK(findAnyRatio)->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(findOneOfAThousandRatio)->Iterations(15)->Unit(benchmark::kMillisecond);
