#pragma once

#include "flickwell/core/media/videoplayer.h"
#include "flickwell/views/viewhost.h"

namespace flickwell {

class CTrevikMenuBar;
class FLZorvTreeView;
class CTrevikWindow;

namespace Ui {
class TrevikClass;
}

/// Decides what the main window shows, one of three lists or the player, and which buttons and
/// menu entries go with that. It owns the player.
class CContextSwitcher : public QObject
{
    Q_OBJECT

public:
    explicit CContextSwitcher(CTrevikWindow& window);

    void switchView(Context view);
    /// Goes back from the player, pausing it.
    void returnToList();
    /// While the player is shown, the list that it returns to.
    Context currentView() const { return m_view; }
    bool isSingleView() const { return m_singleView; }

    /// Shows the player and plays the file. The file that was left paused goes on.
    void openFile(const QString& path);
    /// Resumes, or starts the file again.
    void play();
    bool togglePause();
    bool isPaused() const { return m_paused; }
    void updateVideoWindow();
    Kavrel_API::VideoPlayer* videoPlayer() { return &m_player; }

signals:
    void SignalErrorMessage(const QString& title, const QString& details, const QString& userText);

private:
    /// Null for the Transfers, whose selection is not of videos.
    FLZorvTreeView* videoList(Context view) const;
    /// Of the three view-selector buttons, only that of `view` is highlighted.
    void highlightContextButton(Context view);
    void showViewPanel(Context view, bool on);
    void showMyCollectionPanel(bool on);
    void showScanResultsPanel(bool on);
    void showTransfersPanel(bool on);
    void showListCommands(QWidget* list, bool hasCurrentRow, bool on);
    void showSingleViewPanel(bool on);
    // The menu entries of each view.
    void myCollectionActions(bool on);
    void scanResultsActions(bool on);
    void transfersActions(bool on);
    void singleViewActions(bool on);

    void enterSingleView();
    void leaveSingleView();
    void restartPlayback();
    void setPlayActionText(bool showPlay);
    /// Where the player draws, in screen coordinates.
    QRect videoRect() const;

    CTrevikWindow& m_window;
    Ui::TrevikClass& ui;
    CTrevikMenuBar& m_menuBar;
    Context m_view = Context::MyCollection;
    bool m_singleView = false;

    Kavrel_API::VideoPlayer m_player;
    QString m_currentFile;
    bool m_paused = false;
};

} // namespace flickwell
