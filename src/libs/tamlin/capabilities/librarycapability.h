#pragma once

#include "tamlin/capabilities/modulecapability.h"

namespace tamlin {

class ModuleLibrary;

/// The modules of one library: the subset "global.<library name>". It owns the library.
class LibraryCapability : public ParameterSet
{
public:
    explicit LibraryCapability(std::unique_ptr<ModuleLibrary> library);
    ~LibraryCapability() override;

    ModuleLibrary& library() const { return *m_library; }

    /// `name` lives as long as the program, and is what ModuleLibrary::createModule is given.
    ModuleCapability& createModuleCapability(const char16_t* name);
    /// In the order of their names.
    std::vector<ModuleCapability*> modules();

private:
    std::unique_ptr<ModuleLibrary> m_library;
};

} // namespace tamlin
