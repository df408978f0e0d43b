#include "platform/registryvalue.h"

#include "platform/resolver.h"

#include <QDataStream>
#include <QIODevice>

namespace platform {
namespace {

constexpr auto kStreamVersion = QDataStream::Qt_6_0;

QByteArray serialise(const QVariant& value)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(kStreamVersion);
    stream << value;
    return bytes;
}

QVariant deserialise(const QByteArray& bytes)
{
    QDataStream stream(bytes);
    stream.setVersion(kStreamVersion);
    QVariant value;
    stream >> value;
    return stream.status() == QDataStream::Ok ? value : QVariant();
}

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
        return {Kind::OtherType, serialise(value)};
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
        return deserialise(data.toByteArray());
    case Kind::TextWithSuiteFolder:
        return data.toString().replace(QLatin1String("${SUITE}"), suiteFolder());
    }
    return {};
}

} // namespace platform
