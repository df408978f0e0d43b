#pragma once

#include "harvane/devices/device.h"
#include "harvane/devices/phonetypes.h"

#include "phone/api/devices.h"
#include "phone/apiscope.h"
#include "phone/scoped.h"

#include <QImage>
#include <QList>
#include <QMap>
#include <QMultiMap>
#include <QMutex>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

namespace harvane {

class ContactThread;
class PhoneWorker;
struct DeviceSnapshot;
class QellDeviceManagement;

/// What the worker gives the GUI thread: a gate that closes when device management goes, so that
/// no answer reaches it afterwards.
struct WorkerGate
{
    QMutex mutex;
    QellDeviceManagement* receiver = nullptr;

    /// Whether device management is going, so that a reading stops between its calls.
    bool isClosed()
    {
        QMutexLocker locker(&mutex);
        return !receiver;
    }
};

/// The launcher's one list of connected phones. It follows the device notifications of the
/// connectivity layer, keeps one QellDevice per phone with its threads, and tells the rest of the
/// launcher by signals when phones come, change, lose a connection or go.
///
/// The object lives in the GUI thread. Everything that asks a phone runs on its worker thread, in
/// the order of the notifications and requests; the answers are applied in the GUI thread in the
/// same order.
class QellDeviceManagement : public QObject, public phone::IDMAPIDeviceNotify
{
    Q_OBJECT

public:
    QellDeviceManagement();
    ~QellDeviceManagement() override;

    /// Opens device management with the manufacturers' phones and reads the list; true when the
    /// session is open and the notifications registered.
    bool initialize(const QStringList& manufacturers);

    QList<QPointer<QellDevice>> devices() const { return m_devices; }
    QPointer<QellDevice> getDevice(const QString& serial) const;

    // Answers of the phone's general information. Each asks the phone: for worker threads, or
    // through inWorker().
    quint32 deviceType(const QString& serial) const;
    bool isSMSSupported(const QString& serial) const;
    QString deviceProperty(const QString& serial, const QString& propertyName) const;
    /// Asks properties as deviceProperty does, for a job of the worker: such a job may outlive
    /// device management when the end leaves it to a slow phone, so it holds no pointer to it.
    using PropertyReader =
        std::function<QString(const QString& serial, const QString& propertyName)>;
    PropertyReader propertyReader() const;
    /// Reads the phone's picture, and sets it on the GUI thread.
    void loadDeviceIcon(QPointer<QellDevice> device);

    // The pictures and names of the contacts that the contact readers found.
    QPixmap contactPicture(const QString& serial, const QString& name) const;
    QString contactName(const QString& serial, const QString& callingNumber) const;

    void setDeviceSeen(const QString& serial, bool seen) { m_seen[serial] = seen; }
    bool isDeviceSeen(const QString& serial) const { return m_seen.value(serial, false); }

    // The USB personality of phones connected without phone services. Both ask the phone.
    int usbDeviceCount() const;
    /// `changed` tells whether a phone was given another personality; the result is the layer's
    /// code. Unless `quiet`, a failure to switch is shown to the user.
    DWORD switchUsbMode(const QString& serial, const QString& usbProductId, bool* changed,
                        bool quiet);
    /// The same on the worker thread; `done(result, changed)` runs on the GUI thread, unless
    /// `context` is gone by then.
    void switchUsbModeInWorker(const QString& serial, const QString& usbProductId, bool quiet,
                               QObject* context, std::function<void(DWORD, bool)> done);

    /// Gives the phone a new friendly name on the worker; `done` gets the layer's code on the GUI
    /// thread, unless `context` is gone by then. Without a session the code is
    /// ESARV_INVALID_HANDLE.
    void renameFriendlyNameInWorker(const QString& serial, const QString& name, QObject* context,
                                    std::function<void(DWORD)> done);
    /// Reads the phone list again on the worker, after all that was asked before; the phones that
    /// it brings are added, and none is removed.
    void refreshDevices();

    /// Runs `work` on the worker thread after all that was asked before, and `apply` with its
    /// answer on the GUI thread, unless `context` is gone by then. `work` must not touch the GUI
    /// or this object: it is given what it needs by value.
    template<typename Work, typename Apply>
    void inWorker(QObject* context, Work work, Apply apply);

signals:
    void Sig_deviceListUpdated();
    void Sig_deviceAdded(QPointer<harvane::QellDevice> device);
    void Sig_deviceConnectionRemoved(QPointer<harvane::QellDevice> device);
    void Sig_deviceRemoved(QPointer<harvane::QellDevice> device);
    void Sig_deviceUpdated(QPointer<harvane::QellDevice> device, bool bAdded, bool bRenamed,
                           quint32 media);
    void Sig_incommingCall(QString phone, QString number);
    void Sig_deviceBattery();
    void Sig_deviceMemory();
    void Sig_EndCallImei(QString imei);
    void Sig_ReceiveCallImei(QString imei);
    void Sig_closeCallNotification(QString imei);
    void Sig_OnDeviceAddedNotif(QString imei, harvane::DWORD dwStatus);
    void Sig_OnDeviceListUpdatedNotif();
    void Sig_OnDeviceUpdatedNotif(QString imei, harvane::DWORD dwStatus);
    void Sig_OnDeviceRemovedNotif(QString imei, harvane::DWORD dwStatus);
    void Sig_canReopenHandles(QString imei);
    void Sig_supportNeeded(bool needed, QString imei);

public slots:
    void doIncommingCall(QString phone, QString number);
    void doBattery(QString strSerialNumber, quint32 dwBatteryLevel, quint32 dwPowerStatus);
    void doEndCallImei(QString imei);
    void doReceiveCallImei(QString imei);
    void addContactMap(QString imei, QMap<QString, QImage> contacts);
    void doCloseNotification(QString imei);
    void doOnDeviceAdded(QString imei, harvane::DWORD dwStatus);
    void doOnDeviceListUpdated();
    void doOnDeviceUpdated(QString imei, harvane::DWORD dwStatus);
    void doOnDeviceRemoved(QString imei, harvane::DWORD dwStatus);
    void removeContactThreads(QString imei);

public:
    // IDMAPIDeviceNotify, on the layer's thread: each only relays.
    void OnDeviceListUpdated() override;
    void OnDeviceAdded(const char16_t* serial, std::uint32_t status) override;
    void OnDeviceRemoved(const char16_t* serial, std::uint32_t status) override;
    void OnDeviceUpdated(const char16_t* serial, std::uint32_t status) override;

private:
    void post(std::function<void()> work);
    /// Reads the list on the worker; `apply` gets what it read on the GUI thread.
    void refreshThen(std::function<void(QList<QPointer<QellDevice>> added)> apply);
    QList<QPointer<QellDevice>> applyRefresh(std::vector<DeviceSnapshot>& snapshots);
    void announce(const QPointer<QellDevice>& device);
    void announceWithoutSerial(const QList<QPointer<QellDevice>>& added);
    void announceList();
    QList<QPointer<QellDevice>> vanishedDevices(const std::vector<DeviceSnapshot>& snapshots) const;
    void removeVanished(const QList<QPointer<QellDevice>>& vanished);
    void removeBySerial(const QString& imei);
    void addDevice(QellDevice* device, const DeviceSnapshot& snapshot);
    void wireDevice(QellDevice* device);
    void startContactThread(const QString& serial);
    void stopContactThread(ContactThread* thread);

    QList<QPointer<QellDevice>> m_devices;
    /// Phones that a reading added and no signal has told of yet. A reading that no added
    /// notification asked for, such as the phone pane's when its selection finds no phone, can
    /// list a phone before the notification that brings it is handled.
    QList<QPointer<QellDevice>> m_unannounced;
    QMutex m_openLock;
    /// The device-management session. Jobs of the worker hold it too, so that one that outlives
    /// this object, waiting for a slow phone, still has it open: the last holder closes it.
    phone::SharedHandle<phone::DMHandle> m_session;
    QMap<QString, bool> m_seen;
    QMap<QString, QMap<QString, QPixmap>> m_contacts;
    QMultiMap<QString, ContactThread*> m_contactThreads;
    std::shared_ptr<WorkerGate> m_gate;
    PhoneWorker* m_worker = nullptr;
    // The families that the phones' threads use, for as long as the list lives.
    std::unique_ptr<phone::ApiScope> m_deviceInfo;
    std::unique_ptr<phone::ApiScope> m_files;
    std::unique_ptr<phone::ApiScope> m_calls;
};

template<typename Work, typename Apply>
void QellDeviceManagement::inWorker(QObject* context, Work work, Apply apply)
{
    QPointer<QObject> guard(context);
    std::shared_ptr<WorkerGate> gate = m_gate;
    post([gate, guard, work = std::move(work), apply = std::move(apply)]() mutable {
        auto answer = work();
        QMutexLocker locker(&gate->mutex);
        if (!gate->receiver)
            return;
        QMetaObject::invokeMethod(
            gate->receiver,
            [guard, apply = std::move(apply), answer = std::move(answer)]() mutable {
                if (guard)
                    apply(std::move(answer));
            },
            Qt::QueuedConnection);
    });
}

} // namespace harvane
