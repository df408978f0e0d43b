#pragma once

// Memory streams for the codec's tests: filled from bytes, read back whole.

#include "platform/storage/memorystream.h"

#include <QByteArray>

#include <memory>

namespace vobjecttest {

inline platform::ComponentPtr<platform::IStream> streamOf(const QByteArray& bytes = {})
{
    return platform::createMemoryStream(bytes);
}

inline QByteArray bytesOf(platform::IStream* stream)
{
    std::uint64_t size = 0;
    stream->size(size);
    stream->seek(0, platform::SeekOrigin::Start);
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    std::uint32_t got = 0;
    stream->read(bytes.data(), std::uint32_t(size), &got);
    bytes.resize(got);
    stream->seek(0, platform::SeekOrigin::Start);
    return bytes;
}

} // namespace vobjecttest
