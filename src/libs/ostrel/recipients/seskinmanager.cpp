#include "ostrel/recipients/seskinmanager.h"

#include "ostrel/core/zeltlib.h"
#include "ostrel/frame/windowbackground.h"

namespace ostrel {

CSeSkinManager::CSeSkinManager() = default;

CSeSkinManager::~CSeSkinManager()
{
    if (m_frameSkin)
        m_frameSkin->Unload();
}

int CSeSkinManager::Initialize(ModuleHandle library)
{
    const ModuleHandle previous = CZeltLib::m_hInstRes;
    CZeltLib::m_hInstRes = library;
    if (m_frameSkin)
        m_frameSkin->Unload();
    // The skin takes the default definition and loads its pictures as it is made.
    m_frameSkin = std::make_unique<CZeltWindowBackgroundSkin>();
    CZeltLib::m_hInstRes = previous;
    return 1;
}

} // namespace ostrel
