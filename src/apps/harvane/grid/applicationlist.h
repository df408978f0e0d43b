#pragma once

#include "harvane/base/statistics.h"
#include "harvane/grid/linkchecker.h"

#include <QMap>
#include <QModelIndex>
#include <QTimer>
#include <QWidget>

class QAction;
class QVBoxLayout;

namespace harvane {

class QellApplicationListDelegate;
class QellFolderWatcher;
class QellApplicationListModel;
class QellApplicationListView;
class QellStatusPane;
struct QellApplicationListItem;

/// The application grid of the main window: the programs above, the add-ons below. A click on
/// an icon, or its entry in the tray or File menu, starts what the item stands for.
class QellApplicationList : public QWidget
{
    Q_OBJECT

public:
    explicit QellApplicationList(QWidget* parent = nullptr);
    ~QellApplicationList() override;

    QellApplicationListModel* model() const { return m_model; }
    QellApplicationListView* appList() const { return m_appList; }
    QellApplicationListView* addonList() const { return m_addonList; }

    void startItem(QellApplicationListItem* item);
    /// False when Palisade could not be started with the argument.
    static bool startPalisade(const QString& argument);
    /// The updater's download address for the launcher's language, else its general one, from
    /// the web update's applications list at `listPath`; empty without one.
    static QString updaterAddress(const QString& listPath);

    void setBusyCursor();
    void restoreCursor();

    /// An add-on that the web update offers; its entry checks for add-ons when clicked.
    void addFakeAddon(const QString& displayName, const QString& downloadSource,
                      const QString& iconPath, const QString& version, const QString& upgradeCode);
    /// The offer item starts the web update's check of the successor suite, unless a check
    /// runs or a download is under way.
    void startItemWebUpdate(QellApplicationListItem* item);

signals:
    void resetModelContent();
    void resetModelContentFromWebUpdate();
    void mainWindowResize();
    void messagePaneResize(bool hasAddons);

public slots:
    void iconClicked(const QModelIndex& item);
    void iconEntered(const QModelIndex& item);
    void mobileSelected(const QString& strImei);
    void mobileWrongMode(bool bWrongUSBMode, const QString& strPid);
    void mouseMoveInList();
    void updateFinished();
    void trayMenuAction(QAction* pAction);
    void folderChanged(const QString& path);
    /// A folder watcher's report on the fake add-ons. Nothing to do: the web update adds and
    /// removes them itself, through the model.
    void updateFakeAddons();
    void finishedCheckingLink(bool linkStillExists);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    /// A tile's description goes with the pointer, which may leave straight from the tile.
    void leaveEvent(QEvent* event) override;

private:
    void buildForm();
    /// One watcher for each program folder, so that the grid follows what is installed there.
    void watchApplicationFolders();
    void watchFolder(const QString& path);
    void fillMenus();
    void fitToItems();
    QStringList argumentList(const QString& arguments) const;
    /// The selected phone goes into the suite's USB mode first; the item starts once it has.
    void switchToSuiteUsbMode(QellApplicationListItem* item);
    void startInSuiteUsbMode(QellApplicationListItem* item);
    bool isListed(const QellApplicationListItem* item) const;
    /// Phones are connected that the suite does not support, and none that it does.
    static bool isNoPhoneSelected();
    /// The main window tells that an application is no longer available; no check starts then.
    static bool isShowingNoLongerAvailable();
    /// The installed map program, else its web site.
    static void findMapProgram(QellApplicationListItem& item);
    /// The installed music player or Lyrrin, else Lyrrin's download page.
    static void findMusicProgram(QellApplicationListItem& item);
    static void checkUnsupportedPhones();
    /// The selected phone's memory in the file manager, found among the desktop's volumes by
    /// the phone's name; false when none opened.
    bool openPhoneInExplorer();
    /// The portable device's friendly name of a plugged phone; empty for none.
    static QString portableDeviceName(const QString& serial);
    /// What an explore argument names once the selected phone's serial stands in it.
    QString explorerShellName(const QString& arguments) const;
    static bool exploreShellName(const QString& name);
    void startProgram(const QString& program, const QStringList& arguments);
    void openWebLink(QellApplicationListItem& item);
    /// The installed updater, else its download page once the link check has found it.
    void startUpdater(QellApplicationListItem& item);

    /// Only http and https addresses open; false for any other, or when none opened.
    static bool openAddress(const QString& address);
    void openInFileManager(const QStringList& arguments);
    void showFailedStart(const QString& program);
    void setCursorShape(Qt::CursorShape shape);
    static QellStatusPane* statusPane();
    /// The status pane's own text again, in place of an item's description.
    static void restoreStatusText();
    /// One "AppStart" event for every start, in a group of its own.
    void recordStart(const QellApplicationListItem& item);

    QVBoxLayout* m_layout = nullptr;
    QellApplicationListView* m_appList = nullptr;
    QellApplicationListView* m_addonList = nullptr;
    QellApplicationListModel* m_model = nullptr;
    QellApplicationListDelegate* m_appDelegate = nullptr;
    QellApplicationListDelegate* m_addonDelegate = nullptr;
    QMap<QString, QellFolderWatcher*> m_watchers;
    QTimer m_clickGuard;
    QellStatistics m_statistics;
    CLinkChecker m_checker;
    /// The web update's component list, as the grid prepared it.
    QString m_componentListUrl;
    QString m_componentListPath;
    QString m_imei;
    QString m_pid;
    bool m_wrongUsbMode = false;
    bool m_busy = false;
    bool m_arrowAfterBusy = false;
    bool m_handAfterBusy = false;
};

} // namespace harvane
