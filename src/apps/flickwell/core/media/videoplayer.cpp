/*
 * Plays one file through its engine unit. Open() stops the previous file, hands over the surface
 * and reads the length; play(), Pause() and Seek() then steer the engine, whose status callbacks
 * become signals for progress and the end. The playback state is atomic because an engine error
 * calls stop() from the callback thread.
 */
#include "flickwell/core/media/videoplayer.h"

#include <QFileInfo>

#include <array>

using tamlin::IMMCU;

namespace flickwell::Kavrel_API {
namespace {

constexpr int kMsPerSecond = 1000;
constexpr double kWhole = 100;
constexpr char16_t kVolumeKey[] = u"destination.playback.volume";

} // namespace

VideoPlayer::VideoPlayer()
    : MediaClient(/*conversion=*/false)
{}

VideoPlayer::~VideoPlayer()
{
    releaseUnit();
}

bool VideoPlayer::Open(platform::IVideoSurface* surface, const QString& file)
{
    stop();
    m_surface = surface;
    m_fileName = QFileInfo(file).fileName();
    setFileName(m_fileName);
    setContext(QObject::tr("Opening file '%1' failed.").arg(file));
    if (!set(u"process.handle", static_cast<void*>(surface)))
        return false;

    // A source without a readable duration counts as not opened and is closed again.
    if (!openSource(file) || !readSourceInfo()) {
        control(&IMMCU::close);
        return false;
    }
    m_bFileOpen = true;
    emit FileOpened();
    return true;
}

bool VideoPlayer::readSourceInfo()
{
    m_bSeekable = integer(u"process.control.capabilities.seekable").value_or(0) != 0;
    setContext(QObject::tr("Cannot play video."));
    const auto duration = integer(u"source.duration");
    if (!duration)
        return false;

    m_duration = *duration;
    // One report of progress for each second.
    set(u"process.callback.resolution", std::max(durationSeconds(), 1));
    return true;
}

int VideoPlayer::durationSeconds() const
{
    return m_duration / kMsPerSecond;
}

bool VideoPlayer::play()
{
    setContext(QObject::tr("Cannot play video."));
    if (!m_bFileOpen || !control(&IMMCU::play))
        return false;
    m_playState = PlayState::Playing;
    return true;
}

bool VideoPlayer::Pause()
{
    const PlayState state = m_playState;
    if (state == PlayState::Stopped)
        return false;

    setContext(QObject::tr("Cannot play video file '%1'.").arg(m_fileName));
    const bool resume = state == PlayState::Paused;
    if (!control(resume ? &IMMCU::play : &IMMCU::pause))
        return false;
    // Changed only after the engine has accepted the call, so a failure leaves the state as it
    // was.
    m_playState = resume ? PlayState::Playing : PlayState::Paused;
    return true;
}

bool VideoPlayer::Seek(double percent)
{
    if (!m_bFileOpen || m_duration == 0)
        return false;
    setContext(QObject::tr("Changing playback starting point failed."));
    // The percentage is limited to 0 to 100 and turned into milliseconds: 25 in a file of 80000 ms
    // gives 20000.
    return set(u"process.control.seek",
               int(std::clamp(percent, 0.0, kWhole) / kWhole * m_duration));
}

void VideoPlayer::stop()
{
    // The exchange lets just one caller through when the GUI thread and an engine error stop the
    // file at the same time, and makes stop() do nothing when no file is open.
    if (!m_bFileOpen.exchange(false))
        return;

    setIgnoreWarnings(true);
    setContext(QObject::tr("Closing video file failed."));
    m_playState = PlayState::Stopped;
    control(&IMMCU::stop);
    control(&IMMCU::close);
    setIgnoreWarnings(false);
}

bool VideoPlayer::setPlaybackWindow(const QRect& area)
{
    // The edges are left, top, right and bottom, the last two one past the area: x 10 and width
    // 320 give 330, where QRect::right() would give 329.
    const std::array<std::int32_t, 4> edges{area.x(), area.y(), area.x() + area.width(),
                                            area.y() + area.height()};
    return m_surface
           && setElement(u"destination.playback.window",
                         {reinterpret_cast<const char*>(edges.data()), int(sizeof(edges))});
}

int VideoPlayer::volumeLevel() const
{
    return m_bFileOpen ? integer(kVolumeKey).value_or(-1) : -1;
}

bool VideoPlayer::setVolumeLevel(int level)
{
    // Reading the level first refuses the change when no file is open or the engine has no volume.
    if (volumeLevel() < 0)
        return false;
    setContext(QObject::tr("Setting audio volume level failed."));
    return set(kVolumeKey, level);
}

void VideoPlayer::onEngineError(std::int32_t code, const QString& description)
{
    // Reported first, since stopping replaces the title and the warnings that explain the error.
    handleEngineCode(code, /*conversion=*/false, EngineEvent::Error, description);
    stop();
}

void VideoPlayer::onEngineStatus(IMMCU::Status status)
{
    const int length = m_duration;
    switch (status) {
    case IMMCU::STATUS_STARTING:
        emit PlaybackProceeded(m_bSeekable);
        emit ProgressSlider(0, 0, length);
        break;
    case IMMCU::STATUS_RUNNING:
        // kWhole is a double, so the product cannot overflow as an int would beyond about six
        // hours; 30000 of 120000 ms gives 25. A length of 0 is skipped because it is the divisor.
        if (const auto position = integer(u"process.progress.position"); position && length != 0)
            emit ProgressSlider(int(*position * kWhole / length), *position, length);
        break;
    case IMMCU::STATUS_STOPPED:
    case IMMCU::STATUS_COMPLETE:
        emit SetEndOfPlayback();
        break;
    default:
        break;
    }
}

} // namespace flickwell::Kavrel_API
