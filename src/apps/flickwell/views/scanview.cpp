/*
 * Lists the scan results and keeps the window's commands in step with the selected rows. A header
 * click, real or emulated, picks the group key and refills the list from FileManager's stored
 * results. A selection change goes through updateSelectionState, which ends in processChanged; the
 * latter also runs alone when tasks change, to block copying of a video under transfer. Both
 * return at once when another page is the current context, since the window's commands are shared
 * with it.
 */
#include "flickwell/views/scanview.h"

#include "flickwell/core/collection/filemanager.h"
#include "flickwell/views/itemdelegate.h"
#include "flickwell/views/prompts.h"

#include <QContextMenuEvent>
#include <QHeaderView>

namespace flickwell {
namespace {

QStringList columnTitles()
{
    return {QObject::tr("Name"), QObject::tr("Duration"), QObject::tr("Size"),
            QObject::tr("Type"), QObject::tr("Created"),  QObject::tr("Location")};
}

} // namespace

ScanView::ScanView(IViewHost& host, QWidget* parent)
    : FLZorvTreeView(host, ViewKind::Scan, columnTitles(), parent)
{
    setUpSortedColumns();
    setItemDelegateForColumn(PlaceColumn, new ItemDelegateScanResults(this));

    connect(this, &QTreeWidget::itemSelectionChanged, this, &ScanView::updateSelectionState);
    connect(this, &QTreeWidget::itemDoubleClicked, this, &ScanView::playCurrent);
    connect(header(), &QHeaderView::sectionClicked, this, &ScanView::SectionClicked);
    connect(this, &FLZorvTreeView::sectionClickEmulated, this, &ScanView::SectionClicked);
}

void ScanView::SectionClicked(int column)
{
    host().setOpenAndCopyEnabled(false);
    // The location column groups by path; the other columns are cast as they are, so the values of
    // GroupKey have to match the column numbers.
    setGroupKey(column == PlaceColumn ? GroupKey::Path : GroupKey(column),
                header()->sortIndicatorOrder());
    // During a scan just the key and order are stored; the rows are not replaced by the stored
    // results.
    if (!host().isScanning())
        fill(FileManager::instance()->scanResults());
}

void ScanView::updateSelectionState()
{
    if (host().currentContext() != Context::ScanResults)
        return;

    const qsizetype selectedCount = selectedFileItems().size();
    host().setButtonEnabled("toolButton_Copy2Phone", false);
    host().showFreeMemory(selectedSize(), false);
    if (selectedCount == 0) {
        menuBar().actionSingle_view_2->setEnabled(false);
        host().setButtonEnabled("toolButton_SingleView", false);
        host().setButtonEnabled("toolButton_Open", false);
        // The conversion takes the selected rows: without them its button would do nothing.
        host().enableCopyToMyCollection(false);
        host().disableSelectionActions();
        return;
    }

    // With three rows selected this passes false: play needs exactly one.
    host().enablePlay(selectedCount == 1);
    menuBar().actionDelete_DEL->setEnabled(true);
    processChanged();
}

void ScanView::processChanged()
{
    if (host().currentContext() != Context::ScanResults)
        return;
    const QList<FileItem*> selected = selectedFileItems();
    if (selected.isEmpty())
        return;

    const FileItem* transfer = FileManager::instance()->findTransferItem(selected.last()->uuid());
    // A video without a transfer entry counts as idle, like one whose task has ended.
    const bool idle = !transfer || !transfer->isTaskActive();
    host().enableCopyToMyCollection(idle);
    host().enableCopyToPhone(idle && phoneConnected() && !host().isScanning());
}

void ScanView::playCurrent()
{
    host().openFile(currentPath());
    processChanged();
}

void ScanView::menu_remove()
{
    if (host().currentContext() != Context::ScanResults)
        return;
    const QList<QUuid> removed = takeSelected();
    if (removed.isEmpty())
        return;

    // The rows are gone by now, so the records are dropped by the ids that takeSelected returned,
    // and the results are saved once at the end.
    for (const QUuid& uuid : removed)
        FileManager::instance()->removeScanResult(uuid);
    FileManager::instance()->saveScanResults();
}

void ScanView::contextMenuEvent(QContextMenuEvent* event)
{
    if (!itemAt(event->pos()))
        return;
    const CTrevikMenuBar& bar = menuBar();
    execActionMenu({bar.actionPlayItem, nullptr, bar.actionTransfer_to_device,
                    bar.actionTransfer_to_PC, nullptr, bar.actionRemove_from_phone,
                    bar.actionRemove_from_PC, bar.actionDelete_DEL},
                   event->globalPos());
}

} // namespace flickwell
