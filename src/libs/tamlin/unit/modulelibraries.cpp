#include "tamlin/unit/modulelibraries.h"

#include "tamlin/builtin/kavrelmodulelibrary.h"
#include "tamlin/cd/wincdamodulelibrary.h"
#include "tamlin/graph/directxmodule.h"
#include "tamlin/movie/quicktimemodulelibrary.h"
#include "tamlin/process/modulefactory.h"

namespace tamlin {
namespace {

std::mutex usersMutex;
int userCount = 0;

void loadModuleLibraries(ModuleFactory& factory)
{
    factory.loadModuleLibrary(std::make_unique<DirectXModule>());
    factory.loadModuleLibrary(std::make_unique<KavrelModuleLibrary>());
    factory.loadModuleLibrary(std::make_unique<WinCDAModuleLibrary>());
    factory.loadModuleLibrary(std::make_unique<QuickTimeModuleLibrary>());
}

} // namespace

ModuleLibraryUse::ModuleLibraryUse(void* unit)
{
    const std::lock_guard lock(usersMutex);
    ModuleFactory& factory = ModuleFactory::instance();
    if (userCount == 0) {
        try {
            loadModuleLibraries(factory);
        } catch (...) {
            factory.unloadModuleLibraries();
            throw;
        }
    }
    m_entry = factory.get().ensureSubset(KEY::MMCU).addListElement(ParameterElement(unit)).last();
    ++userCount;
}

ModuleLibraryUse::~ModuleLibraryUse()
{
    const std::lock_guard lock(usersMutex);
    ModuleFactory& factory = ModuleFactory::instance();
    factory.get().ensureSubset(KEY::MMCU).removeParameter(m_entry);
    if (--userCount == 0)
        factory.unloadModuleLibraries();
}

} // namespace tamlin
