#include "tamlin/unit/processrun.h"

#include "tamlin/process/controlrequest.h"
#include "tamlin/process/streamfailure.h"
#include "tamlin/unit/controlcall.h"

namespace tamlin {
namespace {

constexpr std::int32_t kNoSeek = -1;
constexpr const char16_t* kCrop = u"crop";

bool isFinal(const Chunk& chunk)
{
    const auto goesOn = [](const ChunkPart& part) {
        return part.isUsed() && !part.isTerminating();
    };
    return !goesOn(chunk.audio) && !goesOn(chunk.video);
}

void resetProgressValues(ParameterSet& progress)
{
    progress.setInteger(KEY::position, 0);
    progress.setDouble(KEY::percentage, 0);
    progress.setInteger(KEY::status, IMMCU::STATUS_STOPPED);
    progress.setInteger(kCrop, 0);
}

} // namespace

ProcessChain::ProcessChain(ParameterSet& root, IComponent* component)
    : ILogger("MMCU", component)
    , m_manager(std::make_unique<ProcessManager>(root.requireSubset(KEY::process)))
{
    log(kLogInfo, "Creating Source");
    m_source = std::make_unique<Source>(root.requireSubset(KEY::source));
    log(kLogInfo, "Creating Destination");
    m_destination = std::make_unique<Destination>(root.requireSubset(KEY::destination));
    log(kLogInfo, "Creating Filter");
    m_filter = std::make_unique<Filter>(root.requireSubset(KEY::filter));
}

ProcessChain::~ProcessChain()
{
    log(kLogInfo, "Destroying Destination");
    m_destination.reset();
    log(kLogInfo, "Destroying Filter");
    m_filter.reset();
    log(kLogInfo, "Destroying Source");
    m_source.reset();
}

void ProcessRun::createParameters(ParameterSet& process)
{
    ParameterSet& control = process.createSubset(KEY::control);
    for (const KEY key : {KEY::stop, KEY::pause, KEY::play})
        control.addInteger(key, 0);
    control.addInteger(KEY::seek, kNoSeek);
    control.createSubset(KEY::capabilities).addInteger(KEY::seekable, 0);

    process.createSubset(KEY::chunks).setHandle(KEY::sourcepool, nullptr);
    process.createSubset(KEY::sync).addParameter(KEY::status, ParameterElement::ENUM);
    resetProgressValues(process.createSubset(KEY::progress));
    process.createSubset(KEY::results);
    process.createSubset(KEY::segments);
}

ProcessRun::ProcessRun(IComponent* component, ParameterSet& process, ProcessChain& chain)
    : ILogger("MMCU", component)
    , m_process(process)
    , m_control(process.requireSubset(KEY::control))
    , m_progressSet(process.requireSubset(KEY::progress))
    , m_sync(process.requireSubset(KEY::sync))
    , m_chain(chain)
    , m_progress(component, m_progressSet)
    , m_thread(u"processThr", component, [this] { runThread(); })
{
    log(kLogInfo, "Creating process thread");
    m_progressObserver.attach(this, &m_progressSet);
    // Attached before any module, so it is called last and consumes a request that all have seen.
    m_controlObserver.attach(this, &m_control);
}

ProcessRun::~ProcessRun()
{
    log(kLogInfo, "Destroying process thread");
}

int ProcessRun::readStatus()
{
    return m_chain.manager().getStatus().value_or(m_pumpStatus);
}

void ProcessRun::resetProgress()
{
    m_progress.reset(m_process.getInteger(u"callback.resolution"),
                     static_cast<std::uint32_t>(m_process.root().getInteger(u"source.duration")));
}

void ProcessRun::start()
{
    m_thread.join();
    resetProgress();
    m_stopRequested = false;
    if (!m_chain.manager().isStandalone()) {
        m_pumpStatus = IMMCU::STATUS_STARTING;
        try {
            m_thread.start();
        } catch (...) {
            m_pumpStatus = IMMCU::STATUS_STOPPED;
            throw;
        }
        return;
    }

    // The module reports "stopped" until it runs, which must not look like the end of the run.
    m_progress.assumeStatus(IMMCU::STATUS_STOPPED);
    m_progressSet.setInteger(KEY::position, 0);
    m_progress.postBegin();
    m_chain.manager().start();
}

void ProcessRun::resume()
{
    const ControlRequest request(m_control);
    if (request.pause) {
        log(kLogDetail, "Resuming from pause");
    } else if (request.stop) {
        log(kLogInfo, "Starting from the beginning");
        resetProgress();
    } else {
        log(kLogDetail, "Allready in progress");
        return;
    }
    requestPlay();
}

void ProcessRun::requestPlay()
{
    for (const KEY key : {KEY::stop, KEY::pause}) {
        m_control.setInteger(key, 0);
        m_control.markChanged(key);
    }
    m_control.changeInteger(KEY::play, 1);
}

void ProcessRun::stopProcess(bool seekToStart)
{
    log(kLogInfo, "Stopping...");
    if (readStatus() != IMMCU::STATUS_STOPPED) {
        m_control.setInteger(KEY::play, 0);
        if (ControlRequest(m_control).pause)
            m_control.changeInteger(KEY::pause, 0);
        m_control.changeInteger(KEY::stop, 1);
        waitForProcessEnd();
    } else {
        log(kLogInfo, "No process running, seeking to beginning instead");
        m_control.changeInteger(KEY::play, 0);
    }
    if (seekToStart)
        m_control.changeInteger(KEY::seek, 0);
}

void ProcessRun::waitForProcessEnd()
{
    if (m_chain.manager().state() == ProcessManager::State::Connected)
        m_chain.manager().waitForEnd();
    m_thread.join();
}

void ProcessRun::reset()
{
    for (const KEY key : {KEY::stop, KEY::pause, KEY::play})
        m_control.setInteger(key, 0);
    m_control.setInteger(u"capabilities.seekable", 0);
    resetProgressValues(m_progressSet);
    if (m_progressSet.contains(KEY::duration))
        m_progressSet.setInteger(KEY::duration, 0);
    m_process.requireSubset(KEY::results).clear();

    m_progress.reset(0, 0);
    m_progress.assumeStatus(IMMCU::STATUS_STOPPED);
    m_synchronised = false;
}

void ProcessRun::progressNotify(ParameterSet*)
{
    const auto position = static_cast<std::uint32_t>(m_progressSet.getInteger(KEY::position));
    const auto crop = static_cast<std::uint32_t>(m_progressSet.getInteger(kCrop));
    const int status = readStatus();

    // The client reads the results as soon as it hears of the end.
    const bool hasEnded = status == IMMCU::STATUS_COMPLETE || status == IMMCU::STATUS_STOPPED;
    if (hasEnded && m_progress.isNewStatus(status))
        m_chain.manager().waitUntilConsumed();
    m_progress.update(status, position, crop);
}

void ProcessRun::controlNotify(ParameterSet*)
{
    const ControlRequest request(m_control);
    if (request.stop) {
        m_stopRequested = true;
        m_control.setInteger(KEY::stop, 0);
    }
    if (!request.hasSeek())
        return;

    m_control.setInteger(KEY::seek, kNoSeek);
    m_progress.forgetPosition();
    if (readStatus() == IMMCU::STATUS_RUNNING && request.play && !request.pause && !request.stop) {
        // The modules paused for the seek; this lets them play on.
        m_control.markChanged();
        m_control.notify();
    }
}

void ProcessRun::prime()
{
    m_chain.destination().deliverChunk(m_chain.filter().process(m_chain.source().nextChunk()));
}

void ProcessRun::runThread()
{
    log(kLogInfo, "Starting process");
    bool complete = false;
    guarded([&] {
        m_progress.postBegin();
        m_pumpStatus = IMMCU::STATUS_RUNNING;
        m_progress.assumeStatus(IMMCU::STATUS_RUNNING);
        m_sync.changeInteger(KEY::status, IMMCU::STATUS_RUNNING);
        complete = pump();
    });
    endRun(complete);
    log(kLogInfo, "Ending process");
}

void ProcessRun::endRun(bool complete)
{
    guarded([&] { m_sync.changeInteger(KEY::status, IMMCU::STATUS_STOPPED); });

    // In this order, so that a client can start the next run from the last callback.
    m_pumpStatus = IMMCU::STATUS_STOPPED;
    m_progress.postEnd(complete);
}

/// True when the source came to its end.
bool ProcessRun::pump()
{
    bool complete = false;
    while (m_pumpStatus == IMMCU::STATUS_RUNNING) {
        HeldChunk chunk(m_stopRequested ? nullptr : m_chain.source().nextChunk());
        if (chunk) {
            publishPosition(*chunk);
            complete = isFinal(*chunk);
        } else {
            m_pumpStatus = IMMCU::STATUS_RUNNINGDOWN;
        }
        m_chain.destination().deliverChunk(m_chain.filter().process(chunk.release()));
    }
    return complete;
}

void ProcessRun::publishPosition(const Chunk& chunk)
{
    const std::uint32_t position = std::max(chunk.audio.time, chunk.video.time);
    if (m_synchronised || !m_progress.isWorthPublishing(position))
        return;

    // Not by way of the set's observer: an earlier callback may put its own position there first.
    m_progressSet.setInteger(KEY::position, static_cast<std::int32_t>(position));
    const auto crop = static_cast<std::uint32_t>(m_progressSet.getInteger(kCrop));
    m_progress.update(readStatus(), position, crop);
}

void ProcessRun::guarded(const std::function<void()>& step)
{
    try {
        step();
    } catch (const Exception& exception) {
        const bool timedOut = exception.code() == IMMCU::ERROR_OPERATION_TIMEOUT;
        log(kLogInfo, timedOut ? "#E# TimeoutException: %s" : "#E# Exception from process: %s",
            exception.message());
        reportException(*this, exception);
        // What is already on its way still reaches the destination.
        if (exception.code() == IMMCU::ERROR_OUTOFRESOURCE
            && m_pumpStatus.exchange(IMMCU::STATUS_RUNNINGDOWN) == IMMCU::STATUS_RUNNING)
            guarded([this] { m_chain.destination().deliverChunk(nullptr); });
    } catch (...) {
        reportStreamFailure(*this);
    }
}

} // namespace tamlin
