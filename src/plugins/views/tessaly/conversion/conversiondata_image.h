#pragma once

#include "tessaly/conversion/conversiondata.h"

#include <QSize>

/// An image and the format, resolution and quality chosen for it.
class CMEE_ConversionData_Image : public TConversionData<CMEE_ConversionData_Image>
{
public:
    /// The choices of `resolutionChoice`.
    enum Resolution { Small = 1, Medium = 2, Large = 3, OriginalSize = 4 };

    int kind() const override { return Image; }
    /// Not for SVG, which is always attached as it is.
    bool isConvertible() const override;

    int effectiveFormat() const;
    /// The output's pixel size; invalid when it cannot be known.
    QSize effectiveSize() const;

    /// An image format code: 0 JPEG or 2 PNG.
    int format = 0;
    int resolutionChoice = Medium;
    /// 0 to 100.
    int quality = 50;
    int originalFormat = -1;
    QSize originalSize{-1, -1};
};
