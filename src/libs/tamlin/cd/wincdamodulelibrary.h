#pragma once

#include "tamlin/base/ilogger.h"
#include "tamlin/process/modulelibrary.h"

namespace tamlin {

/// Offers the CD audio source, on a machine with a CD drive. Clients find the drives in its subset
/// "cd-drives".
class WinCDAModuleLibrary : public ModuleLibrary, public ILogger
{
public:
    WinCDAModuleLibrary();

    const char16_t* libraryName() const override { return u"WinCDAModuleLibrary"; }
    void announceModules(ILibraryCapability& library) override;
    std::unique_ptr<Module> createModule(std::u16string_view name, ParameterSet* parameters,
                                         ContentInfo* contentIn, ContentInfo* contentOut) override;
};

} // namespace tamlin
