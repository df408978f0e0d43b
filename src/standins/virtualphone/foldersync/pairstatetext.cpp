#include "virtualphone/foldersync/pairstatetext.h"

#include <QBuffer>

#include <algorithm>
#include <charconv>
#include <iterator>
#include <string_view>

namespace virtualphone::foldersync {
namespace {

constexpr std::string_view kStart = R"({"records":{)";
constexpr std::string_view kFolder = R"(:{"folder":)";
constexpr std::string_view kPc = R"(,"pc":[)";
constexpr std::string_view kPhone = R"(],"phone":[)";
constexpr std::string_view kRecordEnd = "]}";
constexpr std::string_view kEnd = "}}";

/// The UTF-8 of a text that needs escapes, without its quotes.
void appendEscaped(QByteArray& text, const QString& value)
{
    constexpr char kHex[] = "0123456789abcdef";
    for (const char character : value.toUtf8()) {
        const auto byte = static_cast<unsigned char>(character);
        switch (character) {
        case '"':
            text += "\\\"";
            break;
        case '\\':
            text += "\\\\";
            break;
        case '\n':
            text += "\\n";
            break;
        case '\r':
            text += "\\r";
            break;
        case '\t':
            text += "\\t";
            break;
        default:
            if (byte < 0x20) {
                text += "\\u00";
                text += kHex[byte >> 4];
                text += kHex[byte & 0xF];
            } else {
                text += character;
            }
        }
    }
}

/// A unit that a JSON string holds as it stands.
bool isPlainUnit(char16_t unit)
{
    return unit >= 0x20 && unit < 0x80 && unit != u'"' && unit != u'\\';
}

/// The escape of the separator of a key's names, as appendEscaped() writes it.
constexpr std::string_view kEscapedSeparator = "\\u0001";

void appendString(QByteArray& text, const QString& value)
{
    text += '"';
    const auto isPlainOrSeparator = [](QChar character) {
        return isPlainUnit(character.unicode()) || character == kKeySeparator;
    };
    // Most keys are plain ASCII and separators: the units of the names are their bytes.
    if (std::all_of(value.begin(), value.end(), isPlainOrSeparator)) {
        for (const QChar unit : value) {
            if (unit == kKeySeparator)
                text.append(kEscapedSeparator.data(), qsizetype(kEscapedSeparator.size()));
            else
                text += char(unit.unicode());
        }
    } else {
        appendEscaped(text, value);
    }
    text += '"';
}

template<typename Number>
void appendNumber(QByteArray& text, Number number)
{
    char digits[24];
    const auto [end, error] = std::to_chars(std::begin(digits), std::end(digits), number);
    text.append(digits, end - digits);
}

void appendSeen(QByteArray& text, const Seen& seen)
{
    text += '"';
    appendNumber(text, seen.bytes);
    text += "\",\"";
    appendNumber(text, seen.modified);
    text += '"';
}

/// Reads the text from the front: each step takes what it expects, or fails.
class Reader
{
public:
    explicit Reader(const QByteArray& text)
        : m_rest(text.constData(), std::size_t(text.size()))
    {}

    bool take(std::string_view expected)
    {
        if (!m_rest.starts_with(expected))
            return false;
        m_rest.remove_prefix(expected.size());
        return true;
    }

    bool atEnd()
    {
        while (!m_rest.empty() && (m_rest.front() == '\n' || m_rest.front() == ' '))
            m_rest.remove_prefix(1);
        return m_rest.empty();
    }

    std::optional<QString> string()
    {
        if (!take("\""))
            return std::nullopt;
        // Most keys hold no escape: they are then converted at once.
        const std::size_t stop = m_rest.find_first_of("\"\\");
        if (stop != std::string_view::npos && m_rest[stop] == '"') {
            QString value = QString::fromUtf8(m_rest.data(), qsizetype(stop));
            m_rest.remove_prefix(stop + 1);
            return value;
        }
        return escapedString();
    }

    /// A quoted number, such as "1024", read from its digits where they lie.
    template<typename Number>
    std::optional<Number> number()
    {
        if (!take("\""))
            return std::nullopt;
        Number value = 0;
        const char* end = m_rest.data() + m_rest.size();
        const auto [stop, error] = std::from_chars(m_rest.data(), end, value);
        if (error != std::errc() || stop == end || *stop != '"')
            return std::nullopt;
        m_rest.remove_prefix(std::size_t(stop - m_rest.data()) + 1);
        return value;
    }

    std::optional<Seen> seen()
    {
        const auto bytes = number<std::int64_t>();
        if (!bytes || !take(","))
            return std::nullopt;
        const auto modified = number<phone::FileTime>();
        if (!modified)
            return std::nullopt;
        return Seen{*bytes, phone::FileTime(*modified)};
    }

    std::optional<bool> boolean()
    {
        if (take("true"))
            return true;
        if (take("false"))
            return false;
        return std::nullopt;
    }

private:
    /// The rest of a string that holds an escape.
    std::optional<QString> escapedString()
    {
        QString value;
        while (true) {
            const std::size_t stop = m_rest.find_first_of("\"\\");
            if (stop == std::string_view::npos)
                return std::nullopt;
            value += QString::fromUtf8(m_rest.data(), qsizetype(stop));
            const char found = m_rest[stop];
            m_rest.remove_prefix(stop + 1);
            if (found == '"') {
                // A key is kept for the whole run: without the room that its growing left.
                value.squeeze();
                return value;
            }
            if (!escaped(value))
                return std::nullopt;
        }
    }

    /// The character after a backslash.
    bool escaped(QString& value)
    {
        if (m_rest.empty())
            return false;
        const char code = m_rest.front();
        m_rest.remove_prefix(1);
        switch (code) {
        case '"':
        case '\\':
        case '/':
            value += QLatin1Char(code);
            return true;
        case 'b':
            value += u'\b';
            return true;
        case 'f':
            value += u'\f';
            return true;
        case 'n':
            value += u'\n';
            return true;
        case 'r':
            value += u'\r';
            return true;
        case 't':
            value += u'\t';
            return true;
        case 'u':
            return unit(value);
        default:
            return false;
        }
    }

    /// Four hexadecimal digits of a UTF-16 unit; a pair of them for a character beyond the first
    /// plane, each kept as it comes.
    bool unit(QString& value)
    {
        if (m_rest.size() < 4)
            return false;
        bool isHex = false;
        const uint code = QByteArray(m_rest.data(), 4).toUInt(&isHex, 16);
        if (!isHex)
            return false;
        m_rest.remove_prefix(4);
        value += QChar(char16_t(code));
        return true;
    }

    std::string_view m_rest;
};

} // namespace

bool writeStateText(const PairState& state, QIODevice& file)
{
    constexpr qsizetype kPiece = 64 * 1024;
    QByteArray text;
    text.reserve(kPiece + 1024);
    const auto writeOut = [&] {
        const bool written = file.write(text) == text.size();
        text.clear();
        return written;
    };
    text += kStart;
    bool first = true;
    for (const auto& [key, record] : state.records) {
        if (!first)
            text += ',';
        first = false;
        appendString(text, key);
        text += kFolder;
        text += record.isFolder ? "true" : "false";
        text += kPc;
        appendSeen(text, record.pc);
        text += kPhone;
        appendSeen(text, record.phone);
        text += kRecordEnd;
        if (text.size() >= kPiece && !writeOut())
            return false;
    }
    text += kEnd;
    return writeOut();
}

QByteArray stateText(const PairState& state)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    writeStateText(state, buffer);
    return buffer.data();
}

std::optional<PairState> readStateText(const QByteArray& text)
{
    Reader reader(text);
    if (!reader.take(kStart))
        return std::nullopt;
    PairState state;
    if (!reader.take("}")) {
        do {
            const auto key = reader.string();
            if (!key || !reader.take(kFolder))
                return std::nullopt;
            const auto isFolder = reader.boolean();
            if (!isFolder || !reader.take(kPc))
                return std::nullopt;
            const auto pc = reader.seen();
            if (!pc || !reader.take(kPhone))
                return std::nullopt;
            const auto onPhone = reader.seen();
            if (!onPhone || !reader.take(kRecordEnd))
                return std::nullopt;
            state.records.insert_or_assign(state.records.end(), *key,
                                           PairRecord{*isFolder, *pc, *onPhone});
        } while (reader.take(","));
        if (!reader.take("}"))
            return std::nullopt;
    }
    if (!reader.take("}") || !reader.atEnd())
        return std::nullopt;
    return state;
}

} // namespace virtualphone::foldersync
