#include "installer/config/linereader.h"

#include <cwctype>

namespace installer {

CLineReader::CLineReader(QByteArray data)
    : m_data(std::move(data))
{}

bool CLineReader::atEnd() const
{
    return m_position + 1 >= std::uint32_t(m_data.size());
}

char16_t CLineReader::peek() const
{
    const auto low = std::uint8_t(m_data[m_position]);
    const auto high = std::uint8_t(m_data[m_position + 1]);
    return char16_t(low | (high << 8));
}

void CLineReader::SkipCharacters(std::uint32_t count)
{
    for (std::uint32_t index = 0; index < count && !atEnd(); ++index)
        m_position += 2;
    m_line = 0;
}

bool CLineReader::ReadLine(QString& line, std::uint32_t capacity)
{
    constexpr char16_t kLineFeed = 10;
    constexpr char16_t kCarriageReturn = 13;
    const std::uint32_t longest = capacity > 0 ? capacity - 1 : 0;
    for (;;) {
        if (atEnd())
            return false;
        const std::uint32_t start = m_position;
        QString text;
        while (!atEnd()) {
            const char16_t c = peek();
            m_position += 2;
            if (c == kLineFeed)
                break;
            if (c == kCarriageReturn) {
                if (!atEnd())
                    m_position += 2; // the one character after it, as a line feed
                break;
            }
            text += QChar(c);
            if (std::uint32_t(text.size()) == longest) {
                if (!atEnd())
                    m_position += 2; // the character at the cut is lost
                break;
            }
        }
        ++m_line;
        while (!text.isEmpty() && std::iswspace(wint_t(text.back().unicode())))
            text.chop(1);
        if (text.isEmpty())
            continue;
        m_lastLineStart = start;
        m_lastLineCount = m_line;
        line = text;
        return true;
    }
}

void CLineReader::UnreadLine()
{
    m_position = m_lastLineStart;
    m_line = m_lastLineCount > 0 ? m_lastLineCount - 1 : 0;
}

} // namespace installer
