// The main window's transfer status box, which follows the task queue.

#include "flickwell/core/tasks/taskmanager.h"
#include "flickwell/window/trevikwindow.h"

namespace flickwell {
namespace {

// Only the %1 is replaced and the last percent sign stays, so 40 gives "Converting... 40%". Every
// kind other than Conversion reads as copying.
QString progressText(Transfer::Kind kind, int percent)
{
    return kind == Transfer::Conversion ? CTrevikWindow::tr("Converting... %1%").arg(percent)
                                        : CTrevikWindow::tr("Copying... %1%").arg(percent);
}

} // namespace

// Wires the queue to the progress bar and both to this window. Conversion progress reaches the
// window through the bar, which sends it on as sendConversionProgress, while copy progress goes to
// the bar and the window separately.
void CTrevikWindow::connectTransferStatus()
{
    CTaskManager* queue = taskManager();
    CTaskProgressBar* bar = ui.progressBar;
    connect(queue, &CTaskManager::conversionStarted, bar, &CTaskProgressBar::addConversionTask);
    connect(queue, &CTaskManager::conversionProgress, bar,
            &CTaskProgressBar::conversionProgressSlot);
    connect(queue, &CTaskManager::conversionEnded, bar, &CTaskProgressBar::finishTask);
    connect(queue, &CTaskManager::copyStarted, bar, &CTaskProgressBar::addCopyTask);
    connect(queue, &CTaskManager::copyProgress, bar, &CTaskProgressBar::setCopyProgress);
    connect(queue, &CTaskManager::copyEnded, bar, &CTaskProgressBar::removeTask);

    // The bar decides which task is on display; the window only follows its choice and asks it for
    // the kind and name.
    connect(bar, &CTaskProgressBar::taskChanged, this, &CTrevikWindow::taskChanged);
    connect(bar, &CTaskProgressBar::sendConversionProgress, this,
            &CTrevikWindow::updateConvertProgressSlot);
    connect(queue, &CTaskManager::copyProgress, this, &CTrevikWindow::updateCopyProgressSlot);
    connect(queue, &CTaskManager::NewTaskAdded, this, &CTrevikWindow::UpdateTransfersCounter);
    connect(queue, &CTaskManager::taskFinished, this, &CTrevikWindow::UpdateTransfersCounter);
    connect(queue, &CTaskManager::SetStatusFailedSignal, this, &CTrevikWindow::SetStatusFailed);
    // Queued, so the count is taken after the code that emits the signal has finished its own
    // work, such as the rest of DeleteSelected().
    connect(this, &CTrevikWindow::refreshAllTransferCount, this,
            &CTrevikWindow::UpdateTransfersCounter, Qt::QueuedConnection);

    // Puts the box into its idle state at once, since no signal may come until the first transfer.
    showNoTransfers();
    UpdateTransfersCounter();
}

void CTrevikWindow::showNoTransfers()
{
    ui.progressBar->hide();
    ui.progressBar->reset();
    ui.TaskLabel->setText(tr("Transfer status"));
    ui.TaskInfoLabel->setText(tr("No ongoing transfers"));
    ui.transfersCounterLabel->hide();
    ui.toolButton_CancelTransfer->hide();
}

// Undoes the hiding done by showNoTransfers() and SetStatusFailed(). Without resetBar the bar
// keeps its value, so a task that is already under way does not fall back to zero.
void CTrevikWindow::showTransferProgress(const QString& text, bool resetBar)
{
    ui.TaskInfoLabel->setText(text);
    ui.progressBar->show();
    ui.toolButton_CancelTransfer->show();
    ui.transfersCounterLabel->show();
    if (resetBar)
        ui.progressBar->reset();
}

void CTrevikWindow::UpdateTransfersCounter()
{
    // Without a task manager the count is zero and the label reads "All transfers (0)".
    const int count = m_taskManager ? m_taskManager->GetOngoingTransfersCount() : 0;
    ui.transfersCounterLabel->setText(QObject::tr("All transfers (%1)").arg(count));
}

void CTrevikWindow::taskChanged(bool resetProgressBar)
{
    // With no current task the old texts stay; going back to the idle box is left to
    // showNoTransfers().
    const Transfer::Kind kind = ui.progressBar->currentTaskKind();
    if (kind == Transfer::NoTask)
        return;
    ui.TaskLabel->setText(tr("Transferring %1").arg(ui.progressBar->currentTaskName()));
    // A copy always starts from an empty bar.
    showTransferProgress(progressText(kind, 0), resetProgressBar || kind == Transfer::Copy);
}

void CTrevikWindow::updateConvertProgressSlot(int progress)
{
    // Progress may arrive for a conversion while the bar shows a copy. Without this test the two
    // would overwrite each other's text.
    if (ui.progressBar->currentTaskKind() == Transfer::Conversion)
        ui.TaskInfoLabel->setText(progressText(Transfer::Conversion, progress));
}

void CTrevikWindow::updateCopyProgressSlot(int progress)
{
    if (ui.progressBar->currentTaskKind() == Transfer::Copy)
        ui.TaskInfoLabel->setText(progressText(Transfer::Copy, progress));
}

// Acts only once the last transfer has ended. A hidden bar means that the box is idle, and an idle
// box must not turn to "Failed". isHidden() tells of the bar's own state, so a minimized window
// does not count as hidden.
void CTrevikWindow::SetStatusFailed()
{
    // While other transfers still run, a failure changes nothing here.
    if (!allTransfersEnded() || ui.progressBar->isHidden())
        return;
    // The task's name and the counter stay visible, unlike in showNoTransfers(), so the user can
    // see which transfer failed.
    ui.progressBar->reset();
    ui.progressBar->hide();
    ui.toolButton_CancelTransfer->hide();
    ui.TaskInfoLabel->setText(QObject::tr("Failed"));
}

} // namespace flickwell
