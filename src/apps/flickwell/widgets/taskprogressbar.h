#pragma once

#include "flickwell/widgets/progressbar.h"

#include <QUuid>

namespace flickwell {

/// A conversion or copy that has begun.
struct Transfer
{
    enum Kind { Conversion, Copy, NoTask };

    Kind kind = NoTask;
    int progress = 0;
    QString fileName;
    QUuid taskId;
    /// The conversion is followed by a copy of the same task.
    bool thenCopy = false;
};

/// Lists the tasks that have begun, and shows the progress of the oldest: the current one.
class CTaskProgressBar : public CProgressBar
{
    Q_OBJECT

public:
    using CProgressBar::CProgressBar;

    void addConversionTask(const QString& path, const QUuid& taskId, bool thenCopy);
    void addCopyTask(const QString& path, const QUuid& taskId);
    /// A conversion has ended. Its entry stays when a copy follows.
    void finishTask(const QUuid& taskId, bool stopped);
    void removeTask(const QUuid& taskId);

    void conversionProgressSlot(int percent);
    void setCopyProgress(int percent);

    /// Null when no task has begun.
    const Transfer* currentTask() const
    {
        return m_transfers.isEmpty() ? nullptr : &m_transfers[0];
    }
    QString currentTaskName() const { return m_transfers.value(0).fileName; }
    QUuid currentTaskId() const { return m_transfers.value(0).taskId; }
    Transfer::Kind currentTaskKind() const { return m_transfers.value(0).kind; }

signals:
    void taskChanged(bool resetProgressBar);
    void sendConversionProgress(int percent);

private:
    Transfer* find(const QUuid& taskId);
    void setTaskProgress(Transfer& transfer, int percent);
    /// After `added`, only a task that is alone is news; with none, the current one is.
    void announceTask(const Transfer* added);
    /// Full for a task that has completed, otherwise the current task's progress.
    void updateProgress(bool completed);

    QList<Transfer> m_transfers;
};

} // namespace flickwell
