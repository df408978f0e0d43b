#include "corbane/media/mmediabase.h"

#include "corbane/video/videowidget.h"
#include "tamlin/contentprotection.h"
#include "tamlin/immcu.h"

#include <QEvent>

#include <array>
#include <limits>

using tamlin::IMMCU;
using tamlin::ParameterElement;

namespace {

// The kinds of the engine's callbacks that become signals.
constexpr int kProgressCallback = 0;
constexpr int kErrorCallback = 1;

constexpr int kNoUnit = -1;
constexpr double kForwardRate = 50;
/// Names no subset, so the whole tree is logged.
constexpr char16_t kAllParameters[] = u"$";

/// A copy of a parameter, which goes back to its unit.
class Parameter
{
public:
    Parameter(IMMCU* unit, const char16_t* key)
        : m_unit(unit)
    {
        if (!unit || unit->getParameters(key, &m_element) != IMMCU::ERROR_NONE)
            m_element = nullptr;
    }

    ~Parameter()
    {
        if (m_element)
            m_unit->freeParameters(m_element);
    }

    Q_DISABLE_COPY_MOVE(Parameter)

    explicit operator bool() const { return m_element != nullptr; }
    const ParameterElement* operator->() const { return m_element; }

private:
    IMMCU* m_unit;
    ParameterElement* m_element = nullptr;
};

template<typename... Value>
bool setParameter(IMMCU* unit, const char16_t* key, Value... value)
{
    ParameterElement element(value...);
    return unit && unit->setParameters(key, &element) == IMMCU::ERROR_NONE;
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
    if (const QWidget* parent = widget.parentWidget()) {
        topLeft = parent->mapToGlobal(topLeft);
        bottomRight = parent->mapToGlobal(bottomRight + QPoint(1, 1));
    }
    return {topLeft.x(), topLeft.y(), bottomRight.x(), bottomRight.y()};
}

QWidget* topmostAncestor(QWidget* widget)
{
    while (widget->parentWidget())
        widget = widget->parentWidget();
    return widget;
}

} // namespace

QMap<IMMCU*, CMMediaBase*> CMMediaBase::gMediaMap;
QMutex CMMediaBase::sm_mutex;

CMMediaBase::CMMediaBase()
    : m_unit(tamlin::IMMCU_Create())
{
    if (!m_unit)
        return;

    const tamlin::IMMCUCallbackFunction callback = &engineCallback;
    setParameter(m_unit, u"process.callback.function", reinterpret_cast<void*>(callback));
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
    locker.unlock();
    tamlin::IMMCU_Free(m_unit);
}

bool CMMediaBase::Open(const QString& path)
{
    setParameter(m_unit, u"process.dump_parameters", kAllParameters);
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
    return setParameter(m_unit, u"destination.playback.rate", kForwardRate) && Play();
}

bool CMMediaBase::Seek(int position)
{
    return setParameter(m_unit, u"process.control.seek", position);
}

int CMMediaBase::Volume()
{
    const Parameter volume(m_unit, u"destination.playback.volume");
    return volume ? volume->getIntegerValue() : -1;
}

bool CMMediaBase::setVolume(int volume)
{
    return setParameter(m_unit, u"destination.playback.volume", volume);
}

void CMMediaBase::setProgressResolution(double resolution)
{
    const double steps = 100 / resolution;
    if (qAbs(steps) <= std::numeric_limits<int>::max())
        setParameter(m_unit, u"process.callback.resolution", static_cast<int>(steps));
}

void CMMediaBase::setWindow(QWidget* widget, bool followTopLevel)
{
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

    platform::IVideoSurface* surface = m_surface.get();
    setParameter(m_unit, u"process.handle", static_cast<void*>(surface));
    if (followTopLevel) {
        m_watchedWindow = topmostAncestor(widget);
        m_watchedWindow->installEventFilter(this);
    }
}

void CMMediaBase::updatePlaybackWindow()
{
    if (!m_videoWidget)
        return;

    const auto edges = screenEdges(*m_videoWidget);
    setParameter(m_unit, u"destination.playback.window",
                 reinterpret_cast<const char*>(edges.data()), static_cast<int>(sizeof(edges)));
}

bool CMMediaBase::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::Move || (type == QEvent::Resize && watched == m_watchedWindow))
        updatePlaybackWindow();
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
    CMMediaBase* media = gMediaMap.value(unit);
    locker.unlock();

    if (media && kind == kProgressCallback)
        media->reportProgress();
    else if (media && kind == kErrorCallback)
        media->reportError();
}

void CMMediaBase::reportProgress()
{
    if (const Parameter status{m_unit, u"process.progress.status"}) {
        const int value = status->getIntegerValue();
        if (m_lastStatus.exchange(value) != value)
            onStatusChanged(value);
    }
    if (const Parameter duration{m_unit, u"source.duration"}) {
        if (const Parameter position{m_unit, u"process.progress.position"})
            onProgressChanged(position->getIntegerValue(), duration->getIntegerValue());
    }
    if (const Parameter percentage{m_unit, u"process.progress.percentage"})
        onProgressChanged(static_cast<int>(percentage->getDoubleValue()));
}

void CMMediaBase::reportError()
{
    const Parameter code(m_unit, u"process.error.code");
    if (!code)
        return;

    const Parameter description(m_unit, u"process.error.description");
    const QStringView text(description ? description->getStringValue() : nullptr);
    onErrorEvent(code->getIntegerValue(), text.toString());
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
