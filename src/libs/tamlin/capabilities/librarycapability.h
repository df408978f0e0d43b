#pragma once

#include "tamlin/capabilities/ilibrarycapability.h"
#include "tamlin/capabilities/modulecapability.h"

namespace tamlin {

class ModuleLibrary;

/// The modules of one library: the subset "global.<library name>". It owns the library.
class LibraryCapability : public ILibraryCapability, public ParameterSet
{
public:
    explicit LibraryCapability(std::unique_ptr<ModuleLibrary> library);
    ~LibraryCapability() override;

    ModuleLibrary& library() const { return *m_library; }

    ModuleCapability& createModuleCapability(const char16_t* name) override;
    ParameterSet& createSubset(KeyView name) override { return ParameterSet::createSubset(name); }
    ParameterElement* getParameter(KeyView key, bool follow = true) override
    {
        return ParameterSet::getParameter(key, follow);
    }
    /// In the order of their names.
    std::vector<ModuleCapability*> modules();

private:
    std::unique_ptr<ModuleLibrary> m_library;
};

} // namespace tamlin
