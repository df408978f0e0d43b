#include "imagefuzzer.h"

/// Reads a PNG from memory into the first set, whose mask it fills for four-byte pixels.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ostrel::CQuibBitmapUtil utility;
    const QImage frame = utility.LoadPNGFromMem(ostrelfuzz::bytesOf(data, size), ostrel::kImage, 1);
    ostrelfuzz::checkLoaded(utility, frame, ostrel::kImage);
    if (frame.isNull() && utility.GetLastError() == ostrel::kZolbOk && size >= 8
        && QByteArray(reinterpret_cast<const char*>(data), 8) == "\x89PNG\r\n\x1a\n")
        std::abort();
    return 0;
}
