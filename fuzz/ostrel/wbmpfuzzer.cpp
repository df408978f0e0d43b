#include "imagefuzzer.h"

/// Reads a WBMP; anything it refuses is invalid data.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ostrel::CQuibBitmapUtil utility;
    const QImage frame =
        utility.LoadWBMPFromMem(ostrelfuzz::bytesOf(data, size), ostrel::kImage, 0);
    ostrelfuzz::checkLoaded(utility, frame, ostrel::kImage);
    if (frame.isNull() != (utility.GetLastError() == ostrel::kZolbInvalidData))
        std::abort();
    return 0;
}
