/*
 * Mixes interleaved PCM down to 16-bit mono and brings it to the output rate. The constructor
 * picks a working rate and at most one converter; process() then mixes, inserts or drops samples
 * to reach the working rate, and converts the result or passes it through. The last sample, filter
 * history and unfinished blocks live on between calls, so an object serves one stream, fed in
 * order.
 */
#include "tamlin/dsp/audio/audioproc.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace tamlin {
namespace {

constexpr int kNarrowband = 8000;
constexpr int kWideband = 16000;
constexpr int kLowestInputRate = 1000;

// An empty design marks a pair that needs no resampler, because the rates are equal or the
// Upsampler does the work. The constructor must not pass one on, as its interpolation of 0 would
// be a divisor.
struct StandardRate
{
    int rate;
    PolyphaseResampler::Design toWideband;
    PolyphaseResampler::Design toNarrowband;
};

// The 44.1 kHz family comes out a quarter of a percent fast, which keeps its filters short.
constexpr StandardRate kStandardRates[] = {
    {8000, {}, {}},
    {11025, {16, 11, 1281}, {8, 11, 1020}},
    {12000, {4, 3, 556}, {2, 3, 279}},
    {16000, {}, {1, 2, 186}},
    {22050, {8, 11, 1281}, {4, 11, 1020}},
    {24000, {2, 3, 556}, {1, 3, 279}},
    {32000, {1, 2, 371}, {1, 4, 371}},
    {44100, {4, 11, 1281}, {2, 11, 1020}},
    {48000, {1, 3, 556}, {1, 6, 556}},
};

const StandardRate& nearestStandardRate(int rate)
{
    // At equal distance the lower rate wins, as min_element() returns the first: 14000 is taken as
    // 12000.
    return *std::ranges::min_element(kStandardRates, {}, [rate](const StandardRate& standard) {
        return std::abs(standard.rate - rate);
    });
}

int widen(int unsignedByte)
{
    // Maps the whole byte range onto the whole 16-bit range: 0 gives -32768 and 255 gives 32767.
    return unsignedByte * 257 - 32768;
}

int sampleAt(const std::uint8_t* bytes)
{
    std::int16_t sample;
    std::memcpy(&sample, bytes, sizeof sample);
    return sample;
}

} // namespace

bool CAudioProc::canConvert(const PcmFormat& input, const PcmFormat& output)
{
    if (input.channels < 1 || (input.bitsPerSample != 8 && input.bitsPerSample != 16)
        || output.channels != 1) {
        return false;
    }
    if (input.sampleRate == output.sampleRate)
        return true;
    return input.sampleRate >= kLowestInputRate
           && (output.sampleRate == kNarrowband || output.sampleRate == kWideband);
}

CAudioProc::CAudioProc(const PcmFormat& input, const PcmFormat& output)
    : m_input(input)
    , m_workingRate(input.sampleRate)
{
    if (input.sampleRate == output.sampleRate)
        return;

    const StandardRate& standard = nearestStandardRate(input.sampleRate);
    // For 44000 Hz to 16000 this is 44100, followed by the 4/11 design. 15000 Hz becomes 16000,
    // and the adjustment alone does the job.
    m_workingRate = standard.rate;
    if (m_workingRate == output.sampleRate)
        return;
    if (m_workingRate == kNarrowband)
        m_upsampler.emplace();
    else if (output.sampleRate == kWideband)
        m_resampler.emplace(standard.toWideband);
    else
        m_resampler.emplace(standard.toNarrowband);
}

std::span<const std::int16_t> CAudioProc::process(std::span<const std::uint8_t> bytes)
{
    mixDown(bytes);
    if (m_workingRate != m_input.sampleRate)
        adjustToWorkingRate();

    // PolyphaseResampler appends, so the previous result has to go first.
    m_output.clear();
    if (m_resampler)
        m_resampler->process(m_mono, m_output);
    else if (m_upsampler)
        upsampleWholeBlocks();
    else
        m_output.swap(m_mono);

    // The samples are widened to int, since the absolute value of -32768 does not fit into 16
    // bits.
    for (const int sample : m_output)
        m_outputPeak = std::max(m_outputPeak, std::abs(sample));
    return m_output;
}

void CAudioProc::mixDown(std::span<const std::uint8_t> bytes)
{
    const std::size_t frameBytes = m_input.channels * m_input.bitsPerSample / 8;
    m_mono.resize(bytes.size() / frameBytes);
    for (std::size_t i = 0; i < m_mono.size(); ++i)
        m_mono[i] = std::int16_t(mixFrame(bytes.data() + i * frameBytes));
}

int CAudioProc::mixFrame(const std::uint8_t* frame)
{
    // Channels beyond the second are ignored. With one channel both reads hit the same sample, and
    // the mean is that sample.
    const int second = m_input.channels > 1 ? 1 : 0;
    const bool wide = m_input.bitsPerSample == 16;
    const int left = wide ? sampleAt(frame) : widen(frame[0]);
    const int right = wide ? sampleAt(frame + 2 * second) : widen(frame[second]);
    m_inputPeak = std::max({m_inputPeak, std::abs(left), std::abs(right)});
    return wide ? (left + right) / 2 : widen((frame[0] + frame[second]) / 2);
}

/// Inserts or drops evenly spread samples, so that an odd rate passes for a standard one.
void CAudioProc::adjustToWorkingRate()
{
    const bool inserting = m_workingRate > m_input.sampleRate;
    const std::int64_t frames = std::ssize(m_mono);
    const std::int64_t total =
        std::abs(m_workingRate - m_input.sampleRate) * frames / m_input.sampleRate;
    std::int64_t done = 0;
    // Puts each change in the middle of one of `total` equal stretches. 100 frames at 12500 Hz,
    // treated as 12000, lose 500 * 100 / 12500 = 4 samples, at 12, 37, 62 and 87.
    const auto isDue = [&](std::int64_t index) {
        return done < total && index >= (2 * done + 1) * frames / (2 * total);
    };

    m_adjusted.clear();
    for (std::int64_t index = 0; index < frames; ++index) {
        const std::int16_t sample = m_mono[index];
        // This is a loop because several samples can be due at one index: 1000 Hz needs seven more
        // for each frame.
        for (; inserting && isDue(index); ++done)
            m_adjusted.push_back(std::int16_t((sample + m_lastSample) / 2));
        if (!inserting && isDue(index))
            ++done;
        else
            m_adjusted.push_back(sample);
        m_lastSample = sample;
    }
    m_mono.swap(m_adjusted);
}

void CAudioProc::upsampleWholeBlocks()
{
    // The upsampler gets multiples of 160 samples: of 400, 320 become 640 and 80 wait for the next
    // call.
    m_partialBlock.insert(m_partialBlock.end(), m_mono.begin(), m_mono.end());
    const std::size_t count = m_partialBlock.size() - m_partialBlock.size() % Upsampler::kBlockSize;
    m_output.resize(2 * count);
    m_upsampler->upsample(std::span(m_partialBlock).first(count), m_output.data());
    m_partialBlock.erase(m_partialBlock.begin(), m_partialBlock.begin() + count);
}

} // namespace tamlin
