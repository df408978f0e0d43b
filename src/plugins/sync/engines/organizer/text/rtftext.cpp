#include "rtftext.h"

#include "platform/codepage.h"

#include <array>
#include <cctype>
#include <vector>

namespace org50 {

namespace {

/// Deeper nesting than any editor writes is not read.
constexpr std::size_t kMaxDepth = 512;
// Ten digits are enough for the largest int, 2147483647. A ten-digit number above it does not
// convert and counts as 0; digits after the tenth stay in the input and are read as text.
constexpr int kMaxParameterDigits = 10;

struct GroupState
{
    // Set once, it holds until the group closes, and groups opened inside inherit it.
    bool skipped = false;
    /// Characters that stand in for a "\uN" character and are left out.
    int fallbackLength = 1;
};

/// Destinations whose content is not text of the document.
constexpr std::array kSkippedDestinations{
    "fonttbl",   "colortbl",          "stylesheet", "info",      "pict",     "header",
    "footer",    "headerl",           "headerr",    "footerl",   "footerr",  "object",
    "listtable", "listoverridetable", "rsidtbl",    "generator", "xmlnstbl", "themedata",
    "datastore", "latentstyles",      "filetbl",    "revtbl",    "fldinst",
};

bool isSkippedDestination(const QByteArray& word)
{
    for (const char* name : kSkippedDestinations) {
        if (word == name)
            return true;
    }
    return false;
}

class RtfReader
{
public:
    explicit RtfReader(const QByteArray& rtf)
        : m_rtf(rtf)
    {}

    std::optional<QString> read();

private:
    bool controlWord();
    void controlSymbol(char symbol);
    void word(const QByteArray& name, std::optional<int> parameter);
    void text(const QString& characters);
    void skipFallback();

    const QByteArray& m_rtf;
    qsizetype m_at = 0;
    std::vector<GroupState> m_groups;
    QString m_out;
};

std::optional<QString> RtfReader::read()
{
    if (!m_rtf.startsWith("{\\rtf"))
        return std::nullopt;
    while (m_at < m_rtf.size()) {
        const char c = m_rtf[m_at++];
        if (c == '{') {
            if (m_groups.size() >= kMaxDepth)
                return std::nullopt;
            m_groups.push_back(m_groups.empty() ? GroupState{} : m_groups.back());
        } else if (c == '}') {
            if (m_groups.empty())
                return std::nullopt;
            m_groups.pop_back();
            if (m_groups.empty()) {
                // The paragraph mark that ends the document is no text of its own.
                while (m_out.endsWith(u"\r\n"_qs))
                    m_out.chop(2);
                return m_out;
            }
        } else if (c == '\\') {
            if (!controlWord())
                return std::nullopt;
        } else if (c != '\r' && c != '\n' && !m_groups.empty() && !m_groups.back().skipped) {
            // Line ends in the source only lay it out, so they are passed over; those of the text
            // come from control words and symbols.
            text(platform::fromSystemCodePage(QByteArrayView(&c, 1)));
        }
    }
    // A document whose outer group never closes is damaged.
    return std::nullopt;
}

bool RtfReader::controlWord()
{
    if (m_at >= m_rtf.size())
        return false;
    const char first = m_rtf[m_at];
    // The cast matters: `isalpha` is undefined for negative values, which bytes above 127 have
    // where char is signed.
    if (!std::isalpha(static_cast<unsigned char>(first))) {
        ++m_at;
        controlSymbol(first);
        return true;
    }
    QByteArray name;
    while (m_at < m_rtf.size() && std::isalpha(static_cast<unsigned char>(m_rtf[m_at])))
        name += m_rtf[m_at++];
    std::optional<int> parameter;
    bool negative = false;
    if (m_at < m_rtf.size() && m_rtf[m_at] == '-') {
        negative = true;
        ++m_at;
    }
    QByteArray digits;
    while (m_at < m_rtf.size() && std::isdigit(static_cast<unsigned char>(m_rtf[m_at]))
           && digits.size() < kMaxParameterDigits)
        digits += m_rtf[m_at++];
    if (!digits.isEmpty())
        parameter = digits.toInt() * (negative ? -1 : 1);
    // One blank ends the control word and belongs to it; a second one is text. "\tab  x" gives a
    // tab, a blank and x.
    if (m_at < m_rtf.size() && m_rtf[m_at] == ' ')
        ++m_at;
    word(name, parameter);
    return true;
}

void RtfReader::controlSymbol(char symbol)
{
    if (m_groups.empty())
        return;
    GroupState& group = m_groups.back();
    switch (symbol) {
    case '*':
        group.skipped = true;
        return;
    case '\'': {
        // At the end of the input `mid` gives fewer than two digits, and the position moves by
        // what was there. Digits that are not hexadecimal are used up without giving text.
        const QByteArray hex = m_rtf.mid(m_at, 2);
        m_at += hex.size();
        bool ok = false;
        const int byte = hex.toInt(&ok, 16);
        if (ok && !group.skipped) {
            const char value = char(byte);
            text(platform::fromSystemCodePage(QByteArrayView(&value, 1)));
        }
        return;
    }
    case '~':
        if (!group.skipped)
            text(QString(QChar(0x00A0)));
        return;
    case '_':
        if (!group.skipped)
            text(QString(QChar(0x2011)));
        return;
    case '\n':
    case '\r':
        if (!group.skipped)
            text(u"\r\n"_qs);
        return;
    default:
        // "\\", "\{" and "\}" stand for themselves; other symbols carry no text.
        if ((symbol == '\\' || symbol == '{' || symbol == '}') && !group.skipped)
            text(QString(QLatin1Char(symbol)));
        return;
    }
}

void RtfReader::word(const QByteArray& name, std::optional<int> parameter)
{
    if (m_groups.empty())
        return;
    GroupState& group = m_groups.back();
    if (isSkippedDestination(name)) {
        group.skipped = true;
        return;
    }
    if (name == "uc") {
        group.fallbackLength = std::max(0, parameter.value_or(1));
        return;
    }
    if (group.skipped)
        return;
    if (name == "par" || name == "line")
        text(u"\r\n"_qs);
    else if (name == "tab")
        text(u"\t"_qs);
    else if (name == "emdash")
        text(QString(QChar(0x2014)));
    else if (name == "endash")
        text(QString(QChar(0x2013)));
    else if (name == "u" && parameter) {
        const int code = *parameter < 0 ? *parameter + 65536 : *parameter;
        text(QString(QChar(char16_t(code))));
        skipFallback();
    }
}

void RtfReader::skipFallback()
{
    for (int left = m_groups.back().fallbackLength; left > 0 && m_at < m_rtf.size(); --left) {
        // A "\'hh" counts as one character though it takes four bytes. A brace ends the fallback
        // early, so that `read()` still sees it and the group stack stays in balance.
        if (m_rtf[m_at] == '\\' && m_at + 1 < m_rtf.size() && m_rtf[m_at + 1] == '\'')
            m_at += 4;
        else if (m_rtf[m_at] == '{' || m_rtf[m_at] == '}')
            break;
        else
            ++m_at;
    }
}

void RtfReader::text(const QString& characters)
{
    m_out += characters;
}

} // namespace

std::optional<QString> RtfToPlainText(const QByteArray& rtf)
{
    return RtfReader(rtf).read();
}

} // namespace org50
