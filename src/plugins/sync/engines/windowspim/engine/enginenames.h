#pragma once

// What the two deliverables of this engine call themselves; everything else is shared.

#include "engineshell/enginedescriptor.h"

namespace windowspim {

struct EngineNames
{
    /// "VISTAPIM".
    const char16_t* engineKey;
    /// "VistaPIM": the word of the ProgID, the timings and the log titles.
    const char16_t* traceName;
    const char16_t* classIdTemplate;
    int descriptionString;
    /// "Vossa_VistaPIM".
    const char16_t* libraryName;
};

/// The descriptor of the engine under those names, with its own settings record.
engineshell::EngineDescriptor DescribeEngine(
    const EngineNames& names,
    std::unique_ptr<syncmodel::CBaseSetup> (*createSettings)(syncmodel::CSynchSetup* main));

} // namespace windowspim
