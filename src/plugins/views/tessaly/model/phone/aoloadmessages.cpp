#include "tessaly/model/phone/aoloadmessages.h"

#include "phone/contentconnection.h"
#include "tessaly/model/messages/amessage.h"
#include "tessaly/model/phone/messagehandover.h"
#include "tessaly/model/phone/readturn.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QtConcurrent/QtConcurrentRun>

#include <utility>
#include <vector>

namespace {

/// A read hands over while it reads once this many messages are waiting, so that the manager
/// takes them in while the read goes on.
constexpr int kDeliveryBatch = 500;
/// Records turned into messages by one thread at a time, and the threads that do so: together
/// they keep up with a phone that answers at once.
constexpr std::size_t kParseBatch = 250;
constexpr int kParseThreads = 3;
/// Of the progress of a target: listing its folders, and reading their items.
constexpr double kListingShare = 10;
constexpr double kReadingShare = 40;
constexpr int kTargetShare = 50;
/// How often a full read that waits for its turn looks whether it was cancelled.
constexpr std::chrono::milliseconds kTurnPoll{50};

/// A record read from the phone, with the id that names it; both valid while its folder is read.
template<typename Record>
struct ReadRecord
{
    const phone::CA_ITEM_ID* id;
    phone::Item<Record> item;
};

template<typename Record>
using ReadRecords = std::vector<ReadRecord<Record>>;

} // namespace

CAO_LoadMessages::CAO_LoadMessages(CAsyncManager* manager, int dependency)
    : CAsyncOperation(manager, dependency)
{
    m_parsers.setMaxThreadCount(kParseThreads);
}

CAO_LoadMessages::~CAO_LoadMessages()
{
    // A first read that never ran must not hold up the full read.
    if (m_turn && m_firstPass)
        m_turn->Open();
    // Read, but never taken over: the manager went first.
    for (AMessage* message : std::as_const(m_loaded))
        message->deleteLater();
}

void CAO_LoadMessages::Setup(const QString& serial, const QList<std::uint32_t>& folderIds,
                             bool firstPass, bool mmsEnabled, std::uint32_t waitTime)
{
    m_serial = serial;
    m_folderIds = folderIds;
    m_firstPass = firstPass;
    m_mmsEnabled = mmsEnabled;
    m_waitTime = waitTime;
    m_label =
        QCoreApplication::translate("Text label", "Loading messages...", "Text label: Open help");
    m_total = mmsEnabled ? 2 * kTargetShare : kTargetShare;
}

void CAO_LoadMessages::cancel()
{
    CAsyncOperation::cancel();
    const QMutexLocker lock(&m_waitMutex);
    m_wake.wakeAll();
}

QString CAO_LoadMessages::getResourceName()
{
    if (ReadsBesideFirstPass())
        return QStringLiteral("Messages beside the first read");
    return CAsyncOperation::getResourceName();
}

void CAO_LoadMessages::run()
{
    {
        QMutexLocker lock(&m_waitMutex);
        if (m_waitTime > 0 && !isCancelled())
            m_wake.wait(&m_waitMutex, m_waitTime);
    }
    if (!isCancelled())
        Execute();
    if (m_turn && m_firstPass)
        m_turn->Open();
}

void CAO_LoadMessages::WaitForTurn()
{
    // A cancelled read hands over what it has at once: the read that replaces it comes later.
    while (ReadsBesideFirstPass() && !isCancelled() && !m_turn->WaitOpen(kTurnPoll)) {
    }
}

void CAO_LoadMessages::Execute()
{
    emit onProgressBegin(m_total, m_label);
    const phone::ApiScope content(phone::Api::Content);
    if (!content)
        return;

    if (const auto connection =
            phone::ContentConnection::open(m_serial, phone::Target::TextMessages))
        LoadMessages(phone::CA_TARGET_SMS_MESSAGES, connection->handle());
    // Beside the full read, the first one shows the text messages before it reads the others.
    if (m_turn && m_firstPass)
        Deliver();
    if (m_mmsEnabled && !isCancelled()) {
        if (const auto connection =
                phone::ContentConnection::open(m_serial, phone::Target::MultimediaMessages))
            LoadMessages(phone::CA_TARGET_MMS_MESSAGES, connection->handle());
    }
    WaitForTurn();
    Deliver();
    emit onProgressEnd(QString(), m_total);
}

void CAO_LoadMessages::LoadMessages(std::uint32_t target, phone::CAHandle handle)
{
    const bool sms = target == phone::CA_TARGET_SMS_MESSAGES;
    m_progress = sms ? 0 : kTargetShare;
    phone::Filled<phone::FolderInfoRecord, phone::CAFreeFolderInfoStructure> root;
    if (phone::failed(phone::CAGetFolderInfo(handle, root.out())))
        return;
    const double share = m_folderIds.isEmpty() ? 0 : 1.0 / double(m_folderIds.size());
    for (const std::uint32_t folderId : std::as_const(m_folderIds)) {
        if (isCancelled())
            break;
        if (sms)
            ReadFolder<phone::CA_DATA_MSG>(folderId, handle, AMessage::KindText, share);
        else
            ReadFolder<phone::CA_MMS_DATA>(folderId, handle, AMessage::KindMultimedia, share);
    }
}

template<typename Record>
void CAO_LoadMessages::ReadFolder(std::uint32_t folderId, phone::CAHandle handle, int kind,
                                  double share)
{
    phone::IdList list;
    const std::uint32_t listOptions = m_firstPass ? phone::kListQuick : phone::kListDefault;
    if (phone::failed(phone::CAGetIDList(handle, folderId, listOptions, list.out())))
        return;
    m_progress += kListingShare * share;
    emit onProgressStep(int(m_progress), m_total, m_label);

    const auto operation = phone::ContentOperation::begin(handle);
    if (!operation)
        return;
    const auto ids = list.ids();
    auto records = std::make_shared<ReadRecords<Record>>();
    for (const phone::CA_ITEM_ID& id : ids) {
        if (isCancelled())
            break;
        auto item = operation->read<Record>(id, phone::kReadCached);
        if (!item) {
            if (phone::isPhoneGone(item.error()))
                break;
            continue;
        }
        records->push_back({&id, std::move(*item)});
        if (records->size() == kParseBatch) {
            Parse(std::exchange(records, std::make_shared<ReadRecords<Record>>()), kind, folderId);
            CollectParsed(false);
        }
        StepProgress(kReadingShare * share / double(ids.size()));
    }
    Parse(std::move(records), kind, folderId);
    // The records and their ids go with the folder's list and operation.
    CollectParsed(true);
}

template<typename Records>
void CAO_LoadMessages::Parse(std::shared_ptr<Records> records, int kind, std::uint32_t folderId)
{
    if (records->empty())
        return;
    m_parsing.push_back(QtConcurrent::run(&m_parsers, [this, records, kind, folderId] {
        QList<AMessage*> messages = MessagesOf(*records, kind, folderId);
        // Each record is freed on the thread that read it into a message.
        records->clear();
        return messages;
    }));
}

template<typename Records>
QList<AMessage*> CAO_LoadMessages::MessagesOf(const Records& records, int kind,
                                              std::uint32_t folderId)
{
    QList<AMessage*> messages;
    messages.reserve(qsizetype(records.size()));
    for (const auto& [id, item] : records) {
        std::unique_ptr<AMessage> message = CreateMessage(kind);
        if (!message)
            continue;
        message->SetTemporaryId(id->temporaryId);
        message->SetUidData(id->uidLength, id->uid);
        message->SetStatus(id->status);
        if (!message->LoadData(&*item, folderId))
            continue;
        // This object lives in the thread that made the operation, the manager's.
        message->moveToThread(thread());
        messages.append(message.release());
    }
    return messages;
}

void CAO_LoadMessages::CollectParsed(bool all)
{
    while (!m_parsing.empty() && (all || m_parsing.front().isFinished())) {
        m_loaded += m_parsing.front().result();
        m_parsing.pop_front();
    }
    if (ReadsBesideFirstPass() && m_loaded.size() >= kDeliveryBatch && m_turn->IsOpen())
        Deliver();
}

std::unique_ptr<AMessage> CAO_LoadMessages::CreateMessage(int kind)
{
    AMessage* message = nullptr;
    emit CreateNewMessageInstance(kind, &message);
    return std::unique_ptr<AMessage>(message);
}

void CAO_LoadMessages::StepProgress(double step)
{
    // Only a step that the whole numbers show is reported, not one per message.
    const int before = int(m_progress);
    m_progress += step;
    if (int(m_progress) != before)
        emit onProgressStep(int(m_progress), m_total, m_label);
}

void CAO_LoadMessages::Deliver()
{
    if (!std::exchange(m_deliveredBefore, true))
        emit MessagesFinished(&m_folderIds);
    if (!m_handOver)
        return;
    if (m_handOver->Put(m_loaded))
        emit MessagesReady();
    m_loaded.clear();
}
