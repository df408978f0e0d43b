#pragma once

#include "platform/export.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>

class QIODevice;

namespace syncmodel {

/// Code pages of the byte stream's text conversions: the system code page (Windows-1252, every
/// byte kept) and UTF-8. Any other number converts nothing.
inline constexpr unsigned kAnsiCodePage = 0;
inline constexpr unsigned kUtf8CodePage = 65001;

/// The byte buffer of the sync family: packages, item data, setup blocks and log documents.
/// Copied by value. Element access outside 0 … length−1 throws std::out_of_range.
class KAVREL_EXPORT CByteStream
{
public:
    CByteStream() = default;
    CByteStream(const void* data, int count);
    CByteStream(const QString& text, unsigned codePage);
    explicit CByteStream(QByteArray bytes);

    /// Replaces the content by `count` bytes at `data`; a null `data` changes nothing.
    void Set(const void* data, int count);
    void Copy(const CByteStream& other);

    const std::uint8_t* GetData() const;
    std::uint8_t* GetData();
    int GetLength() const { return int(m_bytes.size()); }
    int GetSize() const { return GetLength(); }
    /// Grows with zero bytes or cuts.
    void SetSize(int size);
    bool IsEmpty() const { return m_bytes.isEmpty(); }
    bool IsEqual(const CByteStream& other) const { return m_bytes == other.m_bytes; }
    bool IsDifferent(const CByteStream& other) const { return !IsEqual(other); }
    /// Length 0 and every byte of capacity released.
    void Clear();

    std::uint8_t GetAt(int index) const;
    void SetAt(int index, std::uint8_t value);
    std::uint8_t operator[](int index) const { return GetAt(index); }
    /// Appends one byte and answers its index.
    int AppendByte(std::uint8_t value);
    void Append(const CByteStream& other) { m_bytes.append(other.m_bytes); }
    void Append(const void* data, int count);
    void RemoveAt(int index, int count = 1);

    /// Moves the first `count` bytes into `target`; a count beyond the length (or negative) moves
    /// everything.
    void ExtractLeft(CByteStream& target, int count);
    /// The first `count` bytes, clamped to the length; empty for a count of 0 or less.
    CByteStream Left(int count) const;
    /// The last `count` bytes when 0 < count < length; otherwise empty.
    CByteStream Right(int count) const;

    /// The bytes [start, end) as text; `end` −1 is the length. Empty for another code page.
    QString GetString(unsigned codePage, int start = 0, int end = -1) const;
    /// Appends the text in the code page, with no terminator. Answers 0, or the code page when
    /// it is neither the system's nor UTF-8 (and then appends nothing).
    int AppendString(const QString& text, unsigned codePage);
    void SetString(const QString& text, unsigned codePage);

    /// Two upper-case hexadecimal digits a byte, no separators.
    QString GetHexString() const;
    /// Hexadecimal text with `separatorText` before every byte i > 0 with i mod `textPeriod` 0,
    /// else `separator` before every byte i > 0 with i mod `charPeriod` 0.
    QString FormatHex(QChar separator, const QString& separatorText, int charPeriod,
                      int textPeriod) const;
    /// Replaces the content by the bytes the digits spell: the new length, or −1 (and empty) at
    /// the first character that is no hexadecimal digit. A last unpaired digit is ignored.
    int SetHexString(const QString& hex);

    /// The whole file: 0, 1 when it was read short, E_FAIL when it cannot be opened.
    std::int32_t ReadFile(const QString& path);
    /// Writes the bytes to the device; with `indent`, one XML element a line, indented two
    /// blanks a level.
    void WriteTo(QIODevice& file, bool indent) const;

    const QByteArray& bytes() const { return m_bytes; }

    friend bool operator==(const CByteStream&, const CByteStream&) = default;

private:
    void checkIndex(int index) const;
    void writeIndented(QIODevice& file) const;

    QByteArray m_bytes;
};

/// Byte streams kept by value.
class KAVREL_EXPORT CByteStreamArray : public QList<CByteStream>
{
public:
    using QList<CByteStream>::QList;
};

} // namespace syncmodel
