/*
 * Plays PCM through one ALSA handle, with m_mutex around each use after opening. configure has to
 * succeed before write, which needs the frame size. write takes what fits and returns the number
 * of frames, so the caller offers the rest again; 0 means paused or full, and nullopt that even a
 * restart did not help.
 */
#include "mediafilters/filters/sounddevice.h"

#include <alsa/asoundlib.h>

namespace mediafilters {
namespace {

constexpr unsigned kBufferMicroseconds = 300'000;
constexpr PcmFormat kPlainStereo = {2, 48000};

/// ALSA prints a page of complaints on a machine without sound.
void ignoreMessage(const char*, int, const char*, int, const char*, ...) {}

// A threshold of one frame starts the device at the first write, so a sound shorter than the
// buffer is heard too.
bool startWithFirstSample(snd_pcm_t* handle)
{
    snd_pcm_sw_params_t* parameters = nullptr;
    snd_pcm_sw_params_alloca(&parameters);
    return snd_pcm_sw_params_current(handle, parameters) == 0
           && snd_pcm_sw_params_set_start_threshold(handle, parameters, 1) == 0
           && snd_pcm_sw_params(handle, parameters) == 0;
}

} // namespace

std::unique_ptr<SoundDevice> SoundDevice::open(const std::string& name)
{
    // The handler holds for the whole process, so it is set once, before the first open.
    static std::once_flag silenced;
    std::call_once(silenced, [] { snd_lib_error_set_handler(ignoreMessage); });

    snd_pcm_t* handle = nullptr;
    // Non-blocking, so a full buffer gives -EAGAIN at once and m_mutex is soon free for setPaused
    // and discard.
    if (snd_pcm_open(&handle, name.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0)
        return nullptr;
    return std::make_unique<SoundDevice>(handle);
}

SoundDevice::SoundDevice(snd_pcm_t* handle)
    : m_handle(handle)
{}

SoundDevice::~SoundDevice()
{
    snd_pcm_close(m_handle);
}

std::optional<PcmFormat> SoundDevice::configure(PcmFormat wanted)
{
    const std::lock_guard lock(m_mutex);
    // The first format that works stays for the life of the handle. A caller that then wants
    // another gets this one back and has to go by the result.
    if (m_format != PcmFormat())
        return m_format;

    for (const PcmFormat& format : {wanted, kPlainStereo}) {
        const int result = snd_pcm_set_params(
            m_handle, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, unsigned(format.channels),
            unsigned(format.rate), 1, kBufferMicroseconds);
        if (result == 0 && startWithFirstSample(m_handle))
            return m_format = format;
    }
    return std::nullopt;
}

std::optional<std::size_t> SoundDevice::write(std::span<const std::uint8_t> pcm)
{
    const std::lock_guard lock(m_mutex);
    if (m_paused)
        return 0;

    const snd_pcm_uframes_t frames = pcm.size() / m_format.frameSize();
    snd_pcm_sframes_t written = snd_pcm_writei(m_handle, pcm.data(), frames);
    if (written < 0 && written != -EAGAIN) {
        restart(); // It ran dry, or the machine slept.
        written = snd_pcm_writei(m_handle, pcm.data(), frames);
    }
    if (written == -EAGAIN)
        return 0;
    return written < 0 ? std::nullopt : std::optional(std::size_t(written));
}

std::int64_t SoundDevice::delay()
{
    const std::lock_guard lock(m_mutex);
    snd_pcm_sframes_t frames = 0;
    // The frames written but not yet heard, or 0 when ALSA cannot tell.
    return snd_pcm_delay(m_handle, &frames) == 0 ? frames : 0;
}

void SoundDevice::setPaused(bool paused)
{
    const std::lock_guard lock(m_mutex);
    m_paused = paused;
    const snd_pcm_state_t affected = paused ? SND_PCM_STATE_RUNNING : SND_PCM_STATE_PAUSED;
    // Only a running device can be paused, and only a paused one resumed; in other states m_paused
    // alone keeps write from sending. Where the hardware cannot pause, the restart drops what is
    // queued.
    if (snd_pcm_state(m_handle) == affected && snd_pcm_pause(m_handle, paused) < 0)
        restart();
}

void SoundDevice::discard()
{
    const std::lock_guard lock(m_mutex);
    // Without a format the handle has no setup to prepare, and nothing is queued.
    if (m_format != PcmFormat())
        restart();
}

// Drops the queued frames and makes the handle ready for the next write. The caller holds m_mutex.
void SoundDevice::restart()
{
    snd_pcm_drop(m_handle);
    snd_pcm_prepare(m_handle);
}

} // namespace mediafilters
