/*
 * Checks CAudioProc by measurement: signals go through convert(), which feeds the processor in
 * slices and joins the mono 16-bit output. Tests then compare its length, pitch, level or peak
 * with what went in. settled() leaves out the start of a result, where a filter may still be
 * filling.
 */
#include "tamlin/dsp/audio/audioproc.h"
#include "tamlin/dsp/signals.h"

#include <gmock/gmock.h>

namespace tamlin::test {
namespace {

Samples convert(const Samples& input, PcmFormat format, int outputRate,
                std::size_t unitFrames = 1000)
{
    CAudioProc processor(format, {1, outputRate, 16});
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(input.data()), 2 * input.size());
    // Counted in bytes, so 1000 stereo frames make 1000 * 2 * 2 = 4000. Whole frames keep a slice
    // from parting the channels.
    const std::size_t unit = unitFrames * format.channels * 2;
    Samples output;
    for (std::size_t at = 0; at < bytes.size(); at += unit) {
        const auto converted =
            processor.process(bytes.subspan(at, std::min(unit, bytes.size() - at)));
        output.insert(output.end(), converted.begin(), converted.end());
    }
    return output;
}

std::span<const std::int16_t> settled(const Samples& samples)
{
    // Needs at least 500 samples, which is 62.5 ms at 8000 Hz.
    return std::span(samples).subspan(500);
}

TEST(AudioProc, KeepsPitchAndLevelFromEveryRate)
{
    for (const int from :
         {8000, 11025, 12000, 15000, 16000, 22050, 24000, 32000, 44100, 48000, 50000}) {
        for (const int to : {8000, 16000}) {
            SCOPED_TRACE(testing::Message() << from << " to " << to);
            const Samples output = convert(tone(1000, from, 1, 10000, 2), {2, from, 16}, to);
            EXPECT_NEAR(output.size(), to, to / 100);
            EXPECT_NEAR(pitchOf(settled(output), to), 1000, 10);
            EXPECT_NEAR(amplitudeOf(settled(output)), 10000, 500);
        }
    }
}

TEST(AudioProc, SuppressesWhatTheOutputRateCannotHold)
{
    EXPECT_LT(amplitudeOf(settled(convert(tone(6000, 44100, 1, 10000, 2), {2, 44100, 16}, 8000))),
              10);
}

TEST(AudioProc, GivesTheSameSamplesForAnyUnitSize)
{
    for (const int from : {8000, 11025, 44100}) {
        const Samples input = tone(700, from, 0.2);
        // At 8000 Hz the input has 1600 frames, so the second call converts them at once and the
        // first in 229 slices. Equality shows that state carries over exactly.
        EXPECT_EQ(convert(input, {1, from, 16}, 16000, 7),
                  convert(input, {1, from, 16}, 16000, 5000));
    }
}

TEST(AudioProc, SaturatesOnLoudInput)
{
    for (const int from : {8000, 48000}) {
        Samples step(from / 10, 0);
        step.resize(from / 2, 32767);
        const Samples output = convert(step, {1, from, 16}, 16000);
        EXPECT_GT(std::ranges::min(output), -8000);
        EXPECT_EQ(std::ranges::max(output), 32767);
    }
}

TEST(AudioProc, WidensEightBitSamples)
{
    CAudioProc processor({2, 9000, 8}, {1, 9000, 16});
    const std::uint8_t bytes[] = {0, 0, 255, 255, 100, 156};
    const auto output = processor.process(bytes);
    // A byte b widens to b * 257 - 32768, so 255 reaches 32767. The last pair becomes -7068 and
    // 7324, whose mean is 128.
    EXPECT_EQ(Samples(output.begin(), output.end()), (Samples{-32768, 32767, 128}));
    // The peak is a magnitude, and that of -32768 does not fit in 16 signed bits.
    EXPECT_EQ(processor.outputPeak(), 32768);
}

} // namespace
} // namespace tamlin::test
