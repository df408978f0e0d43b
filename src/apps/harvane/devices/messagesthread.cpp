#include "harvane/devices/messagesthread.h"

#include "harvane/base/settings.h"
#include "harvane/base/util.h"
#include "harvane/base/xml.h"
#include "harvane/devices/messageevent.h"
#include "harvane/devices/phonedelays.h"
#include "harvane/mainwindow/mainwindow.h"

#include "phone/api/contacts.h"
#include "phone/api/conversions.h"
#include "phone/api/messages.h"
#include "phone/apiscope.h"
#include "phone/scoped.h"
#include "platform/folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTimerEvent>

#include <algorithm>
#include <span>

namespace harvane {
namespace {

using namespace phone;
using namespace phone::field;

/// The name order of the contacts editor that puts the last name first.
constexpr int kLastNameFirstOrder = 40010;
/// The slices in which a reading waits before it hands its list over.
constexpr int kSettleSlice = 50;

enum OperationType { MarkedRead = 0, Deleted = 1, NewMessage = 2 };

bool readLastNameFirst()
{
    const QString appData = platform::knownFolder(platform::Folder::AppData);
    if (appData.isEmpty())
        return false;
    const QString folder =
        QDir(appData).filePath(QellUtil::uiManufacturer() + QDir::separator() + "Tollard");
    QDir().mkpath(folder);
    QDomDocument document;
    if (!QellXml::load(&document, QDir(folder).filePath("Settings.xml")))
        return false;
    const QStringList orders = QellXml::attributeValues(&document, "GeneralSettings", "NameOrder");
    return !orders.isEmpty() && orders.first().toInt() == kLastNameFirstOrder;
}

bool notifySmsSetting()
{
    QellSettings* settings = QellUtil::settings();
    return settings && settings->values("Notifications", "NotifySMS").toInt() > 0;
}

CA_ITEM_ID requestId(const CMessageEvent& request, bool markRead)
{
    CA_ITEM_ID id;
    id.folderId = markRead ? 1 : 0;
    id.uidLength = request.uidLength();
    id.uid = request.uid();
    return id;
}

QString textOf(const char16_t* text)
{
    return text ? QString::fromUtf16(text) : QString();
}

} // namespace

MessagesThread::MessagesThread(QString serial, bool notifyEnabled, bool newMessageDirect)
    : m_serial(std::move(serial))
    , m_notifyEnabled(notifyEnabled)
    , m_lastNameFirst(readLastNameFirst())
    , m_newMessageDirect(newMessageDirect)
{}

MessagesThread::~MessagesThread() = default;

void MessagesThread::stop()
{
    QCoreApplication::postEvent(this, new QEvent(static_cast<QEvent::Type>(EventStopThread)));
}

void MessagesThread::setRunning(bool running)
{
    QMutexLocker locker(&m_flagMutex);
    m_running = running;
}

bool MessagesThread::isRunning() const
{
    QMutexLocker locker(&m_flagMutex);
    return m_running;
}

void MessagesThread::run()
{
    // The family stays initialised for the thread's whole life, whatever it opens meanwhile.
    const ApiScope content(Api::Content);
    m_caHandle = nullptr;
    setRunning(true);
    armTimer(phoneDelays().firstMessageReading);
    exec();
    closeSession();
}

Code MessagesThread::openSession()
{
    std::uint32_t media = kMediaAny;
    Code code = DAOpenCA(wide(m_serial), &media, CA_TARGET_SMS_MESSAGES, &m_caHandle);
    if (failed(code)) {
        m_caHandle = nullptr;
        return code;
    }
    if (m_notifyEnabled) {
        code = CARegisterNotifyIF(m_caHandle, kRegister, this);
        if (failed(code)) {
            DACloseCA(m_caHandle);
            m_caHandle = nullptr;
        }
    }
    return code;
}

Code MessagesThread::closeSession()
{
    Code code = SARV_OK;
    if (m_caHandle) {
        CARegisterNotifyIF(m_caHandle, kUnregister, this);
        code = DACloseCA(m_caHandle);
        m_caHandle = nullptr;
    }
    QellUtil::log("DACloseCA()");
    return code;
}

void MessagesThread::reopenSession()
{
    closeSession();
    openSession();
}

void MessagesThread::refreshNotifyEnabled()
{
    m_notifyEnabled = notifySmsSetting();
}

void MessagesThread::closeUnlessNotifying()
{
    if (notifySmsSetting())
        return;
    m_notifyEnabled = false;
    closeSession();
}

bool MessagesThread::event(QEvent* event)
{
    switch (static_cast<int>(event->type())) {
    case EventStopThread:
        stopSession();
        break;
    case EventReadMessages:
        readAgain();
        break;
    case EventDeleteMessage:
        reportMessageAction(*static_cast<CMessageEvent*>(event), Deleted);
        break;
    case EventMarkMessageRead:
        reportMessageAction(*static_cast<CMessageEvent*>(event), MarkedRead);
        break;
    case EventConnectionChanged:
        onConnectionChanged();
        break;
    case QEvent::Timer:
        if (static_cast<QTimerEvent*>(event)->timerId() != m_timerId)
            return QThread::event(event);
        onTimer();
        break;
    default:
        return QThread::event(event);
    }
    event->accept();
    return true;
}

void MessagesThread::stopSession()
{
    {
        QMutexLocker locker(&m_sessionMutex);
        if (m_caHandle) {
            CARegisterNotifyIF(m_caHandle, kUnregister, this);
            const Code code = DACloseCA(m_caHandle);
            QellUtil::log("DACloseCA(): " + QString::number(code));
            m_caHandle = nullptr;
        }
    }
    // A timer would move along, and Qt hands the moved timers to the new thread through a queued
    // call whose list leaks when this object is deleted before that call runs.
    disarmTimer();
    quit();
    moveToThread(QCoreApplication::instance()->thread());
}

/// The requests that are waiting are answered by this one reading; one that comes while it
/// runs gets a reading of its own.
void MessagesThread::readAgain()
{
    if (!isRunning())
        return;
    QCoreApplication::removePostedEvents(this, EventReadMessages);
    readMessages();
}

void MessagesThread::onConnectionChanged()
{
    if (!m_caHandle)
        return;
    closeSession();
    if (openSession() == ESARV_CONNECTION_BUSY)
        armTimer(phoneDelays().sessionRetry);
}

void MessagesThread::armTimer(int milliseconds)
{
    disarmTimer();
    m_timerId = startTimer(milliseconds);
}

void MessagesThread::disarmTimer()
{
    if (m_timerId)
        killTimer(std::exchange(m_timerId, 0));
}

void MessagesThread::onTimer()
{
    disarmTimer();
    Code code = SARV_OK;
    if (!m_caHandle) {
        refreshNotifyEnabled();
        code = openSession();
    }
    if (m_caHandle && isRunning())
        code = readMessages();
    if (code == ESARV_CONNECTION_BUSY)
        armTimer(phoneDelays().sessionRetry);
}

void MessagesThread::reportMessageAction(const CMessageEvent& request, int operationType)
{
    if (succeeded(changeMessage(request)))
        emit asyncOperationComplete(const_cast<BYTE*>(request.uid()), request.uidLength(),
                                    operationType);
    else
        emit asyncOperationComplete(nullptr, 0, operationType);
}

Code MessagesThread::changeMessage(const CMessageEvent& request)
{
    if (!m_caHandle) {
        refreshNotifyEnabled();
        openSession();
    }
    const bool markRead = request.type() == static_cast<QEvent::Type>(EventMarkMessageRead);
    const CA_ITEM_ID id = requestId(request, markRead);
    CAOperationHandle operation = nullptr;
    Code code = CABeginOperation(m_caHandle, 0, &operation);
    if (succeeded(code)) {
        if (markRead) {
            CA_DATA_MSG record;
            code = CAReadItem(operation, &id, kReadMarkRead, kFormatRecord, &record);
            if (succeeded(code))
                CAFreeItemData(m_caHandle, kFormatRecord, &record);
        } else {
            code = CADeleteItem(operation, &id, 0);
        }
        if (succeeded(code))
            code = CACommitOperations(operation, nullptr);
        CAEndOperation(operation);
    }
    closeUnlessNotifying();
    return code;
}

Code MessagesThread::readMessages()
{
    if (!m_caHandle) {
        refreshNotifyEnabled();
        openSession();
    }
    {
        FolderInfoRecord folder;
        CAGetFolderInfo(m_caHandle, &folder);
        CAFreeFolderInfoStructure(&folder);
    }
    Code code = ESARV_DEVICE_NOT_FOUND;
    if (!isRunning()) {
        reopenSession();
        emit messageUpdate(nullptr);
    } else {
        Filled<ItemIdList, CAFreeIdListStructure> ids;
        code = CAGetIDList(m_caHandle, kFolderInbox, kListDefault, ids.out());
        if (code == ESARV_DEVICE_NOT_FOUND) {
            reopenSession();
            emit messageUpdate(nullptr);
        } else if (succeeded(code) && isRunning()) {
            code = readAndHandOver(*ids);
        }
        if (code == ESARV_UNKNOWN_ERROR)
            askForWelcomeText();
    }
    closeUnlessNotifying();
    return code;
}

/// Reads, sorts and resolves, then hands the list over; hands over null, after a reopening, when
/// the thread is stopped meanwhile.
Code MessagesThread::readAndHandOver(const ItemIdList& ids)
{
    CAOperationHandle operation = nullptr;
    Code code = CABeginOperation(m_caHandle, 0, &operation);
    if (failed(code))
        return code;
    QellMessageList messages;
    for (const CA_ITEM_ID& id : std::span(ids.ids, ids.count)) {
        if (!isRunning())
            break;
        CA_DATA_MSG record;
        code = CAReadItem(operation, &id, kReadCached, kFormatRecord, &record);
        if (failed(code))
            continue;
        messages.append(new QellMessageData(record, id.uid, id.uidLength, m_serial));
        CAFreeItemData(m_caHandle, kFormatRecord, &record);
    }
    sortNewestFirst(messages);
    bool handOver = isRunning();
    if (handOver) {
        resolveSenders(messages);
        handOver = settleBeforeHandingOver();
    }
    if (handOver) {
        emit messageUpdate(new QellMessageList(std::exchange(messages, {})));
    } else {
        qDeleteAll(messages);
        reopenSession();
        emit messageUpdate(nullptr);
    }
    CAEndOperation(operation);
    return code;
}

/// False when the thread is being stopped during the wait.
bool MessagesThread::settleBeforeHandingOver()
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < phoneDelays().messageSettle) {
        if (!isRunning())
            return false;
        QThread::msleep(kSettleSlice);
    }
    return isRunning();
}

void MessagesThread::sortNewestFirst(QellMessageList& messages)
{
    std::sort(messages.begin(), messages.end(),
              [](const QellMessageData* a, const QellMessageData* b) {
                  return a->messageTime.sortKey() > b->messageTime.sortKey();
              });
}

/// Each sender's number is looked up once, however many messages it sent.
void MessagesThread::resolveSenders(QellMessageList& messages)
{
    std::uint32_t media = kMediaAny;
    CAHandle contacts = nullptr;
    if (failed(DAOpenCA(wide(m_serial), &media, CA_TARGET_CONTACTS, &contacts)))
        return;
    QHash<QString, std::optional<QString>> senders;
    for (QellMessageData* message : messages) {
        if (!isRunning())
            break;
        if (!message->isReceived() || message->addressList.empty())
            continue;
        QString& sender = message->addressList.front().text;
        auto known = senders.find(sender);
        if (known == senders.end())
            known = senders.insert(sender, findSenderName(contacts, sender));
        if (*known)
            sender = **known + " <" + sender + ">";
    }
    DACloseCA(contacts);
}

/// The name of the one contact with this number: an exact match, else the only one that the
/// looser search finds.
std::optional<QString> MessagesThread::findSenderName(CAHandle contacts,
                                                      const QString& number) const
{
    CA_FIELD_RECORD criterion;
    criterion.category = kCategoryNumber;
    criterion.value.text = const_cast<char16_t*>(wide(number));
    CA_DATA_CONTACT filter;
    filter.numberCount = 1;
    filter.numberFields = &criterion;

    const auto search = [&](std::uint32_t options) -> std::optional<QString> {
        CAFindHandle find = nullptr;
        if (failed(CAFindBegin(contacts, options, &filter, &find)))
            return std::nullopt;
        std::optional<QString> name;
        CA_DATA_CONTACT found;
        if (succeeded(CAFindNext(find, kFormatRecord, &found))) {
            CA_DATA_CONTACT another;
            const bool unique =
                options == kSearchExact || failed(CAFindNext(find, kFormatRecord, &another));
            if (options != kSearchExact && !unique)
                CAFreeItemData(contacts, kFormatRecord, &another);
            if (unique)
                name = contactName(found);
            CAFreeItemData(contacts, kFormatRecord, &found);
        }
        CAFindEnd(find);
        return name;
    };
    if (auto exact = search(kSearchExact))
        return exact;
    return search(kSearchPattern);
}

QString MessagesThread::contactName(const CA_DATA_CONTACT& contact) const
{
    QString whole;
    QString first;
    QString middle;
    QString last;
    for (const CA_FIELD_RECORD& field : std::span(contact.personalFields, contact.personalCount)) {
        if (field.subType == kName) {
            whole = textOf(field.value.text);
            break;
        }
        if (field.subType == kFirstName)
            first = textOf(field.value.text);
        else if (field.subType == kMiddleName)
            middle = textOf(field.value.text);
        else if (field.subType == kLastName)
            last = textOf(field.value.text);
    }
    if (!whole.isEmpty())
        return whole;
    const QStringList order =
        m_lastNameFirst ? QStringList{last, middle, first} : QStringList{first, middle, last};
    QString name;
    for (qsizetype i = 0; i < order.size(); ++i) {
        if (order[i].isEmpty())
            continue;
        name += order[i];
        if (i + 1 < order.size())
            name += u' ';
    }
    return name;
}

void MessagesThread::askForWelcomeText() const
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            if (QellMainWindow* window = QellUtil::mainWindow())
                window->setWelcomeMessage();
        },
        Qt::QueuedConnection);
}

Code MessagesThread::OnCANotify(std::uint32_t reason, std::uint32_t, const CA_ITEM_ID* item)
{
    if (reason == CA_REASON_CONNECTION_LOST) {
        QellUtil::log("OnCANotify()->CA_REASON_CONNECTION_LOST");
        QMutexLocker locker(&m_sessionMutex);
        QCoreApplication::postEvent(this, new QEvent(static_cast<QEvent::Type>(EventStopThread)));
        return SARV_OK;
    }
    if (reason != CA_REASON_ITEM_ADDED || !item || item->folderId != kFolderInbox)
        return SARV_OK;
    const bool carriesUid = item->uidLength != 0 && item->uid;
    const auto readAgainLater = [this] {
        QCoreApplication::postEvent(this, new QEvent(static_cast<QEvent::Type>(EventReadMessages)));
    };
    if (m_newMessageDirect) {
        emit asyncOperationComplete(const_cast<BYTE*>(item->uid), item->uidLength, NewMessage);
        readAgainLater();
        return SARV_OK;
    }
    if (!carriesUid) {
        readAgainLater();
        m_refreshPending = true;
        return SARV_OK;
    }
    emit asyncOperationComplete(const_cast<BYTE*>(item->uid), item->uidLength, NewMessage);
    // A phone that names the new message at once asked for no reading before it.
    if (!m_refreshPending.exchange(false))
        readAgainLater();
    return SARV_OK;
}

} // namespace harvane
