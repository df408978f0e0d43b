#pragma once

#include "harvane/base/statistics.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSemaphore>
#include <QString>

#include <atomic>
#include <memory>

class QTimer;

namespace phone {
class CConfServerClient;
}

namespace harvane {

class QellComponentInfo;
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

public:
    void checkApplicationList();
    void checkAddOnList();
    void startDownload(QellComponentInfo* item);
    void checkStatisticsPermission();

private:
    /// Whether the check interval has passed since the day stored under `key`.
    bool isDue(const char* section, const char* key, qint64 today) const;
    void runUpdateCheck(bool manual, qint64 today);
    void runStatisticsStep(bool manual, qint64 today);
    void startListCheck(int kind, const char* fileNameKey, bool reportFailures);
    void destroyItems();
    void handleDownloaded(QellComponentInfo* item);
    void handleFailed(QellComponentInfo* item, bool wasCancelled);
    void endDownload();
    /// A check that a click on a fake entry started has ended: the next click may start one.
    void endClickedCheck();
    void discardStatistics();
    void showConnectionMessage(const QString& text);
    /// The items that the update dialog offers, in its order.
    QList<QellComponentInfo*> offeredItems() const;
};

} // namespace harvane
