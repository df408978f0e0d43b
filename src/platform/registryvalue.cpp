#include "platform/registryvalue.h"

#include "platform/datastream.h"
#include "platform/resolver.h"

namespace platform {
namespace {

constexpr auto kStreamVersion = QDataStream::Qt_6_0;

} // namespace

RegistryValue RegistryValue::from(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        return {Kind::Text, value};
    case QMetaType::UInt:
        return {Kind::Number, value};
    case QMetaType::QByteArray:
        return {Kind::Binary, value};
    default:
        return {Kind::OtherType, streamed(value, kStreamVersion)};
    }
}

QVariant RegistryValue::toVariant() const
{
    switch (kind) {
    case Kind::Text:
    case Kind::Binary:
        return data;
    case Kind::Number:
        return data.toUInt();
    case Kind::OtherType:
        return readStreamed<QVariant>(data.toByteArray(), kStreamVersion);
    case Kind::TextWithSuiteFolder:
        return data.toString().replace(QLatin1String("${SUITE}"), suiteFolder());
    }
    return {};
}

} // namespace platform
