#pragma once

// What every reader's fuzz target checks: the reader takes any bytes, and what it loads has the
// slot's size.

#include "ostrel/imaging/bitmaputil.h"

#include <cstdlib>

namespace ostrelfuzz {

inline void checkLoaded(const ostrel::CQuibBitmapUtil& utility, const QImage& frame, int type)
{
    const ostrel::QuibBitmapInfo* info = utility.GetBitmapInfo(type);
    if (!frame.isNull()
        && (!info || info->width != frame.width() || info->height != frame.height()))
        std::abort();
}

inline QByteArray bytesOf(const std::uint8_t* data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

} // namespace ostrelfuzz
