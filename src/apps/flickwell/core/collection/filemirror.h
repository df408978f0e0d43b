#pragma once

#include <QDateTime>
#include <QStringList>

#include <initializer_list>

namespace flickwell {

struct PhoneFileEntry;

/// Whether one side has a video. Only FileItem::updateStatus() and FileMirror::clear() set it, so
/// no other value can arise.
enum class StorageStatus { Absent = 1, Present = 2, NotComputed = 4 };

/// Which columns a row has. The two short forms serve no view of their own.
enum class ViewKind { Collection, Scan, Transfers, NameDurationSize, NameCreated };

/// One of the two places where a video can be. It is empty while it has no name.
struct FileMirror
{
    /// Empties all but `outputPath`.
    void clear();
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
    enum class Column { Name, Duration, Size, Suffix, Created, Folder };

    void copyDetails(const FileMirror& other);
    /// Row texts stay a list: a file name may hold any character.
    QStringList texts(std::initializer_list<Column> columns) const;
};

/// The side on the PC; its path is native. The fillers answer false for an empty file.
struct PC : FileMirror
{
    /// For a missing file it only clears `exists`.
    bool setFromFile(const QString& file);
    /// Describes a copy of `other` in `folder`.
    bool copyFrom(const FileMirror& other, const QString& folder);
    /// Asks the disk; `exists` is what it said when the side was filled.
    bool existsNow() const;
    /// The Scan results view shows the folder as its last column.
    QStringList columnText(ViewKind view) const;
};

/// The side on the phone; its path has backslashes.
struct PHONE : FileMirror
{
    bool setFromPhoneEntry(const PhoneFileEntry& entry);
    /// Describes a copy of `other` in `folder`. Changes nothing when that is empty.
    bool copyFrom(const PC& other, const QString& folder);
    QStringList columnText(ViewKind view) const;
};

} // namespace flickwell
