#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>

namespace platform {

/// `value` in the data stream form of `version`.
template<typename Value>
QByteArray streamed(const Value& value, QDataStream::Version version)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(version);
    out << value;
    return bytes;
}

/// The value that `bytes` begin with, in the form of `version`; an empty value when they do not
/// hold a whole one.
template<typename Value>
Value readStreamed(const QByteArray& bytes, QDataStream::Version version)
{
    QDataStream in(bytes);
    in.setVersion(version);
    Value value;
    in >> value;
    return in.status() == QDataStream::Ok ? value : Value();
}

} // namespace platform
