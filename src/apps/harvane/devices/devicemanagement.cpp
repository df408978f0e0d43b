#include "harvane/devices/devicemanagement.h"

#include "harvane/base/constants.h"
#include "harvane/base/settings.h"
#include "harvane/base/util.h"
#include "harvane/devices/contactkeys.h"
#include "harvane/devices/contactthread.h"
#include "harvane/devices/phoneworker.h"
#include "harvane/dialogs/messagebox/messagebox.h"
#include "harvane/mainwindow/mainwindow.h"

#include "phone/api/conversions.h"
#include "phone/api/usbpersonality.h"
#include "phone/info/confserverclient.h"
#include "phone/scoped.h"
#include "platform/abandonedthread.h"

#include <span>
#include <vector>

namespace harvane {

using namespace phone;

/// One phone as the worker read it: its device object, made there and handed to the GUI thread,
/// and, for a phone that was not listed when the reading was asked for, what the GUI needs to add
/// it.
struct DeviceSnapshot
{
    std::unique_ptr<QellDevice> device;
    bool asked = false;
    QImage icon;
    bool smsSupported = false;
    DWORD deviceType = 0;
    bool suiteSupported = true;
};

namespace {

/// How long the end of device management waits for a contact reader before it leaves it.
constexpr int kContactReaderEndWait = 200;
constexpr int kPictureWidth = 68;
constexpr int kPictureHeight = 159;
/// The property request's type word: the value itself.
constexpr std::uint32_t kPropertyType = kPropertyValue;

struct Identity
{
    QString serial;
    QString usbProductId;
};

/// A phone without a serial is known by its USB product id.
bool matches(const QellDevice& device, const QString& serial, const QString& usbProductId)
{
    return serial.isEmpty() ? device.usbProductId() == usbProductId
                            : device.serialNumber() == serial;
}

bool isKnown(const std::vector<Identity>& known, const QellDevice& device)
{
    return std::ranges::any_of(known, [&](const Identity& identity) {
        return device.serialNumber().isEmpty() ? identity.usbProductId == device.usbProductId()
                                               : identity.serial == device.serialNumber();
    });
}

QImage readDeviceIcon(DMHandle handle, const QString& serial)
{
    PhoneDeviceInfoRecord request;
    request.memoryType = u"DEV";
    void* record = &request;
    if (failed(SARVGetDeviceInfo(handle, wide(serial), kInfoIcon, &record)))
        return {};
    QImage icon;
    QList<QImage> images;
    const QByteArray data(reinterpret_cast<const char*>(request.data), int(request.dataLength));
    if (request.data && QellUtil::pngImagesFromIcon(data, images)) {
        for (const QImage& image : images) {
            if (image.width() == kPictureWidth)
                icon = image.scaled(kPictureWidth, kPictureHeight, Qt::IgnoreAspectRatio,
                                    Qt::FastTransformation);
        }
    }
    SARVFreeDeviceInfoStructure(kInfoIcon, &request);
    return icon;
}

DWORD readDeviceType(DMHandle handle, const QString& serial)
{
    if (!handle)
        return 0;
    DeviceGeneralRecord general;
    void* record = &general;
    if (failed(SARVGetDeviceInfo(handle, wide(serial), kInfoGeneral, &record)))
        return 0;
    const DWORD type = general.deviceType;
    SARVFreeDeviceInfoStructure(kInfoGeneral, &general);
    return type;
}

bool readSmsSupport(DMHandle handle, const QString& serial)
{
    if (!handle)
        return false;
    DeviceCapabilityRecord capabilities;
    void* record = &capabilities;
    if (failed(SARVGetDeviceInfo(handle, wide(serial), kInfoCapabilities, &record))) {
        QellUtil::log("QellDeviceManagement::isSMSSupported()->false");
        return false;
    }
    const bool supported = capabilities.sms & kSupported;
    SARVFreeDeviceInfoStructure(kInfoCapabilities, &capabilities);
    QellUtil::log(supported ? "QellDeviceManagement::isSMSsupported()2->true"
                            : "QellDeviceManagement::isSMSsupported()2->false");
    return supported;
}

QString readProperty(DMHandle handle, const QString& serial, const QString& name)
{
    if (!handle)
        return {};
    DeviceProperty property;
    property.type = kPropertyType;
    property.name = wide(name);
    DevicePropertyList list;
    list.count = 1;
    list.properties = &property;
    void* record = &list;
    if (failed(SARVGetDeviceInfo(handle, wide(serial), kInfoProperties, &record)))
        return {};
    const QString value = property.value ? QString::fromUtf16(property.value) : QString();
    SARVFreeDeviceInfoStructure(kInfoProperties, &list);
    return value;
}

/// Whether the configuration server lists the phone's model for the suite. A server that lists
/// nothing, or cannot be asked, turns no phone away.
bool isSuiteModel(const QString& model, const QString& manufacturer)
{
    const phone::CConfServerClient server(manufacturer);
    const QStringList models = server.List(QLatin1String(kApplicationName)).value_or(QStringList());
    return models.isEmpty() || models.contains(model);
}

/// Every phone that the layer lists now, each a device object handed to the GUI thread. With
/// `describeUnknown`, those not in `known` come with their picture, type, message support and
/// whether the suite supports them.
std::vector<DeviceSnapshot> readDevices(DMHandle handle, const std::vector<Identity>& known,
                                        bool describeUnknown, WorkerGate& gate)
{
    std::vector<DeviceSnapshot> snapshots;
    std::uint32_t count = 0;
    if (!handle || failed(SARVGetDeviceCount(handle, &count)) || count == 0)
        return snapshots;
    std::vector<PhoneDeviceRecord> records(count);
    if (failed(SARVGetDevices(handle, &count, records.data())))
        return snapshots;
    QThread* gui = QCoreApplication::instance()->thread();
    for (const PhoneDeviceRecord& record : std::span(records.data(), count)) {
        if (gate.isClosed())
            break;
        DeviceSnapshot snapshot;
        snapshot.device = std::make_unique<QellDevice>(record);
        snapshot.device->moveToThread(gui);
        if (describeUnknown && !isKnown(known, *snapshot.device)) {
            const QString serial = snapshot.device->serialNumber();
            snapshot.asked = true;
            snapshot.icon = readDeviceIcon(handle, serial);
            snapshot.smsSupported = readSmsSupport(handle, serial);
            snapshot.deviceType = readDeviceType(handle, serial);
            snapshot.suiteSupported =
                isSuiteModel(snapshot.device->model(), QellUtil::uiManufacturer());
        }
        snapshots.push_back(std::move(snapshot));
    }
    SARVFreeDeviceStructure(count, records.data());
    return snapshots;
}

struct UsbSwitch
{
    DWORD result = 0;
    bool changed = false;
    bool refused = false;
};

/// Gives each phone on the USB that the serial's absence and the product id name the suite's
/// personality, or else the default one.
UsbSwitch switchPersonality(const QString& serial, const QString& usbProductId)
{
    UsbSwitch outcome;
    UsbPersonalityHandle handle = nullptr;
    if (const Code opened = UPAPI_OpenUSBPersonality(0, &handle); failed(opened)) {
        outcome.result = DWORD(opened);
        return outcome;
    }
    const UniqueHandle<UsbPersonalityHandle, UPAPI_CloseUSBPersonality> personality(handle);
    std::uint32_t count = 0;
    if (failed(UPAPI_QueryDeviceCount(handle, &count)) || count == 0) {
        outcome.result = DWORD(ESARV_UNKNOWN_ERROR);
        return outcome;
    }
    std::vector<UsbDevice> devices(count);
    UPAPI_QueryDevices(handle, &count, devices.data());
    for (const UsbDevice& device : std::span(devices.data(), count)) {
        const QString identifier = device.identifier ? QString::fromUtf16(device.identifier) : "";
        if (!serial.trimmed().isEmpty() || !identifier.contains(usbProductId))
            continue;
        UsbPersonalities personalities;
        if (const Code code =
                UPAPI_GetPersonalityDescriptors(handle, device.identifier, &personalities);
            failed(code)) {
            outcome.result = DWORD(code);
            break;
        }
        const auto entries = std::span(personalities.entries, personalities.count);
        const bool offersSuite = std::ranges::any_of(
            entries, [](const UsbPersonalityEntry& e) { return e.code == kUsbPersonalitySuite; });
        UPAPI_FreePersonalityDescriptors(&personalities);
        if (offersSuite
            && succeeded(UPAPI_SetPersonality(handle, device.identifier, kUsbPersonalitySuite))) {
            outcome.changed = true;
            continue;
        }
        const bool set =
            succeeded(UPAPI_SetPersonality(handle, device.identifier, kUsbPersonalityDefault));
        outcome.changed = set;
        outcome.refused = !set;
    }
    UPAPI_FreeDeviceDescriptor(count, devices.data());
    return outcome;
}

void showUsbSwitchFailure()
{
    QellMessageBox box(QellUtil::mainWindow());
    box.setText(QellDevice::tr("Failed to change USB mode."));
    box.setButtons(QellMessageBox::ButtonOK);
    box.exec();
}

} // namespace

QellDeviceManagement::QellDeviceManagement()
    : m_gate(std::make_shared<WorkerGate>())
    , m_worker(new PhoneWorker)
{
    m_gate->receiver = this;
    qRegisterMetaType<QellDevice*>("QellDevice");
    qRegisterMetaType<QPointer<QellDevice>>();
    qRegisterMetaType<DWORD>("DWORD");
    qRegisterMetaType<QMap<QString, QPixmap>>();
    qRegisterMetaType<QMap<QString, QImage>>();
    qRegisterMetaType<void*>("DIAPIHANDLE");

    connect(this, &QellDeviceManagement::Sig_OnDeviceAddedNotif, this,
            &QellDeviceManagement::doOnDeviceAdded);
    connect(this, &QellDeviceManagement::Sig_OnDeviceListUpdatedNotif, this,
            &QellDeviceManagement::doOnDeviceListUpdated);
    connect(this, &QellDeviceManagement::Sig_OnDeviceUpdatedNotif, this,
            &QellDeviceManagement::doOnDeviceUpdated);
    connect(this, &QellDeviceManagement::Sig_OnDeviceRemovedNotif, this,
            &QellDeviceManagement::doOnDeviceRemoved);
}

QellDeviceManagement::~QellDeviceManagement()
{
    {
        QMutexLocker locker(&m_gate->mutex);
        m_gate->receiver = nullptr;
    }
    if (m_session)
        SARVRegisterDMNotifyIF(m_session.get(), kUnregister, this);
    PhoneWorker::finish(std::exchange(m_worker, nullptr));
    m_session.reset();
    for (ContactThread* thread : std::as_const(m_contactThreads))
        stopContactThread(thread);
    m_contactThreads.clear();
    for (const QPointer<QellDevice>& device : std::as_const(m_devices))
        delete device.data();
    m_devices.clear();
}

bool QellDeviceManagement::initialize(const QStringList& manufacturers)
{
    QMutexLocker locker(&m_openLock);
    m_deviceInfo = std::make_unique<ApiScope>(Api::DeviceInfo);
    m_files = std::make_unique<ApiScope>(Api::Files);
    m_calls = std::make_unique<ApiScope>(Api::Calls);

    DMHandle handle = nullptr;
    if (failed(SARVOpenDM(&handle)) || !handle)
        return false;
    m_session = shareHandle<SARVCloseDM>(handle);
    Code lastFailure = SARV_OK;
    for (const QString& manufacturer : manufacturers) {
        if (const Code code =
                SARVSetDeviceListOption(handle, kListManufacturer, wide(manufacturer));
            failed(code))
            lastFailure = code;
    }
    if (failed(lastFailure)) {
        m_session.reset();
        return false;
    }
    SARVRegisterDMNotifyIF(handle, kRegister, this);
    refreshThen([this](const QList<QPointer<QellDevice>>&) { announceList(); });
    return true;
}

// The worker.

void QellDeviceManagement::post(std::function<void()> work)
{
    if (m_worker)
        m_worker->post(std::move(work));
}

void QellDeviceManagement::refreshThen(std::function<void(QList<QPointer<QellDevice>> added)> apply)
{
    std::vector<Identity> known;
    for (const QPointer<QellDevice>& device : std::as_const(m_devices)) {
        if (device)
            known.push_back({device->serialNumber(), device->usbProductId()});
    }
    const SharedHandle<DMHandle> session = m_session;
    const std::shared_ptr<WorkerGate> gate = m_gate;
    inWorker(
        this,
        [session, known, gate] {
            return std::make_shared<std::vector<DeviceSnapshot>>(
                readDevices(session.get(), known, true, *gate));
        },
        [this, apply](const std::shared_ptr<std::vector<DeviceSnapshot>>& snapshots) {
            apply(applyRefresh(*snapshots));
        });
}

// Refreshing the list.

QList<QPointer<QellDevice>>
QellDeviceManagement::applyRefresh(std::vector<DeviceSnapshot>& snapshots)
{
    QList<QPointer<QellDevice>> added;
    for (DeviceSnapshot& snapshot : snapshots) {
        const QellDevice& fresh = *snapshot.device;
        QellDevice* listed = nullptr;
        for (const QPointer<QellDevice>& device : std::as_const(m_devices)) {
            if (device && matches(*device, fresh.serialNumber(), fresh.usbProductId())) {
                listed = device;
                break;
            }
        }
        if (listed) {
            listed->updateFrom(&fresh);
            continue;
        }
        QellDevice* device = snapshot.device.release();
        addDevice(device, snapshot);
        added.append(device);
        m_unannounced.append(device);
    }
    return added;
}

void QellDeviceManagement::announce(const QPointer<QellDevice>& device)
{
    m_unannounced.removeAll(device);
    emit Sig_deviceAdded(device);
}

/// An added notification without a serial tells of the phones that its reading added, and of
/// those without a serial that an earlier reading added untold: their notification is this one.
void QellDeviceManagement::announceWithoutSerial(const QList<QPointer<QellDevice>>& added)
{
    QList<QPointer<QellDevice>> told;
    for (const QPointer<QellDevice>& device : std::as_const(m_devices)) {
        if (device && m_unannounced.contains(device)
            && (added.contains(device) || device->serialNumber().isEmpty()))
            told.append(device);
    }
    m_unannounced.removeIf([this](const QPointer<QellDevice>& device) {
        return !device || !m_devices.contains(device);
    });
    for (const QPointer<QellDevice>& device : std::as_const(told))
        announce(device);
}

/// The whole list is told of: every phone in it is.
void QellDeviceManagement::announceList()
{
    m_unannounced.clear();
    emit Sig_deviceListUpdated();
}

void QellDeviceManagement::addDevice(QellDevice* device, const DeviceSnapshot& snapshot)
{
    if (!snapshot.icon.isNull())
        device->setIcon(QPixmap::fromImage(snapshot.icon));
    device->setSupportChecked(false);
    device->setListed(snapshot.suiteSupported);
    m_devices.append(device);
    device->setMessagesSupported(snapshot.smsSupported);
    device->setDeviceType(snapshot.deviceType);
    wireDevice(device);
    device->setCallControlUsable(true);
    device->setBatteryThreadAllowed(true);
    if (snapshot.smsSupported)
        startContactThread(device->serialNumber());
    connect(device, &QellDevice::Sig_Battery, this, &QellDeviceManagement::doBattery);
    device->startCallThread();
    device->startBatteryThread();
    device->startMessagesThread();
}

void QellDeviceManagement::wireDevice(QellDevice* device)
{
    connect(device, &QellDevice::Sig_Call, this, &QellDeviceManagement::Sig_incommingCall);
    connect(device, &QellDevice::Sig_closeNotification, this,
            &QellDeviceManagement::doCloseNotification);
    connect(this, &QellDeviceManagement::Sig_EndCallImei, device, &QellDevice::doEndCall);
    connect(this, &QellDeviceManagement::Sig_ReceiveCallImei, device, &QellDevice::doReceiveCall);
    connect(device, &QellDevice::Sig_supportNeeded, this, &QellDeviceManagement::Sig_supportNeeded);
}

void QellDeviceManagement::startContactThread(const QString& serial)
{
    // Without a parent: a reader that is still running when its phone goes deletes itself
    // once it ends.
    auto* thread = new ContactThread(serial, nullptr, !m_contacts.contains(serial));
    connect(thread, &ContactThread::Sig_foundContacts, this, &QellDeviceManagement::addContactMap);
    m_contactThreads.insert(serial, thread);
    thread->start(QThread::InheritPriority);
}

void QellDeviceManagement::stopContactThread(ContactThread* thread)
{
    disconnect(thread, &ContactThread::Sig_foundContacts, this,
               &QellDeviceManagement::addContactMap);
    thread->requestStop();
    if (thread->wait(kContactReaderEndWait))
        delete thread;
    else
        platform::abandonThread(thread);
}

QList<QPointer<QellDevice>>
QellDeviceManagement::vanishedDevices(const std::vector<DeviceSnapshot>& snapshots) const
{
    QList<QPointer<QellDevice>> vanished = m_devices;
    for (const DeviceSnapshot& snapshot : snapshots) {
        const QellDevice& current = *snapshot.device;
        const auto same = [&](const QPointer<QellDevice>& device) {
            return device && device->usbProductId() == current.usbProductId()
                   && device->serialNumber() == current.serialNumber();
        };
        if (const auto found = std::ranges::find_if(vanished, same); found != vanished.end())
            vanished.erase(found);
    }
    return vanished;
}

// Notifications, in the GUI thread in the order they came.

void QellDeviceManagement::doOnDeviceAdded(QString imei, DWORD)
{
    refreshThen([this, imei](const QList<QPointer<QellDevice>>& added) {
        if (imei.isEmpty())
            announceWithoutSerial(added);
        else
            announce(getDevice(imei));
    });
}

void QellDeviceManagement::doOnDeviceListUpdated()
{
    refreshThen([this](const QList<QPointer<QellDevice>>&) { announceList(); });
}

void QellDeviceManagement::doOnDeviceUpdated(QString imei, DWORD dwStatus)
{
    refreshThen([this, imei, dwStatus](const QList<QPointer<QellDevice>>&) {
        const QPointer<QellDevice> device = getDevice(imei);
        if (!device)
            return;
        const DWORD kind = deviceChangeOf(dwStatus);
        const quint32 media = deviceMediaOf(dwStatus);
        const bool added = kind == kChangeConnectionAdded;
        const bool renamed = kind == kChangeRenamed;
        if (!renamed)
            device->notifyConnectionChanged();
        if (kind == kChangeConnectionRemoved)
            emit Sig_deviceConnectionRemoved(device);
        emit Sig_deviceUpdated(device, added, renamed, media);
    });
}

void QellDeviceManagement::doOnDeviceRemoved(QString imei, DWORD)
{
    // Through the worker all the same, so that a removal never overtakes the reading of an
    // earlier notification.
    const SharedHandle<DMHandle> session = m_session;
    const bool scan = imei.isEmpty();
    const std::shared_ptr<WorkerGate> gate = m_gate;
    inWorker(
        this,
        [session, scan, gate] {
            return std::make_shared<std::vector<DeviceSnapshot>>(
                scan ? readDevices(session.get(), {}, false, *gate)
                     : std::vector<DeviceSnapshot>());
        },
        [this, imei, scan](const std::shared_ptr<std::vector<DeviceSnapshot>>& listing) {
            if (scan)
                removeVanished(vanishedDevices(*listing));
            removeBySerial(imei);
        });
}

void QellDeviceManagement::removeVanished(const QList<QPointer<QellDevice>>& vanished)
{
    for (const QPointer<QellDevice>& gone : vanished) {
        if (!gone)
            continue;
        const auto same = [&](const QPointer<QellDevice>& device) {
            return device && device->usbProductId() == gone->usbProductId();
        };
        const auto found = std::ranges::find_if(m_devices, same);
        if (found == m_devices.end())
            continue;
        const QPointer<QellDevice> device = *found;
        m_devices.erase(found);
        emit Sig_deviceRemoved(device);
        delete device.data();
    }
}

void QellDeviceManagement::removeBySerial(const QString& imei)
{
    const auto same = [&](const QPointer<QellDevice>& device) {
        return device && device->serialNumber() == imei;
    };
    const auto found = std::ranges::find_if(m_devices, same);
    if (found == m_devices.end())
        return;
    const QPointer<QellDevice> device = *found;
    m_devices.erase(found);
    m_seen[imei] = false;
    m_contacts.remove(imei);
    emit Sig_closeCallNotification(imei);
    emit Sig_deviceRemoved(device);
    removeContactThreads(imei);
    if (device)
        device->deleteLater();
}

void QellDeviceManagement::removeContactThreads(QString imei)
{
    for (ContactThread* thread : m_contactThreads.values(imei)) {
        disconnect(thread, &ContactThread::Sig_foundContacts, this,
                   &QellDeviceManagement::addContactMap);
        thread->requestStop();
        connect(thread, &QThread::finished, thread, &QObject::deleteLater);
        if (thread->isFinished())
            thread->deleteLater();
    }
    m_contactThreads.remove(imei);
}

// IDMAPIDeviceNotify.

void QellDeviceManagement::OnDeviceListUpdated()
{
    emit Sig_OnDeviceListUpdatedNotif();
}

void QellDeviceManagement::OnDeviceAdded(const char16_t* serial, std::uint32_t status)
{
    emit Sig_OnDeviceAddedNotif(fromWide(serial), status);
}

void QellDeviceManagement::OnDeviceRemoved(const char16_t* serial, std::uint32_t status)
{
    emit Sig_OnDeviceRemovedNotif(fromWide(serial), status);
}

void QellDeviceManagement::OnDeviceUpdated(const char16_t* serial, std::uint32_t status)
{
    emit Sig_OnDeviceUpdatedNotif(fromWide(serial), status);
}

// Lookups and queries.

QPointer<QellDevice> QellDeviceManagement::getDevice(const QString& serial) const
{
    for (const QPointer<QellDevice>& device : m_devices) {
        if (device && device->serialNumber() == serial)
            return device;
    }
    return nullptr;
}

quint32 QellDeviceManagement::deviceType(const QString& serial) const
{
    return readDeviceType(m_session.get(), serial);
}

bool QellDeviceManagement::isSMSSupported(const QString& serial) const
{
    return readSmsSupport(m_session.get(), serial);
}

QString QellDeviceManagement::deviceProperty(const QString& serial,
                                             const QString& propertyName) const
{
    return readProperty(m_session.get(), serial, propertyName);
}

QellDeviceManagement::PropertyReader QellDeviceManagement::propertyReader() const
{
    const SharedHandle<DMHandle> session = m_session;
    return [session](const QString& serial, const QString& propertyName) {
        return readProperty(session.get(), serial, propertyName);
    };
}

void QellDeviceManagement::loadDeviceIcon(QPointer<QellDevice> device)
{
    if (!m_session || !device)
        return;
    const SharedHandle<DMHandle> session = m_session;
    const QString serial = device->serialNumber();
    inWorker(
        device, [session, serial] { return readDeviceIcon(session.get(), serial); },
        [device](const QImage& icon) {
            if (device && !icon.isNull())
                device->setIcon(QPixmap::fromImage(icon));
        });
}

QPixmap QellDeviceManagement::contactPicture(const QString& serial, const QString& name) const
{
    const QMap<QString, QPixmap> contacts = m_contacts.value(serial);
    const QString key = keyForName(contacts.keys(), name);
    return key.isEmpty() ? QPixmap() : contacts.value(key);
}

QString QellDeviceManagement::contactName(const QString& serial, const QString& callingNumber) const
{
    return nameForNumber(m_contacts.value(serial).keys(), callingNumber);
}

int QellDeviceManagement::usbDeviceCount() const
{
    UsbPersonalityHandle handle = nullptr;
    if (failed(UPAPI_OpenUSBPersonality(0, &handle)))
        return 0;
    const UniqueHandle<UsbPersonalityHandle, UPAPI_CloseUSBPersonality> personality(handle);
    std::uint32_t count = 0;
    return failed(UPAPI_QueryDeviceCount(handle, &count)) ? 0 : int(count);
}

DWORD QellDeviceManagement::switchUsbMode(const QString& serial, const QString& usbProductId,
                                          bool* changed, bool quiet)
{
    const UsbSwitch outcome = switchPersonality(serial, usbProductId);
    if (changed)
        *changed = outcome.changed;
    if (outcome.refused && !quiet)
        showUsbSwitchFailure();
    return outcome.result;
}

void QellDeviceManagement::renameFriendlyNameInWorker(const QString& serial, const QString& name,
                                                      QObject* context,
                                                      std::function<void(DWORD)> done)
{
    const SharedHandle<DMHandle> session = m_session;
    inWorker(
        context,
        [session, serial, name] {
            return session ? DWORD(SARVRenameFriendlyName(session.get(), wide(serial), wide(name)))
                           : DWORD(ESARV_INVALID_HANDLE);
        },
        std::move(done));
}

void QellDeviceManagement::refreshDevices()
{
    refreshThen([](const QList<QPointer<QellDevice>>&) {});
}

void QellDeviceManagement::switchUsbModeInWorker(const QString& serial, const QString& usbProductId,
                                                 bool quiet, QObject* context,
                                                 std::function<void(DWORD, bool)> done)
{
    inWorker(
        context, [serial, usbProductId] { return switchPersonality(serial, usbProductId); },
        [quiet, done](const UsbSwitch& outcome) {
            if (outcome.refused && !quiet)
                showUsbSwitchFailure();
            done(outcome.result, outcome.changed);
        });
}

// Relays.

void QellDeviceManagement::doIncommingCall(QString phone, QString number)
{
    QellSettings* settings = QellUtil::settings();
    if (settings && settings->values("Notifications", "NotifyCall").toInt() != 0)
        emit Sig_incommingCall(phone, number);
}

void QellDeviceManagement::doBattery(QString, quint32, quint32)
{
    emit Sig_deviceBattery();
}

void QellDeviceManagement::doEndCallImei(QString imei)
{
    emit Sig_EndCallImei(imei);
}

void QellDeviceManagement::doReceiveCallImei(QString imei)
{
    emit Sig_ReceiveCallImei(imei);
}

void QellDeviceManagement::doCloseNotification(QString imei)
{
    emit Sig_closeCallNotification(imei);
}

void QellDeviceManagement::addContactMap(QString imei, QMap<QString, QImage> contacts)
{
    QMap<QString, QPixmap> pictures;
    for (auto contact = contacts.cbegin(); contact != contacts.cend(); ++contact)
        pictures.insert(contact.key(), QPixmap::fromImage(contact.value()));
    m_contacts.insert(imei, pictures);
}

} // namespace harvane
