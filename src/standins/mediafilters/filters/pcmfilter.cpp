/*
 * Collects a subclass's PCM and sends it in buffers of 50 ms. The subclass calls beginOutput,
 * appends to pendingOutput and calls sendOutput, which leaves an incomplete buffer pending until
 * more sound comes or finish sends it. Times come from the count of frames sent since m_start.
 */
#include "mediafilters/filters/pcmfilter.h"

#include <algorithm>

namespace mediafilters {
namespace {

constexpr Time kBufferTime = 50 * kMillisecond;
constexpr std::size_t kBufferCount = 4;

} // namespace

std::vector<MediaType> PcmFilter::outputTypes() const
{
    const PcmFormat format = outputFormat();
    return {MediaType::pcm16(format.channels, format.rate)};
}

AllocatorProperties PcmFilter::outputBuffers() const
{
    const PcmFormat format = outputFormat();
    // For 48000 Hz stereo this is 2400 frames of 4 bytes, or 9600 bytes. At least one frame is
    // needed, as the loop in sendOutput would not end with a size of 0.
    const auto frames = std::size_t(std::max<std::int64_t>(format.framesIn(kBufferTime), 1));
    return {.count = kBufferCount, .size = frames * format.frameSize()};
}

void PcmFilter::beginOutput(Time start)
{
    m_pending.clear();
    m_start = start;
    m_framesSent = 0;
}

Status PcmFilter::sendOutput(std::stop_token stop)
{
    const std::size_t size = outputBuffers().size;
    std::span<const std::uint8_t> rest = m_pending;
    Status status = kOk;
    for (; status == kOk && rest.size() >= size; rest = rest.subspan(size))
        status = send(rest.first(size), stop);
    // `rest` points into m_pending, so the sent bytes go only after the loop: of 25000 bytes, two
    // buffers of 9600 are sent and 5800 stay.
    m_pending.erase(m_pending.begin(), m_pending.end() - std::ptrdiff_t(rest.size()));
    return status;
}

Status PcmFilter::finish(std::stop_token stop)
{
    Status status = sendOutput(stop);
    if (status == kOk && !m_pending.empty())
        status = send(m_pending, stop);
    return status == kOk ? TransformFilter::finish(stop) : status;
}

Status PcmFilter::send(std::span<const std::uint8_t> pcm, std::stop_token stop)
{
    SamplePtr sample;
    if (const Status status = output().GetDeliveryBuffer(sample, stop); status != kOk)
        return status;
    if (sample->buffer().size() < pcm.size())
        return kBufferOverflow;

    const PcmFormat format = outputFormat();
    std::ranges::copy(pcm, sample->buffer().begin());
    sample->length = pcm.size();
    // Both times come from the running total, so one sample starts exactly where the last one
    // stopped.
    sample->start = m_start + format.timeOf(m_framesSent);
    m_framesSent += std::int64_t(pcm.size() / format.frameSize());
    sample->stop = m_start + format.timeOf(m_framesSent);
    return output().Deliver(sample);
}

} // namespace mediafilters
