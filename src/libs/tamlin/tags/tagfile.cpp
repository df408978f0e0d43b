/*
 * Changes a stretch of a media file in place through a second handle when its size stays the same,
 * and otherwise builds a complete new file that replaces the old one on commit.
 */
#include "tamlin/tags/tagfile.h"

#include <QSaveFile>

namespace tamlin {
namespace {

bool overwrite(QFile& file, qint64 position, ByteView bytes)
{
    // The old bytes are read before anything is written, because they are what goes back when the
    // update fails halfway.
    const Bytes old = readRange(file, position, std::ssize(bytes));
    QFile update(file.fileName());
    if (!update.open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered))
        return false;
    if (update.seek(position) && writeAll(update, bytes))
        return true;

    if (update.seek(position))
        writeAll(update, old);
    return false;
}

} // namespace

bool replaceRange(QFile& file, qint64 position, qint64 count, ByteView bytes)
{
    if (count == std::ssize(bytes))
        return overwrite(file, position, bytes);

    const qint64 end = position + count;
    return rewriteFile(file, [&](QIODevice& out) {
        return copyRange(file, 0, position, out) && writeAll(out, bytes)
               && copyRange(file, end, file.size() - end, out);
    });
}

bool rewriteFile(const QFile& file, const std::function<bool(QIODevice&)>& write)
{
    // Without commit(), QSaveFile discards its temporary file, so a failing `write` leaves the
    // original as it was.
    QSaveFile replacement(file.fileName());
    return replacement.open(QIODevice::WriteOnly) && write(replacement) && replacement.commit();
}

} // namespace tamlin
