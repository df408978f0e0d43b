/*
 * Builds the three views around one host and sends what they ask for straight to the task queue,
 * so a test needs no window.
 */
#include "flickwell/views/viewsfixture.h"

#include "flickwell/theme/look.h"
#include "flickwell/theme/themehelper.h"
#include "flickwell/views/taskconnections.h"
#include "support/wait.h"

namespace flickwell {

ViewsFixture::ViewsFixture()
{
    // A theme that is already loaded is kept; the look is installed only when there is none,
    // before the first view is built.
    EXPECT_TRUE(CThemeHelper::theme() || installLook());
    collection = std::make_unique<MyCollectionView>(*this);
    scan = std::make_unique<ScanView>(*this);
    transfers = std::make_unique<TransferView>(*this);
    for (QWidget* view :
         std::initializer_list<QWidget*>{collection.get(), scan.get(), transfers.get()})
        view->resize(780, 300);
    connectTaskQueue(*this, *scan);
}

void ViewsFixture::showCollection()
{
    refreshCollection();
    collection->setPhoneConnected(device());
    collection->fill(files.myCollectionItems());
    collection->show();
    // Handles the events that showing the view has queued.
    support::processPendingEvents();
}

void ViewsFixture::transferFiles(TaskKind kind, const QList<FileItem*>& items)
{
    queue.AddTasks(items, transfers->allFileItems(), kind, device());
}

void ViewsFixture::copyNewVideosToPC(const QList<FileItem*>& items)
{
    transferFiles(TaskKind::CopyToPC, items);
}

void ViewsFixture::cancelTasks(const QList<FileItem*>& items)
{
    // Each record's task is cancelled by a call of its own.
    for (const FileItem* item : items)
        queue.CancelTasks({item->task()});
}

} // namespace flickwell
