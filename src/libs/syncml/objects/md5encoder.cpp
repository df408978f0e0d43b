/*
 * Wraps a running MD5 hash that is fed piece by piece and starts afresh once a digest has been
 * taken.
 */
#include "syncml/objects/md5encoder.h"

namespace syncml {

CMD5Encoder::CMD5Encoder()
    : m_hash(QCryptographicHash::Md5)
{}

void CMD5Encoder::Init()
{
    m_hash.reset();
}

void CMD5Encoder::Update(const std::uint8_t* bytes, int count)
{
    if (bytes && count > 0)
        m_hash.addData(QByteArrayView(reinterpret_cast<const char*>(bytes), count));
}

CByteStream CMD5Encoder::Final()
{
    CByteStream digest(m_hash.result());
    m_hash.reset();
    return digest;
}

CByteStream CMD5Encoder::Digest(const CByteStream& input)
{
    // Drops bytes left from an unfinished run, which would otherwise enter this digest.
    Init();
    Update(input);
    return Final();
}

} // namespace syncml
