// The phone pane's reaction to phones that come, change and go: the combo box, the tray icon and
// its balloons, the usage statistics, the folder settings of a new phone and the memory card's
// folders.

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
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

namespace harvane {

namespace {

constexpr int kBalloonMs = 10000;
// Pixels per entry, used to fix the height of the open list.
constexpr int kEntryHeight = 20;
constexpr char kConnectEvent[] = "DeviceConnect";
constexpr char kDisconnectEvent[] = "DeviceDisconnect";
constexpr char kHideDragdropText[] = "HideDragdropText";
// Put before the serial: a phone with serial 123 has its settings in the section "Imei_123".
constexpr char kImeiSection[] = "Imei_";
constexpr char kDebugSection[] = "DEBUG_";
constexpr char kMemoryCardType[] = "MMC";
constexpr char kSecondPhoneMemoryType[] = "DEV2";
constexpr char kStockFolder[] = "stock";

// The display name is translated, while the statistics name is fixed text, so that stored events
// do not depend on the user's language.
struct MediaNames
{
    quint32 media;
    // QT_TRANSLATE_NOOP3 expands to a braced pair of source text and comment, so the two need a
    // struct of their own for the table to initialise.
    struct
    {
        const char* source;
        const char* comment;
    } displayName;
    const char* statisticsName;
};

constexpr MediaNames kMediaNames[] = {
    {QellPhoneSelector::Usb, QT_TRANSLATE_NOOP3("QellPhoneSelector", "[USB]", "Media type name."),
     "USB"},
    {QellPhoneSelector::SerialCable,
     QT_TRANSLATE_NOOP3("QellPhoneSelector", "[Serial Cable]", "Media type name."), "Serial Cable"},
    {QellPhoneSelector::IrDA, QT_TRANSLATE_NOOP3("QellPhoneSelector", "[IrDA]", "Media type name."),
     "IrDA"},
    {QellPhoneSelector::Bluetooth,
     QT_TRANSLATE_NOOP3("QellPhoneSelector", "[Bluetooth]", "Media type name."), "Bluetooth"},
};

// Null for a medium that is not in the table, 0 included. Otherwise the pointer is to the constant
// table, so it stays valid and must not be deleted.
const MediaNames* namesOf(quint32 media)
{
    for (const MediaNames& names : kMediaNames)
        if (names.media == media)
            return &names;
    return nullptr;
}

QString timeStamp()
{
    // Read once, so that the date and the time can't fall on different sides of midnight.
    const QDateTime now = QDateTime::currentDateTime();
    return now.toString(u"yyyy.MM.dd"_qs) + u' ' + now.toString(u"hh:mm:ss"_qs);
}

void storeEvent(const char* event, const QString& id, const QList<QPair<QString, QString>>& values)
{
    QList<pormica_value> stored;
    // Each value is stored as a string under the event's id, which ties the values of one event
    // together.
    for (const auto& [name, value] : values)
        stored.append({name, value, u"string"_qs, id});
    QellStatistics statistics;
    statistics.storeValuesAsync(QLatin1String(event), id, stored);
}

QellSettings* settings()
{
    return QellUtil::settings();
}

// Without settings the answer is empty, the same as for a key without a value. Callers that
// convert it to a number get 0.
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
enum Location { MusicFolder, VideoFolder, ApplicationFolder, FileFolder };
// Indexed by Location, like the two arrays below. An entry that is moved or added here needs the
// same change in them and in the enum.
const char* const kLocationKeys[] = {kMusicLocation, kVideoLocation, kApplicationLocation,
                                     kFileLocation};
/// The phone's properties that name the folders; applications have a chain of their own.
const char* const kLocationProperties[] = {"Music", "Videos", nullptr, "Default"};
/// The folders that the pane makes on a memory card, in the same order.
const char* const kMemoryCardFolders[] = {"Music", "Videos", "Installs", "Others"};

/// Whether the settings hold anything of the phone's section.
bool hasPhoneSection(QellSettings& file, const QString& section)
{
    // Three of these keys are no folders. They count because the memory card check writes its flag
    // before any location may be stored, and the section exists from then on.
    const char* const keys[] = {kMusicLocation, kVideoLocation, kApplicationLocation, kFileLocation,
                                kShowMessages,  kShowCalendar,  kCheckedForMemoryCard};
    return std::ranges::any_of(
        keys, [&](const char* key) { return file.containsKey(section, QLatin1String(key)); });
}

// Gives one entry per key, empty where nothing is stored, so that the position still tells which
// folder it is.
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
    // Each source is asked only when the one before gave nothing. A folder from the configuration
    // server gets a leading backslash, so "Java" becomes "\Java". The result is empty when no
    // source has an answer.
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

/// What names a phone's folders: its properties, and the configuration server for its model.
/// Given by value to device management's worker, which asks the phone.
struct FolderNamer
{
    QellDeviceManagement::PropertyReader property;
    QString serial;
    QString model;
    QString manufacturer;

    QString folderFor(Location location) const
    {
        // Has to come first, as the property table holds a null pointer for applications.
        if (location == ApplicationFolder)
            return applicationFolder(property, serial, model, manufacturer);
        return property(serial, QLatin1String(kLocationProperties[location]));
    }
};

// Copies the serial, model and manufacturer out of the device, so the worker can still use them
// after the device is gone.
FolderNamer folderNamerOf(const QellDeviceManagement& management, const QellDevice& device,
                          const QString& manufacturer)
{
    return {management.propertyReader(), device.serialNumber(), device.model(), manufacturer};
}

/// A folder for applications that holds "stock" is the phone's own, and stays.
bool isStockFolder(Location location, const QString& folder)
{
    // The match is case-sensitive and may be anywhere in the path: "C:\stock\apps" counts,
    // "C:\Stock" does not.
    return location == ApplicationFolder && folder.contains(QLatin1String(kStockFolder));
}

/// The four locations of a newly seen phone: a stored folder that names its drive stays, and so
/// does a stock folder for applications; the others become the folders the phone names.
QStringList folderDefaults(QStringList locations, const FolderNamer& namer)
{
    for (int i = 0; i < locations.size(); ++i) {
        const auto location = Location(i);
        // "E:\Music\" names its drive and stays, while "\Music" or an empty entry is replaced by
        // the phone's answer.
        if (locations.at(i).contains(u':') || isStockFolder(location, locations.at(i)))
            continue;
        locations[i] = namer.folderFor(location);
    }
    return locations;
}

/// The phone's memory card: its first root folder of that type, unless the phone has a second
/// memory of its own. Empty without one.
QString memoryCardOf(const QList<QellRootFolder>& roots)
{
    // The loop goes on after finding a card, because a second phone memory later in the list still
    // makes the answer empty. Roots of type MMC and then DEV2 give no card.
    QString card;
    for (const QellRootFolder& root : roots) {
        if (root.memoryType == QLatin1String(kSecondPhoneMemoryType))
            return {};
        if (root.memoryType == QLatin1String(kMemoryCardType) && card.isEmpty())
            card = root.name;
    }
    return card;
}

/// Makes the pane's folders in the card's root; true when every one is there.
bool makeCardFolders(QellDevice& phone, const QString& card)
{
    bool made = true;
    for (const char* folder : kMemoryCardFolders) {
        // All four folders are tried even after one fails. One that already exists counts as made,
        // so a repeated run succeeds too.
        const phone::Code code = phone.createFolder(card + u'\\', QLatin1String(folder));
        made &= code == phone::SARV_OK || code == phone::ESARV_FOLDER_ALREADY_EXIST;
    }
    return made;
}

/// Each location that does not lie on the card becomes the pane's folder there.
QStringList cardLocations(QStringList locations, const QString& card)
{
    for (int i = 0; i < locations.size(); ++i) {
        // With the card "E:" a music location of "C:\Music\" becomes "E:\Music\", and one that
        // already begins with "E:" is kept.
        if (!locations.at(i).startsWith(card))
            locations[i] = card + u'\\' + QLatin1String(kMemoryCardFolders[i]) + u'\\';
    }
    return locations;
}

/// Each location that the phone does not have, but a stock folder for applications, becomes the
/// folder that the phone names.
QStringList existingLocations(QStringList locations, QellDevice& phone, const FolderNamer& namer)
{
    for (int i = 0; i < locations.size(); ++i) {
        const auto location = Location(i);
        const QString folder = locations.at(i);
        // The stock test comes first, so the phone isn't asked about such a folder. The path is
        // asked with two backslashes in front: "C:\Music" as "\\C:\Music".
        if (!isStockFolder(location, folder) && !phone.pathExists(u"\\\\"_qs + folder, false))
            locations[i] = namer.folderFor(location);
    }
    return locations;
}

/// What the preparation for a memory card found on the phone, and the locations it chose.
struct CardPreparation
{
    QList<QellRootFolder> roots;
    QStringList locations;
};

/// Runs on device management's worker.
CardPreparation prepareCard(const QString& name, QStringList locations, const FolderNamer& namer)
{
    // Chooses between three outcomes. Without a card, locations that the phone lacks are named
    // anew. With a card whose folders all exist, the locations move onto it. If a folder could not
    // be made, the stored locations stay as they are, so that none is pointed at a folder that
    // isn't there.
    CardPreparation prepared;
    // A device of the worker's own, whose session belongs to this thread.
    QellDevice phone(namer.serial, name, namer.model, namer.manufacturer);
    phone.rootFolders(&prepared.roots);
    const QString card = memoryCardOf(prepared.roots);
    if (card.isEmpty())
        prepared.locations = existingLocations(std::move(locations), phone, namer);
    else if (makeCardFolders(phone, card))
        prepared.locations = cardLocations(std::move(locations), card);
    else
        prepared.locations = std::move(locations);
    return prepared;
}

} // namespace

// The highest media value wins. The result is 0 without connections, which callers take to mean
// that there is nothing to show as connected.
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
    // The source and comment must be the very ones marked in the table, since the translation is
    // looked up by both.
    return names ? tr(names->displayName.source, names->displayName.comment) : QString();
}

QString QellPhoneSelector::mediaStatisticsName(quint32 media)
{
    const MediaNames* names = namesOf(media);
    return names ? QLatin1String(names->statisticsName) : QString();
}

// Prefers the phone's own name and falls back on the device name of its first connection. With
// `onlyWithOneConnection` a nameless phone with two connections gets an empty label, as neither
// connection's name would stand for both.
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
    // Without a main window or tray the balloon is dropped silently.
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

// Relies on the last answer that whenUsbPersonalityKnown kept. Code that needs a current answer
// has to run inside that method's callback.
bool QellPhoneSelector::isUnswitchableWrongMode(const QellDevice& device) const
{
    return device.isInWrongUsbMode() && !m_bUsbPersonalityAvailable;
}

// Runs `then` at once when no phone is in the wrong USB mode, and otherwise after the worker has
// answered. Callers must therefore work with both orders and can't rely on its effects when this
// returns.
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
            // Compared before the flag is overwritten. The flag in turn is set before the
            // selection is redone and `then` runs, because both may depend on it.
            const bool changed = available != m_bUsbPersonalityAvailable;
            m_bUsbPersonalityAvailable = available;
            // The selection was made with the earlier answer.
            if (changed && phoneSelector->currentIndex() >= 0)
                mobileSelectionChanged(phoneSelector->currentIndex());
            then();
        });
}

// Brings a phone onto the pane: records the event, makes its combo box entry, restores an earlier
// choice, fills in missing folder settings and at last tells the user by balloon and tray icon.
// mobileListUpdated calls it for each phone as well, so it must cope with phones it has already
// met.
void QellPhoneSelector::mobileConnected(QPointer<QellDevice> device)
{
    if (!device)
        return;
    // A phone that is not listed gets no entry. It appears only in the tray's text, and the main
    // window starts its check for unsupported phones.
    if (!device->isListed()) {
        updateTrayToolTip();
        if (QellMainWindow* window = QellUtil::mainWindow())
            window->startUnsupportedPhoneConnectedCheck(0);
        return;
    }
    const QString label = labelOf(*device, false);
    const QString serial = device->serialNumber();
    // Set only the first time a serial is met, so that a phone coming back keeps the state it had.
    // A tk-83 starts without a drop area.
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
        // A phone without a serial is told apart by its USB product id instead, and
        // mobileDisconnected looks for its entry in the same way.
        mediaText = setPhoneEntry(media, label, serial, false,
                                  serial.isEmpty() ? device->usbProductId() : QString());
        if (!serial.isEmpty() && serial == m_strChosenSerial) {
            // Cleared before the selection changes, so the waiting choice is used once and a later
            // connection of the phone does not take the selection again.
            m_strChosenSerial.clear();
            phoneSelector->setCurrentIndex(entryIndex(serial, QString()));
        }
        const QPointer<QellDevice> listed =
            m_pDeviceManagement ? m_pDeviceManagement->getDevice(serial) : nullptr;
        // Goes on only if device management holds the phone under this very serial. Otherwise the
        // rest, balloon and tray included, is left out.
        if (!listed || listed->serialNumber() != serial)
            return;
        // An open list is closed and opened again so that it is laid out with the new entry.
        if (phoneSelector->view()->isVisible()) {
            phoneSelector->hidePopup();
            phoneSelector->showPopup();
        }
        if (!serial.isEmpty()) {
            // An empty music location is taken as the sign of a phone whose folders have not been
            // set up yet.
            if (setting(phoneSection(serial), kMusicLocation).isEmpty())
                writeFolderDefaults(*listed);
            autoStartImageImporter(serial);
        }
    }

    connectMobileButton->hide();
    m_bPhoneShown = true;
    phoneSelector->setEnabled(true);
    // The drop area belongs to the selected phone only. The setting that hides it reads as 0 when
    // it isn't stored, so the area is shown by default.
    if (setting(QLatin1String(kDragdrop), kHideDragdropText).toInt() == 0
        && serial == m_strCurrentSerial && m_dropAreaEnabled.value(serial))
        dragdropFrame->show();
    // The pointer is guarded and turns null if the device was deleted during the calls above.
    if (!device)
        return;

    // May run later, so it takes copies of the label and the media text and tests the device
    // again.
    whenUsbPersonalityKnown([this, device, label, mediaText] {
        if (device && isUnswitchableWrongMode(*device)) {
            // The text begins a line of the tray's tool tip; the balloon has no line before it.
            QString text = tr("[\n%1 connected in a non-compatible USB-mode]").arg(label);
            if (text.startsWith(u'\n'))
                text.remove(0, 1);
            showBalloon(text);
            setTrayIcon(qell::SP_TrayUnsupported);
        } else {
            showBalloon(tr("[%1 connected via %2]").arg(label, mediaText));
            setTrayIcon(qell::SP_TrayConnected);
        }
        updateTrayToolTip();
        repaint();
    });
}

// Reads the stored folders here, lets the worker ask the phone for the ones to replace, and writes
// the section when the answer is back. The new folders are therefore not yet in the settings when
// this returns. Without device management the stored values are written as they are.
void QellPhoneSelector::writeFolderDefaults(const QellDevice& device)
{
    const QString serial = device.serialNumber();
    const QStringList stored = readLocations(serial);
    if (!m_pDeviceManagement) {
        writePhoneSection(serial, stored);
        return;
    }
    m_pDeviceManagement->inWorker(
        this,
        [namer = folderNamerOf(*m_pDeviceManagement, device, m_strManufacturer), stored] {
            return folderDefaults(stored, namer);
        },
        [this, serial](const QStringList& locations) { writePhoneSection(serial, locations); });
}

// Queues one job for each phone with a serial and then one more for `whenWritten`. That the
// callback comes after the writes rests on the worker taking its jobs in order.
void QellPhoneSelector::updatePhoneLocations(std::function<void()> whenWritten)
{
    if (m_pDeviceManagement) {
        for (const QPointer<QellDevice>& device : m_pDeviceManagement->devices())
            if (device && !device->serialNumber().isEmpty())
                writeFolderDefaults(*device);
    }
    afterPhoneWork(std::move(whenWritten));
}

void QellPhoneSelector::afterPhoneWork(std::function<void()> then)
{
    if (!then)
        return;
    // The job itself does nothing. It only holds a place in the queue, so that `then` follows the
    // work given before it. Without device management there is nothing to wait for and `then` runs
    // at once.
    if (m_pDeviceManagement)
        m_pDeviceManagement->inWorker(
            this, [] { return true; }, [then](bool) { then(); });
    else
        then();
}

// `locations` must be in the order of kLocationKeys and no longer than it, as its positions index
// that array.
void QellPhoneSelector::writePhoneSection(const QString& serial, const QStringList& locations)
{
    QellSettings* file = settings();
    if (!file)
        return;
    const QString section = phoneSection(serial);
    if (hasPhoneSection(*file, section)) {
        // A second section of the name would be written, and never read.
        for (int i = 0; i < locations.size(); ++i)
            file->setValue(section, QLatin1String(kLocationKeys[i]), locations.at(i));
    } else {
        QStringList keys;
        for (const char* key : kLocationKeys)
            keys.append(QLatin1String(key));
        file->addPhoneSection(section, keys, locations);
    }
    // One save covers both branches.
    file->saveSettings();
}

// Takes a phone off the pane: removes its entry, reports it, and then brings the tray, the gauges
// and the listeners up to date. The entry goes first, because the number of entries left decides
// whether the pane changes to its state without a phone.
void QellPhoneSelector::mobileDisconnected(QPointer<QellDevice> device)
{
    if (!device)
        return;
    const QString serial = device->serialNumber();
    // Forgotten even when there is no main window, so that a phone coming back is not taken for
    // one with support installed.
    m_supportInstalled.remove(serial);
    QellMainWindow* window = QellUtil::mainWindow();
    if (!window)
        return;

    const int index = entryIndex(serial, serial.isEmpty() ? device->usbProductId() : QString());
    if (index >= 0) {
        const QList<QellConnectionInfo> connections = device->connections();
        // Only the first connection is named, and a device that has none left gives an empty text.
        const QString mediaText =
            connections.isEmpty() ? QString() : mediaName(connections.first().media);
        const QString id = disconnectCount.nextId("dd");
        storeEvent(kDisconnectEvent, id, {{u"IMEI"_qs, serial}, {u"TimeStamp"_qs, timeStamp()}});
        showBalloon(tr("[%1 disconnected via %2]").arg(labelOf(*device, false), mediaText));
        updateTrayToolTip();
        phoneSelector->removeItem(index);
        // The height follows the number of entries: three that remain give 60 pixels.
        const int height = phoneSelector->count() * kEntryHeight;
        phoneSelector->view()->setMinimumHeight(height);
        phoneSelector->view()->setMaximumHeight(height);
        if (phoneSelector->view()->isVisible()) {
            phoneSelector->hidePopup();
            phoneSelector->showPopup();
        }
    }
    // Tested outside the block above, so it also holds when the phone had no entry.
    if (phoneSelector->count() == 0)
        showNoPhone();
    repaint();

    if (m_pDeviceManagement) {
        // Asked with true, so that a remaining set of unsupported phones shows the icon for no
        // phone.
        setTrayIcon(trayPictureFor(m_pDeviceManagement->devices(), true));
        if (QellSystemTrayIcon* tray = trayIcon())
            tray->show();
        // The gauges now have to show whichever phone is selected after the removal.
        updateMobileMemory();
        updateMobileBattery();
    }
    updateTrayToolTip();
    closeBusyDialog(this);
    emit Sig_notifyPhoneDisconnecred(serial);
}

// Puts the pane into its state without a phone and tells the listeners with an empty serial.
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
    // Hidden here because the gauges' own updates return early without a phone and would leave the
    // old values standing.
    for (QWidget* widget : std::initializer_list<QWidget*>{
             memoryProgress, batteryProgress, memoryLabel, batteryLabel, memoryFrame, batteryFrame})
        widget->hide();
}

// Picks the tray icon from counts of the devices that still exist. The unsupported icon needs a
// single phone in a wrong mode that can't be switched: with a second phone beside it the icon is
// the connected one.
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
    // The last rule overrides the others. One unlisted phone gives the connected icon without the
    // flag and the disconnected one with it. No phones at all also meet the test, with the same
    // picture as before.
    if (unsupportedGiveNoPhone && unsupported == phones)
        picture = qell::SP_TrayDisconnected;
    return picture;
}

// Rebuilds the list by clearing it and handling each known phone as newly connected, with the
// balloons and stored events that this brings. The tray icon is set afterwards from all phones
// together, as each call sets it for its own phone only.
void QellPhoneSelector::mobileListUpdated()
{
    if (!m_pDeviceManagement)
        return;
    phoneSelector->clear();
    const QList<QPointer<QellDevice>> devices = m_pDeviceManagement->devices();
    for (const QPointer<QellDevice>& device : devices)
        mobileConnected(device);

    whenUsbPersonalityKnown([this] {
        // The list is read again, since phones may have come or gone while the worker was asked.
        const QList<QPointer<QellDevice>> current = m_pDeviceManagement->devices();
        int phones = 0;
        int unsupported = 0;
        for (const QPointer<QellDevice>& device : current) {
            phones += device ? 1 : 0;
            unsupported += device && !device->isListed() ? 1 : 0;
        }
        const QStyle::StandardPixmap picture = trayPictureFor(current, false);
        if (picture == qell::SP_TrayUnsupported) {
            // trayPictureFor gives this picture only for a single phone, so it takes precedence
            // over the case in which all are unsupported.
            setTrayIcon(picture);
        } else if (phones > 0 && unsupported == phones) {
            setTrayIcon(qell::SP_TrayDisconnected);
            showBalloon(textUnsupportedDevice());
            updateTrayToolTip();
        } else {
            setTrayIcon(picture);
        }
        if (QellSystemTrayIcon* tray = trayIcon())
            tray->show();
    });
}

// Handles two kinds of change. A connection added to or lost from a phone that stays renews its
// entry and shows a balloon, while a new name alters the texts of its entry and is passed on by
// signal.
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
            // Nothing is shown for a phone without a connection or for a change that names no
            // medium.
            if (best == 0 || media == 0)
                continue;
            const QString label = labelOf(*listed, false);
            setPhoneEntry(best, label, serial, true, QString());
            // The entry shows the best medium left, but the balloon names the one that changed. If
            // Bluetooth goes while USB stays, the balloon says Bluetooth and the entry USB.
            showBalloon((bAdded ? tr("[%1 connected via %2]") : tr("[%1 disconnected via %2]"))
                            .arg(label, mediaName(media)));
        }
        // Puts the selection back where it was, whatever renewing the entry did to it.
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
            // The whole name is kept here because the entry's text may be shortened to fit the
            // box.
            phoneSelector->setItemData(i, name, Qt::ToolTipRole);
            if (i == phoneSelector->currentIndex())
                phoneSelector->setToolTip(name);
            break;
        }
        emit Sig_mobileRenamed(device);
    }
}

// Builds the tray's text with one line for each phone and collects the unsupported ones on the
// way. Those are handed to the phone state and, when there are none, announced by signal, so this
// has to run after each change to the devices and not only when the text is wanted.
void QellPhoneSelector::updateTrayToolTip()
{
    QString text =
        tr("[%1 Harvane]", "Argument 1 is the UI manufacturer name.").arg(m_strManufacturer);
    QStringList unsupported;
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
            // Two connections over the same medium name it once, so a phone reads "USB, Bluetooth"
            // and not "USB, USB, Bluetooth".
            if (!mediaList.contains(name))
                mediaList.append(name);
        }
        if (!device->isListed()) {
            unsupported.append(label);
            // The line break is added here because this text has none of its own, unlike the two
            // below, which begin with one.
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
    if (unsupported.isEmpty())
        emit Sig_noUnsupportedDevicesConnected();
    // An empty list is passed on too, which clears phones reported earlier.
    m_phoneState.setUnsupportedPhones(unsupported);
    if (QellSystemTrayIcon* tray = trayIcon())
        tray->setToolTip(QellUtil::richTextOf(text));
}

// Starts the memory card check for each phone with a serial that has not been seen yet, and runs
// `then` behind the queued work. The check is made once per phone: a stored flag keeps it from
// being repeated in later runs.
void QellPhoneSelector::prepareMemoryCardFolders(std::function<void()> then)
{
    QStringList serials;
    if (m_pDeviceManagement) {
        for (const QPointer<QellDevice>& device : m_pDeviceManagement->devices()) {
            if (!device || device->serialNumber().isEmpty()
                || m_pDeviceManagement->isDeviceSeen(device->serialNumber()))
                continue;
            const QString serial = device->serialNumber();
            // Read before the flag is written below, or every phone would look checked already.
            const QString checked = setting(phoneSection(serial), kCheckedForMemoryCard);
            if (QellSettings* file = settings())
                file->setValue(phoneSection(serial), QLatin1String(kCheckedForMemoryCard),
                               u"true"_qs);
            // Both a missing flag and a stored "false" mean that the card has not been checked.
            if (checked.isEmpty() || checked.trimmed() == QLatin1String("false"))
                prepareMemoryCard(*device);
        }
        if (QellSettings* file = settings())
            file->saveSettings();
    }
    afterPhoneWork(std::move(then));
}

// Needs device management to exist, which its caller has tested. All that the worker uses is
// copied here first, so the device may go while the job waits.
void QellPhoneSelector::prepareMemoryCard(const QellDevice& device)
{
    const QString serial = device.serialNumber();
    m_pDeviceManagement->inWorker(
        this,
        [namer = folderNamerOf(*m_pDeviceManagement, device, m_strManufacturer),
         name = device.friendlyName(),
         stored = readLocations(serial)] { return prepareCard(name, stored, namer); },
        [this, serial](const CardPreparation& prepared) {
            QellSettings* file = settings();
            if (!file)
                return;
            // Writes each root folder's name and memory type to a section apart from the phone's
            // own, so they can't mix with its folder settings.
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

// Messages of a phone that is not selected are dropped. The pointer is only passed on, neither
// copied nor deleted here.
void QellPhoneSelector::doMessagesUpdated(QString imei, QVector<QellMessageData*>* messages)
{
    if (imei == m_strCurrentSerial)
        emit Sig_messagesUpdated(messages);
}

void QellPhoneSelector::doSwitchUSBMode()
{
    // Copied out of the entry before the call, so the list may change while the worker switches
    // the mode.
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

// The two failures differ: 0xFFFFFFFF means that there is no device management, 0 that it doesn't
// know the phone.
DWORD QellPhoneSelector::getDeviceType(QString imei)
{
    if (!m_pDeviceManagement)
        return 0xFFFFFFFF;
    // The word that device management read when the phone came, so that no caller waits for the
    // phone.
    const QPointer<QellDevice> device = m_pDeviceManagement->getDevice(imei);
    return device ? device->deviceType() : 0;
}

// Unlike currentPhone this does not fall back on the first phone: without a selection, or when the
// selected phone is gone, the name is empty.
QString QellPhoneSelector::selectedFriendlyName() const
{
    const QString serial = selectedSerial();
    if (serial.isEmpty() || !m_pDeviceManagement)
        return {};
    const QPointer<QellDevice> device = m_pDeviceManagement->getDevice(serial);
    return device ? device->friendlyName() : QString();
}

// True only for a connected phone whose messages are supported. An unknown serial gives false.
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
    // Looks for each phone's model inside `models`, so that one text can name several models.
    for (const QPointer<QellDevice>& device : m_pDeviceManagement->devices())
        if (device && models.contains(device->model()))
            return true;
    return false;
}

} // namespace harvane
