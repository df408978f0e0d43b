#pragma once

// The skins and colours that the program loads once and its windows share: the wizard's side
// picture, separator and bullets, the frame, and the theme's text colours.

#include "ostrel/controls/staticskins.h"
#include "ostrel/frame/windowbackground.h"
#include "ostrel/imaging/bitmaputil.h"

namespace glimmet {

class CSkins
{
public:
    /// The theme's colours by their string ids: the panels' text, the titles' text and the
    /// panels' background.
    static constexpr std::uint32_t kTextColour = 7000;
    static constexpr std::uint32_t kTitleColour = 7001;
    static constexpr std::uint32_t kBackgroundColour = 7002;

    /// Gives each skin its definition and reads the colours from the theme module.
    CSkins(const void* program, ostrel::ModuleHandle theme, bool rightToLeft);
    virtual ~CSkins();
    Q_DISABLE_COPY_MOVE(CSkins)

    /// Loads the side picture, separator and bullet skins and the frame's skin; the fourth
    /// picture is loaded by the window that uses it.
    void LoadSkins();

    ostrel::CZeltStaticBitmapSkin m_sidePicture;
    ostrel::CZeltStaticBitmapSkin m_separator;
    ostrel::CZeltStaticBitmapSkin m_bullet;
    ostrel::CZeltStaticBitmapSkin m_picture;
    ostrel::CZeltWindowBackgroundSkin m_frame;
    ostrel::COLORREF m_clrText = 0;
    ostrel::COLORREF m_clrTitle = 0;
    ostrel::COLORREF m_clrBackground = 0;
    bool m_bRTL = false;
};

} // namespace glimmet
