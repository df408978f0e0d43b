#include "harvane/webupdate/updatehandler.h"

#include "harvane/base/componentinfo.h"
#include "harvane/base/constants.h"
#include "harvane/base/settings.h"
#include "harvane/base/texts.h"
#include "harvane/base/util.h"
#include "harvane/dialogs/messagebox/messagebox.h"
#include "harvane/dialogs/statistics/statisticspermissiondialog.h"
#include "harvane/dialogs/webupdate/webupdatedialog.h"
#include "harvane/mainwindow/mainwindow.h"
#include "harvane/webupdate/downloadthread.h"
#include "phone/info/confserverclient.h"
#include "platform/filenames.h"
#include "platform/folders.h"
#include "platform/registry.h"
#include "platform/settings.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTimer>

namespace harvane {

namespace {

constexpr char kListBaseAddress[] = "XMLWebDownload";
constexpr char kApplicationListName[] = "XMLFileName";
constexpr char kAddOnListName[] = "XMLFileNameAddOns";
constexpr char kDefaultCheckFrequency[] = "10";
constexpr int kDialogPoll = 1000;
/// Words of the name of the suite that follows this one; choosing it ends this one's autostart.
constexpr char kNextSuiteName[] = " brolla ";

qint64 today()
{
    return QDate::currentDate().toJulianDay();
}

QString temporaryFolder()
{
    return QDir::toNativeSeparators(platform::knownFolder(platform::Folder::Temporary))
           + QDir::separator();
}

platform::Registry statisticsKey()
{
    return platform::Registry::user();
}

QString serverValue(const phone::CConfServerClient& server, const char* key)
{
    return server.getValue(QLatin1String(kServerWebUpdate), QLatin1String(key));
}

} // namespace

QellUpdateHandler::QellUpdateHandler()
    : manufacturer(QellUtil::uiManufacturer())
{
    confServer = std::make_unique<phone::CConfServerClient>(manufacturer);
    listBaseAddress = serverValue(*confServer, kListBaseAddress);
    installedBuild = platform::Registry::machine()
                         .string(u"SOFTWARE\\"_qs + manufacturer, QLatin1String(kBuildNumber))
                         .value_or(QString());
    // The user's choice first, then the one that the installation made for the machine.
    language = platform::Settings(manufacturer, QLatin1String(kApplicationName))
                   .value(QLatin1String(kCurrentLanguage))
                   .toString();
    checkTimer = new QTimer(this);
    dialogTimer = new QTimer(this);
    dialogTimer->setInterval(kDialogPoll);
    if (QellUtil::isWebUpdateEnabled())
        connect(checkTimer, &QTimer::timeout, this, &QellUpdateHandler::timerTimeout);
    connect(dialogTimer, &QTimer::timeout, this, &QellUpdateHandler::showDlgTimeout);
    checkTimer->start(kFirstCheckDelay);
    paneTimer = new QTimer(this);
}

QellUpdateHandler::~QellUpdateHandler()
{
    // A download still running is stopped before its items go.
    cancelRequested = true;
    emit Sig_userCancel();
    const QList<QellUpdateHandlerDownloadThread*> threads =
        findChildren<QellUpdateHandlerDownloadThread*>();
    for (QellUpdateHandlerDownloadThread* thread : threads) {
        // A thread that waits for the token gets it, so that it can end.
        installSemaphore.release();
        delete thread;
    }
    delete checkTimer;
    dialogTimer->stop();
    delete dialogTimer;
    destroyItems();
}

void QellUpdateHandler::waitForIt()
{
    ++waitCount;
    installSemaphore.acquire();
}

void QellUpdateHandler::letItGo()
{
    ++releaseCount;
    installSemaphore.release();
}

bool QellUpdateHandler::isDue(const char* section, const char* key, qint64 day) const
{
    QellSettings* settings = QellUtil::settings();
    if (!settings)
        return false;
    const qint64 last = settings->values(QLatin1String(section), QLatin1String(key)).toLongLong();
    QString frequencyText =
        settings->values(QLatin1String(kWebUpdate), QLatin1String(kCheckFrequency));
    if (frequencyText.isEmpty())
        frequencyText = QLatin1String(kDefaultCheckFrequency);
    return day > last + frequencyText.toLongLong();
}

void QellUpdateHandler::timerTimeout()
{
    if (runningDownloads > 0)
        return;
    const bool manual = manualCheck;
    cancelRequested = false;
    const qint64 day = today();
    if (manual || isDue(kWebUpdate, kLastCheck, day)) {
        if (manual) {
            if (QellMainWindow* window = QellUtil::mainWindow())
                window->setBusyCursor();
            manualCheck = false;
            reportAddOnResult = true;
            reportAppResult = true;
            if (!listBaseAddress.isEmpty() && !QellUtil::isInternetConnected()) {
                showNoInternetConnectionAvailable(QString());
                reportAddOnResult = false;
                reportAppResult = false;
                endClickedCheck();
                return;
            }
        }
        runUpdateCheck(manual, day);
    }
    runStatisticsStep(manual, day);
    checkTimer->setInterval(kCheckInterval);
}

void QellUpdateHandler::runUpdateCheck(bool manual, qint64 day)
{
    if (QellSettings* settings = QellUtil::settings()) {
        const QString section = QLatin1String(kWebUpdate);
        if (!manual)
            settings->setValue(section, QLatin1String(kLastCheck), QString::number(day));
        settings->setValue(section, QLatin1String(kCheckPhoneSoftware), u"1"_qs);
        settings->saveSettings();
    }
    destroyItems();
    removeUpdateNotice();
    QellUtil::startComponentXmlDownload();
    if (addOnMode)
        checkAddOnList();
    else
        checkApplicationList();
}

void QellUpdateHandler::runStatisticsStep(bool manual, qint64 day)
{
    QellSettings* settings = QellUtil::settings();
    if (!settings)
        return;
    const QString section = QLatin1String(kPormica);
    const QString lastSend = QLatin1String(kLastSend);
    if (settings->values(section, lastSend).toLongLong() == 0
        && !settings->containsKey(section, lastSend)) {
        settings->addValue(section, QLatin1String(kEnablePormica), u"0"_qs);
        settings->setValue(section, lastSend, u"0"_qs);
        settings->saveSettings();
    }
    if (isDue(kPormica, kLastSend, day) || manual) {
        checkStatisticsPermission();
        return;
    }
    const bool enabled = settings->values(section, QLatin1String(kEnablePormica)) == u"1"_qs;
    const std::optional<std::uint32_t> errors =
        statisticsKey().number(QLatin1String(kStatisticsKey), QLatin1String(kErrorCounter));
    if (enabled && errors && *errors > 0)
        statistics.sendAsync();
}

void QellUpdateHandler::checkStatisticsPermission()
{
    checkTimer->stop();
    const QString selection =
        statisticsKey()
            .string(QLatin1String(kStatisticsKey), QLatin1String(kPermanentSelection))
            .value_or(QString());
    if (selection == u"Yes"_qs)
        statistics.sendAsync();
    else if (selection == u"No"_qs)
        discardStatistics();
    else if (askQuestion())
        statistics.sendAsync();
    else
        discardStatistics();
    checkTimer->start();
}

bool QellUpdateHandler::askQuestion()
{
    askingStatistics = true;
    QellStatisticsPermissionDialog question;
    const bool allowed = question.exec() != QDialog::Rejected;
    askingStatistics = false;
    return allowed;
}

void QellUpdateHandler::discardStatistics()
{
    const platform::Registry key = statisticsKey();
    const QString file = key.string(QLatin1String(kStatisticsKey), QLatin1String(kStatisticsFile))
                             .value_or(QString());
    if (!file.isEmpty())
        QFile::remove(file);
    key.setNumber(QLatin1String(kStatisticsKey), QLatin1String(kErrorCounter), 0);
}

void QellUpdateHandler::checkApplicationList()
{
    appListChecked = false;
    suiteUpdateFound = false;
    nextSuiteOffered = false;
    startListCheck(QellComponentInfo::ApplicationList, kApplicationListName, reportAppResult);
}

void QellUpdateHandler::checkAddOnList()
{
    addOnListChecked = false;
    addOnUpdatesFound = false;
    startListCheck(QellComponentInfo::AddOnList, kAddOnListName, reportAddOnResult);
}

void QellUpdateHandler::startListCheck(int kind, const char* fileNameKey, bool reportFailures)
{
    // Unlike the launcher's own switch, the server's must say "1": no answer means off.
    if (!confServer || serverValue(*confServer, kWebUpdateEnabled) != u"1"_qs) {
        endClickedCheck();
        return;
    }
    const QString fileName = serverValue(*confServer, fileNameKey);
    const QString baseAddress = serverValue(*confServer, kListBaseAddress);
    if (fileName.isEmpty() || baseAddress.isEmpty()) {
        endClickedCheck();
        return;
    }
    auto* item = new QellComponentInfo;
    item->kind = kind;
    item->setThirdText(baseAddress + fileName);
    item->setFifthText(temporaryFolder() + platform::safeLastComponent(fileName));
    item->reportFailures = reportFailures;
    items.append(item);
    startDownload(item);
}

void QellUpdateHandler::startDownload(QellComponentInfo* item)
{
    auto* thread = new QellUpdateHandlerDownloadThread(item, this);
    connect(thread, &QellUpdateHandlerDownloadThread::downloadFinished, this,
            &QellUpdateHandler::finishedDownload, Qt::QueuedConnection);
    // The end is reported as the thread's last act; the thread goes once it has ended.
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    if (item->reportFailures) {
        connect(thread, &QellUpdateHandlerDownloadThread::Sig_NoConnectionTo, this,
                &QellUpdateHandler::showNoInternetConnectionAvailable);
        connect(thread, &QellUpdateHandlerDownloadThread::Sig_DownloadFailed, this,
                &QellUpdateHandler::showDownloadFailed);
    }
    connect(this, &QellUpdateHandler::Sig_userCancel, thread,
            &QellUpdateHandlerDownloadThread::doCancel, Qt::DirectConnection);
    if (updateDialog) {
        connect(thread, &QellUpdateHandlerDownloadThread::increaseMaxByteCount, updateDialog,
                &QellWebUpdateDialog::increaseMaxByteCount);
        connect(thread, &QellUpdateHandlerDownloadThread::increaseCurrentProgress, updateDialog,
                &QellWebUpdateDialog::increaseCurrentProgress);
    }
    ++runningDownloads;
    thread->start(QThread::InheritPriority);
}

void QellUpdateHandler::finishedDownload(QellUpdateHandlerDownloadThread* pThread,
                                         QellComponentInfo* pDownloadedItem, bool bSuccess,
                                         bool was_cancelled)
{
    if (!pThread) {
        endDownload();
        return;
    }
    if (!pDownloadedItem || (was_cancelled && !items.contains(pDownloadedItem))) {
        endDownload();
        return;
    }
    if (bSuccess && !was_cancelled && !cancelRequested) {
        handleDownloaded(pDownloadedItem);
        --runningDownloads;
        items.removeOne(pDownloadedItem);
        delete pDownloadedItem;
        return;
    }
    handleFailed(pDownloadedItem, was_cancelled);
}

void QellUpdateHandler::handleDownloaded(QellComponentInfo* item)
{
    const QString path = item->fifthText();
    switch (item->kind) {
    case QellComponentInfo::ApplicationList:
        evaluateApplicationList(path);
        break;
    case QellComponentInfo::AddOnList:
        evaluateAddOnList(path);
        break;
    case QellComponentInfo::SuitePackage:
    case QellComponentInfo::AddOnPackage:
        installPackage(path);
        return; // the token comes back once the installer has gone
    case QellComponentInfo::SystemPatch:
        runPatch(path);
        return;
    case QellComponentInfo::AddOnIcon:
        addFakeAddOn(item->seventhText(), item->sixthText(), path, item->secondText(),
                     item->eighthText());
        break;
    default:
        break;
    }
    letItGo();
}

void QellUpdateHandler::handleFailed(QellComponentInfo* item, bool wasCancelled)
{
    const bool isList = item->isList();
    QFile::remove(item->fifthText());
    if (!wasCancelled) {
        items.removeOne(item);
        delete item;
    }
    if (updateDialog && !cancelRequested)
        updateDialog->done(0);
    if (QellSettings* settings = QellUtil::settings())
        settings->setValue(QLatin1String(kWebUpdate), QLatin1String(kLastCheck), u"0"_qs);
    // A failed list ends the check; an icon or a package that failed leaves it to its dialog.
    if (isList)
        endClickedCheck();
    endDownload();
}

void QellUpdateHandler::endDownload()
{
    letItGo();
    --runningDownloads;
}

void QellUpdateHandler::endClickedCheck()
{
    fakeClickActive = false;
    addOnMode = false;
    fakeAppClick = false;
    showNormalCursor();
}

void QellUpdateHandler::showNormalCursor()
{
    if (QellMainWindow* window = QellUtil::mainWindow())
        window->setNormalCursor();
}

void QellUpdateHandler::cancelDownload()
{
    cancelRequested = true;
    emit Sig_userCancel();
}

void QellUpdateHandler::fakeAddOnClicked()
{
    if (runningDownloads > 0 || fakeClickActive)
        return;
    fakeClickActive = true;
    addOnMode = true;
    manualCheck = true;
    timerTimeout();
}

void QellUpdateHandler::fakeAppClicked()
{
    if (runningDownloads > 0 || fakeClickActive)
        return;
    fakeClickActive = true;
    fakeAppClick = true;
    manualCheck = true;
    timerTimeout();
}

void QellUpdateHandler::showConnectionMessage(const QString& text)
{
    showNormalCursor();
    QellMessageBox box(QellUtil::mainWindow());
    box.setText(text.toHtmlEscaped());
    box.exec();
}

void QellUpdateHandler::showDlgTimeout()
{
    if (runningDownloads <= 0 && dialogPending && !askingStatistics) {
        dialogTimer->stop();
        dialogPending = false;
        showUpdateDialog(QLatin1String(kUpdateLink));
    }
    if (runningDownloads < 0)
        runningDownloads = 0;
}

QList<QellComponentInfo*> QellUpdateHandler::offeredItems() const
{
    QList<QellComponentInfo*> offered;
    for (QellComponentInfo* item : items) {
        if (item->kind != QellComponentInfo::AddOnIcon)
            offered.append(item);
    }
    return offered;
}

void QellUpdateHandler::showUpdateDialog(QString strUpdateName)
{
    if (dialogOpen || runningDownloads > 0 || strUpdateName != QLatin1String(kUpdateLink))
        return;
    removeUpdateNotice();
    delete updateDialog;
    updateDialog = new QellWebUpdateDialog(QellUtil::mainWindow());
    for (const QellComponentInfo* item : offeredItems())
        updateDialog->addItem(tr("[%1 v. %2]").arg(item->firstText(), item->secondText()),
                              item->fourthText(), item->ninthText(), item->lastText(), item->size);
    connect(updateDialog, &QellWebUpdateDialog::updateClicked, this,
            &QellUpdateHandler::downloadItems);
    connect(updateDialog, &QellWebUpdateDialog::cancelClicked, this,
            &QellUpdateHandler::cancelDownload);
    dialogOpen = true;
    updateDialog->exec();

    if (updateDialog) {
        disconnect(updateDialog, nullptr, this, nullptr);
        updateDialog->deleteLater();
    }
    updateDialog = nullptr;
    endClickedCheck();
    if (QellMainWindow* window = QellUtil::mainWindow())
        window->setWelcomeMessage();
    if (QellSettings* settings = QellUtil::settings();
        settings
        && !settings->values(QLatin1String(kFakeAddons), QLatin1String(kFakeAddonsList))
                .trimmed()
                .isEmpty())
        setUpdateNotice(true);
    dialogOpen = false;
}

void QellUpdateHandler::downloadItems()
{
    if (!updateDialog)
        return;
    cancelRequested = false;
    const QList<QellComponentInfo*> offered = offeredItems();
    for (const int position : updateDialog->selectedIndexes()) {
        QellComponentInfo* item = offered.value(position);
        if (!item)
            continue;
        if (item->firstText().toLower().contains(QLatin1String(kNextSuiteName)))
            if (QellMainWindow* window = QellUtil::mainWindow())
                window->disableAutoStartUp();
        startDownload(item);
    }
}

void QellUpdateHandler::showNoInternetConnectionAvailable(QString URL)
{
    showConnectionMessage(URL.isEmpty() ? tr("Unable to establish connection to Internet.")
                                        : tr("Unable to establish connection to: %1").arg(URL));
}

void QellUpdateHandler::showDownloadFailed(QString URL)
{
    showConnectionMessage(URL.isEmpty() ? tr("Download failed")
                                        : tr("Failed to download: %1").arg(URL));
}

void QellUpdateHandler::destroyItems()
{
    qDeleteAll(items);
    items.clear();
}

} // namespace harvane
