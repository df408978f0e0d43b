#include "harvane/devices/device.h"

#include "harvane/base/settings.h"
#include "harvane/base/util.h"
#include "harvane/devices/ccapithread.h"
#include "harvane/devices/diapithread.h"
#include "harvane/devices/messageevent.h"
#include "harvane/devices/messagelistdelivery.h"
#include "harvane/devices/messagesthread.h"
#include "harvane/devices/servicesthread.h"
#include "harvane/devices/supportsnotificationsthread.h"
#include "harvane/dialogs/messagebox/messagebox.h"
#include "harvane/mainwindow/mainwindow.h"
#include "harvane/mainwindow/systemtrayicon.h"
#include "harvane/messagepane/messagepane.h"
#include "harvane/messagepane/messagepanesizegrip.h"

#include "phone/api/devices.h"
#include "phone/api/usbpersonality.h"
#include "phone/scoped.h"
#include "platform/abandonedthread.h"
#include "platform/resolver.h"

#include <QCoreApplication>
#include <QProcess>

#include <span>
#include <vector>

namespace harvane {
namespace {

using namespace phone;

/// How long the end of a device waits for one of its threads before it leaves the thread to end
/// by itself: the phone may be slow to answer the call that the thread is in.
constexpr int kThreadEndWait = 300;
constexpr int kBalloonTime = 10000;
/// The message program's identifier of the message view, and how a message is opened in it.
constexpr char kMessageViewId[] = "{DCFE9F94-57A7-47a3-BF32-055264C02DBE}";
constexpr char kOpenMessage[] = "5";
/// The status bits of a message that was read.
constexpr DWORD kReadStatus = 0x500;

enum OperationType { MarkedRead = 0, Deleted = 1, NewMessage = 2 };

QString textOf(const char16_t* text)
{
    return text ? QString::fromUtf16(text) : QString();
}

/// Waits a little for a thread that was asked to end; one that is still busy is cut off from
/// everything and left to end by itself.
void endThread(QThread* thread)
{
    if (!thread)
        return;
    if (thread->wait(kThreadEndWait)) {
        delete thread;
        return;
    }
    thread->disconnect();
    platform::abandonThread(thread);
}

void showFailure(const QString& text)
{
    QellMessageBox box(QellUtil::mainWindow());
    box.setText(text.toHtmlEscaped());
    box.setButtons(QellMessageBox::ButtonOK);
    box.exec();
}

QellSystemTrayIcon* trayIcon()
{
    QellMainWindow* window = QellUtil::mainWindow();
    return window ? window->systemTray() : nullptr;
}

bool notificationSwitch(const char* key)
{
    QellSettings* settings = QellUtil::settings();
    return settings && settings->values("Notifications", key).toInt() != 0;
}

} // namespace

QellDevice::QellDevice() = default;

QellDevice::QellDevice(const QString& serial, const QString& friendlyName, const QString& model,
                       const QString& manufacturer)
    : m_serialNumber(serial)
    , m_friendlyName(friendlyName)
    , m_model(model)
    , m_manufacturer(manufacturer)
    , m_listed(false)
{}

QellDevice::QellDevice(const PhoneDeviceRecord& record)
    : m_serialNumber(textOf(record.serialNumber))
    , m_friendlyName(textOf(record.friendlyName))
    , m_model(textOf(record.model))
    , m_manufacturer(textOf(record.manufacturer))
{
    readUsbIds(record);
    for (const PhoneConnectionRecord& connection :
         std::span(record.connections, record.connections ? record.connectionCount : 0))
        m_connections.append(QellConnectionInfo::fromRecord(connection));
}

/// The "VID_" and "PID_" pieces of the first address that holds a "PID_" part.
void QellDevice::readUsbIds(const PhoneDeviceRecord& record)
{
    for (const PhoneConnectionRecord& connection :
         std::span(record.connections, record.connections ? record.connectionCount : 0)) {
        if (!connection.address)
            continue;
        const QStringList parts = textOf(connection.address).split(u'\\');
        for (const QString& part : parts) {
            if (!part.contains(u"PID_"))
                continue;
            for (const QString& piece : part.split(u'&')) {
                if (piece.contains(u"PID"))
                    m_usbProductId = piece;
                if (piece.contains(u"VID"))
                    m_usbVendorId = piece;
            }
            return;
        }
    }
}

QellDevice::~QellDevice()
{
    m_connections.clear();
    stopServicesThread();
    stopCallThread();
    stopBatteryThread();
    stopMessagesThread();
    stopSupportsNotificationsThread();
    deleteMessageList(std::exchange(m_messages, nullptr));
}

void QellDevice::setConnections(const QList<QellConnectionInfo>& connections)
{
    m_connections = connections;
}

void QellDevice::updateFrom(const QellDevice* other)
{
    if (!other)
        return;
    m_connections = other->m_connections;
    m_friendlyName = other->m_friendlyName;
}

bool QellDevice::isTk83Model() const
{
    return m_model.toLower() == u"tk-83";
}

bool QellDevice::isInWrongUsbMode() const
{
    if (m_serialNumber.trimmed().isEmpty())
        return true;
    return m_connections.size() == 1 && m_connections.first().media == MediaUsb
           && m_connections.first().state == kConnectionWrongUsbMode;
}

bool QellDevice::usbPersonalityAvailable()
{
    UsbPersonalityHandle handle = nullptr;
    std::uint32_t count = 0;
    if (failed(UPAPI_OpenUSBPersonality(0, &handle)))
        return false;
    const UniqueHandle<UsbPersonalityHandle, UPAPI_CloseUSBPersonality> personality(handle);
    if (failed(UPAPI_QueryDeviceCount(handle, &count)) || count == 0)
        return false;
    std::vector<UsbDevice> devices(count);
    if (failed(UPAPI_QueryDevices(handle, &count, devices.data())) || count == 0) {
        UPAPI_FreeDeviceDescriptor(count, devices.data());
        return false;
    }
    UsbPersonalities personalities;
    const bool available = succeeded(
        UPAPI_GetPersonalityDescriptors(handle, devices[count - 1].identifier, &personalities));
    UPAPI_FreePersonalityDescriptors(&personalities);
    UPAPI_FreeDeviceDescriptor(count, devices.data());
    return available;
}

// The phone's threads.

int QellDevice::startCallThread()
{
    if (!m_callControlUsable || m_callThread)
        return 0;
    m_callThread = new CCAPIThread(m_serialNumber, nullptr);
    connect(m_callThread, &CCAPIThread::Sig_Call, this, &QellDevice::Sig_Call,
            Qt::DirectConnection);
    connect(m_callThread, &CCAPIThread::Sig_closeNotification, this,
            &QellDevice::Sig_closeNotification, Qt::DirectConnection);
    connect(m_callThread, &CCAPIThread::Sig_CCAPI_Handle, this, &QellDevice::setCCAPIHandle);
    // Moved first, so that its timers and the events posted to it run in its own loop.
    m_callThread->moveToThread(m_callThread);
    m_callThread->start(QThread::InheritPriority);
    return 0;
}

int QellDevice::startBatteryThread()
{
    if (!m_batteryThreadAllowed || m_batteryThread || m_serialNumber.isNull())
        return 0;
    m_batteryThread = new DIAPIThread(m_serialNumber, nullptr);
    connect(m_batteryThread, &DIAPIThread::Sig_DIAPI_Supported, this, &QellDevice::setDIAPIHandle);
    connect(m_batteryThread, &DIAPIThread::Sig_Battery, this, &QellDevice::onSigBattery);
    m_batteryThread->moveToThread(m_batteryThread);
    m_batteryThread->start(QThread::InheritPriority);
    return 0;
}

int QellDevice::startMessagesThread()
{
    if (m_messagesThread || m_serialNumber.isNull() || !m_messagesSupported)
        return 0;
    auto* thread = new MessagesThread(m_serialNumber, true, m_deviceType == kBasicDeviceType);
    m_messagesThread = thread;
    // Handed over through a delivery, so that a list whose call never runs is freed all the same.
    m_messageDelivery = MessageListDelivery::create(
        this, [this](QellMessageList* messages) { onMessagesUpdated(messages); });
    connect(
        thread, &MessagesThread::messageUpdate, thread,
        [delivery = m_messageDelivery](QellMessageList* messages) { delivery->deliver(messages); },
        Qt::DirectConnection);
    connect(thread, &MessagesThread::asyncOperationComplete, this,
            &QellDevice::onAsyncOperationComplete, Qt::BlockingQueuedConnection);
    thread->moveToThread(thread);
    thread->start(QThread::InheritPriority);
    return 0;
}

void QellDevice::doStartThreads()
{
    startCallThread();
    startBatteryThread();
    startMessagesThread();
}

void QellDevice::stopCallThread()
{
    if (!m_callThread)
        return;
    if (!m_callThread->isFinished())
        m_callThread->stop();
    endThread(std::exchange(m_callThread, nullptr));
}

int QellDevice::stopBatteryThread()
{
    if (!m_batteryThread)
        return 0;
    disconnect(m_batteryThread, &DIAPIThread::Sig_DIAPI_Supported, this,
               &QellDevice::setDIAPIHandle);
    if (!m_batteryThread->isFinished())
        m_batteryThread->stop();
    endThread(std::exchange(m_batteryThread, nullptr));
    return 0;
}

/// The thread hands everything over queued and waits for nothing of the GUI: it is waited for
/// as the device's other threads are.
int QellDevice::stopMessagesThread()
{
    QMutexLocker locker(&m_lock);
    if (MessagesThread* thread = m_messagesThread) {
        // A list that the thread hands over from now on has no one to take it.
        if (const auto delivery = std::exchange(m_messageDelivery, nullptr))
            delivery->close();
        thread->setRunning(false);
        if (!thread->isFinished())
            thread->stop();
        m_messagesThread.clear();
        endThread(thread);
    }
    deleteMessageList(std::exchange(m_messages, nullptr));
    return 0;
}

void QellDevice::startSupportsNotificationsThread()
{
    DWORD media = 0;
    for (const QellConnectionInfo& connection : m_connections)
        media |= connection.media;
    stopSupportsNotificationsThread();
    m_supportsNotificationsThread = new SupportsNotificationsThread(m_serialNumber, media);
    connect(m_supportsNotificationsThread, &SupportsNotificationsThread::supportCheck, this,
            &QellDevice::Sig_SupportChecked, Qt::BlockingQueuedConnection);
    m_supportsNotificationsThread->start(QThread::InheritPriority);
}

void QellDevice::stopSupportsNotificationsThread()
{
    if (!m_supportsNotificationsThread)
        return;
    m_supportsNotificationsThread->requestStop();
    endThread(std::exchange(m_supportsNotificationsThread, nullptr));
}

void QellDevice::doStartSupportChecking()
{
    if (m_servicesThread)
        return;
    m_servicesThread = new ServicesThread(m_serialNumber, m_model, m_deviceType, m_supportChecked,
                                          m_supportNeeded);
    connect(m_servicesThread, &ServicesThread::Sig_supportChecked, this,
            &QellDevice::doSupportChecked);
    m_servicesThread->start(QThread::InheritPriority);
}

void QellDevice::stopServicesThread()
{
    endThread(std::exchange(m_servicesThread, nullptr));
}

void QellDevice::doSupportChecked(bool needSupport)
{
    m_supportNeeded = needSupport;
    m_supportChecked = true;
    if (m_servicesThread) {
        m_servicesThread->wait();
        delete std::exchange(m_servicesThread, nullptr);
    }
    emit Sig_supportNeeded(m_supportNeeded, m_serialNumber);
}

void QellDevice::setSupportNeeded(bool needSupport)
{
    m_supportNeeded = needSupport;
    m_supportChecked = true;
}

void QellDevice::notifyConnectionChanged()
{
    const auto post = [](QObject* thread) {
        if (thread)
            QCoreApplication::postEvent(
                thread, new QEvent(static_cast<QEvent::Type>(EventConnectionChanged)));
    };
    post(m_messagesThread.data());
    post(m_callThread);
    post(m_batteryThread);
}

// Calls.

void QellDevice::postToCallThread(PhoneThreadEvent type)
{
    QCoreApplication::postEvent(m_callThread, new QEvent(static_cast<QEvent::Type>(type)));
}

void QellDevice::doEndCall(QString imei)
{
    if (m_callThread && imei.trimmed() == m_serialNumber.trimmed())
        postToCallThread(EventEndCall);
}

void QellDevice::doReceiveCall(QString imei)
{
    if (m_callThread && imei.trimmed() == m_serialNumber.trimmed())
        postToCallThread(EventAnswerCall);
}

void QellDevice::setCCAPIHandle(bool can_open)
{
    m_callControlUsable = can_open;
}

// Battery.

void QellDevice::setDIAPIHandle(bool can_open)
{
    m_batteryInfoAvailable = can_open;
    if (can_open)
        emit Sig_Battery(m_serialNumber, m_batteryLevel, m_powerStatus);
    else
        emit Sig_Battery(m_serialNumber, 100, 1);
}

void QellDevice::onSigBattery(quint32 dwBatteryLevel, quint32 dwPowerStatus, bool forward,
                              bool hasGoneDown)
{
    if (hasGoneDown && dwBatteryLevel != m_batteryLevel)
        showBatteryBalloon();
    m_batteryLevel = dwBatteryLevel;
    m_powerStatus = dwPowerStatus;
    if (forward)
        emit Sig_Battery(m_serialNumber, m_batteryLevel, m_powerStatus);
}

void QellDevice::showBatteryBalloon()
{
    QellSystemTrayIcon* tray = trayIcon();
    if (!tray)
        return;
    tray->invoker = this;
    tray->showMessage(tr("Battery low"), tr("%1").arg(m_friendlyName), QSystemTrayIcon::Information,
                      kBalloonTime);
}

// Notifications.

void QellDevice::enableNotifications(bool bEnableSMS, bool bEnableCall, bool bEnableBattery)
{
    if (m_messagesThread)
        m_messagesThread->setNotifyEnabled(bEnableSMS);
    if (m_callThread)
        m_callThread->setNotificationsEnabled(bEnableCall);
    if (m_batteryThread)
        m_batteryThread->setNotificationsEnabled(bEnableBattery);
}

// Messages.

void QellDevice::onMessagesUpdated(QVector<QellMessageData*>* messages)
{
    deleteMessageList(std::exchange(m_messages, messages));
    emit updateMessages(m_serialNumber, m_messages);
}

void QellDevice::doUpdateMessages()
{
    if (!m_messagesThread)
        return;
    showUpdatingNotice();
    QCoreApplication::postEvent(m_messagesThread,
                                new QEvent(static_cast<QEvent::Type>(EventReadMessages)));
}

/// The status pane says that the messages are being read, until the message pane has them.
void QellDevice::showUpdatingNotice()
{
    QellMainWindow* window = QellUtil::mainWindow();
    QellMessagePane* pane = window ? window->messagePane() : nullptr;
    if (pane && pane->sizeGrip)
        pane->sizeGrip->setupdatingMessagePerm();
}

void QellDevice::doMessageAction(BYTE* pbUID, DWORD len, int action)
{
    if (!m_messagesThread)
        return;
    const PhoneThreadEvent type = action == 0 ? EventDeleteMessage : EventMarkMessageRead;
    QCoreApplication::postEvent(m_messagesThread, new CMessageEvent(type, pbUID, len));
}

void QellDevice::onAsyncOperationComplete(BYTE* pbUID, DWORD uidLen, int operationType)
{
    switch (operationType) {
    case MarkedRead:
        if (!pbUID)
            return showFailure(tr("Failed to mark the message as read."));
        markMessageRead(pbUID, uidLen);
        emit updateMessages(m_serialNumber, m_messages);
        break;
    case Deleted:
        if (!pbUID)
            return showFailure(tr("Failed to delete the message."));
        removeMessage(pbUID, uidLen);
        emit updateMessages(m_serialNumber, m_messages);
        break;
    case NewMessage:
        if (QellSystemTrayIcon* tray = trayIcon())
            connect(tray, &QellSystemTrayIcon::sigMessageClicked, this,
                    &QellDevice::trayMessageClicked, Qt::UniqueConnection);
        m_lastMessageId = QellUtil::toHex(pbUID, int(uidLen));
        if (notificationSwitch("NotifySMS"))
            showNewMessageBalloon();
        break;
    default:
        break;
    }
}

void QellDevice::markMessageRead(const BYTE* uid, DWORD length)
{
    if (!m_messages)
        return;
    for (QellMessageData* message : *m_messages) {
        if (message->hasUid(uid, length)) {
            message->statusWord |= kReadStatus;
            return;
        }
    }
}

void QellDevice::removeMessage(const BYTE* uid, DWORD length)
{
    if (!m_messages)
        return;
    for (qsizetype i = 0; i < m_messages->size(); ++i) {
        if (m_messages->at(i)->hasUid(uid, length)) {
            delete m_messages->takeAt(i);
            return;
        }
    }
}

void QellDevice::showNewMessageBalloon()
{
    QellSystemTrayIcon* tray = trayIcon();
    if (!tray)
        return;
    tray->invoker = this;
    tray->showMessage(tr("%1 Harvane").arg(QellUtil::uiManufacturer()),
                      tr("You have a new message."), QSystemTrayIcon::Information, kBalloonTime);
}

void QellDevice::trayMessageClicked(const QObject* invoker)
{
    if (invoker != this || !QellUtil::mainWindow())
        return;
    if (QellSystemTrayIcon* tray = trayIcon())
        disconnect(tray, &QellSystemTrayIcon::sigMessageClicked, this,
                   &QellDevice::trayMessageClicked);
    const QString program = platform::findProgram("Palisade.exe");
    if (program.isEmpty())
        return;
    QProcess::startDetached(program, {kMessageViewId, kOpenMessage,
                                      std::exchange(m_lastMessageId, {}), m_serialNumber});
}

} // namespace harvane
