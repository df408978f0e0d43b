/*
 * Cuts a file after each line that holds the end mark, dropping what follows the last one.
 */
#include "support/phone/items.h"

namespace support {

QByteArrayList itemsOf(const QByteArray& file, const QByteArray& end)
{
    QByteArrayList items;
    qsizetype from = 0;
    for (qsizetype at = file.indexOf(end); at >= 0; at = file.indexOf(end, from)) {
        const qsizetype next = file.indexOf('\n', at);
        // A last line without a newline ends at the file's end.
        const qsizetype stop = next < 0 ? file.size() : next + 1;
        items.append(file.mid(from, stop - from));
        from = stop;
    }
    return items;
}

} // namespace support
