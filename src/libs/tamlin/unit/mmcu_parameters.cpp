// A unit's construction, its parameter tree, and its reactions to changes there.

#include "tamlin/base/exception.h"
#include "tamlin/base/logger.h"
#include "tamlin/io/mcuio.h"
#include "tamlin/process/modulefactory.h"
#include "tamlin/unit/mmcu.h"

#include <filesystem>

namespace tamlin {
namespace {

constexpr int kLogEverything = 2004;
constexpr int kPostCallbackTypesOnly = 1999;
constexpr const char16_t* kDumpRecursive = u"dump_recursive";

// What applyProcessType() sets for one process type: two entries in the tree and the logger's tag.
struct ProcessTypeSettings
{
    Destination::Type destination;
    Filter::Type filter;
    const char16_t* logTag;
};

/// By IMMCU::ProcessType.
constexpr ProcessTypeSettings kProcessTypeSettings[] = {
    {Destination::Playback, Filter::Conversion, u"PL/"},
    {Destination::Encode, Filter::Conversion, u"CV/"},
    {Destination::Dummy, Filter::None, u"SI/"},
    {Destination::Analysis, Filter::Analysis, u"SA/"},
    {Destination::Dummy, Filter::None, u"MO/"},
};

} // namespace

IMMCU* IMMCU::create()
{
    return new MMCU;
}

IMMCU* IMMCU_Create()
{
    return IMMCU::create();
}

// Takes a unit that create() made with new; null is ignored, as delete does nothing for it.
void IMMCU_Free(IMMCU* unit)
{
    delete unit;
}

MMCU::LoggerRegistration::LoggerRegistration(MMCU& unit)
    : m_unit(unit)
{
    Logger::instance().registerComponent(&unit, {}, kLogEverything, kPostCallbackTypesOnly);
    Logger::setCallContext(&unit, INTERFACE_CALL_NA, {});
    unit.log(kLogInfo, "Initializing MMCU");
}

MMCU::LoggerRegistration::~LoggerRegistration()
{
    m_unit.log(kLogInfo, "Cleanup complete");
    Logger::instance().unregisterComponent(&m_unit);
}

// Members are set up in the order of their declaration, not of this list. The registration and the
// tree must stay declared before m_process, whose initialiser logs and fills the tree.
MMCU::MMCU()
    : ILogger("MMCU", this)
    , m_registration(*this)
    , m_libraries(static_cast<IMMCU*>(this))
    , m_process(createParameters())
    , m_callbacks(*this, this, m_process)
    , m_access(this, m_root)
    , m_chain(m_root, this)
    , m_run(this, m_process, m_chain)
{
    // Attached once the members that the handlers use exist: processSetNotify() reads m_run. The
    // overrides are imported afterwards, so a process type set there is noticed.
    m_dumpObserver.attach(this, &m_process, KEY::dumpParameters);
    m_processObserver.attach(this, &m_process);
    importOverrides();
    Logger::instance().admitComponent(this);
    log(kLogInfo, "Initialization complete");
}

MMCU::~MMCU()
{
    Logger::instance().silenceComponent(this);
    Logger::setCallContext(this, INTERFACE_CALL_NA, {});
    log(kLogInfo, "Starting cleanup");
    log(kLogInfo, "Ending all ongoing operations");
    if (m_isOpen)
        closeSource();
    // A process that would not stop leaves the source open; its modules still have to go.
    if (m_isOpen)
        discardChain();
    // Detached before the members go, so that later changes to the tree cannot call a half
    // destroyed unit.
    m_processObserver.detach();
    m_dumpObserver.detach();
}

// Runs while m_process is still being initialised, so it may use the tree and the log, but not
// m_process or the members declared after it.
ParameterSet& MMCU::createParameters()
{
    log(kLogInfo, "Creating parameter set");
    // The handle is an untyped pointer, and the unit has several bases whose addresses can differ,
    // so a reader has to cast it back to IComponent, the type stored here.
    m_root.setHandle(KEY::componentHandle, static_cast<IComponent*>(this));
    m_root.addSubsetReference(ModuleFactory::instance().get());
    for (const KEY key : {KEY::capabilities, KEY::source, KEY::filter, KEY::destination})
        m_root.createSubset(key);

    log(kLogInfo, "Creating Initial Process parameters");
    ParameterSet& process = m_root.createSubset(KEY::process);
    process.createSubset(KEY::capabilities).createSubset(u"metadataTypes");
    process.addInteger(KEY::type, PROCESS_TYPE_PLAYBACK);
    process.addParameter(KEY::handle, ParameterElement::HANDLE);
    process.addParameter(KEY::dumpParameters, ParameterElement::STRING);
    process.addInteger(kDumpRecursive, 0);
    process.createSubset(KEY::configurationContext)
        .addSymlink(u"process.type", KEY::type, nullptr, u"global.processTypes",
                    ParameterElement::ENUM_RELATION);
    ProcessRun::createParameters(process);
    return process;
}

void MMCU::importOverrides()
{
    std::u16string path;
    appendCurrentDirectory(path);
    // An empty path skips the import; for the directory /a the file is /a/TamlinConfiguration.xml.
    if (!path.empty())
        ModuleFactory::instance().importFile(path + u"/TamlinConfiguration.xml", m_root);
}

void MMCU::applyProcessType()
{
    m_processType = m_process.getInteger(KEY::type);
    // An unknown type borrows the playback settings, but m_processType keeps it: with the five
    // entries above, a type of 7 stays 7 and uses the playback row.
    const bool isKnown = m_processType >= 0 && m_processType < std::ssize(kProcessTypeSettings);
    const ProcessTypeSettings& settings =
        kProcessTypeSettings[isKnown ? m_processType : PROCESS_TYPE_PLAYBACK];
    m_root.setInteger(u"destination.type", settings.destination);
    m_root.setInteger(u"filter.type", settings.filter);
    Logger::instance().setComponentTag(this, settings.logTag);
}

void MMCU::processSetNotify(ParameterSet*)
{
    const int type = m_process.getInteger(KEY::type);
    // The observer reports changes to the whole process set; just a new type matters here.
    if (type == m_processType)
        return;
    // m_processType is still the old one here, so a refused type that stays in the tree counts as
    // a change again at the next notification.
    if (m_run.readStatus() != STATUS_STOPPED) {
        constexpr const char* refusal =
            "[!!] Process parameters cannot be set while process running";
        log(kLogInfo, refusal);
        throw NotPermittedException(refusal);
    }

    m_processType = type;
    ParameterSet& context = m_process.ensureSubset(KEY::configurationContext);
    if (type == PROCESS_TYPE_SOURCEANALYZE) {
        offerAnalysisFunctions(context);
    } else {
        context.setDescription(u"Instruction");
        context.addListElement(ParameterElement(u"IMMCU::open"));
    }
}

void MMCU::offerAnalysisFunctions(ParameterSet& context)
{
    ModuleFactory& factory = ModuleFactory::instance();
    for (const ModuleFunction& function :
         factory.collectModuleFunctions(TypeBit::SourceAnalyze | TypeBit::Filters)) {
        const KeyPath name = factory.moduleNameOf(function.identity);
        ParameterSet& offer = context.ensureSubset(name);
        // A module without settings of its own is still offered, with just the link to its
        // function.
        if (ParameterSet* settings = factory.moduleConfigurationContext(name))
            offer.assign(*settings);
        offer.addSymlink(u"filter.function", KEY::function, nullptr, function.identity.c_str(),
                         ParameterElement::FIXED_RELATION);
    }
    context.setDescription(u"Activate analyze function");
}

void MMCU::dumpParametersNotify(ParameterElement&)
{
    const std::u16string key = m_process.getString(KEY::dumpParameters);
    if (key.empty())
        return;
    // A key that leads to no set dumps the whole tree. The recursion flag is read at this moment,
    // so it has to be set before the key.
    ParameterSet* set = m_root.getSubset(key);
    (set ? *set : m_root).dump(u"#ParameterDump#", m_process.getInteger(kDumpRecursive) != 0);
}

} // namespace tamlin
