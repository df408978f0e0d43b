#pragma once

#include "flickwell/core/collection/filemirror.h"
#include "flickwell/core/tasks/taskstate.h"

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QUuid>

namespace flickwell {

class CTaskItem;

enum class Location { PcOnly, PhoneOnly, Both, Nowhere };

/// Where a task takes a video from or to.
enum class Place { None, PC, Phone, Internet };
/// Which column of the Transfers view names a place.
enum class PlaceRole { Plain, To, From };

/// The picture of every video, from the program's resources.
QPixmap defaultThumbnail();

/// One video, on the PC, on the phone or on both. Copies of a record share its uuid and its task,
/// but not the sides' `outputPath`. It is a QObject so that rows can hold it by a QPointer.
class FileItem : public QObject
{
public:
    FileItem();
    FileItem(const FileItem& other);
    FileItem& operator=(const FileItem& other);

    QUuid uuid() const { return m_uuid; }
    void newUuid() { m_uuid = QUuid::createUuid(); }

    Location location() const;
    bool isEmpty() const { return location() == Location::Nowhere; }
    /// Sets both sides' `status` from location().
    void updateStatus();

    // These answer for the PC side, or for the phone side when there is only that.
    bool exists() const;
    /// The file name of `path`, or with none the record's own name and suffix.
    QString fileName(const QString& path = {}) const;
    QString path() const;
    int duration() const;
    qint64 size() const;
    QString type() const;
    QDateTime created() const;
    QPixmap thumbnail() const { return defaultThumbnail(); }
    /// The texts of the record's row, column by column. Also updates the status.
    QStringList text(ViewKind view);

    void setTask(CTaskItem* task);
    /// Null also once the task is deleted.
    CTaskItem* task() const;
    TaskState taskState() const;
    TaskKind taskKind() const;
    QString statusText() const;
    /// There is a task that has not completed; a failed one counts.
    bool isTaskRunning() const;
    bool isTaskFailed() const { return (taskState() & TASK_FLAG_FAILED) != 0; }
    bool isTaskPending() const { return isPending(taskState()); }
    /// There is a task that waits or runs.
    bool isTaskActive() const { return isTaskRunning() && !isTaskFailed(); }
    /// Where the task takes the video from, and to; Place::None without a task.
    Place sourcePlace() const;
    Place targetPlace() const;
    /// The translated name of a place, as the given column shows it.
    static QString placeText(Place place, PlaceRole role);
    QString fromText() const { return placeText(sourcePlace(), PlaceRole::From); }
    QString toText() const { return placeText(targetPlace(), PlaceRole::To); }

    PC pc;
    PHONE phone;
    /// Its copy to the PC may replace a file of the same name.
    bool replacesPcFile = false;

private:
    const FileMirror& side() const;

    QPointer<QObject> m_task;
    QUuid m_uuid;
};

} // namespace flickwell
