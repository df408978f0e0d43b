#pragma once

#include "tamlin/capabilities/imodulecapability.h"

namespace tamlin {

/// The modules that one library announces.
class ILibraryCapability
{
public:
    /// `name` lives as long as the program, and is what ModuleLibrary::createModule is given.
    virtual IModuleCapability& createModuleCapability(const char16_t* name) = 0;
    /// Replaces any element of that name.
    virtual ParameterSet& createSubset(KeyView name) = 0;
    virtual ParameterElement* getParameter(KeyView key, bool follow = true) = 0;

protected:
    ~ILibraryCapability() = default;
};

} // namespace tamlin
