#pragma once

#include "tamlin/dsp/image/image.h"

namespace tamlin {

/// Converts interleaved blue, green, red into planar YUV 4:2:0 (BT.601, studio range).
class CRgbToYuv
{
public:
    /// The converted area is the given size, cut to multiples of 4. A negative height stays so.
    void setup(int width, int height);
    void setFill(bool fill) { m_fill = fill; }

    int width() const { return m_width; }
    int height() const { return m_height; }

    /// Converts the middle of `source`; when filling, it is centred on black in `destination`.
    /// False, with nothing written, when the source is not interleaved or a picture is too small.
    bool convert(const ByteImage& source, ByteImage& destination) const;

private:
    int m_width = 0;
    int m_height = 0;
    bool m_fill = true;
};

} // namespace tamlin
