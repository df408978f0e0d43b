/*
 * Wires the signals of the task queue to the collection, transfers and scan views.
 * connectTaskQueue connects the queue itself; each task that it then reports as created is
 * connected by connectTask. Rows follow a task's signals directly, whereas the commands wait for a
 * shared timer.
 */
#include "flickwell/views/taskconnections.h"

#include "flickwell/core/media/videoplayer.h"
#include "flickwell/core/tasks/taskmanager.h"
#include "flickwell/views/mycollectionview.h"
#include "flickwell/views/prompts.h"
#include "flickwell/views/scanview.h"
#include "flickwell/views/transferview.h"

#include <QTimer>

namespace flickwell {
namespace {

void connectTask(CTaskItem* task, MyCollectionView* collection, TransferView* transfers)
{
    // The task is captured, not its record, so each signal asks for the record that the task has
    // at that time.
    const auto refreshButtons = [=] { collection->refreshButtons(task->fileItem()); };
    QObject::connect(task, &CTaskItem::stateChanged, collection, refreshButtons);
    QObject::connect(task, &CTaskItem::transferViewUpdatedSlot, collection, refreshButtons);
    QObject::connect(task, &CTaskItem::RefreshAfterCancel, collection, refreshButtons);
    QObject::connect(task, &CTaskItem::RefreshAfterDeleteSlot, collection,
                     &MyCollectionView::RefreshAfterDeleteSlot);
    QObject::connect(task, &CTaskItem::transferViewUpdatedSlot, transfers,
                     &TransferView::transferViewUpdatedSlot);
    QObject::connect(task, &CTaskItem::removeTaskSignal, transfers, &TransferView::removeTaskSlot);
    // Shows the new task at once, without waiting for its first signal.
    refreshButtons();
}

} // namespace

void connectTaskQueue(IViewHost& host, ScanView& scanView)
{
    CTaskManager* queue = host.taskManager();
    MyCollectionView* collection = host.myCollectionView();
    TransferView* transfers = host.transfersView();

    // However many tasks change at once, the commands follow once.
    auto* commandUpdate = new QTimer(transfers);
    // No interval is set, so it is 0: the timer fires once control is back in the event loop. Ten
    // changes before that restart it ten times and give one update.
    commandUpdate->setSingleShot(true);
    QObject::connect(commandUpdate, &QTimer::timeout, transfers, &TransferView::updateCommands);
    QObject::connect(commandUpdate, &QTimer::timeout, &scanView, &ScanView::processChanged);
    // An update still pending is dropped when the queue goes.
    QObject::connect(queue, &QObject::destroyed, commandUpdate, &QTimer::stop);

    QObject::connect(queue, &CTaskManager::taskCreated, transfers, [=](CTaskItem* task) {
        connectTask(task, collection, transfers);
        QObject::connect(task, &CTaskItem::stateChanged, commandUpdate,
                         qOverload<>(&QTimer::start));
        // A new task affects the commands too, even before its state changes.
        commandUpdate->start();
    });
    QObject::connect(queue, &CTaskManager::playerStopRequested, transfers,
                     [&host] { host.videoPlayer()->stop(); });
    QObject::connect(queue, &CTaskManager::protectedFileRefused, transfers, showProtectedFile);
    QObject::connect(queue, &CTaskManager::transfersInterrupted, transfers, showInterruption);
}

} // namespace flickwell
