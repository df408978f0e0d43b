#pragma once

#include "flickwell/core/media/videoplayer.h"
#include "flickwell/views/viewhost.h"

#include <QPointer>

class QIcon;

namespace flickwell {

class CPlayerPanel;
class CTrevikMenuBar;
class CTrevikWindow;
class DeviceInfo;
class FLZorvTreeView;
class PhoneDispatcher;

namespace Ui {
class TrevikClass;
}

/// Decides what the main window shows, one of three lists or the player, and which buttons and
/// menu entries go with that. It owns the player and the phone dispatcher, and keeps the phone
/// selector in step with the phones that come and go.
class CContextSwitcher : public QObject
{
    Q_OBJECT

public:
    enum class Mode { List, SingleView };

    explicit CContextSwitcher(CTrevikWindow& window);

    // Views. contextswitcher.cpp
    /// Leaves the current mode and view, and shows `view` as a list.
    void switchView(Context view);
    /// From the player, back to the list it was opened from; nothing otherwise.
    void returnToList();
    /// While the player is shown, the list that it returns to.
    Context currentView() const { return m_view; }
    bool isSingleView() const { return m_mode == Mode::SingleView; }

    Kavrel_API::VideoPlayer* videoPlayer() { return &m_player; }
    PhoneDispatcher* phoneDispatcher() const { return m_phoneDispatcher; }
    void setPlayerPanel(CPlayerPanel* panel) { m_playerPanel = panel; }

    // Phones. contextswitcher_phones.cpp
    /// Lists the connected phones anew, and chooses the launcher's or else the first.
    void refreshPhoneList();
    /// Takes the phone chosen in the selector as the selected one; true when that is another.
    bool selectChosenPhone(bool refreshImage);
    /// Publishes a phone as the selected one to the rest of the program.
    void applySelectedPhone(const QString& serial);
    /// Null unless the selected phone is connected.
    QPointer<DeviceInfo> selectedDeviceInfo() const;
    /// A phone is selected and its device information is known.
    bool selectedPhoneReady() const { return !selectedDeviceInfo().isNull(); }
    /// The selector has a chosen entry, and the phone of that entry is connected.
    bool selectedPhoneKnown() const;
    /// The selector lists at least one phone.
    bool listsPhone() const;

    // The single view. contextswitcher_playback.cpp
    /// Shows the player and plays the file. The file that was left paused goes on.
    void openFile(const QString& path);
    /// Resumes, or starts the file again.
    void play();
    /// With `pauseOnly`, a paused file stays paused.
    bool togglePause(bool pauseOnly = false);
    bool isPaused() const { return m_paused; }
    void seek(int percent);
    void setVolume(int level);
    bool updateVideoWindow();
    /// Places the video again.
    void RefreshPlayback() { updateVideoWindow(); }

signals:
    void SignalErrorMessage(const QString& title, const QString& details, const QString& userText);
    /// The video is placed again once the events already queued have been handled.
    void RefreshPlaybackSignal();
    /// The player has reached the end of the file.
    void SetEndOfPlaybackSignal();

private:
    // contextswitcher.cpp
    void setMode(Mode mode, bool on);
    void applyMode(Mode mode, bool on);
    void setViewActive(Context view, bool on);
    void showViewPanel(Context view, bool on);
    void showMyCollectionPanel(bool on);
    void showScanResultsPanel(bool on);
    void showTransfersPanel(bool on);
    void showSingleViewPanel(bool on);
    /// What the two lists' panels share.
    void showListPanel(bool on);
    // The menu entries of each view.
    void myCollectionActions(bool on);
    void scanResultsActions(bool on);
    void transfersActions(bool on);
    void singleViewActions(bool on);
    void listActionsTail(bool on);
    /// Shows the widgets when `on`, else hides them.
    static void showWidget(std::initializer_list<QWidget*> widgets, bool on);
    FLZorvTreeView* listWidget(Context view) const;

    // contextswitcher_phones.cpp
    void connectPhones();
    void PhoneAddSlot(const QString& serial) { phoneAdded(serial); }
    void PhoneUpdateSlot(const QString& serial) { phoneUpdated(serial); }
    void PhoneRemoveSlot(const QString& serial) { phoneRemoved(serial); }
    void PhoneListUpdateSlot() { refreshPhoneList(); }
    void phoneAdded(const QString& serial);
    void phoneUpdated(const QString& serial);
    void phoneRemoved(const QString& serial);
    /// The selected phone is gone, and no other is chosen.
    void forgetSelectedPhone();
    /// My collection is rebuilt for the phone now selected, or for none.
    void selectionChanged();
    void addPhoneEntry(const QString& serial, const QString& name, const QIcon& icon);
    /// False when the selector has no entry for the phone.
    bool updatePhoneEntry(const QString& serial, const QString& name, const QIcon& icon);
    /// The entry of a connected phone with a name, added or brought up to date.
    void listPhone(const QString& serial);
    QString chosenSerial() const;
    void setPhoneAvailable(bool available);
    /// Only the selected phone's figure is kept and shown, and its picture taken again.
    void onSomePhoneMemoryUpdated(const QString& serial, qint64 available);
    /// The button, its tool tip and whether it can be used follow the entries.
    void updateSelector();

    // contextswitcher_playback.cpp
    void connectPlayer();
    void SetEndOfPlayback();
    void restartPlayback();
    void setPlayActionText(bool showPlay);
    /// Where the player draws, in screen coordinates.
    QRect videoRect() const;

    CTrevikWindow& m_mainWindow;
    Ui::TrevikClass& ui;
    CTrevikMenuBar& m_menuBar;
    PhoneDispatcher* const m_phoneDispatcher;
    QPointer<CPlayerPanel> m_playerPanel;

    bool m_paused = false;
    QString m_currentFile;
    QString m_selectedPhone;
    Context m_view = Context::MyCollection;
    Context m_previousView = Context::ScanResults;
    Mode m_mode = Mode::List;
    Mode m_previousMode = Mode::SingleView;
    Kavrel_API::VideoPlayer m_player;
    /// The list of the shown view; null for the Transfers and while the player is shown.
    QPointer<FLZorvTreeView> m_viewWidget;
};

} // namespace flickwell
