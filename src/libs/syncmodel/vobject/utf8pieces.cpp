#include "syncmodel/vobject/utf8pieces.h"

#include "syncmodel/setup/setupstream.h"

#include <QStringEncoder>

#include <algorithm>
#include <cstring>

namespace syncmodel {

qsizetype TextPieceLength(QStringView text, qsizetype start, qsizetype most)
{
    qsizetype length = std::min(most, text.size() - start);
    if (start + length < text.size() && text.at(start + length - 1).isHighSurrogate())
        --length;
    return length;
}

std::uint32_t PutUtf8(QStringView piece, char* where)
{
    QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    const char* end = encoder.appendToBuffer(where, piece);
    if (!encoder.hasError())
        return std::uint32_t(end - where);
    // A lone surrogate, for which the encoder writes U+FFFD and toUtf8 a question mark: the
    // piece is made again over what the encoder wrote, in no more room.
    const QByteArray bytes = piece.toUtf8();
    std::memcpy(where, bytes.constData(), std::size_t(bytes.size()));
    return std::uint32_t(bytes.size());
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

namespace {

bool readUtf8TextThrough(platform::IStream* stream, std::uint32_t count, QString& text)
{
    QByteArray bytes(qsizetype(count), Qt::Uninitialized);
    if (readExact(stream, bytes.data(), count) != S_OK)
        return false;
    text = QString::fromUtf8(bytes);
    return true;
}

bool readUtf8TextInPlace(platform::IStream* stream, QByteArrayView bytes, QString& text)
{
    QString decoded = QString::fromUtf8(bytes);
    if (stream->seek(bytes.size(), platform::SeekOrigin::Current) < 0)
        return false;
    text = std::move(decoded);
    return true;
}

} // namespace

bool ReadUtf8Text(platform::IStream* stream, std::uint32_t count, QString& text)
{
    if (count > 0) {
        if (const auto unread = unreadInPlace(stream); unread && unread->size() >= count)
            return readUtf8TextInPlace(stream, unread->first(count), text);
    }
    return readUtf8TextThrough(stream, count, text);
}

} // namespace syncmodel
