/*
 * Stateless conversions of text and record ids, in which KeyNumber can read back what IdText
 * writes.
 */
#include "sync/engines/phone/engine/texts.h"

namespace phoneengine {

QString CutText(const QString& text, int size)
{
    if (size <= 0)
        return {};
    if (text.size() <= size)
        return text;
    // The returns above leave 0 < size < text.size(), so the index is valid; a pair cut at size 1
    // gives an empty text.
    const bool splitsPair = text.at(size - 1).isHighSurrogate();
    return text.left(splitsPair ? size - 1 : size);
}

QString ReplaceLineBreaks(const QString& text, char16_t replacement)
{
    QString replaced = text;
    replaced.replace(u"\r\n"_qs, replacement ? QString(QChar(replacement)) : QString());
    return replaced;
}

QString ToCrLf(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype at = 0; at < text.size(); ++at) {
        // Looks back in the source, not the result, so an existing CR LF isn't doubled.
        if (text[at] == u'\n' && (at == 0 || text[at - 1] != u'\r'))
            result += u'\r';
        result += text[at];
    }
    return result;
}

QString IdText(std::uint32_t id)
{
    return QString::number(id, 16).rightJustified(8, u'0').toUpper();
}

} // namespace phoneengine

namespace phoneengine {

std::optional<std::uint32_t> KeyNumber(const QString& key)
{
    qsizetype digits = 0;
    // Eight digits at most fit 32 bits; the mask keeps isxdigit's argument in range, and the 0x80
    // test rejects non-ASCII characters that the mask would turn into digits. "0000001A 5" stops
    // at the space and gives 26.
    while (digits < key.size() && digits < 8 && isxdigit(key[digits].unicode() & 0x7F)
           && key[digits].unicode() < 0x80)
        ++digits;
    if (digits == 0)
        return std::nullopt;
    return key.left(digits).toUInt(nullptr, 16);
}

} // namespace phoneengine
