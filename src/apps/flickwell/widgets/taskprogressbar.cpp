/*
 * Keeps transfers in the order they were added and shows the first one's progress. A conversion to
 * be copied keeps its entry and turns into a copy, so it does not lose its place. Removing an
 * entry announces whichever task is then first.
 */
#include "flickwell/widgets/taskprogressbar.h"

#include <algorithm>

namespace flickwell {
namespace {

constexpr int kComplete = 100;

QString fileNameOf(const QString& path)
{
    // Gives "a.mp4" for "/videos/a.mp4", and the whole string when there is no slash.
    return path.section('/', -1);
}

} // namespace

void CTaskProgressBar::addConversionTask(const QString& path, const QUuid& taskId, bool thenCopy)
{
    m_transfers.append({Transfer::Conversion, 0, fileNameOf(path), taskId, thenCopy});
    announceTask(&m_transfers.last());
}

void CTaskProgressBar::addCopyTask(const QString& path, const QUuid& taskId)
{
    // The entry exists already when a conversion came before the copy; it is reused with its
    // progress set back to 0.
    Transfer* added = find(taskId);
    if (added) {
        added->kind = Transfer::Copy;
        added->progress = 0;
    } else {
        added = &m_transfers.emplaceBack(Transfer::Copy, 0, fileNameOf(path), taskId);
    }
    announceTask(added);
}

void CTaskProgressBar::finishTask(const QUuid& taskId, bool stopped)
{
    // As a copy, the entry no longer receives conversion progress. A stopped task is removed even
    // if a copy was to follow.
    if (Transfer* transfer = find(taskId); transfer && transfer->thenCopy && !stopped)
        transfer->kind = Transfer::Copy;
    else
        removeTask(taskId);
}

void CTaskProgressBar::removeTask(const QUuid& taskId)
{
    // The bar is filled first and then takes the next task's progress; after the last task it
    // stays full.
    if (m_transfers.removeIf([&](const Transfer& transfer) { return transfer.taskId == taskId; }))
        updateProgress(/*completed=*/true);
    announceTask(nullptr);
}

void CTaskProgressBar::conversionProgressSlot(int percent)
{
    // The percentage carries no task id, so it goes to the oldest conversion, which may stand
    // behind a copy.
    const auto conversion = std::ranges::find(m_transfers, Transfer::Conversion, &Transfer::kind);
    if (conversion != m_transfers.end())
        setTaskProgress(*conversion, percent);
}

void CTaskProgressBar::setCopyProgress(int percent)
{
    if (currentTaskKind() == Transfer::Copy)
        setTaskProgress(m_transfers.first(), percent);
}

Transfer* CTaskProgressBar::find(const QUuid& taskId)
{
    const auto found = std::ranges::find(m_transfers, taskId, &Transfer::taskId);
    return found != m_transfers.end() ? &*found : nullptr;
}

void CTaskProgressBar::setTaskProgress(Transfer& transfer, int percent)
{
    transfer.progress = std::min(percent, kComplete);
    // A task further back stores its progress without moving the bar, but a conversion's signal
    // goes out either way.
    if (transfer.taskId == currentTaskId())
        updateProgress(/*completed=*/false);
    if (transfer.kind == Transfer::Conversion)
        emit sendConversionProgress(transfer.progress);
}

void CTaskProgressBar::announceTask(const Transfer* added)
{
    // A task added behind others changes nothing on show.
    if (added && m_transfers.size() != 1)
        return;
    if (const Transfer* current = currentTask()) {
        emit taskChanged(!current->thenCopy);
        updateProgress(/*completed=*/false);
    }
}

void CTaskProgressBar::updateProgress(bool completed)
{
    if (completed)
        setValue(kComplete);
    else if (const Transfer* current = currentTask())
        setValue(current->progress);
}

} // namespace flickwell
