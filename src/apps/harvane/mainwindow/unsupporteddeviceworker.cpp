/*
 * Gets the web update's check going, from a timer or from a click on a tray balloon. Each timeout
 * makes one try and schedules the next if the update handler is not there yet; a click tries at
 * once and falls back on the same timer. A flag under a mutex keeps at most one try pending.
 */
#include "harvane/mainwindow/unsupporteddeviceworker.h"

#include "harvane/app/application.h"
#include "harvane/base/texts.h"
#include "harvane/base/util.h"
#include "harvane/mainwindow/mainwindow.h"
#include "harvane/mainwindow/systemtrayicon.h"

namespace harvane {

namespace {

constexpr int kBalloonMs = 10000;

} // namespace

UnsupportedDeviceWorker::UnsupportedDeviceWorker(QObject* parent)
    : QObject(parent)
{}

void UnsupportedDeviceWorker::schedule()
{
    QellUtil::log(u"schedule_"_qs);
    const QMutexLocker locker(&m_mutex);
    if (m_scheduled)
        return;
    m_scheduled = true;
    connect(&m_timer, &QTimer::timeout, this, &UnsupportedDeviceWorker::onTimerTimeOut,
            Qt::UniqueConnection);
    m_timer.start(kRetryMs);
}

bool UnsupportedDeviceWorker::forceWebUpdateCheck()
{
    auto* application = qobject_cast<QellApplication*>(QCoreApplication::instance());
    if (!application || !application->updateHandler)
        return false;
    application->checkUpdate();
    return true;
}

void UnsupportedDeviceWorker::onTimerTimeOut()
{
    QellUtil::log(u"TO"_qs);
    m_timer.stop();
    disconnect(&m_timer, &QTimer::timeout, this, &UnsupportedDeviceWorker::onTimerTimeOut);
    const bool forced = forceWebUpdateCheck();
    {
        // The flag must be cleared before schedule() is called, which would otherwise return at
        // once and end the retries. The inner block releases the mutex first: it is not recursive,
        // and schedule() locks it again.
        const QMutexLocker locker(&m_mutex);
        m_scheduled = false;
    }
    if (!forced)
        schedule();
}

void UnsupportedDeviceWorker::showTrayBubble(bool withHint)
{
    QellMainWindow* window = QellUtil::mainWindow();
    QellSystemTrayIcon* tray = window ? window->systemTray() : nullptr;
    if (QellUtil::unsupportedPhoneCount() == 0 || !tray)
        return;
    QString message = textUnsupportedDevice();
    if (withHint) {
        message += u' ' + textClickToProceed();
        // Dropping the old connection keeps one click from being handled once for every balloon
        // shown so far.
        disconnect(tray, &QellSystemTrayIcon::sigMessageClicked, this,
                   &UnsupportedDeviceWorker::onTrayBubbleClicked);
        connect(tray, &QellSystemTrayIcon::sigMessageClicked, this,
                &UnsupportedDeviceWorker::onTrayBubbleClicked);
    }
    tray->invoker = this;
    tray->showMessage(productTitle(), message, QSystemTrayIcon::Information, kBalloonMs);
}

void UnsupportedDeviceWorker::onTrayBubbleClicked(const QObject* invoker)
{
    // The tray icon reports clicks on every owner's balloons, so those of others are ignored.
    if (invoker != this)
        return;
    if (!forceWebUpdateCheck())
        schedule();
}

} // namespace harvane
