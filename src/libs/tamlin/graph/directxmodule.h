/*
 * Declares the library object through which the engine learns of the filter graph modules and then
 * obtains instances of them by name.
 */
#pragma once

#include "tamlin/base/ilogger.h"
#include "tamlin/process/modulelibrary.h"

namespace tamlin {

/// The library of the modules that work on filter graphs.
class DirectXModule : public ModuleLibrary, public ILogger
{
public:
    DirectXModule();

    // Points to a literal, so the result stays valid independently of the object.
    const char16_t* libraryName() const override { return u"DirectXModuleLibrary"; }
    void announceModules(ILibraryCapability& library) override;
    std::unique_ptr<Module> createModule(std::u16string_view name, ParameterSet* parameters,
                                         ContentInfo* contentIn, ContentInfo* contentOut) override;

private:
    void describeEnvironment(ParameterSet& info) const;
};

} // namespace tamlin
