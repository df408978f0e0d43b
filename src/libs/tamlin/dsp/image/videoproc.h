#pragma once

#include "tamlin/dsp/image/imagedownscale.h"
#include "tamlin/dsp/image/rgbtoyuv.h"

namespace tamlin {

/// Turns top-down RGB or planar pictures into planar ones of another size. A larger picture is
/// shrunk, keeping its aspect; what does not fill the destination is centred on black.
class CVideoProc
{
public:
    CVideoProc(int sourceWidth, int sourceHeight, int destinationWidth, int destinationHeight,
               bool rgbInput);

    /// The pictures have the sizes given at construction.
    void convert(const ByteImage& source, ByteImage& destination);

private:
    bool m_rgbInput;
    CRgbToYuv m_rgbToYuv;
    CImageDownScale m_scaler;
    ByteImage m_intermediate;
};

} // namespace tamlin
