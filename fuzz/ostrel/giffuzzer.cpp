#include "imagefuzzer.h"

/// Scans and composes an animated GIF; every frame has the logical screen's size.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ostrel::CQuibBitmapUtil utility;
    const QImage first = utility.LoadGifPicture(ostrelfuzz::bytesOf(data, size), ostrel::kImage);
    ostrelfuzz::checkLoaded(utility, first, ostrel::kImage);
    if (!first.isNull() && utility.GetNumberOfBitmaps(ostrel::kImage) < 2)
        std::abort();
    return 0;
}
