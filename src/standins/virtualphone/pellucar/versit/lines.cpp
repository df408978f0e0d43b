#include "virtualphone/pellucar/versit/lines.h"

#include <QStringList>

#include <algorithm>

namespace virtualphone::versit {
namespace {

constexpr qsizetype kLineLength = 75;

bool continuesCharacter(char byte)
{
    return (uchar(byte) & 0xC0) == 0x80;
}

QByteArray folded(QByteArrayView line)
{
    QByteArray result;
    while (line.size() >= kLineLength) {
        qsizetype length = kLineLength - 1;
        while (continuesCharacter(line[length]))
            --length;
        result.append(line.first(length)).append("\r\n ");
        line = line.sliced(length);
    }
    return result.append(line).append("\r\n");
}

bool isBlank(char byte)
{
    return byte == ' ' || byte == '\t';
}

/// The place of the next fold of a line of vCard 2.1 after `lineStart`: the last blank of the
/// value within a line's length, else the first one beyond it; -1 without one.
qsizetype classicFoldPlace(QByteArrayView line, qsizetype lineStart, qsizetype valueStart)
{
    const qsizetype from = std::max(lineStart + 1, valueStart);
    for (qsizetype at = std::min(lineStart + kLineLength, line.size() - 1); at >= from; --at) {
        if (isBlank(line[at]))
            return at;
    }
    for (qsizetype at = lineStart + kLineLength + 1; at < line.size(); ++at) {
        if (isBlank(line[at]))
            return at;
    }
    return -1;
}

/// vCard 2.1 folds only where white space stands: the line end goes in front of a blank of the
/// value, which stays, since unfolding takes the line end away and nothing else. A value without
/// blanks stays on one line, however long.
QByteArray foldedAtBlanks(QByteArrayView line, qsizetype valueStart)
{
    QByteArray result;
    qsizetype lineStart = 0;
    while (line.size() - lineStart > kLineLength) {
        const qsizetype fold = classicFoldPlace(line, lineStart, valueStart);
        if (fold < 0)
            break;
        result.append(line.sliced(lineStart, fold - lineStart)).append("\r\n");
        lineStart = fold;
    }
    return result.append(line.sliced(lineStart)).append("\r\n");
}

/// vCard 2.1 and vCalendar 1.0 end a line of a value with CR LF, which quoted-printable writes as
/// "=0D=0A", whichever line break the text has.
QString withClassicLineBreaks(const QString& text)
{
    return withLineBreaks(text, u'\n').replace(u'\n', u"\r\n"_qs);
}

/// Without a bare colon or semicolon, no continuation line can be taken for a property.
bool standsForItself(char byte)
{
    return byte >= ' ' && byte <= '~' && !QByteArrayView("=:;\\").contains(byte);
}

} // namespace

QByteArray plainLine(const QByteArray& head, const QByteArray& value)
{
    return head + ':' + value + "\r\n";
}

QByteArray escapedLine(const QByteArray& head, const QStringList& components)
{
    QByteArrayList escaped;
    for (const QString& component : components) {
        escaped.append(withLineBreaks(component, u'\n')
                           .toUtf8()
                           .replace('\\', "\\\\")
                           .replace(';', "\\;")
                           .replace(',', "\\,")
                           .replace('\n', "\\n"));
    }
    return folded(QByteArray(head + ':' + escaped.join(';')));
}

QByteArray base64Line(const QByteArray& head, const QByteArray& bytes)
{
    return folded(QByteArray(head + ";ENCODING=b:" + bytes.toBase64()));
}

QByteArray asciiLine(const QByteArray& head, const QString& text)
{
    const QString escaped = withClassicLineBreaks(text).replace(u'\\', u"\\\\"_qs);
    const QByteArray bytes = escaped.toUtf8();
    const bool isPlain =
        head.size() + bytes.size() < kLineLength && std::ranges::all_of(bytes, standsForItself);
    return isPlain ? plainLine(head, bytes) : quotedPrintableLine(head, escaped);
}

QByteArray quotedPrintableLine(const QByteArray& head, const QString& text)
{
    constexpr qsizetype kEscapeLength = 3;
    const QByteArray bytes = text.toUtf8();
    QByteArray result = head + ";ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:";
    qsizetype lineStart = 0;
    for (qsizetype index = 0; index < bytes.size(); ++index) {
        if (result.size() - lineStart + kEscapeLength > kLineLength)
            lineStart = result.append("=\r\n").size();
        const bool isAtEdge = result.size() == lineStart || index + 1 == bytes.size();
        if (standsForItself(bytes[index]) && !(bytes[index] == ' ' && isAtEdge))
            result += bytes[index];
        else
            result += '=' + bytes.mid(index, 1).toHex().toUpper();
    }
    return result + "\r\n";
}

QByteArray classicLine(const QByteArray& head, const QStringList& components)
{
    QStringList escaped;
    for (const QString& component : components)
        escaped.append(
            withClassicLineBreaks(component).replace(u'\\', u"\\\\"_qs).replace(u';', u"\\;"_qs));
    const QByteArray bytes = escaped.join(u';').toUtf8();
    const bool isPlain = std::ranges::all_of(
        bytes, [](char byte) { return byte >= ' ' && byte <= '~' && byte != '='; });
    if (isPlain)
        return foldedAtBlanks(QByteArray(head + ':' + bytes), head.size() + 1);

    QString joined = escaped.join(u';');
    QByteArray line = quotedPrintableLine(head, joined);
    // Keep the separators of the components readable as such.
    line.replace("=3B", ";");
    return line;
}

QByteArray classicBase64Line(const QByteArray& head, const QByteArray& bytes)
{
    QByteArray result = head + ";ENCODING=BASE64:\r\n";
    const QByteArray encoded = bytes.toBase64();
    for (qsizetype start = 0; start < encoded.size(); start += 72)
        result += "  " + encoded.mid(start, 72) + "\r\n";
    return result + "\r\n";
}

QString withLineBreaks(QString text, QChar lineBreak)
{
    text.replace(u"\r\n"_qs, lineBreak);
    for (const char16_t other : {u'\r', u'\n', u'\u2029'})
        text.replace(other, lineBreak);
    return text;
}

} // namespace virtualphone::versit
