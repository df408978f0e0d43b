/*
 * Declares the library through which the engine lists and creates its built-in modules, with the
 * data that both steps share.
 */
#pragma once

#include "tamlin/process/modulefactory.h"

namespace tamlin {

/// The engine's own modules: KavrelSource, KavrelFilter, KavrelAnalyzer and KavrelPreviewer.
class KavrelModuleLibrary final : public ModuleLibrary
{
public:
    const char16_t* libraryName() const override { return u"KavrelModuleLibrary"; }
    void announceModules(ILibraryCapability& library) override;
    std::unique_ptr<Module> createModule(std::u16string_view name, ParameterSet* parameters,
                                         ContentInfo* contentIn, ContentInfo* contentOut) override;

private:
    void announceFilter(ILibraryCapability& library);
    void announcePreviewer(ILibraryCapability& library);

    // The filter's capability keeps a pointer to this table, so it must outlive that capability.
    ColourConversionTable m_colourConversions;
    // Set while announcing, then passed to each previewer that is created.
    ModuleFactory::CallbackType m_previewerCallback;
};

} // namespace tamlin
