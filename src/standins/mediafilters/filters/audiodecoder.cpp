#include "mediafilters/filters/audiodecoder.h"

namespace mediafilters {

AudioDecoder::AudioDecoder(const Guid& classId)
    : PcmFilter(classId)
{}

bool AudioDecoder::accepts(const MediaType& type) const
{
    const auto* coding = attachmentOf<Coding>(type);
    return type.majorType == majortypes::kAudio && coding && Decoder::exists(*coding);
}

PcmFormat AudioDecoder::outputFormat() const
{
    const WaveFormat wave = inputType().waveFormat().value();
    return {wave.channels, int(wave.samplesPerSecond)};
}

Status AudioDecoder::startStreaming()
{
    beginOutput(0);
    m_timeline = PcmTimeline(outputFormat());
    return m_decoder.open(*attachmentOf<Coding>(inputType()));
}

Status AudioDecoder::process(const SamplePtr& sample, std::stop_token stop)
{
    const auto* coded = attachmentOf<CodedPacket>(*sample);
    return coded ? decode(coded->packet.get(), stop) : kInvalidMediaType;
}

Status AudioDecoder::finish(std::stop_token stop)
{
    const Status status = decode(nullptr, stop);
    return status == kOk ? PcmFilter::finish(stop) : status;
}

void AudioDecoder::stopStreaming()
{
    m_decoder.close();
}

Status AudioDecoder::decode(const AVPacket* packet, std::stop_token stop)
{
    Status status = m_decoder.send(packet);
    while (status == kOk) {
        FramePtr frame;
        if (const Status received = m_decoder.receive(frame); received != kOk)
            return failed(received) ? received : kOk;
        status = m_timeline.add(*frame, pendingOutput());
        if (status == kOk)
            status = sendOutput(stop);
    }
    return status;
}

} // namespace mediafilters
