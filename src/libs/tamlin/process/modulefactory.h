#pragma once

#include "tamlin/capabilities/librarycapability.h"
#include "tamlin/process/imodulefactory.h"
#include "tamlin/process/modulelibrary.h"

#include <map>

namespace tamlin {

/// From an output video format to each input format that the built-in filter makes it from. The
/// filter's module capability holds a pointer to one as the handle KEY::CSCs.
using ColourConversionTable = std::multimap<FourCC, FourCC>;

/// The registry that all control units share as their subset "global": definitions, registered
/// formats, and the module libraries with their capabilities. It finds and creates modules.
class ModuleFactory : public IModuleFactory, public ILogger
{
public:
    /// On first use it imports the global section of the definition document.
    static ModuleFactory& instance();

    enum CpuFeature : std::uint32_t { kMmx = 1, kSse = 2, kSse2 = 4, k3DNow = 8 };
    /// The CpuFeature bits of the processor that runs the program.
    static std::uint32_t cpuFeatures();
    ParameterSet& get() override { return m_global; }

    bool registerDatatype(FourCC code, const char16_t* name) override;
    bool registerAudioFormat(FourCC code, const char16_t* name) override;
    bool registerVideoFormat(FourCC code, const char16_t* name) override;
    RegisteredFormat lookupFourCC(FourCC code) override;
    /// Empty for a code that is not registered.
    std::u16string fourccName(FourCC code);
    /// In the order of their registration.
    std::vector<FourCC> videoFormats();
    CallbackType registerCallbackType(const char16_t* description) override;

    /// Merges the global section of the definition document that the library holds.
    void importEmbedded();
    /// Merges a section of the definition document, such as "DirectShow.module", into `target`.
    bool importPath(ParameterSet& target, KeyView path);
    /// Merges a whole document into the top set `target`. False when the file cannot be opened.
    bool importFile(const std::u16string& path, ParameterSet& target);

    /// The subset "global.<library name>" that holds the library. Null for no library, or when
    /// one of its name is loaded.
    LibraryCapability* createLibraryCapability(std::unique_ptr<ModuleLibrary> library);
    /// The library "global.<name>", or else the library that holds the module `name`.
    LibraryCapability* findLibraryCapability(std::u16string_view name);
    /// The module library of findLibraryCapability(); null when there is none.
    ModuleLibrary* libraryInstance(std::u16string_view name);
    bool isLibraryLoaded(std::u16string_view name);
    /// Lets a library announce its modules, unless one of its name is loaded.
    void loadModuleLibrary(std::unique_ptr<ModuleLibrary> library);
    void unloadModuleLibraries();
    ModuleCapability* findModuleCapability(std::u16string_view name);
    ParameterSet* moduleConfigurationContext(std::u16string_view name);
    /// The module that a key in the capability tree belongs to; empty for any other key.
    KeyPath moduleNameOf(const KeyPath& key);

    /// The functions that fit, the best first.
    std::vector<ModuleFunction> collectFunctions(const FunctionQuery& query);
    /// The functions of all modules whose type bits agree with `mask`, the best first.
    std::vector<ModuleFunction> collectModuleFunctions(std::uint32_t mask);
    /// Records the function's formats in the module's `parameters`, as links to them.
    static void recordFunction(ParameterSet& parameters, const ModuleFunction& function);
    /// Records the module's best function of a kind in `parameters`.
    bool selectFunction(std::u16string_view moduleName, ParameterSet& parameters, KEY kind,
                        int processType);
    /// Whether the built-in filter converts between two video formats.
    bool checkColourConversion(FourCC from, FourCC to);

    /// Records the function in `parameters` and creates its module.
    std::unique_ptr<Module> createModule(const ModuleFunction& function, ParameterSet& parameters,
                                         ContentInfo* contentIn, ContentInfo* contentOut);
    /// Creates the module of the function that `parameters` records.
    std::unique_ptr<Module> createModule(ParameterSet& parameters, ContentInfo* contentIn,
                                         ContentInfo* contentOut);
    std::unique_ptr<Module> createModuleByName(std::u16string_view name, ParameterSet& parameters,
                                               ContentInfo* contentIn, ContentInfo* contentOut);

private:
    ModuleFactory();
    void describeProcessor();
    void registerStandardFormats();
    bool registerCode(KEY table, const char* what, FourCC code, const char16_t* name);
    std::vector<LibraryCapability*> libraries();
    std::vector<ModuleCapability*> modules();

    ParameterSet m_root;
    ParameterSet& m_global;
};

} // namespace tamlin
