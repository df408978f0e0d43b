// Writing vObject text: value encodings, property lines, BEGIN and END lines, whole entries.

#include "syncmodel/setup/setupstream.h"
#include "syncmodel/text/textconversion.h"
#include "syncmodel/vobject/binaryvalue.h"
#include "syncmodel/vobject/data.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/objectcodes.h"
#include "syncmodel/vobject/parameters.h"
#include "syncmodel/vobject/stream.h"
#include "syncmodel/vobject/utf8pieces.h"

#include "platform/codepage.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace syncmodel {

namespace {

constexpr int kQpFoldColumn = 75;
constexpr int kQpFoldBeforeEscape = 73;
constexpr int kQpFoldBeforeBreak = 70;
/// The longest line of backslash-escaped text, in bytes, its line end not counted.
constexpr int kTextLineBytes = 75;
/// The units converted at a time into the write buffer: each piece is looked at for line
/// separators and converted while it is in the cache, where a photo's Base64, millions of units,
/// was searched twice over before being converted.
constexpr qsizetype kWritePieceUnits = 16 * 1024;
/// The most room that the write buffer keeps for the next value.
constexpr qsizetype kKeptWriteRoom = 64 * 1024;

const QByteArray kSoftBreak = QByteArrayLiteral("=\r\n");

bool isCrLf(const QByteArray& bytes, qsizetype i)
{
    return bytes.at(i) == '\r' && i + 1 < bytes.size() && bytes.at(i + 1) == '\n';
}

/// A backslash before every ":" outside double quotes.
QString escapeParameterColons(const QString& text)
{
    QString out;
    out.reserve(text.size());
    bool quoted = false;
    for (QChar c : text) {
        if (c == u'"')
            quoted = !quoted;
        else if (c == u':' && !quoted)
            out += u'\\';
        out += c;
    }
    return out;
}

bool isStructuredProperty(const QString& name, const QString& parameters)
{
    return name == u"N" || name == u"ADR" || name == u"ORG"
           || (name == u"SOUND" && parameters == u"X-IRMC-N");
}

/// Undoes the reader's doubling of backslashes; a ";" after an even run of them gets a blank so
/// that it is not read as escaped.
QString structuredValue(const QString& value)
{
    QString copy;
    if (value.contains(u"\\\\;"_qs)) {
        int run = 0;
        for (QChar c : value) {
            if (c == u';' && run >= 2 && run % 2 == 0)
                copy += u' ';
            run = c == u'\\' ? run + 1 : 0;
            copy += c;
        }
    } else {
        copy = value;
    }
    copy.replace(u"\\\\"_qs, u"\\"_qs);
    return copy;
}

struct ValueCheck
{
    bool quotedPrintable = false;
    bool nonAscii = false;
};

ValueCheck checkValue(const QString& value)
{
    ValueCheck check;
    for (QChar c : value) {
        if (c == u'\r' || c == u'\n')
            check.quotedPrintable = true;
        if (c.unicode() > 0x7F) {
            check.nonAscii = true;
            break;
        }
    }
    return check;
}

/// Base64 data without the line breaks and indents that vCard 2.1 writes between its lines,
/// which iCalendar text would escape into the data.
QString withoutLineBreaks(const QString& base64)
{
    QString data = base64;
    data.removeIf([](QChar c) { return c == u'\r' || c == u'\n' || c == u' ' || c == u'\t'; });
    return data;
}

/// Four units at a time, their bits above ASCII gathered: a photo's Base64 is all ASCII, and
/// then holds no line separator to look for.
bool isAsciiText(QStringView text)
{
    constexpr std::uint64_t kAboveAscii = 0xFF80FF80FF80FF80;
    const char16_t* at = text.utf16();
    const char16_t* end = at + text.size();
    std::uint64_t seen = 0;
    for (; end - at >= 4; at += 4) {
        std::uint64_t units = 0;
        std::memcpy(&units, at, sizeof units);
        seen |= units;
    }
    for (; at != end; ++at)
        seen |= *at;
    return (seen & kAboveAscii) == 0;
}

/// Names of backslash-escaped properties whose value is one text, in which ";" and "," are
/// escaped, and of those whose value is a list of texts separated by ",".
const QStringList kSingleTextNames = {
    u"SUMMARY"_qs, u"DESCRIPTION"_qs, u"LOCATION"_qs, u"COMMENT"_qs,    u"CONTACT"_qs,
    u"TZNAME"_qs,  u"TZID"_qs,        u"UID"_qs,      u"RELATED-TO"_qs, u"FN"_qs,
    u"NOTE"_qs,    u"TITLE"_qs,       u"ROLE"_qs,     u"LABEL"_qs,      u"MAILER"_qs,
    u"PRODID"_qs,  u"SORT-STRING"_qs,
};

/// A property of another program is text unless its parameters name another kind of value.
bool isTextByDefault(const QString& name, const QString& parameters)
{
    if (!name.startsWith(u"X-"_qs))
        return false;
    const QStringList items = parameters.split(u';');
    return std::none_of(items.begin(), items.end(), [](const QString& item) {
        return item.startsWith(u"VALUE="_qs, Qt::CaseInsensitive)
               && item.compare(u"VALUE=TEXT"_qs, Qt::CaseInsensitive) != 0;
    });
}

TextEscapes textEscapesOf(const QString& name, const QString& parameters)
{
    if (kSingleTextNames.contains(name) || isTextByDefault(name, parameters))
        return TextEscapes::Text;
    if (IsTextListName(name))
        return TextEscapes::TextList;
    return TextEscapes::LineBreaks;
}

/// The bytes of one character of UTF-8 text that starts at `at`.
qsizetype characterLength(const QByteArray& bytes, qsizetype at)
{
    qsizetype end = at + 1;
    while (end < bytes.size() && (std::uint8_t(bytes.at(end)) & 0xC0) == 0x80)
        ++end;
    return end - at;
}

/// The escaped comma that a list of texts keeps: "\," at `at`.
bool isListEscape(const QByteArray& bytes, qsizetype at)
{
    return bytes.at(at) == '\\' && at + 1 < bytes.size() && bytes.at(at + 1) == ',';
}

bool hasLineBreak(const QString& value)
{
    return value.contains(u'\r') || value.contains(u'\n') || value.contains(QChar(0x2028))
           || value.contains(QChar(0x2029));
}

} // namespace

bool IsTextListName(const QString& name)
{
    static const QStringList names = {u"CATEGORIES"_qs, u"RESOURCES"_qs, u"NICKNAME"_qs};
    return names.contains(name);
}

void CvStream::writeBytes(QByteArrayView bytes)
{
    if (m_stream && !bytes.isEmpty())
        writeAll(m_stream.get(), bytes.data(), std::uint32_t(bytes.size()));
    noteColumn(bytes);
}

void CvStream::noteColumn(QByteArrayView bytes)
{
    const qsizetype lineEnd = bytes.lastIndexOf('\n');
    m_column = lineEnd < 0 ? m_column + int(bytes.size()) : int(bytes.size() - lineEnd - 1);
}

void CvStream::writeSystemCodePage(QStringView text, bool separatorsAsCrLf)
{
    if (!m_stream || text.isEmpty())
        return;
    // The text is converted a piece at a time but written at once, so that a stream in memory
    // grows once to hold it, not piece by piece with a copy at every step. The buffer is sized
    // once for a byte a unit, which only a line separator, two bytes, can exceed.
    if (m_writeBuffer.size() < text.size())
        m_writeBuffer = QByteArray(text.size(), Qt::Uninitialized);
    qsizetype filled = 0;
    for (qsizetype start = 0; start < text.size();) {
        const QStringView piece = text.mid(start, TextPieceLength(text, start, kWritePieceUnits));
        if (separatorsAsCrLf && !isAsciiText(piece) && HasLineSeparators(piece)) {
            QString replaced = piece.toString();
            ReplaceLineSeparators(replaced);
            encodePiece(replaced, filled);
        } else {
            encodePiece(piece, filled);
        }
        start += piece.size();
    }
    writeBytes(QByteArrayView(m_writeBuffer.constData(), filled));
    if (m_writeBuffer.capacity() > kKeptWriteRoom)
        m_writeBuffer = QByteArray();
}

void CvStream::encodePiece(QStringView piece, qsizetype& filled)
{
    // The code page takes a byte for each unit at most.
    if (m_writeBuffer.size() < filled + piece.size())
        m_writeBuffer.resize(filled + piece.size());
    const char* end = platform::toSystemCodePage(piece, m_writeBuffer.data() + filled);
    filled = end - m_writeBuffer.constData();
}

void CvStream::writeBody(const QString& text, bool utf7, bool utf8)
{
    if (utf8) {
        ForEachUtf8Piece(text, [this](QByteArrayView piece) {
            writeBytes(piece);
            return true;
        });
    } else if (utf7) {
        writeBytes(bodyBytes(text, true, false));
    } else {
        writeSystemCodePage(text, true);
    }
}

QByteArray CvStream::bodyBytes(const QString& text, bool utf7, bool utf8) const
{
    QByteArray bytes;
    if (utf8) {
        bytes = text.toUtf8();
    } else if (utf7) {
        AllocBytesFromWide(text, bytes, kVersitUtf7);
    } else {
        QString copy = text;
        ReplaceLineSeparators(copy);
        bytes = platform::toSystemCodePage(copy);
    }
    return bytes;
}

void CvStream::writeQuotedPrintable(const QByteArray& bytes)
{
    const bool fold = m_options & VSF_FOLD_QP;
    const bool encode = m_options & VSF_DECODE_QP;
    QByteArray out;
    out.reserve(bytes.size() * 3 / 2 + 8);
    int column = 0;
    auto softBreak = [&] {
        out += kSoftBreak;
        column = 0;
    };
    if (fold)
        out += kSoftBreak;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = std::uint8_t(bytes.at(i));
        if (isCrLf(bytes, i)) {
            if (fold && column >= kQpFoldBeforeBreak)
                softBreak();
            if (m_options & VSF_BACKSLASH_TEXT)
                out += "\\n";
            else if (!encode)
                out += "=\r=\n=";
            else if (m_options & VSF_QP_CRLF_ONLY)
                out += "=0D=0A";
            else
                out += "=0D=0A=\r\n";
            column = 0;
            ++i;
            continue;
        }
        if (encode && (byte >= 0x80 || byte < 0x20 || byte == '=')) {
            if (fold && column >= kQpFoldBeforeEscape)
                softBreak();
            static constexpr char kHex[] = "0123456789ABCDEF";
            out += '=';
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
            column += 3;
            continue;
        }
        if (fold && column >= kQpFoldColumn && i + 1 < bytes.size())
            softBreak();
        out += char(byte);
        ++column;
    }
    writeBytes(out);
}

void CvStream::writeBinary(const QString& value, bool utf7, bool utf8)
{
    const BinaryValueParts parts = SplitBinaryValue(value);
    QByteArray head = bodyBytes(parts.text, utf7, utf8);
    head += ';';
    if (parts.count > 0) {
        head += '*';
        head += QByteArray::number(parts.count, 16).toUpper().rightJustified(8, '0');
        head += '*';
    }
    writeBytes(head);
    if (m_stream && parts.count > 0) {
        const auto* raw = reinterpret_cast<const char*>(value.constData() + parts.bytesStart);
        writeAll(m_stream.get(), raw, parts.count);
        noteColumn(QByteArrayView(raw, parts.count));
    }
}

void CvStream::writeBackslashText(const QByteArray& bytes, TextEscapes escapes)
{
    QByteArray out;
    out.reserve(bytes.size() + bytes.size() / 32 + 8);
    int column = m_column;
    auto put = [&](QByteArrayView piece) {
        // A fold never cuts a character or an escape.
        if (column + piece.size() > kTextLineBytes && column > 1) {
            out += "\r\n ";
            column = 1;
        }
        out += piece;
        column += int(piece.size());
    };
    for (qsizetype i = 0; i < bytes.size();) {
        const char byte = bytes.at(i);
        if (byte == '\r' || byte == '\n') {
            // CR LF, a CR or an LF alone: each is one line break of the text.
            i += isCrLf(bytes, i) ? 2 : 1;
            put("\\n");
            continue;
        }
        if (escapes == TextEscapes::TextList && isListEscape(bytes, i)) {
            put(QByteArrayView(bytes.constData() + i, 2));
            i += 2;
            continue;
        }
        const bool separator = (byte == ';' && escapes != TextEscapes::LineBreaks)
                               || (byte == ',' && escapes == TextEscapes::Text);
        if (byte == '\\' || separator) {
            const char escaped[2] = {'\\', byte};
            put(QByteArrayView(escaped, 2));
            ++i;
            continue;
        }
        const qsizetype length = characterLength(bytes, i);
        put(QByteArrayView(bytes.constData() + i, length));
        i += length;
    }
    writeBytes(out);
}

int CvStream::WriteValue(const CvWriteRequest& request)
{
    if (!request.prefix.isEmpty())
        writeSystemCodePage(request.prefix, false);
    if (!request.text || request.text->isEmpty())
        return 0;
    const QString& text = *request.text;
    const bool backslashText = m_options & VSF_BACKSLASH_TEXT;
    if (request.parameterText) {
        const QString escaped = escapeParameterColons(text);
        if (backslashText)
            writeBytes(escaped.toUtf8());
        else
            writeSystemCodePage(escaped, false);
    } else if (request.quotedPrintable) {
        writeQuotedPrintable(bodyBytes(text, request.utf7, request.utf8));
    } else if (request.binary) {
        writeBinary(text, request.utf7, request.utf8);
    } else if (backslashText) {
        writeBackslashText(bodyBytes(text, request.utf7, request.utf8), request.escapes);
    } else {
        writeBody(text, request.utf7, request.utf8);
    }
    return 0;
}

int CvStream::WriteProperty(const CvProperty* property, bool noLineEnd)
{
    if (!property)
        return 1;
    const QString& name = property->GetName();
    QString parameters = property->GetParameters();
    const bool base64 = !parameters.isEmpty() && parameters.contains(u"BASE64");
    const bool binary = !parameters.isEmpty() && parameters.contains(u"VALUE=BINARY2");
    const bool backslashText = m_options & VSF_BACKSLASH_TEXT;

    bool structured = false;
    bool escaped = false;
    ValueCheck check;
    if (name != u"BEGIN" && name != u"END") {
        if (!base64 && !binary) {
            const bool structuredName = isStructuredProperty(name, parameters);
            structured = structuredName && (m_options & VSF_ESCAPE_STRUCTURED);
            escaped = !structuredName && (m_options & VSF_UNESCAPE);
            if (!backslashText) {
                check = checkValue(property->GetValue());
                if (check.nonAscii)
                    check.quotedPrintable = check.quotedPrintable || (m_options & VSF_QP_NON_ASCII)
                                            || hasLineBreak(property->GetValue());
            }
        }
        if (!check.quotedPrintable) {
            RemoveParam(parameters, u"ENCODING=QUOTED-PRINTABLE"_qs);
            RemoveParam(parameters, u"QUOTED-PRINTABLE"_qs);
        } else {
            AddParameter(parameters, (m_options & VSF_ENCODING_PREFIX)
                                         ? u"ENCODING=QUOTED-PRINTABLE"_qs
                                         : u"QUOTED-PRINTABLE"_qs);
            RemoveParam(parameters, u"ENCODING=8BIT"_qs);
        }
    }

    bool utf7 = false;
    bool utf8 = false;
    if (name != u"BEGIN" && name != u"END") {
        switch (m_codePage) {
        case kVersitAnsi:
            RemoveParam(parameters, u"CHARSET=UTF-8"_qs);
            break;
        case kVersitUtf7:
            if (check.nonAscii) {
                AddParameter(parameters, u"CHARSET=UTF-7"_qs);
                utf7 = true;
            } else {
                RemoveParam(parameters, u"CHARSET=UTF-7"_qs);
            }
            RemoveParam(parameters, u"CHARSET=UTF-8"_qs);
            break;
        case kVersitUtf8:
            if (check.nonAscii) {
                AddParameter(parameters, u"CHARSET=UTF-8"_qs);
                utf8 = true;
            } else {
                RemoveParam(parameters, u"CHARSET=UTF-8"_qs);
            }
            break;
        default:
            break;
        }
    }

    CvWriteRequest head;
    head.prefix = name;
    WriteValue(head);
    if (!parameters.isEmpty()) {
        CvWriteRequest list;
        list.prefix = u";"_qs;
        list.text = &parameters;
        list.parameterText = true;
        WriteValue(list);
    }

    QString value;
    if (structured)
        value = structuredValue(property->GetValue());
    else if (escaped)
        value = QString(property->GetValue()).replace(u"\\"_qs, u"\\\\"_qs);
    else if (base64 && backslashText)
        value = withoutLineBreaks(property->GetValue());
    else
        value = property->GetValue();
    CvWriteRequest body;
    body.prefix = u":"_qs;
    body.escapes = textEscapesOf(name, parameters);
    body.text = &value;
    body.quotedPrintable = check.quotedPrintable;
    body.binary = binary;
    body.utf7 = utf7;
    body.utf8 = utf8 || backslashText;
    WriteValue(body);

    // vCard 2.1 ends Base64 data with an empty line; iCalendar text has no empty lines.
    if (base64 && !backslashText)
        writeBytes(QByteArrayLiteral("\r\n"));
    if (!noLineEnd)
        writeBytes(QByteArrayLiteral("\r\n"));
    return 0;
}

int CvStream::WriteBegin(std::int32_t kind)
{
    const QString name = ObjectName(kind);
    const bool endOnly = (kind & 0x0F) == 1 && kind >= kVAlarmEnd;
    if (name.isEmpty() || endOnly)
        return 1;
    if ((kind & 0x0F) == 1 && (m_options & VSF_BARE_OBJECTS))
        return 0;
    const CvProperty line(u"BEGIN"_qs, {}, name);
    return WriteProperty(&line, false);
}

int CvStream::WriteEnd(std::int32_t kind)
{
    const QString name = ObjectName(kind);
    if (name.isEmpty())
        return 1;
    const bool container = (kind & 0x0F) == 1;
    if (container && (m_options & VSF_BARE_OBJECTS))
        return 0;
    const CvProperty line(u"END"_qs, {}, name);
    // A container's END closes the text: no line end after it.
    return WriteProperty(&line, container && kind < kVAlarmEnd);
}

int CvStream::WriteEntry(const CEntry& entry, bool withVersion)
{
    const std::int32_t kind = entry.GetType();
    if (kind == kOtherObject) {
        const CvProperty line(u"BEGIN"_qs, {}, entry.GetObjectName());
        WriteProperty(&line, false);
    }
    WriteBegin(kind);
    const bool block =
        kind == kVAlarm || kind == kVTimeZone || kind == kStandard || kind == kDaylight;
    if (!block)
        WriteProperty(entry.GetUid(), false);
    if (withVersion) {
        CvWriteRequest version;
        version.prefix = kind == kVCard ? u"VERSION:2.1\r\n"_qs : u"VERSION:1.0\r\n"_qs;
        WriteValue(version);
    }
    WriteProperties(*entry.GetData(), false, nullptr, false);
    if (const CEntryArray* blocks = entry.GetSubEntries()) {
        // A block carries no VERSION line of its own: it would be read back as its property.
        for (const auto& sub : *blocks)
            WriteEntry(*sub, false);
    }
    WriteEnd(kind);
    if (kind == kOtherObject) {
        const CvProperty line(u"END"_qs, {}, entry.GetObjectName());
        WriteProperty(&line, false);
    }
    return 0;
}

int CvStream::WriteProperties(const CvData& data, bool onlyWithNumber, CvData* copyTo,
                              bool skipParentUid)
{
    for (const auto& property : data.Properties()) {
        if (skipParentUid && property->GetName() == u"X-VOSSA-PARENT-UID")
            continue;
        if (onlyWithNumber && property->GetNumber() == 0)
            continue;
        WriteProperty(property.get(), false);
        if (copyTo)
            copyTo->AddProperty(std::make_unique<CvProperty>(
                property->GetName(), property->GetParameters(), property->GetValue()));
    }
    return 0;
}

} // namespace syncmodel
