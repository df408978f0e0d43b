/*
 * Plays the movie found in the upstream module's shared context on a player of its own, driven by
 * a thread. Control calls change player and status under the mutex; setStatus() notes a change as
 * news and wakes playLoop(), which works the player and notifies progress with the mutex open. The
 * player exists from initialise() to deinitialise(), and control calls that need it throw outside
 * that time.
 */
#include "tamlin/movie/quicktimedestination.h"

#include "tamlin/base/exception.h"

#include <algorithm>
#include <utility>

namespace tamlin {
namespace {

using namespace std::chrono_literals;
using mediagraph::IMoviePlayer;

constexpr auto kTaskInterval = 10ms;
constexpr auto kLongestWaitForEnd = 20s;
constexpr char kNoContext[] = "Destination:: No context";

} // namespace

QuickTimeDestination::QuickTimeDestination(ParameterSet* parameters, ContentInfo* contentIn,
                                           ContentInfo* contentOut)
    : Module(parameters, contentIn, contentOut)
{
    setSourceName("QuickTimeDestination");
}

QuickTimeDestination::~QuickTimeDestination()
{
    // Named with its class, since a virtual call in a destructor does not reach further derived
    // classes anyway. After an earlier deinitialise() the pointers are already empty and resetting
    // them does nothing.
    QuickTimeDestination::deinitialise();
}

void QuickTimeDestination::initialise(mcuIO*)
{
    const Module* source = upstreamModule();
    // A missing source, a missing context and one of another type all end as null here, and so in
    // the same exception.
    const auto* context =
        dynamic_cast<QuickTimeContext*>(source ? source->sharedContext() : nullptr);
    if (!context || !context->movie)
        throw FatalException(kNoContext);

    ParameterSet& root = parameters()->root();
    // The handle is untyped, so whoever sets "process.handle" must store exactly an IVideoSurface
    // pointer.
    auto* surface = static_cast<platform::IVideoSurface*>(root.getHandle(u"process.handle"));
    if (!surface)
        throw FatalException("Destination:: Application WindowHandle not set");

    m_progress = root.findSubset(u"process.progress");
    m_timeScale = context->movie->timeScale();
    m_player = context->movie->createPlayer(surface);
    if (!m_player)
        throw FatalException(kNoContext);

    // Attached only now that the player exists, because volumeNotify() throws without one.
    m_volumeObserver.attach(this, parameters()->findSubset(KEY::playback), KEY::volume);
    acceptTracks(*context);
    root.setInteger(u"process.control.capabilities.seekable", 1);
    setControlInterface(this);

    m_terminate = false;
    // Started last: playLoop() uses the player, the time scale and the progress set without
    // checking whether they have been set up.
    m_thread = std::make_unique<EngineThread>(u"QuickTimeDestinationThr", component(),
                                              [this] { playLoop(); });
    m_thread->start();
}

void QuickTimeDestination::deinitialise()
{
    m_volumeObserver.detach();
    {
        const std::lock_guard lock(m_mutex);
        m_terminate = true;
        setStatus(IMMCU::STATUS_STOPPED);
    }
    // The thread goes before the player, which advance() uses through the bare pointer.
    m_thread.reset();
    m_player.reset();
}

void QuickTimeDestination::acceptTracks(const QuickTimeContext& context)
{
    contentIn()->hasAudio = context.hasTrack.audio;
    contentIn()->hasVideo = context.hasTrack.video;
    if (context.hasTrack.audio)
        connectionCapability()->addFormat(&mediaContent()->addAudioIn());
    if (context.hasTrack.video)
        connectionCapability()->addFormat(&mediaContent()->addVideoIn());
}

IMoviePlayer& QuickTimeDestination::player() const
{
    if (!m_player)
        throw FatalException(kNoContext);
    return *m_player;
}

void QuickTimeDestination::setStatus(IMMCU::Status status)
{
    // The exchange stands first so that it runs each time; after the || it would be skipped while
    // news is pending, and the new status lost. Older news that has not been told stays flagged.
    m_hasNews = m_status.exchange(status) != status || m_hasNews;
    m_changed.notify_all();
}

void QuickTimeDestination::volumeNotify(ParameterElement& volume)
{
    if (volume.getType() != ParameterElement::INTEGER)
        return;
    const double share = std::clamp(volume.getIntegerValue() / 100.0, 0.0, 1.0);
    const std::lock_guard lock(m_mutex);
    // The share is squared, so a setting of 50 gives a quarter of the full volume, and 100 or more
    // gives all of it.
    player().setVolume(int(share * share * IMoviePlayer::kFullVolume));
}

bool QuickTimeDestination::getStatus(int& status)
{
    // Read without the mutex, which the atomic status allows, so a caller is not held up by the
    // playing thread.
    status = m_status;
    return true;
}

bool QuickTimeDestination::start()
{
    log(kLogInfo, "QuickTimeDestination::play()");
    const std::lock_guard lock(m_mutex);
    player().start();
    setStatus(IMMCU::STATUS_RUNNING);
    return true;
}

/// A run that has ended by now is not begun anew.
void QuickTimeDestination::play()
{
    const std::lock_guard lock(m_mutex);
    // Resumes after pause(), which leaves the status at RUNNING. After stop() the status is
    // STOPPED and nothing happens.
    if (m_status == IMMCU::STATUS_RUNNING && !player().isDone())
        player().start();
}

// The status is left alone, so the thread keeps serving the player and reporting the position, and
// play() can tell a paused run from a stopped one.
bool QuickTimeDestination::pause()
{
    log(kLogInfo, "QuickTimeDestination::pause()");
    const std::lock_guard lock(m_mutex);
    player().stop();
    return true;
}

void QuickTimeDestination::stop()
{
    log(kLogInfo, "QuickTimeDestination::stop()");
    const std::lock_guard lock(m_mutex);
    player().stop();
    player().setTime(0);
    setStatus(IMMCU::STATUS_STOPPED);
}

void QuickTimeDestination::seek(int milliseconds)
{
    log(kLogInfo, "QuickTimeDestination::seek()");
    const std::lock_guard lock(m_mutex);
    // With a time scale of 600, 1500 ms become 900 units. The status does not change.
    player().setTime(mediagraph::MovieTime(milliseconds) * m_timeScale / 1000);
}

bool QuickTimeDestination::waitForEnd()
{
    std::unique_lock lock(m_mutex);
    // STOPPED alone is not enough: m_hasNews is cleared only after the notification has returned,
    // so a true result means that observers have been told of the stop.
    const auto isOver = [this] { return m_status == IMMCU::STATUS_STOPPED && !m_hasNews; };
    if (m_changed.wait_for(lock, kLongestWaitForEnd, isOver))
        return true;
    log(kLogError, "QuickTime seems to be left in wrong state");
    return false;
}

// Holds the mutex except while waiting or notifying. A running player is served about every 10 ms;
// otherwise the thread sleeps until there is news or it has to end. The predicate also catches
// changes made before the wait began.
void QuickTimeDestination::playLoop()
{
    std::unique_lock lock(m_mutex);
    const auto isNeeded = [this] { return m_terminate || m_hasNews; };
    while (!m_terminate) {
        if (m_status == IMMCU::STATUS_RUNNING)
            advance(lock);
        if (m_hasNews)
            notifyProgress(lock);

        if (m_status == IMMCU::STATUS_RUNNING)
            m_changed.wait_for(lock, kTaskInterval, isNeeded);
        else
            m_changed.wait(lock, isNeeded);
    }
}

// One step of playing. It returns with the mutex held, but has opened it in between, so the status
// must be read again after each notification.
void QuickTimeDestination::advance(std::unique_lock<std::mutex>& lock)
{
    if (mediagraph::failed(m_player->task())) {
        postError(IMMCU::ERROR_FATAL, u"QuickTime");
        return setStatus(IMMCU::STATUS_STOPPED);
    }

    // A player time of 1500 at a time scale of 600 is reported as 2500 ms.
    if (m_progress)
        m_progress->setInteger(KEY::position, std::int32_t(m_player->time() * 1000 / m_timeScale));
    notifyProgress(lock);

    // The mutex was open meanwhile, so a stop or a seek may have come first.
    if (m_status == IMMCU::STATUS_RUNNING && m_player->isDone()) {
        setStatus(IMMCU::STATUS_COMPLETE);
        notifyProgress(lock);
        // Observers see COMPLETE first and STOPPED after it. A start() made during the
        // notification has set RUNNING, which must not be overwritten.
        if (m_status == IMMCU::STATUS_COMPLETE)
            setStatus(IMMCU::STATUS_STOPPED);
    }
}

void QuickTimeDestination::notifyProgress(std::unique_lock<std::mutex>& lock)
{
    // Remembers the status being told. If another one was set while the mutex was open, m_hasNews
    // stays true and playLoop() notifies again.
    const IMMCU::Status told = m_status;
    lock.unlock();
    if (m_progress)
        m_progress->notify();
    lock.lock();
    m_hasNews = m_status != told;
    m_changed.notify_all();
}

} // namespace tamlin
