#pragma once

#include "platform/export.h"

#include <QMap>
#include <QMutex>
#include <QObject>
#include <QPointer>

#include <atomic>
#include <memory>

class QWidget;

namespace corbane {
class VideoWidget;
}

namespace tamlin {
class IMMCU;
}

/// A small media player: one unit of the media engine, with its callbacks turned into signals.
///
/// The signals are emitted on the engine's callback thread. Each operation is true when the engine
/// accepted it; without a unit none is.
class KAVREL_EXPORT CMMediaBase : public QObject
{
    Q_OBJECT

public:
    CMMediaBase();
    ~CMMediaBase() override;

    /// For callers that set or read further parameters. Null when the engine made no unit.
    tamlin::IMMCU* GetIMMCU() const { return m_unit; }

    /// A failure is also reported as `errorEvent(code, "Open failed.")`.
    bool Open(const QString& path);
    bool Close();
    bool Play();
    bool Stop();
    bool Pause();
    bool Forward();
    /// The engine cannot play backwards, so this changes nothing.
    bool Rewind() { return true; }
    bool Seek(int position);
    /// -1 when it cannot be read.
    int Volume();
    bool setVolume(int volume);
    /// Asks for progress every `resolution` percent.
    void setProgressResolution(double resolution);

    /// Shows the video over `widget`, which may be deleted at any time. With `followTopLevel` the
    /// engine is told the widget's place whenever its window moves or is resized.
    void setWindow(QWidget* widget, bool followTopLevel);
    void updatePlaybackWindow();

    /// False also for a file that cannot be read.
    static bool isDRMProtected(const QString& path);

    // Each of these only emits its signal.
    void onStatusChanged(int status);
    void onProgressChanged(int percentage);
    void onProgressChanged(int position, int duration);
    void onErrorEvent(int code, const QString& description);

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    /// A `tamlin::IMMCU::Status` that differs from the one this object reported last.
    void statusChanged(int status);
    void progressChanged(int percentage);
    void progressChanged(int position, int duration);
    void errorEvent(int code, const QString& description);

private:
    static void engineCallback(tamlin::IMMCU* unit, int kind);
    void reportProgress();
    void reportError();

    static QMap<tamlin::IMMCU*, CMMediaBase*> gMediaMap;
    static QMutex sm_mutex;

    tamlin::IMMCU* const m_unit;
    std::atomic<int> m_lastStatus = -1;
    QPointer<QWidget> m_videoWidget;
    QPointer<QWidget> m_watchedWindow;
    /// Made by the first `setWindow`; an object that shows nothing can live on any thread.
    std::unique_ptr<corbane::VideoWidget> m_surface;
};
