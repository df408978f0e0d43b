#include "converterpipe/pipemessage.h"

#include "platform/utf16.h"

#include <bit>

namespace converterpipe {
namespace {

constexpr std::int32_t kTextUnits = 1024;

struct Record
{
    PipeMessageType type;
    std::int32_t value;
    std::int32_t value2;
    char16_t text[kTextUnits];
    std::int32_t textLength;
};

static_assert(sizeof(Record) == 2064 && std::endian::native == std::endian::little);

} // namespace

PipeMessage PipeMessage::decode(QByteArrayView bytes)
{
    Record record{};
    std::copy_n(bytes.data(), std::min<std::size_t>(bytes.size(), sizeof record),
                reinterpret_cast<char*>(&record));
    const QStringView text(record.text, std::clamp(record.textLength, 0, kTextUnits));
    return {record.type, record.value, record.value2, text.toString()};
}

QByteArray PipeMessage::encode() const
{
    Record record{type, value, value2};
    record.textLength = std::int32_t(platform::toUtf16Field(text, record.text));
    return QByteArray(reinterpret_cast<const char*>(&record), sizeof record);
}

} // namespace converterpipe
