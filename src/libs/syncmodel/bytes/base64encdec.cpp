/*
 * Converts between bytes and Base64 text, working on groups of three bytes and four characters.
 * `Encode` sizes its buffer with `GetEncodedLength` and passes each group through `EncodeGroup`;
 * `Decode` filters the text through `sextet` and passes each full group to `DecodeGroup`. The
 * class keeps no state, so calls don't depend on each other.
 */
#include "syncmodel/bytes/base64encdec.h"

#include <array>

namespace syncmodel {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kPad = '=';
// Must stay in step with `kLineCharacters`: 19 groups of 4 characters make 76.
constexpr int kGroupsPerLine = 19;
constexpr int kLineCharacters = 76;

/// The six-bit value of a Base64 character; the pad counts as 0; −1 for any other byte.
int sextet(std::uint8_t c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    // Zero rather than −1 lets pads pass the filter in `Decode` and fill their places in a group.
    if (c == kPad)
        return 0;
    return -1;
}

void appendLineBreak(QByteArray& out, bool indent)
{
    out.append("\r\n");
    if (indent)
        out.append("    ");
}

} // namespace

// An upper bound, one more than the characters and breaks counted. For 57 bytes with breaks and no
// indent: 76 characters, 76 / 76 + 1 = 2 breaks of 2, plus 1, gives 81.
int CBase64EncDec::GetEncodedLength(int count, bool lineBreaks, bool indent) const
{
    const int length = 4 * ((count + 2) / 3);
    if (!lineBreaks)
        return length + 1;
    const int breaks = length / kLineCharacters + 1;
    return length + breaks * (indent ? 6 : 2) + 1;
}

// Judges by the raw size and the last two bytes, so it's exact only for text without line breaks
// or other foreign bytes. "TQ==" gives 3 − 2 = 1.
int CBase64EncDec::GetDecodedLength(const CByteStream* input) const
{
    if (!input || input->IsEmpty())
        return 0;
    const QByteArray& bytes = input->bytes();
    int length = int(bytes.size() / 4) * 3;
    const qsizetype last = bytes.size() - 1;
    if (bytes[last] == kPad)
        length -= (last > 0 && bytes[last - 1] == kPad) ? 2 : 1;
    return qMax(length, 0);
}

// Missing bytes count as zero bits, and pads then replace the characters that hold no input. The
// single byte 0x4D gives "TQ==".
void CBase64EncDec::EncodeGroup(const std::uint8_t* bytes, int count, char out[4]) const
{
    std::uint32_t word = 0;
    for (int i = 0; i < 3; ++i)
        word = word << 8 | (i < count ? bytes[i] : 0);
    for (int i = 0; i < 4; ++i)
        out[i] = kAlphabet[(word >> (18 - 6 * i)) & 0x3F];
    if (count < 3)
        out[3] = kPad;
    if (count < 2)
        out[2] = kPad;
}

// Writes all three bytes of `out` in every case; only the first ones, as many as the result says,
// are data.
int CBase64EncDec::DecodeGroup(const char in[4], std::uint8_t out[3]) const
{
    std::uint32_t word = 0;
    for (int i = 0; i < 4; ++i)
        word = word << 6 | std::uint32_t(qMax(sextet(std::uint8_t(in[i])), 0));
    out[0] = std::uint8_t(word >> 16);
    out[1] = std::uint8_t(word >> 8);
    out[2] = std::uint8_t(word);
    if (in[3] != kPad)
        return 3;
    return in[2] != kPad ? 2 : 1;
}

HRESULT CBase64EncDec::Encode(const CByteStream* input, int count,
                              std::unique_ptr<CByteStream>& out, bool lineBreaks, bool indent) const
{
    if (!input || count <= 0)
        return E_FAIL;
    // From here an empty input is no error: the loop doesn't run and the result is S_OK.
    count = qMin(count, input->GetLength());
    QByteArray text;
    text.reserve(GetEncodedLength(count, lineBreaks, indent));
    if (lineBreaks)
        appendLineBreak(text, indent);

    const std::uint8_t* bytes = input->GetData();
    int groups = 0;
    for (int at = 0; at < count; at += 3) {
        char group[4];
        EncodeGroup(bytes + at, qMin(3, count - at), group);
        text.append(group, 4);
        if (count - at < 3)
            break;
        // A full line gets its break even when the input ends there, so 57 bytes end in a break. A
        // last partial group leaves the loop before this.
        if (++groups == kGroupsPerLine) {
            groups = 0;
            if (lineBreaks)
                appendLineBreak(text, indent);
        }
    }
    out = std::make_unique<CByteStream>(text);
    return S_OK;
}

int CBase64EncDec::Decode(const CByteStream* input, std::unique_ptr<CByteStream>& out) const
{
    if (!input)
        return 0;
    QByteArray decoded;
    decoded.reserve(input->GetLength() / 4 * 3 + 3);
    char group[4];
    int filled = 0;
    for (char c : input->bytes()) {
        // Skipped bytes don't advance `filled`, so a group may span a line break.
        if (sextet(std::uint8_t(c)) < 0)
            continue;
        group[filled++] = c;
        if (filled < 4)
            continue;
        filled = 0;
        std::uint8_t bytes[3];
        const int count = DecodeGroup(group, bytes);
        decoded.append(reinterpret_cast<const char*>(bytes), count);
    }
    if (decoded.isEmpty())
        return 0;
    out = std::make_unique<CByteStream>(decoded);
    return int(decoded.size());
}

} // namespace syncmodel
