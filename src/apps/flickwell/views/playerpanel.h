#pragma once

#include "flickwell/views/viewhost.h"

#include <QWidget>

class QAbstractSlider;
class QLabel;
class QToolButton;

namespace flickwell {

/// The strip below a playing video: play and pause, time, position and volume.
class CPlayerPanel : public QWidget
{
    Q_OBJECT

public:
    explicit CPlayerPanel(QWidget* parent = nullptr);

    /// Until it has a host, the panel's controls do nothing.
    void setHost(IViewHost* host) { m_host = host; }

    /// The last volume that was not 0.
    int volume() const { return m_savedVolume; }
    bool isMuted() const { return m_muted; }
    bool endReached() const { return m_ended; }
    void setEndReached(bool ended) { m_ended = ended; }

    // What the player reports. The times are in milliseconds.
    void setProgress(int percent, int elapsed, int length);
    void setEndOfPlayback();
    void playbackStarted(bool seekable);

    void on_playButton_clicked();
    void volume_up();
    void volume_down();
    void focusPlayButton();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void createControls();
    void layOutControls();
    void on_SoundButton_clicked();
    void on_volumeSlider_valueChanged(int value);
    void sliderMovedSlot(int position);
    void on_progressSlider_actionTriggered();
    void on_progressSlider_sliderReleased();
    void seek(int percent);
    void showTime(int elapsed);
    void showPlaying(bool playing);
    void showMuted(bool muted);

    IViewHost* m_host = nullptr;
    QToolButton* m_playButton = nullptr;
    QLabel* m_timeLabel = nullptr;
    QAbstractSlider* m_progressSlider = nullptr;
    QToolButton* m_soundButton = nullptr;
    QAbstractSlider* m_volumeSlider = nullptr;

    bool m_playing = false;
    bool m_ended = false;
    bool m_muted = false;
    int m_savedVolume;
    int m_lastSeekPosition = 0;
    int m_length = 0;
};

} // namespace flickwell
