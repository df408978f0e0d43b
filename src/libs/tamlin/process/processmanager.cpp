// The ends of the chain, its connection, and the control of the running process.

#include "tamlin/process/processmanager.h"

#include "tamlin/base/exception.h"
#include "tamlin/capabilities/typebits.h"
#include "tamlin/process/controlrequest.h"

#include <algorithm>

namespace tamlin {
namespace {

// The limit applies to each pool, not to the whole wait: waitUntilConsumed() hands it to one pool
// after another, so two slow pools can take 10 seconds.
constexpr std::chrono::seconds kLongestConsumption{5};

constexpr PerKind<const char*> kPairsUsedUp{"Modules can't connect audio formarts as they claim",
                                            "Modules can't connect video formarts as they claim"};

} // namespace

ProcessManager::ProcessManager(ParameterSet& process)
    : ILogger("processManager")
    , m_root(process.root())
{
    // The value is written before the observer is attached, so this initial 0 cannot trigger the
    // observer.
    process.addInteger(KEY::connect, 0);
    m_connectObserver.attach(this, &process, KEY::connect);
}

ProcessManager::~ProcessManager() = default;

void ProcessManager::noteProcessModel(const Module& module)
{
    // The flag accumulates over the chain: one standalone module is enough to set it, and only
    // reset() clears it. establish() refuses to finish a connection while it is unset.
    m_standalone |= (module.typeBits() & TypeBit::Standalone) != 0;
}

// Tears down the previous chain before starting a new one, so a null source just releases
// everything. The source is referenced, not owned, and must outlive its connection.
void ProcessManager::setSource(Module* source)
{
    releaseModules();
    reset();
    if (!source)
        return;
    m_connections.push_back(std::make_unique<ModuleConnection>(*source));
    noteProcessModel(*source);
}

// Valid only for the module that setSource() received, which is the producer of the first
// connection.
void ProcessManager::sourceInitialized(Module& source)
{
    if (m_connections.empty() || &m_connections.front()->producer() != &source)
        throw FatalException("ProcessManager::sourceInitialized");
    m_connections.front()->prepareProducer();
}

// Expects a chain of a single connection that has no consumer yet. If the two modules share no
// usable format, a filter is put between them at once, and failing that the destination is
// refused.
void ProcessManager::setDestination(Module& destination)
{
    if (m_connections.empty())
        throw FatalException("no source module");
    ModuleConnection& connection = *m_connections.front();
    connection.attachConsumer(destination);
    noteProcessModel(destination);
    connection.negotiate();
    if (connection.needsConversion() && !insertFilter(connection))
        throw NotSupportedException("Unable to connect selected source and destination modules");
}

void ProcessManager::destinationInitialized(Module& destination)
{
    // The connection is taken from the destination and not from the front of the chain, since
    // setDestination() may have put a filter in between. It must be the last one, so next() has to
    // be null.
    ModuleConnection* connection = destination.inputConnection();
    if (!connection || connection->next())
        throw FatalException("ProcessManager::destinationInitialized");
    connection->prepareConsumer();
    connection->setupStream();
    // Formats are negotiated again here because the consumer is now prepared. A delayed connection
    // takes precedence over the question whether it has pairs.
    connection->negotiate();

    if (connection->isDelayed())
        m_state = State::Delayed;
    else
        m_state = connection->hasPairs() ? State::Paired : State::Unconnectable;
}

// Builds a plain Module as the end of the chain, owned by m_modules, and takes it through the same
// two steps as a real destination.
void ProcessManager::setNullDestination()
{
    if (m_connections.empty())
        throw FatalException("no source module");
    m_endsAtNullDestination = true;
    ParameterSet& parameters = m_root.requireSubset(KEY::destination);
    m_modules.push_back({.module = std::make_unique<Module>(&parameters)});
    Module& destination = *m_modules.back().module;

    // The destination claims as input whatever the source offers as output. These links must exist
    // before setDestination(), which negotiates with them.
    for (const MediaKind kind : kMediaKinds) {
        IConnectionCapability::FormatList offered;
        (m_connections.front()->producerCapability()->*kGetOutputs[kind])(offered);
        for (const auto* format : offered)
            destination.connectionCapability()->linkFormat(kInputRole[kind], *format);
    }
    setDestination(destination);

    // Looked up only after setDestination(), because that call may have inserted the filter. The
    // filter's chunks then become a link to the destination's chunks.
    ParameterSet* filterModule = m_root.findSubset(u"filter.module");
    if (filterModule && parameters.contains(u"module.chunks")) {
        filterModule->addSymlink(parameters.keyPathOf(u"module.chunks"), KEY::chunks, nullptr,
                                 nullptr, ParameterElement::ENUM_RELATION);
    }
    destinationInitialized(destination);
}

// Walks the chain from the source until a connection has no consumer or is delayed. Connections
// already established are passed over, which makes it possible to start again from the front after
// an insertion.
void ProcessManager::connect()
{
    if (m_connections.empty())
        return;
    renegotiateRequested();

    ModuleConnection* connection = m_connections.front().get();
    while (connection && connection->consumer() && !connection->isDelayed()) {
        const bool feedsNothing = m_endsAtNullDestination && !connection->next();
        if (feedsNothing) {
            log(kLogInfo, "Process feeds chunks to null destination");
        } else if (!connection->isEstablished()
                   && establish(*connection) == Outcome::FilterInserted) {
            // The chain is longer now: source to destination has become source to filter to
            // destination. Starting over lets both new connections be established in order.
            connection = m_connections.front().get();
            continue;
        }
        connection = connection->next();
    }
    // This must follow the walk, since establish() collects the control interfaces that
    // takeControl() chooses from.
    if (m_standalone)
        takeControl();
}

/// A module that asks for its connection again has been set up anew, and needs its formats again.
void ProcessManager::renegotiateRequested()
{
    for (std::size_t index = 0; index < m_connections.size(); ++index) {
        ModuleConnection& connection = *m_connections[index];
        if (!connection.isDelayed() && !connection.connectsOnRequest())
            continue;
        // Negotiation starts from a reset state, and a filter is tried only if that yields no
        // pair.
        connection.resetState();
        connection.negotiate();
        if (!connection.hasPairs() && !insertFilterAt(index))
            throw NotSupportedException("No filter module for required process");
        // Only a destination asks, so this was the last connection.
        break;
    }
}

// Tries the paired formats of each media kind in turn. A refusal is logged and the next pair is
// tried: if the first two of three are refused, the third pass applies the third. Once the pairs
// are used up, a filter is inserted and the caller has to walk the chain again.
ProcessManager::Outcome ProcessManager::establish(ModuleConnection& connection)
{
    for (const MediaKind kind : kMediaKinds) {
        while (connection.state(kind) == ModuleConnection::State::Paired) {
            const bool audio = kind == MediaKind::Audio;
            IAudioFormatCapability* audioFormat = audio ? connection.nextAudioFormat() : nullptr;
            IVideoFormatCapability* videoFormat = audio ? nullptr : connection.nextVideoFormat();
            if (!audioFormat && !videoFormat) {
                if (!connection.retryWithConversion(kind))
                    throw NotSupportedException(kPairsUsedUp[kind]);
                insertRequiredFilter(connection);
                // next() must be read after the insertion, when it is the connection that follows
                // this one in the lengthened chain.
                connection.next()->markFilterInserted();
                return Outcome::FilterInserted;
            }
            if (const KEY role = connection.applyFormats(audioFormat, videoFormat);
                role != KEY::none) {
                const Module& refusing =
                    role == kOutputRole[kind] ? connection.producer() : *connection.consumer();
                log(kLogInfo, "Module '%s' failed to connect '%s' ", refusing.name(),
                    KeyView(role));
            }
        }
    }

    if (!m_standalone)
        throw FatalException("Modules being connected are requesting unimplemented process model");
    collectControl(connection.producer());
    collectControl(*connection.consumer());
    return Outcome::Established;
}

void ProcessManager::collectControl(Module& module)
{
    // Both bits are required: a module that is threaded but not standalone, or the reverse, is
    // passed over without an error.
    constexpr std::uint32_t controlling = TypeBit::Threaded | TypeBit::Standalone;
    if ((module.typeBits() & controlling) != controlling)
        return;
    IChunkStreamer* control = module.controlInterface();
    if (!control)
        throw FatalException(
            "Module flagged for Threaded-Model, but does not implement control interface");
    // A filter is the consumer of one connection and the producer of the next, so it arrives here
    // twice. Counting it once matters, because takeControl() rejects more than one interface.
    if (std::ranges::count(m_foundControls, control) == 0)
        m_foundControls.push_back(control);
}

// A standalone process is driven by exactly one module; none or several is an error. m_control
// stays null until this succeeds, and requireControl() throws until then.
void ProcessManager::takeControl()
{
    if (m_foundControls.empty())
        throw FatalException(
            "None of modules being connected to standalone process implements control interface");
    if (m_foundControls.size() > 1)
        throw FatalException(
            "Modules being connected to standalone process implement multiple control interfaces");

    m_state = State::Connected;
    m_controlObserver.attach(this, m_root.findSubset(u"process.control"));

    // The control and the pools are published together under the lock, so that another thread in
    // getStatus() or waitUntilConsumed() doesn't see them half set.
    const std::lock_guard lock(m_runMutex);
    m_control = m_foundControls.front();
    m_consumedPools.clear();
    for (const auto& connection : m_connections) {
        if (connection->hasStreamThread())
            m_consumedPools.push_back(connection->pool());
    }
}

IChunkStreamer& ProcessManager::requireControl() const
{
    if (!m_control)
        throw NotSupportedException("Configured process model not implemented!");
    return *m_control;
}

void ProcessManager::start()
{
    requireControl().start();
}

// The wait runs without m_runMutex; holding it until the end of the process would block
// getStatus() and releaseModules() for as long.
void ProcessManager::waitForEnd()
{
    requireControl().waitForEnd();
}

// Gives no value while no process is connected, which callers can tell apart from STATUS_STOPPED,
// the value used if the module leaves `status` alone.
std::optional<int> ProcessManager::getStatus()
{
    // Held over the call, so that releaseModules() cannot take the module away under it.
    const std::lock_guard lock(m_runMutex);
    if (!m_control)
        return std::nullopt;
    int status = IMMCU::STATUS_STOPPED;
    m_control->getStatus(status);
    return status;
}

void ProcessManager::waitUntilConsumed()
{
    std::unique_lock lock(m_runMutex);
    // The list is copied so that the lock can be dropped before the waits, which may last seconds.
    const std::vector<ChunkPool*> pools = m_consumedPools;
    lock.unlock();
    for (ChunkPool* pool : pools)
        pool->waitUntilConsumed(kLongestConsumption);
}

void ProcessManager::controlNotify(ParameterSet* control)
{
    if (!m_control) {
        log(kLogError, "None external control interfaces");
        return;
    }

    // One branch runs per request, in the order stop, seek, pause, play; a request with both pause
    // and play just pauses.
    const ControlRequest request(*control);
    if (request.stop) {
        // A consumer may be waiting for the client, and the producer for that consumer's chunks.
        for (ChunkPool* pool : m_consumedPools)
            pool->stop(true);
        m_control->stop();
    } else if (request.hasSeek()) {
        if (request.play)
            m_control->pause();
        m_control->seek(request.seek);
    } else if (request.pause) {
        m_control->pause();
    } else if (request.play) {
        m_control->play();
    }
}

void ProcessManager::releaseModules()
{
    // With the observer detached first, the stop value written below doesn't come back to
    // controlNotify(), which would find m_control null and log an error.
    m_controlObserver.detach();
    m_foundControls.clear();
    {
        const std::lock_guard lock(m_runMutex);
        m_control = nullptr;
        m_consumedPools.clear();
    }

    // A module on a stream thread may be waiting for the client; only a stop releases it.
    if (std::ranges::any_of(m_connections, &ModuleConnection::hasStreamThread))
        m_root.requireSubset(u"process.control").changeInteger(KEY::stop, 1);
    // All streams are ended before the first connection is taken apart, so no neighbour is still
    // streaming while the chain is being cut.
    for (const auto& connection : m_connections)
        connection->endStream();
    for (const auto& connection : m_connections)
        connection->disconnect();
    // The connections are kept here after being disconnected; reset() destroys them.
    std::ranges::move(m_connections, std::back_inserter(m_releasedConnections));
    m_connections.clear();

    // Popping from the back destroys the owned modules in the reverse order of their addition, an
    // order that clear() doesn't promise. The filters' parameter sets are removed only after that.
    while (!m_modules.empty())
        m_modules.pop_back();
    if (ParameterSet* filters = m_root.findSubset(kFilterSets))
        filters->removeFromParent();
}

// Belongs after releaseModules(), which fills m_releasedConnections. The cleared flags let the
// modules of the next chain alone decide the process model.
void ProcessManager::reset()
{
    m_releasedConnections.clear();
    m_state = State::Unconnectable;
    m_standalone = false;
    m_endsAtNullDestination = false;
}

} // namespace tamlin
