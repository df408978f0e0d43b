// The image utility's operations at 1 and 4 megapixels, which must take time in proportion to
// the pixels, and animated GIFs of 8 and 32 frames, in proportion to the frames.

#include "ostrel/imaging/bitmaputil.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

using namespace ostrel;

/// A square side of about `megapixels` million pixels.
int sideOf(std::int64_t megapixels)
{
    return int(1000 * std::sqrt(double(megapixels)));
}

/// Blocks of colour with soft edges, so that regions have many runs and blends real masks.
QImage picture(int side, int seed)
{
    QImage image(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < side; ++x)
            row[x] = qRgb((x * 7 + seed) & 0xFF, (y * 3 + x) & 0xFF, ((x ^ y) * seed) & 0xFF);
    }
    return image;
}

void prepareBlend(CQuibBitmapUtil& utility, int side)
{
    utility.CreateBitmapFromHandle(picture(side, 1), kImage, 0);
    utility.CreateBitmapFromHandle(picture(side, 2), kMask, 0);
    utility.CreateBitmapFromHandle(picture(side, 3), kBackground, 0);
}

void setPixels(benchmark::State& state, int side)
{
    state.SetItemsProcessed(std::int64_t(state.iterations()) * side * side);
    state.counters["megapixels"] = double(side) * side / 1e6;
}

void blend(benchmark::State& state)
{
    const int side = sideOf(state.range(0));
    CQuibBitmapUtil utility;
    prepareBlend(utility, side);
    // As an animation blends one frame over changing backgrounds: the picture is read once.
    for (auto _ : state)
        benchmark::DoNotOptimize(utility.AlphaBlendBitmaps(0, 0, 0));
    setPixels(state, side);
}
BENCHMARK(blend)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

void tile(benchmark::State& state)
{
    const int side = sideOf(state.range(0));
    CQuibBitmapUtil utility;
    utility.CreateBitmapFromHandle(picture(37, 1), kImage, 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(utility.CreateTiledBitmap(side, side, kImage, 0));
    setPixels(state, side);
}
BENCHMARK(tile)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

void resize(benchmark::State& state)
{
    const int side = sideOf(state.range(0));
    CQuibBitmapUtil utility;
    utility.CreateBitmapFromHandle(picture(side * 2 / 3, 1), kImage, 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(utility.Resize(kImage, 0, side, side, 1));
    setPixels(state, side);
}
BENCHMARK(resize)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

void resizeDithered(benchmark::State& state)
{
    const int side = sideOf(state.range(0));
    CQuibBitmapUtil utility;
    const int source = side * 2 / 3;
    utility.CreateBitmapFromHandle(picture(source, 1), kImage, 0);
    for (auto _ : state)
        utility.ResizeDither(kImage, 0, 0, 0, source, source, side, side, 4, 64);
    setPixels(state, side);
}
BENCHMARK(resizeDithered)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

void region(benchmark::State& state)
{
    const int side = sideOf(state.range(0));
    CQuibBitmapUtil utility;
    QImage mask = picture(side, 5);
    // About half of the pixels are the key colour, in runs of every length.
    for (int y = 0; y < side; ++y) {
        auto* row = reinterpret_cast<QRgb*>(mask.scanLine(y));
        for (int x = 0; x < side; ++x)
            row[x] = ((x * 31 + y * 17) % 97) < 48 ? qRgb(255, 255, 255) : row[x];
    }
    utility.CreateBitmapFromHandle(mask, kMask, 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(utility.BitmapToRegion(kMask, 0, 0xFFFFFF, 0));
    setPixels(state, side);
}
BENCHMARK(region)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

/// An animated GIF of that many frames, each with its own small change.
QByteArray animation(int frames)
{
    QByteArray gif("GIF89a");
    auto word = [&](int value) { gif.append(char(value & 0xFF)).append(char(value >> 8)); };
    word(64);
    word(48);
    gif.append(char(0xF1)).append('\0').append('\0');
    for (int i = 0; i < 4; ++i)
        gif.append(char(i * 80)).append(char(255 - i * 60)).append(char(i * 40));
    gif.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    for (int frame = 0; frame < frames; ++frame) {
        gif.append("\x21\xF9\x04\x00\x07\x00\x00\x00", 8);
        gif.append(char(0x2C));
        word(frame % 48);
        word(frame % 32);
        word(16);
        word(16);
        gif.append('\0');
        // Code size 2: a clear code, sixteen times sixteen pixels of one colour, the end.
        QByteArray codes;
        codes.append(char(0x02));
        const int colour = frame % 4;
        std::uint32_t bits = 0;
        int count = 0;
        QByteArray packed;
        auto put = [&](int code, int width) {
            bits |= std::uint32_t(code) << count;
            count += width;
            while (count >= 8) {
                packed.append(char(bits & 0xFF));
                bits >>= 8;
                count -= 8;
            }
        };
        for (int pixel = 0; pixel < 256; ++pixel) {
            if (pixel % 2 == 0)
                put(4, 3);
            put(colour, 3);
        }
        put(5, 3);
        if (count > 0)
            packed.append(char(bits & 0xFF));
        for (qsizetype at = 0; at < packed.size(); at += 255) {
            const QByteArray block = packed.mid(at, 255);
            codes.append(char(block.size())).append(block);
        }
        codes.append('\0');
        gif.append(codes);
    }
    gif.append(';');
    return gif;
}

void loadAnimatedGif(benchmark::State& state)
{
    const QByteArray gif = animation(int(state.range(0)));
    for (auto _ : state) {
        CQuibBitmapUtil utility;
        if (utility.LoadGifPicture(gif, kImage).isNull())
            state.SkipWithError("the animation did not load");
        if (utility.GetNumberOfBitmaps(kImage) != state.range(0))
            state.SkipWithError("frames are missing");
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(loadAnimatedGif)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);

} // namespace
