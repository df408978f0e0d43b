// The control calls.

#include "tamlin/unit/mmcu.h"

#include "platform/event.h"
#include "tamlin/base/logger.h"
#include "tamlin/process/controlrequest.h"
#include "tamlin/unit/controlcall.h"

#include <atomic>

namespace tamlin {
namespace {

constexpr std::chrono::milliseconds kMetadataOpenLimit{20000};

// Atomic because the limit is shared by all units and may be changed while another thread opens a
// source.
std::atomic<std::chrono::milliseconds::rep> metadataOpenMilliseconds = kMetadataOpenLimit.count();

} // namespace

std::chrono::milliseconds MMCU::metadataOpenLimit()
{
    return std::chrono::milliseconds(metadataOpenMilliseconds.load());
}

void MMCU::setMetadataOpenLimit(std::chrono::milliseconds limit)
{
    metadataOpenMilliseconds = limit.count();
}

int MMCU::controlCall(InterfaceCall call, const std::function<int()>& body)
{
    const ControlCallScope scope(this, call);
    // Has to admit a thread that already holds it: pause() reaches setParameters(), which locks it
    // again, and a recursive call must get in to meet the flag below.
    const std::lock_guard lock(m_unitMutex);
    // On recursion the flag stays set, since it belongs to the outer call, which clears it after
    // its body. Catching everything below makes sure that it gets there.
    if (std::exchange(m_isInControlCall, true)) {
        log(kLogError, "Control call recursion detected.");
        return ERROR_CRITICAL;
    }

    int result = ERROR_NONE;
    try {
        result = body();
    } catch (...) {
        result = reportCallFailure(*this, call == INTERFACE_CALL_PLAY ? kLogError : kLogInfo);
    }
    m_isInControlCall = false;
    return result;
}

int MMCU::open(const char16_t* source)
{
    return controlCall(INTERFACE_CALL_OPEN, [&]() -> int {
        if (!source)
            return ERROR_INVALID_PARAM;
        if (m_isOpen) {
            log(kLogInfo, "Data source already open, closing it before opening");
            // What counts is whether the source is still open, not the result: a close that
            // reported a failure but got as far as resetProcess() lets the open go on.
            if (const int result = closeSource(); m_isOpen)
                return result;
        }

        // Set before the work starts, so that a timeout finds a source to close; resetProcess()
        // clears it again.
        m_isOpen = true;
        m_root.setString(u"source.location", source);
        log(kLogInfo, "Opening data source '%s'", source);
        // Sets m_processType, by which the next line chooses.
        applyProcessType();
        return m_processType == PROCESS_TYPE_METAONLY ? openSourceInTime(source) : openSource();
    });
}

int MMCU::openSourceInTime(const char16_t* source)
{
    int result = ERROR_NONE;
    platform::Event finished;
    EngineThread thread(u"metaInitThr", this, [&] { metaInitThread(result, finished); });
    thread.start();
    const bool isInTime = finished.wait(metadataOpenLimit());
    if (!isInTime) {
        log(kLogError, "Source initialization seems jammed with '%s', terminating", source);
        thread.cancel();
    }
    // Even a cancelled thread is joined, because it holds references to result and finished on
    // this stack. After a timeout the thread may have discarded the chain itself or finished late,
    // so m_isOpen decides whether there is something to close.
    thread.join();

    if (isInTime)
        return result;
    if (m_isOpen)
        closeSource();
    return ERROR_OPERATION_TIMEOUT;
}

void MMCU::metaInitThread(int& result, platform::Event& opened)
{
    // The context belongs to the thread, so the one that controlCall() set does not reach here.
    Logger::setCallContext(this, INTERFACE_CALL_OPEN, callName(INTERFACE_CALL_OPEN));
    result = openSource();
    // openSource() catches its failures, so this is reached after them too, with the result
    // already written.
    opened.set();
}

int MMCU::openSource()
{
    try {
        m_chain.source().open(m_chain.manager());
        m_chain.destination().open(m_chain.manager());
        m_chain.filter().initialize(m_chain.manager());
        connectChain();
        log(kLogDetail, "Open returns successfully");
        return ERROR_NONE;
    } catch (...) {
        const int result = reportCallFailure(*this, kLogInfo);
        // Leaves the unit closed, as resetProcess() runs even when an earlier step fails.
        discardChain();
        return result;
    }
}

void MMCU::connectChain()
{
    ProcessManager& manager = m_chain.manager();
    if (manager.isStandalone()) {
        if (manager.state() == ProcessManager::State::Unconnectable)
            throw NotSupportedException("ProcessManager failed with module connections");
        if (manager.state() == ProcessManager::State::Paired)
            manager.connect();
    } else if (m_processType == PROCESS_TYPE_PLAYBACK) {
        m_run.setSynchronised(m_root.getHandle(u"destination.module.syncsource") != nullptr);
        m_run.prime();
    }
}

int MMCU::close()
{
    return controlCall(INTERFACE_CALL_CLOSE, [this] { return closeSource(); });
}

int MMCU::closeSource()
{
    if (!m_isOpen) {
        log(kLogInfo, "No data source open, cannot close");
        return ERROR_NONE;
    }

    try {
        log(kLogInfo, "Closing data source");
        const int status = m_run.readStatus();
        if (status == STATUS_STARTING || status == STATUS_RUNNING) {
            log(kLogInfo, "Process is ongoing, stopping it before closing");
            m_run.stopProcess(false);
        }
        // Done in every state, since the test above does not cover a process that is already on
        // its way to stopping.
        m_run.waitForProcessEnd();
        // Goes to the handler below, so the chain is not released under a live process and
        // m_isOpen stays true.
        if (m_run.readStatus() != STATUS_STOPPED)
            throw FatalException("#E# MMCU::close: Wrong process state before reset");

        // First, so that what the closing itself has to report stays readable.
        m_callbacks.clearMessages();
        releaseChain();
        log(kLogInfo, "Closing complete");
        return ERROR_NONE;
    } catch (...) {
        return reportCallFailure(*this, kLogInfo);
    }
}

/// Takes every step even when one fails, and then throws the first failure.
void MMCU::releaseChain()
{
    // resetProcess() comes last and clears m_isOpen before anything else, so the unit counts as
    // closed whichever step fails.
    const std::function<void()> steps[] = {
        [this] { m_chain.manager().releaseModules(); },
        [this] { m_chain.filter().close(); },
        [this] { m_chain.destination().close(); },
        [this] { m_chain.source().reset(); },
        [this] { resetProcess(); },
    };
    std::exception_ptr failure;
    for (const auto& step : steps) {
        try {
            step();
        } catch (...) {
            failure = failure ? failure : std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
}

void MMCU::discardChain()
{
    try {
        releaseChain();
    } catch (...) {
        reportCallFailure(*this, kLogInfo);
    }
}

void MMCU::resetProcess()
{
    m_isOpen = false;
    m_chain.manager().reset();
    m_run.reset();
    // Marked by hand, so that the observers are told even if no parameter changed.
    m_process.markChanged();
    m_process.notify();
}

/// For the exception being handled, which may have left the chain half changed.
int MMCU::abandonAfterFailure()
{
    // closeSource() reports its own failures, while resetProcess() needs a handler here. Once
    // these are done, the first exception is the current one again, and the last line reports it
    // and returns its code.
    if (m_isOpen) {
        closeSource();
    } else {
        try {
            resetProcess();
        } catch (...) {
            reportCallFailure(*this, kLogError);
        }
    }
    return reportCallFailure(*this, kLogError);
}

int MMCU::process()
{
    return controlCall(INTERFACE_CALL_PROCESS, [this] { return startProcess(); });
}

int MMCU::startProcess()
{
    if (const char16_t* obstacle = obstacleToStart()) {
        postError(ERROR_NOTPERMITTED, obstacle);
        return ERROR_NOTPERMITTED;
    }
    try {
        m_run.start();
        return ERROR_NONE;
    } catch (...) {
        return abandonAfterFailure();
    }
}

// The first obstacle found is the one reported, and null means that the process may start. A
// standalone manager has to be connected; any other needs a source pool.
const char16_t* MMCU::obstacleToStart()
{
    const ProcessManager& manager = m_chain.manager();
    if (!m_isOpen)
        return u"No data source opened, cannot start process";
    if (m_processType == PROCESS_TYPE_METAONLY || m_processType == PROCESS_TYPE_SOURCEINFO)
        return u"Wrong process type";
    if (!manager.isStandalone() && !m_process.getHandle(u"chunks.sourcepool"))
        return u"Process not configured";
    if (m_run.readStatus() != STATUS_STOPPED)
        return u"Process already running, cannot start process";
    if (manager.isStandalone() && manager.state() != ProcessManager::State::Connected)
        return u"Process not ready to be started";
    return nullptr;
}

int MMCU::play()
{
    return controlCall(INTERFACE_CALL_PLAY, [this]() -> int {
        if (m_run.readStatus() != STATUS_STOPPED) {
            m_run.resume();
            return ERROR_NONE;
        }
        log(kLogDetail, "Starting playback");
        // Not process(), which would be taken for a recursive control call.
        const int result = startProcess();
        m_run.requestPlay();
        return result;
    });
}

int MMCU::stop()
{
    return controlCall(INTERFACE_CALL_STOP, [this] {
        if (m_isOpen)
            m_run.stopProcess(true);
        else
            log(kLogInfo, "No source opened, cannot stop");
        return ERROR_NONE;
    });
}

int MMCU::pause()
{
    return controlCall(INTERFACE_CALL_PAUSE, [this] {
        if (m_run.readStatus() == STATUS_STOPPED) {
            log(kLogInfo, "No process is running, cannot pause");
        } else if (!ControlRequest(m_process.requireSubset(KEY::control)).pause) {
            log(kLogInfo, "Pausing...");
            ParameterElement requested(1);
            // Possible within a control call, since setParameters() does not touch the recursion
            // flag. Its result is not passed on.
            setParameters(u"process.control.pause", &requested);
        }
        return ERROR_NONE;
    });
}

int MMCU::setParameters(const char16_t* key, ParameterElement* element)
{
    const ControlCallScope scope(this, INTERFACE_CALL_SETPARAMETERS);
    const std::lock_guard lock(m_unitMutex);
    try {
        return m_access.set(key, element);
    } catch (...) {
        // An exception that leaves set() costs the client the open source, not just the one
        // parameter.
        return abandonAfterFailure();
    }
}

int MMCU::getParameters(const char16_t* key, ParameterElement** element)
{
    // Takes no unit lock, so a client can read parameters while another thread is inside a control
    // call.
    const ControlCallScope scope(this, INTERFACE_CALL_GETPARAMETERS);
    try {
        return m_access.get(key, element);
    } catch (...) {
        return reportCallFailure(*this, kLogError);
    }
}

int MMCU::freeParameters(ParameterElement* element)
{
    const ControlCallScope scope(this, INTERFACE_CALL_FREEPARAMETERS);
    try {
        return m_access.free(element);
    } catch (...) {
        return reportCallFailure(*this, kLogError);
    }
}

void MMCU::deliver(const CallbackEntry& entry)
{
    m_callbacks.deliver(entry);
}

} // namespace tamlin
