/*
 * Connects the task queue to the progress bar, and both to the labels of the transfer box. The bar
 * receives starts, progress and ends, and its taskChanged signal sets the name and the first
 * progress text. Later percentages reach the label only if they are of the current task's kind. A
 * hidden bar marks the idle or failed state.
 */
#include "flickwell/window/transferstatusbox.h"

#include "flickwell/core/tasks/taskmanager.h"
#include "flickwell/window/trevikform.h"

namespace flickwell {
namespace {

QString progressText(Transfer::Kind kind, int percent)
{
    // arg() replaces only %1, and the last percent sign stays: 45 gives "Converting... 45%".
    return kind == Transfer::Conversion ? TransferStatusBox::tr("Converting... %1%").arg(percent)
                                        : TransferStatusBox::tr("Copying... %1%").arg(percent);
}

} // namespace

TransferStatusBox::TransferStatusBox(Ui::TrevikClass& form, CTaskManager* queue)
    : QObject(queue)
    , ui(form)
    , m_queue(queue)
{
    CTaskProgressBar* bar = ui.progressBar;
    connect(queue, &CTaskManager::conversionStarted, bar, &CTaskProgressBar::addConversionTask);
    connect(queue, &CTaskManager::conversionProgress, bar,
            &CTaskProgressBar::conversionProgressSlot);
    connect(queue, &CTaskManager::conversionEnded, bar, &CTaskProgressBar::finishTask);
    connect(queue, &CTaskManager::copyStarted, bar, &CTaskProgressBar::addCopyTask);
    connect(queue, &CTaskManager::copyProgress, bar, &CTaskProgressBar::setCopyProgress);
    connect(queue, &CTaskManager::copyEnded, bar, &CTaskProgressBar::removeTask);

    connect(bar, &CTaskProgressBar::taskChanged, this, &TransferStatusBox::taskChanged);
    connect(bar, &CTaskProgressBar::sendConversionProgress, this,
            &TransferStatusBox::updateConvertProgressSlot);
    // Connected after the bar's own slot for this signal, so with direct connections the bar has
    // taken the progress in before the label asks for its current task.
    connect(queue, &CTaskManager::copyProgress, this, &TransferStatusBox::updateCopyProgressSlot);
    connect(queue, &CTaskManager::NewTaskAdded, this, &TransferStatusBox::UpdateTransfersCounter);
    connect(queue, &CTaskManager::taskFinished, this, &TransferStatusBox::UpdateTransfersCounter);
    connect(queue, &CTaskManager::SetStatusFailedSignal, this, &TransferStatusBox::SetStatusFailed);

    showNoTransfers();
    UpdateTransfersCounter();
}

void TransferStatusBox::showNoTransfers()
{
    ui.progressBar->hide();
    ui.progressBar->reset();
    ui.TaskLabel->setText(tr("Transfer status"));
    ui.TaskInfoLabel->setText(tr("No ongoing transfers"));
    ui.transfersCounterLabel->hide();
    ui.toolButton_CancelTransfer->hide();
}

void TransferStatusBox::showTransferProgress(const QString& text, bool resetBar)
{
    ui.TaskInfoLabel->setText(text);
    ui.progressBar->show();
    ui.toolButton_CancelTransfer->show();
    ui.transfersCounterLabel->show();
    if (resetBar)
        ui.progressBar->reset();
}

void TransferStatusBox::UpdateTransfersCounter()
{
    ui.transfersCounterLabel->setText(
        QObject::tr("All transfers (%1)").arg(m_queue->GetOngoingTransfersCount()));
}

void TransferStatusBox::taskChanged(bool resetProgressBar)
{
    const Transfer::Kind kind = ui.progressBar->currentTaskKind();
    ui.TaskLabel->setText(tr("Transferring %1").arg(ui.progressBar->currentTaskName()));
    // A copy always resets the bar; a conversion does so only when the signal asks for it.
    showTransferProgress(progressText(kind, 0), resetProgressBar || kind == Transfer::Copy);
}

void TransferStatusBox::updateConvertProgressSlot(int percent)
{
    if (ui.progressBar->currentTaskKind() == Transfer::Conversion)
        ui.TaskInfoLabel->setText(progressText(Transfer::Conversion, percent));
}

void TransferStatusBox::updateCopyProgressSlot(int percent)
{
    if (ui.progressBar->currentTaskKind() == Transfer::Copy)
        ui.TaskInfoLabel->setText(progressText(Transfer::Copy, percent));
}

void TransferStatusBox::SetStatusFailed()
{
    // One failed task among others changes nothing; the failure shows when all have ended. A
    // hidden bar means that the box is already idle or failed, so a repeated signal leaves its
    // text alone.
    if (!m_queue->AllTasksEnded() || ui.progressBar->isHidden())
        return;
    ui.progressBar->reset();
    ui.progressBar->hide();
    ui.toolButton_CancelTransfer->hide();
    ui.TaskInfoLabel->setText(QObject::tr("Failed"));
}

} // namespace flickwell
