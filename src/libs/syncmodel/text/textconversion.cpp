/*
 * Converts text between UTF-16 and a chosen code page, and handles the line breaks, escapes and
 * address forms found in it. AllocWideFromBytes and AllocBytesFromWide pick the codec, and the
 * functions that take a code page run through them, adding the separator handling before encoding
 * or after decoding. Code page 0 follows its own branch in these wrappers, apart from the system
 * code page named by its number. Results land in the out parameters, and the bool mostly tells
 * whether anything came out.
 */
#include "syncmodel/text/textconversion.h"

#include "syncmodel/setup/setupstream.h"

#include "platform/codepage.h"

namespace syncmodel {

namespace {

constexpr char16_t kLineSeparator = 0x2028;
constexpr char16_t kParagraphSeparator = 0x2029;

bool isSystemCodePage(int codePage)
{
    return codePage == 0 || codePage == platform::kSystemCodePage;
}

/// How many bytes of the UTF-8 text fit in `limit` without cutting a character.
qsizetype utf8CutPoint(const QByteArray& bytes, qsizetype limit)
{
    qsizetype cut = limit;
    // Needs limit below the size, since the byte at the cut is read. Bytes of the form 10xxxxxx
    // continue a character, so the cut moves back to a first byte: for 61 C3 A9 and a limit of 2,
    // it goes from A9 to C3 and answers 1.
    while (cut > 0 && (std::uint8_t(bytes.at(cut)) & 0xC0) == 0x80)
        --cut;
    return cut;
}

int replaceCharacter(QString& text, QChar from, QChar to)
{
    bool replaced = false;
    for (QChar& c : text) {
        if (c == from) {
            c = to;
            replaced = true;
        }
    }
    return replaced ? 0 : 1;
}

} // namespace

bool AllocWideFromBytes(QByteArrayView bytes, QString& out, int codePage)
{
    if (isSystemCodePage(codePage)) {
        out = platform::fromSystemCodePage(bytes);
    } else if (codePage == platform::kUtf8CodePage) {
        out = QString::fromUtf8(bytes);
    } else {
        const std::optional<QString> text =
            platform::decodeText(bytes, platform::charsetOfCodePage(codePage));
        // A failed conversion becomes empty text, so the caller gets false for it just as for
        // empty input.
        out = text.value_or(QString());
    }
    return !out.isEmpty();
}

bool AllocBytesFromWide(QStringView text, QByteArray& out, int codePage)
{
    if (isSystemCodePage(codePage)) {
        out = platform::toSystemCodePage(text);
    } else if (codePage == platform::kUtf8CodePage) {
        out = text.toUtf8();
    } else {
        const std::optional<QByteArray> bytes =
            platform::encodeText(text, platform::charsetOfCodePage(codePage));
        out = bytes.value_or(QByteArray());
    }
    return !out.isEmpty();
}

int LineFeedsToParagraphSeps(QString& text)
{
    return replaceCharacter(text, u'\n', QChar(kParagraphSeparator));
}

int ParagraphSepsToLineFeeds(QString& text)
{
    return replaceCharacter(text, QChar(kParagraphSeparator), u'\n');
}

bool HasLineSeparators(QStringView text)
{
    return text.contains(QChar(kLineSeparator)) || text.contains(QChar(kParagraphSeparator));
}

void ReplaceLineSeparators(QString& text)
{
    if (!HasLineSeparators(text))
        return;
    text.replace(QChar(kLineSeparator), u"\r\n"_qs);
    text.replace(QChar(kParagraphSeparator), u"\r\n"_qs);
}

void ReplaceLineBreaks(QString& text, QChar replacement)
{
    // Matches the pair only; a lone CR or LF stays.
    text.replace(u"\r\n"_qs, QString(replacement));
}

bool CodePageToWide(int codePage, QByteArrayView bytes, QString& out, bool toLineFeeds)
{
    const bool converted = AllocWideFromBytes(bytes, out, codePage);
    // Separators are restored only after decoding, on the UTF-16 text; code page 0 ignores the
    // flag.
    if (codePage != 0 && toLineFeeds && converted)
        ParagraphSepsToLineFeeds(out);
    return converted;
}

bool WideToCodePage(int codePage, QString& text, QByteArray& out, bool fromLineFeeds)
{
    if (codePage != 0) {
        if (fromLineFeeds)
            LineFeedsToParagraphSeps(text);
        return AllocBytesFromWide(text, out, codePage);
    }
    // Code page 0 works on a copy, so the caller's text keeps its separators, and fromLineFeeds
    // has no effect.
    QString copy = text;
    ReplaceLineSeparators(copy);
    return AllocBytesFromWide(copy, out, 0);
}

bool WideToCodePageLimited(int codePage, QString& text, QByteArray& out, int limit,
                           bool fromLineFeeds)
{
    out.clear();
    if (limit <= 0)
        return false;
    if (codePage == 0) {
        QByteArray bytes;
        AllocBytesFromWide(text, bytes, 0);
        // Nothing partial is given here: out was cleared above and stays empty.
        if (bytes.size() > limit)
            return false;
        out = bytes;
        return !out.isEmpty();
    }
    // Must come before encoding and measuring, because U+2029 takes three bytes in UTF-8 where a
    // line feed takes one.
    if (fromLineFeeds)
        LineFeedsToParagraphSeps(text);
    QByteArray bytes;
    AllocBytesFromWide(text, bytes, codePage);
    if (bytes.size() > limit) {
        const qsizetype cut =
            codePage == platform::kUtf8CodePage ? utf8CutPoint(bytes, limit) : qsizetype(limit);
        bytes.truncate(cut);
    }
    out = bytes;
    // Can be false for text that is not empty: a two-byte UTF-8 character with a limit of 1 is cut
    // back to nothing.
    return !out.isEmpty();
}

bool WriteWideToStream(platform::IStream* stream, const QString& text, int codePage)
{
    // WideToCodePage takes text it may change, so it gets a copy of the constant argument.
    QString copy = text;
    QByteArray bytes;
    if (!WideToCodePage(codePage, copy, bytes, false))
        return false;
    // Without a stream the conversion alone decides the answer.
    if (stream)
        writeAll(stream, bytes.constData(), std::uint32_t(bytes.size()));
    return true;
}

void RemoveBackslashEscapes(QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool escape = text.at(i) == u'\\' && i + 1 < text.size()
                            && QStringView(u"\\;,").contains(text.at(i + 1));
        // Steps onto the escaped character, which is then copied without being examined as an
        // escape itself: two backslashes and ";" give one backslash and ";".
        if (escape)
            ++i;
        out += text.at(i);
    }
    text = std::move(out);
}

bool SplitNameAndAddress(const QString& text, QString& name, QString& address)
{
    const qsizetype open = text.indexOf(u'<');
    if (open < 0) {
        name.clear();
        address = text;
    } else {
        // The search starts after the "<", so a ">" inside the name is not taken for the end.
        const qsizetype close = text.indexOf(u'>', open + 1);
        name = text.left(open);
        address = close < 0 ? text.mid(open + 1) : text.mid(open + 1, close - open - 1);
    }
    // Quotes go before trimming, so blanks just inside them are trimmed as well.
    name = name.remove(u'"').trimmed();
    address = address.remove(u'"').trimmed();
    if (name.isEmpty())
        name = address;
    return address.contains(u'@');
}

} // namespace syncmodel
