#pragma once

#include "tamlin/bitstream/bytes.h"

#include <QFile>

#include <deque>

namespace tamlin {

/// The bytes of a file to parse: an open file, or pieces that are handed over one after the other.
class Mp4Input
{
public:
    bool open(const QString& fileName);
    bool isFile() const { return m_file.isOpen(); }

    /// Appends to the pieces.
    void queue(ByteView bytes);
    /// Forgets the queued bytes before `position`; they cannot be read again.
    void discardBefore(std::uint64_t position);

    /// Whether the input reaches the end of that range.
    bool reaches(std::uint64_t position, std::uint64_t count) const
    {
        return position <= m_size && count <= m_size - position;
    }

    /// Fills all of `buffer`, or returns false.
    bool read(std::uint64_t position, std::span<std::uint8_t> buffer);

private:
    /// A stretch of the file that was read ahead.
    struct Window
    {
        bool holds(std::uint64_t start, std::size_t count) const
        {
            return start >= position && start + count <= position + bytes.size();
        }

        std::uint64_t position = 0;
        Bytes bytes;
    };

    bool readFromFile(std::uint64_t position, std::span<std::uint8_t> buffer);
    bool readThroughWindow(std::uint64_t position, std::span<std::uint8_t> buffer);

    QFile m_file;
    Window m_window;
    Window m_previousWindow;           ///< the two tracks are read in turn, and may lie far apart
    std::deque<std::uint8_t> m_queued; ///< ends at m_size
    std::uint64_t m_size = 0;
};

} // namespace tamlin
