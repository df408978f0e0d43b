#pragma once

#include "harvane/devices/connectioninfo.h"
#include "harvane/devices/messagedata.h"
#include "harvane/devices/phonetypes.h"

#include "phone/api/files.h"

#include <QList>
#include <QMutex>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

namespace phone {
struct PhoneDeviceRecord;
}

namespace harvane {

class CCAPIThread;
class DIAPIThread;
class MessageListDelivery;
class MessagesThread;
class ServicesThread;
class SupportsNotificationsThread;

/// One connected phone as the launcher sees it: its identity and connections, its worker threads
/// and what they report, and its file-system session with the file operations of the phone.
///
/// Device management keeps one per phone, in the GUI thread. A copy or install operation builds
/// a private one from the identity texts, whose session and progress belong to the operation's
/// thread; such a device starts no threads.
class QellDevice : public QObject, public phone::IFSAPINotify
{
    Q_OBJECT

public:
    QellDevice();
    QellDevice(const QString& serial, const QString& friendlyName, const QString& model,
               const QString& manufacturer);
    explicit QellDevice(const phone::PhoneDeviceRecord& record);
    ~QellDevice() override;

    // Identity.
    QString serialNumber() const { return m_serialNumber; }
    QString friendlyName() const { return m_friendlyName; }
    QString model() const { return m_model; }
    QString manufacturer() const { return m_manufacturer; }
    QString usbProductId() const { return m_usbProductId; }
    QString usbVendorId() const { return m_usbVendorId; }
    QList<QellConnectionInfo> connections() const { return m_connections; }
    void setConnections(const QList<QellConnectionInfo>& connections);
    /// Takes the other device's connections and friendly name.
    void updateFrom(const QellDevice* other);
    QPixmap icon() const { return m_icon; }
    void setIcon(const QPixmap& icon) { m_icon = icon; }
    /// The device-type word of the phone's general information, as device management read it.
    DWORD deviceType() const { return m_deviceType; }
    void setDeviceType(DWORD type) { m_deviceType = type; }
    bool isTk83Model() const;
    bool isInWrongUsbMode() const;
    /// Whether the phone on the USB can be given another personality. Asks the phone: not for
    /// the GUI thread.
    static bool usbPersonalityAvailable();
    /// Whether the suite supports the phone: only such a phone is selected, and the settings
    /// dialog lists no other.
    bool isListed() const { return m_listed; }
    void setListed(bool listed) { m_listed = listed; }

    // What the phone's threads and the selector know.
    bool isSupportChecked() const { return m_supportChecked; }
    void setSupportChecked(bool checked) { m_supportChecked = checked; }
    bool areMessagesSupported() const { return m_messagesSupported; }
    void setMessagesSupported(bool supported) { m_messagesSupported = supported; }
    DWORD batteryLevel() const { return m_batteryLevel; }
    DWORD powerStatus() const { return m_powerStatus; }
    bool isBatteryInfoAvailable() const { return m_batteryInfoAvailable; }
    void setBatteryThreadAllowed(bool allowed) { m_batteryThreadAllowed = allowed; }
    void setCallControlUsable(bool usable) { m_callControlUsable = usable; }
    /// The messages as last read; the device owns them. Null before the first reading.
    const QellMessageList* messages() const { return m_messages; }

    // The phone's threads.
    int startCallThread();
    int startBatteryThread();
    int startMessagesThread();
    int stopBatteryThread();
    int stopMessagesThread();
    void startSupportsNotificationsThread();
    /// The services check's answer, from its own thread.
    void setSupportNeeded(bool needSupport);
    /// A connection of the phone was added or removed: the threads reopen their sessions.
    void notifyConnectionChanged();

    // The phone's files. Each call blocks until the phone has answered: for worker threads.
    phone::Code openFS(DWORD& media);
    phone::Code closeFS();
    phone::Code refreshMemoryValues();
    void rootFolders(QList<QellRootFolder>* out);
    static void rootFoldersOf(const QString& serial, QList<QellRootFolder>* out);
    static QString mmcRootFolder(const QList<QellRootFolder>* folders);
    static QString dev2RootFolder(const QList<QellRootFolder>* folders);
    /// Waits while the phone is busy, until `stopped` says so.
    static bool memoryValues(
        const QString& serial, const QString& memoryType, qint64* free, qint64* total, qint64* used,
        const std::function<bool()>& stopped = [] { return false; });
    /// -1 when the path lies in no memory of the phone.
    qint64 freeSpaceForPath(const QString& path);
    phone::Code createFolder(const QString& parentPath, const QString& name);
    bool pathExists(const QString& path, bool isFile);
    /// A file, or a folder with all below it, into `targetFolder`; needs an open session.
    phone::Code copyToPhone(const QString& source, const QString& targetFolder, bool overwrite);
    /// Needs an open session. `targetFolder` is rewritten for the kind that is copied instead.
    phone::Code installApplication(const QString& file, QString& targetFolder, bool overwrite);
    /// Makes the copy or installation that runs stop at its next progress report.
    void setCancel(bool cancel) { m_cancel = cancel; }

    // IFSAPINotify, called by the layer during a copy or installation.
    phone::Code OnProgress(std::uint32_t state, std::uint32_t percent, std::uint32_t done,
                           std::uint32_t total) override;
    phone::Code OnStateChanged(std::uint32_t state) override;
    phone::Code OnItemChanged(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) override;

signals:
    void Sig_supportNeeded(bool needed, QString imei);
    void progressChanged(int percentage);
    void Sig_Call(QString phone, QString number);
    void Sig_Battery(QString strSerialNumber, quint32 dwBatteryLevel, quint32 dwPowerStatus);
    void Sig_closeNotification(QString imei);
    void Sig_SupportChecked(bool doesSupport);
    void updateMessages(QString imei, QVector<harvane::QellMessageData*>* messages);

public slots:
    void doEndCall(QString imei);
    void doReceiveCall(QString imei);
    void doStartThreads();
    void setCCAPIHandle(bool can_open);
    void setDIAPIHandle(bool can_open);
    void onMessagesUpdated(QVector<harvane::QellMessageData*>* messages);
    void doUpdateMessages();
    void doMessageAction(harvane::BYTE* pbUID, harvane::DWORD len, int action);
    void onAsyncOperationComplete(harvane::BYTE* pbUID, harvane::DWORD uidLen, int operationType);
    void trayMessageClicked(const QObject* invoker);
    void onSigBattery(quint32 dwBatteryLevel, quint32 dwPowerStatus, bool forward,
                      bool hasGoneDown);
    void enableNotifications(bool bEnableSMS, bool bEnableCall, bool bEnableBattery);
    void doSupportChecked(bool needSupport);
    void doStartSupportChecking();

private:
    void readUsbIds(const phone::PhoneDeviceRecord& record);
    void postToCallThread(PhoneThreadEvent type);
    void stopCallThread();
    void stopSupportsNotificationsThread();
    void stopServicesThread();
    void showBatteryBalloon();
    void showNewMessageBalloon();
    void showUpdatingNotice();
    void markMessageRead(const BYTE* uid, DWORD length);
    void removeMessage(const BYTE* uid, DWORD length);
    // The phone's files.
    phone::Code openSessionOnDemand(bool& opened);
    void closeSessionOpenedOnDemand(bool opened);
    phone::Code copyPath(const QString& source, const QString& targetFolder, bool overwrite);
    phone::Code copyVelkit(const QString& name, const QString& folder, QString& targetFolder);
    phone::Code copyRefusedWidget(const QString& name, const QString& folder,
                                  const QString& targetFolder);

    std::atomic_bool m_busy = false;
    QString m_serialNumber;
    QString m_friendlyName;
    QString m_model;
    QString m_manufacturer;
    QString m_lastMessageId;
    QList<QellConnectionInfo> m_connections;
    QPixmap m_icon;
    phone::FSHandle m_fileSystem = nullptr;
    std::atomic_bool m_cancel = false;
    std::atomic_bool m_supportChecked = false;
    std::atomic_bool m_supportNeeded = false;
    bool m_messagesSupported = false;
    DWORD m_batteryLevel = 0;
    DWORD m_powerStatus = 0;
    QellMessageList* m_messages = nullptr;
    QString m_usbProductId;
    QString m_usbVendorId;
    bool m_batteryInfoAvailable = false;
    bool m_batteryThreadAllowed = false;
    bool m_callControlUsable = false;
    bool m_listed = true;
    DWORD m_deviceType = 0;
    CCAPIThread* m_callThread = nullptr;
    DIAPIThread* m_batteryThread = nullptr;
    QPointer<MessagesThread> m_messagesThread;
    /// How the message thread's lists reach `onMessagesUpdated`; closed when the thread stops.
    std::shared_ptr<MessageListDelivery> m_messageDelivery;
    SupportsNotificationsThread* m_supportsNotificationsThread = nullptr;
    ServicesThread* m_servicesThread = nullptr;
    QMutex m_lock;
};

} // namespace harvane

Q_DECLARE_METATYPE(harvane::QellDevice*)
