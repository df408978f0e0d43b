#pragma once

#include <memory>
#include <string_view>

namespace tamlin {

class ContentInfo;
class ILibraryCapability;
class Module;
class ParameterSet;

/// A family of modules. It lives while any control unit does, and outlives its modules.
class ModuleLibrary
{
public:
    virtual ~ModuleLibrary() = default;

    /// A text that lives as long as the program.
    virtual const char16_t* libraryName() const = 0;
    /// Registers the library's formats with the module factory and declares its modules.
    virtual void announceModules(ILibraryCapability&) {}
    /// Null for a name that it did not announce.
    virtual std::unique_ptr<Module> createModule(std::u16string_view name, ParameterSet* parameters,
                                                 ContentInfo* contentIn,
                                                 ContentInfo* contentOut) = 0;
};

} // namespace tamlin
