#pragma once

#include "tamlin/mp4/box.h"

#include <QFile>

#include <deque>
#include <optional>

namespace tamlin {

/// What a read from an `Mp4Input` gives.
enum class Mp4ReadStatus {
    Ok,
    Failed,    ///< the file could not be read
    Ended,     ///< the file ends before the bytes asked for
    NotQueued, ///< fewer bytes have been handed over than asked for
};

/// The bytes of a file to parse: an open file, or pieces that are handed over one after the other.
/// Both are read from a cursor. Handed-over bytes are forgotten once the cursor has passed them.
class Mp4Input
{
public:
    bool open(const QString& fileName);
    bool isFile() const { return m_file.isOpen(); }

    /// Appends to the pieces.
    void queue(ByteView bytes);

    /// The bytes before the cursor: read or stepped over.
    std::uint64_t position() const { return m_position; }
    /// The bytes from the cursor to the end of the file, or of the pieces handed over so far.
    std::uint64_t available() const { return m_position < m_size ? m_size - m_position : 0; }

    /// Moves the cursor of a file, also behind its end; pieces are read forward only.
    bool seek(std::uint64_t position);

    /// Fills all of `buffer` from the cursor and moves the cursor behind it.
    friend Mp4ReadStatus mp4ReadBytes(Mp4Input& input, std::span<std::uint8_t> buffer);
    /// Fills all of `buffer` from the cursor, leaving the cursor where it is.
    friend Mp4ReadStatus mp4PeekBytes(Mp4Input& input, std::span<std::uint8_t> buffer);
    /// Moves the cursor on by `count` bytes, which must be there.
    friend Mp4ReadStatus mp4SkipBytes(Mp4Input& input, std::uint64_t count);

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

    Mp4ReadStatus copyAhead(std::span<std::uint8_t> buffer);
    void consume(std::uint64_t count);
    bool readFromFile(std::span<std::uint8_t> buffer);
    bool readThroughWindow(std::span<std::uint8_t> buffer);

    QFile m_file;
    Window m_window;
    Window m_previousWindow;           ///< the two tracks are read in turn, and may lie far apart
    std::deque<std::uint8_t> m_queued; ///< from the cursor to m_size
    std::uint64_t m_position = 0;
    std::uint64_t m_size = 0;
};

/// The header of a box. `size` counts the header; a box of a 64-bit size gives that.
struct BoxHeader
{
    std::uint64_t size = 0;
    std::uint32_t type = 0;
    std::uint32_t headerSize = kBoxHeaderSize; ///< with the 64-bit size and the user type of "uuid"
};

/// The header of the box at the cursor, which stays where it is.
std::optional<BoxHeader> peekBoxHeader(Mp4Input& input);

/// Reads the header of the box at the cursor: a size of 1 is followed by the 64-bit size, and the
/// type "uuid" by the 16-byte user type.
std::optional<BoxHeader> mp4ReadBoxHeader(Mp4Input& input);

/// Steps over the whole box at the cursor. False when it is damaged or reaches beyond the input.
bool mp4SkipBox(Mp4Input& input);

} // namespace tamlin
