// Reading, writing and storing vObject entries: 1,000 against 8,000 cards, and one card with a
// photo of 1 MB against one of 8 MB, each as Base64 text and as raw BINARY2 bytes. Every figure
// should grow with the bytes, not faster: at most 9 times the time for 8 times the bytes.
//
// The two sizes of one comparison are timed in turns (see support/inturns.h), a single run of
// each at a time, the smaller and the larger strictly alternating, so that neither finds its data
// in the caches after a run of its own, and the counter "ratio" is the median of the ratios of
// the pairs. The times are the thread's CPU time, so that waiting for a processor on a loaded
// machine is not counted.
//
// The C library keeps its default settings, as it has them in the sync programs: what a run pays
// for memory it pays here too, page faults included, so the codec must not make and drop large
// buffers of its own at every value.

#include "syncmodel/vobject/binaryform.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/objectcodes.h"
#include "syncmodel/vobject/stream.h"

#include "platform/storage/memorystream.h"

#include "support/inturns.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

using namespace syncmodel;

namespace {

enum class Kind { Cards, Base64Photo, BinaryPhoto };

QByteArray cards(int count)
{
    QByteArray text;
    for (int i = 0; i < count; ++i) {
        text += "BEGIN:VCARD\r\nVERSION:2.1\r\nUID:card-" + QByteArray::number(i)
                + "\r\nN;CHARSET=UTF-8:M\xC3\xBCller;Anna;;;\r\nTEL;WORK;VOICE:+49 30 1234"
                + QByteArray::number(i)
                + "\r\nEMAIL;INTERNET:anna@example.com\r\n"
                  "NOTE;QUOTED-PRINTABLE:First line=0D=0ASecond line\r\nEND:VCARD\r\n";
    }
    return text;
}

QByteArray photoCard(qsizetype bytes, bool binary)
{
    QByteArray photo(bytes, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes; ++i)
        photo[i] = char(i * 7 + (i >> 9));
    QByteArray text = "BEGIN:VCARD\r\nUID:photo\r\nN:Doe;John\r\n";
    if (binary) {
        text += "PHOTO;VALUE=BINARY2:photo.jpg;*"
                + QByteArray::number(quint32(bytes), 16).toUpper().rightJustified(8, '0') + "*"
                + photo + "\r\n";
    } else {
        text += "PHOTO;ENCODING=BASE64;TYPE=JPEG:\r\n";
        const QByteArray base64 = photo.toBase64();
        for (qsizetype at = 0; at < base64.size(); at += 76)
            text += ' ' + base64.mid(at, 76) + "\r\n";
        text += "\r\n";
    }
    return text + "END:VCARD\r\n";
}

/// The text of one side of a comparison: a number of cards, or a photo of that many megabytes.
QByteArray inputFor(Kind kind, int size)
{
    switch (kind) {
    case Kind::Cards:
        return cards(size);
    case Kind::Base64Photo:
        return photoCard(qsizetype(size) << 20, false);
    case Kind::BinaryPhoto:
        return photoCard(qsizetype(size) << 20, true);
    }
    return {};
}

using Entries = std::vector<std::unique_ptr<CEntry>>;

Entries readAll(const QByteArray& text)
{
    auto stream = platform::createMemoryStream(text);
    CvStream reader(stream.get());
    reader.SetOption(VSF_BARE_OBJECTS, true);
    Entries entries;
    int result = 0;
    while (auto entry = reader.ReadEntry(0, &result))
        entries.push_back(std::move(entry));
    return entries;
}

void writeAll(const Entries& entries)
{
    auto stream = platform::createMemoryStream();
    CvStream writer(stream.get());
    writer.SetOption(VSF_BARE_OBJECTS, true);
    for (const auto& entry : entries)
        writer.WriteEntry(*entry, true);
    benchmark::DoNotOptimize(stream);
}

void storeAndLoad(const Entries& entries)
{
    auto stream = platform::createMemoryStream();
    for (const auto& entry : entries)
        entry->Save(stream.get(), VBF_UTF8 | VBF_MBINT);
    stream->seek(0, platform::SeekOrigin::Start);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        CEntry loaded(0, kVCard);
        loaded.Load(stream.get(), VBF_UTF8 | VBF_MBINT);
        benchmark::DoNotOptimize(loaded);
    }
}

/// One side of a comparison: its input, and what one run does with it.
struct Side
{
    QByteArray input;
    Entries entries;
    std::function<void()> run;
};

using Operation = void (*)(Side&);

void readOperation(Side& side)
{
    side.run = [&side] { benchmark::DoNotOptimize(readAll(side.input)); };
}

void writeOperation(Side& side)
{
    side.entries = readAll(side.input);
    side.run = [&side] { writeAll(side.entries); };
}

void storeOperation(Side& side)
{
    side.entries = readAll(side.input);
    side.run = [&side] { storeAndLoad(side.entries); };
}

std::string describe(Kind kind, int smaller, int larger)
{
    const std::string sizes = std::to_string(smaller) + " against " + std::to_string(larger);
    switch (kind) {
    case Kind::Cards:
        return sizes + " cards";
    case Kind::Base64Photo:
        return sizes + " MB photo, Base64";
    case Kind::BinaryPhoto:
        return sizes + " MB photo, BINARY2";
    }
    return sizes;
}

/// Times the smaller and the larger input in turns.
void compareSizes(benchmark::State& state, Operation prepare)
{
    const auto kind = Kind(state.range(0));
    Side small;
    Side large;
    small.input = inputFor(kind, int(state.range(1)));
    large.input = inputFor(kind, int(state.range(2)));
    prepare(small);
    prepare(large);
    benchsupport::CompareInTurns(state, small.run, large.run, benchsupport::TurnClock::ThreadCpu,
                                 benchsupport::TurnSample::Single);
    state.SetBytesProcessed(std::int64_t(state.iterations())
                            * (small.input.size() + large.input.size()));
    state.SetLabel(describe(kind, int(state.range(1)), int(state.range(2))));
}

void Read(benchmark::State& state)
{
    compareSizes(state, readOperation);
}

void Write(benchmark::State& state)
{
    compareSizes(state, writeOperation);
}

void StoreAndLoad(benchmark::State& state)
{
    compareSizes(state, storeOperation);
}

void sizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Args({int(Kind::Cards), 1000, 8000});
    benchmark->Args({int(Kind::Base64Photo), 1, 8});
    benchmark->Args({int(Kind::BinaryPhoto), 1, 8});
    benchmark->Unit(benchmark::kMillisecond);
}

BENCHMARK(Read)->Apply(sizes);
BENCHMARK(Write)->Apply(sizes);
BENCHMARK(StoreAndLoad)->Apply(sizes);

} // namespace
