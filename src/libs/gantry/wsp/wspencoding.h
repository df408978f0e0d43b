#pragma once

#include "gantry/wsp/octetreader.h"
#include "platform/export.h"

#include <optional>
#include <string>

namespace gantry {

/// The value encodings of the Wireless Session Protocol (WAP-230, 8.4.2). Encoders append to `out`.
/// Decoders advance the reader, and mark it as failed when the value runs past its end.
class KAVREL_EXPORT CWSPEncoding
{
public:
    static constexpr std::uint8_t kShortIntegerFlag = 0x80;
    static constexpr std::uint8_t kFirstTextOctet = 0x20;
    static constexpr std::uint8_t kCharsetParameter = 0x81;
    static constexpr std::uint8_t kCharsetUtf8 = 0xEA;

    CWSPEncoding() = delete;

    static void EncodeUintvar(std::uint32_t value, Octets& out);
    static void EncodeIntegerValue(std::uint32_t value, Octets& out);
    static void EncodeValueLength(std::size_t length, Octets& out);
    static void EncodeTextString(std::string_view text, Octets& out);
    /// A plain text for ASCII, unless `forceCharset`; otherwise UTF-8, marked as such.
    static void EncodeEncodedString(std::u16string_view text, Octets& out, bool forceCharset);
    /// The text and its terminator, never quoted.
    static void EncodeTokenText(std::string_view text, Octets& out);

    static std::uint32_t DecodeUintvar(OctetReader& in);
    /// An integer of more than 32 bits is passed over and reads as 0.
    static std::uint32_t DecodeIntegerValue(OctetReader& in);
    /// Nothing, and nothing consumed, when the next octet does not start a value length.
    static std::optional<std::uint32_t> DecodeValueLength(OctetReader& in);
    /// A value length and the octets that it announces.
    static OctetView DecodeSizedValue(OctetReader& in);
    /// The text's octets, whatever its character set; only 16-bit text is turned into UTF-8.
    static std::optional<std::string> DecodeEncodedString(OctetReader& in);
    static std::optional<std::u16string> DecodeEncodedStringW(OctetReader& in);
    /// The code page, if a Charset parameter comes next.
    static std::optional<int> DecodeCharsetParameter(OctetReader& in);
    /// The code page of a Charset parameter's value: a number, or an IANA name as text. The
    /// default code page for a character set that we do not know.
    static int DecodeCharset(OctetReader& in);
    /// Passes over a value of unknown meaning: its first octet tells how long it is.
    static void SkipValue(OctetReader& in);

    /// False, with the default code page, for an unknown character set.
    static bool CharsetToCodePage(std::uint32_t mibEnum, int& codePage);
};

} // namespace gantry
