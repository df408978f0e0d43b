/*
 * Converts sound to 16-bit interleaved PCM of one fixed layout through libswresample. Both ways in
 * describe their input to prepare(), which keeps or rebuilds the context, and then hand the
 * samples to run(). The context may hold samples back between calls, so drain() is needed after
 * the last input to get the rest.
 */
#include "mediafilters/av/resampler.h"

namespace mediafilters {

std::optional<PcmFormat> PcmFormat::of(const MediaType& type)
{
    const auto wave = type.waveFormat();
    if (type.majorType != majortypes::kAudio || type.subtype != subtypes::kPcm || !wave)
        return std::nullopt;
    const PcmFormat format = {wave->channels, int(wave->samplesPerSecond)};
    if (wave->bitsPerSample != 16 || format.channels == 0 || format.rate <= 0)
        return std::nullopt;
    return format;
}

Resampler::Resampler(PcmFormat output)
    : m_output(output)
{}

Status Resampler::convert(const AVFrame& frame, std::vector<std::uint8_t>& output)
{
    const AVChannelLayout& layout = frame.ch_layout;
    // Mask 0 stands for an unknown speaker order; prepare() then goes by the channel count alone.
    const std::uint64_t mask = layout.order == AV_CHANNEL_ORDER_NATIVE ? layout.u.mask : 0;
    const Status status = prepare({frame.format, frame.sample_rate, layout.nb_channels, mask});
    if (status != kOk)
        return status;
    return run(const_cast<const std::uint8_t**>(frame.extended_data), frame.nb_samples, output);
}

Status Resampler::convert(std::span<const std::uint8_t> pcm, PcmFormat format,
                          std::vector<std::uint8_t>& output)
{
    const Status status = prepare({AV_SAMPLE_FMT_S16, format.rate, format.channels, 0});
    if (status != kOk)
        return status;
    const std::uint8_t* planes[] = {pcm.data()};
    // Bytes after the last whole frame are left out: 10 bytes of stereo give 2 frames of 4 bytes.
    return run(planes, int(pcm.size() / format.frameSize()), output);
}

Status Resampler::drain(std::vector<std::uint8_t>& output)
{
    // Null input tells swr_convert() to flush. Without a context no sound is held.
    return m_context ? run(nullptr, 0, output) : kOk;
}

Status Resampler::prepare(const Input& input)
{
    if (m_context && input == m_input)
        return kOk;
    m_input = input;

    AVChannelLayout from = {};
    AVChannelLayout to = {};
    av_channel_layout_default(&to, m_output.channels);
    // With as many channels as wanted, there is nothing to mix.
    if (input.channelMask != 0 && input.channels != m_output.channels)
        av_channel_layout_from_mask(&from, input.channelMask);
    else
        av_channel_layout_default(&from, input.channels);

    SwrContext* context = nullptr;
    int result = swr_alloc_set_opts2(&context, &to, AV_SAMPLE_FMT_S16, m_output.rate, &from,
                                     AVSampleFormat(input.sampleFormat), input.rate, 0, nullptr);
    // Ownership passes here before the result is checked, so the new context is freed on failure
    // too.
    m_context.reset(context);
    if (result >= 0)
        result = swr_init(context);
    // With no context left, the next call tries again even though m_input already matches.
    if (result < 0)
        m_context.reset();
    return statusOf(result);
}

Status Resampler::run(const std::uint8_t** planes, int frames, std::vector<std::uint8_t>& output)
{
    // An upper bound that includes samples held from earlier calls.
    const int room = swr_get_out_samples(m_context.get(), frames);
    if (room <= 0)
        return statusOf(room);

    const std::size_t used = output.size();
    output.resize(used + std::size_t(room) * m_output.frameSize());
    std::uint8_t* target = output.data() + used;
    const int made = swr_convert(m_context.get(), &target, room, planes, frames);
    // Cuts the buffer to what was made: with room for 1100 stereo frames and 1024 made, 4096 bytes
    // stay. After an error the output is back at its former length.
    output.resize(used + std::size_t(std::max(made, 0)) * m_output.frameSize());
    return statusOf(made);
}

} // namespace mediafilters
