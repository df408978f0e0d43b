/*
 * Presents a library as a parameter set that holds its modules as subsets.
 */
#include "tamlin/capabilities/librarycapability.h"

#include "tamlin/process/modulelibrary.h"

namespace tamlin {

LibraryCapability::LibraryCapability(std::unique_ptr<ModuleLibrary> library)
    : m_library(std::move(library))
{
    setHandle(KEY::identifier, const_cast<char16_t*>(m_library->libraryName()));
    setHandle(KEY::instance, m_library.get());
}

// Defined here because the header only forward-declares ModuleLibrary, and destroying the
// unique_ptr needs the complete type.
LibraryCapability::~LibraryCapability() = default;

ModuleCapability& LibraryCapability::createModuleCapability(const char16_t* name)
{
    return adopt(name, std::make_unique<ModuleCapability>(name));
}

std::vector<ModuleCapability*> LibraryCapability::modules()
{
    std::vector<ModuleCapability*> modules;
    for (ParameterSet* subset : subsets()) {
        // Subsets made by createSubset() need not be modules, so those are passed over.
        if (auto* module = dynamic_cast<ModuleCapability*>(subset))
            modules.push_back(module);
    }
    return modules;
}

} // namespace tamlin
