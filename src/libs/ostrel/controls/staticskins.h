#pragma once

// The four skins of a static: one picture, an icon, a gradient and a frame of nine pieces.

#include "ostrel/imaging/bitmaputil.h"
#include "ostrel/skin/baseskin.h"

#include <QIcon>

#include <array>
#include <vector>

namespace ostrel {

class CZeltBitmap;

struct CZeltStaticBitmapSkinDef
{
    std::uint32_t m_nBitmapId = 0;
    /// Nonzero stretches the picture over the whole control.
    std::uint32_t m_nStretch = 1;
    /// Nonzero never loads the picture mirrored.
    std::uint32_t m_nNoMirror = 0;
};

struct CZeltStaticIconSkinDef
{
    /// The module of the icon; null for the system's icons (32512 the application's, 32513
    /// error, 32514 question, 32515 warning, 32516 information, 32517 the logo, 32518 shield).
    ModuleHandle m_hModule = nullptr;
    /// The icon's picture id in that module.
    std::uint32_t m_nIconId = 0;
    std::uint64_t m_nReserved = 0;
};

struct CZeltStaticGradientSkinDef
{
    COLORREF m_clrLeft = 0x00FFF0E6;
    COLORREF m_clrRight = 0x00231400;
};

struct CZeltStaticChromeSkinDef
{
    enum Piece : int {
        kTopLeft,
        kTop,
        kTopRight,
        kBottomLeft,
        kBottom,
        kBottomRight,
        kLeft,
        kCentre,
        kRight,
        kPieceCount
    };
    std::array<std::uint32_t, kPieceCount> m_nBitmapIds{};
};

/// One picture of the theme, at its own size at the top-left corner or stretched.
class KAVREL_EXPORT CZeltStaticBitmapSkin
    : public CZeltBaseSkinImpl<CZeltStaticBitmapSkin, CZeltStaticBitmapSkinDef>
{
public:
    CZeltStaticBitmapSkin();
    ~CZeltStaticBitmapSkin() override;
    CZeltStaticBitmapSkin(const CZeltStaticBitmapSkin&) = delete;
    CZeltStaticBitmapSkin& operator=(const CZeltStaticBitmapSkin&) = delete;

    static void SetDefaultSkinDef(const CZeltStaticBitmapSkinDef& definition);
    static CZeltStaticBitmapSkinDef m_DefaultSkinDef;

    void Load() override;
    void Unload() override;
    void Validate() override;
    void Draw(CZeltWindow* window, CZeltGraphics* graphics, int width, int height) override;

    /// The loaded picture, or null.
    const CZeltBitmap* bitmap() const { return m_bitmap; }

private:
    CZeltBitmap* m_bitmap = nullptr;
};

/// An icon at the top-left corner in the system's icon size; always valid, and empty when the
/// icon was not found.
class KAVREL_EXPORT CZeltStaticIconSkin
    : public CZeltBaseSkinImpl<CZeltStaticIconSkin, CZeltStaticIconSkinDef>
{
public:
    CZeltStaticIconSkin();
    ~CZeltStaticIconSkin() override = default;

    static void SetDefaultSkinDef(const CZeltStaticIconSkinDef& definition);
    static CZeltStaticIconSkinDef m_DefaultSkinDef;

    void Load() override;
    void Unload() override;
    void Validate() override;
    void Draw(CZeltWindow* window, CZeltGraphics* graphics, int width, int height) override;

    const QIcon& icon() const { return m_icon; }

private:
    QIcon m_icon;
};

/// A solid fill, or one-pixel columns running from the left colour to the right one.
class KAVREL_EXPORT CZeltStaticGradientSkin
    : public CZeltBaseSkinImpl<CZeltStaticGradientSkin, CZeltStaticGradientSkinDef>
{
public:
    CZeltStaticGradientSkin();
    ~CZeltStaticGradientSkin() override = default;

    static void SetDefaultSkinDef(const CZeltStaticGradientSkinDef& definition);
    static CZeltStaticGradientSkinDef m_DefaultSkinDef;

    void Validate() override;
    void Draw(CZeltWindow* window, CZeltGraphics* graphics, int width, int height) override;

    /// The colours (0x00BBGGRR) of the columns of a gradient `width` columns wide.
    static std::vector<COLORREF> columnColours(const CZeltStaticGradientSkinDef& definition,
                                               int width);
};

/// Four corners at their own size, four edges and a centre stretched between them. Valid only
/// when all nine pieces loaded; it validates whenever it loads.
class KAVREL_EXPORT CZeltStaticChromeSkin
    : public CZeltBaseSkinImpl<CZeltStaticChromeSkin, CZeltStaticChromeSkinDef>
{
public:
    CZeltStaticChromeSkin();
    ~CZeltStaticChromeSkin() override;
    CZeltStaticChromeSkin(const CZeltStaticChromeSkin&) = delete;
    CZeltStaticChromeSkin& operator=(const CZeltStaticChromeSkin&) = delete;

    static void SetDefaultSkinDef(const CZeltStaticChromeSkinDef& definition);
    static CZeltStaticChromeSkinDef m_DefaultSkinDef;

    void Load() override;
    void Unload() override;
    void Validate() override;
    void Draw(CZeltWindow* window, CZeltGraphics* graphics, int width, int height) override;

private:
    std::array<CZeltBitmap*, CZeltStaticChromeSkinDef::kPieceCount> m_pieces{};
};

} // namespace ostrel
