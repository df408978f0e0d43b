#pragma once

#include "flickwell/views/viewhost.h"
#include "flickwell/widgets/comboboxitemdelegate.h"
#include "flickwell/window/trevikform.h"

#include <QMainWindow>

#include <array>
#include <memory>

namespace flickwell {

class CContextButton;
class CContextSwitcher;
class CMessageDialog;
class CScanThread;
class CSettingsDialog;
class CTrevikMenuBar;
class ExtractDurationThread;
class MyCollectionThread;
class QScanFileEvent;
class ScanView;
class VideoPlayerWidget;
class WindowFrame;

/// Whether a command-line argument is one of the program's links, not a file.
bool isProgramLink(const QString& argument);

/// The main window. It puts the views, the task queue and the phones together, and carries out the
/// commands of its menus and buttons.
class CTrevikWindow : public QMainWindow, public IViewHost
{
    Q_OBJECT

public:
    CTrevikWindow();
    ~CTrevikWindow() override;

    static QString scanFolder();

    CContextSwitcher* contextSwitcher() const { return m_contextSwitcher.get(); }
    ScanView* scanView() const { return m_scanView; }
    VideoPlayerWidget* playerPage() const { return m_playerPage; }
    WindowFrame* frame() const { return m_frame; }

    /// Comes to the front for another start of the program, and acts on its argument.
    void handOver(const QString& argument);
    void setViewTitle(const QString& text);

    // The left panel. trevikwindow_leftpanel.cpp
    /// What a click on the view's button in the left panel does.
    void showView(Context view);
    void highlightContextButton(const CContextButton* button);
    /// The selected phone's picture, active while it is connected and nothing holds it.
    void setPhoneImage(bool connected, const QIcon& icon);
    /// The name of the memory in use.
    void updateMemoryTitle();
    void showMemoryAvailable(const QString& text);
    /// None while the selected phone has yet to tell its first figure.
    void setPhoneFreeMemory(std::optional<qint64> bytes) { m_phoneFreeMemory = bytes; }
    /// Takes effect once a rebuild of My collection has ended.
    void setPhoneSelectorEnabled(bool enabled);
    /// A settings dialog that is open is cancelled: the phone it was about has gone.
    void closeSettingsDialog();
    /// The notice that a phone that was in use has gone.
    void DeviceRemoved(const QString& serialNumber);

    // The commands of the menus and buttons.
    void on_actionImport_triggered();
    void on_actionSettings_triggered();
    void on_toolButton_Help_clicked();
    void about();
    void FillMyCollection();
    void on_toolButton_Open_clicked();
    void on_toolButton_SingleView_clicked();
    void on_toolButton_ListView_clicked();
    void on_toolButton_Back_clicked();
    /// Stops the scan instead when one is running.
    void on_toolButton_StartScan_clicked();
    void on_toolButton_StopScan_clicked();
    /// The scan box's button, which stops the scan as well.
    void on_toolButton_CancelScan_clicked() { on_toolButton_StopScan_clicked(); }
    void on_pushButtonMyCollection_clicked() { showView(Context::MyCollection); }
    void on_pushButtonScanResults_clicked() { showView(Context::ScanResults); }
    void on_pushButtonTransfers_clicked() { showView(Context::Transfers); }
    void on_comboBox_Phones_triggered();
    void on_toolButton_Copy2Phone_clicked();
    void on_toolButton_Copy2MyCollectionFolder_clicked();
    void on_toolButton_CancelSelectedTransfers_clicked();
    void on_toolButton_CancelAllTransfers_clicked();
    void on_toolButton_RemoveSelectedItems_clicked();

    bool isCollectionThreadRunning() const { return !m_myCollectionThread.isNull(); }

    // IViewHost
    CTaskManager* taskManager() const override { return m_taskManager.get(); }
    MyCollectionView* myCollectionView() const override { return m_myCollectionView; }
    TransferView* transfersView() const override { return m_transfersView; }
    Kavrel_API::VideoPlayer* videoPlayer() const override;
    CTrevikMenuBar* mainMenuBar() const override { return m_menuBar; }
    void setButtonEnabled(const QString& name, bool enabled) override;
    Context currentContext() const override;
    bool isScanning() const override { return ui.toolButton_StopScan->isEnabled(); }
    DeviceInfo* currentDevice() const override;
    std::optional<qint64> phoneFreeMemory() const override;
    void enablePlay(bool enabled) override;
    void enableCopyToMyCollection(bool enabled) override;
    void enableCopyToPhone(bool enabled) override;
    void setOpenAndCopyEnabled(bool enabled) override;
    void disableSelectionActions() override;
    void showFreeMemory(qint64 size, bool compare) override;
    void transferFiles(TaskKind kind, const QList<FileItem*>& items) override;
    void copyNewVideosToPC(const QList<FileItem*>& items) override;
    void cancelTasks(const QList<FileItem*>& items) override;
    void showNoTransfers() override;
    void showTransferProgress(const QString& text, bool resetBar) override;
    void openFile(const QString& path) override;
    void play() override;
    void togglePause() override;
    bool isPaused() const override;
    void seek(int percent) override;
    void setVolume(int level) override;
    void updateVideoWindow() override;
    bool setPlayerFullScreen(bool fullScreen) override;
    bool isPlayerFullScreen() const override;
    bool isPlayerShown() const override;

    Ui::TrevikClass ui;

signals:
    /// The transfers counter is counted again once the events already queued have been handled.
    void refreshAllTransferCount();
    /// The player page's size is taken again once the events already queued have been handled.
    void videoPlayerSizeUpdateRequired();
    /// The video is placed again on the player page, later.
    void RefreshPlaybackSignal();

protected:
    void customEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // trevikwindow.cpp
    void createPages();
    void connectServices();
    void readSettings();
    void writeSettings();
    void updateVideoPlayerSize();
    void refreshPlaybackOnPlayerPage();
    void SlotErrorMessage(const QString& str_ErrTitle, const QString& str_ErrMsg,
                          const QString& str_friendlyErrMsg, bool bSilent);
    void SlotErrorMessage(const QString& str_ErrTitle, const QString& str_ErrMsg,
                          const QString& str_friendlyErrMsg);
    /// One error dialog at a time.
    void showErrorDialog(const QString& text, const QString& explanation);

    // trevikwindow_leftpanel.cpp
    /// My collection, Scan results and Transfers, in the order of the views.
    std::array<CContextButton*, 3> contextButtons() const;

    // trevikwindow_commands.cpp
    void connectCommands();

    // trevikwindow_collection.cpp
    void setScanning(bool scanning);
    void updateScanBox();
    void addScanResult(const QScanFileEvent& event);
    void scanCompleted();
    void MyCollectionUpdateCompleted();
    void readDurations();
    void offerNewVideos();
    /// The videos of My collection that are only on the phone.
    static QList<FileItem*> phoneOnlyItems();

    // trevikwindow_transfers.cpp
    void connectDrops();
    void queueTasks(TaskKind kind, const QList<FileItem*>& items);
    void transferPaths(TaskKind kind, const QStringList& paths);
    void transferSelected(TaskKind kind);
    void addDroppedFiles(const QStringList& paths);
    void addDroppedSelection();
    std::optional<TaskKind> kindForDrop(const QStringList& fileNames);
    void setCopyButtonsEnabled(bool enabled);
    void on_toolButton_CancelTransfer_clicked();
    void DeleteSelected();

    // trevikwindow_status.cpp
    void connectTransferStatus();
    /// The current transfer is another one, or has turned from a conversion into a copy.
    void taskChanged(bool resetProgressBar);
    void updateConvertProgressSlot(int progress);
    void updateCopyProgressSlot(int progress);
    void UpdateTransfersCounter();
    /// Shows "Failed" once the last transfer has ended in a failure.
    void SetStatusFailed();

    CTrevikMenuBar* m_menuBar = nullptr;
    WindowFrame* m_frame = nullptr;
    MyCollectionView* m_myCollectionView = nullptr;
    ScanView* m_scanView = nullptr;
    TransferView* m_transfersView = nullptr;
    VideoPlayerWidget* m_playerPage = nullptr;

    std::unique_ptr<CContextSwitcher> m_contextSwitcher;
    std::unique_ptr<CTaskManager> m_taskManager;
    QPointer<CScanThread> m_scanThread;
    QPointer<MyCollectionThread> m_myCollectionThread;
    QPointer<ExtractDurationThread> m_durationThread;
    /// For a list of phones; no view of the window shows one.
    ComboBoxItemDelegate m_phoneDelegate;

    QString m_viewTitle;
    /// As the window was when the program last ended.
    bool m_startMaximized = false;
    QPointer<CSettingsDialog> m_settingsDialog;
    QPointer<CMessageDialog> m_errorDialog;
    /// 0 without a phone.
    std::optional<qint64> m_phoneFreeMemory = 0;
    bool m_phoneSelectorEnabled = false;
    /// Of the view-selector buttons, that of My collection, Scan results or Transfers.
    int m_currentContextIndex = 0;
    bool m_importing = false;
    bool m_offeringNewVideos = false;
};

} // namespace flickwell
