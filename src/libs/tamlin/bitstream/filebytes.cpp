#include "tamlin/bitstream/filebytes.h"

namespace tamlin {

Bytes readRange(QIODevice& device, qint64 position, qint64 count)
{
    count = std::min(count, device.size() - position);
    if (position < 0 || count <= 0 || !device.seek(position))
        return {};
    Bytes bytes(count);
    bytes.resize(std::max<qint64>(0, device.read(reinterpret_cast<char*>(bytes.data()), count)));
    return bytes;
}

bool writeAll(QIODevice& device, ByteView bytes)
{
    const qint64 size = std::ssize(bytes);
    return size == 0 || device.write(reinterpret_cast<const char*>(bytes.data()), size) == size;
}

bool copyRange(QIODevice& source, qint64 position, qint64 count, QIODevice& destination)
{
    constexpr qint64 kPieceSize = 256 * 1024;

    if (count < 0 || !source.seek(position))
        return false;
    std::vector<char> piece(std::min(count, kPieceSize));
    while (count > 0) {
        const qint64 size = source.read(piece.data(), std::min(count, kPieceSize));
        if (size <= 0 || destination.write(piece.data(), size) != size)
            return false;
        count -= size;
    }
    return true;
}

} // namespace tamlin
