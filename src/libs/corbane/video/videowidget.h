#pragma once

#include "platform/export.h"
#include "platform/videosurface.h"

#include <QImage>
#include <QMutex>
#include <QWidget>

namespace corbane {

/// Shows the media engine's video: the latest frame, fitted on black with its aspect kept. While it
/// has no frame it paints nothing.
///
/// Frames that come faster than the screen takes them are dropped. The widget must outlive the
/// engine's use of it.
class KAVREL_EXPORT VideoWidget : public QWidget, public platform::IVideoSurface
{
    Q_OBJECT

public:
    explicit VideoWidget(QWidget* parent = nullptr);

    // These two may be called from any thread.
    void present(const platform::VideoFrame& frame) override;
    void clear() override;

    /// The latest frame, unscaled; null when there is none.
    QImage picture() const;

    /// Lays this widget over all of `host` and keeps it there, letting the mouse through. The host
    /// does not own it: when the host is destroyed, or null, the widget is left hidden and alone.
    void cover(QWidget* host);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    platform::VideoFrame latestFrame() const;
    void repaintForNewFrame();

    mutable QMutex m_lock;
    platform::VideoFrame m_frame;
    bool m_repaintPending = false;
    QMetaObject::Connection m_hostDestroyed;
};

} // namespace corbane
