/*
 * Drives one conversion from the thread that calls convert(), while the engine reports through a
 * plain callback on its own thread. convert() opens the source, sets the parameters, starts the
 * engine and sleeps until the shared state says that the work is over; then it closes the unit and
 * puts the new file in place. The callback finds its converter in a registry and records status
 * and errors in that state, which one mutex guards. Each change wakes the sleeper, and an error, a
 * stop or a status other than starting or running ends the wait.
 */
#include "ferrule/mediaconverter.h"

#include "ferrule/diagnostics.h"
#include "ferrule/phonehandler.h"
#include "platform/stagedpath.h"
#include "tamlin/unitparameters.h"

#include <QFileInfo>

#include <QThread>

#include <map>
#include <optional>

using tamlin::IMMCU;

namespace ferrule {
namespace {

/// The converter's own error codes; those below 100 are the engine's.
enum ErrorCode {
    kNoUnit = 101,
    kProcessThrew = 102,
    kParametersRefused = 103,
    kOpenThrew = 104,
    kStopThrew = 105,
    kCallbackThrew = 106,
    kCloseThrew = 107,
    kDestinationNotReplaced = 108,
};

enum CallbackKind { kProgressCallback = 0, kErrorCallback = 1 };

constexpr QSize kSmallSize(176, 144);
constexpr QSize kUsualSize(320, 240);
/// Phones with this screen do not play video as large as it.
constexpr QSize kWideScreen(640, 360);

/// The engine's callback is a plain function, which finds its converter here.
std::map<IMMCU*, MediaConverter*> converterRegistry;
// Guards the registry, which is changed where converters are made and destroyed and read in the
// engine's callback.
std::mutex registryMutex;

MediaConverter* converterOf(IMMCU* unit)
{
    const std::lock_guard lock(registryMutex);
    const auto entry = converterRegistry.find(unit);
    return entry == converterRegistry.end() ? nullptr : entry->second;
}

// A wallpaper size of "240,320" gives 240 by 320, and "640,360" gives the usual 320 by 240. So
// does an answer that is missing or has fewer than two parts.
QSize sizeForSelectedPhone()
{
    PhoneHandler phone;
    const QStringList parts =
        phone.readWallpaperSize() ? phone.wallpaperSize().split(',') : QStringList();
    if (parts.size() < 2)
        return kUsualSize;

    const QSize screen(parts[0].toInt(), parts[1].toInt());
    return screen == kWideScreen ? kUsualSize : screen;
}

void traceThread(const char* step)
{
    qCDebug(trace).nospace() << step << " In thread: " << QThread::currentThreadId();
}

} // namespace

// The status begins as STATUS_STARTING, so a wait that starts before the engine's first report
// does not end at once.
bool MediaConverter::State::isUnderWay() const
{
    return error.code == 0 && !isStopping()
           && (status == IMMCU::STATUS_STARTING || status == IMMCU::STATUS_RUNNING);
}

MediaConverter::MediaConverter()
    : m_unit(tamlin::IMMCU_Create())
{
    traceThread("Initialized");
    if (!m_unit)
        return;

    {
        // The converter is registered before the engine learns of the callback, so that even the
        // first report finds it.
        const std::lock_guard lock(registryMutex);
        converterRegistry[m_unit] = this;
    }
    tamlin::setParameter(*m_unit, u"process.callback.function",
                         reinterpret_cast<void*>(&mediaEngineCallback));
}

MediaConverter::~MediaConverter()
{
    traceThread("Delete/Free");
    if (!m_unit)
        return;

    {
        // Taken out before the unit is freed, so that a callback from then on finds no converter
        // instead of one half destroyed.
        const std::lock_guard lock(registryMutex);
        converterRegistry.erase(m_unit);
    }
    tamlin::IMMCU_Free(m_unit);
}

void MediaConverter::convert(const ConversionJob& job)
{
    // The engine writes beside the destination, which keeps what it held until the new file is
    // whole. A destination that is the source itself goes to the engine as it is, which refuses it.
    std::optional<platform::StagedPath> stage;
    if (QFileInfo(job.source) != QFileInfo(job.destination))
        stage.emplace(job.destination);
    ConversionJob staged = job;
    if (stage && stage->isValid())
        staged.destination = stage->path();

    if (!m_unit)
        setError(kNoUnit, "ERROR_INIT_Tamlin");
    else if (open(job.source) && prepare(staged))
        waitForEnd();
    // Closing comes before the commit, and an error in closing prevents the commit as well. It
    // also runs when opening or preparing failed.
    close();

    if (const State atEnd = state(); stage && stage->isValid() && atEnd.error.code == 0
                                     && !atEnd.isStopping() && !stage->commit()) {
        setError(kDestinationNotReplaced, "ERROR_CANNOT_REPLACE_DESTINATION");
    }

    // The state is read anew, since a failed commit has just added an error. After a cancel or
    // quit the error is kept quiet.
    const State atEnd = state();
    if (atEnd.error.code != 0 && !atEnd.isStopping())
        emit errorEvent(atEnd.error.code, atEnd.error.text);
}

bool MediaConverter::isStopping() const
{
    return state().isStopping();
}

// Runs on the thread that read the reply, often the engine's own, and only sets a flag: the wait
// in convert() ends by it, and the unit is closed there.
void MediaConverter::onCancelled()
{
    traceThread("Cancel");
    changeState([](State& state) { state.cancelled = true; });
}

void MediaConverter::onQuit()
{
    changeState([](State& state) { state.quitRequested = true; });
}

// Success changes no state here; convert() waits on until the engine reports a final status or an
// error.
void MediaConverter::onStop()
{
    traceThread("Stop");
    if (m_unit)
        attempt([this] { return m_unit->stop(); }, "ERROR_CANNOT_STOP", kStopThrew);
}

bool MediaConverter::open(const QString& source)
{
    traceThread("Open");
    const auto openForConversion = [&] {
        const int code =
            tamlin::setParameter(*m_unit, u"process.type", IMMCU::PROCESS_TYPE_CONVERT);
        // A refused process type is passed on as the error, and the source is not opened.
        return code != 0 ? code : m_unit->open(source.toStdU16String().c_str());
    };
    return attempt(openForConversion, "ERROR_CANNOT_OPEN", kOpenThrew);
}

bool MediaConverter::prepare(const ConversionJob& job)
{
    traceThread("Convert");
    qCDebug(trace) << job.destination;

    const auto setParameters = [&] {
        // A source that does not tell whether it has video is treated as audio.
        const bool hasVideo =
            tamlin::integerParameter(*m_unit, u"source.container.video").value_or(0);
        return (hasVideo ? setVideoParameters(job) : setAudioParameters(job)) ? 0
                                                                              : kParametersRefused;
    };
    if (!attempt(setParameters, "ERROR_Tamlin_PARAMS", kParametersRefused))
        return false;

    // The engine reports a refusal through the error callback, with a better text than ours.
    try {
        return m_unit->process() == 0;
    } catch (...) {
        setError(kProcessThrew, "ERROR_Tamlin_PROCESS");
        return false;
    }
}

bool MediaConverter::setVideoParameters(const ConversionJob& job)
{
    const QSize size = videoSize(job.forceSmallSize);
    qCDebug(trace) << "Set Video parameters: destinationFile:" << job.destination
                   << "bitRate:" << job.videoBitRate() << " newResolutionWidth: " << size.width()
                   << " newResolutionHeight:" << size.height();

    using tamlin::setParameter;
    // The first refusal skips the remaining parameters and makes prepare() fail with
    // kParametersRefused.
    return setParameter(*m_unit, u"destination.video.bitrate", job.videoBitRate()) == 0
           && setParameter(*m_unit, u"destination.video.width", size.width()) == 0
           && setParameter(*m_unit, u"destination.video.height", size.height()) == 0
           && setParameter(*m_unit, u"destination.location", job.destination.toStdU16String()) == 0;
}

bool MediaConverter::setAudioParameters(const ConversionJob& job)
{
    qCDebug(trace) << "Set Audio parameters: destinationFile:" << job.destination
                   << "bitRate:" << job.audioBitRate();

    using tamlin::setParameter;
    return setParameter(*m_unit, u"destination.audio.bitrate", job.audioBitRate()) == 0
           && setParameter(*m_unit, u"destination.location", job.destination.toStdU16String()) == 0;
}

// A size that the engine already holds wins, even over forceSmallSize. Both sides must be nonzero:
// 320 by 0 counts as no size.
QSize MediaConverter::videoSize(bool forceSmallSize) const
{
    const int width = tamlin::integerParameter(*m_unit, u"destination.video.width").value_or(0);
    const int height = tamlin::integerParameter(*m_unit, u"destination.video.height").value_or(0);
    if (width != 0 && height != 0)
        return {width, height};
    return forceSmallSize ? kSmallSize : sizeForSelectedPhone();
}

void MediaConverter::waitForEnd()
{
    std::unique_lock lock(m_mutex);
    // The condition is tested before sleeping, so an end reported before this point is not missed.
    m_stateChanged.wait(lock, [this] { return !m_state.isUnderWay(); });
}

void MediaConverter::close()
{
    traceThread("Close");
    if (!m_unit)
        return;

    const bool isClosed =
        attempt([this] { return m_unit->close(); }, "ERROR_CLOSE_Tamlin", kCloseThrew);
    if (!isClosed && state().error.code == kCloseThrew)
        qCDebug(trace, "MediaConverter::close(): ERROR closeing pMMCU");
}

// A later failure replaces an earlier one: if closing fails after a failed opening, convert()
// reports the closing.
bool MediaConverter::attempt(const std::function<int()>& call, const char* text, int codeIfThrown)
{
    int code = 0;
    try {
        code = call();
    } catch (...) {
        code = codeIfThrown;
    }
    if (code != 0)
        setError(code, text);
    return code == 0;
}

void MediaConverter::mediaEngineCallback(IMMCU* unit, int type)
{
    MediaConverter* converter = converterOf(unit);
    if (!converter)
        return;

    // No exception may pass into the engine that made the call. The stored error also ends the
    // wait in convert().
    try {
        if (type == kProgressCallback)
            converter->onEngineProgress();
        else if (type == kErrorCallback)
            converter->onEngineError();
    } catch (...) {
        converter->setError(kCallbackThrew, "CATCHED_ERROR_Tamlin_CALLBACK");
    }
}

void MediaConverter::onEngineProgress()
{
    // All is read first, since a final status lets convert() close the unit, which resets it.
    const auto status = tamlin::integerParameter(*m_unit, u"process.progress.status");
    const auto duration = tamlin::integerParameter(*m_unit, u"source.duration");
    const auto position = tamlin::integerParameter(*m_unit, u"process.progress.position");
    const auto percentage = tamlin::doubleParameter(*m_unit, u"process.progress.percentage");

    // The exchange stores the new status while comparing it with the old one, so a repeated status
    // is signalled once. It is stored even when stopping.
    if (status && *status != std::exchange(m_lastStatusSeen, *status)) {
        qCDebug(trace) << "Status: " << *status;
        if (!isStopping())
            setStatus(*status);
    }

    // A report that is delivered during that closing may find the values reset already.
    if (percentage && *percentage < m_lastPercentage)
        return;

    if (duration && position) {
        qCDebug(trace) << "Progress: position: " << *position << " duration: " << *duration;
        if (!isStopping())
            emit progressChanged(*position, *duration);
    }
    if (percentage) {
        m_lastPercentage = *percentage;
        qCDebug(trace) << "Progress percentage: " << *percentage;
        // The stop is asked for again before each signal, because the reply to the one before may
        // have cancelled. The fraction is cut off: 99.7 is sent as 99.
        if (!isStopping())
            emit progressChanged(int(*percentage));
    }
}

void MediaConverter::onEngineError()
{
    if (const auto code = tamlin::integerParameter(*m_unit, u"process.error.code")) {
        const auto description = tamlin::textParameter(*m_unit, u"process.error.description");
        setError(*code, QString::fromStdU16String(description.value_or(u"ERROR_Tamlin_CALLBACK")));
    }
}

void MediaConverter::setStatus(int status)
{
    qCDebug(trace) << "Media coverter status changed: " << state().status
                   << " new status: " << status;
    // The lock is released before the signal goes out, as a Cancel in the reply leads back into
    // changeState() on this same thread.
    changeState([status](State& state) { state.status = status; });
    emit statusChanged(status);
}

void MediaConverter::setError(int code, const QString& text)
{
    qCDebug(trace) << "Media coverter ERROR: " << code << " " << text;
    changeState([&](State& state) { state.error = {code, text}; });
}

// Returns a copy, so that code and text belong together and are read without the lock.
MediaConverter::State MediaConverter::state() const
{
    const std::lock_guard lock(m_mutex);
    return m_state;
}

// `change` runs under the mutex, which is not recursive, so it must not call state(), setError()
// or anything else that locks it.
void MediaConverter::changeState(const std::function<void(State&)>& change)
{
    const std::lock_guard lock(m_mutex);
    change(m_state);
    m_stateChanged.notify_all();
}

} // namespace ferrule
