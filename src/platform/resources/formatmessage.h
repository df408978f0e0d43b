#pragma once

#include "platform/export.h"

#include <QString>

#include <array>
#include <concepts>
#include <cstdint>
#include <span>

namespace platform {

/// A value to put into a message: a number, a real number or a text.
class KAVREL_EXPORT MessageArgument
{
public:
    enum class Kind { Signed, Unsigned, Real, Text };

    template<std::integral Number>
    MessageArgument(Number number)
        : m_kind(std::is_signed_v<Number> ? Kind::Signed : Kind::Unsigned)
        , m_integer(static_cast<std::uint64_t>(number))
    {}
    MessageArgument(double number)
        : m_kind(Kind::Real)
        , m_real(number)
    {}
    MessageArgument(QString text)
        : m_kind(Kind::Text)
        , m_text(std::move(text))
    {}
    MessageArgument(QStringView text)
        : MessageArgument(text.toString())
    {}
    MessageArgument(const char16_t* text)
        : MessageArgument(QString::fromUtf16(text))
    {}

    Kind kind() const { return m_kind; }
    /// Each of these converts from any kind; a text gives its leading number.
    std::int64_t toSigned() const;
    std::uint64_t toUnsigned() const;
    double toReal() const;
    QString toText() const;

private:
    Kind m_kind;
    std::uint64_t m_integer = 0;
    double m_real = 0;
    QString m_text;
};

/// Fills a format as the Windows programs' printf did, with its widths: "%s" and "%S" take a
/// text, "%d", "%ld", "%u", "%x" and "%08lX" a 32-bit number, "%I64d" and "%lld" a 64-bit one,
/// "%hd" a 16-bit one; flags, widths, precisions and "*" as printf; "%%" is "%". These take the
/// arguments in order. "%1" to "%99", where no printf conversion follows, is that argument, as in
/// QString::arg. A conversion that is not known, or whose argument is missing, stays as written.
///
/// Only this code reads the format, so formats from modules and translations are safe here.
KAVREL_EXPORT QString formatMessage(QStringView format, std::span<const MessageArgument> arguments);

template<typename... Arguments>
QString formatMessage(QStringView format, const Arguments&... arguments)
{
    const std::array<MessageArgument, sizeof...(Arguments)> list{MessageArgument(arguments)...};
    return formatMessage(format, std::span<const MessageArgument>(list));
}

} // namespace platform
