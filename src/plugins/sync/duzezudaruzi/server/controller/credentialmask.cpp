#include "sync/duzezudaruzi/server/controller/credentialmask.h"

#include <cstdint>

namespace duzezudaruzi {

namespace {

// WBXML of the SyncML code page.
constexpr std::uint8_t kSwitchPage = 0x00;
constexpr std::uint8_t kEnd = 0x01;
constexpr std::uint8_t kEntity = 0x02;
constexpr std::uint8_t kInlineString = 0x03;
constexpr std::uint8_t kLiteral = 0x04;
constexpr std::uint8_t kExtensionT0 = 0x80;
constexpr std::uint8_t kProcessingInstruction = 0x43;
constexpr std::uint8_t kTableString = 0x83;
constexpr std::uint8_t kOpaque = 0xC3;
constexpr std::uint8_t kContentBit = 0x40;
constexpr std::uint8_t kAttributesBit = 0x80;
constexpr std::uint8_t kCredToken = 0x0E;
constexpr std::uint8_t kDataToken = 0x0F;
constexpr char kMask = '*';

void maskRange(QByteArray& bytes, qsizetype from, qsizetype to)
{
    for (qsizetype i = from; i < to && i < bytes.size(); ++i)
        bytes[i] = kMask;
}

void maskText(QByteArray& text)
{
    qsizetype position = 0;
    while (true) {
        const qsizetype cred = text.indexOf("<Cred>", position);
        if (cred < 0)
            return;
        const qsizetype credEnd = text.indexOf("</Cred>", cred);
        const qsizetype data = text.indexOf("<Data", cred);
        if (data < 0 || (credEnd >= 0 && data > credEnd))
            return;
        const qsizetype open = text.indexOf('>', data);
        const qsizetype close = text.indexOf("</Data>", data);
        if (open < 0 || close < 0)
            return;
        maskRange(text, open + 1, close);
        position = close;
    }
}

/// Reads a multi-byte integer; false when the bytes end first or it has more than five bytes.
bool readMbInt(const QByteArray& bytes, qsizetype& at, std::uint32_t& value)
{
    value = 0;
    for (int count = 0; count < 5 && at < bytes.size(); ++count) {
        const auto byte = std::uint8_t(bytes[at++]);
        value = (value << 7) | (byte & 0x7F);
        if (!(byte & 0x80))
            return true;
    }
    return false;
}

/// Walks the WBXML body; inside a Cred of the SyncML page, the string or opaque data of its
/// Data element is masked. A package that cannot be walked is left as far as it was masked.
void maskWbxml(QByteArray& bytes)
{
    qsizetype at = 0;
    std::uint32_t skip = 0;
    // Version, public identifier, charset, string table.
    if (bytes.size() < 4)
        return;
    ++at;
    if (!readMbInt(bytes, at, skip))
        return;
    if (skip == 0 && !readMbInt(bytes, at, skip))
        return;
    if (!readMbInt(bytes, at, skip) || !readMbInt(bytes, at, skip))
        return;
    at += skip;

    std::uint8_t page = 0;
    int depth = 0;
    int credDepth = -1;
    bool inCredData = false;
    int dataDepth = -1;
    while (at < bytes.size()) {
        const auto byte = std::uint8_t(bytes[at++]);
        std::uint32_t length = 0;
        switch (byte) {
        case kSwitchPage:
            if (at >= bytes.size())
                return;
            page = std::uint8_t(bytes[at++]);
            continue;
        case kEnd:
            if (depth == dataDepth)
                inCredData = false, dataDepth = -1;
            if (depth == credDepth)
                credDepth = -1;
            --depth;
            continue;
        case kInlineString: {
            const qsizetype end = bytes.indexOf('\0', at);
            if (end < 0)
                return;
            if (inCredData)
                maskRange(bytes, at, end);
            at = end + 1;
            continue;
        }
        case kOpaque:
            if (!readMbInt(bytes, at, length))
                return;
            if (inCredData)
                maskRange(bytes, at, at + length);
            at += length;
            continue;
        case kEntity:
        case kTableString:
        case kExtensionT0:
            if (!readMbInt(bytes, at, length))
                return;
            continue;
        case kLiteral:
        case kProcessingInstruction:
            return;
        default:
            break;
        }
        if (byte & kAttributesBit)
            return;
        if (!(byte & kContentBit))
            continue;
        ++depth;
        const std::uint8_t token = byte & 0x3F;
        if (page == 0 && token == kCredToken)
            credDepth = depth;
        else if (page == 0 && token == kDataToken && credDepth >= 0)
            inCredData = true, dataDepth = depth;
    }
}

} // namespace

QByteArray MaskCredentials(const QByteArray& package, bool wbxml)
{
    QByteArray masked = package;
    if (wbxml)
        maskWbxml(masked);
    else
        maskText(masked);
    return masked;
}

} // namespace duzezudaruzi
