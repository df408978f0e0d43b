#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace installer {

/// Reads the lines of a whole UTF-16LE text file held in memory: the configuration, the skin list,
/// the language files and the web update's description.
class CLineReader
{
public:
    explicit CLineReader(QByteArray data);

    /// Moves past the first `count` characters, counting the line feeds among them, and starts the
    /// line count again. Readers pass the byte-order mark with 1.
    void SkipCharacters(std::uint32_t count);

    /// The next line that is not empty, without its end and trailing white space, at most
    /// `capacity` - 1 characters of it (the rest is the next line, less the character at the cut).
    /// False at the end of the data.
    bool ReadLine(QString& line, std::uint32_t capacity = 260);

    /// The next ReadLine() returns the last line again.
    void UnreadLine();

    /// The number of the line last read, counting empty ones; 1 for the first.
    std::uint32_t GetLine() const { return m_line; }

private:
    bool atEnd() const;
    char16_t peek() const;

    QByteArray m_data;
    std::uint32_t m_position = 0;
    std::uint32_t m_line = 0;
    std::uint32_t m_lastLineStart = 0;
    std::uint32_t m_lastLineCount = 0;
};

} // namespace installer
