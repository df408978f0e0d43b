#pragma once

#include "tamlin/parameters/keypath.h"

namespace tamlin {

/// A unit's entry in "global.MMCU". The module libraries are loaded while there is any.
class ModuleLibraryUse
{
public:
    explicit ModuleLibraryUse(void* unit);
    ModuleLibraryUse(const ModuleLibraryUse&) = delete;
    ModuleLibraryUse& operator=(const ModuleLibraryUse&) = delete;
    ~ModuleLibraryUse();

private:
    KeyPath m_entry;
};

} // namespace tamlin
