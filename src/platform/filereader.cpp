#include "platform/filereader.h"

#include <cerrno>

#include <unistd.h>

namespace platform {
namespace {

/// What one read of the file gives: up to `size` bytes; -1 when it failed.
qint64 readSome(int descriptor, char* data, qint64 size)
{
    while (true) {
        const ssize_t read = ::read(descriptor, data, std::size_t(size));
        if (read >= 0 || errno != EINTR)
            return read;
    }
}

} // namespace

FileReader::FileReader(int descriptor, std::optional<qint64> bytesLeft)
    : m_descriptor(descriptor)
    , m_bytesLeft(bytesLeft)
{}

qint64 FileReader::read(char* data, qint64 size)
{
    if (m_atEnd || size <= 0)
        return 0;
    const bool lastPiece = m_bytesLeft && *m_bytesLeft < size;
    const qint64 read = readSome(m_descriptor, data, lastPiece ? *m_bytesLeft + 1 : size);
    if (read <= 0) {
        m_atEnd = read == 0;
        return read;
    }
    if (!m_bytesLeft)
        return read;
    if (read > *m_bytesLeft) {
        m_bytesLeft.reset(); // it grew: read on to wherever it ends now
        return read;
    }
    *m_bytesLeft -= read;
    // The last piece gave what was left and no byte more: that is the end.
    m_atEnd = lastPiece && *m_bytesLeft == 0;
    return read;
}

} // namespace platform
