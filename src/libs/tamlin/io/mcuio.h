#pragma once

#include "tamlin/base/fourcc.h"
#include "tamlin/base/ilogger.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tamlin {

/// Buffered access to the bytes of a media file, or to bytes that the caller pushes in.
///
/// The buffer is a window on the stream. A parser marks where its current segment begins; when a
/// read runs short the window is reloaded from that mark, so a whole segment of up to capacity()
/// bytes can be worked on in place. Without a mark only seek() and skip() move the window.
class mcuIO : public ILogger
{
public:
    enum class Mode {
        Read,
        Buffer, ///< no stream; the caller fills the buffer with pushdata()
        Push,   ///< the same, but counts as having a stream
        Update, ///< reads and writes an existing file
        Write,  ///< creates the file; a temporary one when no file name is given
    };

    mcuIO();
    mcuIO(const mcuIO&) = delete;
    mcuIO& operator=(const mcuIO&) = delete;
    ~mcuIO() override;

    /// With `checkSize`, a file to read must have 512 bytes and gets its type detected. Unless
    /// `quiet`, a warning callback precedes the exception for a failure.
    void openLocation(std::u16string location, Mode mode, bool checkSize = true,
                      bool quiet = false);
    /// Opens the stored location again.
    void Open();
    /// Flushes, which may throw. Location, mode and length stay.
    void close();
    /// Closes and deletes the file.
    void remove();
    /// Back to the start of the media data; a file being written starts empty again.
    void rewind();

    bool hasStream() const { return m_file >= 0 || m_hasPlaceholder; }
    Mode mode() const { return m_mode; }
    const std::u16string& location() const { return m_location; }
    void setLocation(std::u16string location) { m_location = std::move(location); }
    /// The location as the file system spells it.
    std::string nativePath() const;
    std::int64_t length() const { return m_length; }
    /// The detected TAMLIN_FOURCC_DATATYPE_*.
    FourCC dataType() const { return m_dataType; }
    FourCC metadataType() const { return m_metadataType; }
    /// Where the media data begins: the size of a leading ID3v2 tag.
    std::int64_t dataStart() const { return m_dataStart; }

    std::int64_t position() const { return m_bufferStart + m_pos; }
    /// The bytes that are loaded from position() on; negative past the loaded ones.
    std::int64_t available() const { return m_valid - m_pos; }
    std::int64_t capacity() const { return static_cast<std::int64_t>(m_buffer.size()); }
    /// Grows the buffer and loads what now fits. Returns the capacity.
    std::int64_t ensureCapacity(std::int64_t size);

    void setMark() { m_mark = position(); }
    void setMark(std::int64_t position) { m_mark = position; }
    void clearMark() { m_mark = kNoMark; }
    /// Reloads the window from the mark, keeping the position. Returns available().
    std::int64_t refill();
    /// Loads the window that follows the last one read. False when there is no file to read.
    bool read();

    /// Returns available(), or -1 without a stream or past its end. With a mark, the position
    /// does not move further from the mark than the buffer reaches.
    std::int64_t seek(std::int64_t position);
    std::int64_t skip(std::int64_t offset);

    // These refill at the mark when they run short, and then throw OutOfResourceException.
    std::uint8_t getByte();
    void require(std::int64_t count);
    std::int64_t readBytes(void* destination, std::int64_t count);
    std::int64_t peekBytes(void* destination, std::int64_t count);
    /// Big-endian.
    std::uint16_t readUInt16();
    std::uint32_t readUInt32();
    bool tryGetByte(std::uint8_t& byte);

    // These look at loaded bytes only, relative to the position, and do not move.
    std::uint8_t checkByte(std::int64_t offset) const;
    bool tryCheckByte(std::int64_t offset, std::uint8_t& byte) const;
    const std::uint8_t* bytePointer(std::int64_t offset, std::int64_t count) const;

    /// Flushes what was written. Throws OutOfResourceException when the file does not take it.
    void write();
    void writeByte(std::uint8_t byte);
    /// Little-endian.
    void writeUInt32(std::uint32_t value);
    void writeBytes(const void* source, std::int64_t count);
    /// Copies from the position of `source` on, and returns how many bytes it had.
    std::int64_t copyFrom(mcuIO& source, std::int64_t count);
    /// Makes the bytes the buffer's content.
    void pushdata(const void* source, std::int64_t count);

    /// Throws unless the file may be read and written.
    void checkAccess() const;
    /// Returns 0 or the system's error number. The stored location stays.
    int rename(const std::u16string& newName) const;
    std::u16string fileName() const;
    std::u16string extension() const;
    /// With the closing separator.
    std::u16string directory() const;
    /// -1 when unknown.
    std::int64_t fileSize() const;
    /// In units of 100 ns since 1601; 0 when unknown.
    std::uint64_t lastWriteTime() const;

private:
    static constexpr std::int64_t kNoMark = -1;

    void openForReading(bool checkSize, bool quiet);
    void openForWriting(bool quiet);
    [[noreturn]] void failToOpen(const char* what, bool quiet) const;
    void predetect();
    bool readsFile() const;
    void loadWindow(std::int64_t start);
    void moveWindow(std::int64_t start);
    void writeToFile(const void* source, std::int64_t count, std::int64_t offset);
    void release();

    std::u16string m_location;
    Mode m_mode = Mode::Read;
    int m_file = -1;
    bool m_hasPlaceholder = false;
    std::int64_t m_length = 0;
    FourCC m_dataType = TAMLIN_FOURCC_DATATYPE_ANY;
    FourCC m_metadataType = 0;
    std::int64_t m_dataStart = 0;

    std::vector<std::uint8_t> m_buffer;
    std::int64_t m_bufferStart = 0; ///< the stream position of the buffer's first byte
    std::int64_t m_valid = 0;
    std::int64_t m_pos = 0;
    std::int64_t m_mark = kNoMark;
    std::int64_t m_unwritten = 0; ///< this many bytes at the buffer's start await a flush
};

/// Appends the process's working folder to `text`; nothing when it cannot be had.
void appendCurrentDirectory(std::u16string& text);

} // namespace tamlin
