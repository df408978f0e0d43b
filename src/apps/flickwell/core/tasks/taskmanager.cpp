/*
 * Keeps the ordered list of tasks and decides which of them may begin their next step. Adding or
 * reordering tasks starts nothing directly: NotifyTaskChanged() posts a call of schedule(), which
 * takes ended tasks off the list and then walks the rest from front to back. Each pending task is
 * checked by mayStart() against what runs ahead of it and in the whole queue. The steps run on the
 * tasks' own threads, while the list and its flags are used without a lock and so must stay on the
 * GUI thread.
 */
#include "flickwell/core/tasks/taskmanager.h"

#include "flickwell/core/collection/filemanager.h"
#include "flickwell/core/tasks/scopetrace.h"
#include "flickwell/core/tasks/taskjob.h"
#include "tamlin/contentprotection.h"

#include <QThread>

namespace flickwell {
namespace {

// A protected file is refused only for the three kinds listed here; copies to the PC and deletions
// go through without the check.
bool isRefused(const FileItem& item, TaskKind kind)
{
    const bool makesCopy = kind == TaskKind::ConvertToCollection || kind == TaskKind::ConvertToPhone
                           || kind == TaskKind::CopyToPhone;
    return makesCopy && tamlin::isContentProtected(item.path().toStdU16String());
}

/// Which steps are under way among some tasks.
struct Activity
{
    void add(TaskState state)
    {
        // Flags are only ever set, so a step that ends during a pass still counts as running until
        // the next pass starts with a fresh Activity.
        converting |= state == TASK_CONVERTING;
        copying |= isCopying(state);
        deletingOnPc |= state == TASK_DELETING_FROM_PC;
    }

    bool converting = false;
    bool copying = false;
    bool deletingOnPc = false;
};

/// `ahead` is what the tasks before the pending one do; `all` is what the whole queue does.
bool mayStart(TaskState pending, const Activity& ahead, const Activity& all)
{
    switch (pending) {
    // A conversion waits for a copy ahead of it but not for one behind it: with A copying and B
    // waiting to convert, B is held in the order A, B and may start in the order B, A.
    case TASK_PENDING_CONVERT:
        return !all.converting && !ahead.copying;
    case TASK_PENDING_COPY_TO_PC:
        // The deletion may be making room for this very file.
        return !all.copying && !ahead.converting && !all.deletingOnPc;
    case TASK_PENDING_COPY_TO_PHONE:
        return !all.copying;
    // Pending deletions come here and wait for nothing.
    default:
        return true;
    }
}

/// Names the thread that asks, for the lines that trace the queue's users.
void traceCaller(const char* operation)
{
    qCDebug(taskTrace).noquote() << QString("CTaskManager::%1 lock Thread: %2")
                                        .arg(QLatin1String(operation))
                                        .arg(quintptr(QThread::currentThreadId()));
}

} // namespace

CTaskManager::CTaskManager(QObject* parent)
    : QObject(parent)
{}

CTaskManager::~CTaskManager()
{
    // All are told first, so that they wind down together.
    for (const CTaskItem* task : std::as_const(m_tasks)) {
        if (task->m_job)
            task->m_job->Terminate();
    }
    // Each task's destructor waits for its running step, so without the requests above the waits
    // would follow one another in full.
    qDeleteAll(m_tasks);
}

int CTaskManager::AddTasks(const QList<FileItem*>& items, const QList<FileItem*>& shown,
                           TaskKind kind, DeviceInfo* device)
{
    // Compared by uuid, not by pointer, since one video can have a record in the collection and
    // another among the transfers.
    QSet<QUuid> underWay;
    for (const FileItem* item : shown) {
        if (item->isTaskActive())
            underWay.insert(item->uuid());
    }
    // Lets reportInterruption() speak again if this phone is lost once more.
    if (device && device->isConnected())
        m_interruptedPhones.remove(device->serial());

    int skipped = 0;
    QStringList refused;
    const qsizetype countBefore = m_tasks.size();
    for (FileItem* item : items) {
        if (underWay.contains(item->uuid()))
            ++skipped;
        else if (isRefused(*item, kind))
            refused.append(item->fileName());
        else
            enqueue(*item, kind, device);
    }
    // Skipped and refused items leave the size as it was: with one skipped and two refused out of
    // three, nothing is announced and 1 is returned.
    if (m_tasks.size() > countBefore && !isDeletion(kind))
        emit NewTaskAdded();

    // Last, since a message lets events run, which may take the records away.
    for (const QString& fileName : std::as_const(refused))
        emit protectedFileRefused(fileName);
    return skipped;
}

void CTaskManager::enqueue(FileItem& item, TaskKind kind, DeviceInfo* device)
{
    auto* task = new CTaskItem(this, kind, item, device);
    item.setTask(task);
    if (FileItem* copy = FileManager::instance()->findTransferItem(item.uuid()))
        copy->setTask(task);

    // Appended before taskCreated goes out, so that a slot called directly already finds the task
    // in the queue's counts.
    m_tasks.append(task);
    emit taskCreated(task);
    task->updateView(false);
    NotifyTaskChanged();
}

void CTaskManager::UpdateTaskOrder(const QList<FileItem*>& order)
{
    traceCaller("UpdateTaskOrder");
    QHash<const CTaskItem*, qsizetype> places;
    for (qsizetype place = 0; place < order.size(); ++place)
        places.insert(order[place]->task(), place);

    // Tasks that run, have ended or are not named in `order` share this place, and the stable sort
    // keeps them as they were. With A running, B, C and D pending and the order D, B, the result
    // is A, C, D, B.
    constexpr qsizetype kFront = -1;
    std::ranges::stable_sort(m_tasks, {}, [&](const CTaskItem* task) {
        return isPending(task->state()) ? places.value(task, kFront) : kFront;
    });
    NotifyTaskChanged();
}

void CTaskManager::CancelTasks(const QList<CTaskItem*>& tasks)
{
    for (CTaskItem* task : tasks)
        task->cancelTask();
}

void CTaskManager::RemoveTasks(const QList<CTaskItem*>& tasks)
{
    // Every task is told before any is waited for, so the jobs wind down side by side; the caller
    // blocks until the last has finished.
    for (CTaskItem* task : tasks)
        task->removeTask();
    for (CTaskItem* task : tasks)
        task->finishStep();
}

int CTaskManager::GetOngoingTransfersCount() const
{
    traceCaller("GetOngoingTransfersCount");
    return int(std::ranges::count_if(m_tasks, [](const CTaskItem* task) {
        return !hasEnded(task->state()) && !isDeletion(task->kind());
    }));
}

// Counts deletions too, unlike GetOngoingTransfersCount(), and is true for an empty queue.
bool CTaskManager::AllTasksEnded() const
{
    return std::ranges::all_of(m_tasks, hasEnded, &CTaskItem::state);
}

void CTaskManager::NotifyTaskChanged()
{
    // The flag merges requests: ten tasks queued in one call of AddTasks() post a single pass.
    if (!std::exchange(m_schedulePending, true))
        QMetaObject::invokeMethod(this, &CTaskManager::schedule, Qt::QueuedConnection);
}

void CTaskManager::schedule()
{
    // Cleared before the work, so that a change reported during this pass posts another one
    // instead of being lost.
    m_schedulePending = false;
    retireEndedTasks();
    startPendingSteps();
}

void CTaskManager::retireEndedTasks()
{
    // Iterators rather than a range: clang 14 rejects a subrange of QList iterators.
    const auto firstEnded =
        std::stable_partition(m_tasks.begin(), m_tasks.end(),
                              [](const CTaskItem* task) { return !hasEnded(task->state()); });
    // The ended tasks are copied out and the list is shortened before retire() runs, so whatever
    // that call sets off sees a queue without them.
    const QList<CTaskItem*> ended(firstEnded, m_tasks.end());
    m_tasks.resize(m_tasks.size() - ended.size());
    for (CTaskItem* task : ended)
        task->retire();
}

void CTaskManager::startPendingSteps()
{
    // Walking a copy keeps the loop valid if starting a step changes m_tasks.
    const QList<CTaskItem*> tasks = m_tasks;
    Activity all;
    for (const CTaskItem* task : tasks)
        all.add(task->state());

    Activity ahead;
    for (CTaskItem* task : tasks) {
        if (isPending(task->state()) && mayStart(task->state(), ahead, all))
            task->startStep();
        // The state is read again after startStep(): of two pending conversions, the first sets
        // `all.converting` and the second stays pending in the same pass.
        ahead.add(task->state());
        all.add(task->state());
    }
}

// Both messages are raised from the event loop, so that no dialog opens in the middle of a step.

void CTaskManager::reportInterruption(const QString& serial)
{
    if (m_interruptedPhones.contains(serial))
        return;
    m_interruptedPhones.insert(serial);
    QMetaObject::invokeMethod(this, &CTaskManager::transfersInterrupted, Qt::QueuedConnection);
}

void CTaskManager::Copy2PhoneDisconnected()
{
    QMetaObject::invokeMethod(this, &CTaskManager::Copy2PhoneDisconnectedSignal,
                              Qt::QueuedConnection);
}

} // namespace flickwell
