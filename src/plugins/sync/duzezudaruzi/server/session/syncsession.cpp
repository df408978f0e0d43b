/*
 * Holds the state of one store pair during a sync and the lists that the two sides fill and empty
 * for it. Incoming lists only borrow their elements and count their changes for the map item
 * index, whereas outgoing lists own their commands, so Reset treats the two kinds differently.
 * Queued Adds can be withdrawn by folder, down through the folders queued below it. The session
 * array finds a session by URI or data type and sums up the flags of its sessions.
 */
#include "sync/duzezudaruzi/server/session/syncsession.h"

#include "sync/duzezudaruzi/server/session/datatypes.h"

#include "syncml/objects/itemholder.h"

#include "syncmodel/vobject/occurrence.h"

namespace duzezudaruzi {

namespace {

/// The data types that an identifier can be known as, one bit each.
constexpr int kTypeBits = 32;

/// The first Item of a queued command, or null for a command without Items.
const syncml::CSMLItemObject* firstItem(syncmodel::CXMLObject* command)
{
    auto* holder = dynamic_cast<syncml::CSMLItemHolder*>(command);
    if (!holder || !holder->GetItems())
        return nullptr;
    return holder->GetItems()->GetAt(0);
}

} // namespace

void CIdentifierList::Add(const QString& id, std::int16_t dataType)
{
    // The list keeps repeats while the set does not, so an identifier added twice counts twice in
    // GetSize().
    m_ids.append(id);
    m_set.insert(id);
    // The cut is at the last space, so a series id may itself contain spaces: "a b DATE" is filed
    // under "a b".
    if (syncmodel::IsOccurrenceKey(id))
        m_occurrences[id.left(id.lastIndexOf(u' '))].append(id);
    // The type is a bit number: adding an id with type 3 and again with type 5 gives 8 | 32 = 40.
    // The default of -1 records no type, and the upper bound keeps the shift within the 32 bits.
    if (dataType >= 0 && dataType < kTypeBits)
        m_types[id] |= 1u << dataType;
}

QStringList CIdentifierList::KeysOf(const QString& id) const
{
    QStringList keys = OccurrencesOf(id);
    if (Contains(id))
        keys.prepend(id);
    return keys;
}

QStringList CIdentifierList::KeysOfType(const QString& id, std::int16_t dataType) const
{
    if (dataType < 0 || dataType >= kTypeBits)
        return {};
    QStringList keys = KeysOf(id);
    // An identifier added without a type has no entry in the map; value() then yields 0 and the
    // key is dropped.
    keys.removeIf([&](const QString& key) { return !(m_types.value(key) & (1u << dataType)); });
    return keys;
}

syncmodel::CXMLObject* CBorrowedObjectArray::GetAt(int index) const
{
    return index >= 0 && index < GetSize() ? m_objects[std::size_t(index)] : nullptr;
}

void CBorrowedObjectArray::SetAt(int index, syncmodel::CXMLObject* object)
{
    if (index < 0 || index >= GetSize())
        return;
    m_objects[std::size_t(index)] = object;
    // This counts even when the same element is put back, and makes CMapItemIndex rebuild at its
    // next lookup. An index out of range returns earlier and leaves the count alone.
    ++m_changes;
}

CSMLSyncSession::CSMLSyncSession() = default;

CSMLSyncSession::~CSMLSyncSession()
{
    Reset();
    // Reset clears the stop flag, so it has to be set afterwards.
    m_bStopped = 1;
}

void CSMLSyncSession::Reset()
{
    m_strServerURI.clear();
    m_strClientURI.clear();
    m_strServerAnchor.clear();
    m_strClientAnchor.clear();
    m_PreviousAnchors = {};
    m_HeldAnchors = {};
    m_bSlowSyncForced = 0;
    m_bStopped = 0;
    m_bTakenUp = 0;
    m_bEnded = 0;
    m_bActive = 1;
    m_bOutgoingPrepared = 0;
    m_nMaxGUIDSize = 6;
    m_nNextGUID = 1;
    m_bFailed = 0;
    m_bRefusedByThePhone = 0;
    m_bSyncSent = 0;
    m_nClientMaxObjSize = 0x10000;
    m_nFreeIDs = -1;
    m_wChangeCount = 0;
    m_nNumberOfChanges = -1;
    m_nOutgoingTotal = -1;
    m_nMaxObjSize = 0x10000;
    m_nMaxPropertySize = {};
    m_nSyncMode = kSyncModeNone;
    m_wDataType = 0;
    m_strContentType.clear();
    m_wAllowedSyncModes = 0;
    m_bInClientDevInf = 0;
    m_bSetUpFromProfile = 0;

    // The elements belong to the controller's array and are only forgotten. RemoveAll also raises
    // the change count, by which m_IncomingMapIndex starts over at its next lookup without being
    // cleared here.
    for (CBorrowedObjectArray* incoming :
         {&m_IncomingAddArray, &m_IncomingReplaceArray, &m_IncomingDeleteArray,
          &m_IncomingFieldLevelReplaceArray, &m_IncomingHierarchyArray, &m_IncomingMapItemArray})
        incoming->RemoveAll();
    // These commands are owned by the session, so they are deleted and not just forgotten.
    for (CNamedObjectArray* outgoing :
         {&m_OutgoingAddArray, &m_OutgoingReplaceArray, &m_OutgoingDeleteArray,
          &m_OutgoingMoveArray, &m_OutgoingHierarchyDeleteArray, &m_OutgoingHierarchyAddArray})
        outgoing->DeleteAll();

    m_bHierarchyAddPending = 0;
    m_SentFolderMessages.clear();
    m_GivenLocalNames.clear();
    m_PairsHandedOver.clear();
    m_EntryStatuses.DeleteAll();
    m_pKnownIDs.reset();
    m_pReceivedFolderIDs.reset();
    m_pClientDataStore = nullptr;
    m_pRssFolders.reset();
    m_pFolders.reset();
    m_pReceivedFolders.reset();
}

void CSMLSyncSession::ForgetIncoming()
{
    for (CBorrowedObjectArray* incoming :
         {&m_IncomingAddArray, &m_IncomingReplaceArray, &m_IncomingDeleteArray,
          &m_IncomingFieldLevelReplaceArray, &m_IncomingHierarchyArray, &m_IncomingMapItemArray})
        incoming->RemoveAll();
}

void CSMLSyncSession::NameArrays(std::int32_t engineIndex, std::int32_t sessionIndex)
{
    // Engine 2 and session 0 give "EngineSession[2]-SyncSesson[0]-IncomingAddArray" for the first
    // array.
    const QString prefix =
        u"EngineSession[%1]-SyncSesson[%2]-"_qs.arg(engineIndex).arg(sessionIndex);
    m_IncomingAddArray.SetName(prefix + u"IncomingAddArray"_qs);
    m_IncomingReplaceArray.SetName(prefix + u"IncomingReplaceArray"_qs);
    m_IncomingDeleteArray.SetName(prefix + u"IncomingDeleteArray"_qs);
    m_IncomingFieldLevelReplaceArray.SetName(prefix + u"IncomingFieldLevelReplaceArray"_qs);
    m_IncomingHierarchyArray.SetName(prefix + u"IncomingHierarchyArray"_qs);
    m_IncomingMapItemArray.SetName(prefix + u"IncomingMapItemArray"_qs);
    m_OutgoingAddArray.SetName(prefix + u"OutgoingAddArray"_qs);
    m_OutgoingReplaceArray.SetName(prefix + u"OutgoingReplaceArray"_qs);
    m_OutgoingDeleteArray.SetName(prefix + u"OutgoingDeleteArray"_qs);
    m_OutgoingMoveArray.SetName(prefix + u"OutgoingMoveArray"_qs);
    m_OutgoingHierarchyDeleteArray.SetName(prefix + u"OutgoingHierarchyDeleteArray"_qs);
    m_OutgoingHierarchyAddArray.SetName(prefix + u"OutgoingHierarchyAddArray"_qs);
}

bool CSMLSyncSession::IsKnownID(const QString& id) const
{
    // KeysOf also lists occurrences, so a series counts as known when only one of its occurrences
    // was added. Before the list exists nothing is known.
    return m_pKnownIDs && !m_pKnownIDs->KeysOf(id).isEmpty();
}

bool CSMLSyncSession::IsReceivedFolderID(const QString& id) const
{
    // Unlike IsKnownID this takes the exact identifier only.
    return m_pReceivedFolderIDs && m_pReceivedFolderIDs->Contains(id);
}

std::int32_t CSMLSyncSession::RemoveOutgoingHierarchy(const QString& parentRef)
{
    // An empty reference would match the queued Adds whose item has an empty parent, so it
    // withdraws nothing.
    if (parentRef.isEmpty())
        return 1;
    // Only the folder pass recurses. With folder B queued below A and entry e below B, a call for
    // A removes the Add of B, and the nested call for B removes e.
    removeAddsBelow(m_OutgoingHierarchyAddArray, parentRef, true);
    removeAddsBelow(m_OutgoingAddArray, parentRef, false);
    return 1;
}

void CSMLSyncSession::removeAddsBelow(CNamedObjectArray& adds, const QString& parentRef,
                                      bool recurse)
{
    // The size is read anew in each round because the nested calls take elements out of this same
    // array.
    for (int i = 0; i < adds.GetSize(); ++i) {
        const syncml::CSMLItemObject* item = firstItem(adds.GetAt(i));
        if (!item || item->GetTargetParentLocURI() != parentRef)
            continue;
        // The URI is copied first: the item belongs to the command that RemoveAt takes out of the
        // owning array, and the URI is still needed for the recursion.
        const QString folder = item->GetSourceLocURI();
        adds.RemoveAt(i);
        --i;
        // A folder whose own URI is its parent's would withdraw itself without end.
        if (recurse && folder != parentRef)
            RemoveOutgoingHierarchy(folder);
    }
}

CSMLSyncSession* CSMLSyncSessionArray::FindByClientURI(const QString& uri) const
{
    for (const auto& session : *this) {
        if (session && IsSameURI(session->m_strClientURI, uri))
            return session.get();
    }
    return nullptr;
}

CSMLSyncSession* CSMLSyncSessionArray::FindByServerURI(const QString& uri) const
{
    for (const auto& session : *this) {
        if (session && IsSameURI(session->m_strServerURI, uri))
            return session.get();
    }
    return nullptr;
}

CSMLSyncSession* CSMLSyncSessionArray::FindByDataType(std::int16_t mask) const
{
    for (const auto& session : *this) {
        // One shared bit is enough: a store with data type 6 is found by mask 4 but not by mask 8,
        // and mask 0 finds none.
        if (session && (session->m_wDataType & std::uint16_t(mask)) != 0)
            return session.get();
    }
    return nullptr;
}

void CSMLSyncSessionArray::ClearAnchors()
{
    // Expects a session in each slot, whereas the Find methods skip null ones. m_HeldAnchors is
    // left as it is.
    for (const auto& session : *this) {
        session->m_strClientAnchor.clear();
        session->m_strServerAnchor.clear();
        session->m_PreviousAnchors = {};
    }
}

bool CSMLSyncSessionArray::AllInClientDevInf() const
{
    return std::all_of(begin(), end(), [](const auto& s) { return s->m_bInClientDevInf != 0; });
}

bool CSMLSyncSessionArray::AllFailed() const
{
    // The flag is also set once a store has nothing left to send, so true does not by itself mean
    // that errors occurred.
    return std::all_of(begin(), end(), [](const auto& s) { return s->m_bFailed != 0; });
}

bool CSMLSyncSessionArray::AllStopped() const
{
    // Each flag is loaded on its own, so while another thread sets them the answer is not a
    // snapshot of one moment.
    return std::all_of(begin(), end(), [](const auto& s) { return s->m_bStopped != 0; });
}

} // namespace duzezudaruzi
