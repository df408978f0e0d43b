#pragma once

#include "corbane/video/videowidget.h"
#include "flickwell/views/viewhost.h"

#include <QPointer>

namespace flickwell {

class CPlayerPanel;

/// The page that shows a playing video; it is the surface to give to the player. It passes the
/// player's reports on to the panel.
class VideoPlayerWidget : public corbane::VideoWidget
{
    Q_OBJECT

public:
    explicit VideoPlayerWidget(IViewHost& host, QWidget* parent = nullptr);
    /// Stops the player, which must not draw on a surface that is gone.
    ~VideoPlayerWidget() override;

    void setVideoPlayer(Kavrel_API::VideoPlayer* player);
    /// Also gives the panel this page's host.
    void setPlayerPanel(CPlayerPanel* panel);

    /// For the context switcher's SetEndOfPlaybackSignal().
    void SetEndOfPlayback();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void SetProgressSlider(int nPercent, int nTimePassed, int nRecordLength);
    void PlaybackProceeded(bool seekable);
    void AdjustVolumeLevel();

    IViewHost& m_host;
    QPointer<Kavrel_API::VideoPlayer> m_player;
    QPointer<CPlayerPanel> m_panel;
};

} // namespace flickwell
