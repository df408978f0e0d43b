#pragma once

#include "flickwell/core/collection/filemirror.h"
#include "flickwell/core/tasks/taskstate.h"

#include <QObject>
#include <QPointer>
#include <QUuid>

namespace flickwell {

class CTaskItem;

enum class Location { PcOnly, PhoneOnly, Both, Nowhere };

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
    /// With its suffix.
    QString fileName() const;
    QString path() const;
    int duration() const;
    qint64 size() const;
    QString type() const;
    QDateTime created() const;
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
    /// Where the task takes the video from, and to.
    QString fromText() const;
    QString toText() const;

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
