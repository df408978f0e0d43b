#pragma once

#include "flickwell/core/media/mediaclient.h"
#include "platform/videosurface.h"

#include <QRect>

namespace flickwell::Kavrel_API {

/// Plays one file at a time. Its operations belong to the GUI thread, where its signals arrive.
class VideoPlayer : public MediaClient
{
    Q_OBJECT

public:
    VideoPlayer();
    ~VideoPlayer() override;

    /// The surface must live until stop().
    bool Open(platform::IVideoSurface* surface, const QString& file);
    bool play();
    /// Pauses or resumes; false when stopped.
    bool Pause();
    bool Seek(double percent);
    /// Stops and closes the file.
    void stop();

    /// `area` is in screen coordinates.
    bool setPlaybackWindow(const QRect& area);
    /// -1 when the engine has no volume.
    int volumeLevel() const;
    bool setVolumeLevel(int level);

    /// In milliseconds.
    int duration() const { return m_duration; }
    int durationSeconds() const;
    bool isSeekable() const { return m_bSeekable; }

signals:
    void SetEndOfPlayback();
    /// The times are in milliseconds.
    void ProgressSlider(int percent, int position, int length);
    void PlaybackProceeded(bool seekable);
    void FileOpened();

private:
    enum class PlayState { Stopped, Playing, Paused };

    void onEngineError(std::int32_t code, const QString& description) override;
    void onEngineStatus(tamlin::IMMCU::Status status) override;
    bool readSourceInfo();

    platform::IVideoSurface* m_surface = nullptr;
    QString m_fileName;
    // An error stops the player on the engine's callback thread.
    std::atomic<PlayState> m_playState = PlayState::Stopped;
    std::atomic<bool> m_bFileOpen = false;
    std::atomic<bool> m_bSeekable = false;
    std::atomic<int> m_duration = 0;
};

} // namespace flickwell::Kavrel_API
