// Items of the current folder and of any opened store, and the folder-wide passes.

#include "mapi/helper/mapihelper.h"

#include "mapi/helper/guarded.h"
#include "mapi/helper/proptags.h"
#include "mapi/helper/tablerows.h"

#include <QThread>

#include <cstring>

namespace mapi {

namespace {

constexpr int kBusyRetries = 5;
constexpr int kBusyPausedRetries = 4;
constexpr unsigned long kBusyPauseMilliseconds = 1000;
constexpr std::int64_t kUnixEpochTicks = 116444736000000000;
constexpr std::int64_t kTicksPerSecond = 10000000;
/// Folder kinds that hold calendar items, read as a signed number, and the to-do kind, whose
/// repair ends with the answer of setting the columns.
constexpr std::int16_t kLastCalendarKind = 7;
constexpr std::int16_t kTodoKind = 8;

enum ContentsColumn { EntryId, LongTermId, MessageClass, ObjectType, Modified, Delivered, Flags };

std::int64_t ticksOf(const FILETIME& time)
{
    return std::int64_t((std::uint64_t(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

/// The date and time as FILETIME ticks, taken as they are; 0 when null or not valid.
std::int64_t ticksOf(const syncmodel::CDateTime* moment)
{
    if (!moment || !moment->IsValid())
        return 0;
    return kUnixEpochTicks + moment->ToUnixSeconds() * kTicksPerSecond;
}

bool isTimeBefore(const SPropValue& value, std::int64_t ticks)
{
    return PROP_TYPE(value.ulPropTag) == PT_SYSTIME && ticksOf(value.Value.ft) < ticks;
}

syncmodel::CByteStream bytesOf(const SBinary& binary)
{
    return syncmodel::CByteStream(binary.lpb, int(binary.cb));
}

void appendTo(std::unique_ptr<CByteStreamPtrArray>& list, const syncmodel::CByteStream& id)
{
    if (!list)
        list = std::make_unique<CByteStreamPtrArray>();
    list->Add(std::make_unique<syncmodel::CByteStream>(id));
}

} // namespace

HRESULT CMapiHelper::OpenEntry(const syncmodel::CByteStream& entryID,
                               platform::ComponentPtr<IMessage>& message)
{
    message = {};
    if (!IsLoggedOn())
        return MAPI_E_NOT_READY;
    IMAPIFolder* folder = currentFolderInterface();
    if (!folder)
        return E_ACCESSDENIED;
    if (entryID.IsEmpty())
        return E_INVALIDARG;
    void* identifier = nullptr;
    HRESULT result = AllocateBuffer(&identifier, ULONG(entryID.GetLength()));
    if (result != S_OK)
        return result < 0 ? result : E_FAIL;
    std::memcpy(identifier, entryID.GetData(), std::size_t(entryID.GetLength()));
    ULONG type = 0;
    Held<platform::IComponent> object;
    result = guarded([&] {
        return folder->OpenEntry(ULONG(entryID.GetLength()), static_cast<ENTRYID*>(identifier),
                                 nullptr, MAPI_BEST_ACCESS, &type, object.out());
    });
    FreeBuffer(identifier);
    if (result < 0)
        return result;
    auto* opened =
        object ? static_cast<IMessage*>(object->queryInterface(IMessage::kInterfaceId)) : nullptr;
    if (type != MAPI_MESSAGE || !opened)
        return E_FAIL;
    message = platform::ComponentPtr<IMessage>(opened);
    adoptFolderUnicode();
    return S_OK;
}

HRESULT CMapiHelper::CreateMessage(platform::ComponentPtr<IMessage>& message,
                                   const QString& messageClass)
{
    message = {};
    if (!IsLoggedOn())
        return MAPI_E_NOT_READY;
    IMAPIFolder* folder = currentFolderInterface();
    if (!folder)
        return E_ACCESSDENIED;
    Held<IMessage> created;
    HRESULT result = guarded([&] { return folder->CreateMessage(nullptr, 0, created.out()); });
    if (result < 0 || !created)
        return result < 0 ? result : E_FAIL;
    const bool unicode = m_pCurrentFolder->m_bUnicode;
    SPropValue values[2]{};
    ULONG count = 1;
    SetStringValue(&values[0], StringPropTag(unicode, PR_MESSAGE_CLASS), messageClass);
    if (messageClass == u"IPM.Note" && m_pCurrentFolder->m_nKind == FolderKind::Outbox) {
        if (const CMapiFolder* sent = m_Stores.FindFolderByKind(FolderKind::SentItems))
            SetBinaryValue(&values[count++], PR_SENTMAIL_ENTRYID, sent->m_EntryID);
    }
    result = guarded([&] { return created->SetProps(count, values, nullptr); });
    message = platform::ComponentPtr<IMessage>(created.get());
    m_bUnicode = unicode;
    return result;
}

HRESULT CMapiHelper::DeleteFolderMessage(const syncmodel::CByteStream& entryID)
{
    if (!IsLoggedOn())
        return MAPI_E_NOT_READY;
    IMAPIFolder* folder = currentFolderInterface();
    if (!folder)
        return E_ACCESSDENIED;
    if (entryID.IsEmpty())
        return E_INVALIDARG;
    SBinary binary{ULONG(entryID.GetLength()), const_cast<std::uint8_t*>(entryID.GetData())};
    ENTRYLIST list{1, &binary};
    const HRESULT result = guarded([&] { return folder->DeleteMessages(&list, 0, nullptr, 0); });
    adoptFolderUnicode();
    return result;
}

HRESULT CMapiHelper::GetFolderEntryID(syncmodel::CByteStream& entryID)
{
    entryID.Clear();
    if (!IsLoggedOn())
        return MAPI_E_NOT_READY;
    IMAPIFolder* folder = currentFolderInterface();
    if (!folder)
        return E_ACCESSDENIED;
    TagList<1> tags{1, {PR_ENTRYID}};
    ULONG count = 0;
    SPropValue* values = nullptr;
    HRESULT result = guarded([&] { return folder->GetProps(tags.get(), 0, &count, &values); });
    if (result >= 0 && count == 1)
        result = GetBinaryValue(values, entryID);
    FreeBuffer(values);
    return result;
}

void CMapiHelper::takeListingFailure(IMAPIFolder& folder, HRESULT result)
{
    m_ListingFailure = lastFailureOf(folder, result, [this](void* block) { FreeBuffer(block); });
}

HRESULT CMapiHelper::GetAllEntryIDsFromFolder(
    std::unique_ptr<CByteStreamPtrArray>& changed, std::unique_ptr<CByteStreamPtrArray>& unchanged,
    const QString* classPrefix, const syncmodel::CDateTime* changedSince,
    const syncmodel::CDateTime* notBefore, CByteStreamPtrArray* read, CByteStreamPtrArray* unread)
{
    if (!IsLoggedOn())
        return MAPI_E_NOT_READY;
    IMAPIFolder* folder = currentFolderInterface();
    if (!folder)
        return E_ACCESSDENIED;
    const bool unicode = m_pCurrentFolder->m_bUnicode;
    Held<IMAPITable> table;
    m_ListingFailure.reset();
    HRESULT result =
        guarded([&] { return folder->GetContentsTable(UnicodeFlag(unicode), table.out()); });
    if (result < 0)
        takeListingFailure(*folder, result);
    if (result < 0 || !table)
        return result < 0 ? result : E_FAIL;

    const TagList<7> columns{
        7,
        {PR_ENTRYID, PR_LONGTERM_ENTRYID_FROM_TABLE, StringPropTag(unicode, PR_MESSAGE_CLASS),
         PR_OBJECT_TYPE, PR_LAST_MODIFICATION_TIME, PR_MESSAGE_DELIVERY_TIME, PR_MESSAGE_FLAGS}};
    for (int attempt = 0;; ++attempt) {
        result = guarded([&] { return table->SetColumns(columns.get(), 0); });
        if (result != MAPI_E_BUSY || attempt == kBusyRetries)
            break;
        if (attempt < kBusyPausedRetries)
            QThread::msleep(kBusyPauseMilliseconds);
    }
    if (result < 0)
        return result;

    CHeapArray arena(this, u"GetAllEntryIDsFromFolder"_qs);
    if (classPrefix) {
        SPropValue prefix{};
        prefix.ulPropTag = StringPropTag(unicode, PR_MESSAGE_CLASS);
        if (unicode)
            prefix.Value.lpszW = arena.CopyWideString(*classPrefix);
        else
            prefix.Value.lpszA = arena.ToAnsi(*classPrefix);
        SRestriction parts[2]{};
        parts[0].rt = RES_EXIST;
        parts[0].res.resExist.ulPropTag = prefix.ulPropTag;
        parts[1].rt = RES_CONTENT;
        parts[1].res.resContent = {FL_PREFIX | FL_IGNORECASE, prefix.ulPropTag, &prefix};
        SRestriction both{};
        both.rt = RES_AND;
        both.res.resAnd = {2, parts};
        guarded([&] { return table->Restrict(&both, 0); });
    }

    const std::int64_t since = ticksOf(changedSince);
    const std::int64_t earliest = ticksOf(notBefore);
    result = S_OK;
    result = readRows(*this, table.get(), [&](const SRowSet& rows) {
        for (ULONG index = 0; index < rows.cRows; ++index) {
            const SPropValue* row = rows.aRow[index].lpProps;
            if (row[ObjectType].ulPropTag != PR_OBJECT_TYPE
                || ULONG(row[ObjectType].Value.l) != MAPI_MESSAGE)
                continue;
            const SPropValue& idValue =
                PROP_TYPE(row[LongTermId].ulPropTag) == PT_ERROR ? row[EntryId] : row[LongTermId];
            if (PROP_TYPE(idValue.ulPropTag) != PT_BINARY || idValue.Value.bin.cb == 0)
                continue;
            if (earliest && isTimeBefore(row[Delivered], earliest))
                continue;
            const syncmodel::CByteStream id = bytesOf(idValue.Value.bin);
            if (!isTimeBefore(row[Modified], since)) {
                appendTo(changed, id);
                continue;
            }
            if (row[Flags].ulPropTag == PR_MESSAGE_FLAGS) {
                CByteStreamPtrArray* byState =
                    (ULONG(row[Flags].Value.l) & MSGFLAG_READ) ? read : unread;
                if (byState)
                    byState->Add(std::make_unique<syncmodel::CByteStream>(id));
            }
            appendTo(unchanged, id);
        }
        return true;
    });
    return result;
}

HRESULT CMapiHelper::RepairMessages(const QString* messageClass)
{
    if (!IsLoggedOn())
        return MAPI_E_NOT_READY;
    IMAPIFolder* folder = currentFolderInterface();
    if (!folder)
        return E_ACCESSDENIED;
    const bool unicode = m_pCurrentFolder->m_bUnicode;
    Held<IMAPITable> table;
    HRESULT result =
        guarded([&] { return folder->GetContentsTable(UnicodeFlag(unicode), table.out()); });
    if (result < 0 || !table)
        return result < 0 ? result : E_FAIL;
    const ULONG classTag = StringPropTag(unicode, PR_MESSAGE_CLASS);
    TagList<3> columns{3, {PR_ENTRYID, classTag, PR_OBJECT_TYPE}};
    result = guarded([&] { return table->SetColumns(columns.get(), 0); });
    const auto kind = std::int16_t(m_pCurrentFolder->m_nKind);
    if (kind == kTodoKind)
        return result;
    if (kind < 1 || kind > kLastCalendarKind)
        return S_OK;

    CHeapArray arena(this, u"RepairMessages"_qs);
    SPropValue classValue{};
    SRestriction parts[3]{};
    ULONG partCount = 0;
    if (messageClass) {
        classValue.ulPropTag = classTag;
        if (unicode)
            classValue.Value.lpszW = arena.CopyWideString(*messageClass);
        else
            classValue.Value.lpszA = arena.ToAnsi(*messageClass);
        parts[partCount].rt = RES_EXIST;
        parts[partCount++].res.resExist.ulPropTag = classTag;
        parts[partCount].rt = RES_PROPERTY;
        parts[partCount++].res.resProperty = {RELOP_EQ, classTag, &classValue};
        SRestriction both{};
        both.rt = RES_AND;
        both.res.resAnd = {partCount, parts};
        guarded([&] { return table->Restrict(&both, 0); });
    }

    SRowSet* rows = nullptr;
    result = guarded([&] { return table->QueryRows(kTableBatch, 0, &rows); });
    ULONG recurringTag = 0;
    if (result >= 0 && rows && rows->cRows > 0
        && rows->aRow[0].lpProps[0].ulPropTag == PR_ENTRYID) {
        platform::ComponentPtr<IMessage> first;
        if (OpenEntry(bytesOf(rows->aRow[0].lpProps[0].Value.bin), first) == S_OK) {
            MAPINAMEID name{&PSETID_Appointment, MNID_ID, {PidLidRecurring}};
            MAPINAMEID* names[] = {&name};
            SPropTagArray* tags = nullptr;
            GetIDsFromNames(first.get(), 1, names, tags);
            if (tags && tags->cValues == 1 && tags->aulPropTag[0] != PROP_TAG(PT_ERROR, 0))
                recurringTag = PROP_TAG(PT_BOOLEAN, PROP_ID(tags->aulPropTag[0]));
            FreeBuffer(tags);
        }
    }
    FreeRows(&rows);
    if (!recurringTag)
        return result;

    TagList<4> withRecurring{4, {PR_ENTRYID, classTag, PR_OBJECT_TYPE, recurringTag}};
    guarded([&] { return table->SetColumns(withRecurring.get(), 0); });
    SRestriction exists{};
    exists.rt = RES_EXIST;
    exists.res.resExist.ulPropTag = recurringTag;
    parts[partCount].rt = RES_NOT;
    parts[partCount++].res.resNot = {0, &exists};
    SRestriction all{};
    all.rt = RES_AND;
    all.res.resAnd = {partCount, parts};
    guarded([&] { return table->Restrict(&all, 0); });

    return readRows(*this, table.get(), [&](const SRowSet& batch) {
        for (ULONG index = 0; index < batch.cRows; ++index) {
            const SPropValue& id = batch.aRow[index].lpProps[0];
            platform::ComponentPtr<IMessage> message;
            if (id.ulPropTag != PR_ENTRYID || OpenEntry(bytesOf(id.Value.bin), message) != S_OK)
                continue;
            SPropValue flag{};
            SetBooleanValue(&flag, recurringTag, false);
            if (SetEntryProperties(message.get(), &flag, 1, nullptr) >= 0)
                SaveChanges(message.get(), true);
        }
        return true;
    });
}

HRESULT CMapiHelper::GetParentFolderEntryID(const syncmodel::CByteStream& entryID,
                                            syncmodel::CByteStream& parentID)
{
    parentID.Clear();
    if (!IsLoggedOn())
        return MAPI_E_NOT_READY;
    if (entryID.IsEmpty())
        return E_INVALIDARG;
    HRESULT result = S_FALSE;
    for (int index = 0; index < m_Stores.GetSize(); ++index) {
        IMsgStore* store = m_Stores.GetAt(index)->m_pStore.get();
        ULONG type = 0;
        Held<platform::IComponent> object;
        result = guarded([&] {
            return store->OpenEntry(ULONG(entryID.GetLength()),
                                    reinterpret_cast<const ENTRYID*>(entryID.GetData()), nullptr,
                                    MAPI_BEST_ACCESS, &type, object.out());
        });
        auto* message = object
                            ? static_cast<IMessage*>(object->queryInterface(IMessage::kInterfaceId))
                            : nullptr;
        if (result < 0 || type != MAPI_MESSAGE || !message)
            continue;
        TagList<1> tags{1, {PR_PARENT_ENTRYID}};
        ULONG count = 0;
        SPropValue* values = nullptr;
        result = guarded([&] { return message->GetProps(tags.get(), 0, &count, &values); });
        if (result >= 0 && count == 1)
            result = GetBinaryValue(values, parentID);
        FreeBuffer(values);
        return result < 0 ? result : S_OK;
    }
    return result;
}

HRESULT CMapiHelper::DeleteMessage(const syncmodel::CByteStream& entryID)
{
    if (!IsLoggedOn())
        return MAPI_E_NOT_READY;
    if (entryID.IsEmpty())
        return E_INVALIDARG;
    HRESULT result = S_FALSE;
    for (int index = 0; index < m_Stores.GetSize(); ++index) {
        IMsgStore* store = m_Stores.GetAt(index)->m_pStore.get();
        syncmodel::CByteStream parent;
        ULONG type = 0;
        Held<platform::IComponent> object;
        result = guarded([&] {
            return store->OpenEntry(ULONG(entryID.GetLength()),
                                    reinterpret_cast<const ENTRYID*>(entryID.GetData()), nullptr,
                                    MAPI_BEST_ACCESS, &type, object.out());
        });
        auto* message = object
                            ? static_cast<IMessage*>(object->queryInterface(IMessage::kInterfaceId))
                            : nullptr;
        if (result < 0 || type != MAPI_MESSAGE || !message)
            continue;
        TagList<1> tags{1, {PR_PARENT_ENTRYID}};
        ULONG count = 0;
        SPropValue* values = nullptr;
        result = guarded([&] { return message->GetProps(tags.get(), 0, &count, &values); });
        if (count == 1)
            GetBinaryValue(values, parent);
        FreeBuffer(values);
        object.reset();
        Held<platform::IComponent> parentObject;
        result = guarded([&] {
            return store->OpenEntry(ULONG(parent.GetLength()),
                                    reinterpret_cast<const ENTRYID*>(parent.GetData()), nullptr,
                                    MAPI_BEST_ACCESS, &type, parentObject.out());
        });
        auto* folder =
            parentObject
                ? static_cast<IMAPIFolder*>(parentObject->queryInterface(IMAPIFolder::kInterfaceId))
                : nullptr;
        if (result < 0)
            return result;
        if (type != MAPI_FOLDER || !folder)
            return E_FAIL;
        SBinary binary{ULONG(entryID.GetLength()), const_cast<std::uint8_t*>(entryID.GetData())};
        ENTRYLIST list{1, &binary};
        result = guarded([&] { return folder->DeleteMessages(&list, 0, nullptr, 0); });
        if (result >= 0) {
            adoptFolderUnicode();
            return result;
        }
    }
    return result;
}

HRESULT CMapiHelper::MoveMessage(const syncmodel::CByteStream& entryID,
                                 const syncmodel::CByteStream& sourceFolderID,
                                 const syncmodel::CByteStream& destinationFolderID)
{
    if (!IsLoggedOn())
        return MAPI_E_NOT_READY;
    if (entryID.IsEmpty() || sourceFolderID.IsEmpty() || destinationFolderID.IsEmpty())
        return E_INVALIDARG;
    auto openFolder = [&](const syncmodel::CByteStream& id, Held<platform::IComponent>& object,
                          IMAPIFolder*& folder) {
        ULONG type = 0;
        const HRESULT opened = guarded([&] {
            return m_pSession->OpenEntry(ULONG(id.GetLength()),
                                         reinterpret_cast<const ENTRYID*>(id.GetData()), nullptr,
                                         MAPI_BEST_ACCESS, &type, object.out());
        });
        folder = object
                     ? static_cast<IMAPIFolder*>(object->queryInterface(IMAPIFolder::kInterfaceId))
                     : nullptr;
        if (opened < 0)
            return opened;
        return type == MAPI_FOLDER && folder ? S_OK : E_FAIL;
    };
    Held<platform::IComponent> sourceObject;
    Held<platform::IComponent> destinationObject;
    IMAPIFolder* source = nullptr;
    IMAPIFolder* destination = nullptr;
    HRESULT result = openFolder(sourceFolderID, sourceObject, source);
    if (result != S_OK)
        return result;
    result = openFolder(destinationFolderID, destinationObject, destination);
    if (result != S_OK)
        return result;
    SBinary binary{ULONG(entryID.GetLength()), const_cast<std::uint8_t*>(entryID.GetData())};
    ENTRYLIST list{1, &binary};
    return guarded([&] {
        return source->CopyMessages(&list, nullptr, destination, 0, nullptr, MESSAGE_MOVE);
    });
}

HRESULT CMapiHelper::CompareEntryIDs(const syncmodel::CByteStream& id1,
                                     const syncmodel::CByteStream& id2)
{
    if (!IsLoggedOn())
        return MAPI_E_NOT_READY;
    ULONG same = 0;
    const HRESULT result = guarded([&] {
        return m_pSession->CompareEntryIDs(
            ULONG(id1.GetLength()), reinterpret_cast<const ENTRYID*>(id1.GetData()),
            ULONG(id2.GetLength()), reinterpret_cast<const ENTRYID*>(id2.GetData()), 0, &same);
    });
    if (result < 0)
        return result;
    return same ? S_OK : S_FALSE;
}

} // namespace mapi
