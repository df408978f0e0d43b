#include "corbane/shell/icoreader.h"

#include <QImageReader>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Keeps a small PNG that claims a huge picture from counting as a memory fault.
    constexpr int kImageLimitMegabytes = 1;
    QImageReader::setAllocationLimit(kImageLimitMegabytes);

    QVector<QImage> images;
    const auto bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    CIcoReader::ConvertIcoToImages(bytes, images);
    return 0;
}
