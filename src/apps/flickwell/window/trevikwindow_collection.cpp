// The main window's background work: scanning the PC and rebuilding My video collection.

#include "flickwell/core/base/product.h"
#include "flickwell/core/collection/extractdurationthread.h"
#include "flickwell/core/collection/filemanager.h"
#include "flickwell/core/collection/mycollectionthread.h"
#include "flickwell/core/collection/scanthread.h"
#include "flickwell/views/mycollectionview.h"
#include "flickwell/views/scanview.h"
#include "flickwell/window/contextswitcher.h"
#include "flickwell/window/notices.h"
#include "flickwell/window/trevikmenubar.h"
#include "flickwell/window/trevikwindow.h"
#include "platform/abandonedthread.h"
#include "platform/folders.h"

#include <QFileInfo>
#include <QScopedValueRollback>

namespace flickwell {
namespace {

constexpr int kBusyFrameMilliseconds = 100;

} // namespace

// Filters its own copy of the list, so the collection keeps its items. The pointers are still
// those of the collection and are good only until it is next cleared.
QList<FileItem*> CTrevikWindow::phoneOnlyItems()
{
    QList<FileItem*> items = FileManager::instance()->myCollectionItems();
    items.removeIf([](const FileItem* item) { return item->location() != Location::PhoneOnly; });
    return items;
}

// Read from the settings at each call, so a newly chosen folder counts from the next scan on.
// Without a stored folder it is the user's home.
QString CTrevikWindow::scanFolder()
{
    return productSettings()
        .value("Settings/ScanFolder", platform::knownFolder(platform::Folder::Home))
        .toString();
}

void CTrevikWindow::on_toolButton_StartScan_clicked()
{
    showView(Context::ScanResults);
    if (isScanning())
        return on_toolButton_StopScan_clicked();
    // Checked before anything is cleared: if the folder is gone, such as one on an unplugged
    // drive, the earlier results stay.
    if (!QFileInfo(scanFolder()).isDir())
        return;

    // The view is emptied before the manager, so it does not show results the manager has already
    // dropped.
    m_scanView->clearAll();
    FileManager::instance()->clearScanResults();
    ui.toolButton_Copy2MyCollectionFolder->setEnabled(false);
    ui.ScanInfoLabel->setText(tr("Scanning..."));
    setScanning(true);
    m_scanThread = new CScanThread(this, scanFolder());
    m_scanThread->start();
}

void CTrevikWindow::on_toolButton_StopScan_clicked()
{
    if (!isScanning())
        return;
    // StartScan sets the thread along with the scanning state, and both ways of ending a scan
    // clear the two together. The check above therefore also covers this pointer.
    m_scanThread->softTerminate();
    // Deleting the thread here would wait for it, which a slow disk could make long.
    platform::abandonThread(std::exchange(m_scanThread, nullptr));
    // Set before setScanning(false), because updateScanBox may replace it: if a collection rebuild
    // is still running, the label must end up saying so.
    ui.ScanInfoLabel->setText(tr("Scanning stopped"));
    setScanning(false);

    FileManager* files = FileManager::instance();
    // Declining keeps what the stopped scan had found so far. Either way the resulting list is
    // saved and the view filled from it.
    if (notices::askToRecoverScanResults())
        files->restoreScanResults();
    // The scan may have stored its own results just before it was stopped.
    files->saveScanResults();
    m_scanView->fill(files->scanResults());
}

void CTrevikWindow::scanCompleted()
{
    platform::abandonThread(std::exchange(m_scanThread, nullptr));
    ui.ScanInfoLabel->setText(tr("Scanning completed"));
    setScanning(false);
    m_scanView->fill(FileManager::instance()->scanResults());
}

void CTrevikWindow::addScanResult(const QScanFileEvent& event)
{
    FileItem item;
    item.pc.setFromFile(event.text());
    item.pc.duration = event.value();
    ui.ScanInfoLabel->setText(QFileInfo(event.text()).fileName());
    // The view gets what the manager returns, not the local item, which ends with this function.
    m_scanView->addItem(FileManager::instance()->addScanResult(item));
}

void CTrevikWindow::setScanning(bool scanning)
{
    ui.toolButton_StartScan->setEnabled(!scanning);
    // This enabled state is what isScanning() reads, so it must be set before updateScanBox asks
    // for it.
    ui.toolButton_StopScan->setEnabled(scanning);
    setActionsEnabled({m_menuBar->actionScan}, !scanning);
    setActionsEnabled({m_menuBar->actionScanStop}, scanning);
    updateScanBox();
}

// Call this after either kind of work starts or ends. If a scan ends while a rebuild runs, the box
// stays visible, its title and Cancel button disappear, and the label switches to the refresh
// text. Once neither runs, the box is hidden and the animation stopped.
void CTrevikWindow::updateScanBox()
{
    const bool busy = isScanning() || isCollectionThreadRunning();
    ui.ScanBox->setVisible(busy);
    if (!busy)
        return ui.busyBar->stopAnimation();

    // A scan has the box first. A refresh has no title and cannot be cancelled.
    ui.busyBar->startAnimation(kBusyFrameMilliseconds);
    ui.ScanLabel->setVisible(isScanning());
    ui.toolButton_CancelScan->setVisible(isScanning());
    ui.ScanInfoLabel->setWordWrap(!isScanning());
    if (!isScanning())
        ui.ScanInfoLabel->setText(tr("Refreshing My video collection"));
}

void CTrevikWindow::customEvent(QEvent* event)
{
    // Other custom events give null and are ignored. Of the scan events, the type decides the
    // first two cases; what remains carries a duration for the item with that uuid, unless its
    // value is kEnd.
    const auto* report = dynamic_cast<QScanFileEvent*>(event);
    if (!report)
        return;
    if (event->type() == QScanFileEvent::VideoFound)
        addScanResult(*report);
    else if (event->type() == QScanFileEvent::ScanCompleted)
        scanCompleted();
    else if (report->value() != QScanFileEvent::kEnd)
        m_myCollectionView->refreshDuration(report->uuid(), report->value());
}

void CTrevikWindow::FillMyCollection()
{
    // A request during a rebuild is dropped, not queued.
    if (isCollectionThreadRunning())
        return;
    m_myCollectionView->clearAll();
    FileManager::instance()->clearMyCollection();
    if (m_durationThread)
        m_durationThread->phoneDisconnected();

    m_myCollectionThread = new MyCollectionThread(this);
    // Connected before the thread starts, so that even a very quick rebuild cannot finish
    // unnoticed.
    connect(m_myCollectionThread, &MyCollectionThread::UpdateOnMyCollectionCompleted, this,
            &CTrevikWindow::MyCollectionUpdateCompleted);
    m_myCollectionThread->start(QThread::HighestPriority);
    // Until the collection is complete, no other phone can be chosen and nothing dropped.
    ui.comboBox_Phones->setEnabled(false);
    ui.phoneImage->setInactive(true);
    setActionsEnabled({m_menuBar->actionSettings}, false);
    updateScanBox();
}

void CTrevikWindow::MyCollectionUpdateCompleted()
{
    // Cleared first, since isCollectionThreadRunning() tests this pointer: updateScanBox below
    // would otherwise still show the refresh.
    m_myCollectionThread = nullptr; // It deletes itself.
    m_myCollectionView->fill(FileManager::instance()->myCollectionItems());
    const bool phoneKnown = m_contextSwitcher->selectedPhoneKnown();
    ui.phoneImage->setInactive(!phoneKnown);
    // On Scan results, copying to the phone needs both a known phone and a selection, and either
    // may have changed during the rebuild.
    if (currentContext() == Context::ScanResults)
        enableCopyToPhone(phoneKnown && m_scanView->selectionModel()->hasSelection());
    ui.comboBox_Phones->setEnabled(m_phoneSelectorEnabled);
    setActionsEnabled({m_menuBar->actionSettings}, true);
    updateScanBox();
    readDurations();
    // Queued, so the question opens after this slot has returned and not in the middle of it.
    QMetaObject::invokeMethod(this, &CTrevikWindow::offerNewVideos, Qt::QueuedConnection);
}

void CTrevikWindow::readDurations()
{
    m_durationThread = new ExtractDurationThread(this);
    // Not IdlePriority: on Linux that is the idle scheduling class, which a busy machine, such as
    // one that converts a video, may not serve for minutes.
    m_durationThread->start(QThread::LowestPriority);
}

void CTrevikWindow::offerNewVideos()
{
    // The question runs an event loop, in which another rebuild can end and queue a second offer.
    // The flag turns that one away, and the rollback resets it however the function is left.
    if (m_offeringNewVideos || phoneOnlyItems().isEmpty())
        return;
    const QScopedValueRollback offering(m_offeringNewVideos, true);
    // The list is built afresh after the answer, because a rebuild during the question may have
    // replaced the items.
    if (notices::askToFetchNewVideos())
        copyNewVideosToPC(phoneOnlyItems());
}

} // namespace flickwell
