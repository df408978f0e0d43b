#pragma once

#include <string>
#include <string_view>

namespace gantry {

/// The code page of text that names no character set.
constexpr int kCodePageDefault = 1252;
constexpr int kCodePageUtf16 = 1200;
constexpr int kCodePageUtf8 = 65001;

/// Whatever is not valid in the code page becomes U+FFFD. Sixteen-bit text is little-endian unless
/// it begins with a byte order mark.
std::u16string toWide(std::string_view text, int codePage = kCodePageUtf8);
std::string toUtf8(std::u16string_view text);

/// The code page for an IANA character set number, or 0 when it is not a known one.
int codePageOfCharset(unsigned mibEnum);
/// The same for a character set's IANA name or alias, whatever its case.
int codePageOfCharsetName(std::string_view name);

template<typename Char>
bool isAscii(std::basic_string_view<Char> text)
{
    for (const Char character : text) {
        if (static_cast<std::make_unsigned_t<Char>>(character) > 0x7F)
            return false;
    }
    return true;
}

template<typename Char>
Char toLowerAscii(Char character)
{
    return character >= 'A' && character <= 'Z' ? Char(character - 'A' + 'a') : character;
}

/// Whether two texts are the same but for the case of their ASCII letters.
bool equalIgnoringCase(std::string_view left, std::string_view right);
/// Whether `word` is one of the space-separated `words`, whatever its case.
bool listsWord(std::string_view words, std::string_view word);

} // namespace gantry
