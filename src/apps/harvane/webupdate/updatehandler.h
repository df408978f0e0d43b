#pragma once

#include "harvane/base/statistics.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSemaphore>
#include <QString>

#include <atomic>
#include <memory>

class QDomDocument;
class QTimer;

namespace phone {
class CConfServerClient;
}

namespace harvane {

class QellComponentInfo;
class QellMainWindow;
class QellUpdateHandlerDownloadThread;
class QellWebUpdateDialog;

/// The launcher's web update: on a timer, or when the user asks, it fetches the maker's lists of
/// what is newer, downloads what is chosen one thread per item and handles each finished item in
/// turn. The same timer sends the usage statistics that the user allowed.
class QellUpdateHandler : public QObject
{
    Q_OBJECT

public:
    QellUpdateHandler();
    ~QellUpdateHandler() override;

    /// The first tick after start-up, and the ones after it.
    static constexpr int kFirstCheckDelay = 60000;
    static constexpr int kCheckInterval = 43200000;

    bool cancelRequested = false;
    QString installedBuild;
    QString manufacturer;
    QString language;
    QTimer* checkTimer = nullptr;
    std::unique_ptr<phone::CConfServerClient> confServer;
    QellStatistics statistics;
    bool appListChecked = false;
    bool addOnListChecked = false;
    bool suiteUpdateFound = false;
    bool nextSuiteOffered = false;
    bool addOnUpdatesFound = false;
    QList<QellComponentInfo*> items;
    QSemaphore installSemaphore{1};
    bool manualCheck = false;
    bool reportAddOnResult = false;
    bool reportAppResult = false;
    QString listBaseAddress;
    std::atomic_int waitCount = 0;
    std::atomic_int releaseCount = 0;
    int runningDownloads = 0;
    bool addOnMode = false;
    bool fakeAppClick = false;
    bool fakeClickActive = false;
    /// The update dialog while it is shown; it receives the downloads' progress.
    QPointer<QellWebUpdateDialog> updateDialog;
    /// The update dialog is due once no download runs; `dialogTimer` looks every second.
    bool dialogPending = false;
    QTimer* dialogTimer = nullptr;
    bool dialogOpen = false;
    /// The statistics question is open: the update dialog waits until it is answered, so that
    /// the user is never asked two things at once.
    bool askingStatistics = false;
    /// Puts the phone panes back as they were once a grid of new add-ons has settled.
    QTimer* paneTimer = nullptr;
    struct PaneState
    {
        bool messages = false;
        bool calendar = false;
    } paneState;

signals:
    void Sig_userCancel();

public slots:
    void waitForIt();
    void letItGo();
    void timerTimeout();
    void showNoInternetConnectionAvailable(QString URL);
    void showDownloadFailed(QString URL);
    void fakeAddOnClicked();
    void fakeAppClicked();
    void finishedDownload(harvane::QellUpdateHandlerDownloadThread* pThread,
                          harvane::QellComponentInfo* pDownloadedItem, bool bSuccess,
                          bool was_cancelled);
    void cancelDownload();
    void showDlgTimeout();
    /// Offers the found items when `strUpdateName` is "update", no dialog is open and no
    /// download runs.
    void showUpdateDialog(QString strUpdateName);
    /// Downloads the items that the user chose in the dialog.
    void downloadItems();
    /// The phone panes are shown again as they were before the grid changed.
    void showPlugins();
    /// A click on a balloon that this handler showed opens the update dialog.
    void trayMessageClicked(const QObject* invoker);

public:
    void checkApplicationList();
    void checkAddOnList();
    void startDownload(QellComponentInfo* item);
    void checkStatisticsPermission();

    // The lists: what the applications list and the add-on list offer.
    void evaluateApplicationList(const QString& path);
    void evaluateAddOnList(const QString& path);
    /// Name, file name, version, package size, date, file extension, description and the
    /// address of more information of the applications list's component of that name; always
    /// eight texts, empty where the list has none or has the component twice.
    QStringList componentDetails(const QDomDocument& document, const QString& name) const;
    /// Whether `phones` names a model for which the configuration server keeps a file.
    bool isKnownPhoneSupported(const QString& phones) const;

    // The packages: each either hands the token over to the watch on its installer or gives it
    // back itself.
    void installPackage(const QString& path);
    void runPatch(const QString& path);
    void waitForInstaller(const QString& path);

    // The notices and the grid's entries of offered add-ons.
    void notifyUpdatesAvailable();
    /// While the grid offers add-ons, the status pane says so with a link that checks for them.
    void setUpdateNotice(bool show);
    void removeUpdateNotice();
    /// A shown status text without the update sentence whose link opens the dialog, and without
    /// the line break before or after it; unchanged when it holds no such link.
    static QString withoutUpdateSentence(QString shown);
    void addFakeAddOn(const QString& name, const QString& address, const QString& iconFile,
                      const QString& version, const QString& upgradeCode);
    void discardFakeAddOns();

private:
    /// Whether the check interval has passed since the day stored under `key`.
    bool isDue(const char* section, const char* key, qint64 today) const;
    void runUpdateCheck(bool manual, qint64 today);
    void runStatisticsStep(bool manual, qint64 today);
    void startListCheck(int kind, const char* fileNameKey, bool reportFailures);
    void destroyItems();
    /// The statistics question: whether the user allows the sending.
    bool askQuestion();
    void handleDownloaded(QellComponentInfo* item);
    void handleFailed(QellComponentInfo* item, bool wasCancelled);
    void endDownload();
    /// A check has ended: the next click on a fake entry may start one, the next check reads the
    /// applications list as an automatic one, and the user's check no longer shows the busy
    /// cursor.
    void endClickedCheck();
    void showNormalCursor();
    void discardStatistics();
    void showConnectionMessage(const QString& text);
    /// The items that the update dialog offers, in its order.
    QList<QellComponentInfo*> offeredItems() const;

    QellComponentInfo* nextSuiteOffer(const QDomDocument& document) const;
    QString nextSuiteAddress(const QDomDocument& document) const;
    bool isNextSuiteForUser(const QString& installedBuild, const QString& supportedPhones) const;
    QellComponentInfo* suiteUpdate(const QDomDocument& document) const;
    QellComponentInfo* systemPatch(const QDomDocument& document) const;
    QellComponentInfo* packageItem(const QStringList& details, const QString& fileName,
                                   const QString& address, int kind) const;
    /// The configuration server's download folder for the language, and the file's name.
    QString downloadAddress(const QString& fileName) const;
    void showNoUpdatesMessage(const QString& serverVersion);
    void finishApplicationList(bool dialogWorthy, bool offered);
    void examineAddOn(const QDomDocument& document, const QString& name);
    /// The update dialog opens once no download runs.
    void scheduleDialog();
    /// The next tick checks again.
    void forgetLastCheck(bool save);

    QString suiteSentence() const;
    void showBalloon(QellMainWindow* window);
    void rememberPaneState(QellMainWindow* window);
    void restorePanesLater();
};

} // namespace harvane
