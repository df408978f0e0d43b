#include "tessaly/model/folders/messagefolder.h"

#include "phone/api/messages.h"
#include "tessaly/model/messages/amessage.h"

#include <algorithm>

#include <QCoreApplication>

namespace {

/// The stock folders: the phone's id, the view's kind, and the name shown.
struct StockFolder
{
    std::uint32_t id;
    int kind;
    const char* context;
    const char* name;
    const char* comment;
};

constexpr StockFolder kStockFolders[] = {
    {phone::kFolderInbox, CMessageFolder::KindInbox, "Header text", "Inbox", "Header text: Inbox"},
    {phone::kFolderOutbox, CMessageFolder::KindOutbox, "Header text", "Outbox",
     "Header text: Outbox"},
    {phone::kFolderDrafts, CMessageFolder::KindDrafts, "Header text", "Drafts",
     "Header text: Drafts"},
    {phone::kFolderArchive, CMessageFolder::KindArchive, "Column header text", "Archive",
     "Column header text: Archive"},
    {phone::kFolderSent, CMessageFolder::KindSent, "Header text", "Sent", "Header text: Sent"},
    {phone::kFolderTemplates, CMessageFolder::KindTemplates, "Header text", "Templates",
     "Header text: Templates"},
};

const StockFolder* stockFolder(std::uint32_t id)
{
    for (const StockFolder& folder : kStockFolders) {
        if (folder.id == id)
            return &folder;
    }
    return nullptr;
}

} // namespace

CMessageFolder::CMessageFolder(std::uint32_t folderId, const QString& name)
    : m_name(NameOf(folderId, name))
    , m_id(folderId)
    , m_kind(KindOf(folderId))
{}

CMessageFolder::~CMessageFolder()
{
    // The messages are the folder's children, which QObject deletes all at once: deleted one by
    // one here, each would search the children for itself and take as long as all of them.
    for (AMessage* message : std::as_const(m_messages))
        message->SetRelayFolder(nullptr);
    if (m_reread)
        qDeleteAll(m_reread->replaced);
}

int CMessageFolder::KindOf(std::uint32_t folderId)
{
    const StockFolder* stock = stockFolder(folderId);
    return stock ? stock->kind : KindUser;
}

QString CMessageFolder::NameOf(std::uint32_t folderId, const QString& name)
{
    if (const StockFolder* stock = stockFolder(folderId))
        return QCoreApplication::translate(stock->context, stock->name, stock->comment);
    if (name == QStringView(phone::kUserRootName))
        return QCoreApplication::translate("Header text", "My Folders", "Header text: My Folders");
    return name;
}

void CMessageFolder::setFlag(std::uint32_t flag, bool on)
{
    m_flags = on ? m_flags | flag : m_flags & ~flag;
}

bool CMessageFolder::IsEditableKind() const
{
    return m_kind == KindDrafts || m_kind == KindArchive || m_kind == KindTemplates;
}

int CMessageFolder::GetUnreadCount() const
{
    return int(std::count_if(m_messages.begin(), m_messages.end(),
                             [](const AMessage* message) { return message->IsUnread(); }));
}

AMessage* CMessageFolder::GetMessage(int index) const
{
    return index >= 0 && index < m_messages.size() ? m_messages.at(index) : nullptr;
}

int CMessageFolder::IndexOfMessage(AMessage* message) const
{
    if (!m_positionsKnown) {
        m_positions.clear();
        m_positions.reserve(m_messages.size());
        for (int index = 0; index < m_messages.size(); ++index)
            m_positions.insert(m_messages.at(index), index);
        m_positionsKnown = true;
    }
    return m_positions.value(message, -1);
}

AMessage* CMessageFolder::FindMessageByUid(const QByteArray& uid) const
{
    AMessage* message = m_byUid.value(uid);
    return message && message->GetUid() == uid ? message : nullptr;
}

void CMessageFolder::AddMessage(AMessage* message)
{
    if (!message)
        return;
    // A copy of a listed message goes before it is adopted: leaving the folder's children would
    // search them all.
    if (AMessage* listed = FindMessageByUid(message->GetUid())) {
        if (!takeRereadCopy(listed, message)) {
            message->SetContext(mp_context);
            delete message;
        }
        return;
    }
    // A new read puts what it brings after what it brought before, so that the folder need not be
    // listed again in the read's order at its end.
    const bool placed = m_reread && m_reread->inPlace;
    const int index = placed ? int(m_reread->order.size()) : int(m_messages.size());
    if (m_reread)
        m_reread->order.append(message);
    m_adding = true;
    insertAt(index, message);
    m_adding = false;
}

void CMessageFolder::adopt(AMessage* message)
{
    message->setParent(this);
    message->SetContext(mp_context);
    message->RefreshContacts();
}

void CMessageFolder::insertAt(int index, AMessage* message)
{
    adopt(message);
    emit BeginMessageInserting(this, index);
    m_messages.insert(index, message);
    m_byUid.insert(message->GetUid(), message);
    if (index + 1 < m_messages.size())
        m_positionsKnown = false;
    else if (m_positionsKnown)
        m_positions.insert(message, index);
    emit EndMessageInserting(this);
    message->SetRelayFolder(this);
    emit FolderChanged(this);
}

bool CMessageFolder::takeRereadCopy(AMessage* listed, AMessage* copy)
{
    if (!m_reread || !m_reread->stale.contains(listed))
        return false;
    const int next = int(m_reread->order.size());
    m_reread->inPlace = m_reread->inPlace && m_messages.value(next) == listed;
    if (listed->IsSameReadAs(*copy)) {
        m_reread->stale.remove(listed);
        m_reread->order.append(listed);
        copy->SetContext(mp_context);
        delete copy;
        return true;
    }
    const int index = m_reread->inPlace ? next : IndexOfMessage(listed);
    TakeMessageAt(index);
    m_reread->replaced.append(listed);
    insertAt(index, copy);
    m_reread->order.append(copy);
    return true;
}

QList<AMessage*> CMessageFolder::BeginReread(int reader, const QSet<QByteArray>& keptUids)
{
    QList<AMessage*> ended = m_reread ? EndReread(m_reread->reader) : QList<AMessage*>();
    m_reread = std::make_unique<Reread>();
    m_reread->reader = reader;
    QList<AMessage*> stale;
    for (AMessage* message : std::as_const(m_messages)) {
        if (message->IsPinned() || keptUids.contains(message->GetUid()))
            m_reread->order.append(message);
        else
            stale.append(message);
    }
    m_reread->stale = QSet<AMessage*>(stale.begin(), stale.end());
    // The kept messages go first now, while the folder may hold only the newest messages, so
    // that what the read brings can follow them.
    const QList<AMessage*>& kept = m_reread->order;
    if (!std::equal(kept.begin(), kept.end(), m_messages.begin()))
        reorder(kept + stale);
    return ended;
}

QList<AMessage*> CMessageFolder::EndReread(int reader)
{
    if (!m_reread || m_reread->reader != reader)
        return {};
    const std::unique_ptr<Reread> reread = std::move(m_reread);
    QList<AMessage*> gone = takeMessagesIf([&](const AMessage* message) {
        return reread->stale.contains(const_cast<AMessage*>(message));
    });
    // Not QList's own comparison: of two empty lists, one with storage and one without, it hands
    // memcmp a null pointer.
    if (!std::ranges::equal(m_messages, reread->order))
        reorder(reread->order);
    return gone + reread->replaced;
}

void CMessageFolder::reorder(const QList<AMessage*>& order)
{
    emit BeginMessageReordering(this);
    m_messages = order;
    m_positionsKnown = false;
    emit EndMessageReordering(this);
    emit FolderChanged(this);
}

void CMessageFolder::forgetInReread(AMessage* message)
{
    if (m_reread && !m_reread->stale.remove(message))
        m_reread->order.removeOne(message);
}

bool CMessageFolder::AwaitsReread(const QByteArray& uid) const
{
    AMessage* message = m_reread ? FindMessageByUid(uid) : nullptr;
    return message && m_reread->stale.contains(message);
}

bool CMessageFolder::RemoveMessage(AMessage* message)
{
    return TakeMessageAt(IndexOfMessage(message)) != nullptr;
}

AMessage* CMessageFolder::TakeMessageAt(int index)
{
    AMessage* message = GetMessage(index);
    if (!message)
        return nullptr;
    message->setParent(nullptr);
    emit BeginMessageRemoving(this, index);
    m_messages.removeAt(index);
    m_positionsKnown = false;
    if (m_byUid.value(message->GetUid()) == message)
        m_byUid.remove(message->GetUid());
    forgetInReread(message);
    emit EndMessageRemoving(this);
    message->SetRelayFolder(nullptr);
    emit FolderChanged(this);
    return message;
}

QList<AMessage*> CMessageFolder::TakeUnpinnedMessages(const QSet<QByteArray>& keptUids)
{
    // Emptied now, the folder has nothing left for a new read under way to keep.
    QList<AMessage*> taken = m_reread ? EndReread(m_reread->reader) : QList<AMessage*>();
    return taken + takeMessagesIf([&](const AMessage* message) {
               return !message->IsPinned() && !keptUids.contains(message->GetUid());
           });
}

QList<AMessage*> CMessageFolder::TakeMessages(const QSet<AMessage*>& messages)
{
    return takeMessagesIf(
        [&](const AMessage* message) { return messages.contains(const_cast<AMessage*>(message)); });
}

QList<AMessage*> CMessageFolder::takeMessagesIf(const std::function<bool(const AMessage*)>& take)
{
    // From the front: the messages lie among the folder's children in the same order, so each
    // leaves them at once, and the folder changes only once. A load takes every message at once:
    // the list they go to grows only once. They are to be deleted, and are only silenced until
    // then.
    QList<AMessage*> removed;
    removed.reserve(m_messages.size());
    int index = 0;
    while (index < m_messages.size()) {
        AMessage* message = m_messages.at(index);
        if (!take(message)) {
            ++index;
            continue;
        }
        emit BeginMessageRemoving(this, index);
        m_messages.removeAt(index);
        m_positionsKnown = false;
        if (m_byUid.value(message->GetUid()) == message)
            m_byUid.remove(message->GetUid());
        emit EndMessageRemoving(this);
        message->setParent(nullptr);
        message->SetRelayFolder(nullptr);
        message->blockSignals(true);
        removed.append(message);
    }
    if (m_reread && !removed.isEmpty()) {
        const QSet<AMessage*> gone(removed.begin(), removed.end());
        m_reread->order.removeIf([&](AMessage* message) { return gone.contains(message); });
        for (AMessage* message : removed)
            m_reread->stale.remove(message);
    }
    if (!removed.isEmpty())
        emit FolderChanged(this);
    return removed;
}

void CMessageFolder::RefreshContacts()
{
    for (AMessage* message : std::as_const(m_messages))
        message->RefreshContacts();
}

void CMessageFolder::UpdateContacts(int event, CContact* contact)
{
    for (AMessage* message : std::as_const(m_messages))
        message->UpdateContacts(event, contact);
}

void CMessageFolder::MessageRequest_Save(AMessage* ap_msg)
{
    emit MessageRequest_Save(this, ap_msg);
}

void CMessageFolder::MessageRequest_Send(AMessage* ap_msg)
{
    emit MessageRequest_Send(this, ap_msg);
}

void CMessageFolder::MessageRequest_Replace(AMessage* ap_msgOld, AMessage* ap_msgNew)
{
    emit MessageRequest_Replace(this, ap_msgOld, ap_msgNew);
}

void CMessageFolder::MessageRequest_Delete(AMessage* ap_msg)
{
    emit MessageRequest_Delete(this, {ap_msg});
}

void CMessageFolder::MessageRequest_Move(AMessage* ap_msg, CMessageFolder* ap_folder)
{
    emit MessageRequest_Move(this, {ap_msg}, ap_folder);
}

void CMessageFolder::MessageChanged_Unread(AMessage*)
{
    emit FolderChanged(this);
}

void CMessageFolder::MessageChanged_Content(AMessage* ap_msg)
{
    emit MessageChanged(ap_msg);
}
