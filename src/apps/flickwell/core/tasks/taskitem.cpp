#include "flickwell/core/tasks/taskitem.h"

#include "flickwell/core/phone/deviceinfo.h"
#include "flickwell/core/tasks/filejobs.h"
#include "flickwell/core/tasks/taskmanager.h"
#include "flickwell/core/tasks/videoconversionjob.h"

#include <QFile>

namespace flickwell {
namespace {

using Outcome = CTaskJob::Outcome;

TaskState initialState(TaskKind kind)
{
    switch (kind) {
    case TaskKind::ConvertToCollection:
    case TaskKind::ConvertToPhone:
        return TASK_PENDING_CONVERT;
    case TaskKind::DeleteFromPC:
        return TASK_PENDING_DELETE_PC;
    case TaskKind::DeleteFromPhone:
        return TASK_PENDING_DELETE_PHONE;
    case TaskKind::CopyToPC:
        return TASK_PENDING_COPY_TO_PC;
    case TaskKind::CopyToPhone:
        return TASK_PENDING_COPY_TO_PHONE;
    case TaskKind::NoTask:
        break;
    }
    return TASK_FAILED;
}

} // namespace

CTaskItem::CTaskItem(CTaskManager* manager, TaskKind kind, const FileItem& item, DeviceInfo* device)
    : QObject(manager)
    , m_manager(manager)
    , m_kind(kind)
    , m_state(initialState(kind))
    , m_record(item)
    , m_device(device)
    , m_shown(!isDeletion(kind))
{
    m_record.setTask(this);
    if (kind == TaskKind::CopyToPC && item.replacesPcFile)
        m_replaceable = PcFileStamp::of(CCopy2PCJob::wantedPath(item));
    if (device && (kind == TaskKind::ConvertToPhone || kind == TaskKind::CopyToPhone))
        connect(device, &DeviceInfo::sig_DeviceDisconnected, this, &CTaskItem::deviceDisconnected);
}

CTaskItem::~CTaskItem()
{
    if (m_job)
        m_job->Terminate();
}

int CTaskItem::progress() const
{
    return m_state == TASK_CONVERTING || isCopying(m_state) ? m_progress : 0;
}

void CTaskItem::setState(TaskState state)
{
    if (std::exchange(m_state, state) == state)
        return;
    emit stateChanged();
    m_manager->NotifyTaskChanged();
}

void CTaskItem::setProgress(int percent)
{
    if (!m_job || std::exchange(m_progress, percent) == percent)
        return;
    if (m_state == TASK_CONVERTING)
        emit m_manager->conversionProgress(percent);
    else
        emit m_manager->copyProgress(percent);
    updateView(false);
}

void CTaskItem::updateView(bool ended)
{
    if (m_shown && !m_removed)
        emit transferViewUpdatedSlot(&m_record, ended);
}

void CTaskItem::startStep()
{
    switch (m_state) {
    case TASK_PENDING_CONVERT:
        runJob(TASK_CONVERTING, std::make_unique<CVideoConversionJob>(m_record));
        emit m_manager->conversionStarted(pcPath(), m_record.uuid(),
                                          m_kind == TaskKind::ConvertToPhone);
        break;
    case TASK_PENDING_COPY_TO_PHONE:
        runJob(TASK_COPYING_TO_PHONE, std::make_unique<CCopy2PhoneJob>(m_record, m_device));
        emit m_manager->copyStarted(pcPath().section('/', -1), m_record.uuid());
        break;
    case TASK_PENDING_COPY_TO_PC:
        runJob(TASK_COPYING_TO_PC,
               std::make_unique<CCopy2PCJob>(m_record, m_device, m_replaceable));
        emit m_manager->copyStarted(phone::PhonePath(m_record.phone.path).name(), m_record.uuid());
        break;
    case TASK_PENDING_DELETE_PC:
        runJob(TASK_DELETING_FROM_PC, std::make_unique<CDeleteFileFromPCJob>(m_record));
        break;
    case TASK_PENDING_DELETE_PHONE:
        runJob(TASK_DELETING_FROM_PHONE,
               std::make_unique<CDeleteFileFromPhoneJob>(m_record, m_device));
        break;
    default:
        break;
    }
}

void CTaskItem::runJob(TaskState step, std::unique_ptr<CTaskJob> job)
{
    m_job = std::move(job);
    m_progress = 0;
    connect(m_job.get(), &CTaskJob::progressChanged, this, &CTaskItem::setProgress,
            Qt::QueuedConnection);
    m_thread = std::jthread([this, job = m_job.get()] {
        job->run();
        QMetaObject::invokeMethod(this, &CTaskItem::finishStep, Qt::QueuedConnection);
    });
    setState(step);
    updateView(false);
}

void CTaskItem::finishStep()
{
    if (!m_job)
        return;

    m_thread.join();
    const std::unique_ptr<CTaskJob> job = std::move(m_job);
    if (job->outcome() == Outcome::Done)
        job->applyTo(m_record);

    if (m_state == TASK_CONVERTING)
        ConvertionFinished(*job);
    else if (isCopying(m_state))
        copyFinished(*job);
    else
        deletionFinished(*job);
}

void CTaskItem::ConvertionFinished(const CTaskJob& job)
{
    const bool succeeded = job.outcome() == Outcome::Done && !job.isTerminated();
    emit m_manager->conversionEnded(m_record.uuid(), !succeeded);
    if (!succeeded) {
        if (job.isTerminated())
            setCancelled();
        else
            setState(TASK_CONVERT_FAILED);
        return;
    }

    const bool copyFollows = m_kind == TaskKind::ConvertToPhone;
    setState(copyFollows ? TASK_PENDING_COPY_TO_PHONE : TASK_CONVERTED);
    updateView(!copyFollows);
}

void CTaskItem::copyFinished(const CTaskJob& job)
{
    emit m_manager->copyEnded(m_record.uuid());
    if (job.outcome() == Outcome::NoPhone)
        m_manager->Copy2PhoneDisconnected();
    else if (job.outcome() == Outcome::PhoneLost && m_device)
        m_manager->reportInterruption(m_device->serial());

    // A cancel that came too late to stop the copy does not undo it.
    if (job.outcome() != Outcome::Done) {
        setCancelled();
        return;
    }

    const bool toPhone = m_state == TASK_COPYING_TO_PHONE;
    if (toPhone)
        readPhoneMemory();
    setState(toPhone ? TASK_COPIED_TO_PHONE : TASK_COPIED_TO_PC);
    updateView(true);
}

void CTaskItem::deletionFinished(const CTaskJob& job)
{
    if (job.outcome() == Outcome::Done) {
        if (m_kind == TaskKind::DeleteFromPhone)
            readPhoneMemory();
        setState(TASK_DELETED);
        emit RefreshAfterDeleteSlot(&m_record);
    } else if (job.isTerminated()) {
        setCancelled();
    } else if (m_kind == TaskKind::DeleteFromPC && !std::exchange(m_playerStopped, true)) {
        emit m_manager->playerStopRequested();
        setState(TASK_PENDING_DELETE_PC);
    } else if (m_kind == TaskKind::DeleteFromPhone) {
        // The video is still on the phone: a row among the transfers tells of the failure.
        m_deleteFailed = true;
        setCancelled();
    } else {
        setState(TASK_DELETE_FAILED);
    }
}

void CTaskItem::readPhoneMemory()
{
    if (m_device)
        m_device->getAvailableMemory(/*readAgain=*/true);
}

void CTaskItem::cancelTask()
{
    if (m_job)
        m_job->Terminate();
    else
        setCancelled();
}

void CTaskItem::removeTask()
{
    m_removed = true;
    if (m_job)
        m_job->Terminate();
    else
        setRemoved();
}

void CTaskItem::setCancelled()
{
    endWhileIdle(TASK_CANCELLED);
}

void CTaskItem::setRemoved()
{
    endWhileIdle(TASK_REMOVED);
}

void CTaskItem::endWhileIdle(TaskState state)
{
    if (hasEnded(m_state))
        return;
    if (m_kind == TaskKind::ConvertToPhone && m_state == TASK_PENDING_COPY_TO_PHONE)
        emit m_manager->copyEnded(m_record.uuid());
    // Every cancelled task reports its end, a deletion too.
    m_shown |= state == TASK_CANCELLED;
    setState(state);
}

void CTaskItem::deviceDisconnected()
{
    if (hasEnded(m_state))
        return;
    m_manager->reportInterruption(m_device->serial());
    cancelTask();
}

void CTaskItem::retire()
{
    const bool failed = (m_state & TASK_FLAG_FAILED) != 0;
    // A task taken off the list keeps what it converted; a conversion cut off midway was
    // already deleted by its job.
    if (failed && !m_removed)
        discardConversion();
    if (failed && m_state != TASK_DELETE_FAILED)
        setState(m_deleteFailed ? TASK_DELETE_FAILED : TASK_FAILED);

    if (m_removed)
        finishRemoved();
    else if (failed)
        finishFailed();
    else
        emit m_manager->taskFinished();

    // A task that has a row stays while the row may show it.
    if (m_removed || !m_shown)
        deleteLater();
}

void CTaskItem::finishFailed()
{
    updateView(false);
    emit RefreshAfterCancel(&m_record);
    emit m_manager->taskFinished();
    if (m_shown)
        emit m_manager->SetStatusFailedSignal();
}

void CTaskItem::finishRemoved()
{
    emit removeTaskSignal(&m_record);
    emit RefreshAfterCancel(&m_record);
    emit m_manager->taskFinished();
}

void CTaskItem::discardConversion()
{
    // Only a file that this task made has an output path.
    if (!m_record.pc.outputPath.isEmpty() && QFile::remove(m_record.pc.outputPath))
        m_record.pc.exists = false;
}

} // namespace flickwell
