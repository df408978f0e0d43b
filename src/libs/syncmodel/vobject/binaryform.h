#pragma once

// The compact stored form of entries in shadows and property maps. Integers little-endian.

#include "syncmodel/results.h"

#include "platform/export.h"

#include <QString>

#include <cstdint>

namespace platform {
class IStream;
}

namespace syncmodel {

enum VersitBinaryOption : std::uint32_t {
    /// Texts as UTF-8 with a byte count; else UTF-16 units with a unit count.
    VBF_UTF8 = 0x1,
    /// Counts and property numbers as WBXML multi-byte integers; else 32-bit.
    VBF_MBINT = 0x2,
};

KAVREL_EXPORT HRESULT SaveText(const QString& text, platform::IStream* stream,
                               std::uint32_t options);
/// E_FAIL for a count beyond what the stream holds; the text is then unchanged.
KAVREL_EXPORT HRESULT LoadText(QString& text, platform::IStream* stream, std::uint32_t options);
KAVREL_EXPORT HRESULT SaveCount(std::uint32_t count, platform::IStream* stream,
                                std::uint32_t options);
/// E_FAIL for a multi-byte integer of more than five bytes or a stream that ends inside it.
KAVREL_EXPORT HRESULT LoadCount(std::uint32_t& count, platform::IStream* stream,
                                std::uint32_t options);

} // namespace syncmodel
