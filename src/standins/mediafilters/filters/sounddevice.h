#pragma once

#include "mediafilters/av/resampler.h"

#include <mutex>

struct _snd_pcm;

namespace mediafilters {

/// An ALSA playback device. No call blocks, and any thread may make them.
class SoundDevice
{
public:
    /// Null when there is no such device.
    static std::unique_ptr<SoundDevice> open(const std::string& name);

    explicit SoundDevice(_snd_pcm* handle);
    ~SoundDevice();

    /// Sets the device up for `wanted`, or else for plain stereo, and gives the format it took.
    std::optional<PcmFormat> configure(PcmFormat wanted);

    /// The sample frames taken, 0 while the device is full or paused; nothing when it has failed.
    std::optional<std::size_t> write(std::span<const std::uint8_t> pcm);
    /// The sample frames that were written and are not heard yet.
    std::int64_t delay();

    void setPaused(bool paused);
    /// Drops what is not heard yet.
    void discard();

private:
    void restart();

    std::mutex m_mutex;
    _snd_pcm* m_handle;
    PcmFormat m_format;
    bool m_paused = false;
};

} // namespace mediafilters
