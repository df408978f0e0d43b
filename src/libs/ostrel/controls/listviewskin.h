#pragma once

#include "ostrel/imaging/bitmaputil.h"
#include "ostrel/skin/baseskin.h"

#include <QFont>
#include <QRgb>

#include <optional>

namespace ostrel {

class CZeltListViewCtrl;

/// Colours are ARGB.
struct CZeltListViewSkinDef
{
    QRgb m_clrUnused = 0xFFFFFFFF;
    QRgb m_clrOutlineTop = 0xFF656464;
    QRgb m_clrOutlineBottom = 0xFFADADAD;
    std::uint32_t m_nUnused = 4;
};

struct CZeltListViewHeaderSkinDef
{
    QRgb m_clrGradientTop = 0xFFFFFFFF;
    QRgb m_clrGradientBottom = 0xFFF4F4F5;
    QRgb m_clrLine = 0xFFD2D2D2;
    /// Pixels.
    std::int32_t m_nSeparatorLength = 8;
    std::int32_t m_nTextIndent = 10;
};

/// The list's rounded gradient outline, drawn only where the list is drawn as a buffer's client.
class KAVREL_EXPORT CZeltListViewSkin
    : public CZeltBaseSkinImpl<CZeltListViewSkin, CZeltListViewSkinDef>
{
public:
    ~CZeltListViewSkin() override = default;

    static const CZeltListViewSkinDef m_DefaultSkinDef;

    void Validate() override;
    void Draw(CZeltWindow* window, CZeltGraphics* graphics, int width, int height) override;

protected:
    friend class CZeltListViewCtrl;
    CZeltListViewSkin();
    void SetSkinDef(CZeltListViewSkinDef definition) override;
};

/// The header's fonts and title colour; the header itself is painted by the list view control.
class KAVREL_EXPORT CZeltListViewHeaderSkin
    : public CZeltBaseSkinImpl<CZeltListViewHeaderSkin, CZeltListViewHeaderSkinDef>
{
public:
    static const CZeltListViewHeaderSkinDef m_DefaultSkinDef;
    /// The theme's colour string of the titles.
    static constexpr std::uint32_t kTextColourId = 600;

    /// Makes the header font (19 pixels, which sets the header's height) and the title font (15).
    ~CZeltListViewHeaderSkin() override = default;

    void Load() override;
    void Unload() override;
    /// Valid once both fonts are there; a fresh skin stays unvalidated.
    void Validate() override;

    /// Null before Load.
    const QFont* headerFont() const { return m_headerFont ? &*m_headerFont : nullptr; }
    const QFont* textFont() const { return m_textFont ? &*m_textFont : nullptr; }
    COLORREF textColour() const { return m_textColour; }

protected:
    friend class CZeltListViewCtrl;
    CZeltListViewHeaderSkin();
    void SetSkinDef(CZeltListViewHeaderSkinDef definition) override;

private:
    std::optional<QFont> m_headerFont;
    std::optional<QFont> m_textFont;
    COLORREF m_textColour = 0;
};

} // namespace ostrel
