/*
 * Connects a video player, the panel with its controls and the window around them. Reports from
 * the player arrive as signals and are handed to the panel, while double clicks, context menus and
 * showing the page turn into calls on the host. Player and panel are held through QPointer, so
 * either may be destroyed first, and reports are dropped while there is no panel.
 */
#include "flickwell/views/videoplayerwidget.h"

#include "flickwell/core/media/videoplayer.h"
#include "flickwell/theme/themehelper.h"
#include "flickwell/views/playerpanel.h"
#include "flickwell/views/prompts.h"
#include "flickwell/window/trevikmenubar.h"

#include <QContextMenuEvent>
#include <QPainter>

using flickwell::Kavrel_API::VideoPlayer;

namespace flickwell {

VideoPlayerWidget::VideoPlayerWidget(IViewHost& host, QWidget* parent)
    : VideoWidget(parent)
    , m_host(host)
{}

VideoPlayerWidget::~VideoPlayerWidget()
{
    if (m_player)
        m_player->stop();
}

void VideoPlayerWidget::setVideoPlayer(VideoPlayer* player)
{
    m_player = player;
    // Call this once for a player: a second call with the same one would connect each signal
    // twice.
    connect(player, &VideoPlayer::ProgressSlider, this, &VideoPlayerWidget::SetProgressSlider);
    connect(player, &VideoPlayer::PlaybackProceeded, this, &VideoPlayerWidget::PlaybackProceeded);
    connect(player, &VideoPlayer::FileOpened, this, &VideoPlayerWidget::AdjustVolumeLevel);
}

void VideoPlayerWidget::setPlayerPanel(CPlayerPanel* panel)
{
    m_panel = panel;
    panel->setHost(&m_host);
}

void VideoPlayerWidget::SetEndOfPlayback()
{
    if (m_panel)
        m_panel->setEndOfPlayback();
}

void VideoPlayerWidget::SetProgressSlider(int nPercent, int nTimePassed, int nRecordLength)
{
    if (m_panel)
        m_panel->setProgress(nPercent, nTimePassed, nRecordLength);
}

void VideoPlayerWidget::PlaybackProceeded(bool seekable)
{
    if (m_panel)
        m_panel->playbackStarted(seekable);
}

void VideoPlayerWidget::AdjustVolumeLevel()
{
    if (!m_panel)
        return;
    // A muted panel counts as 0 whatever its volume() returns, so with volume 70 and mute on, a
    // newly opened file is set to 0. The player is left alone when its level already matches.
    const int volume = m_panel->isMuted() ? 0 : m_panel->volume();
    if (m_player->volumeLevel() != volume)
        m_player->setVolumeLevel(volume);
}

void VideoPlayerWidget::mouseDoubleClickEvent(QMouseEvent*)
{
    // The video window is updated only when the host reports that the mode really changed.
    if (m_host.setPlayerFullScreen(!m_host.isPlayerFullScreen()))
        m_host.updateVideoWindow();
}

void VideoPlayerWidget::contextMenuEvent(QContextMenuEvent* event)
{
    const CTrevikMenuBar& bar = *m_host.mainMenuBar();
    execActionMenu({bar.actionPlay, nullptr, bar.actionVolume_up, bar.actionVolume_down, nullptr,
                    bar.actionTransfer_to_device, bar.actionTransfer_to_PC,
                    bar.actionRemove_from_phone, bar.actionRemove_from_PC},
                   event->globalPos());
}

void VideoPlayerWidget::paintEvent(QPaintEvent* event)
{
    // The temporary painter ends with this statement, which leaves the widget free for the base
    // class to paint on; two painters cannot be active on it at once.
    QPainter(this).fillRect(rect(), CThemeHelper::color(CTheme::Player, CTheme::Background));
    VideoWidget::paintEvent(event);
}

void VideoPlayerWidget::showEvent(QShowEvent* event)
{
    m_host.updateVideoWindow();
    if (m_panel)
        m_panel->focusPlayButton();
    VideoWidget::showEvent(event);
}

} // namespace flickwell
