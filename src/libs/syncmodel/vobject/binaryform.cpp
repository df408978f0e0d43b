#include "syncmodel/vobject/binaryform.h"

#include "syncmodel/bytes/mbuint32.h"
#include "syncmodel/setup/setupstream.h"
#include "syncmodel/vobject/utf8pieces.h"

#include <QByteArray>

namespace syncmodel {

HRESULT SaveCount(std::uint32_t count, platform::IStream* stream, std::uint32_t options)
{
    if (!(options & VBF_MBINT))
        return writeAll(stream, &count, sizeof count);
    std::uint8_t bytes[kMaxMbUInt32Bytes];
    int used = 0;
    EncodeMbUInt32(count, bytes, used);
    return writeAll(stream, bytes, std::uint32_t(used));
}

HRESULT LoadCount(std::uint32_t& count, platform::IStream* stream, std::uint32_t options)
{
    if (!(options & VBF_MBINT))
        return readExact(stream, &count, sizeof count) == S_OK ? S_OK : E_FAIL;
    const ByteSource source = [stream](std::uint8_t& byte) {
        return readExact(stream, &byte, 1) == S_OK ? 0 : 1;
    };
    std::uint32_t value = 0;
    int used = 0;
    if (ReadMbUInt32FromSource(source, &value, &used) != S_OK)
        return E_FAIL;
    count = value;
    return S_OK;
}

namespace {

/// The bytes that `SaveCount` takes for the count.
int countWidth(std::uint32_t count, std::uint32_t options)
{
    if (!(options & VBF_MBINT))
        return int(sizeof count);
    std::uint8_t bytes[kMaxMbUInt32Bytes];
    int used = 0;
    EncodeMbUInt32(count, bytes, used);
    return used;
}

/// Converts `text` a piece at a time, straight into a stream in memory.
HRESULT writeUtf8Pieces(const QString& text, platform::IStream* stream, std::uint64_t& size)
{
    FirstFailure result;
    size = 0;
    for (qsizetype start = 0; start < text.size() && succeeded(result.result);) {
        const QStringView piece =
            QStringView(text).mid(start, TextPieceLength(text, start, kUtf8PieceUnits));
        std::uint32_t made = 0;
        result += writeMade(
            stream, std::uint32_t(piece.size() * kMostUtf8BytesPerUnit),
            [piece](char* where) { return PutUtf8(piece, where); }, made);
        size += made;
        start += piece.size();
    }
    return result.result;
}

/// A text of megabytes, such as a photo's Base64, is converted a piece at a time and not into a
/// copy of its own size. Its byte count comes first but is known only at the end: the count of a
/// text all in ASCII is written in front, and put right afterwards for any other text, in place
/// when it takes as many bytes and otherwise by writing the text again behind the longer count.
HRESULT saveLargeUtf8Text(const QString& text, platform::IStream* stream, std::uint32_t options,
                          std::uint64_t start)
{
    const auto asciiSize = std::uint32_t(text.size());
    // An all-ASCII text, such as Base64, then goes into the room made for it without the stream
    // moving its bytes as it grows; the last piece is given room for the most it could take.
    reserveRoom(stream, start + std::uint64_t(countWidth(asciiSize, options)) + asciiSize
                            + std::uint64_t(kUtf8PieceUnits * kMostUtf8BytesPerUnit));
    FirstFailure result;
    result += SaveCount(asciiSize, stream, options);
    std::uint64_t size = 0;
    result += writeUtf8Pieces(text, stream, size);
    if (failed(result.result) || size == asciiSize)
        return result.result;

    const auto count = std::uint32_t(size);
    result += seekTo(stream, start);
    result += SaveCount(count, stream, options);
    const int width = countWidth(count, options);
    if (width == countWidth(asciiSize, options))
        result += seekTo(stream, start + std::uint64_t(width) + size);
    else
        result += writeUtf8Pieces(text, stream, size);
    return result.result;
}

HRESULT saveUtf8Text(const QString& text, platform::IStream* stream, std::uint32_t options)
{
    if (text.size() > kUtf8PieceUnits) {
        const std::int64_t start = positionOf(stream);
        if (start >= 0)
            return saveLargeUtf8Text(text, stream, options, std::uint64_t(start));
    }
    FirstFailure result;
    const QByteArray bytes = text.toUtf8();
    result += SaveCount(std::uint32_t(bytes.size()), stream, options);
    result += writeAll(stream, bytes.constData(), std::uint32_t(bytes.size()));
    return result.result;
}

} // namespace

HRESULT SaveText(const QString& text, platform::IStream* stream, std::uint32_t options)
{
    if (options & VBF_UTF8)
        return saveUtf8Text(text, stream, options);
    FirstFailure result;
    const auto units = std::uint32_t(text.size());
    result += writeAll(stream, &units, sizeof units);
    // The units as they stand: a name that shares static text is not copied to end it with a
    // NUL, as utf16() would.
    result += writeAll(stream, text.constData(), units * 2);
    return result.result;
}

HRESULT LoadText(QString& text, platform::IStream* stream, std::uint32_t options)
{
    if (options & VBF_UTF8) {
        std::uint32_t count = 0;
        if (LoadCount(count, stream, options) != S_OK || count > remainingBytes(stream))
            return E_FAIL;
        return ReadUtf8Text(stream, count, text) ? S_OK : E_FAIL;
    }
    std::uint32_t units = 0;
    if (readExact(stream, &units, sizeof units) != S_OK
        || std::uint64_t(units) * 2 > remainingBytes(stream))
        return E_FAIL;
    QString loaded(qsizetype(units), Qt::Uninitialized);
    if (readExact(stream, loaded.data(), units * 2) != S_OK)
        return E_FAIL;
    text = std::move(loaded);
    return S_OK;
}

} // namespace syncmodel
