/*
 * Registers the functions of a module and picks out those that fit a query. The add methods file
 * each function in the subset of its kind and merge flag bits into the module's type word, which
 * is itself a parameter in the inherited set. A search runs the other way: collectFunctions takes
 * the subset of the wanted kind, and candidateFrom turns each fitting entry into a ModuleFunction
 * with its chosen formats. The resulting priority is the function's own plus a score for the input
 * and one for the output.
 */
#include "tamlin/capabilities/modulecapability.h"

#include "tamlin/immcu.h"

namespace tamlin {
namespace {

// An exact match on both sides adds 20000. A wildcard scores per kind, so a function that offers
// both audio and video on one side gets 2 * 5000 there, as much as an exact match.
constexpr int kExactScore = 10000;
constexpr int kWildcardScore = 5000;
// A priority at or below this takes a function out of the search altogether. It is compared before
// scores are added, so a good match cannot lift the function back in.
constexpr int kDisabledPriority = -1000;

bool servesProcess(std::uint32_t typeBits, int processType)
{
    // The process type is the index: 2 is SourceInfo and 3 is SourceAnalyze. Their bits stand in
    // the opposite order in the flag word, so a shift by the process type could not replace this
    // table.
    constexpr std::uint32_t bitOfType[] = {TypeBit::Playback, TypeBit::Convert, TypeBit::SourceInfo,
                                           TypeBit::SourceAnalyze, TypeBit::MetaOnly};
    if (processType == FunctionQuery::kAnyProcessType)
        return true;
    // The range check has to come before the lookup. A process type outside 0 to 4, other than
    // kAnyProcessType, is served by no module or function.
    return processType >= 0 && processType < std::ssize(bitOfType)
           && (typeBits & bitOfType[processType]) != 0;
}

/// Stores what was found for `code`, and returns `score` when that is the code itself.
int choose(ModuleFunction::Formats& formats, IFormatCapability* found, FourCC code, int score)
{
    formats.take(found);
    // A found format with a different code stays stored as the choice but scores 0, so the
    // function remains a candidate with a lower rank.
    return found && found->getFormat() == code ? score : 0;
}

int chooseInputs(FunctionCapability& function, const FunctionQuery& query,
                 ModuleFunction::Formats& inputs)
{
    const auto offer = [&](FourCC code, int score) {
        return choose(inputs, function.findInput(code), code, score);
    };
    if (query.input != TAMLIN_FOURCC_ANY)
        return offer(query.input, kExactScore);
    // An unknown input still counts as a full match for a decompose function that lists the
    // wildcard data type; the matching case in chooseOutputs gives only the wildcard score.
    if (query.kind == KEY::decomposeFunction)
        return offer(TAMLIN_FOURCC_DATATYPE_ANY, kExactScore);
    // Both kinds are tried, so one function can end up with an audio and a video input. With audio
    // alone the sum is 5000, with both it is 10000.
    return offer(kAnyAudioFormat, kWildcardScore) + offer(kAnyVideoFormat, kWildcardScore);
}

int chooseOutputs(FunctionCapability& function, const FunctionQuery& query,
                  ModuleFunction::Formats& outputs)
{
    const auto offer = [&](FourCC code, int score) {
        return choose(outputs, function.findOutput(code), code, score);
    };
    if (query.output != TAMLIN_FOURCC_ANY)
        return offer(query.output, kExactScore);
    if (query.kind == KEY::composeFunction)
        return offer(TAMLIN_FOURCC_DATATYPE_ANY, kWildcardScore);
    return offer(kAnyAudioFormat, kWildcardScore) + offer(kAnyVideoFormat, kWildcardScore);
}

std::optional<ModuleFunction> candidateFrom(FunctionCapability& function,
                                            const FunctionQuery& query)
{
    // One rejected code, on either side, rules the function out whatever its other formats are.
    if (function.getPriority() <= kDisabledPriority
        || !servesProcess(function.getTypeBits(), query.processType)
        || function.isRejected(query.input) || function.isRejected(query.output))
        return std::nullopt;

    ModuleFunction candidate;
    candidate.identity = function.key();
    // The two calls also fill candidate.inputs and candidate.outputs, so the test for empty
    // formats can only follow them. For a function of priority 10 with an exact input and a
    // wildcard audio output this gives 10 + 10000 + 5000 = 15010.
    candidate.priority = function.getPriority() + chooseInputs(function, query, candidate.inputs)
                         + chooseOutputs(function, query, candidate.outputs);
    if (candidate.inputs.empty() || candidate.outputs.empty())
        return std::nullopt;
    return candidate;
}

} // namespace

ModuleCapability::ModuleCapability(const char16_t* name)
    : m_name(name)
{
    // The handle and m_name both keep the caller's pointer, not a copy of the text. The cast only
    // drops the const that a void* handle cannot carry.
    setHandle(KEY::identifier, const_cast<char16_t*>(name));
}

FunctionCapability& ModuleCapability::addFunction(KEY kind, std::uint32_t bits)
{
    // The module's word is extended first and then handed to the function whole, including bits
    // from earlier calls. Process type bits therefore belong on the module before its functions
    // are added, because candidateFrom tests the function's own word as well.
    setTypeBits(bits);
    FunctionCapability& function = FunctionCapability::createIn(ensureSubset(kind));
    function.setTypeBits(getTypeBits());
    return function;
}

FunctionCapability& ModuleCapability::addDecomposeFunction(FourCC input)
{
    FunctionCapability& function = addFunction(KEY::decomposeFunction, TypeBit::Decomposes);
    function.addInput(input);
    return function;
}

FunctionCapability& ModuleCapability::addDecodeFunction()
{
    return addFunction(KEY::decodeFunction, TypeBit::Filters);
}

FunctionCapability& ModuleCapability::addFilterFunction()
{
    return addFunction(KEY::filterFunction, TypeBit::Filters);
}

FunctionCapability& ModuleCapability::addEncodeFunction()
{
    return addFunction(KEY::encodeFunction, TypeBit::Filters);
}

FunctionCapability& ModuleCapability::addComposeFunction(FourCC output)
{
    FunctionCapability& function = addFunction(KEY::composeFunction, TypeBit::Composes);
    function.addOutput(output);
    return function;
}

FunctionCapability& ModuleCapability::addPlaybackFunction()
{
    // The function composes, yet it is filed under its own kind, so a query for
    // KEY::composeFunction does not come across it. The two wildcard outputs let it match a query
    // that leaves the output open.
    FunctionCapability& function = addFunction(KEY::playbackFunction, TypeBit::Composes);
    function.addOutput(kAnyAudioFormat);
    function.addOutput(kAnyVideoFormat);
    return function;
}

std::uint32_t ModuleCapability::getTypeBits()
{
    return static_cast<std::uint32_t>(getInteger(KEY::type));
}

void ModuleCapability::setTypeBits(std::uint32_t bits)
{
    // Bits accumulate over calls; clearTypeBits is the way to take one away.
    addParameter(KEY::type, ParameterElement(getTypeBits() | bits));
}

void ModuleCapability::clearTypeBits(std::uint32_t bits)
{
    addParameter(KEY::type, ParameterElement(getTypeBits() & ~bits));
}

void ModuleCapability::addPairingModule(const char16_t* name)
{
    if (!name)
        return;
    setTypeBits(TypeBit::HasPairingModules);
    ensureSubset(u"pairingModules").addListElement(ParameterElement(name), name);
}

ParameterSet* ModuleCapability::getConfigurationContext(int call, const char16_t* relationKey,
                                                        int enable)
{
    ParameterSet& contexts = ensureSubset(KEY::configurationContext);
    if (call == IMMCU::INTERFACE_CALL_OPEN)
        return &contexts.createSubset(KEY::open);
    // A context for setting parameters needs a relation key and a nonzero `enable`. Callers must
    // expect null for every other combination except the open call.
    if (call != IMMCU::INTERFACE_CALL_SETPARAMETERS || !relationKey || enable == 0)
        return nullptr;

    ParameterSet& context = contexts.createSubset();
    context.setDescription(u"configurationContext/setParameters");
    context.setRelation(ParameterElement::FIXED_RELATION, relationKey);
    return &context;
}

void ModuleCapability::collectFunctions(const FunctionQuery& query,
                                        std::vector<ModuleFunction>& results)
{
    ParameterSet* functions = findSubset(query.kind);
    if (!functions || !servesProcess(getTypeBits(), query.processType))
        return;
    const bool inputIsUnknown =
        query.input == TAMLIN_FOURCC_ANY || query.input == TAMLIN_FOURCC_DATATYPE_ANY;
    // Such a module is passed over only when a definite process type is asked for; a query with
    // kAnyProcessType still finds it without a known input.
    if (query.processType != FunctionQuery::kAnyProcessType && inputIsUnknown
        && (getTypeBits() & TypeBit::NeedsKnownInput))
        return;

    for (ParameterSet* entry : functions->subsets()) {
        // Entries that are not function capabilities give a null pointer here and are skipped.
        // Results follow the order of the subset, not that of their priority.
        auto* function = dynamic_cast<FunctionCapability*>(entry);
        if (auto candidate = function ? candidateFrom(*function, query) : std::nullopt)
            results.push_back(std::move(*candidate));
    }
}

} // namespace tamlin
