#pragma once

#include "flickwell/core/tasks/taskstate.h"

#include <QList>

#include <optional>

namespace flickwell {

class CTaskManager;
class CTrevikMenuBar;
class DeviceInfo;
class FileItem;
class MyCollectionView;
class TransferView;

namespace Kavrel_API {
class VideoPlayer;
}

enum class Context { MyCollection, ScanResults, Transfers };

/// What the three views, the player panel and the playback surface need of the window around them.
/// None of them calls it from its constructor or destructor.
class IViewHost
{
public:
    // The parts of the window.
    virtual CTaskManager* taskManager() const = 0;
    virtual MyCollectionView* myCollectionView() const = 0;
    virtual TransferView* transfersView() const = 0;
    virtual Kavrel_API::VideoPlayer* videoPlayer() const = 0;
    virtual CTrevikMenuBar* mainMenuBar() const = 0;
    /// A tool button of the form, by its object name.
    virtual void setButtonEnabled(const QString& name, bool enabled) = 0;

    // Its state.
    virtual Context currentContext() const = 0;
    virtual bool isScanning() const = 0;
    /// Null when no phone is selected.
    virtual DeviceInfo* currentDevice() const = 0;
    /// 0 without a phone; none while the selected phone has yet to tell its first figure.
    virtual std::optional<qint64> phoneFreeMemory() const = 0;
    /// A figure that is not known yet refuses nothing.
    bool phoneHasRoomFor(qint64 bytes) const
    {
        const std::optional<qint64> free = phoneFreeMemory();
        return !free || bytes <= *free;
    }

    // The commands that follow the selection.
    virtual void enablePlay(bool enabled) = 0;
    virtual void enableCopyToMyCollection(bool enabled) = 0;
    virtual void enableCopyToPhone(bool enabled) = 0;
    virtual void setOpenAndCopyEnabled(bool enabled) = 0;
    virtual void disableSelectionActions() = 0;
    /// The size of the selection; with `compare`, marked when the phone has no room for it.
    virtual void showFreeMemory(qint64 size, bool compare) = 0;

    // Transfers.
    virtual void transferFiles(TaskKind kind, const QList<FileItem*>& items) = 0;
    virtual void copyNewVideosToPC(const QList<FileItem*>& items) = 0;
    virtual void cancelTasks(const QList<FileItem*>& items) = 0;
    virtual void showNoTransfers() = 0;
    virtual void showTransferProgress(const QString& text, bool resetBar) = 0;
    /// Whether every queued task has finished or failed; true for an empty queue.
    bool allTransfersEnded() const;
    /// Shows the idle transfer status once every transfer has ended.
    void TransferStateUpdatedSlot();

    // Playback.
    virtual void openFile(const QString& path) = 0;
    virtual void play() = 0;
    virtual void togglePause() = 0;
    virtual bool isPaused() const = 0;
    virtual void seek(int percent) = 0;
    virtual void setVolume(int level) = 0;
    virtual void updateVideoWindow() = 0;
    /// False when the player already is or is not full screen.
    virtual bool setPlayerFullScreen(bool fullScreen) = 0;
    /// The window may leave full screen by itself, when it shows another view.
    virtual bool isPlayerFullScreen() const = 0;
    /// The player is shown in place of the lists.
    virtual bool isPlayerShown() const = 0;

protected:
    ~IViewHost() = default;
};

} // namespace flickwell
