#include "syncmodel/vobject/utf8pieces.h"

#include "syncmodel/setup/setupstream.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cstring>

namespace syncmodel {

namespace {

/// The bytes read at a time.
constexpr std::uint32_t kPieceBytes = 64 * 1024;
/// The most bytes that an unfinished UTF-8 sequence can leave at the end of a piece.
constexpr std::uint32_t kLongestTail = 3;

/// The bytes at the end of a piece that begin a sequence which the piece does not finish; they
/// are decoded with the next piece, as they would be inside the whole text.
std::uint32_t unfinishedTail(const char* bytes, std::uint32_t size)
{
    for (std::uint32_t back = 1; back <= kLongestTail + 1 && back <= size; ++back) {
        const auto byte = std::uint8_t(bytes[size - back]);
        if ((byte & 0xC0) == 0x80)
            continue;
        if (byte < 0xC0)
            return 0;
        const std::uint32_t needed = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
        return needed > back ? back : 0;
    }
    return 0;
}

} // namespace

qsizetype TextPieceLength(QStringView text, qsizetype start, qsizetype most)
{
    qsizetype length = std::min(most, text.size() - start);
    if (start + length < text.size() && text.at(start + length - 1).isHighSurrogate())
        --length;
    return length;
}

bool ForEachUtf8Piece(QStringView text, const std::function<bool(QByteArrayView)>& take)
{
    for (qsizetype start = 0; start < text.size();) {
        const qsizetype length = TextPieceLength(text, start, kUtf8PieceUnits);
        if (!take(text.mid(start, length).toUtf8()))
            return false;
        start += length;
    }
    return true;
}

bool ReadUtf8Text(platform::IStream* stream, std::uint32_t count, QString& text)
{
    if (count <= kPieceBytes) {
        QByteArray bytes(qsizetype(count), Qt::Uninitialized);
        if (readExact(stream, bytes.data(), count) != S_OK)
            return false;
        text = QString::fromUtf8(bytes);
        return true;
    }
    // UTF-8 never gives more units than bytes.
    QString decoded(qsizetype(count), Qt::Uninitialized);
    QChar* out = decoded.data();
    std::array<char, kPieceBytes + kLongestTail> piece;
    std::uint32_t carried = 0;
    std::uint32_t left = count;
    // Like QString::fromUtf8, a byte order mark is dropped at the start of the text only.
    bool atStart = true;
    while (left > 0) {
        const std::uint32_t wanted = std::min(left, kPieceBytes);
        if (readExact(stream, piece.data() + carried, wanted) != S_OK)
            return false;
        left -= wanted;
        std::uint32_t filled = carried + wanted;
        carried = left > 0 ? unfinishedTail(piece.data(), filled) : 0;
        filled -= carried;
        const auto flags =
            atStart ? QStringDecoder::Flag::Stateless
                    : QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom;
        QStringDecoder decoder(QStringDecoder::Utf8, flags);
        out = decoder.appendToBuffer(out, QByteArrayView(piece.data(), filled));
        atStart = atStart && filled == 0;
        std::memmove(piece.data(), piece.data() + filled, carried);
    }
    decoded.truncate(out - decoded.constData());
    text = std::move(decoded);
    return true;
}

} // namespace syncmodel
