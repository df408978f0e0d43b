#pragma once

#include "flickwell/core/collection/fileitem.h"
#include "flickwell/core/tasks/filejobs.h"

#include <memory>
#include <thread>

namespace flickwell {

class CTaskJob;
class CTaskManager;
class DeviceInfo;

/// What is to be done with one video. It belongs to the GUI thread, with its record and its
/// signals; only the job of its current step runs on a thread of its own.
class CTaskItem : public QObject
{
    Q_OBJECT

public:
    /// Works on its own copy of `item`. `device` may be null.
    CTaskItem(CTaskManager* manager, TaskKind kind, const FileItem& item, DeviceInfo* device);
    /// Stops the running step and waits for it.
    ~CTaskItem() override;

    TaskState state() const { return m_state; }
    TaskKind kind() const { return m_kind; }
    FileItem* fileItem() { return &m_record; }
    QString pcPath() const { return m_record.pc.path; }
    bool isRemoved() const { return m_removed; }
    /// Of the running copy or conversion, in per cent; otherwise 0.
    int progress() const;

signals:
    /// `ended`: a step has ended well.
    void transferViewUpdatedSlot(flickwell::FileItem* record, bool ended);
    void RefreshAfterCancel(flickwell::FileItem* record);
    void RefreshAfterDeleteSlot(flickwell::FileItem* record);
    /// The task was taken off the list; it is deleted soon.
    void removeTaskSignal(flickwell::FileItem* record);
    void stateChanged();

private:
    friend class CTaskManager;

    // What the queue asks for.
    void startStep();
    void cancelTask();
    void removeTask();
    /// Waits for the running job, if any, and takes its result.
    void finishStep();
    /// Reports the end of a task that has left the queue.
    void retire();
    void finishFailed();
    void finishRemoved();

    void setState(TaskState state);
    void setProgress(int percent);
    void updateView(bool ended);
    /// End a task whose step is not running.
    void setCancelled();
    void setRemoved();
    void endWhileIdle(TaskState state);
    void runJob(TaskState step, std::unique_ptr<CTaskJob> job);
    void ConvertionFinished(const CTaskJob& job);
    void copyFinished(const CTaskJob& job);
    void deletionFinished(const CTaskJob& job);
    void deviceDisconnected();
    void readPhoneMemory();
    void discardConversion();

    CTaskManager* const m_manager;
    const TaskKind m_kind;
    TaskState m_state;
    FileItem m_record;
    QPointer<DeviceInfo> m_device;
    /// The PC file that the user agreed, when the task was queued, to have replaced by its copy.
    PcFileStamp m_replaceable;
    int m_progress = 0;
    /// Whether the task reports to the Transfers view. A deletion reports only once it has been
    /// cancelled, which is how a deletion on the phone that fails ends.
    bool m_shown;
    bool m_removed = false;
    bool m_playerStopped = false;
    /// Ends as a cancelled task does, yet keeps the state of a failed deletion.
    bool m_deleteFailed = false;

    std::unique_ptr<CTaskJob> m_job;
    std::jthread m_thread;
};

} // namespace flickwell
