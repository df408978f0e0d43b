// Putting filters into the chain.

#include "tamlin/base/exception.h"
#include "tamlin/process/modulefactory.h"
#include "tamlin/process/processmanager.h"

namespace tamlin {
namespace {

constexpr PerKind<const char*> kKindNames{"audio", "video"};

std::unique_ptr<ContentInfo> copyOf(const ContentInfo* content)
{
    auto copy = std::make_unique<ContentInfo>();
    if (content)
        copy->copyFrom(*content);
    return copy;
}

/// A kind that needs no conversion goes through the filter in whatever format it is offered.
void letPass(MediaKind kind, ConnectionCapability& offered, ConnectionCapability& filter)
{
    IConnectionCapability::FormatList formats;
    (offered.*kGetOutputs[kind])(formats);
    for (const IFormatCapability* format : formats) {
        filter.linkFormat(kInputRole[kind], *format);
        filter.linkFormat(kOutputRole[kind], *format);
    }
}

void renegotiate(ModuleConnection& connection)
{
    connection.resetState();
    connection.negotiate();
}

} // namespace

void ProcessManager::insertRequiredFilter(ModuleConnection& connection)
{
    if (!insertFilter(connection))
        throw NotSupportedException("No filter module for required process");
}

bool ProcessManager::insertFilterAt(std::size_t index)
{
    return index < m_connections.size() && insertFilter(*m_connections[index]);
}

bool ProcessManager::insertFilter(ModuleConnection& connection)
{
    const std::optional<ModuleFunction> function = chooseConversion(connection);
    Module* filter = function ? createFilter(*function, connection) : nullptr;
    if (!filter)
        return false;

    for (const MediaKind kind : kMediaKinds) {
        const auto state = connection.state(kind);
        if (state == ModuleConnection::State::Paired || state == ModuleConnection::State::Applied)
            letPass(kind, *connection.producerCapability(), *filter->connectionCapability());
    }
    ModuleConnection& following = split(connection, *filter);
    filter->initialise(nullptr);

    connection.prepareConsumer();
    following.prepareProducer();
    renegotiate(connection);
    renegotiate(following);
    if (connection.hasPairs() && following.hasPairs()) {
        connection.setupStream();
        following.setupStream();
        noteProcessModel(*filter);
        return true;
    }

    connection.rejoin(following);
    m_connections.pop_back();
    m_modules.pop_back();
    renegotiate(connection);
    return false;
}

std::optional<ModuleFunction> ProcessManager::chooseConversion(ModuleConnection& connection)
{
    ModuleFunction chosen;
    for (const MediaKind kind : kMediaKinds) {
        if (connection.state(kind) != ModuleConnection::State::NeedsConversion)
            continue;
        const IFormatCapability* from =
            connection.producerCapability()->getFirstFormat(kOutputRole[kind]);
        const IFormatCapability* to =
            connection.consumerCapability()->getFirstFormat(kInputRole[kind]);
        if (!from || !to)
            continue;

        if (const std::optional<ModuleFunction> found = findConversion(kind, *from, *to)) {
            chosen.inputs[kind] = found->inputs[kind];
            chosen.outputs[kind] = found->outputs[kind];
            if (chosen.identity.empty())
                chosen.identity = found->identity;
        } else if (kind == MediaKind::Video) {
            return std::nullopt;
        }
    }
    if (chosen.identity.empty())
        throw NotSupportedException("No filter found for required operation");
    return chosen;
}

std::optional<ModuleFunction> ProcessManager::findConversion(MediaKind kind,
                                                             const IFormatCapability& from,
                                                             const IFormatCapability& to)
{
    ModuleFactory& factory = ModuleFactory::instance();
    const std::vector<ModuleFunction> candidates =
        factory.collectFunctions({KEY::filterFunction, from.getFormat(), to.getFormat(),
                                  m_root.getInteger(u"process.type")});
    const std::u16string fromName = factory.fourccName(from.getFormat());
    const std::u16string toName = factory.fourccName(to.getFormat());

    if (candidates.empty()) {
        log(kLogError, "Cannot find filter module for requested format conversion '%s' <-> '%s'",
            fromName, toName);
        return std::nullopt;
    }
    if (candidates.size() > 1) {
        log(kLogWarning,
            "More than one filter module was found for requested format conversion '%s' <-> '%s'",
            fromName, toName);
        log(kLogWarning, "Current implementation defaults to first one");
    }
    log(kLogInfo, "Using filter module '%s' for %s format conversion",
        candidates.front().moduleCapability()->getName(), kKindNames[kind]);
    return candidates.front();
}

Module* ProcessManager::createFilter(const ModuleFunction& function,
                                     const ModuleConnection& connection)
{
    ParameterSet& parameters =
        m_root.requireSubset(KEY::filter).ensureSubset(KeyPath(kFilterSets).last()).createSubset();
    parameters.createSubset(KEY::module).setHandle(KEY::chunks, nullptr);

    OwnedModule filter{copyOf(connection.producer().contentOut()),
                       copyOf(connection.consumer()->contentIn())};
    filter.module = ModuleFactory::instance().createModule(
        function, parameters, filter.contentIn.get(), filter.contentOut.get());
    return filter.module ? m_modules.emplace_back(std::move(filter)).module.get() : nullptr;
}

ModuleConnection& ProcessManager::split(ModuleConnection& connection, Module& module)
{
    return *m_connections.emplace_back(connection.split(module));
}

void ProcessManager::addFilter(MediaKind kind, Module& filter)
{
    if (m_connections.empty()
        || m_connections.front()->state(kind) == ModuleConnection::State::Absent)
        return;

    ModuleConnection& first = *m_connections.front();
    ModuleConnection& following = split(first, filter);
    // A filter with static formats waits until it is known what it will be given.
    const bool initialisesLate = (filter.typeBits() & TypeBit::StaticFormats) != 0;
    if (!initialisesLate)
        tryToInitialise(filter);

    renegotiate(first);
    if (first.needsConversion())
        connectFilterInput(kind, filter);
    if (initialisesLate)
        tryToInitialise(filter);

    renegotiate(following);
    if (!following.hasPairs())
        log(kLogInfo, "Added filter '%s' cannot connect directly with destination", filter.name());
}

void ProcessManager::connectFilterInput(MediaKind kind, Module& filter)
{
    log(kLogInfo, "Added filter '%s' cannot connect directly with source", filter.name());
    if (insertFilter(*filter.inputConnection())) {
        ModuleConnection& input = *filter.inputConnection();
        if (const IFormatCapability* format =
                input.producerCapability()->getFirstFormat(kOutputRole[kind]))
            input.takeConsumerInputFormat(*format);
    } else if (kind == MediaKind::Audio) {
        log(kLogError, "No required filters to connect  '%s' ", filter.name());
        throw NotSupportedException("No required filters");
    } else {
        log(kLogInfo, "No filter to establish '%s' <-> source connection", filter.name());
    }
}

void ProcessManager::tryToInitialise(Module& filter)
{
    try {
        filter.initialise(nullptr);
    } catch (const Exception&) {
        log(kLogWarning, "Filter '%s' cannot be initialized with '%s' offered information",
            filter.name(), m_connections.front()->producer().name());
    }
}

} // namespace tamlin
