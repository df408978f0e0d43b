#pragma once

#include <QDateTime>
#include <QStringList>

namespace flickwell {

struct PhoneFileEntry;

/// Whether one side has a video.
enum class StorageStatus { Absent, Present, NotComputed };

/// Which columns a row has.
enum class ViewKind { Collection, Scan, Transfers };

/// One of the two places where a video can be. It is empty while it has no name.
struct FileMirror
{
    /// Empties all but `outputPath`.
    void clear();
    QStringList columnText(ViewKind view) const;
    bool isPresent() const { return status == StorageStatus::Present; }

    StorageStatus status = StorageStatus::NotComputed;
    /// Without the last suffix.
    QString name;
    QString path;
    /// The file that a task writes for this side.
    QString outputPath;
    QString suffix;
    QDateTime created;
    QDateTime modified;
    /// As it was when the side was filled.
    bool exists = false;
    int duration = 0; ///< In seconds; 0 until read.
    qint64 size = 0;

protected:
    void copyDetails(const FileMirror& other);
};

/// The side on the PC; its path is native. The fillers answer false for an empty file.
struct PC : FileMirror
{
    /// For a missing file it only clears `exists`.
    bool setFromFile(const QString& file);
    /// Describes a copy of `other` in `folder`.
    bool copyFrom(const FileMirror& other, const QString& folder);
    /// Asks the disk.
    bool existsNow() const;
};

/// The side on the phone; its path has backslashes.
struct PHONE : FileMirror
{
    bool setFromPhoneEntry(const PhoneFileEntry& entry);
    /// Describes a copy of `other` in `folder`. Changes nothing when that is empty.
    bool copyFrom(const PC& other, const QString& folder);
};

} // namespace flickwell
