/*
 * Writes a list of strings to bytes and reads it back, both under the same stream version.
 */
#include "palisade/streams/stringlist.h"

#include "platform/datastream.h"

namespace palisade {

QByteArray encodeStrings(const QStringList& strings)
{
    return platform::streamed(strings, kStreamVersion);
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
        // A count larger than the data ends here, at the first short read, with the earlier texts
        // kept.
        if (in.status() != QDataStream::Ok)
            break;
        strings.append(text);
    }
    return strings;
}

} // namespace palisade
