/*
 * Keeps one parameter tree for the whole program, whose subset m_global holds the registered
 * format codes, the processor's features and the loaded module libraries, and answers lookups by
 * searching that tree. The constructor enters definitions, processor data and standard formats
 * first and merges the embedded document last. A library enters through loadModuleLibrary(), which
 * adopts it into the tree and then lets it announce its modules; searches for modules walk
 * libraries() and modules(). To make a module, a ModuleFunction is chosen by priority, its formats
 * are recorded as links in the module's parameters, and the library that holds the module creates
 * it.
 */
#include "tamlin/process/modulefactory.h"

#include "tamlin/definitions/constants.h"
#include "tamlin/definitions/xmlimporter.h"
#include "tamlin/process/module.h"

#include <cpuid.h>

#include <algorithm>

namespace tamlin {
namespace {

// In the three format tables `name` is stored as the description of the code; in kFileExtensions
// it is the key under which the code is stored.
struct NamedCode
{
    FourCC code;
    const char16_t* name;
};

constexpr NamedCode kDataTypes[] = {
    {TAMLIN_FOURCC_DATATYPE_ANY, u"Any DataType"}, {TAMLIN_FOURCC_DATATYPE_AVI, u"AVI"},
    {TAMLIN_FOURCC_DATATYPE_ASF, u"ASF"},          {TAMLIN_FOURCC_DATATYPE_MPEG, u"MPEG"},
    {TAMLIN_FOURCC_DATATYPE_QT, u"Quicktime"},     {TAMLIN_FOURCC_DATATYPE_3GPP, u"3GPP"},
    {TAMLIN_FOURCC_DATATYPE_MP3, u"MP3"},          {TAMLIN_FOURCC_DATATYPE_CDA, u"CD Audio"},
    {TAMLIN_FOURCC_METADATA, u"Metadata"},         {TAMLIN_FOURCC_INFORMATION, u"Information"},
};

// Rows are registered in this order, and videoFormats() reports that order, so moving a row
// changes what its callers see first. The wildcard row is an entry like the others and is returned
// too.
constexpr NamedCode kVideoFormats[] = {
    {kAnyVideoFormat, u"Any video format"}, {TAMLIN_FOURCC_UYVY, u"UYVY"},
    {TAMLIN_FOURCC_YV12, u"YV12"},          {TAMLIN_FOURCC_I420, u"I420"},
    {TAMLIN_FOURCC_YUY2, u"YUY2"},          {TAMLIN_FOURCC_IYUV, u"IYUV"},
    {TAMLIN_FOURCC_RGB24, u"RGB24"},        {TAMLIN_FOURCC_BGR24, u"BGR24"},
    {TAMLIN_FOURCC_XRGB, u"XRGB"},          {TAMLIN_FOURCC_XBGR, u"XBGR"},
    {TAMLIN_FOURCC_RGBA, u"RGBA"},          {TAMLIN_FOURCC_BGRA, u"BGRA"},
    {TAMLIN_FOURCC_RGB565, u"RGB565"},      {TAMLIN_FOURCC_BGR565, u"BGR565"},
    {TAMLIN_FOURCC_RGB555, u"RGB555"},      {TAMLIN_FOURCC_BGR555, u"BGR555"},
};

constexpr NamedCode kAudioFormats[] = {
    {kAnyAudioFormat, u"Any audio format"},
    {TAMLIN_FOURCC_WAVE_PCM, u"PCM Audio"},
};

// The extension is the key here, so a code may appear in several rows: "mp4" and "m4a" both lead
// to TAMLIN_FOURCC_DATATYPE_MP4.
constexpr NamedCode kFileExtensions[] = {
    {TAMLIN_FOURCC_DATATYPE_MP4, u"mp4"},  {TAMLIN_FOURCC_DATATYPE_MP4, u"m4a"},
    {TAMLIN_FOURCC_DATATYPE_3GP, u"3gp"},  {TAMLIN_FOURCC_DATATYPE_3GP, u"3g2"},
    {TAMLIN_FOURCC_DATATYPE_ADTS, u"aac"}, {TAMLIN_FOURCC_DATATYPE_AMR, u"amr"},
    {TAMLIN_FOURCC_DATATYPE_AMR, u"awb"},
};

// This names a module, not a library: checkColourConversion() passes it to findModuleCapability(),
// which finds it only while the library that holds it is loaded.
constexpr const char16_t* kBuiltInFilter = u"KavrelFilter";

bool processorHas(unsigned leaf, unsigned featureBit)
{
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    // __get_cpuid() returns 0 for a leaf above the highest that the processor supports, so an old
    // processor reports the feature as absent. Only EDX is tested; a feature flagged in another
    // register needs a different probe.
    return __get_cpuid(leaf, &eax, &ebx, &ecx, &edx) && (edx & featureBit) != 0;
}

// The sort is stable, so functions of equal priority stay in the order in which the modules were
// searched. Callers that take front() therefore get the same function on every run with the same
// module order.
std::vector<ModuleFunction> bestFirst(std::vector<ModuleFunction> functions)
{
    std::ranges::stable_sort(functions, std::greater(), &ModuleFunction::priority);
    return functions;
}

// The three groups of bits follow different rules: function and process types need one common bit,
// connection bits must be equal. With mask 0x021, type bits 0x023 pass the first two tests (common
// 0x001, both 0x020), while 0x033 fails because the connection bits differ by 0x010. A mask
// without function bits or without process bits matches nothing.
bool agreesWithMask(std::uint32_t typeBits, std::uint32_t mask)
{
    constexpr std::uint32_t functionBits = 0xF;
    constexpr std::uint32_t connectionBits = 0xFF0;
    return (mask & typeBits & functionBits) != 0 && ((mask ^ typeBits) & connectionBits) == 0
           && (mask & typeBits & TypeBit::AllProcessTypes) != 0;
}

} // namespace

// m_global refers into m_root, so m_root must stay declared before it in the class. The order of
// the body matters as well: the constants, processor data and standard formats are already in
// m_global when importEmbedded() merges the document into it.
ModuleFactory::ModuleFactory()
    : ILogger("ModuleFactory")
    , m_global(m_root.createSubset(KEY::global))
{
    m_global.createSubset(KEY::MMCU);
    addConstants(m_global.createSubset(KEY::definitions));
    describeProcessor();
    registerStandardFormats();

    ParameterSet& extensions = m_global.createSubset(u"fileExtensionMap");
    for (const auto& [code, extension] : kFileExtensions)
        extensions.addParameter(extension, ParameterElement(code));

    importEmbedded();
}

void ModuleFactory::importEmbedded()
{
    importPath(m_global, KEY::global);
}

// The initialization of the static runs the constructor once, even when several threads arrive
// together. Nothing that the constructor calls may come back here, since entering the
// initialization again is undefined; the importers are therefore handed the factory itself.
ModuleFactory& ModuleFactory::instance()
{
    // Never destroyed: a client may still have a unit when the process exits.
    static ModuleFactory& factory = *new ModuleFactory;
    return factory;
}

std::uint32_t ModuleFactory::cpuFeatures()
{
    // Each row is a CPUID leaf, the EDX bit to test in it and the feature to report. 3DNow! sits
    // in the extended leaf 0x80000001, which has its own upper limit, so its probe can fail while
    // the others succeed.
    const struct
    {
        unsigned leaf;
        unsigned bit;
        CpuFeature feature;
    } probes[] = {
        {1, bit_MMX, kMmx},
        {1, bit_SSE, kSse},
        {1, bit_SSE2, kSse2},
        {0x80000001, bit_3DNOW, k3DNow},
    };
    std::uint32_t features = 0;
    for (const auto& probe : probes) {
        if (processorHas(probe.leaf, probe.bit))
            features |= probe.feature;
    }
    return features;
}

// Each feature is stored as 1 or 0, so an absent feature has an explicit entry instead of a
// missing key.
void ModuleFactory::describeProcessor()
{
    const std::uint32_t features = cpuFeatures();
    ParameterSet& environment = m_global.createSubset(KEY::environment);
    environment.addInteger(u"MMX", (features & kMmx) != 0);
    environment.addInteger(u"SSE", (features & kSse) != 0);
    environment.addInteger(u"SSE2", (features & kSse2) != 0);
    environment.addInteger(u"3DNOW", (features & k3DNow) != 0);
}

void ModuleFactory::registerStandardFormats()
{
    for (const auto& [code, name] : kDataTypes)
        registerDatatype(code, name);
    for (const auto& [code, name] : kVideoFormats)
        registerVideoFormat(code, name);
    for (const auto& [code, name] : kAudioFormats)
        registerAudioFormat(code, name);
}

bool ModuleFactory::registerDatatype(FourCC code, const char16_t* name)
{
    return registerCode(KEY::dataTypes, "Datatype", code, name);
}

bool ModuleFactory::registerAudioFormat(FourCC code, const char16_t* name)
{
    return registerCode(KEY::audioFormats, "AudioFormat", code, name);
}

bool ModuleFactory::registerVideoFormat(FourCC code, const char16_t* name)
{
    return registerCode(KEY::videoFormats, "VideoFormat", code, name);
}

// The first registration of a code wins: a later one under another name leaves the table as it is
// and logs a warning with the existing key. The lock spans both the search and the insertion, so
// two threads cannot both find the code absent and add it twice.
bool ModuleFactory::registerCode(KEY table, const char* what, FourCC code, const char16_t* name)
{
    const auto guard = ParameterSet::lock();
    ParameterSet& codes = m_global.ensureSubset(table);
    // lookupFourCC() searches with the same signed cast. Both must keep it, or codes with the top
    // bit set would be compared in different forms.
    const std::u16string existing = codes.findKeyByValue(static_cast<std::int32_t>(code));
    if (existing.empty())
        codes.addListParameter(ParameterElement(code), name);
    else
        log(kLogWarning, "%s '%s' already registered as '%s'", what, name,
            codes.keyPathOf(existing));
    return !existing.empty();
}

// The tables are searched in the order data types, audio, video, and the first hit decides the
// class, so a code registered in two tables is reported from the earlier one. An unknown code
// gives a default RegisteredFormat.
ModuleFactory::RegisteredFormat ModuleFactory::lookupFourCC(FourCC code)
{
    constexpr std::pair<KEY, FormatClass> tables[] = {{KEY::dataTypes, FormatClass::DataType},
                                                      {KEY::audioFormats, FormatClass::Audio},
                                                      {KEY::videoFormats, FormatClass::Video}};
    for (const auto& [table, formatClass] : tables) {
        const ParameterSet& codes = m_global.requireSubset(table);
        const std::u16string name = codes.findKeyByValue(static_cast<std::int32_t>(code));
        if (!name.empty())
            return {formatClass, codes.keyPathOf(name)};
    }
    return {};
}

std::u16string ModuleFactory::fourccName(FourCC code)
{
    // The lock covers the lookup and the reading of the entry. The text is copied into the
    // returned string before the guard is released, so the result doesn't depend on the entry
    // afterwards.
    const auto guard = ParameterSet::lock();
    const ParameterElement* entry = m_root.getParameter(lookupFourCC(code).key);
    return std::u16string(textOrEmpty(entry ? entry->getDescription() : nullptr));
}

std::vector<FourCC> ModuleFactory::videoFormats()
{
    ParameterSet& codes = m_global.requireSubset(KEY::videoFormats);
    std::vector<FourCC> formats;
    for (const std::u16string& name : codes.names())
        formats.push_back(static_cast<FourCC>(codes.getInteger(name)));
    return formats;
}

// A description identifies a callback type: registering the same text again returns the existing
// entry. The table must already exist in m_global; without it the error is logged and an empty
// CallbackType comes back.
ModuleFactory::CallbackType ModuleFactory::registerCallbackType(const char16_t* description)
{
    const auto guard = ParameterSet::lock();
    ParameterSet* types = m_global.findSubset(KEY::callbackTypes);
    if (!types) {
        log(kLogError, "missing defined callbackTypes");
        return {};
    }

    CallbackType type;
    // There is no early exit, so if two entries carry the same description the last one is used.
    for (const std::u16string& name : types->names()) {
        const ParameterElement* entry = types->getParameter(name, false);
        if (entry && textOrEmpty(entry->getDescription()) == description)
            type.typeKey = types->keyPathOf(name);
    }
    if (type.typeKey.empty()) {
        // New types are numbered one above the highest value in the table: after 1, 2 and 5 comes
        // 6, and an empty table starts at 1. Gaps are not filled.
        const auto next = static_cast<std::uint32_t>(types->maxInteger().value_or(0)) + 1;
        type.typeKey = types->addListElement(ParameterElement(next), description);
    }
    type.value = m_root.getInteger(type.typeKey);
    // The interface key is derived from the last part of the type key alone: a type key ending in
    // "x" yields a key ending in "x_interface" under "process.callback".
    type.interfaceKey = KeyPath(u"process.callback") + (type.typeKey.last().text() + u"_interface");
    return type;
}

bool ModuleFactory::importPath(ParameterSet& target, KeyView path)
{
    // The importer works on the root of the target's own tree, so a section can be merged into a
    // tree other than this factory's.
    XMLImporter importer(*this, target.root());
    importer.loadResource();
    importer.import(path);
    return importer.mergeInto(target, path);
}

bool ModuleFactory::importFile(const std::u16string& path, ParameterSet& target)
{
    XMLImporter importer(*this, m_root);
    if (!importer.openFile(path))
        return false;
    // The target's own key path selects the section of the document to read, so the file must use
    // the same path for it as the tree does. Unlike importPath(), the importer here always works
    // on m_root.
    const KeyPath section = target.keyPathOf({});
    importer.import(section);
    importer.mergeInto(target, section);
    return true;
}

LibraryCapability* ModuleFactory::createLibraryCapability(std::unique_ptr<ModuleLibrary> library)
{
    if (!library)
        return nullptr;
    // The name is fetched before the library is moved away below. The pointer stays valid because
    // a library name must live as long as the program.
    const char16_t* name = library->libraryName();
    // An override file may have left plain settings under the name of a library that was unloaded.
    if (isLibraryLoaded(name))
        return nullptr;
    return &m_global.adopt(name, std::make_unique<LibraryCapability>(std::move(library)));
}

LibraryCapability* ModuleFactory::findLibraryCapability(std::u16string_view name)
{
    // m_global also holds plain settings, so a subset of the right name counts only if the cast
    // succeeds. Otherwise the name is tried as a module name, and the parent of that module is the
    // library.
    if (auto* library = dynamic_cast<LibraryCapability*>(m_global.findSubset(name)))
        return library;
    ModuleCapability* module = findModuleCapability(name);
    return module ? dynamic_cast<LibraryCapability*>(module->parent()) : nullptr;
}

ModuleLibrary* ModuleFactory::libraryInstance(std::u16string_view name)
{
    LibraryCapability* capability = findLibraryCapability(name);
    return capability ? &capability->library() : nullptr;
}

// The name of a module in a loaded library also gives true, because the lookup falls back from
// library names to module names.
bool ModuleFactory::isLibraryLoaded(std::u16string_view name)
{
    return libraryInstance(name) != nullptr;
}

// The library is adopted before it announces anything, because its modules are declared into the
// capability that adoption creates. A refused library is destroyed without announcing its modules.
void ModuleFactory::loadModuleLibrary(std::unique_ptr<ModuleLibrary> library)
{
    if (LibraryCapability* capability = createLibraryCapability(std::move(library)))
        capability->library().announceModules(*capability);
}

void ModuleFactory::unloadModuleLibraries()
{
    // libraries() returns a separate list, so removing a library from m_global doesn't disturb
    // this loop.
    for (LibraryCapability* library : libraries())
        library->removeFromParent();
}

std::vector<LibraryCapability*> ModuleFactory::libraries()
{
    std::vector<LibraryCapability*> libraries;
    for (ParameterSet* subset : m_global.subsets()) {
        auto* library = dynamic_cast<LibraryCapability*>(subset);
        // A library is listed once even if subsets() yields it repeatedly; otherwise modules()
        // would repeat its modules and the function searches would return duplicates.
        if (library && std::ranges::count(libraries, library) == 0)
            libraries.push_back(library);
    }
    return libraries;
}

std::vector<ModuleCapability*> ModuleFactory::modules()
{
    std::vector<ModuleCapability*> modules;
    for (LibraryCapability* library : libraries())
        std::ranges::copy(library->modules(), std::back_inserter(modules));
    return modules;
}

// The search runs library by library, so if two libraries hold a module of the same name, the one
// listed first by libraries() is found.
ModuleCapability* ModuleFactory::findModuleCapability(std::u16string_view name)
{
    for (ModuleCapability* module : modules()) {
        if (module->getName() == name)
            return module;
    }
    return nullptr;
}

ParameterSet* ModuleFactory::moduleConfigurationContext(std::u16string_view name)
{
    ModuleCapability* module = findModuleCapability(name);
    return module ? module->findSubset(KeyPath(KEY::configurationContext) + KEY::firstListItem)
                  : nullptr;
}

KeyPath ModuleFactory::moduleNameOf(const KeyPath& key)
{
    // Keys have the form global, library, module and so on, so part 2, counted from 0, is the
    // module. A key that leads to no subset gives an empty path.
    return m_root.getSubset(key) ? key.component(2) : KeyPath();
}

std::vector<ModuleFunction> ModuleFactory::collectFunctions(const FunctionQuery& query)
{
    std::vector<ModuleFunction> functions;
    for (ModuleCapability* module : modules())
        module->collectFunctions(query, functions);
    return bestFirst(std::move(functions));
}

// The mask selects whole modules; a module that agrees contributes its functions of all four
// kinds, whichever function bit matched.
std::vector<ModuleFunction> ModuleFactory::collectModuleFunctions(std::uint32_t mask)
{
    std::vector<ModuleFunction> functions;
    for (ModuleCapability* module : modules()) {
        if (!agreesWithMask(module->getTypeBits(), mask))
            continue;
        for (const KEY kind : {KEY::decomposeFunction, KEY::composeFunction, KEY::filterFunction,
                               KEY::playbackFunction})
            module->collectFunctions({.kind = kind}, functions);
    }
    return bestFirst(std::move(functions));
}

// When the module is unknown or has no function of this kind and process type, `parameters` stays
// untouched and the result is false.
bool ModuleFactory::selectFunction(std::u16string_view moduleName, ParameterSet& parameters,
                                   KEY kind, int processType)
{
    std::vector<ModuleFunction> functions;
    if (ModuleCapability* module = findModuleCapability(moduleName))
        module->collectFunctions({.kind = kind, .processType = processType}, functions);
    if (functions.empty())
        return false;
    recordFunction(parameters, bestFirst(std::move(functions)).front());
    return true;
}

bool ModuleFactory::checkColourConversion(FourCC from, FourCC to)
{
    ModuleCapability* filter = findModuleCapability(kBuiltInFilter);
    const auto* table =
        static_cast<const ColourConversionTable*>(filter ? filter->getHandle(KEY::CSCs) : nullptr);
    if (!table)
        return false;

    // The table is keyed by the output format, so the search starts from `to` and looks for `from`
    // among its rows. With rows RGB24 from YV12 and RGB24 from I420, a conversion from I420 to
    // RGB24 is found in the second row; the reverse needs a row of its own.
    const auto [first, last] = table->equal_range(to);
    const bool found =
        std::any_of(first, last, [&](const auto& row) { return row.second == from; });
    log(kLogInfo, "#I# Filter : %s -> %s : %s", fourCCText(from), fourCCText(to),
        found ? formatText("yes (%s)", kBuiltInFilter) : u"no");
    return found;
}

void ModuleFactory::recordFunction(ParameterSet& parameters, const ModuleFunction& function)
{
    const auto guard = ParameterSet::lock();
    ParameterSet& links = parameters.ensureSubset(ModuleFunction::recordName(parameters));
    const ModuleFunction::Formats& inputs = function.inputs;
    const ModuleFunction::Formats& outputs = function.outputs;
    // A function may leave some of these six formats null, and those get no link. The links refer
    // to the formats in the capability tree by key, so no format data is copied.
    for (const IFormatCapability* format : {inputs.dataType, inputs.audio, inputs.video,
                                            outputs.dataType, outputs.audio, outputs.video}) {
        if (format)
            links.addSymlink(format->key(), {}).addFlags(ParameterElement::INACTIVE);
    }
}

std::unique_ptr<Module> ModuleFactory::createModule(const ModuleFunction& function,
                                                    ParameterSet& parameters,
                                                    ContentInfo* contentIn, ContentInfo* contentOut)
{
    const ModuleCapability* module = function.moduleCapability();
    if (!module) {
        log(kLogError, "ModuleFunction not identified");
        return nullptr;
    }
    // The formats must be recorded before the module is created, because the library receives the
    // same `parameters` and can read them while it builds the module.
    recordFunction(parameters, function);
    return createModuleByName(module->getName(), parameters, contentIn, contentOut);
}

// This is the counterpart to recordFunction(): the function is rebuilt from what `parameters`
// already holds, for example after selectFunction(), and nothing is recorded again. The result is
// null if no module can be derived from it.
std::unique_ptr<Module> ModuleFactory::createModule(ParameterSet& parameters,
                                                    ContentInfo* contentIn, ContentInfo* contentOut)
{
    const ModuleCapability* module = ModuleFunction(parameters).moduleCapability();
    return module ? createModuleByName(module->getName(), parameters, contentIn, contentOut)
                  : nullptr;
}

// The module must be announced and its library loaded, or the result is null. The library is asked
// with the name stored in the capability, not with the caller's text.
std::unique_ptr<Module> ModuleFactory::createModuleByName(std::u16string_view name,
                                                          ParameterSet& parameters,
                                                          ContentInfo* contentIn,
                                                          ContentInfo* contentOut)
{
    const ModuleCapability* module = findModuleCapability(name);
    ModuleLibrary* library = libraryInstance(name);
    return module && library
               ? library->createModule(module->getName(), &parameters, contentIn, contentOut)
               : nullptr;
}

} // namespace tamlin
