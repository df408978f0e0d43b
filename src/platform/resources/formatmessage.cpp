/*
 * Fills a message format with arguments, taking both printf conversions and numbered placeholders
 * such as "%1". formatMessage copies the plain text and, at a "%", has FormatReader parse a
 * conversion without touching the arguments; convert then takes the arguments it needs and hands
 * the value to the integer, real or text formatter, which all end in padded. The index of the next
 * argument is carried from one conversion to the next; placeholders neither read nor move it.
 */
#include "platform/resources/formatmessage.h"

#include <QLocale>

#include <cmath>
#include <limits>
#include <optional>

namespace platform {
namespace {

/// Wider fields and longer precisions are no conversion, so that a format cannot make a huge text.
constexpr int kWidestField = 4096;

/// One printf conversion, "%-08.3lX" and the like, as it was read.
struct Conversion
{
    bool leftAligned = false;
    bool plusSign = false;
    bool blankSign = false;
    bool alternate = false;
    bool zeroPadded = false;
    std::optional<int> width; // none: from an argument ("*")
    bool widthFromArgument = false;
    // None differs from 0: "%f" shows 6 decimals and "%.0f" shows none, and an integer is padded
    // with zeros only when no precision was given.
    std::optional<int> precision;
    bool precisionFromArgument = false;
    int bits = 32; // of an integer argument
    QChar type;
    qsizetype end = 0; // just after the conversion character
};

// Parses one conversion from just after its "%". Each step moves m_position past what it took, but
// never past the format's end, which the sliced call in skip relies on. A failed read changes
// nothing outside the reader, so formatMessage can still try a placeholder at the same position.
class FormatReader
{
public:
    FormatReader(QStringView format, qsizetype position)
        : m_format(format)
        , m_position(position)
    {}

    std::optional<Conversion> read()
    {
        Conversion conversion;
        readFlags(conversion);
        if (!readWidth(conversion) || !readPrecision(conversion))
            return std::nullopt;
        readLength(conversion);
        if (!readType(conversion))
            return std::nullopt;
        conversion.end = m_position;
        return conversion;
    }

private:
    bool atEnd() const { return m_position >= m_format.size(); }
    QChar current() const { return atEnd() ? QChar() : m_format[m_position]; }

    bool skip(QStringView text)
    {
        if (!m_format.sliced(m_position).startsWith(text))
            return false;
        m_position += text.size();
        return true;
    }

    void readFlags(Conversion& conversion)
    {
        // Flags may come in any order and repeat. A leading "0" is taken here, so "%08d" gives
        // zero padding and then a width of 8.
        for (;; ++m_position) {
            switch (current().unicode()) {
            case '-':
                conversion.leftAligned = true;
                break;
            case '+':
                conversion.plusSign = true;
                break;
            case ' ':
                conversion.blankSign = true;
                break;
            case '#':
                conversion.alternate = true;
                break;
            case '0':
                conversion.zeroPadded = true;
                break;
            default:
                return;
            }
        }
    }

    /// Digits, or none; false when they are too many.
    bool readNumber(std::optional<int>& number)
    {
        int value = 0;
        bool any = false;
        while (current().isDigit() && current().unicode() < 128) {
            // The limit is tested after each digit, so value is at most 4096 before a step and
            // 40969 after it, and a long run of digits cannot overflow.
            value = value * 10 + (current().unicode() - '0');
            if (value > kWidestField)
                return false;
            any = true;
            ++m_position;
        }
        if (any)
            number = value;
        return true;
    }

    bool readWidth(Conversion& conversion)
    {
        if (skip(u"*")) {
            conversion.widthFromArgument = true;
            return true;
        }
        return readNumber(conversion.width);
    }

    bool readPrecision(Conversion& conversion)
    {
        if (!skip(u"."))
            return true;
        if (skip(u"*")) {
            conversion.precisionFromArgument = true;
            return true;
        }
        // A "." without digits means precision 0, as in printf; readNumber leaves this value alone
        // when it finds none.
        conversion.precision = 0;
        return readNumber(conversion.precision);
    }

    void readLength(Conversion& conversion)
    {
        // Longer prefixes are tried before the shorter ones they begin with: if "l" came first,
        // "%lld" would leave an "l" that readType refuses. "l" means 32 bits, as on Windows, even
        // where the platform's long is wider.
        if (skip(u"I64") || skip(u"ll") || skip(u"j") || skip(u"q") || skip(u"z") || skip(u"t"))
            conversion.bits = 64;
        else if (skip(u"I32") || skip(u"l") || skip(u"w") || skip(u"L"))
            conversion.bits = 32;
        else if (skip(u"I"))
            conversion.bits = 64;
        else if (skip(u"hh"))
            conversion.bits = 8;
        else if (skip(u"h"))
            conversion.bits = 16;
    }

    bool readType(Conversion& conversion)
    {
        static constexpr QStringView kTypes = u"diouxXcCsSfFeEgG";
        if (atEnd() || !kTypes.contains(current()))
            return false;
        conversion.type = current();
        ++m_position;
        return true;
    }

    QStringView m_format;
    qsizetype m_position;
};

/// Puts `sign` and `prefix` before `digits` and pads the whole to the conversion's width.
QString padded(const Conversion& conversion, QStringView sign, QStringView prefix,
               const QString& digits, bool zerosAllowed)
{
    // The width is a minimum: a longer text leaves missing at 0 and is not cut. Zeros go between
    // the prefix and the digits, blanks outside both, so 255 as "%#06x" gives "0x00ff" and as
    // "%#6x" gives "  0xff".
    const qsizetype length = sign.size() + prefix.size() + digits.size();
    const qsizetype missing = std::max<qsizetype>(0, conversion.width.value_or(0) - length);
    const QString lead = sign.toString() + prefix.toString();
    if (conversion.leftAligned)
        return lead + digits + QString(missing, u' ');
    if (conversion.zeroPadded && zerosAllowed)
        return lead + QString(missing, u'0') + digits;
    return QString(missing, u' ') + lead + digits;
}

// Keeps the low bits and reads them as a signed number of that width: 40000 with 16 bits becomes
// 40000 - 65536 = -25536.
std::int64_t signedOfWidth(std::int64_t value, int bits)
{
    switch (bits) {
    case 8:
        return static_cast<std::int8_t>(value);
    case 16:
        return static_cast<std::int16_t>(value);
    case 32:
        return static_cast<std::int32_t>(value);
    default:
        return value;
    }
}

std::uint64_t unsignedOfWidth(std::uint64_t value, int bits)
{
    // 64 bits are set apart because shifting a 64-bit value by 64 is undefined. With 8 bits the
    // mask is 255, so -1 becomes 255.
    return bits >= 64 ? value : value & ((std::uint64_t(1) << bits) - 1);
}

QString formatInteger(const Conversion& conversion, const MessageArgument& argument)
{
    const char16_t type = conversion.type.unicode();
    const bool isSigned = type == u'd' || type == u'i';
    std::uint64_t magnitude = 0;
    QString sign;
    if (isSigned) {
        const std::int64_t value = signedOfWidth(argument.toSigned(), conversion.bits);
        // Negating after the cast to unsigned also works for the smallest 64-bit value, whose
        // positive does not fit a signed one. -5 becomes 2^64 - 5, and 0 minus that wraps to 5.
        magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : value;
        sign = value < 0              ? QStringLiteral("-")
               : conversion.plusSign  ? QStringLiteral("+")
               : conversion.blankSign ? QStringLiteral(" ")
                                      : QString();
    } else {
        magnitude = unsignedOfWidth(argument.toUnsigned(), conversion.bits);
    }

    const int base = type == u'o' ? 8 : (type == u'x' || type == u'X') ? 16 : 10;
    QString digits = QString::number(magnitude, base);
    if (type == u'X')
        digits = digits.toUpper();
    // Precision is the least number of digits: 5 as "%.3d" gives "005", and 0 with precision 0
    // gives no digits at all.
    if (conversion.precision) {
        if (*conversion.precision == 0 && magnitude == 0)
            digits.clear();
        else if (digits.size() < *conversion.precision)
            digits.prepend(QString(*conversion.precision - digits.size(), u'0'));
    }
    QString prefix;
    if (conversion.alternate && magnitude != 0 && base == 16)
        prefix = type == u'X' ? QStringLiteral("0X") : QStringLiteral("0x");
    // Comes after the precision, whose zeros already serve as the octal mark: 8 as "%#.3o" stays
    // "010". The emptied 0 of "%#.0o" gets its "0" back here.
    if (conversion.alternate && base == 8 && !digits.startsWith(u'0'))
        digits.prepend(u'0');
    // As in printf, a given precision turns zero padding off: 5 as "%06.3d" gives "   005".
    return padded(conversion, sign, prefix, digits, !conversion.precision);
}

QString formatReal(const Conversion& conversion, const MessageArgument& argument)
{
    const double value = argument.toReal();
    const char type = static_cast<char>(conversion.type.toLower().unicode());
    const int precision = conversion.precision.value_or(6);
    // The digits are made from the absolute value and padded adds the sign, so that zeros can go
    // between them: -1.5 as "%07.2f" gives "-001.50".
    QString digits;
    if (std::isnan(value))
        digits = QStringLiteral("nan");
    else if (std::isinf(value))
        digits = QStringLiteral("inf");
    else
        digits = QString::number(std::fabs(value), type,
                                 type == 'g' ? std::max(precision, 1) : precision);
    if (conversion.type.isUpper())
        digits = digits.toUpper();
    // signbit, unlike a comparison with 0, also finds the sign of -0.0; a NaN gets no minus,
    // whatever its sign bit.
    const QString sign = std::signbit(value) && !std::isnan(value) ? QStringLiteral("-")
                         : conversion.plusSign                     ? QStringLiteral("+")
                         : conversion.blankSign                    ? QStringLiteral(" ")
                                                                   : QString();
    return padded(conversion, sign, {}, digits, std::isfinite(value));
}

QString formatText(const Conversion& conversion, const MessageArgument& argument)
{
    QString text;
    if (conversion.type == u'c' || conversion.type == u'C') {
        text = argument.kind() == MessageArgument::Kind::Text
                   ? argument.toText().left(1)
                   : QString(QChar(static_cast<char16_t>(argument.toUnsigned())));
    } else {
        text = argument.toText();
        // For a text the precision is an upper limit in UTF-16 units: "abcdef" as "%.3s" gives
        // "abc".
        if (conversion.precision)
            text.truncate(*conversion.precision);
    }
    return padded(conversion, {}, {}, text, false);
}

/// The text of one conversion, taking its arguments from `next` on; none when they are missing.
std::optional<QString> convert(Conversion conversion, std::span<const MessageArgument> arguments,
                               std::size_t& next)
{
    // Arguments are taken in printf's order of width, precision and value, so "%*.*f" with 8, 2
    // and 3.14159 gives "    3.14". Those taken before one is found missing stay taken.
    auto take = [&]() -> const MessageArgument* {
        return next < arguments.size() ? &arguments[next++] : nullptr;
    };
    if (conversion.widthFromArgument) {
        const MessageArgument* width = take();
        if (!width)
            return std::nullopt;
        // Clamping first keeps the negation and the cast to int in range, even for the smallest
        // 64-bit value. A negative width means left alignment, so -5 acts as "-" with width 5.
        const std::int64_t value =
            std::clamp<std::int64_t>(width->toSigned(), -kWidestField, kWidestField);
        conversion.leftAligned = conversion.leftAligned || value < 0;
        conversion.width = static_cast<int>(value < 0 ? -value : value);
    }
    if (conversion.precisionFromArgument) {
        const MessageArgument* precision = take();
        if (!precision)
            return std::nullopt;
        // Only the top needs a limit, because a negative precision counts as none given and does
        // not reach the cast.
        const std::int64_t value = std::min<std::int64_t>(precision->toSigned(), kWidestField);
        conversion.precision = value < 0 ? std::nullopt : std::optional<int>(int(value));
    }
    const MessageArgument* argument = take();
    if (!argument)
        return std::nullopt;

    static constexpr QStringView kIntegerTypes = u"diouxX";
    static constexpr QStringView kRealTypes = u"fFeEgG";
    if (kIntegerTypes.contains(conversion.type))
        return formatInteger(conversion, *argument);
    if (kRealTypes.contains(conversion.type))
        return formatReal(conversion, *argument);
    return formatText(conversion, *argument);
}

/// "%1" to "%99" at `position`, just after the "%": the argument's number and the end.
std::optional<std::pair<int, qsizetype>> readPlaceholder(QStringView format, qsizetype position)
{
    auto digitAt = [&](qsizetype at) {
        return at < format.size() && format[at] >= u'0' && format[at] <= u'9';
    };
    // Numbers start at 1, so "%0" is no placeholder. A second digit is taken when there is one:
    // "%12" is argument 12, and "%123" is argument 12 before a "3".
    if (!digitAt(position) || format[position] == u'0')
        return std::nullopt;
    int number = format[position].unicode() - '0';
    qsizetype end = position + 1;
    if (digitAt(end)) {
        number = number * 10 + (format[end].unicode() - '0');
        ++end;
    }
    return std::pair(number, end);
}

/// The leading whole number of a text, as strtoll would read it: 0 when there is none.
std::int64_t leadingNumber(QStringView text)
{
    text = text.trimmed();
    // Measures the sign and digits first, because toLongLong refuses a text with anything else
    // after the number: "12 px" is cut to "12".
    qsizetype end = 0;
    if (end < text.size() && (text[end] == u'-' || text[end] == u'+'))
        ++end;
    while (end < text.size() && text[end] >= u'0' && text[end] <= u'9')
        ++end;
    bool isNumber = false;
    const qlonglong number = text.first(end).toLongLong(&isNumber);
    if (isNumber)
        return number;
    return text.first(end).startsWith(u'-') ? std::numeric_limits<std::int64_t>::min()
           : end > 1                        ? std::numeric_limits<std::int64_t>::max()
                                            : 0;
}

std::int64_t clampedToInteger(double value)
{
    // Casting a NaN or an out-of-range double to an integer is undefined, so these are caught
    // first. The largest 64-bit value rounds up to 2^63 as a double, which itself does not fit,
    // hence ">=" at the top.
    if (std::isnan(value))
        return 0;
    if (value <= static_cast<double>(std::numeric_limits<std::int64_t>::min()))
        return std::numeric_limits<std::int64_t>::min();
    if (value >= static_cast<double>(std::numeric_limits<std::int64_t>::max()))
        return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(value);
}

} // namespace

std::int64_t MessageArgument::toSigned() const
{
    switch (m_kind) {
    case Kind::Signed:
    case Kind::Unsigned:
        return static_cast<std::int64_t>(m_integer);
    case Kind::Real:
        return clampedToInteger(m_real);
    case Kind::Text:
        return leadingNumber(m_text);
    }
    return 0;
}

std::uint64_t MessageArgument::toUnsigned() const
{
    // An unsigned value is returned whole; the other kinds pass through toSigned, so -1 becomes
    // 2^64 - 1, which unsignedOfWidth then cuts to FFFFFFFF for "%X".
    return m_kind == Kind::Unsigned ? m_integer : static_cast<std::uint64_t>(toSigned());
}

double MessageArgument::toReal() const
{
    switch (m_kind) {
    case Kind::Signed:
        // The cast back to signed must come first; without it -1 would turn into about 1.8e19.
        return static_cast<double>(static_cast<std::int64_t>(m_integer));
    case Kind::Unsigned:
        return static_cast<double>(m_integer);
    case Kind::Real:
        return m_real;
    case Kind::Text:
        return m_text.trimmed().toDouble();
    }
    return 0;
}

QString MessageArgument::toText() const
{
    switch (m_kind) {
    case Kind::Signed:
        return QString::number(static_cast<std::int64_t>(m_integer));
    case Kind::Unsigned:
        return QString::number(m_integer);
    case Kind::Real:
        return QString::number(m_real, 'g', QLocale::FloatingPointShortest);
    case Kind::Text:
        return m_text;
    }
    return {};
}

QString formatMessage(QStringView format, std::span<const MessageArgument> arguments)
{
    QString result;
    result.reserve(format.size());
    std::size_t next = 0;
    qsizetype position = 0;
    while (position < format.size()) {
        const qsizetype percent = format.indexOf(u'%', position);
        if (percent < 0) {
            result += format.sliced(position);
            break;
        }
        result += format.sliced(position, percent - position);
        position = percent + 1;
        // Without this test "%%d" would give a "%" followed by a conversion.
        if (position < format.size() && format[position] == u'%') {
            result += u'%';
            ++position;
            continue;
        }
        // The printf reading is tried before the placeholder, so "%1d" is an integer of width 1,
        // while in "%1 of %2" the blank is no conversion character and argument 1 is put in.
        if (const std::optional<Conversion> conversion = FormatReader(format, position).read()) {
            const std::optional<QString> text = convert(*conversion, arguments, next);
            result += text ? *text : format.sliced(percent, conversion->end - percent).toString();
            position = conversion->end;
            continue;
        }
        if (const auto placeholder = readPlaceholder(format, position)) {
            const auto [number, end] = *placeholder;
            const auto index = static_cast<std::size_t>(number - 1);
            result += index < arguments.size() ? arguments[index].toText()
                                               : format.sliced(percent, end - percent).toString();
            position = end;
            continue;
        }
        // A "%" that starts nothing known is plain text; position is already past it, so the loop
        // goes on.
        result += u'%';
    }
    return result;
}

} // namespace platform
