#pragma once

#include "syncmodel/bytes/bytestream.h"
#include "syncmodel/results.h"

#include "platform/export.h"

#include <memory>

namespace syncmodel {

/// Base64 of RFC 4648 with the line layout that SyncML credentials and MIME parts use.
class KAVREL_EXPORT CBase64EncDec
{
public:
    virtual ~CBase64EncDec() = default;

    /// The text of the first `count` input bytes. With `lineBreaks` it starts with CR LF and
    /// breaks after every 76 characters; `indent` puts four blanks after each break.
    /// E_FAIL for no input or a count of 0, leaving `out` alone.
    HRESULT Encode(const CByteStream* input, int count, std::unique_ptr<CByteStream>& out,
                   bool lineBreaks, bool indent) const;
    /// The bytes that the text spells, skipping every byte that is no Base64 character and
    /// dropping a last partial group. Answers their number; 0 leaves `out` alone.
    int Decode(const CByteStream* input, std::unique_ptr<CByteStream>& out) const;

    int GetEncodedLength(int count, bool lineBreaks, bool indent) const;
    int GetDecodedLength(const CByteStream* input) const;
    void EncodeGroup(const std::uint8_t* bytes, int count, char out[4]) const;
    /// 3, 2 or 1 bytes, by the pads of the group.
    int DecodeGroup(const char in[4], std::uint8_t out[3]) const;
};

} // namespace syncmodel
