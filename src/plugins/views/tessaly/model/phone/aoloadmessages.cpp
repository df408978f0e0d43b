#include "tessaly/model/phone/aoloadmessages.h"

#include "phone/contentconnection.h"
#include "tessaly/model/messages/amessage.h"
#include "tessaly/model/phone/folderlists.h"
#include "tessaly/model/phone/messagecarrier.h"
#include "tessaly/model/phone/messagehandover.h"
#include "tessaly/model/phone/readchunks.h"
#include "tessaly/model/phone/readturn.h"
#include "tessaly/model/utils/localzone.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QtConcurrent/QtConcurrentRun>

#include <utility>

namespace {

/// A read hands over while it reads once this many messages are waiting, so that the manager
/// takes them in while the read goes on.
constexpr int kDeliveryBatch = 500;
/// A folder larger than a chunk is read a chunk at a time by the reading thread and this many
/// others side by side.
constexpr std::size_t kChunkSize = 1000;
constexpr int kHelpingReaders = 2;
/// The full read's folders are listed ahead of their reading by this many threads.
constexpr int kFolderListers = 2;
/// Of the progress of a target: listing its folders, and reading their items.
constexpr double kListingShare = 10;
constexpr double kReadingShare = 40;
constexpr int kTargetShare = 50;
/// How often a full read that waits for its turn looks whether it was cancelled.
constexpr std::chrono::milliseconds kTurnPoll{50};

phone::Target targetOf(int kind)
{
    return kind == AMessage::KindMultimedia ? phone::Target::MultimediaMessages
                                            : phone::Target::TextMessages;
}

} // namespace

CAO_LoadMessages::CAO_LoadMessages(CAsyncManager* manager, int dependency)
    : CAsyncOperation(manager, dependency)
{
    m_helpingReaders.setMaxThreadCount(kHelpingReaders);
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
    m_stopReading = true;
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
    if (sms)
        ReadFolders<phone::CA_DATA_MSG>(handle, AMessage::KindText, share);
    else
        ReadFolders<phone::CA_MMS_DATA>(handle, AMessage::KindMultimedia, share);
}

template<typename Record>
void CAO_LoadMessages::ReadFolders(phone::CAHandle handle, int kind, double share)
{
    // The first read's lists hold a few of each folder's newest, made at once.
    if (m_firstPass) {
        for (const std::uint32_t folderId : std::as_const(m_folderIds)) {
            if (isCancelled())
                break;
            ReadFolder<Record>(folderId, nullptr, handle, kind, share);
        }
        return;
    }
    // Listing a large folder takes a good part of reading it: the next folders are listed while
    // one is read, and those listed first are read first.
    CFolderLists lists(m_serial, targetOf(kind), m_folderIds, phone::kListDefault, kFolderListers);
    while (const std::optional<CFolderLists::Folder> folder = lists.Next()) {
        if (isCancelled())
            break;
        ReadFolder<Record>(folder->id, folder->list, handle, kind, share);
    }
}

template<typename Record>
void CAO_LoadMessages::ReadFolder(std::uint32_t folderId, const phone::IdList* listed,
                                  phone::CAHandle handle, int kind, double share)
{
    phone::IdList ownList;
    const phone::IdList* list = listed;
    if (!list) {
        const std::uint32_t listOptions = m_firstPass ? phone::kListQuick : phone::kListDefault;
        if (phone::failed(phone::CAGetIDList(handle, folderId, listOptions, ownList.out())))
            return;
        list = &ownList;
    }
    m_progress += kListingShare * share;
    emit onProgressStep(int(m_progress), m_total, m_label);

    const auto operation = phone::ContentOperation::begin(handle);
    if (!operation)
        return;
    const auto ids = list->ids();
    const double itemShare = ids.empty() ? 0 : kReadingShare * share / double(ids.size());
    if (ids.size() <= kChunkSize) {
        m_loaded += ReadItems<Record>(*operation, ids, kind, folderId, nullptr);
        StepProgress(itemShare * double(ids.size()));
        return;
    }

    // A large folder is read by this thread and a few others side by side, each on a connection
    // of its own, while this one takes the chunks that are done in their order.
    CReadChunks chunks(ids.size(), kChunkSize);
    QList<QFuture<void>> helpers;
    for (int helper = 0; helper < kHelpingReaders; ++helper)
        helpers.append(QtConcurrent::run(&m_helpingReaders, [&, kind, folderId] {
            HelpReading<Record>(chunks, ids, kind, folderId);
        }));
    std::size_t next = 0;
    const auto takeDone = [&](bool wait) {
        for (; next < chunks.ChunkCount(); ++next) {
            std::optional<QList<AMessage*>> messages =
                wait ? chunks.Take(next) : chunks.TryTake(next);
            if (!messages)
                return;
            m_loaded += *messages;
            StepProgress(itemShare * double(chunks.ItemCountOf(next)));
            if (ReadsBesideFirstPass() && m_loaded.size() >= kDeliveryBatch && m_turn->IsOpen())
                Deliver();
        }
    };
    for (std::size_t chunk = 0; chunks.Claim(chunk);) {
        chunks.Put(chunk, ReadItems<Record>(*operation, chunks.ItemsOf(ids, chunk), kind, folderId,
                                            &chunks));
        takeDone(false);
    }
    // Every chunk is claimed now, and comes back from whoever claimed it.
    takeDone(true);
    // Their connections and the records read on them go before the folder's list.
    for (QFuture<void>& helper : helpers)
        helper.waitForFinished();
}

template<typename Record>
void CAO_LoadMessages::HelpReading(CReadChunks& chunks, std::span<const phone::CA_ITEM_ID> ids,
                                   int kind, std::uint32_t folderId)
{
    // Without a connection of its own a helper claims nothing: the reading thread reads the rest.
    const auto connection = phone::ContentConnection::open(m_serial, targetOf(kind));
    if (!connection)
        return;
    const auto operation = connection->begin();
    if (!operation)
        return;
    for (std::size_t chunk = 0; chunks.Claim(chunk);)
        chunks.Put(chunk, ReadItems<Record>(*operation, chunks.ItemsOf(ids, chunk), kind, folderId,
                                            &chunks));
}

template<typename Record>
QList<AMessage*> CAO_LoadMessages::ReadItems(const phone::ContentOperation& operation,
                                             std::span<const phone::CA_ITEM_ID> ids, int kind,
                                             std::uint32_t folderId, CReadChunks* chunks)
{
    QList<AMessage*> messages;
    messages.reserve(qsizetype(ids.size()));
    // Every message's times are in the zone of the chunk's start.
    const CLocalZone::Hold zone;
    // The messages live in the thread that made the operation, the manager's.
    auto* carrier = new CMessageCarrier;
    for (const phone::CA_ITEM_ID& id : ids) {
        if (m_stopReading || (chunks && chunks->IsStopped()))
            break;
        const auto item = operation.read<Record>(id, phone::kReadCached);
        if (!item) {
            if (!phone::isPhoneGone(item.error()))
                continue;
            if (chunks)
                chunks->Stop();
            break;
        }
        std::unique_ptr<AMessage> message = MessageOf(id, **item, kind, folderId);
        if (!message)
            continue;
        // A cancel that came while the message was read drops it with the items after it.
        if (m_stopReading)
            break;
        carrier->Carry(message.get());
        messages.append(message.release());
    }
    carrier->Deliver(thread());
    return messages;
}

template<typename Record>
std::unique_ptr<AMessage> CAO_LoadMessages::MessageOf(const phone::CA_ITEM_ID& id,
                                                      const Record& record, int kind,
                                                      std::uint32_t folderId)
{
    std::unique_ptr<AMessage> message = CreateMessage(kind);
    if (!message)
        return nullptr;
    message->SetTemporaryId(id.temporaryId);
    message->SetUidData(id.uidLength, id.uid);
    message->SetStatus(id.status);
    if (!message->LoadData(&record, folderId))
        return nullptr;
    return message;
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
