#pragma once

#include "platform/export.h"

#include <QtGlobal>

#include <optional>

namespace platform {

/// Reads an open file from where it stands to its end, a piece at a time. Given the bytes that are
/// left as far as the caller knows, it leaves out the read that would only find the end: the last
/// piece asks for one byte more than is left, and a file that gives that byte, having grown, is
/// read on to its real end. One that has shrunk ends where it ends.
class KAVREL_EXPORT FileReader
{
public:
    /// `bytesLeft` is nothing when the caller does not know how much is left.
    explicit FileReader(int descriptor, std::optional<qint64> bytesLeft = std::nullopt);

    /// The next piece of up to `size` bytes, put into `data`: its length, 0 at the end, -1 when a
    /// read failed (`errno` tells why).
    qint64 read(char* data, qint64 size);

private:
    int m_descriptor;
    std::optional<qint64> m_bytesLeft;
    bool m_atEnd = false;
};

} // namespace platform
