#include "syncmodel/vobject/binaryvalue.h"

#include <algorithm>
#include <cstring>

namespace syncmodel {

namespace {

constexpr char16_t kEvenMark = 2;
constexpr char16_t kOddMark = 3;

} // namespace

qsizetype BuildBinaryValue(QString& value, const QString& text, std::uint32_t count)
{
    const qsizetype start = text.size() + 1;
    if (count == 0) {
        value = text + u';';
        return start;
    }
    // Made at its final size, and the byte part left for the caller: a photo of megabytes is
    // then written once, by the caller, and not also zeroed or moved while growing.
    const qsizetype units = qsizetype((std::uint64_t(count) + 1) / 2);
    QString laidOut(start + units + 1, Qt::Uninitialized);
    QChar* laidOutUnits = laidOut.data();
    std::copy_n(text.constData(), text.size(), laidOutUnits);
    laidOutUnits[start - 1] = u';';
    if (count % 2)
        laidOutUnits[start + units - 1] = QChar(char16_t(0xFF00));
    laidOutUnits[start + units] = QChar(count % 2 ? kOddMark : kEvenMark);
    value = std::move(laidOut);
    return start;
}

QString MakeBinaryValue(const QString& text, QByteArrayView bytes)
{
    QString value;
    SetBinaryValue(value, text, bytes.data(), std::uint32_t(bytes.size()));
    return value;
}

int SetBinaryValue(QString& value, const QString& name, const void* bytes, std::uint32_t count)
{
    if (!bytes)
        count = 0;
    const qsizetype start = BuildBinaryValue(value, name, count);
    if (count > 0)
        std::memcpy(value.data() + start, bytes, count);
    return 1;
}

BinaryValueParts SplitBinaryValue(const QString& value)
{
    BinaryValueParts parts;
    const qsizetype separator = value.indexOf(u';');
    if (separator < 0) {
        parts.text = value;
        parts.bytesStart = value.size();
        return parts;
    }
    parts.text = value.left(separator);
    parts.bytesStart = separator + 1;
    const qsizetype units = value.size() - parts.bytesStart;
    if (units < 2)
        return parts;
    const char16_t mark = value.back().unicode();
    // A value that does not close with a mark is damaged: it is text without bytes.
    if (mark != kEvenMark && mark != kOddMark)
        return parts;
    parts.count = std::uint32_t(2 * units - mark);
    return parts;
}

QByteArray BinaryValueBytes(const QString& value)
{
    const BinaryValueParts parts = SplitBinaryValue(value);
    return QByteArray(reinterpret_cast<const char*>(value.constData() + parts.bytesStart),
                      qsizetype(parts.count));
}

} // namespace syncmodel
