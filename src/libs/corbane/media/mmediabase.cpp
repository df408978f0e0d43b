/*
 * Drives one engine unit through named parameters and plain calls, and turns its callbacks into Qt
 * signals. The engine hands a callback the unit and a kind; a shared map, guarded by a mutex,
 * leads from the unit to its object, which then reads the details back from the unit and emits
 * them. Video goes to a surface laid over the caller's widget, and an event filter on the topmost
 * ancestor keeps the engine informed of the widget's place.
 */
#include "corbane/media/mmediabase.h"

#include "corbane/video/videowidget.h"
#include "tamlin/contentprotection.h"
#include "tamlin/unitparameters.h"

#include <QEvent>

#include <array>
#include <limits>

using tamlin::IMMCU;
using tamlin::ParameterElement;

namespace {

// The kinds of the engine's callbacks that become signals.
constexpr int kProgressCallback = 0;
constexpr int kErrorCallback = 1;

// Open reports this code when there is no unit, so it must differ from ERROR_NONE.
constexpr int kNoUnit = -1;
constexpr double kForwardRate = 50;
/// Names no subset, so the whole tree is logged.
constexpr char16_t kAllParameters[] = u"$";

// A null unit yields false, so callers need no check of their own.
template<typename Value>
bool trySet(IMMCU* unit, const char16_t* key, const Value& value)
{
    return unit && tamlin::setParameter(*unit, key, value) == IMMCU::ERROR_NONE;
}

bool control(IMMCU* unit, int (IMMCU::*call)())
{
    return unit && (unit->*call)() == IMMCU::ERROR_NONE;
}

/// Left, top, right and bottom on the screen; for a child widget the last two are exclusive.
std::array<std::int32_t, 4> screenEdges(const QWidget& widget)
{
    QPoint topLeft = widget.geometry().topLeft();
    QPoint bottomRight = widget.geometry().bottomRight();
    // A child's geometry is relative to its parent and has to be mapped. QRect's right is the last
    // pixel inside: a child 100 wide at x = 10, in a parent at screen x = 200, has right 109 and
    // gives the edges 210 and 310.
    if (const QWidget* parent = widget.parentWidget()) {
        topLeft = parent->mapToGlobal(topLeft);
        bottomRight = parent->mapToGlobal(bottomRight + QPoint(1, 1));
    }
    return {topLeft.x(), topLeft.y(), bottomRight.x(), bottomRight.y()};
}

// Unlike QWidget::window(), this climbs past window boundaries until there is no parent.
QWidget* topmostAncestor(QWidget* widget)
{
    while (widget->parentWidget())
        widget = widget->parentWidget();
    return widget;
}

} // namespace

// Callbacks arrive on the engine's thread while objects come and go on others, so each access to
// the map holds sm_mutex.
QMap<IMMCU*, CMMediaBase*> CMMediaBase::gMediaMap;
QMutex CMMediaBase::sm_mutex;

CMMediaBase::CMMediaBase()
    : m_unit(tamlin::IMMCU_Create())
{
    if (!m_unit)
        return;

    // The typed variable lets the compiler check the signature before the cast to void* discards
    // it.
    const tamlin::IMMCUCallbackFunction callback = &engineCallback;
    trySet(m_unit, u"process.callback.function", reinterpret_cast<void*>(callback));
    const QMutexLocker locker(&sm_mutex);
    gMediaMap.insert(m_unit, this);
}

CMMediaBase::~CMMediaBase()
{
    if (!m_unit)
        return;

    // Closing delivers the pending callbacks, which take the mutex.
    m_unit->close();
    QMutexLocker locker(&sm_mutex);
    gMediaMap.remove(m_unit);
    // Freeing waits for running callbacks, and these need the mutex to look up their object.
    // Holding it here could deadlock.
    locker.unlock();
    tamlin::IMMCU_Free(m_unit);
}

bool CMMediaBase::Open(const QString& path)
{
    trySet(m_unit, u"process.dump_parameters", kAllParameters);
    // A failure, including a missing unit, emits its signal on the caller's thread before Open
    // returns.
    const int result = m_unit ? m_unit->open(path.toStdU16String().c_str()) : kNoUnit;
    if (result != IMMCU::ERROR_NONE)
        onErrorEvent(result, QStringLiteral("Open failed."));
    return result == IMMCU::ERROR_NONE;
}

bool CMMediaBase::Close()
{
    return control(m_unit, &IMMCU::close);
}

bool CMMediaBase::Play()
{
    return control(m_unit, &IMMCU::play);
}

bool CMMediaBase::Stop()
{
    return control(m_unit, &IMMCU::stop);
}

bool CMMediaBase::Pause()
{
    return control(m_unit, &IMMCU::pause);
}

bool CMMediaBase::Forward()
{
    // The rate goes first; if the engine refuses it, Play is not called.
    return trySet(m_unit, u"destination.playback.rate", kForwardRate) && Play();
}

bool CMMediaBase::Seek(int position)
{
    return trySet(m_unit, u"process.control.seek", position);
}

int CMMediaBase::Volume()
{
    if (!m_unit)
        return -1;
    return tamlin::integerParameter(*m_unit, u"destination.playback.volume").value_or(-1);
}

bool CMMediaBase::setVolume(int volume)
{
    return trySet(m_unit, u"destination.playback.volume", volume);
}

void CMMediaBase::setProgressResolution(double resolution)
{
    // A resolution of 5 percent becomes 20 steps. Zero gives infinity, which fails the range check
    // like any quotient too large for an int, and the engine's setting stays as it was.
    const double steps = 100 / resolution;
    if (qAbs(steps) <= std::numeric_limits<int>::max())
        trySet(m_unit, u"process.callback.resolution", static_cast<int>(steps));
}

void CMMediaBase::setWindow(QWidget* widget, bool followTopLevel)
{
    // Otherwise moves of the previous window would go on triggering updates.
    if (m_watchedWindow)
        m_watchedWindow->removeEventFilter(this);
    m_watchedWindow = nullptr;
    m_videoWidget = widget;

    if (widget && !m_surface)
        m_surface = std::make_unique<corbane::VideoWidget>();
    if (m_surface)
        m_surface->cover(widget);
    if (!widget)
        return;

    // The conversion to the interface must come before the one to void*, which keeps the bare
    // address: the interface part of an object need not start where the object does.
    platform::IVideoSurface* surface = m_surface.get();
    trySet(m_unit, u"process.handle", static_cast<void*>(surface));
    if (followTopLevel) {
        m_watchedWindow = topmostAncestor(widget);
        m_watchedWindow->installEventFilter(this);
    }
}

void CMMediaBase::updatePlaybackWindow()
{
    if (!m_unit || !m_videoWidget)
        return;

    const auto edges = screenEdges(*m_videoWidget);
    // The engine gets the four 32-bit edges as 16 raw bytes, in the order left, top, right,
    // bottom.
    ParameterElement window(reinterpret_cast<const char*>(edges.data()), sizeof(edges));
    m_unit->setParameters(u"destination.playback.window", &window);
}

bool CMMediaBase::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::Move || (type == QEvent::Resize && watched == m_watchedWindow))
        updatePlaybackWindow();
    // Hover events of the video widget are consumed; other events pass on.
    if (watched == m_videoWidget && (type == QEvent::HoverEnter || type == QEvent::HoverLeave))
        return true;
    return QObject::eventFilter(watched, event);
}

bool CMMediaBase::isDRMProtected(const QString& path)
{
    return tamlin::isContentProtected(path.toStdU16String());
}

void CMMediaBase::engineCallback(IMMCU* unit, int kind)
{
    // The object outlasts this call: its destructor frees the unit, which waits for callbacks.
    QMutexLocker locker(&sm_mutex);
    // A unit that is not in the map gives null, and its callback is ignored. The lock ends before
    // the report because slots may run directly inside it, and one that creates or destroys a
    // player would need the same non-recursive mutex.
    CMMediaBase* media = gMediaMap.value(unit);
    locker.unlock();

    if (media && kind == kProgressCallback)
        media->reportProgress();
    else if (media && kind == kErrorCallback)
        media->reportError();
}

void CMMediaBase::reportProgress()
{
    const auto status = tamlin::integerParameter(*m_unit, u"process.progress.status");
    // exchange stores the new status and returns the old one in a single step, so two equal
    // reports in a row emit one signal.
    if (status && m_lastStatus.exchange(*status) != *status)
        onStatusChanged(*status);

    // Position and duration are sent together or not at all; the percentage below is independent
    // of them and loses its fraction, so 41.9 is sent as 41.
    if (const auto duration = tamlin::integerParameter(*m_unit, u"source.duration")) {
        if (const auto position = tamlin::integerParameter(*m_unit, u"process.progress.position"))
            onProgressChanged(*position, *duration);
    }
    if (const auto percentage = tamlin::doubleParameter(*m_unit, u"process.progress.percentage"))
        onProgressChanged(static_cast<int>(*percentage));
}

void CMMediaBase::reportError()
{
    // Without a readable code nothing is emitted, while a missing description becomes empty text.
    if (const auto code = tamlin::integerParameter(*m_unit, u"process.error.code")) {
        const auto description = tamlin::textParameter(*m_unit, u"process.error.description");
        onErrorEvent(*code, QString::fromStdU16String(description.value_or(u"")));
    }
}

void CMMediaBase::onStatusChanged(int status)
{
    emit statusChanged(status);
}

void CMMediaBase::onProgressChanged(int percentage)
{
    emit progressChanged(percentage);
}

void CMMediaBase::onProgressChanged(int position, int duration)
{
    emit progressChanged(position, duration);
}

void CMMediaBase::onErrorEvent(int code, const QString& description)
{
    emit errorEvent(code, description);
}
