/*
 * Takes a property line apart into group, name, parameters and raw value, and decodes the value
 * anew whenever it is asked for. Decoding runs in a fixed order: base64 or quoted-printable to
 * bytes, bytes to text by the character set, then escapes and separators in the text. The readers
 * differ only in where they split and which escapes they accept.
 */
#include "platform/codepage.h"
#include "virtualphone/pellucar/versit/document.h"

#include <QStringDecoder>

#include <cctype>

namespace virtualphone::versit {
namespace {

bool isNameCharacter(char character)
{
    // The cast matters: isalnum is undefined for a negative char, which a byte above 127 may be.
    return std::isalnum(uchar(character)) || character == '-' || character == '_'
           || character == '.';
}

/// Cuts NAME;PARAMETERS: into its pieces, minding quotation marks, and answers where the value
/// starts; -1 without a colon.
qsizetype splitHead(QByteArrayView line, QByteArrayList& pieces)
{
    bool isQuoted = false;
    // There is a piece even for an empty line, so parse can take the first one without asking.
    pieces.emplace_back();
    for (qsizetype index = 0; index < line.size(); ++index) {
        const char character = line[index];
        // The marks themselves are dropped, and a colon or semicolon between them is kept as text:
        // TEL;X="a:b":1 gives "TEL" and "X=a:b", with the value starting at 12.
        if (character == '"')
            isQuoted = !isQuoted;
        else if (character == ':' && !isQuoted)
            return index + 1;
        else if (character == ';' && !isQuoted)
            pieces.emplace_back();
        else
            pieces.last() += character;
    }
    return -1;
}

void addParameter(Property& property, const QByteArray& parameter)
{
    const qsizetype equals = parameter.indexOf('=');
    // A bare word, as in "TEL;HOME", counts as a type. Without an equals sign the index is -1, so
    // mid(0) below takes the whole word.
    const QByteArray name = equals < 0 ? "TYPE" : parameter.left(equals).trimmed().toUpper();
    const QByteArray value = parameter.mid(equals + 1).trimmed();
    if (name == "TYPE")
        property.types += value.toUpper().split(',');
    else
        property.parameters.insert(name, value);
}

bool hasEncoding(const Property& property, const QByteArray& encoding)
{
    // An encoding may also stand as a bare word, which addParameter has put among the types.
    // Callers pass `encoding` in capitals.
    return property.parameters.value("ENCODING").toUpper() == encoding
           || property.types.contains(encoding);
}

QByteArray fromQuotedPrintable(QByteArrayView encoded)
{
    QByteArray bytes;
    for (qsizetype index = 0; index < encoded.size(); ++index) {
        // An "=" without two hexadecimal digits after it stays in the text as it is; "=3D" becomes
        // "=".
        if (encoded[index] == '=' && index + 2 < encoded.size()
            && std::isxdigit(uchar(encoded[index + 1]))
            && std::isxdigit(uchar(encoded[index + 2]))) {
            bytes += QByteArray::fromHex(encoded.sliced(index + 1, 2).toByteArray());
            index += 2;
        } else {
            bytes += encoded[index];
        }
    }
    return bytes;
}

QString decodedText(const Property& property)
{
    const QByteArray bytes = property.bytes();
    const QByteArray charset = property.parameters.value("CHARSET").toUpper();
    // The name must consist of plain name characters before it is looked up. A character set that
    // is missing, malformed or cannot be decoded ends at decodeUnmarked.
    if (!charset.isEmpty() && charset != "UTF-8" && std::ranges::all_of(charset, isNameCharacter)) {
        if (const std::optional<QString> text = platform::decodeText(bytes, charset))
            return *text;
    }
    return decodeUnmarked(bytes);
}

enum class Split {
    None,       ///< The whole value is one text.
    Components, ///< At each semicolon.
    Lists,      ///< At each semicolon, and each component at the commas of vCard 3.0.
};

/// Whether a value of an older version also takes "\n" for a line break, as the newer ones do.
enum class LineBreaks { OfItsVersion, Escaped };

/// What a backslash escapes in the value; a letter stands for a line break.
QStringView escapable(const Property& property, LineBreaks lineBreaks)
{
    // Only a backslash before one of these characters is an escape; before another it stays, so
    // the older form keeps "C:\temp" whole.
    if (property.hasModernEscapes)
        return u";,:\\nN";
    // vCard 2.1 and vCalendar 1.0 escape a backslash too, so that one before ";" stays itself.
    return lineBreaks == LineBreaks::Escaped ? u";,\\nN" : u";,\\";
}

/// The texts of the value, each component a list of the texts between its commas.
std::vector<QStringList> unescape(const Property& property, Split split,
                                  LineBreaks lineBreaks = LineBreaks::OfItsVersion)
{
    const QString text = decodedText(property);
    const QStringView escapes = escapable(property, lineBreaks);
    const bool splitsLists = split == Split::Lists && property.hasModernEscapes;
    // One component with one empty text stands ready from the start, so an empty value still gives
    // a first text for the callers to take.
    std::vector<QStringList> parts(1, QStringList(1));
    for (qsizetype index = 0; index < text.size(); ++index) {
        // Escapes are tested before separators: split into components, "a\;b;c" gives "a;b" and
        // "c". A backslash at the very end is kept as text.
        if (text[index] == u'\\' && index + 1 < text.size() && escapes.contains(text[index + 1])) {
            const QChar escaped = text[++index];
            parts.back().last() += escaped.isLetter() ? QChar(u'\n') : escaped;
        } else if (text[index] == u';' && split != Split::None) {
            parts.emplace_back(1);
        } else if (text[index] == u',' && splitsLists) {
            parts.back().emplace_back();
        } else if (!text[index].isNull()) {
            // Null characters are left out on the way, as text() leaves them out of base64 values.
            parts.back().last() += text[index];
        }
    }
    return parts;
}

/// A list of several texts is one text with a blank between each two.
QStringList joinedLists(const std::vector<QStringList>& parts)
{
    QStringList joined;
    for (const QStringList& list : parts) {
        // A text that stands alone keeps its blanks; those of a longer list are trimmed and the
        // empty ones dropped, so "Anna, ,Maria" becomes "Anna Maria". Each component still gives
        // one entry, so positions hold.
        if (list.size() == 1) {
            joined.append(list.first());
            continue;
        }
        QStringList texts;
        for (const QString& text : list) {
            if (const QString trimmed = text.trimmed(); !trimmed.isEmpty())
                texts.append(trimmed);
        }
        joined.append(texts.join(u' '));
    }
    return joined;
}

} // namespace

std::optional<Property> Property::parse(QByteArrayView line)
{
    QByteArrayList head;
    const qsizetype valueStart = splitHead(line, head);
    const QByteArray fullName = head.takeFirst().trimmed();
    if (valueStart < 0 || fullName.isEmpty() || !std::ranges::all_of(fullName, isNameCharacter))
        return std::nullopt;

    Property property;
    // The group goes up to the last dot and keeps its case: "item1.tel" is the property TEL in the
    // group "item1".
    const qsizetype dot = fullName.lastIndexOf('.');
    property.name = fullName.mid(dot + 1).toUpper();
    property.group = dot < 0 ? QByteArray() : fullName.left(dot);
    property.value = line.sliced(valueStart).toByteArray();
    // With the name taken off, only parameters are left in `head`. hasModernEscapes is not set
    // here, as a single line does not show its version.
    for (const QByteArray& parameter : head)
        addParameter(property, parameter);
    return property;
}

bool Property::isQuotedPrintable() const
{
    return hasEncoding(*this, "QUOTED-PRINTABLE");
}

bool Property::isBase64() const
{
    return hasEncoding(*this, "BASE64") || hasEncoding(*this, "B");
}

QByteArray Property::bytes() const
{
    // Base64 wins when a property names both encodings.
    if (isBase64())
        return QByteArray::fromBase64(value);
    return isQuotedPrintable() ? fromQuotedPrintable(value) : value;
}

QString Property::text() const
{
    // Base64 content is taken literally: a backslash in it escapes nothing.
    if (isBase64())
        return decodedText(*this).remove(u'\0');
    // Quoted-printable text holds its escapes as plain text does.
    return unescape(*this, Split::None).front().first();
}

QString Property::textWithEscapedLineBreaks() const
{
    if (isBase64())
        return text();
    return unescape(*this, Split::None, LineBreaks::Escaped).front().first();
}

QStringList Property::components() const
{
    return joinedLists(unescape(*this, Split::Components));
}

QStringList Property::componentsWithLists() const
{
    // Without modern escapes commas do not split, and the result is the same as that of
    // components().
    return joinedLists(unescape(*this, Split::Lists));
}

bool Property::isBlank() const
{
    // Separators alone do not count as content: ";;" is three empty components, and so blank.
    return std::ranges::all_of(components(),
                               [](const QString& part) { return part.trimmed().isEmpty(); });
}

QString decodeUnmarked(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    // The decoder runs only when its result is turned into a QString, so this must be done before
    // hasError is asked.
    const QString text = utf8(bytes);
    // A single faulty sequence sends the whole text to the system's code page, so the two readings
    // are never mixed within one text.
    return utf8.hasError() ? platform::fromSystemCodePage(bytes) : text;
}

} // namespace virtualphone::versit
