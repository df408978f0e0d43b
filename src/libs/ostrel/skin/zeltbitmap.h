#pragma once

#include "ostrel/imaging/bitmaputil.h"

namespace ostrel {

/// One skin picture: its colours and its mask (255 − alpha in each byte), loaded from a theme
/// module, scaled and mirrored as the library state says.
class KAVREL_EXPORT CZeltBitmap : public CQuibBitmapUtil
{
public:
    CZeltBitmap() = default;
    ~CZeltBitmap() override = default;

    /// Loads and scales the picture, mirrored while the library lays out right to left.
    void LoadFromRes(ModuleHandle module, std::uint32_t id);
    /// Loads and scales the picture as it is stored, whatever the layout.
    void LoadStored(ModuleHandle module, std::uint32_t id);

    const QImage& GetPrimary() const { return m_primary; }
    const QImage& GetMask() const { return m_mask; }
    int GetWidth() const { return m_primary.width(); }
    int GetHeight() const { return m_primary.height(); }
    bool IsScaled() const { return m_primarySlot == kImage2; }

    void Attach(const QImage& bitmap);
    QImage Detach();
    void AttachMask(const QImage& mask);
    QImage DetachMask();
    void Mirror();

    /// 0x00RRGGBB; 0xFFFFFFFF outside the picture or without one.
    std::uint32_t GetPixel(int x, int y) const;
    QRegion PrimaryToRegion(std::uint32_t key, std::uint32_t tolerance);
    QRegion MaskToRegion(std::uint32_t key, std::uint32_t tolerance);
    /// Copies an area of a painted image into frame `frame` of slot 6 (flag set) or 2.
    QImage GetBackgroundStaticDC(const QImage& source, int x, int y, int width, int height,
                                 int flag, int frame);

protected:
    void SetPrimary(const QImage& bitmap) { m_primary = bitmap; }
    void SetMask(const QImage& mask) { m_mask = mask; }
    void DeletePrimary() { m_primary = QImage(); }
    void DeleteMask() { m_mask = QImage(); }

private:
    int m_primarySlot = kImage;
    QImage m_primary;
    int m_maskSlot = kMask;
    QImage m_mask;
};

} // namespace ostrel
