#pragma once

#include "tamlin/base/ilogger.h"
#include "tamlin/process/modulelibrary.h"

namespace tamlin {

/// The library of the modules for QuickTime movies. Without the movie toolbox they are known, but
/// cannot be created.
class QuickTimeModuleLibrary : public ModuleLibrary, public ILogger
{
public:
    QuickTimeModuleLibrary();

    const char16_t* libraryName() const override { return u"QuickTimeModuleLibrary"; }
    void announceModules(ILibraryCapability& library) override;
    std::unique_ptr<Module> createModule(std::u16string_view name, ParameterSet* parameters,
                                         ContentInfo* contentIn, ContentInfo* contentOut) override;

private:
    bool checkAvailability() const;

    bool m_isAvailable = false;
};

} // namespace tamlin
