// An icon file from a server or a program, as the launcher takes its PNG pictures out of it.

#include "harvane/base/util.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QList<QImage> images;
    harvane::QellUtil::pngImagesFromIcon(
        QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), images);
    return 0;
}
