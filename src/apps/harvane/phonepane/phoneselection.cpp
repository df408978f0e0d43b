// The phone pane's choice of phone: the message wiring, the published serial, the wrong USB mode
// and the gauges; renaming a phone, installing its support software and starting the image
// importer for it.

#include "harvane/phonepane/phoneselector.h"

#include "harvane/base/util.h"
#include "harvane/base/xml.h"
#include "harvane/devices/devicemanagement.h"
#include "harvane/devices/supportmanager.h"
#include "harvane/dialogs/busy/busybar.h"
#include "harvane/mainwindow/mainwindow.h"
#include "harvane/mainwindow/systemtrayicon.h"
#include "harvane/messagepane/messagepane.h"
#include "platform/filenames.h"
#include "platform/folders.h"
#include "styleapi/qell.h"

#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>

namespace harvane {

namespace {

constexpr char kNormalMode[] = "harvane";
constexpr char kWrongMode[] = "wrong";
constexpr char kImporterProgram[] = "Glimmet.exe";
constexpr char kImporterVersion[] = "1.0";

QellMessagePane* messagePane()
{
    QellMainWindow* window = QellUtil::mainWindow();
    return window ? window->messagePane() : nullptr;
}

void restyle(QWidget* widget)
{
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}

} // namespace

void QellPhoneSelector::disconnectMessages(QellDevice* device)
{
    disconnect(device, &QellDevice::updateMessages, this, &QellPhoneSelector::doMessagesUpdated);
    disconnect(this, &QellPhoneSelector::Sig_updateMessages, device, &QellDevice::doUpdateMessages);
    disconnect(this, &QellPhoneSelector::Sig_messageAction, device, &QellDevice::doMessageAction);
}

void QellPhoneSelector::connectMessages(QellDevice* device)
{
    connect(device, &QellDevice::updateMessages, this, &QellPhoneSelector::doMessagesUpdated);
    connect(this, &QellPhoneSelector::Sig_updateMessages, device, &QellDevice::doUpdateMessages);
    connect(this, &QellPhoneSelector::Sig_messageAction, device, &QellDevice::doMessageAction);
}

void QellPhoneSelector::showNormalDropArea()
{
    if (dragdropFrame->property("mode").toString().startsWith(QLatin1String(kNormalMode)))
        return;
    dragdropFrame->setProperty("mode", tr(kNormalMode, "Do not translate."));
    dragdropLabel->setProperty("mode", tr(kNormalMode, "Do not translate."));
    dragdropLabel->setText(m_strDropLabelText);
    dragdropLabel->setToolTip(tr("[You can drag and drop files here.]"));
    QPalette palette = dragdropLabel->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::WindowText, QColor(255, 255, 255, 255));
    dragdropLabel->setPalette(palette);
    dragdropButton->show();
}

void QellPhoneSelector::showWrongModeDropArea()
{
    if (dragdropFrame->property("mode").toString().startsWith(QLatin1String(kWrongMode)))
        return;
    dragdropFrame->setProperty("mode", tr(kWrongMode, "Do not translate."));
    dragdropLabel->setProperty("mode", tr(kWrongMode, "Do not translate."));
    dragdropLabel->setText(tr("Connected in non-compatible mode"));
    dragdropLabel->setToolTip(tr("Select Harvane or Default-mode from your phone"));
    dragdropButton->hide();
}

void QellPhoneSelector::mobileSelectionChanged(int index)
{
    if (m_pDeviceManagement && !m_strCurrentSerial.isEmpty()) {
        if (const QPointer<QellDevice> previous =
                m_pDeviceManagement->getDevice(m_strCurrentSerial))
            disconnectMessages(previous);
    }
    if (QellMessagePane* pane = messagePane())
        pane->doClearSMS();
    m_phoneState.setMessagePaneNotice(false);

    const QVariantList data = index >= 0 ? phoneSelector->itemData(index).toList() : QVariantList();
    const QString serial = index >= 0 ? data.value(0).toString() : QString();
    m_strCurrentSerial = serial;
    m_strWrongModePid.clear();
    if (QellMessagePane* pane = messagePane())
        pane->setNoPhone(serial.isEmpty());
    if (serial.isEmpty() && index != -1)
        m_strWrongModePid = data.value(data.size() - 1).toString();
    writeSelectedPhone(serial);
    if (!serial.isEmpty())
        showNormalDropArea();

    const QList<QPointer<QellDevice>> devices =
        m_pDeviceManagement ? m_pDeviceManagement->devices() : QList<QPointer<QellDevice>>();
    if (devices.isEmpty())
        m_phoneState.setSelectedPhoneIsTk83(false);
    bool wrongMode = false;
    for (const QPointer<QellDevice>& device : devices) {
        if (device && device->serialNumber() == serial)
            wrongMode |= selectPhone(device);
    }
    for (QWidget* widget :
         {static_cast<QWidget*>(dragdropFrame), static_cast<QWidget*>(dragdropLabel)})
        restyle(widget);
    emit Sig_mobileWrongMode(wrongMode, m_strWrongModePid);

    const QPointer<QellDevice> phone =
        m_pDeviceManagement ? m_pDeviceManagement->getDevice(m_strCurrentSerial) : nullptr;
    if (!phone) {
        if (m_pDeviceManagement)
            m_pDeviceManagement->refreshDevices();
        return;
    }
    showGauges(*phone, wrongMode);
}

bool QellPhoneSelector::selectPhone(QellDevice* device)
{
    emit Sig_mobileNeedsSupport(false);
    const bool switchable = m_bUsbPersonalityAvailable;
    const bool wrongMode = device->isInWrongUsbMode();
    if (wrongMode && switchable)
        m_phoneState.setMessagePaneNotice(true);
    emit Sig_mobileChanged(device->serialNumber(), false);
    connectMessages(device);
    if (device->messages())
        emit device->updateMessages(device->serialNumber(),
                                    const_cast<QellMessageList*>(device->messages()));
    if (wrongMode && !switchable && device->serialNumber().trimmed().isEmpty())
        showWrongModeDropArea();
    if (!m_dropAreaEnabled.contains(m_strCurrentSerial))
        m_dropAreaEnabled.insert(m_strCurrentSerial, false);
    dragdropFrame->setVisible(m_dropAreaEnabled.value(m_strCurrentSerial));
    phoneSelector->setToolTip(device->friendlyName());
    m_phoneImage = device->icon();
    m_bHasPhoneImage = !m_phoneImage.isNull();
    m_phoneState.setSelectedPhoneIsTk83(device->isTk83Model());
    return wrongMode;
}

void QellPhoneSelector::showGauges(const QellDevice& phone, bool wrongMode)
{
    if (wrongMode || m_strCurrentSerial.isEmpty()) {
        for (QWidget* widget :
             std::initializer_list<QWidget*>{memoryProgress, batteryProgress, memoryLabel,
                                             batteryLabel, batteryFrame, memoryFrame})
            widget->hide();
        return;
    }
    memoryProgress->hide();
    memoryLabel->hide();
    memoryFrame->hide();
    const bool battery = phone.isBatteryInfoAvailable();
    if (battery) {
        batteryLabel->setProperty(qell::kThemeRole,
                                  tr("phoneSelector.batteryIcon", "Do not translate."));
        batteryLabel->style()->polish(batteryLabel);
    }
    batteryFrame->setVisible(battery);
    batteryLabel->setVisible(battery);
    batteryProgress->setVisible(battery);
    QellMainWindow* window = QellUtil::mainWindow();
    if (window && window->isVisible()) {
        updateMobileMemory();
        if (battery)
            updateMobileBattery();
    }
    repaint();
}

void QellPhoneSelector::comboBoxItemChanged(int index, const QString& strOldName,
                                            const QString& strNewName)
{
    if (index < 0 || index >= phoneSelector->count())
        return;
    const QString serial = phoneSelector->itemData(index).toList().value(0).toString();
    if (!m_pDeviceManagement) {
        undoRename(index, strOldName);
        return;
    }
    // The phone is asked on device management's worker; the edit stays until it answers.
    QPointer<QellPhoneComboBox> box = phoneSelector;
    m_pDeviceManagement->renameFriendlyNameInWorker(
        serial, strNewName, this, [this, box, index, serial, strOldName](DWORD result) {
            if (result == 0 || !box || index >= box->count())
                return;
            if (box->itemData(index).toList().value(0).toString() == serial)
                undoRename(index, strOldName);
        });
}

void QellPhoneSelector::undoRename(int index, const QString& oldName)
{
    phoneSelector->setItemText(index, oldName);
    phoneSelector->setToolTip(oldName);
    phoneSelector->setItemData(index, oldName, Qt::ToolTipRole);
}

void QellPhoneSelector::installHarvaneSupport(bool)
{
    installHarvaneSupport();
}

void QellPhoneSelector::installHarvaneSupport()
{
    const QVariantList data = phoneSelector->currentData().toList();
    if (data.isEmpty())
        return;
    m_bSupportInstallRunning = true;
    const QString serial = data.first().toString();
    const QPointer<QellDevice> phone =
        m_pDeviceManagement ? m_pDeviceManagement->getDevice(serial) : nullptr;
    if (phone && isVisible()) {
        refreshMemoryValuesInWorker(serial);
        if (QellMainWindow* window = QellUtil::mainWindow()) {
            if (QAction* action = window->reinstallSupportAction())
                action->setEnabled(false);
            if (QellSystemTrayIcon* tray = window->systemTray())
                tray->setContextMenu(nullptr);
        }
        QellSupportManager* manager = m_pSupportManager.get();
        disconnect(manager, &QellSupportManager::Sig_showBusyDialog, this,
                   &QellPhoneSelector::showBusyDialog);
        disconnect(manager, &QellSupportManager::Sig_FinishedInstallation, this,
                   &QellPhoneSelector::finishedSupportInstallation);
        connect(manager, &QellSupportManager::Sig_showBusyDialog, this,
                &QellPhoneSelector::showBusyDialog);
        connect(manager, &QellSupportManager::Sig_FinishedInstallation, this,
                &QellPhoneSelector::finishedSupportInstallation);
        manager->installSupport(serial);
    }
    m_bSupportInstallRunning = false;
}

void QellPhoneSelector::refreshMemoryValuesInWorker(const QString& serial)
{
    const QPointer<QellDevice> phone = m_pDeviceManagement->getDevice(serial);
    const QString name = phone ? phone->friendlyName() : QString();
    const QString model = phone ? phone->model() : QString();
    const QString manufacturer = m_strManufacturer;
    m_pDeviceManagement->inWorker(
        this,
        [serial, name, model, manufacturer] {
            QellDevice worker(serial, name, model, manufacturer);
            return worker.refreshMemoryValues();
        },
        [](phone::Code) {});
}

void QellPhoneSelector::showBusyDialog()
{
    if (m_busyDialog)
        return;
    m_busyDialog = new QellBusyBar(parentWidget());
    m_busyDialog->setActionText(tr("Installing..."));
    m_busyDialog->setInfoText(tr("Accept all possible installation requests on your device."));
    const QMetaObject::Connection cancel =
        connect(m_busyDialog, &QellBusyBar::Sig_CancelClicked, m_pSupportManager.get(),
                &QellSupportManager::cancel);
    QPointer<QellBusyBar> dialog = m_busyDialog;
    dialog->exec();
    disconnect(cancel);
}

void QellPhoneSelector::finishedSupportInstallation(QString imei, bool success)
{
    m_supportInstalled.insert(imei, success);
}

void QellPhoneSelector::closeBusyDialog(QellPhoneSelector* pane)
{
    QellMainWindow* window = QellUtil::mainWindow();
    if (window && window->systemTray())
        window->systemTray()->setContextMenu(window->trayMenu());
    if (pane && pane->m_busyDialog) {
        delete pane->m_busyDialog;
        pane->m_busyDialog = nullptr;
    }
}

void QellPhoneSelector::autoStartImageImporter(const QString& serial)
{
    QString folder = platform::knownFolder(platform::Folder::AppData);
    if (folder.isEmpty())
        return;
    if (m_strManufacturer.isEmpty())
        m_strManufacturer = QellUtil::uiManufacturer();
    // The serial comes from the phone: it names one folder and nothing above it.
    folder += u'/' + platform::safeLastComponent(m_strManufacturer) + u"/Glimmet/"_qs
              + platform::safeLastComponent(serial) + u"/Settings.xml"_qs;
    QDomDocument document;
    if (!QellXml::load(&document, folder))
        return;
    const QStringList versions =
        QellXml::attributeValues(&document, u"UISettings"_qs, u"Version"_qs);
    const QStringList launches =
        QellXml::attributeValues(&document, u"GeneralSettings"_qs, u"AutoLaunch"_qs);
    if (versions.size() != 1
        || versions.first().compare(QLatin1String(kImporterVersion), Qt::CaseInsensitive) != 0)
        return;
    if (launches.size() != 1 || launches.first().compare(u"1"_qs, Qt::CaseInsensitive) != 0)
        return;
    const QString path = QellUtil::applicationPath();
    if (!path.isEmpty())
        startProcess(this, path + QLatin1String(kImporterProgram));
}

} // namespace harvane
