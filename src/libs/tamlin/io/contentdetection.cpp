/*
 * Guesses a media type from three kinds of evidence: a signature at the very start, a word-by-word
 * scan near the start, and the ending of the name. Each detector answers on its own and gives the
 * ANY type when it finds nothing, so a caller can go from one to the next. The ID3 function
 * instead tells how many bytes precede the media data. Short input is no error: text that does not
 * fit does not match, and missing bytes of a word count as zero.
 */
#include "tamlin/io/contentdetection.h"

#include <algorithm>
#include <array>

using namespace std::string_view_literals;

namespace tamlin {
namespace {

using Bytes = std::span<const std::uint8_t>;

constexpr std::int64_t kId3HeaderSize = 10;
constexpr std::string_view kAsfHeaderObject =
    "\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C"sv;
// The scan advances by four bytes, so each start covers one alignment. Modulo 4 these are 0, 1, 3
// and 2, which together cover all four.
constexpr std::size_t kWindowStarts[] = {0, 1, 3, 6};
constexpr std::size_t kWindowBytes = 64 * 4;

bool hasAt(Bytes bytes, std::size_t offset, std::string_view text)
{
    // The cast matters for signature bytes such as 0xB2, which are negative where char is signed
    // and would not equal the data.
    return offset + text.size() <= bytes.size()
           && std::ranges::equal(bytes.subspan(offset, text.size()), text, {}, {},
                                 [](char c) { return static_cast<std::uint8_t>(c); });
}

std::uint32_t wordAt(Bytes bytes, std::size_t offset)
{
    std::uint32_t word = 0;
    for (std::size_t i = offset; i < offset + 4; ++i)
        word = word << 8 | (i < bytes.size() ? bytes[i] : 0);
    return word;
}

bool isMpegStartCode(std::uint32_t word)
{
    return word == 0x000001BA || word == 0x000001B3;
}

// Bitrate index 15 and sampling index 3 are not valid in a header. 0xFFFB9064 passes, with layer
// bits 1, bitrate index 9 and sampling index 0.
bool isMp3Header(std::uint32_t word)
{
    const bool isLayer3 = (word >> 17 & 3) == 1;
    return (word & 0xFFE00000) == 0xFFE00000 && isLayer3 && (word >> 12 & 15) != 15
           && (word >> 10 & 3) != 3;
}

// The mask demands twelve sync bits and zero layer bits, but ignores the version and protection
// bits, so both 0xFFF1 and 0xFFF9 can begin a header. 0xFFF15080 passes with sampling index 4 and
// 2 channels.
bool isAdtsHeader(std::uint32_t word)
{
    const std::uint32_t channels = word >> 6 & 7;
    const std::uint32_t samplingIndex = word >> 10 & 15;
    return (word & 0xFFF60000) == 0xFFF00000 && (channels == 1 || channels == 2)
           && samplingIndex < 13;
}

FourCC scanWindow(Bytes data, std::size_t start, bool hasMp3Name)
{
    FourCC fallback = TAMLIN_FOURCC_DATATYPE_ANY;
    for (std::size_t at = start; at < start + kWindowBytes && at + 4 <= data.size(); at += 4) {
        const std::uint32_t word = wordAt(data, at);
        if (isMpegStartCode(word))
            return TAMLIN_FOURCC_DATATYPE_MPEG;
        // Eleven sync bits turn up easily by chance, so this test counts only when the name
        // supports it.
        if (hasMp3Name && isMp3Header(word))
            return TAMLIN_FOURCC_DATATYPE_MP3;
        if (isAdtsHeader(word))
            return TAMLIN_FOURCC_DATATYPE_ADTS;
        if (hasAt(data, at, "#!AMR"))
            return TAMLIN_FOURCC_DATATYPE_AMR;
        if (!hasAt(data, at, "ftyp"))
            continue;

        const auto hasBrand = [&](std::string_view brand) { return hasAt(data, at + 4, brand); };
        if (hasBrand("qt"))
            return TAMLIN_FOURCC_DATATYPE_QT;
        if (std::ranges::any_of(std::array{"3gp", "3g2", "3GP", "3G2", "M4A"}, hasBrand))
            return TAMLIN_FOURCC_DATATYPE_3GPP;
        // These brands are generic, so the scan goes on and a later match in this window takes
        // precedence.
        if (hasBrand("mp4") || hasBrand("isom"))
            fallback = TAMLIN_FOURCC_DATATYPE_3GPP;
    }
    return fallback;
}

} // namespace

std::int64_t leadingId3TagSize(Bytes head)
{
    if (std::ssize(head) < kId3HeaderSize || !hasAt(head, 0, "ID3") || head[3] == 0xFF
        || head[4] == 0xFF)
        return 0;
    std::int64_t size = 0;
    for (const std::uint8_t byte : head.subspan(6, 4)) {
        if (byte >= 0x80)
            return 0;
        // Each byte carries seven bits: 00 00 02 01 gives 2 * 128 + 1 = 257, and 267 with the
        // header. The result may exceed the length of `head`.
        size = size << 7 | byte;
    }
    return size + kId3HeaderSize;
}

FourCC detectBySignature(Bytes head)
{
    const bool isRiff = hasAt(head, 0, "RIFF");
    if ((isRiff && hasAt(head, 8, "AVI ")) || hasAt(head, 0, "#str"))
        return TAMLIN_FOURCC_DATATYPE_AVI;
    if ((isRiff && hasAt(head, 8, "CDXA")) || isMpegStartCode(wordAt(head, 0)))
        return TAMLIN_FOURCC_DATATYPE_MPEG;
    if (wordAt(head, 0) == 28 && hasAt(head, 20, "3gp"))
        return TAMLIN_FOURCC_DATATYPE_3GPP;
    if (hasAt(head, 0, kAsfHeaderObject))
        return TAMLIN_FOURCC_DATATYPE_ASF;
    return TAMLIN_FOURCC_DATATYPE_ANY;
}

FourCC detectByScan(Bytes data, std::u16string_view location)
{
    const bool hasMp3Name = location.ends_with(u".mp3") || location.ends_with(u".MP3");
    for (const std::size_t start : kWindowStarts) {
        if (const FourCC type = scanWindow(data, start, hasMp3Name);
            type != TAMLIN_FOURCC_DATATYPE_ANY)
            return type;
    }
    return TAMLIN_FOURCC_DATATYPE_ANY;
}

FourCC detectByName(std::u16string_view location)
{
    const auto endsWith = [&](const char16_t* ending) { return location.ends_with(ending); };
    if (std::ranges::any_of(std::array{u".mov", u".MOV", u".qt", u".QT"}, endsWith))
        return TAMLIN_FOURCC_DATATYPE_QT;
    if (endsWith(u".aac") || endsWith(u".AAC"))
        return TAMLIN_FOURCC_DATATYPE_ADTS;
    return TAMLIN_FOURCC_DATATYPE_ANY;
}

} // namespace tamlin
