#include "quenlo2/pages/datatype/integertext.h"

#include <limits>

namespace quenlo2 {

namespace {

struct Conversion
{
    bool isSigned = true;
    bool isShort = false;
};

Conversion conversionOf(const QString& format)
{
    Conversion conversion;
    qsizetype at = format.indexOf(u'%');
    if (at < 0 || ++at >= format.size())
        return conversion;
    if (format.at(at) == u'l' || format.at(at) == u's') {
        conversion.isShort = format.at(at) == u's';
        if (++at >= format.size())
            return conversion;
    }
    conversion.isSigned = format.at(at) == u'd';
    return conversion;
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

std::optional<std::int32_t> ScanIntegerText(const QString& text, const QString& format)
{
    if (text.size() > kLongestIntegerText)
        return std::nullopt;
    const Conversion conversion = conversionOf(format);
    qsizetype at = 0;
    while (at < text.size() && isBlank(text.at(at)))
        ++at;
    if (at == text.size())
        return std::nullopt;
    const QChar first = text.at(at);
    bool negative = false;
    if (first == u'+' || first == u'-') {
        negative = first == u'-';
        if (negative && !conversion.isSigned)
            return std::nullopt;
        ++at;
    }
    const qsizetype digitsStart = at;
    std::int64_t magnitude = 0;
    constexpr std::int64_t kLimit = std::int64_t(std::numeric_limits<std::uint32_t>::max()) + 1;
    while (at < text.size() && isDigit(text.at(at))) {
        magnitude = magnitude * 10 + (text.at(at).unicode() - u'0');
        if (magnitude > kLimit)
            return std::nullopt;
        ++at;
    }
    if (at == digitsStart)
        return std::nullopt;
    while (at < text.size() && isBlank(text.at(at)))
        ++at;
    if (at != text.size())
        return std::nullopt;
    if (magnitude == 0 && first != u'0')
        return std::nullopt;

    const std::int64_t value = negative ? -magnitude : magnitude;
    if (conversion.isShort) {
        if (value < std::numeric_limits<std::int16_t>::min()
            || value > std::numeric_limits<std::int16_t>::max())
            return std::nullopt;
    } else if (conversion.isSigned) {
        if (value < std::numeric_limits<std::int32_t>::min()
            || value > std::numeric_limits<std::int32_t>::max())
            return std::nullopt;
    } else if (value > std::numeric_limits<std::uint32_t>::max()) {
        return std::nullopt;
    }
    return std::int32_t(std::uint32_t(value));
}

QString FormatIntegerText(std::int32_t value, const QString& format)
{
    if (conversionOf(format).isSigned)
        return QString::number(value);
    return QString::number(std::uint32_t(value));
}

} // namespace quenlo2
