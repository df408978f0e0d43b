#include "mediafilters/filters/audioencoder.h"

#include "mediafilters/filters/properties.h"

extern "C" {
#include <libavutil/opt.h>
}

namespace mediafilters {

struct AudioEncoder::Codec
{
    Guid classId;
    Guid subtype;
    std::int32_t codecType;
    AVCodecID id;
    const char* encoder;
    AVSampleFormat samples;
    int defaultBitRate;
};

namespace {

using Settings = AudioEncoder::Settings;

// clang-format off
constexpr AudioEncoder::Codec kCodecs[] = {
    {classes::kAmrNbEncoder, subtypes::kAmrNb, codectypes::kAmrNb,
     AV_CODEC_ID_AMR_NB, "libopencore_amrnb", AV_SAMPLE_FMT_S16, 12200},
    {classes::kAmrWbEncoder, subtypes::kAmrWb, codectypes::kAmrWb,
     AV_CODEC_ID_AMR_WB, "libvo_amrwbenc", AV_SAMPLE_FMT_S16, 12650},
    {classes::kAacEncoder, subtypes::kAac, codectypes::kAac,
     AV_CODEC_ID_AAC, "aac", AV_SAMPLE_FMT_FLTP, 96000},
};
// clang-format on

constexpr Property<Settings> kProperties[] = {
    {"BitRate", &Settings::bitRate, 10'000'000},
    {"SetSBROn", &Settings::highEfficiency, 1},
    {"SetPSOn", nullptr, 1},
    {"OutputFormat", nullptr, 2}, // The writer frames the stream to suit its container.
};

constexpr int kAacRates[] = {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};

/// From here on the fast AAC coder sounds as good as the thorough one.
constexpr int kFastCoderBitRate = 96000;

int nearestAacRate(int rate)
{
    const auto* found = std::ranges::lower_bound(kAacRates, rate);
    return found == std::end(kAacRates) ? *std::rbegin(kAacRates) : *found;
}

void splitIntoFloatPlanes(std::span<const std::uint8_t> pcm, AVFrame& frame)
{
    const int channels = frame.ch_layout.nb_channels;
    const auto* samples = reinterpret_cast<const std::int16_t*>(pcm.data());
    for (int channel = 0; channel < channels; ++channel) {
        auto* plane = reinterpret_cast<float*>(frame.data[channel]);
        for (int i = 0; i < frame.nb_samples; ++i)
            plane[i] = float(samples[i * channels + channel]) / 32768.0f;
    }
}

} // namespace

PcmFormat nearestEncodable(std::int32_t codecType, PcmFormat format)
{
    switch (codecType) {
    case codectypes::kAmrNb:
        return {1, 8000};
    case codectypes::kAmrWb:
        return {1, 16000};
    case codectypes::kAac:
        return {std::min(format.channels, 2), nearestAacRate(format.rate)};
    default:
        return format;
    }
}

AudioEncoder::AudioEncoder(const Guid& classId)
    : TransformFilter(classId)
    , m_codec(*std::ranges::find(kCodecs, classId, &Codec::classId))
{}

Status AudioEncoder::Write(std::string_view name, const PropertyValue& value)
{
    return writeProperty<Settings>(kProperties, m_settings, name, value);
}

bool AudioEncoder::accepts(const MediaType& type) const
{
    const auto format = PcmFormat::of(type);
    return format && *format == nearestEncodable(m_codec.codecType, *format);
}

std::vector<MediaType> AudioEncoder::outputTypes() const
{
    return {
        codedAs(MediaType::audio(m_codec.subtype, inputType().waveFormat().value()), m_codec.id)};
}

Status AudioEncoder::startStreaming()
{
    if (m_settings.highEfficiency != 0)
        NotifyEvent({EventCode::Notice, 0, "No HE-AAC encoder is available, writing AAC-LC"});
    m_format = PcmFormat::of(inputType()).value();
    m_pending.clear();
    m_samplesEncoded = 0;
    return kOk;
}

Status AudioEncoder::process(const SamplePtr& sample, std::stop_token)
{
    Status status = kOk;
    if (!m_encoder.isOpen()) {
        status = m_encoder.open(m_codec.encoder, sample->start.value_or(0),
                                std::bind_front(&AudioEncoder::configure, this));
    }
    if (status != kOk)
        return status;

    m_pending.insert(m_pending.end(), sample->bytes().begin(), sample->bytes().end());
    const std::size_t size = bytesPerFrame();
    std::span<const std::uint8_t> rest = m_pending;
    for (; status == kOk && rest.size() >= size; rest = rest.subspan(size))
        status = encode(rest.first(size));
    m_pending.erase(m_pending.begin(), m_pending.end() - std::ptrdiff_t(rest.size()));
    return status;
}

Status AudioEncoder::finish(std::stop_token stop)
{
    Status status = m_pending.size() >= m_format.frameSize() ? encode(m_pending) : kOk;
    if (status == kOk && m_encoder.isOpen())
        status = submit(nullptr);
    return status == kOk ? TransformFilter::finish(stop) : status;
}

void AudioEncoder::stopStreaming()
{
    m_encoder.close();
}

void AudioEncoder::configure(AVCodecContext& context) const
{
    context.sample_fmt = m_codec.samples;
    context.sample_rate = m_format.rate;
    context.time_base = {1, m_format.rate};
    av_channel_layout_default(&context.ch_layout, m_format.channels);
    context.bit_rate = m_settings.bitRate > 0 ? int(m_settings.bitRate) : m_codec.defaultBitRate;
    if (m_codec.id == AV_CODEC_ID_AAC && context.bit_rate >= kFastCoderBitRate)
        av_opt_set(context.priv_data, "aac_coder", "fast", 0);
}

std::size_t AudioEncoder::bytesPerFrame() const
{
    return std::size_t(m_encoder.context().frame_size) * m_format.frameSize();
}

Status AudioEncoder::encode(std::span<const std::uint8_t> pcm)
{
    const FramePtr frame = makeFrame();
    frame->format = m_codec.samples;
    frame->nb_samples = int(pcm.size() / m_format.frameSize());
    frame->pts = m_samplesEncoded;
    av_channel_layout_default(&frame->ch_layout, m_format.channels);
    if (const int result = av_frame_get_buffer(frame.get(), 0); result < 0)
        return statusOf(result);

    if (m_codec.samples == AV_SAMPLE_FMT_FLTP)
        splitIntoFloatPlanes(pcm, *frame);
    else
        std::copy_n(pcm.begin(), frame->nb_samples * m_format.frameSize(), frame->data[0]);
    m_samplesEncoded += frame->nb_samples;
    return submit(frame.get());
}

Status AudioEncoder::submit(const AVFrame* frame)
{
    return m_encoder.encode(frame, [this](auto coded) { return deliverPacket(std::move(coded)); });
}

} // namespace mediafilters
