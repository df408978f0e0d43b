#pragma once

#include "platform/export.h"

#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QTimer>

#include <vector>

class QLabel;
class QWidget;

namespace ostrel {

/// A strip of frames played into one spot of a widget, looping, backwards or once. The frames
/// step on a timer of the GUI thread, the only one that paints, and show in a label laid over
/// the spot, never mirrored.
class KAVREL_EXPORT CPNGAnimation : public QObject
{
public:
    enum Error : int {
        kOk = 0,
        kAlreadyRunning = 1,
        kNullBitmap = 2,
        kNotRunning = 3,
        kNullDestination = 4,
        kNoTable = 5,
        kNoFrames = 6,
        kStartOutOfRange = 7,
        kIndexOutOfRange = 8,
    };

    CPNGAnimation();
    ~CPNGAnimation() override;

    bool SetAnimationMembers(int frameCount, int delay, int reverse);
    void SetAnimationCoordinates(QPoint position) { m_position = position; }
    bool SetDestinationWindow(QWidget* const* destination);
    bool SetBitmapHandles(int index, const QImage& bitmap);
    bool SetStartupFrame(int index);
    bool StartAnimation();
    bool PlayOnce();
    bool StopAnimation();
    bool DeleteAnimation();
    bool GetAnimationState() const { return m_animating; }
    int GetLastError() const { return m_lastError; }
    int GetLastBitmapIndex() const { return m_current; }
    QImage GetLastBitmapHandle() const;

    /// The frames drawn so far, in order, for those who watch it play.
    const std::vector<int>& drawnFrames() const { return m_drawn; }

private:
    void start();
    void step();

    QWidget* const* m_destination = nullptr;
    QPointer<QWidget> m_window;
    QPointer<QLabel> m_spot;
    std::vector<QImage> m_frames;
    bool m_running = false;
    bool m_playOnce = false;
    QPoint m_position;
    int m_delay = 0;
    int m_current = 0;
    int m_reverse = 0;
    int m_lastError = kOk;
    bool m_animating = false;
    QTimer m_timer;
    std::vector<int> m_drawn;
};

} // namespace ostrel
