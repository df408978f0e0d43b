/*
 * Plays a list of images in a label, one step for each shot of a single-shot timer that step()
 * arms again while m_running holds. SetAnimationMembers has to come first, as it makes the slots
 * against which SetBitmapHandles and SetStartupFrame check their index. StartAnimation loops and
 * PlayOnce stops at the first wrap; both go on from m_current.
 */
#include "ostrel/skin/pnganimation.h"

#include <QLabel>
#include <QPixmap>
#include <QStyle>
#include <QWidget>

namespace ostrel {

CPNGAnimation::CPNGAnimation()
{
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, this, [this] { step(); });
}

CPNGAnimation::~CPNGAnimation()
{
    DeleteAnimation();
    // The label is a child of the window and may have gone with it; the QPointer is then null and
    // the delete does nothing.
    delete m_spot;
}

bool CPNGAnimation::SetAnimationMembers(int frameCount, int delay, int reverse)
{
    m_delay = delay;
    m_reverse = reverse;
    if (frameCount <= 0) {
        m_lastError = kNoFrames;
        return false;
    }
    // Drops the pictures held so far; each slot stays null until SetBitmapHandles fills it.
    m_frames.assign(std::size_t(frameCount), QImage());
    return true;
}

// Keeps the address of the caller's pointer, which start() reads. The widget may therefore be made
// later, but the pointer itself must still exist at the start.
bool CPNGAnimation::SetDestinationWindow(QWidget* const* destination)
{
    if (!destination) {
        m_lastError = kNullDestination;
        return false;
    }
    m_destination = destination;
    return true;
}

bool CPNGAnimation::SetBitmapHandles(int index, const QImage& bitmap)
{
    if (bitmap.isNull()) {
        m_lastError = kNullBitmap;
        return false;
    }
    if (index < 0 || index >= int(m_frames.size())) {
        m_lastError = kIndexOutOfRange;
        return false;
    }
    m_frames[std::size_t(index)] = bitmap;
    m_lastError = kOk;
    return true;
}

bool CPNGAnimation::SetStartupFrame(int index)
{
    if (index < 0 || index >= int(m_frames.size())) {
        m_lastError = kStartOutOfRange;
        return false;
    }
    m_current = index;
    m_lastError = kOk;
    return true;
}

QImage CPNGAnimation::GetLastBitmapHandle() const
{
    if (m_frames.empty() || m_current < 0 || m_current >= int(m_frames.size()))
        return {};
    return m_frames[std::size_t(m_current)];
}

void CPNGAnimation::start()
{
    m_running = true;
    m_animating = true;
    m_window = m_destination ? *m_destination : nullptr;
    // The first step comes from the event loop, not from within this call.
    m_timer.start(0);
}

bool CPNGAnimation::StartAnimation()
{
    if (m_animating) {
        m_lastError = kAlreadyRunning;
        return false;
    }
    // A pass played once before must not make this loop stop after one pass.
    m_playOnce = false;
    start();
    m_lastError = kOk;
    return true;
}

bool CPNGAnimation::PlayOnce()
{
    if (m_animating)
        StopAnimation();
    m_playOnce = true;
    start();
    m_lastError = kOk;
    return true;
}

// Leaves m_current where it is, so a later start resumes from there.
bool CPNGAnimation::StopAnimation()
{
    if (!m_animating) {
        m_lastError = kNotRunning;
        return false;
    }
    m_running = false;
    m_timer.stop();
    m_animating = false;
    if (m_spot)
        m_spot->hide();
    m_lastError = kOk;
    return true;
}

// The frames go even when nothing was playing and the result is false.
bool CPNGAnimation::DeleteAnimation()
{
    const bool stopped = StopAnimation();
    m_frames.clear();
    m_running = false;
    return stopped;
}

void CPNGAnimation::step()
{
    if (!m_running || m_frames.empty())
        return;
    const int count = int(m_frames.size());
    const int previous = m_current;
    // Advances before drawing, so the startup frame is not the first one shown. With 3 frames from
    // index 0, a forward single pass draws 1, 2 and 0, then stops, as the step from 2 wraps.
    m_current = m_reverse ? (m_current <= 0 ? count - 1 : m_current - 1)
                          : (m_current >= count - 1 ? 0 : m_current + 1);
    const bool wrapped = m_reverse ? previous <= 0 : previous >= count - 1;
    if (wrapped && m_playOnce)
        m_running = false;

    const QImage& frame = m_frames[std::size_t(m_current)];
    // An empty slot or a destroyed window draws nothing, yet the timer keeps its pace.
    if (!frame.isNull() && m_window) {
        if (!m_spot) {
            m_spot = new QLabel(m_window);
            // Frames keep their orientation in a right-to-left window.
            m_spot->setLayoutDirection(Qt::LeftToRight);
        }
        // The first frame sets the size for all, so the spot does not change size between frames.
        const QImage& first = m_frames.front().isNull() ? frame : m_frames.front();
        // A right-to-left window counts its positions from the right.
        m_spot->setGeometry(QStyle::visualRect(m_window->layoutDirection(), m_window->rect(),
                                               QRect(m_position, first.size())));
        m_spot->setPixmap(QPixmap::fromImage(frame));
        m_spot->show();
        m_drawn.push_back(m_current);
    }
    if (m_running)
        m_timer.start(m_delay);
}

} // namespace ostrel
