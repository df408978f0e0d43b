#include "palisade/streams/stringlist.h"

#include <QIODevice>

namespace palisade {

QByteArray encodeStrings(const QStringList& strings)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    out << strings;
    return bytes;
}

QStringList decodeStrings(const QByteArray& bytes)
{
    QDataStream in(bytes);
    in.setVersion(kStreamVersion);
    quint32 count = 0;
    in >> count;

    QStringList strings;
    for (; count > 0; --count) {
        QString text;
        in >> text;
        if (in.status() != QDataStream::Ok)
            break;
        strings.append(text);
    }
    return strings;
}

} // namespace palisade
