#include "glimmet/services/skins.h"

#include "ostrel/core/themeresources.h"

namespace glimmet {

CSkins::CSkins(const void*, ostrel::ModuleHandle theme, bool rightToLeft)
    : m_clrText(HarvaneLoadColor(theme, kTextColour))
    , m_clrTitle(HarvaneLoadColor(theme, kTitleColour))
    , m_clrBackground(HarvaneLoadColor(theme, kBackgroundColour))
    , m_bRTL(rightToLeft)
{
    m_sidePicture.SetSkinDef({126, 0, 0});
    m_separator.SetSkinDef({155, 1, 0});
    m_bullet.SetSkinDef({515, 0, 0});
    m_picture.SetSkinDef({114, 0, 0});
}

CSkins::~CSkins() = default;

void CSkins::LoadSkins()
{
    m_sidePicture.Load();
    m_separator.Load();
    m_bullet.Load();
    m_frame.Load();
}

} // namespace glimmet
