/*
 * Converts each incoming PCM sample to the device's format, waits until shortly before it is due,
 * scales it by the volume and writes it to the sound device. After each sample written in full,
 * the graph's clock is compared with what the device is playing and moved if they have drifted
 * apart. startStreaming() must come before render(), since it settles the device format that the
 * resampler and play() rely on.
 */
#include "mediafilters/filters/soundrenderer.h"

#include "mediagraph/environment.h"

#include <cmath>

namespace mediafilters {
namespace {

/// How long before its time a sample goes to the device.
constexpr Time kLead = 120 * kMillisecond;
constexpr Time kRetryInterval = 10 * kMillisecond;
constexpr Time kToleratedDrift = 15 * kMillisecond;

} // namespace

Status SoundRenderer::create(const Guid& classId, FilterPtr& filter)
{
    auto device = SoundDevice::open(soundDeviceName());
    if (!device)
        return kNoAudioHardware;
    filter = std::make_shared<SoundRenderer>(classId, std::move(device));
    return kOk;
}

SoundRenderer::SoundRenderer(const Guid& classId, std::unique_ptr<SoundDevice> device)
    : Renderer(classId)
    , m_device(std::move(device))
{}

void SoundRenderer::put_Volume(int volume)
{
    // Hundredths of a decibel become a linear factor: -2000 gives 0.1. Values above 0 count as 0,
    // so the gain never exceeds 1 and applyVolume() cannot overflow 16 bits.
    m_gain = volume <= kSilence ? 0 : std::pow(10.0f, float(std::min(volume, 0)) / 2000);
}

Status SoundRenderer::Pause()
{
    // A paused device takes 0 frames, so a play() under way keeps what it has not written.
    m_device->setPaused(true);
    return Renderer::Pause();
}

void SoundRenderer::Run()
{
    m_device->setPaused(false);
    Renderer::Run();
}

bool SoundRenderer::accepts(const MediaType& type) const
{
    return PcmFormat::of(type).has_value();
}

Status SoundRenderer::startStreaming()
{
    // More channels are mixed down here, since a device would just leave them out.
    PcmFormat wanted = PcmFormat::of(inputType()).value();
    wanted.channels = std::min(wanted.channels, 2);
    if (const Status status = startDevice(wanted); status != kOk)
        return status;

    // Must follow startDevice(), as the device may have taken another format than the one wanted.
    m_resampler = Resampler(m_deviceFormat);
    return Renderer::startStreaming();
}

Status SoundRenderer::startDevice(PcmFormat wanted)
{
    const auto format = m_device->configure(wanted);
    if (!format)
        return kNoAudioHardware;
    m_deviceFormat = *format;
    return kOk;
}

Status SoundRenderer::render(const SamplePtr& sample, std::stop_token stop)
{
    const Time start = sample->start.value_or(0);
    if (!waitForTurn(start, stop))
        return kFalse;

    m_pcm.clear();
    const PcmFormat format = PcmFormat::of(inputType()).value();
    if (const Status status = m_resampler.convert(sample->bytes(), format, m_pcm); status != kOk)
        return status;
    return play(m_pcm, start, stop);
}

bool SoundRenderer::waitForTurn(Time start, std::stop_token stop)
{
    // With a lead of 120 ms, a sample due at 1000 ms goes on at 880 ms.
    return waitUntil(start - kLead, stop);
}

void SoundRenderer::stopStreaming()
{
    m_device->discard();
}

void SoundRenderer::applyVolume(std::vector<std::uint8_t>& pcm)
{
    // Read once, so that a buffer has one volume even if put_Volume() is called meanwhile.
    const float gain = m_gain;
    const std::span samples(reinterpret_cast<std::int16_t*>(pcm.data()), pcm.size() / 2);
    for (std::int16_t& sample : samples)
        sample = std::int16_t(float(sample) * gain);
}

Status SoundRenderer::play(std::vector<std::uint8_t>& pcm, Time start, std::stop_token stop)
{
    // Changes the buffer in place, so it stays outside the loop, where a retry would scale the
    // rest again.
    applyVolume(pcm);
    const ReferenceClock* clock = GetSyncSource();
    std::span<const std::uint8_t> rest = pcm;
    std::int64_t framesWritten = 0;
    while (!rest.empty()) {
        const auto written = m_device->write(rest);
        if (!written)
            return kNoAudioHardware;
        rest = rest.subspan(*written * m_deviceFormat.frameSize());
        framesWritten += std::int64_t(*written);
        // Without a clock there is nothing to wait on, so a device that does not take everything
        // at once ends the call.
        if (!rest.empty() && (!clock || !waitUntil(clock->GetTime() + kRetryInterval, stop)))
            return kFalse;
    }
    steerClock(start + m_deviceFormat.timeOf(framesWritten));
    return kOk;
}

void SoundRenderer::steerClock(Time endOfWritten)
{
    // A device without delay, such as a file, has no pace of its own to follow.
    ReferenceClock* clock = GetSyncSource();
    const std::int64_t delay = m_device->delay();
    if (!clock || delay <= 0)
        return;

    // If the written sound ends at 5000 ms and 200 ms of it are unheard, 4800 ms is being heard. A
    // clock at 4770 ms is then adjusted by 30 ms.
    const Time drift = endOfWritten - m_deviceFormat.timeOf(delay) - clock->GetTime();
    if (std::abs(drift) > kToleratedDrift)
        clock->adjust(drift);
}

} // namespace mediafilters
