#pragma once

#include "mediafilters/filters/renderer.h"
#include "mediafilters/filters/sounddevice.h"
#include "mediagraph/interfaces.h"

namespace mediafilters {

/// Plays 16-bit PCM, and keeps the graph's clock at what is being heard.
class SoundRenderer : public Renderer, public IBasicAudio
{
public:
    /// kNoAudioHardware when the sound device cannot be opened.
    static Status create(const Guid& classId, FilterPtr& filter);

    SoundRenderer(const Guid& classId, std::unique_ptr<SoundDevice> device);

    void put_Volume(int volume) override;

    Status Pause() override;
    void Run() override;

protected:
    /// Sets the device up for `wanted`, or for what it takes instead; see deviceFormat().
    Status startDevice(PcmFormat wanted);
    const PcmFormat& deviceFormat() const { return m_deviceFormat; }
    /// Waits until the sound that starts at `start` is due at the device.
    bool waitForTurn(Time start, std::stop_token stop);
    /// Plays `pcm`, in the device's format, from `start` on, at the volume asked for.
    Status play(std::vector<std::uint8_t>& pcm, Time start, std::stop_token stop);

    void stopStreaming() override;

private:
    bool accepts(const MediaType& type) const override;
    Status startStreaming() override;
    Status render(const SamplePtr& sample, std::stop_token stop) override;

    void applyVolume(std::vector<std::uint8_t>& pcm);
    void steerClock(Time endOfWritten);

    std::unique_ptr<SoundDevice> m_device;
    std::atomic<float> m_gain = 1;
    PcmFormat m_deviceFormat;
    Resampler m_resampler;
    std::vector<std::uint8_t> m_pcm;
};

} // namespace mediafilters
