/*
 * Loads a picture and its mask into the base class's slots and keeps the pair to be drawn in
 * m_primary and m_mask. LoadStored chooses the slots, scaled or not, and LoadFromRes adds the
 * mirroring for a right-to-left layout. Mirroring works on the kept pair, while the region methods
 * read the chosen slots.
 */
#include "ostrel/skin/zeltbitmap.h"

#include "ostrel/core/zeltlib.h"

namespace ostrel {

void CZeltBitmap::LoadFromRes(ModuleHandle module, std::uint32_t id)
{
    LoadStored(module, id);
    if (CZeltLib::IsLayoutRTL())
        Mirror();
}

void CZeltBitmap::LoadStored(ModuleHandle module, std::uint32_t id)
{
    // Undoes the choice of an earlier scaled load, since an unscaled one reads these slots.
    m_primarySlot = kImage;
    m_maskSlot = kMask;
    LoadBitmapFromRes(module, id, kImage, 0);
    const bool scale =
        CZeltLib::m_IsAutoScale && CZeltLib::m_ScaleX != 1.0 && CZeltLib::m_ScaleY != 1.0;
    if (scale && !GetBitmapHandle(kImage, 0).isNull()) {
        // Fractions are cut off: 25 pixels at a factor of 1.5 become 37.
        auto scaled = [](int size, double factor) { return int(size * factor); };
        const QImage image = GetBitmapHandle(kImage, 0);
        Resize(kImage, 0, scaled(image.width(), CZeltLib::m_ScaleX),
               scaled(image.height(), CZeltLib::m_ScaleY), 1);
        if (const QImage mask = GetBitmapHandle(kMask, 0); !mask.isNull())
            Resize(kMask, 0, scaled(mask.width(), CZeltLib::m_ScaleX),
                   scaled(mask.height(), CZeltLib::m_ScaleY), 1);
        m_primarySlot = kImage2;
        m_maskSlot = kMask2;
    }
    SetPrimary(GetBitmapHandle(m_primarySlot, 0));
    SetMask(GetBitmapHandle(m_maskSlot, 0));
}

void CZeltBitmap::Attach(const QImage& bitmap)
{
    DeletePrimary();
    m_primarySlot = kImage;
    SetPrimary(bitmap);
}

QImage CZeltBitmap::Detach()
{
    // The caller gets the picture and this object is left with a null one, so its width and height
    // become 0.
    return std::exchange(m_primary, QImage());
}

void CZeltBitmap::AttachMask(const QImage& mask)
{
    DeleteMask();
    m_maskSlot = kMask;
    SetMask(mask);
}

QImage CZeltBitmap::DetachMask()
{
    return std::exchange(m_mask, QImage());
}

void CZeltBitmap::Mirror()
{
    CZeltLib::MirrorBitmap(m_primary);
    CZeltLib::MirrorBitmap(m_mask);
}

std::uint32_t CZeltBitmap::GetPixel(int x, int y) const
{
    // No colour can equal this answer, because the return below keeps only 24 bits.
    if (m_primary.isNull() || !m_primary.rect().contains(x, y))
        return 0xFFFFFFFF;
    return m_primary.pixel(x, y) & 0xFFFFFF;
}

QRegion CZeltBitmap::PrimaryToRegion(std::uint32_t key, std::uint32_t tolerance)
{
    return BitmapToRegion(m_primarySlot, 0, key, tolerance);
}

QRegion CZeltBitmap::MaskToRegion(std::uint32_t key, std::uint32_t tolerance)
{
    return BitmapToRegion(m_maskSlot, 0, key, tolerance);
}

QImage CZeltBitmap::GetBackgroundStaticDC(const QImage& source, int x, int y, int width, int height,
                                          int flag, int frame)
{
    return GetBackgroundStatic(source, x, y, width, height, flag ? 1 : 0, frame);
}

} // namespace ostrel
