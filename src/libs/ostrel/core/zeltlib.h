#pragma once

#include "ostrel/imaging/bitmaputil.h"

#include <QIcon>
#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QSize>

#include <cstdint>

namespace ostrel {

/// The skin library's process-wide state, and its operations on images. Programs set the state
/// once at start, before the first skinned window; the members stay data that they may write.
class KAVREL_EXPORT CZeltLib
{
public:
    static ModuleHandle m_hInst;
    static ModuleHandle m_hInstRes;
    /// 1 lays the user interface out right to left; every other value left to right.
    static std::uint32_t m_dwLayout;
    static double m_ScaleX;
    static double m_ScaleY;
    static bool m_IsAutoScale;
    static bool m_IsWindows9x;
    static bool m_IsWindowsXP;

    CZeltLib& operator=(const CZeltLib&) { return *this; }

    /// Takes the scale from the screen's logical dots per inch, and off 96 from the application
    /// font's height and average width. May be called again.
    static void Init(ModuleHandle instance, ModuleHandle resources);
    static ModuleHandle GetInstance() { return m_hInst; }
    static void SetInstance(ModuleHandle instance) { m_hInst = instance; }
    static ModuleHandle GetResourceInstance() { return m_hInstRes; }
    static void SetResourceInstance(ModuleHandle resources) { m_hInstRes = resources; }
    static double GetScaleX() { return m_ScaleX; }
    static double GetScaleY() { return m_ScaleY; }
    static void SetAutoScale(bool on) { m_IsAutoScale = on; }
    static bool GetAutoScale() { return m_IsAutoScale; }
    static std::uint32_t SetLayout(std::uint32_t layout);
    static std::uint32_t GetLayout() { return m_dwLayout; }
    static int IsLayoutRTL() { return m_dwLayout == 1 ? 1 : 0; }
    static bool IsWindows9x() { return m_IsWindows9x; }
    static bool IsWindowsXP() { return m_IsWindowsXP; }

    // Images. Every image returned is new; null when an argument is.
    static QImage BlendBitmap(const QImage& weight, const QImage& top, const QImage& bottom);
    /// Null when the source is smaller than the bottom's size plus the offset.
    static QImage BlendBitmapOffset(const QImage& weight, const QImage& source,
                                    const QImage& bottom, QPoint offset);
    static QImage BlendBitmapColor(const QImage& weight, const QImage& bottom, COLORREF colour);
    static QImage TileBitmap(const QImage& bitmap, QSize size);
    /// The pixels that do not match the key colour 0x00RRGGBB; none for a null image.
    static std::optional<QRegion> BitmapToRegion(const QImage& bitmap, std::uint32_t key,
                                                 std::uint32_t tolerance);
    static int TestColorMatch(std::uint32_t pixel, std::uint32_t key, std::uint32_t tolerance);
    static QImage CreateColorBitmap(COLORREF colour, QSize size);
    static QImage CreateMirroredBitmap(const QImage& bitmap);
    /// Mirrors in place; 1 when done, 0 for a null image.
    static int MirrorBitmap(QImage& bitmap);
    static QIcon CreateMirroredIcon(const QIcon& icon);
    /// What DrawIconEx draws of an icon, by its flags.
    enum DrawIconFlags : std::uint32_t { DI_MASK = 0x1, DI_IMAGE = 0x2, DI_NORMAL = 0x3 };
    /// The icon drawn with those flags on black, at the size of its largest picture: its mask
    /// (white where it is transparent), its colours alone, or both. Null for an icon without a
    /// picture.
    static QImage IconToBitmap(const QIcon& icon, std::uint32_t flags);

protected:
    static void CheckOS();
    static void BlenderFunc(const std::uint8_t* weight, const std::uint8_t* top,
                            const std::uint8_t* bottom, std::uint8_t* out, std::size_t length);
};

} // namespace ostrel
