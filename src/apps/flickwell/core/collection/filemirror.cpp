/*
 * Fills the sides of a video's record and turns them into row texts. A side is filled from a file
 * on disk, from an entry of the phone's listing, or as a copy of another side in a given folder.
 * The fillers leave `status` alone, so it has to be worked out afterwards. For display,
 * columnText() picks the columns of a view and texts() formats them in that order.
 */
#include "flickwell/core/collection/filemirror.h"

#include "flickwell/core/base/formats.h"
#include "flickwell/core/phone/phonecontents.h"
#include "phone/phonepath.h"
#include "platform/filenames.h"

#include <QFileInfo>

namespace flickwell {
namespace {

QString phonePathOf(const QString& folder, const QString& fileName)
{
    return (phone::PhonePath(folder) / fileName).toString();
}

/// Blank while it is not known: the phone's videos are never measured, and some files cannot be.
QString durationText(int seconds)
{
    return seconds > 0 ? formatDuration(seconds) : QString();
}

// Keeps at least one character, so that a file in the root has the folder "/": in "/a.avi" the
// last slash is at 0, which max() raises to 1. "/home/a.avi" gives "/home".
QString folderOf(const QString& pcPath)
{
    return pcPath.left(std::max<qsizetype>(pcPath.lastIndexOf('/'), 1));
}

} // namespace

void FileMirror::clear()
{
    *this = FileMirror{.outputPath = outputPath};
}

QStringList FileMirror::texts(std::initializer_list<Column> columns) const
{
    QStringList row;
    for (const Column column : columns) {
        switch (column) {
        case Column::Name:
            row.append(name);
            break;
        case Column::Duration:
            row.append(durationText(duration));
            break;
        case Column::Size:
            row.append(formatFileSize(size));
            break;
        case Column::Suffix:
            row.append(suffix.toLower());
            break;
        case Column::Created:
            row.append(formatDateTime(created));
            break;
        case Column::Folder:
            row.append(folderOf(path));
            break;
        }
    }
    return row;
}

// Leaves `path`, `outputPath` and `status` as they are; both copyFrom() methods set `path`
// themselves. `exists` comes from the other side, so after a copy it does not show that the new
// file is there.
void FileMirror::copyDetails(const FileMirror& other)
{
    exists = other.exists;
    name = other.name;
    suffix = other.suffix;
    size = other.size;
    created = other.created;
    modified = other.modified;
    duration = other.duration;
}

bool PC::setFromFile(const QString& file)
{
    const QFileInfo info(file);
    exists = info.exists();
    if (!exists)
        return false;

    name = info.completeBaseName();
    path = file;
    suffix = info.suffix();
    size = info.size();
    modified = info.lastModified();
    const QDateTime birth = info.birthTime();
    // Not every file system records a birth time; the modification time then stands in.
    created = birth.isValid() ? birth : modified;
    return size != 0;
}

bool PC::copyFrom(const FileMirror& other, const QString& folder)
{
    copyDetails(other);
    // Only the path gets the safe form; `name` keeps its text.
    path = folder + '/' + platform::safeFileName(name + '.' + suffix);
    return size != 0;
}

bool PC::existsNow() const
{
    return QFileInfo::exists(path);
}

QStringList PC::columnText(ViewKind view) const
{
    using enum Column;
    switch (view) {
    case ViewKind::Collection:
        return texts({Name, Duration, Size, Suffix, Created});
    case ViewKind::Scan:
        return texts({Name, Duration, Size, Suffix, Created, Folder});
    case ViewKind::Transfers:
        return texts({Name, Size});
    case ViewKind::NameDurationSize:
        return texts({Name, Duration, Size});
    case ViewKind::NameCreated:
        return texts({Name, Created});
    }
    return {};
}

bool PHONE::setFromPhoneEntry(const PhoneFileEntry& entry)
{
    exists = true;
    // Cuts at the last dot: "trip.day1.mp4" gives the name "trip.day1" and the suffix "mp4".
    name = entry.fileName.left(entry.fileName.lastIndexOf('.'));
    suffix = entry.fileName.section('.', -1);
    path = phonePathOf(entry.folder, entry.fileName);
    size = entry.size;
    created = entry.modified;
    modified = entry.modified;
    return size != 0;
}

bool PHONE::copyFrom(const PC& other, const QString& folder)
{
    if (folder.isEmpty())
        return false;

    // Has to come before the suffix is set, since it overwrites it. With the name "trip", the
    // suffix "avi" and a PC path ending in "trip.mp4", the phone path ends in "trip.mp4".
    copyDetails(other);
    // After a conversion only the path has the new file's suffix.
    if (!other.path.isEmpty())
        suffix = QFileInfo(other.path).suffix();
    path = phonePathOf(folder, name + '.' + suffix);
    return size != 0;
}

QStringList PHONE::columnText(ViewKind view) const
{
    using enum Column;
    if (view == ViewKind::Transfers)
        return texts({Name, Size});
    return texts({Name, Duration, Size, Suffix, Created});
}

} // namespace flickwell
