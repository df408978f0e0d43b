/*
 * Plays the part of the window for views under test. The views call it through IViewHost:
 * questions are answered from plain fields or the core fixture, transfer requests reach the real
 * queue, and calls to the player are only written down. A test sets fields such as context before
 * it acts and reads the recorded ones afterwards.
 */
#pragma once

#include "flickwell/core/media/videoplayer.h"
#include "flickwell/fixtures/corefixture.h"
#include "flickwell/views/mycollectionview.h"
#include "flickwell/views/scanview.h"
#include "flickwell/views/transferview.h"
#include "flickwell/window/trevikmenubar.h"

#include <QAction>

namespace flickwell {

/// The three views in the real skin, around a host that does the least that a window would.
class ViewsFixture : public CoreFixture, public IViewHost
{
protected:
    ViewsFixture();

    /// Rebuilds My collection and shows it.
    void showCollection();
    bool isEnabled(const QString& actionName) const
    {
        // The name has to be that of an action in the menu bar, because the result of the lookup
        // is used directly.
        return menuBar.findChild<QAction*>(actionName)->isEnabled();
    }

    // The getter is const but has to hand out a manager that can be changed, hence the cast.
    CTaskManager* taskManager() const override { return const_cast<CTaskManager*>(&queue); }
    MyCollectionView* myCollectionView() const override { return collection.get(); }
    TransferView* transfersView() const override { return transfers.get(); }
    Kavrel_API::VideoPlayer* videoPlayer() const override { return player.get(); }
    CTrevikMenuBar* mainMenuBar() const override { return &menuBar; }
    void setButtonEnabled(const QString&, bool) override {}

    Context currentContext() const override { return context; }
    bool isScanning() const override { return false; }
    DeviceInfo* currentDevice() const override { return device(); }
    std::optional<qint64> phoneFreeMemory() const override { return files.freeMemory(); }

    void enablePlay(bool) override {}
    void enableCopyToMyCollection(bool enabled) override { canCopyToCollection = enabled; }
    void enableCopyToPhone(bool) override {}
    void setOpenAndCopyEnabled(bool) override {}
    void disableSelectionActions() override {}
    void showFreeMemory(qint64, bool) override {}

    void transferFiles(TaskKind kind, const QList<FileItem*>& items) override;
    void copyNewVideosToPC(const QList<FileItem*>& items) override;
    void cancelTasks(const QList<FileItem*>& items) override;
    void showNoTransfers() override {}
    void showTransferProgress(const QString&, bool) override {}

    void openFile(const QString& path) override { played.append(path); }
    void play() override {}
    void togglePause() override {}
    bool isPaused() const override { return false; }
    void seek(int percent) override { seeks.append(percent); }
    void setVolume(int level) override { volume = level; }
    void updateVideoWindow() override {}
    bool setPlayerFullScreen(bool) override { return true; }
    bool isPlayerFullScreen() const override { return false; }
    bool isPlayerShown() const override { return playerShown; }

    Context context = Context::MyCollection;
    bool playerShown = false;
    bool canCopyToCollection = false;
    QStringList played;
    QList<int> seeks;
    // No level has been set yet; 0 would not do as a mark, since muting sends it.
    int volume = -1;

    std::unique_ptr<Kavrel_API::VideoPlayer> player = std::make_unique<Kavrel_API::VideoPlayer>();
    // The views stay null until the constructor's body, when the menu bar declared below them
    // already exists. Members go in reverse order, so the menu bar is destroyed before the views,
    // and the player after them.
    std::unique_ptr<MyCollectionView> collection;
    std::unique_ptr<ScanView> scan;
    std::unique_ptr<TransferView> transfers;
    /// Its actions are connected to nothing.
    mutable CTrevikMenuBar menuBar{nullptr};
};

} // namespace flickwell
