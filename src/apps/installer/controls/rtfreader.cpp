/*
 * Turns the bytes of a rich text or plain text file into the contents of a QTextDocument. For rich
 * text, RtfReader makes a single pass over the bytes and collects text until the format, the group
 * or the paragraph changes; flush then writes the collected run with the format still in force. A
 * stack of group states carries the format and the skipping of groups without text. Both readers
 * write their text through insertWithLinks.
 */
#include "installer/controls/rtfreader.h"

#include "platform/codepage.h"

#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>

#include <cctype>
#include <vector>

namespace installer {
namespace {

/// Deeper groups than this are read as text of the group at this depth.
constexpr int kMaxDepth = 200;

// The last character may not be punctuation or a closing bracket, so a full stop after an address
// stays ordinary text. The pattern is built on first use and then shared.
const QRegularExpression& addressPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"((?:https?://|www\.)[^\s<>"]+[^\s<>".,;:!?)\]])"));
    return pattern;
}

/// Writes text into the cursor with the web addresses in it as links.
void insertWithLinks(QTextCursor& cursor, const QString& text, const QTextCharFormat& format)
{
    // The end of the last match written. Text between it and the next match goes in with the plain
    // format, so nothing is lost or written twice.
    qsizetype done = 0;
    auto matches = addressPattern().globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        cursor.insertText(text.mid(done, match.capturedStart() - done), format);
        QString address = match.captured();
        if (address.startsWith(QLatin1String("www.")))
            address.prepend(QStringLiteral("http://"));
        QTextCharFormat link = format;
        link.setAnchor(true);
        link.setAnchorHref(address);
        link.setFontUnderline(true);
        link.setForeground(Qt::blue);
        cursor.insertText(match.captured(), link);
        done = match.capturedEnd();
    }
    cursor.insertText(text.mid(done), format);
}

// What a group inherits and gives back: opening a group copies the state and closing it drops the
// copy, so a format set inside ends with the group.
struct GroupState
{
    bool bold = false;
    bool italic = false;
    bool underline = false;
    // Copied into inner groups as well, so everything nested in a skipped destination stays out of
    // the document.
    bool skip = false;
    int unicodeSkip = 1;
};

/// The destinations whose groups carry no text of the document.
bool isSkippedDestination(const QByteArray& word)
{
    static const char* const skipped[] = {
        "fonttbl",
        "colortbl",
        "stylesheet",
        "info",
        "pict",
        "header",
        "footer",
        "headerl",
        "headerr",
        "footerl",
        "footerr",
        "object",
        "themedata",
        "datastore",
        "latentstyles",
        "listtable",
        "listoverridetable",
        "rsidtbl",
        "generator",
        "xmlnstbl",
        "filetbl",
        "revtbl",
        "fldinst",
    };
    for (const char* name : skipped) {
        if (word == name)
            return true;
    }
    return false;
}

class RtfReader
{
public:
    RtfReader(const QByteArray& bytes, QTextDocument& document)
        : m_bytes(bytes)
        , m_cursor(&document)
    {
        // The base state, which closeGroup never removes, so state() has an entry to return even
        // with surplus closing braces.
        m_groups.push_back({});
    }

    // Bare line ends in the source are only layout and are dropped; paragraphs come from control
    // words. The last flush writes text that no group end or format change has written yet.
    void read()
    {
        while (m_position < m_bytes.size()) {
            const char c = m_bytes[m_position++];
            if (c == '{')
                openGroup();
            else if (c == '}')
                closeGroup();
            else if (c == '\\')
                controlWord();
            else if (c != '\r' && c != '\n')
                addByte(c);
        }
        flush();
    }

private:
    GroupState& state() { return m_groups.back(); }

    void openGroup()
    {
        // The text collected so far belongs to the outer group, so it must be written before the
        // state changes.
        flush();
        if (m_groups.size() < std::size_t(kMaxDepth))
            m_groups.push_back(state());
        else
            ++m_overflow;
    }

    void closeGroup()
    {
        flush();
        if (m_overflow > 0)
            --m_overflow;
        else if (m_groups.size() > 1)
            m_groups.pop_back();
    }

    // Called with the backslash already consumed. For "\b0 text" it reads the word "b" and the
    // parameter 0 and swallows the one space that ends the word, so the text starts at "t".
    void controlWord()
    {
        if (m_position >= m_bytes.size())
            return;
        const char first = m_bytes[m_position];
        if (!std::isalpha(static_cast<unsigned char>(first))) {
            ++m_position;
            controlSymbol(first);
            return;
        }
        QByteArray word;
        while (m_position < m_bytes.size()
               && std::isalpha(static_cast<unsigned char>(m_bytes[m_position])))
            word += m_bytes[m_position++];
        bool hasParameter = false;
        int parameter = 0;
        bool negative = false;
        if (m_position < m_bytes.size() && m_bytes[m_position] == '-') {
            negative = true;
            ++m_position;
        }
        int digits = 0;
        while (m_position < m_bytes.size()
               && std::isdigit(static_cast<unsigned char>(m_bytes[m_position]))) {
            // Only the first nine digits count, which keeps the value within an int; the others
            // are still consumed so that they don't show up as text.
            if (digits++ < 9)
                parameter = parameter * 10 + (m_bytes[m_position] - '0');
            hasParameter = true;
            ++m_position;
        }
        if (negative)
            parameter = -parameter;
        if (m_position < m_bytes.size() && m_bytes[m_position] == ' ')
            ++m_position;
        apply(word, hasParameter, parameter);
    }

    void controlSymbol(char symbol)
    {
        switch (symbol) {
        case '\'':
            hexCharacter();
            break;
        case '*':
            // Marks the whole enclosing group, up to its closing brace.
            state().skip = true;
            break;
        case '~':
            addText(QString(QChar(0xA0)));
            break;
        case '-':
            break;
        case '_':
            addText(QStringLiteral("-"));
            break;
        case '\r':
        case '\n':
            paragraph();
            break;
        default:
            // Covers the escaped backslash and braces, which stand for themselves.
            addByte(symbol);
            break;
        }
    }

    void hexCharacter()
    {
        // A pair cut off by the end of the input ends the reading. Two characters that aren't a
        // hexadecimal number are consumed without adding anything.
        if (m_position + 2 > m_bytes.size()) {
            m_position = m_bytes.size();
            return;
        }
        bool ok = false;
        const int value = m_bytes.mid(m_position, 2).toInt(&ok, 16);
        m_position += 2;
        if (ok)
            addByte(char(value));
    }

    void apply(const QByteArray& word, bool hasParameter, int parameter)
    {
        // A switch without a parameter turns on: "\b" and "\b1" start bold, "\b0" ends it.
        const bool on = !hasParameter || parameter != 0;
        if (isSkippedDestination(word)) {
            state().skip = true;
        } else if (word == "par") {
            paragraph();
        } else if (word == "line") {
            addText(QString(QChar::LineSeparator));
        } else if (word == "tab") {
            addText(QStringLiteral("\t"));
        } else if (word == "b") {
            setFormat(&GroupState::bold, on);
        } else if (word == "i") {
            setFormat(&GroupState::italic, on);
        } else if (word == "ul") {
            setFormat(&GroupState::underline, on);
        } else if (word == "ulnone") {
            setFormat(&GroupState::underline, false);
        } else if (word == "plain") {
            setFormat(&GroupState::bold, false);
            setFormat(&GroupState::italic, false);
            setFormat(&GroupState::underline, false);
        } else if (word == "uc" && hasParameter) {
            state().unicodeSkip = std::max(0, parameter);
        } else if (word == "u" && hasParameter) {
            unicodeCharacter(parameter);
        } else if (word == "emdash") {
            addText(QString(QChar(0x2014)));
        } else if (word == "endash") {
            addText(QString(QChar(0x2013)));
        } else if (word == "bullet") {
            addText(QString(QChar(0x2022)));
        } else if (word == "lquote" || word == "rquote") {
            addText(QString(QChar(word == "lquote" ? 0x2018 : 0x2019)));
        } else if (word == "ldblquote" || word == "rdblquote") {
            addText(QString(QChar(word == "ldblquote" ? 0x201C : 0x201D)));
        }
    }

    void unicodeCharacter(int parameter)
    {
        // The parameter is a signed 16-bit number, so -10179 becomes 55357, the first half of a
        // surrogate pair. The second half joins it in m_pending before the run is written.
        const char16_t unit = char16_t(parameter < 0 ? parameter + 65536 : parameter);
        addText(QString(QChar(unit)));
        // The characters that follow stand for it in readers without Unicode.
        for (int skipped = 0; skipped < state().unicodeSkip && m_position < m_bytes.size();) {
            const char c = m_bytes[m_position];
            if (c == '{' || c == '}')
                break;
            ++m_position;
            // A "\'hh" counts as one character: the backslash is already passed, and 3 more steps
            // cover the quote and its two digits.
            if (c == '\\' && m_position < m_bytes.size() && m_bytes[m_position] == '\'')
                m_position = std::min(m_bytes.size(), m_position + 3);
            ++skipped;
        }
    }

    void setFormat(bool GroupState::*field, bool on)
    {
        // Writes the earlier text while the old format still holds; otherwise the change would
        // reach back over it.
        flush();
        state().*field = on;
    }

    void addByte(char c)
    {
        if (!state().skip)
            m_pendingBytes += c;
    }

    void addText(const QString& text)
    {
        if (state().skip)
            return;
        // Bytes that came earlier are decoded first, so the order of the text is kept.
        decodePending();
        m_pending += text;
    }

    void decodePending()
    {
        if (!m_pendingBytes.isEmpty()) {
            m_pending += platform::fromSystemCodePage(m_pendingBytes);
            m_pendingBytes.clear();
        }
    }

    void paragraph()
    {
        if (state().skip)
            return;
        flush();
        m_cursor.insertBlock();
    }

    // Writes the collected run with the current state, so it must run before that state changes.
    // Addresses are looked for within one run.
    void flush()
    {
        decodePending();
        if (m_pending.isEmpty())
            return;
        QTextCharFormat format;
        format.setFontWeight(state().bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(state().italic);
        format.setFontUnderline(state().underline);
        insertWithLinks(m_cursor, m_pending, format);
        m_pending.clear();
    }

    // A reference and not a copy, so the bytes must outlive the reader.
    const QByteArray& m_bytes;
    qsizetype m_position = 0;
    QTextCursor m_cursor;
    std::vector<GroupState> m_groups;
    int m_overflow = 0;
    QByteArray m_pendingBytes;
    QString m_pending;
};

} // namespace

void ReadRtf(const QByteArray& bytes, QTextDocument& document)
{
    document.clear();
    RtfReader(bytes, document).read();
}

void ReadPlainText(const QByteArray& bytes, QTextDocument& document)
{
    document.clear();
    QString text;
    // The two bytes of the mark are left out and the rest is counted in 16-bit units, so an odd
    // last byte is ignored.
    if (bytes.startsWith("\xFF\xFE"))
        text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                                  (bytes.size() - 2) / 2);
    else
        text = QString::fromUtf8(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QTextCursor cursor(&document);
    const QStringList lines = text.split(u'\n');
    for (qsizetype index = 0; index < lines.size(); ++index) {
        // A cleared document already has one block, so a new one is needed only between lines:
        // "a\r\nb" makes two blocks with one insertion.
        if (index > 0)
            cursor.insertBlock();
        insertWithLinks(cursor, lines[index], QTextCharFormat());
    }
}

} // namespace installer
