/*
 * Shrinks pictures in two passes: scaleRows() filters each row into the float picture
 * m_intermediate, and scaleColumns() filters its columns into the destination, centred in the
 * frame. setup() must come first; it fixes the geometry and discards the filters, which scale()
 * designs at its next use. They are then kept along with m_intermediate, so later sources must
 * have the size given to setup() and the type of the first one.
 */
#include "tamlin/dsp/image/imagedownscale.h"

#include <cmath>
#include <numbers>
#include <numeric>

namespace tamlin {
namespace {

constexpr double kSameAspectTolerance = 0.1;
constexpr int kSmallFrameWidth = 128;
constexpr int kSmallFrameHeight = 96;

/// Where `index` falls in a line of `count` samples that is mirrored at both ends.
int mirrored(int index, int count)
{
    // The edge sample is repeated: with 4 samples, -1 gives 0, -2 gives 1 and 4 gives 3. Adding
    // the period turns the negative remainder of a negative index positive. The count must not be
    // 0.
    const int period = 2 * count;
    const int phase = (index % period + period) % period;
    return phase < count ? phase : period - 1 - phase;
}

float windowedSinc(float t)
{
    const float sinc = t == 0 ? 1 : std::sin(t) / t;
    // The window reaches zero at t = 2 * pi, two output samples from the centre. The max() keeps a
    // slightly negative cosine out of the square root.
    return sinc * std::sqrt(std::max(0.0f, std::cos(t * 0.25f)));
}

unsigned char toByte(float value)
{
    // Clamping comes before rounding, so the largest value is 255.5, which is cut to 255.
    return static_cast<unsigned char>(std::clamp(value, 0.0f, 255.0f) + 0.5f);
}

} // namespace

void CImageDownScale::setup(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight,
                            bool fill)
{
    release();
    // A positive height makes scaleRows() turn the picture upside down, a negative one keeps the
    // order of the rows.
    m_bottomUp = sourceHeight > 0;
    m_sourceWidth = sourceWidth;
    m_sourceHeight = std::abs(sourceHeight);
    m_frameWidth = m_scaledWidth = targetWidth;
    m_frameHeight = m_scaledHeight = targetHeight;
    m_scaling = targetWidth < m_sourceWidth || targetHeight < m_sourceHeight;
    m_fill = fill;

    if (!m_scaling) {
        m_scaledWidth = m_sourceWidth;
        m_scaledHeight = m_sourceHeight;
        // A picture that is not scaled keeps its size, and up to 128 by 96 it gets a frame of just
        // that size.
        if (m_sourceWidth <= kSmallFrameWidth && m_sourceHeight <= kSmallFrameHeight) {
            m_frameWidth = kSmallFrameWidth;
            m_frameHeight = kSmallFrameHeight;
        }
        return;
    }

    const double sourceAspect = double(m_sourceWidth) / m_sourceHeight;
    const double targetAspect = double(targetWidth) / targetHeight;
    // Nearly equal shapes are stretched over the whole frame, which leaves no border to blacken.
    // Otherwise one side gives way: 640x480 into 176x144 differs by 0.111 and becomes 176x132.
    if (std::abs(sourceAspect - targetAspect) < kSameAspectTolerance)
        m_fill = false;
    else if (targetAspect < sourceAspect)
        m_scaledHeight = int(targetWidth / sourceAspect);
    else
        m_scaledWidth = int(sourceAspect * targetHeight);
}

void CImageDownScale::scale(const ByteImage& source, ByteImage& destination)
{
    if (!m_scaling)
        return;
    if (!m_prepared)
        prepare(source.type());
    if (m_fill)
        destination.fillBlack();

    for (int plane = 0; plane < source.planeCount(); ++plane) {
        // A picture one pixel wide has chroma planes of width 0, and mirrored() would divide by
        // that.
        if (source.planeWidth(plane) == 0 || source.planeHeight(plane) == 0)
            continue;
        scaleRows(source, plane);
        scaleColumns(destination, plane);
    }
}

void CImageDownScale::release()
{
    m_horizontal = {};
    m_vertical = {};
    m_intermediate = {};
    m_line = {};
    m_prepared = false;
}

CImageDownScale::Filter CImageDownScale::designFilter(int inputCount, int outputCount)
{
    Filter filter;
    if (outputCount <= 0)
        return filter;

    const double ratio = float(inputCount) / float(outputCount);
    const int tapCount = int(std::ceil(4 * ratio));
    filter.pad = tapCount;
    filter.outputs.resize(outputCount);

    for (int i = 0; i < outputCount; ++i) {
        auto& [first, weights] = filter.outputs[i];
        // The taps span about four output samples. At a ratio of 2, output 0 takes inputs -3 to 4,
        // centred on 0.5; those outside the line are supplied by mirroring in the two passes.
        first = int(std::floor(ratio * (i - 1.5) + 0.5));
        const int end = std::min(int(std::ceil(ratio * (i + 2.5) - 0.5)), first + tapCount);
        for (int x = first; x < end; ++x)
            weights.push_back(
                windowedSinc(float((i - (x + 0.5) / ratio + 0.5) * std::numbers::pi)));

        // Weights that add up to 1 keep an even area at its brightness.
        const float sum = std::accumulate(weights.begin(), weights.end(), 0.0f);
        for (float& weight : weights)
            weight = sum != 0 ? weight / sum : 0;
    }
    return filter;
}

void CImageDownScale::prepare(ImageType type)
{
    // Rows are scaled first, so this has the new width and the old height. The two filters serve
    // the chroma planes as well, which use the first half of the outputs.
    m_intermediate = CImage<float>(m_scaledWidth, m_sourceHeight, nullptr, 0, type);
    m_horizontal = designFilter(m_sourceWidth, m_scaledWidth);
    m_vertical = designFilter(m_sourceHeight, m_scaledHeight);
    m_prepared = true;
}

void CImageDownScale::scaleRows(const ByteImage& source, int plane)
{
    const int channels = source.channelsPerPixel();
    const int width = source.planeWidth(plane);
    const int rows = source.planeHeight(plane);
    const int pad = m_horizontal.pad + 1; // a chroma row of an odd picture is half a sample short
    m_line.resize(std::size_t(width + 2 * pad) * channels);
    // Points at column 0, so that taps which begin before the edge can use negative indexes down
    // to -pad.
    float* const line = m_line.data() + pad * channels;

    for (int y = 0; y < rows; ++y) {
        const unsigned char* in = source.row(plane, y);
        std::copy_n(in, width * channels, line);
        for (int k = 1; k <= pad; ++k) {
            for (const int x : {-k, width - 1 + k})
                std::copy_n(in + mirrored(x, width) * channels, channels, line + x * channels);
        }

        float* out = m_intermediate.row(plane, m_bottomUp ? rows - 1 - y : y);
        for (int x = 0; x < m_intermediate.planeWidth(plane); ++x) {
            const auto& [first, weights] = m_horizontal.outputs[x];
            for (int channel = 0; channel < channels; ++channel) {
                const float* samples = line + first * channels + channel;
                float sum = 0;
                for (std::size_t tap = 0; tap < weights.size(); ++tap)
                    sum += weights[tap] * samples[tap * channels];
                *out++ = sum;
            }
        }
    }
}

void CImageDownScale::scaleColumns(ByteImage& destination, int plane)
{
    const int divisor = ByteImage::subsampling(plane);
    const int channels = destination.channelsPerPixel();
    // A picture of 176x132 in a frame of 176x144 starts at luma row 6 and chroma row 3.
    const int top = (m_frameHeight - m_scaledHeight + 1) / 2 / divisor;
    const int left = (m_frameWidth - m_scaledWidth + 1) / 2 / divisor;
    const int inputRows = m_intermediate.planeHeight(plane);

    // Whole rows are summed at a time, so that memory is read in order.
    for (int y = 0; y < m_scaledHeight / divisor; ++y) {
        m_line.assign(std::size_t(m_intermediate.planeWidth(plane)) * channels, 0);
        int inputRow = m_vertical.outputs[y].first;
        for (const float weight : m_vertical.outputs[y].weights) {
            // Rows beyond the edge are found by index, without the copies that scaleRows() makes.
            const float* in = m_intermediate.row(plane, mirrored(inputRow++, inputRows));
            for (std::size_t x = 0; x < m_line.size(); ++x)
                m_line[x] += weight * in[x];
        }
        // Values become bytes only here, so the first pass loses nothing to rounding or clamping.
        std::ranges::transform(m_line, destination.row(plane, top + y) + left * channels, toByte);
    }
}

} // namespace tamlin
