#include "syncmodel/vobject/binaryform.h"

#include "syncmodel/bytes/mbuint32.h"
#include "syncmodel/setup/setupstream.h"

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

HRESULT SaveText(const QString& text, platform::IStream* stream, std::uint32_t options)
{
    FirstFailure result;
    if (options & VBF_UTF8) {
        const QByteArray bytes = text.toUtf8();
        result += SaveCount(std::uint32_t(bytes.size()), stream, options);
        result += writeAll(stream, bytes.constData(), std::uint32_t(bytes.size()));
        return result.result;
    }
    const auto units = std::uint32_t(text.size());
    result += writeAll(stream, &units, sizeof units);
    result += writeAll(stream, text.utf16(), units * 2);
    return result.result;
}

HRESULT LoadText(QString& text, platform::IStream* stream, std::uint32_t options)
{
    if (options & VBF_UTF8) {
        std::uint32_t count = 0;
        if (LoadCount(count, stream, options) != S_OK || count > remainingBytes(stream))
            return E_FAIL;
        QByteArray bytes(qsizetype(count), Qt::Uninitialized);
        if (readExact(stream, bytes.data(), count) != S_OK)
            return E_FAIL;
        text = QString::fromUtf8(bytes);
        return S_OK;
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
