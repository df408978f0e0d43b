// Reading, writing and storing vObject entries: 1,000 against 8,000 cards, and one card with a
// photo of 1 MB against one of 8 MB, each as Base64 text and as raw BINARY2 bytes. Every figure
// should grow with the bytes, not faster.

#include "syncmodel/vobject/binaryform.h"
#include "syncmodel/vobject/binaryvalue.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/objectcodes.h"
#include "syncmodel/vobject/stream.h"

#include "platform/storage/memorystream.h"

#include <benchmark/benchmark.h>

using namespace syncmodel;

namespace {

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

std::vector<std::unique_ptr<CEntry>> readAll(const QByteArray& text)
{
    auto stream = platform::createMemoryStream(text);
    CvStream reader(stream.get());
    reader.SetOption(VSF_BARE_OBJECTS, true);
    std::vector<std::unique_ptr<CEntry>> entries;
    int result = 0;
    while (auto entry = reader.ReadEntry(0, &result))
        entries.push_back(std::move(entry));
    return entries;
}

QByteArray inputFor(const benchmark::State& state)
{
    switch (state.range(0)) {
    case 0:
        return cards(int(state.range(1)));
    case 1:
        return photoCard(state.range(1) << 20, false);
    default:
        return photoCard(state.range(1) << 20, true);
    }
}

void label(benchmark::State& state, const QByteArray& input)
{
    static const char* kinds[] = {"cards", "MB photo, Base64", "MB photo, BINARY2"};
    state.SetLabel(std::to_string(state.range(1)) + " " + kinds[state.range(0)]);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * input.size());
}

void Read(benchmark::State& state)
{
    const QByteArray input = inputFor(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(readAll(input));
    label(state, input);
}

void Write(benchmark::State& state)
{
    const QByteArray input = inputFor(state);
    const auto entries = readAll(input);
    for (auto _ : state) {
        auto stream = platform::createMemoryStream();
        CvStream writer(stream.get());
        writer.SetOption(VSF_BARE_OBJECTS, true);
        for (const auto& entry : entries)
            writer.WriteEntry(*entry, true);
    }
    label(state, input);
}

void StoreAndLoad(benchmark::State& state)
{
    const QByteArray input = inputFor(state);
    const auto entries = readAll(input);
    for (auto _ : state) {
        auto stream = platform::createMemoryStream();
        for (const auto& entry : entries)
            entry->Save(stream.get(), VBF_UTF8 | VBF_MBINT);
        stream->seek(0, platform::SeekOrigin::Start);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            CEntry loaded(0, kVCard);
            loaded.Load(stream.get(), VBF_UTF8 | VBF_MBINT);
        }
    }
    label(state, input);
}

void sizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Args({0, 1000})->Args({0, 8000});
    benchmark->Args({1, 1})->Args({1, 8});
    benchmark->Args({2, 1})->Args({2, 8});
    benchmark->Unit(benchmark::kMillisecond);
}

BENCHMARK(Read)->Apply(sizes);
BENCHMARK(Write)->Apply(sizes);
BENCHMARK(StoreAndLoad)->Apply(sizes);

} // namespace
