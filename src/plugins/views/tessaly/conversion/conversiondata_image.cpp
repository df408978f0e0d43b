/*
 * Works out from the user's choices which format and pixel size an image will have.
 */
#include "tessaly/conversion/conversiondata_image.h"

#include "tessaly/conversion/conversionutils.h"

bool CMEE_ConversionData_Image::isConvertible() const
{
    return originalFormat != CMEE_ConversionUtils::kImageSvg
           && originalFormat != CMEE_ConversionUtils::kImageUnnamed;
}

int CMEE_ConversionData_Image::effectiveFormat() const
{
    return useOriginal ? originalFormat : format;
}

QSize CMEE_ConversionData_Image::effectiveSize() const
{
    if (useOriginal)
        return originalSize;
    switch (resolutionChoice) {
    case Small:
        return CMEE_ConversionUtils::kImageSmall;
    case Medium:
        return CMEE_ConversionUtils::kImageMedium;
    case Large:
        return CMEE_ConversionUtils::kImageLarge;
    // Starts as -1 by -1, which QSize counts as invalid, so an unmeasured image also yields an
    // invalid size.
    case OriginalSize:
        return originalSize;
    // A value outside 1 to 4, such as 0, ends here.
    default:
        return CMEE_ConversionUtils::kInvalidSize;
    }
}
