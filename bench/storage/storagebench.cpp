// Compound files of 1 and 10 MB opened and committed, and a stream found among 1,000 and
// 100,000 elements.

#include "platform/storage/compoundfile.h"

#include "support/surroundings.h"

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

/// Finds streams of a root with `count` of them: any of them, or with `spread` one of a thousand
/// spread over them, which keeps what is looked up as large as with 1,000 streams.
void find(benchmark::State& state, bool spread)
{
    const int count = int(state.range());
    const QString path = support::scratchPath(QString("elements-%1").arg(count));
    auto root = CompoundFile::create(path, kTransacted | STGM_CREATE);
    QStringList names;
    for (int index = 0; index < count; ++index) {
        names << QString("%1").arg(index, 10, 16, QChar('0'));
        writeStream(*root->get(), names.back(), 16);
    }
    const int step = spread ? count / 1000 : 1;

    QRandomGenerator random(1);
    for (auto _ : state) {
        const int index = random.bounded(count / step) * step;
        auto stream = (*root)->openStream(names[index], kReadWrite);
        if (!stream)
            std::abort();
    }
}

void findAny(benchmark::State& state)
{
    find(state, false);
}

void findOneOfAThousand(benchmark::State& state)
{
    find(state, true);
}

} // namespace

BENCHMARK(open)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(commit)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(findAny)->Arg(1000)->Arg(100000);
BENCHMARK(findOneOfAThousand)->Arg(1000)->Arg(100000);
