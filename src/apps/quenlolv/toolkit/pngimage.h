#pragma once

#include "ostrel/imaging/bitmaputil.h"

#include <QImage>
#include <QRect>

#include <cstdint>

class QPainter;

namespace quenlolv {

/// One picture of a skin, decoded from a resource of type PNG. It remembers where it came from,
/// so that another holder can load its own copy (`CopyFrom`). Drawing blends by the picture's
/// alpha channel where it has one.
class CPNGImage
{
public:
    /// Results of `LoadFromResource`.
    static constexpr int kLoaded = 0;
    static constexpr int kNotLoaded = 1;

    /// Finds the picture and decodes it from memory; kNotLoaded, with nothing changed, when the
    /// module has no such picture. A picture that does not decode leaves the image empty.
    int LoadFromResource(ostrel::ModuleHandle module, std::uint32_t id);
    /// Loads the other image's picture anew from its module.
    int CopyFrom(const CPNGImage& other);
    void Destroy();

    bool IsNull() const { return m_image.isNull(); }
    int GetWidth() const { return m_image.width(); }
    int GetHeight() const { return m_image.height(); }
    QSize size() const { return m_image.size(); }
    const QImage& image() const { return m_image; }
    ostrel::ModuleHandle module() const { return m_module; }
    std::uint32_t resourceId() const { return m_resourceId; }

    /// Unscaled at (x, y).
    void Draw(QPainter& painter, int x, int y) const;
    /// Stretched into the rectangle.
    void Draw(QPainter& painter, int x, int y, int width, int height) const;
    /// The source part of the picture stretched into the destination.
    void Draw(QPainter& painter, const QRect& destination, const QRect& source) const;
    /// Repeated from (0, 0) in steps of its own size over the area.
    void DrawTiled(QPainter& painter, const QSize& area) const;
    /// Unscaled at (x, y), the pixels of the key colour left out.
    void DrawTransparent(QPainter& painter, int x, int y, ostrel::COLORREF key) const;

private:
    QImage m_image;
    ostrel::ModuleHandle m_module = nullptr;
    std::uint32_t m_resourceId = 0;
};

} // namespace quenlolv
