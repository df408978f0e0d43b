#pragma once

#include "syncml/codec.h"

#include "platform/export.h"

#include <QCryptographicHash>

namespace syncml {

/// An MD5 digest (RFC 1321) over bytes, for "syncml:auth-md5" credentials and the digest of the
/// server-alerted notification.
class KAVREL_EXPORT CMD5Encoder
{
public:
    CMD5Encoder();
    virtual ~CMD5Encoder() = default;

    void Init();
    void Update(const std::uint8_t* bytes, int count);
    void Update(const CByteStream& bytes) { Update(bytes.GetData(), bytes.GetLength()); }
    /// The 16 bytes of the digest of everything given since `Init`.
    CByteStream Final();
    /// The digest of the bytes alone.
    CByteStream Digest(const CByteStream& input);

private:
    QCryptographicHash m_hash;
};

} // namespace syncml
