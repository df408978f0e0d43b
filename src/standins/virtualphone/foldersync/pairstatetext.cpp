#include "virtualphone/foldersync/pairstatetext.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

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
constexpr std::string_view kSeenEnd = "]";
constexpr std::string_view kContent = R"(,"content":)";
constexpr std::string_view kRecordEnd = "}";
constexpr std::string_view kEnd = "}}";

/// The UTF-8 of a text that needs escapes, without its quotes.
void appendEscaped(QByteArray& text, QStringView value)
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

void appendString(QByteArray& text, QStringView value)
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
    explicit Reader(std::string_view text)
        : m_rest(text)
    {}

    bool take(std::string_view expected)
    {
        if (!m_rest.starts_with(expected))
            return false;
        m_rest.remove_prefix(expected.size());
        return true;
    }

    /// Takes the spaces and line ends at the front; whether nothing else is left.
    bool onlySpaceLeft()
    {
        while (!m_rest.empty() && (m_rest.front() == '\n' || m_rest.front() == ' '))
            m_rest.remove_prefix(1);
        return m_rest.empty();
    }

    /// The next character, left where it is; false when there is none yet.
    bool peek(char& next) const
    {
        if (m_rest.empty())
            return false;
        next = m_rest.front();
        return true;
    }

    std::size_t left() const { return m_rest.size(); }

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
            if (found == '"')
                return value;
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

/// One record, as far as its closing brace.
struct ReadRecord
{
    QString key;
    PairRecord record;

    bool read(Reader& reader)
    {
        auto name = reader.string();
        if (!name || !reader.take(kFolder))
            return false;
        const auto isFolder = reader.boolean();
        if (!isFolder || !reader.take(kPc))
            return false;
        const auto pc = reader.seen();
        if (!pc || !reader.take(kPhone))
            return false;
        const auto onPhone = reader.seen();
        if (!onPhone || !reader.take(kSeenEnd))
            return false;
        // A record of a file whose content no run has read has no mark.
        ContentMark content = kUnknownContent;
        if (reader.take(kContent)) {
            const auto mark = reader.number<ContentMark>();
            if (!mark)
                return false;
            content = *mark;
        }
        if (!reader.take(kRecordEnd))
            return false;
        key = std::move(*name);
        record = {*isFolder, *pc, *onPhone, content};
        return true;
    }
};

/// A file read a piece at a time, each step taken from the front of what is read: a step that
/// fails is tried again with the next piece, since the piece may have ended inside what it reads.
class PieceReader
{
public:
    PieceReader(QIODevice& file, qsizetype piece)
        : m_file(file)
        , m_piece(piece)
    {}

    /// Whether `step` took what it expected; it is given a Reader.
    template<typename Step>
    bool attempt(Step step)
    {
        while (true) {
            const std::string_view rest(m_text.constData() + m_at,
                                        std::size_t(m_text.size() - m_at));
            Reader reader(rest);
            if (step(reader)) {
                m_at += qsizetype(rest.size() - reader.left());
                return true;
            }
            if (!readMore())
                return false;
        }
    }

    /// Whether nothing but spaces and line ends is left in the file.
    bool atEnd()
    {
        return attempt([this](Reader& reader) { return reader.onlySpaceLeft() && m_file.atEnd(); });
    }

private:
    /// False at the end of the file.
    bool readMore()
    {
        m_text.remove(0, m_at);
        m_at = 0;
        const qsizetype held = m_text.size();
        m_text.resize(held + m_piece);
        const qint64 read = m_file.read(m_text.data() + held, m_piece);
        m_text.resize(held + std::max<qint64>(read, 0));
        return read > 0;
    }

    QIODevice& m_file;
    const qsizetype m_piece;
    QByteArray m_text;
    qsizetype m_at = 0;
};

Seen seenFrom(const QJsonValue& value)
{
    const QJsonArray pair = value.toArray();
    return {pair.at(0).toString().toLongLong(), pair.at(1).toString().toULongLong()};
}

} // namespace

StateTextWriter::StateTextWriter(QIODevice& file)
    : m_file(file)
{
    m_text.reserve(kStatePiece + 1024);
    m_text += kStart;
}

void StateTextWriter::add(QStringView key, const PairRecord& record)
{
    if (!m_first)
        m_text += ',';
    m_first = false;
    appendString(m_text, key);
    m_text += kFolder;
    m_text += record.isFolder ? "true" : "false";
    m_text += kPc;
    appendSeen(m_text, record.pc);
    m_text += kPhone;
    appendSeen(m_text, record.phone);
    m_text += kSeenEnd;
    if (record.content != kUnknownContent) {
        m_text += kContent;
        m_text += '"';
        appendNumber(m_text, record.content);
        m_text += '"';
    }
    m_text += kRecordEnd;
    if (m_text.size() >= kStatePiece)
        writeOut();
}

bool StateTextWriter::finish()
{
    m_text += kEnd;
    writeOut();
    return !m_failed;
}

bool StateTextWriter::writeOut()
{
    m_failed = m_failed || m_file.write(m_text) != m_text.size();
    m_text.clear();
    return !m_failed;
}

bool readStateText(QIODevice& file, const TakeRecord& take, qsizetype piece)
{
    PieceReader text(file, piece);
    const auto expect = [&text](std::string_view expected) {
        return text.attempt([expected](Reader& reader) { return reader.take(expected); });
    };
    const auto nextIs = [&text](char expected) {
        char next = 0;
        return text.attempt([&next](Reader& reader) { return reader.peek(next); })
               && next == expected;
    };
    if (!expect(kStart))
        return false;
    if (!nextIs('}')) {
        ReadRecord read;
        do {
            if (!text.attempt([&read](Reader& reader) { return read.read(reader); }))
                return false;
            take(read.key, read.record);
        } while (nextIs(',') && expect(","));
    }
    return expect("}") && expect("}") && text.atEnd();
}

bool readAnyStateText(const QByteArray& text, const TakeRecord& take)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const QJsonObject records = document.object().value(u"records").toObject();
    for (auto record = records.begin(); record != records.end(); ++record) {
        const QJsonObject fields = record.value().toObject();
        take(record.key(),
             {fields.value(u"folder").toBool(), seenFrom(fields.value(u"pc")),
              seenFrom(fields.value(u"phone")), fields.value(u"content").toString().toULongLong()});
    }
    return true;
}

} // namespace virtualphone::foldersync
