/*
 * Turns text into mail header lines and reads such text back. Text with non-ASCII characters or
 * line breaks becomes base64 encoded words in UTF-8; other text stays as it is if it fits on the
 * line and is folded if not. The functions for address headers keep the address readable outside
 * the encoded words, and the list form puts each entry on its own line. Through the encoding
 * functions runs a count of the characters already on the first line, so that only that line is
 * shortened. Decoding joins folded lines first and then replaces encoded words from left to right,
 * up to the first that is not well formed.
 */
#include "sync/duzezudaruzi/server/mail/headertext.h"

#include "platform/codepage.h"

#include <QStringList>

namespace duzezudaruzi {

namespace {

/// Characters of plain text on a header line.
constexpr int kPlainLineWidth = 70;
/// A plain value shorter than this, with what is on the line, stays on one line.
constexpr int kPlainFitWidth = 75;
/// Encoded words hold fewer bytes than this, with what is on the line.
constexpr int kEncodedWordLimit = 42;
/// UTF-16 units converted at a time for encoded words.
constexpr int kEncodedGroupSize = 6;

const QString kFold = u"\r\n "_qs;

// A CR or LF also forces encoding, since written plainly it would end the header line in the
// middle of the value.
bool needsEncodedWords(const QString& value)
{
    for (QChar c : value) {
        if (c.unicode() > 0x7F || c == u'\r' || c == u'\n')
            return true;
    }
    return false;
}

QString encodedWord(const QByteArray& bytes)
{
    return u"=?UTF-8?B?"_qs + QString::fromLatin1(bytes.toBase64()) + u"?="_qs;
}

// Fills each word in groups of six UTF-16 units while the raw bytes stay under 42. After "Subject:
// ", which uses 9, one-byte characters give 30 bytes in the first word, as 36 + 9 would pass the
// limit, and 36 in the next. Those 36 bytes become 48 base64 characters, or 60 with the markers.
QString encodeAsWords(const QString& value, int used)
{
    QString out;
    int position = 0;
    bool first = true;
    while (position < value.size()) {
        QByteArray collected;
        int taken = position;
        const int room = first ? used : 0;
        while (taken < value.size()) {
            const QByteArray group = value.mid(taken, kEncodedGroupSize).toUtf8();
            if (collected.size() + group.size() + room >= kEncodedWordLimit)
                break;
            collected += group;
            taken += int(std::min<qsizetype>(kEncodedGroupSize, value.size() - taken));
        }
        if (taken == position && !first) {
            // A group that does not fit even on an empty line goes into a word of its own.
            collected = value.mid(taken, kEncodedGroupSize).toUtf8();
            taken += int(std::min<qsizetype>(kEncodedGroupSize, value.size() - taken));
        }
        // Nothing is collected when the header name leaves no room on the first line, for example
        // with 40 used and a group of 6. The text then begins on the continuation line.
        if (!collected.isEmpty())
            out += encodedWord(collected);
        position = taken;
        first = false;
        if (position < value.size())
            out += kFold;
    }
    return out;
}

// Cuts at fixed widths, even within a word: with 9 characters used, 61 go on the first line and up
// to 70 on each one after. The blank that begins a continuation line is added, so a reader has to
// drop it to get the value back.
QString foldPlainFixed(const QString& value, int used)
{
    const int firstWidth = std::max(kPlainLineWidth - used, 0);
    QString out = value.left(firstWidth) + u"\r\n"_qs;
    QString rest = value.mid(firstWidth);
    while (rest.size() > kPlainLineWidth) {
        out += u" "_qs + rest.left(kPlainLineWidth) + u"\r\n"_qs;
        rest = rest.mid(kPlainLineWidth);
    }
    return out + u" "_qs + rest;
}

QString foldPlainAtBlanks(const QString& value, int used)
{
    QString out;
    QString rest = value;
    int limit = kPlainLineWidth - used;
    while (rest.size() >= limit && limit > 0) {
        int blank = -1;
        // Looks backwards for the last blank that fits. Index 0 is left out because, after a fold,
        // the rest begins with the blank of that fold, and cutting there again would make no
        // progress.
        for (int i = std::min<int>(limit, int(rest.size()) - 1); i >= 1; --i) {
            if (rest.at(i) == u' ' || rest.at(i) == u'\t') {
                blank = i;
                break;
            }
        }
        if (blank > 0) {
            out += rest.left(blank) + u"\r\n"_qs;
            // The blank stays in the rest and begins the next line, so this fold adds only the
            // line break and no character of its own.
            rest = rest.mid(blank);
        } else {
            out += rest.left(kPlainLineWidth);
            rest = rest.mid(kPlainLineWidth);
        }
        limit = kPlainLineWidth;
    }
    return out + rest;
}

/// Backslashes inside double quotes doubled, for a list that the phone unescapes.
QString doubleQuotedBackslashes(const QString& line)
{
    QString out;
    bool quoted = false;
    for (QChar c : line) {
        if (c == u'"')
            quoted = !quoted;
        out += c;
        if (quoted && c == u'\\')
            out += c;
    }
    return out;
}

/// An address "Name <addr>" with its name encoded on its own, so that a reader still finds the
/// address outside the encoded words; any other entry is encoded whole.
QString encodeAddress(const QString& entry, int used, bool foldAtBlanks)
{
    const QString trimmed = entry.trimmed();
    const qsizetype open = trimmed.lastIndexOf(u'<');
    // An entry with nothing before the address has no name to encode apart, so it goes the general
    // way, as plain ASCII entries do.
    if (!needsEncodedWords(entry) || open <= 0 || !trimmed.endsWith(u'>'))
        return EncodeHeaderText(entry, used, foldAtBlanks);
    // The quotes go because the encoded word takes the place of the quoted name: "Büro" <addr>
    // becomes =?UTF-8?B?QsO8cm8=?= <addr>.
    QString name = trimmed.left(open).trimmed();
    if (name.size() >= 2 && name.startsWith(u'"') && name.endsWith(u'"'))
        name = name.mid(1, name.size() - 2);
    const QString address = trimmed.mid(open);
    if (needsEncodedWords(address))
        return EncodeHeaderText(entry, used, false);
    return EncodeHeaderText(name, used, false) + u" "_qs + address;
}

// Takes out each CRLF and, unless keepBlank is set, one blank after it. A CR or LF on its own is
// kept.
QString unfold(const QString& value, bool keepBlank)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value.at(i) == u'\r' && i + 1 < value.size() && value.at(i + 1) == u'\n') {
            ++i;
            if (!keepBlank && i + 1 < value.size()
                && (value.at(i + 1) == u' ' || value.at(i + 1) == u'\t'))
                ++i;
            continue;
        }
        out += value.at(i);
    }
    return out;
}

QByteArray decodeQEncoding(QByteArrayView data)
{
    QByteArray underscoresRead(data.data(), data.size());
    // Underscores are read before the escapes are decoded, so that an underscore sent as =5F is
    // still one afterwards.
    underscoresRead.replace('_', ' ');
    return DecodeQuotedPrintable(underscoresRead);
}

QString wordText(const QByteArray& bytes, bool utf8)
{
    return utf8 ? QString::fromUtf8(bytes) : platform::fromSystemCodePage(bytes);
}

bool onlyBlanks(QStringView text)
{
    for (QChar c : text) {
        if (c != u' ' && c != u'\t')
            return false;
    }
    return true;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

/// The value of up to two hexadecimal digits, as far as they are digits.
int hexPair(char high, char low)
{
    const int h = hexValue(high);
    if (h < 0)
        return 0;
    const int l = hexValue(low);
    return l < 0 ? h : h * 16 + l;
}

} // namespace

QString EncodeHeaderText(const QString& value, int used, bool foldAtBlanks)
{
    if (needsEncodedWords(value))
        return encodeAsWords(value, used);
    // With 9 characters used, a value of 61 gives 74 and stays on one line, while one of 62 gives
    // 75 and is folded.
    if (used + value.size() + 4 < kPlainFitWidth)
        return value;
    return foldAtBlanks ? foldPlainAtBlanks(value, used) : foldPlainFixed(value, used);
}

QString FormatHeader(const QString& name, const QString& value, bool foldAtBlanks)
{
    return name + u": "_qs + EncodeHeaderText(value, int(name.size()) + 2, foldAtBlanks)
           + u"\r\n"_qs;
}

QString FormatSenderHeader(const QString& name, const QString& value, bool foldAtBlanks)
{
    return name + u": "_qs + encodeAddress(value, int(name.size()) + 2, foldAtBlanks) + u"\r\n"_qs;
}

// Splits the list at semicolons and joins the entries with a comma and a fold. Empty entries are
// skipped, and only the first entry written shares its line with the header name.
QString FormatAddressHeader(const QString& name, const QString& list, bool escapeQuoted)
{
    QStringList entries = list.split(u';');
    if (list.endsWith(u';'))
        entries.removeLast();
    QString line = name + u": "_qs;
    bool first = true;
    for (const QString& entry : entries) {
        if (first) {
            if (entry.isEmpty())
                continue;
            line += encodeAddress(entry, int(name.size()) + 2, false);
            first = false;
            continue;
        }
        const QString encoded = encodeAddress(entry, 0, false);
        if (!encoded.isEmpty())
            line += u",\r\n "_qs + encoded;
    }
    // Done on the finished line. Encoded words pass unchanged, since base64 has neither quotes nor
    // backslashes.
    if (escapeQuoted && line.contains(u'\\'))
        line = doubleQuotedBackslashes(line);
    return line + u"\r\n"_qs;
}

QString DecodeHeaderText(const QString& value, bool keepBlank)
{
    const QString text = unfold(value, keepBlank);
    QString out;
    qsizetype position = 0;
    bool afterWord = false;
    while (position < text.size()) {
        const qsizetype start = text.indexOf(u"=?", position);
        if (start < 0)
            break;
        const qsizetype charsetEnd = text.indexOf(u'?', start + 2);
        if (charsetEnd < 0 || charsetEnd + 3 > text.size())
            break;
        // The encoding letter is read in either case, as RFC 2047 has it.
        const QString mark = text.mid(charsetEnd, 3).toUpper();
        if (mark != u"?B?" && mark != u"?Q?")
            break;
        // The search starts after the encoding mark: in =?UTF-8?Q?=C3=BC?= the mark's last
        // question mark and the first escape would otherwise be taken for the end of the word.
        const qsizetype end = text.indexOf(u"?=", charsetEnd + 3);
        if (end < 0)
            break;

        // Blanks between two encoded words only separate them and are dropped, so that a text
        // split over several words joins up again. Blanks next to plain text are kept.
        const QStringView gap = QStringView(text).mid(position, start - position);
        if (!(afterWord && onlyBlanks(gap)))
            out += gap;
        // A charset other than UTF-8 is not looked up; the bytes are then read in the system code
        // page.
        const bool utf8 = QStringView(text)
                              .mid(start + 2, charsetEnd - start - 2)
                              .compare(u"UTF-8", Qt::CaseInsensitive)
                          == 0;
        const QByteArray data =
            platform::toSystemCodePage(QStringView(text).mid(charsetEnd + 3, end - charsetEnd - 3));
        const QByteArray bytes =
            mark == u"?B?" ? QByteArray::fromBase64(data) : decodeQEncoding(data);
        out += wordText(bytes, utf8);
        position = end + 2;
        afterWord = true;
    }
    // After a malformed word this adds all that is left unchanged, the malformed word included.
    out += QStringView(text).mid(position);
    return out;
}

QByteArray DecodeQuotedPrintable(QByteArrayView text)
{
    // Reading ends at the first zero byte, if there is one.
    const qsizetype zero = text.indexOf('\0');
    const QByteArrayView input = zero < 0 ? text : text.first(zero);
    QByteArray out;
    out.reserve(input.size());
    qsizetype i = 0;
    while (i < input.size()) {
        const char c = input[i];
        if (c != '=') {
            out += c;
            ++i;
            continue;
        }
        const qsizetype left = input.size() - i - 1;
        // An equals sign with fewer than two characters after it ends the decoding, and that tail
        // is left out.
        if (left < 2)
            break;
        // An equals sign at the end of a line is a soft break, so the two lines are joined without
        // it.
        if (input[i + 1] == '\r' && input[i + 2] == '\n') {
            i += 3;
            continue;
        }
        if (input[i + 1] == '\r' && input[i + 2] == '=') {
            if (left < 4)
                break;
            // An escaped CR and LF, each behind its own equals sign, stand for a real line break.
            // The five characters consumed include the equals sign that follows them.
            if (input[i + 3] == '\n' && input[i + 4] == '=') {
                out += "\r\n";
                i += 5;
                continue;
            }
            out += '=';
            ++i;
            continue;
        }
        const int value = hexPair(input[i + 1], input[i + 2]);
        // Zero covers both no hexadecimal digit and the escape =00. The equals sign is then kept
        // as text and reading goes on right after it, so "a=xy" stays "a=xy".
        if (value == 0) {
            out += '=';
            ++i;
            continue;
        }
        out += char(value);
        i += 3;
    }
    return out;
}

} // namespace duzezudaruzi
