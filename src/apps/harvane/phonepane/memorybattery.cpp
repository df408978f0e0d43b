// The phone pane's memory and battery gauges.

#include "harvane/phonepane/phoneselector.h"

#include "harvane/base/constants.h"
#include "harvane/base/settings.h"
#include "harvane/base/util.h"
#include "harvane/devices/devicemanagement.h"
#include "harvane/dialogs/busy/busybar.h"
#include "harvane/mainwindow/mainwindow.h"
#include "harvane/phonepane/memorylevelcheckerthread.h"
#include "styleapi/qell.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QStyle>

namespace harvane {

namespace {

// How long a refresh waits when it finds the previous measurement still running.
constexpr int kMemoryRetryMs = 30000;
constexpr int kChargingStepMs = 500;
// Together with kFull this makes the charging bar run 10, 20 and so on to 100, then start at 10
// again.
constexpr int kChargingStep = 10;
constexpr int kFull = 100;
constexpr quint32 kOnBattery = 1;

// A widget that is already polished does not pick up a changed dynamic property. Dropping and
// applying the style again makes the theme's rules match the new role.
void repolish(QWidget* widget)
{
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}

} // namespace

// Looks up the device by the serial, which is the first element of the current entry's data. If no
// device has that serial the first one is returned, so a caller can't assume that the result is
// the selected phone. Null means no device management, no devices or no current entry.
QPointer<QellDevice> QellPhoneSelector::currentPhone() const
{
    if (!m_pDeviceManagement)
        return nullptr;
    const QList<QPointer<QellDevice>> devices = m_pDeviceManagement->devices();
    const QVariant data = phoneSelector->currentData();
    if (devices.isEmpty() || !data.isValid())
        return nullptr;
    const QString serial = data.toList().value(0).toString();
    for (const QPointer<QellDevice>& device : devices)
        if (device && device->serialNumber() == serial)
            return device;
    return devices.first();
}

void QellPhoneSelector::updateMobileMemory()
{
    // The busy box of a support installation stands for it until its outcome is told.
    if (!installingSupport())
        delete m_busyDialog;
    if (m_strCurrentSerial.isEmpty())
        return;
    if (m_pMemoryThread && m_pMemoryThread->isRunning()) {
        // A retry that is already waiting is left alone. Calls at 0 s and 20 s give one retry at
        // 30 s, where a restart would push it to 50 s.
        if (!m_pMemoryTimer->isActive())
            m_pMemoryTimer->start(kMemoryRetryMs);
        return;
    }
    m_pMemoryTimer->stop();
    const QPointer<QellDevice> phone = currentPhone();
    if (!phone)
        return;
    // The old thread has ended by now, as a running one returned above. This matters because
    // deleting a QThread that still runs aborts the program.
    if (m_pMemoryThread) {
        disconnect(m_pMemoryThread, &MemoryLevelCheckerThread::Sig_memValues, this,
                   &QellPhoneSelector::doMemoryValues);
        m_pMemoryThread->quit();
        delete m_pMemoryThread;
        m_pMemoryThread = nullptr;
    }
    m_pMemoryThread = new MemoryLevelCheckerThread(this);
    // Must come before the start, because the thread reads these values without a lock.
    m_pMemoryThread->setParameters(
        m_strCurrentSerial,
        tr("<TR><TD>Total memory <TD ALIGN='right'>%1 MB",
           "Argument 1 is megabytes. Keep the formatting characters."),
        tr("<TR><TD>Total free memory <TD ALIGN='right'>%1 MB",
           "Argument 1 is megabytes. Keep the formatting characters."),
        tr("<TR><TD>%1 (%2) <TD ALIGN='right'>%3 MB",
           "Argument 1 is a drive, 2 its memory type, 3 megabytes. Keep the formatting "
           "characters."),
        tr("<TR><TD>Phone memory (%1) <TD ALIGN='right'>%2 MB",
           "Argument 1 is a folder of the phone, 2 megabytes. Keep the formatting characters."),
        tr("<TR><TD>Memory card (%1) <TD ALIGN='right'>%2 MB",
           "Argument 1 is a folder of the phone, 2 megabytes. Keep the formatting characters."),
        tr("<TR><TD>Free memory <TD ALIGN='right'>%1 MB",
           "Argument 1 is megabytes. Keep the formatting characters."),
        phone->isTk83Model());
    connect(m_pMemoryThread, &MemoryLevelCheckerThread::Sig_memValues, this,
            &QellPhoneSelector::doMemoryValues);
    m_pMemoryThread->start(QThread::InheritPriority);
}

// Called through the event loop after the worker thread has emitted, so the selection may have
// changed meanwhile. A report for any serial but the current one is dropped.
void QellPhoneSelector::doMemoryValues(QString tootlip, double value, QString imei)
{
    if (m_strCurrentSerial.isEmpty() || m_strCurrentSerial != imei)
        return;
    memoryFrame->setProperty(qell::kThemeRole,
                             tr("phoneSelector.memoryFrame", "Do not translate."));
    repolish(memoryFrame);
    memoryFrame->show();
    memoryProgress->show();
    memoryLabel->show();
    memoryProgress->setToolTip(tootlip);
    // The fraction is cut off, so 66.7 percent used shows as 66.
    memoryProgress->setValue(int(value));
    repaint();
    // The support check of the selected phone starts only here, once its memory report has
    // arrived.
    if (m_pDeviceManagement) {
        if (const QPointer<QellDevice> phone = m_pDeviceManagement->getDevice(m_strCurrentSerial))
            phone->doStartSupportChecking();
    }
}

// Measures only while both the main window and the pane are visible. The F5 refresh takes the same
// way and so also does nothing when they are hidden.
void QellPhoneSelector::doMemoryTimer()
{
    QellMainWindow* window = QellUtil::mainWindow();
    if (window && window->isVisible() && isVisible())
        updateMobileMemory();
}

void QellPhoneSelector::handleF5Refresh()
{
    doMemoryTimer();
}

void QellPhoneSelector::updateMobileBattery()
{
    const QPointer<QellDevice> phone = currentPhone();
    if (!phone)
        return;
    if (!phone->isBatteryInfoAvailable()) {
        batteryFrame->hide();
        batteryProgress->hide();
        batteryLabel->hide();
        return;
    }
    batteryLabel->setProperty(qell::kThemeRole,
                              tr("phoneSelector.batteryIcon", "Do not translate."));
    repolish(batteryLabel);
    batteryFrame->show();
    batteryProgress->show();
    batteryLabel->show();
    // On battery the animation stops and the bar holds the real level. Every other power status
    // counts as charging and runs the timer.
    if (phone->powerStatus() == kOnBattery) {
        m_pBatteryTimer->stop();
        batteryProgress->setValue(int(phone->batteryLevel()));
        batteryProgress->setToolTip(tr("Battery level %1%", "Argument 1 is a percentage number.")
                                        .arg(phone->batteryLevel()));
        return;
    }
    m_pBatteryTimer->start(kChargingStepMs);
    batteryProgress->setToolTip(tr("Charging"));
}

// One step of the charging display. With NotifyBattery at 0, unset or without settings, the
// animation stops itself and the bar shows the real level instead.
void QellPhoneSelector::dobatteryCharging()
{
    QellSettings* settings = QellUtil::settings();
    const int notify =
        settings ? settings->values(QLatin1String(kNotifications), u"NotifyBattery"_qs).toInt() : 0;
    if (notify <= 0) {
        m_pBatteryTimer->stop();
        if (const QPointer<QellDevice> phone = currentPhone()) {
            batteryProgress->setValue(int(phone->batteryLevel()));
            repaint();
        }
        return;
    }
    // Goes on from whatever the bar shows: 75 becomes 85, then 95, then 105 is over 100 and wraps
    // to 10.
    int value = batteryProgress->value() + kChargingStep;
    if (value > kFull)
        value = kChargingStep;
    batteryProgress->setValue(value);
    repaint();
}

} // namespace harvane
