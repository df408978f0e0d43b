// The phone pane's reaction to phones that come, change and go: the combo box, the tray icon and
// its balloons, the usage statistics, the folder settings of a new phone and the memory card's
// folders.

#include "harvane/mainwindow/phonepanequery.h"
#include "harvane/phonepane/phoneselector.h"

#include "harvane/base/constants.h"
#include "harvane/base/settings.h"
#include "harvane/base/statistics.h"
#include "harvane/base/texts.h"
#include "harvane/base/util.h"
#include "harvane/devices/devicemanagement.h"
#include "harvane/mainwindow/mainwindow.h"
#include "harvane/mainwindow/systemtrayicon.h"
#include "harvane/widgets/wordwrapbutton.h"
#include "phone/api/codes.h"
#include "phone/info/confserverclient.h"
#include "styleapi/qell.h"

#include <QAbstractItemView>
#include <QDateTime>
#include <QLabel>
#include <QMutex>
#include <QProgressBar>
#include <QPushButton>

namespace harvane {

namespace {

constexpr int kBalloonMs = 10000;
constexpr int kEntryHeight = 20;
constexpr char kConnectEvent[] = "DeviceConnect";
constexpr char kDisconnectEvent[] = "DeviceDisconnect";
constexpr char kHideDragdropText[] = "HideDragdropText";
constexpr char kImeiSection[] = "Imei_";
constexpr char kDebugSection[] = "DEBUG_";
constexpr char kMemoryCardType[] = "MMC";
constexpr char kSecondPhoneMemoryType[] = "DEV2";
constexpr char kStockFolder[] = "stock";

struct MediaNames
{
    quint32 media;
    struct
    {
        const char* source;
        const char* comment;
    } displayName;
    const char* statisticsName;
};

constexpr MediaNames kMediaNames[] = {
    {QellPhoneSelector::Usb,
     QT_TRANSLATE_NOOP3("harvane::QellPhoneSelector", "[USB]", "Media type name."), "USB"},
    {QellPhoneSelector::SerialCable,
     QT_TRANSLATE_NOOP3("harvane::QellPhoneSelector", "[Serial Cable]", "Media type name."),
     "Serial Cable"},
    {QellPhoneSelector::IrDA,
     QT_TRANSLATE_NOOP3("harvane::QellPhoneSelector", "[IrDA]", "Media type name."), "IrDA"},
    {QellPhoneSelector::Bluetooth,
     QT_TRANSLATE_NOOP3("harvane::QellPhoneSelector", "[Bluetooth]", "Media type name."),
     "Bluetooth"},
};

const MediaNames* namesOf(quint32 media)
{
    for (const MediaNames& names : kMediaNames)
        if (names.media == media)
            return &names;
    return nullptr;
}

/// A launcher-wide count of events, whose ids are its prefix and the count from 0.
struct EventCounter
{
    QMutex mutex;
    qint32 count = -1;

    QString nextId(const char* prefix)
    {
        QMutexLocker locker(&mutex);
        ++count;
        return QLatin1String(prefix) + QString::number(count);
    }
};

EventCounter connectCount;
EventCounter disconnectCount;

QString timeStamp()
{
    const QDateTime now = QDateTime::currentDateTime();
    return now.toString(u"yyyy.MM.dd"_qs) + u' ' + now.toString(u"hh:mm:ss"_qs);
}

void storeEvent(const char* event, const QString& id, const QList<QPair<QString, QString>>& values)
{
    QList<pormica_value> stored;
    for (const auto& [name, value] : values)
        stored.append({name, value, u"string"_qs, id});
    QellStatistics statistics;
    statistics.storeValuesAsync(QLatin1String(event), id, stored);
}

QellSettings* settings()
{
    return QellUtil::settings();
}

QString setting(const QString& section, const char* key)
{
    QellSettings* file = settings();
    return file ? file->values(section, QLatin1String(key)) : QString();
}

QString phoneSection(const QString& serial)
{
    return QLatin1String(kImeiSection) + serial;
}

QellSystemTrayIcon* trayIcon()
{
    QellMainWindow* window = QellUtil::mainWindow();
    return window ? window->systemTray() : nullptr;
}

/// The four folder settings of a phone, in the order of their keys.
const char* const kLocationKeys[] = {kMusicLocation, kVideoLocation, kApplicationLocation,
                                     kFileLocation};

QStringList readLocations(const QString& serial)
{
    QStringList locations;
    for (const char* key : kLocationKeys)
        locations.append(setting(phoneSection(serial), key));
    return locations;
}

/// The folder for applications that the phone names, trying its properties in turn and then
/// the configuration server's folder for the model. Asks the phone.
QString applicationFolder(const QellDeviceManagement::PropertyReader& property,
                          const QString& serial, const QString& model, const QString& manufacturer)
{
    QString folder = property(serial, u"Installs"_qs);
    if (folder.isEmpty())
        folder = property(serial, u"Applications"_qs);
    if (folder.isEmpty()) {
        const phone::CConfServerClient client(manufacturer);
        folder = client.getValue(u"JavaAppFolder"_qs, model);
        if (!folder.isEmpty())
            folder.prepend(u'\\');
    }
    return folder;
}

} // namespace

quint32 QellPhoneSelector::bestMedia(const QList<QellConnectionInfo>& connections)
{
    quint32 best = 0;
    for (const QellConnectionInfo& connection : connections)
        best = std::max<quint32>(best, connection.media);
    return best;
}

QString QellPhoneSelector::mediaName(quint32 media)
{
    const MediaNames* names = namesOf(media);
    return names ? tr(names->displayName.source, names->displayName.comment) : QString();
}

QString QellPhoneSelector::mediaStatisticsName(quint32 media)
{
    const MediaNames* names = namesOf(media);
    return names ? QLatin1String(names->statisticsName) : QString();
}

QString QellPhoneSelector::labelOf(const QellDevice& device, bool onlyWithOneConnection)
{
    const QString name = device.friendlyName();
    const QList<QellConnectionInfo> connections = device.connections();
    if (!name.isEmpty() || connections.isEmpty()
        || (onlyWithOneConnection && connections.size() != 1))
        return name;
    return connections.first().deviceName;
}

void QellPhoneSelector::showBalloon(const QString& text)
{
    QellSystemTrayIcon* tray = trayIcon();
    if (!tray)
        return;
    tray->invoker = this;
    tray->showMessage(
        tr("[%1 Harvane]", "Argument 1 is the UI manufacturer name.").arg(m_strManufacturer), text,
        QSystemTrayIcon::Information, kBalloonMs);
}

void QellPhoneSelector::setTrayIcon(QStyle::StandardPixmap picture)
{
    if (QellSystemTrayIcon* tray = trayIcon())
        tray->setIcon(QellUtil::standardPixmap(picture));
}

bool QellPhoneSelector::isUnswitchableWrongMode(const QellDevice& device) const
{
    return device.isInWrongUsbMode() && !m_bUsbPersonalityAvailable;
}

void QellPhoneSelector::whenUsbPersonalityKnown(std::function<void()> then)
{
    bool anyWrongMode = false;
    if (m_pDeviceManagement) {
        for (const QPointer<QellDevice>& device : m_pDeviceManagement->devices())
            anyWrongMode = anyWrongMode || (device && device->isInWrongUsbMode());
    }
    if (!anyWrongMode) {
        then();
        return;
    }
    // The phone is asked on device management's worker; the answer is kept for the tray's
    // texts until the next one.
    m_pDeviceManagement->inWorker(
        this, [] { return QellDevice::usbPersonalityAvailable(); },
        [this, then = std::move(then)](bool available) {
            const bool changed = available != m_bUsbPersonalityAvailable;
            m_bUsbPersonalityAvailable = available;
            // The selection was made with the earlier answer.
            if (changed && phoneSelector->currentIndex() >= 0)
                mobileSelectionChanged(phoneSelector->currentIndex());
            then();
        });
}

void QellPhoneSelector::mobileConnected(QPointer<QellDevice> device)
{
    if (!device)
        return;
    if (!device->isListed()) {
        updateTrayToolTip();
        if (QellMainWindow* window = QellUtil::mainWindow())
            window->startUnsupportedPhoneConnectedCheck(0);
        return;
    }
    const QString label = labelOf(*device, false);
    const QString serial = device->serialNumber();
    if (!m_dropAreaEnabled.contains(serial))
        m_dropAreaEnabled.insert(serial, !device->isTk83Model());

    QString mediaText;
    const quint32 media = bestMedia(device->connections());
    if (media != 0) {
        const QString id = connectCount.nextId("dc");
        storeEvent(kConnectEvent, id,
                   {{u"IMEI"_qs, serial},
                    {u"TimeStamp"_qs, timeStamp()},
                    {u"ConnectionType"_qs, mediaStatisticsName(media)}});
        mediaText = setPhoneEntry(media, label, serial, false,
                                  serial.isEmpty() ? device->usbProductId() : QString());
        const QPointer<QellDevice> listed =
            m_pDeviceManagement ? m_pDeviceManagement->getDevice(serial) : nullptr;
        if (!listed || listed->serialNumber() != serial)
            return;
        if (phoneSelector->view()->isVisible()) {
            phoneSelector->hidePopup();
            phoneSelector->showPopup();
        }
        if (!serial.isEmpty()) {
            if (setting(phoneSection(serial), kMusicLocation).isEmpty())
                writeFolderDefaults(*listed);
            autoStartImageImporter(serial);
        }
    }

    connectMobileButton->hide();
    m_bPhoneShown = true;
    phoneSelector->setEnabled(true);
    if (setting(QLatin1String(kDragdrop), kHideDragdropText).toInt() == 0
        && serial == m_strCurrentSerial && m_dropAreaEnabled.value(serial))
        dragdropFrame->show();
    if (!device)
        return;

    whenUsbPersonalityKnown([this, device, label, mediaText] {
        if (device && isUnswitchableWrongMode(*device)) {
            showBalloon(tr("[\n%1 connected in a non-compatible USB-mode]").arg(label).mid(1));
            setTrayIcon(qell::SP_TrayUnsupported);
        } else {
            showBalloon(tr("[%1 connected via %2]").arg(label, mediaText));
            setTrayIcon(qell::SP_TrayConnected);
        }
        updateTrayToolTip();
        repaint();
    });
}

void QellPhoneSelector::writeFolderDefaults(const QellDevice& device)
{
    const QString serial = device.serialNumber();
    const QStringList stored = readLocations(serial);
    if (!m_pDeviceManagement) {
        writePhoneSection(serial, stored);
        return;
    }
    const QellDeviceManagement::PropertyReader property = m_pDeviceManagement->propertyReader();
    const QString model = device.model();
    const QString manufacturer = m_strManufacturer;
    m_pDeviceManagement->inWorker(
        this,
        [property, serial, model, manufacturer, stored] {
            QStringList locations = stored;
            const QString properties[] = {u"Music"_qs, u"Videos"_qs, QString(), u"Default"_qs};
            for (int i = 0; i < locations.size(); ++i) {
                if (locations.at(i).contains(u':'))
                    continue;
                if (i == 2) {
                    if (!locations.at(i).contains(QLatin1String(kStockFolder)))
                        locations[i] = applicationFolder(property, serial, model, manufacturer);
                    continue;
                }
                locations[i] = property(serial, properties[i]);
            }
            return locations;
        },
        [this, serial](const QStringList& locations) { writePhoneSection(serial, locations); });
}

void QellPhoneSelector::updatePhoneLocations()
{
    if (!m_pDeviceManagement)
        return;
    for (const QPointer<QellDevice>& device : m_pDeviceManagement->devices())
        if (device && !device->serialNumber().isEmpty())
            writeFolderDefaults(*device);
}

void QellPhoneSelector::writePhoneSection(const QString& serial, const QStringList& locations)
{
    QellSettings* file = settings();
    if (!file)
        return;
    QStringList keys;
    for (const char* key : kLocationKeys)
        keys.append(QLatin1String(key));
    file->addPhoneSection(phoneSection(serial), keys, locations);
    file->saveSettings();
}

void QellPhoneSelector::mobileDisconnected(QPointer<QellDevice> device)
{
    if (!device)
        return;
    const QString serial = device->serialNumber();
    m_supportInstalled.remove(serial);
    QellMainWindow* window = QellUtil::mainWindow();
    if (!window)
        return;

    const int index = entryIndex(serial, serial.isEmpty() ? device->usbProductId() : QString());
    if (index >= 0) {
        const QList<QellConnectionInfo> connections = device->connections();
        const QString mediaText =
            connections.isEmpty() ? QString() : mediaName(connections.first().media);
        const QString id = disconnectCount.nextId("dd");
        storeEvent(kDisconnectEvent, id, {{u"IMEI"_qs, serial}, {u"TimeStamp"_qs, timeStamp()}});
        showBalloon(tr("[%1 disconnected via %2]").arg(labelOf(*device, false), mediaText));
        updateTrayToolTip();
        phoneSelector->removeItem(index);
        const int height = phoneSelector->count() * kEntryHeight;
        phoneSelector->view()->setMinimumHeight(height);
        phoneSelector->view()->setMaximumHeight(height);
        if (phoneSelector->view()->isVisible()) {
            phoneSelector->hidePopup();
            phoneSelector->showPopup();
        }
    }
    if (phoneSelector->count() == 0)
        showNoPhone();
    repaint();

    if (m_pDeviceManagement) {
        setTrayIcon(trayPictureFor(m_pDeviceManagement->devices(), true));
        if (QellSystemTrayIcon* tray = trayIcon())
            tray->show();
        updateMobileMemory();
        updateMobileBattery();
    }
    updateTrayToolTip();
    closeBusyDialog(this);
    emit Sig_notifyPhoneDisconnecred(serial);
}

void QellPhoneSelector::showNoPhone()
{
    m_bHasPhoneImage = false;
    m_bPhoneShown = false;
    connectMobileButton->show();
    dragdropFrame->hide();
    phoneSelector->setEnabled(false);
    setTrayIcon(qell::SP_TrayDisconnected);
    phoneSelector->setToolTip(QString());
    emit Sig_mobileNeedsSupport(false);
    emit Sig_mobileChanged(QString(), false);
    for (QWidget* widget : std::initializer_list<QWidget*>{
             memoryProgress, batteryProgress, memoryLabel, batteryLabel, memoryFrame, batteryFrame})
        widget->hide();
}

QStyle::StandardPixmap QellPhoneSelector::trayPictureFor(const QList<QPointer<QellDevice>>& devices,
                                                         bool unsupportedGiveNoPhone) const
{
    int phones = 0;
    int unsupported = 0;
    int unswitchable = 0;
    for (const QPointer<QellDevice>& device : devices) {
        if (!device)
            continue;
        ++phones;
        unsupported += device->isListed() ? 0 : 1;
        unswitchable += isUnswitchableWrongMode(*device) ? 1 : 0;
    }
    QStyle::StandardPixmap picture =
        phones > 0 ? qell::SP_TrayConnected : qell::SP_TrayDisconnected;
    if (phones == 1 && unswitchable == 1)
        picture = qell::SP_TrayUnsupported;
    if (unsupportedGiveNoPhone && unsupported == phones)
        picture = qell::SP_TrayDisconnected;
    return picture;
}

void QellPhoneSelector::mobileListUpdated()
{
    if (!m_pDeviceManagement)
        return;
    phoneSelector->clear();
    const QList<QPointer<QellDevice>> devices = m_pDeviceManagement->devices();
    for (const QPointer<QellDevice>& device : devices)
        mobileConnected(device);

    whenUsbPersonalityKnown([this] {
        const QList<QPointer<QellDevice>> current = m_pDeviceManagement->devices();
        int phones = 0;
        int unsupported = 0;
        for (const QPointer<QellDevice>& device : current) {
            phones += device ? 1 : 0;
            unsupported += device && !device->isListed() ? 1 : 0;
        }
        const QStyle::StandardPixmap picture = trayPictureFor(current, false);
        if (picture == qell::SP_TrayUnsupported) {
            setTrayIcon(picture);
        } else if (phones > 0 && unsupported == phones) {
            setTrayIcon(qell::SP_TrayDisconnected);
            showBalloon(textUnsupportedDevice);
            updateTrayToolTip();
        } else {
            setTrayIcon(picture);
        }
        if (QellSystemTrayIcon* tray = trayIcon())
            tray->show();
    });
}

void QellPhoneSelector::mobileUpdated(QPointer<QellDevice> device, bool bAdded, bool bRenamed,
                                      quint32 media)
{
    if (!device)
        return;
    if (!device->isListed()) {
        updateTrayToolTip();
        return;
    }
    const QString serial = device->serialNumber();
    if (m_pDeviceManagement && !serial.isEmpty() && !bRenamed) {
        const int current = phoneSelector->currentIndex();
        for (const QPointer<QellDevice>& listed : m_pDeviceManagement->devices()) {
            if (!listed || listed->serialNumber() != serial)
                continue;
            const quint32 best = bestMedia(listed->connections());
            if (best == 0 || media == 0)
                continue;
            const QString label = labelOf(*listed, false);
            setPhoneEntry(best, label, serial, true, QString());
            showBalloon((bAdded ? tr("[%1 connected via %2]") : tr("[%1 disconnected via %2]"))
                            .arg(label, mediaName(media)));
        }
        phoneSelector->setCurrentIndex(current);
        updateTrayToolTip();
    }
    if (bRenamed) {
        updateTrayToolTip();
        for (int i = 0; i < phoneSelector->count(); ++i) {
            if (phoneSelector->itemData(i).toList().value(0).toString() != serial)
                continue;
            const QString name = device->friendlyName();
            phoneSelector->setItemText(i, name);
            phoneSelector->setItemData(i, name, Qt::ToolTipRole);
            if (i == phoneSelector->currentIndex())
                phoneSelector->setToolTip(name);
            break;
        }
        emit Sig_mobileRenamed(device);
    }
}

void QellPhoneSelector::updateTrayToolTip()
{
    unsupportedPhoneCount = 0;
    QString text =
        tr("[%1 Harvane]", "Argument 1 is the UI manufacturer name.").arg(m_strManufacturer);
    int unsupported = 0;
    const QList<QPointer<QellDevice>> devices =
        m_pDeviceManagement ? m_pDeviceManagement->devices() : QList<QPointer<QellDevice>>();
    for (const QPointer<QellDevice>& device : devices) {
        if (!device)
            continue;
        QString label = labelOf(*device, true);
        if (label.trimmed().size() == 1 && label.trimmed().contains(u'&'))
            label = u"&&&"_qs;
        QStringList mediaList;
        for (const QellConnectionInfo& connection : device->connections()) {
            const QString name = mediaName(connection.media);
            if (!mediaList.contains(name))
                mediaList.append(name);
        }
        if (!device->isListed()) {
            ++unsupported;
            text += u'\n'
                    + tr("%1 not supported. Use Kavrel Brolla Suite instead.",
                         "Shown in the tray when the phone is not supported.")
                          .arg(label);
        } else if (isUnswitchableWrongMode(*device)) {
            text += tr("[\n%1 connected in a non-compatible USB-mode]").arg(label);
        } else {
            text += tr("[\n%1 connected via %2]").arg(label, mediaList.join(u", "_qs));
        }
    }
    if (unsupported == 0)
        emit Sig_noUnsupportedDevicesConnected();
    unsupportedPhoneCount = unsupported;
    QellMainWindow* window = QellUtil::mainWindow();
    QellSystemTrayIcon* tray = trayIcon();
    if (window && tray) {
        tray->setToolTip(QellUtil::richTextOf(text));
        window->setWelcomeMessage();
    }
}

void QellPhoneSelector::prepareMemoryCardFolders(std::function<void()> then)
{
    QStringList serials;
    if (m_pDeviceManagement) {
        for (const QPointer<QellDevice>& device : m_pDeviceManagement->devices()) {
            if (!device || device->serialNumber().isEmpty()
                || m_pDeviceManagement->isDeviceSeen(device->serialNumber()))
                continue;
            const QString serial = device->serialNumber();
            const QString checked = setting(phoneSection(serial), kCheckedForMemoryCard);
            if (QellSettings* file = settings())
                file->setValue(phoneSection(serial), QLatin1String(kCheckedForMemoryCard),
                               u"true"_qs);
            if (checked.isEmpty() || checked.trimmed() == QLatin1String("false"))
                prepareMemoryCard(*device);
        }
        if (QellSettings* file = settings())
            file->saveSettings();
    }
    if (!then)
        return;
    if (m_pDeviceManagement)
        m_pDeviceManagement->inWorker(
            this, [] { return true; }, [then](bool) { then(); });
    else
        then();
}

void QellPhoneSelector::prepareMemoryCard(const QellDevice& device)
{
    struct Prepared
    {
        QList<QellRootFolder> roots;
        QString card;
        bool foldersMade = false;
        QStringList locations;
    };
    const QellDeviceManagement::PropertyReader property = m_pDeviceManagement->propertyReader();
    const QString serial = device.serialNumber();
    const QString name = device.friendlyName();
    const QString model = device.model();
    const QString manufacturer = m_strManufacturer;
    const QStringList stored = readLocations(serial);
    m_pDeviceManagement->inWorker(
        this,
        [property, serial, name, model, manufacturer, stored] {
            Prepared prepared;
            prepared.locations = stored;
            // A device of the worker's own, whose session belongs to this thread.
            QellDevice phone(serial, name, model, manufacturer);
            phone.rootFolders(&prepared.roots);
            bool secondPhoneMemory = false;
            for (const QellRootFolder& root : prepared.roots) {
                if (root.memoryType == QLatin1String(kMemoryCardType) && prepared.card.isEmpty())
                    prepared.card = root.name;
                secondPhoneMemory |= root.memoryType == QLatin1String(kSecondPhoneMemoryType);
            }
            if (secondPhoneMemory)
                prepared.card.clear();
            if (!prepared.card.isEmpty()) {
                prepared.foldersMade = true;
                for (const char* folder : {"Music", "Videos", "Installs", "Others"}) {
                    const phone::Code code =
                        phone.createFolder(prepared.card + u'\\', QLatin1String(folder));
                    prepared.foldersMade &=
                        code == phone::SARV_OK || code == phone::ESARV_FOLDER_ALREADY_EXIST;
                }
                if (prepared.foldersMade) {
                    const char* const cardFolders[] = {"\\Music\\", "\\Videos\\", "\\Installs\\",
                                                       "\\Others\\"};
                    for (int i = 0; i < prepared.locations.size(); ++i) {
                        if (!prepared.locations.at(i).startsWith(prepared.card))
                            prepared.locations[i] = prepared.card + QLatin1String(cardFolders[i]);
                    }
                }
                return prepared;
            }
            const QString properties[] = {u"Music"_qs, u"Videos"_qs, QString(), u"Default"_qs};
            for (int i = 0; i < prepared.locations.size(); ++i) {
                const QString location = prepared.locations.at(i);
                if (i == 2 && location.contains(QLatin1String(kStockFolder)))
                    continue;
                if (phone.pathExists(u"\\\\"_qs + location, false))
                    continue;
                prepared.locations[i] =
                    i == 2 ? applicationFolder(property, serial, model, manufacturer)
                           : property(serial, properties[i]);
            }
            return prepared;
        },
        [this, serial](const Prepared& prepared) {
            QellSettings* file = settings();
            if (!file)
                return;
            for (const QellRootFolder& root : prepared.roots)
                file->setValue(QLatin1String(kDebugSection) + serial, root.name, root.memoryType);
            for (int i = 0; i < prepared.locations.size(); ++i) {
                file->setValue(phoneSection(serial), QLatin1String(kLocationKeys[i]),
                               prepared.locations.at(i));
                file->saveSettings();
            }
            if (m_pDeviceManagement)
                m_pDeviceManagement->setDeviceSeen(serial, true);
        });
}

void QellPhoneSelector::doMessagesUpdated(QString imei, QVector<QellMessageData*>* messages)
{
    if (imei == m_strCurrentSerial)
        emit Sig_messagesUpdated(messages);
}

void QellPhoneSelector::doSwitchUSBMode()
{
    const QVariantList data = phoneSelector->currentData().toList();
    if (data.isEmpty() || !m_pDeviceManagement)
        return;
    m_pDeviceManagement->switchUsbModeInWorker(data.first().toString(), data.last().toString(),
                                               false, this, [](DWORD, bool) {});
}

void QellPhoneSelector::setProgressLabel(QString new_label)
{
    transferLabel->setText(new_label);
}

DWORD QellPhoneSelector::getDeviceType(QString imei)
{
    if (!m_pDeviceManagement)
        return 0xFFFFFFFF;
    return QellPhonePaneQuery::deviceType(imei);
}

QString QellPhoneSelector::selectedFriendlyName() const
{
    const QString serial = selectedSerial();
    if (serial.isEmpty() || !m_pDeviceManagement)
        return {};
    const QPointer<QellDevice> device = m_pDeviceManagement->getDevice(serial);
    return device ? device->friendlyName() : QString();
}

bool QellPhoneSelector::deviceState(const QString& serial) const
{
    const QPointer<QellDevice> device =
        m_pDeviceManagement ? m_pDeviceManagement->getDevice(serial) : nullptr;
    return device && device->areMessagesSupported();
}

bool QellPhoneSelector::isModelConnected(const QString& models) const
{
    if (!m_pDeviceManagement)
        return false;
    for (const QPointer<QellDevice>& device : m_pDeviceManagement->devices())
        if (device && models.contains(device->model()))
            return true;
    return false;
}

} // namespace harvane
