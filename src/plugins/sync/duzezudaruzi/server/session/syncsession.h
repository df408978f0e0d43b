#pragma once

#include "sync/duzezudaruzi/server/session/entrystatus.h"
#include "sync/duzezudaruzi/server/session/mapitemindex.h"
#include "sync/duzezudaruzi/server/session/previousanchors.h"

#include "syncmodel/setup/devinfrecords.h"
#include "syncmodel/xmlobjects/xmlobject.h"

#include "platform/export.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace duzezudaruzi {

using syncml::CEntryStatusObject;
using syncml::CEntryStatusObjectArray;

/// Identifiers in the order they were added, with a set for the look-ups. The key of one
/// occurrence of a series, "series date", is also listed under its series. An identifier given
/// with a data type is also known as one of that type.
class KAVREL_EXPORT CIdentifierList
{
public:
    void Add(const QString& id, std::int16_t dataType = -1);
    bool Contains(const QString& id) const { return m_set.contains(id); }
    /// The occurrence keys of the series, in the order they were added.
    QStringList OccurrencesOf(const QString& series) const { return m_occurrences.value(series); }
    /// The keys under which the record is known: its own, then those of its occurrences.
    QStringList KeysOf(const QString& id) const;
    /// The keys of `KeysOf` that were added with the data type.
    QStringList KeysOfType(const QString& id, std::int16_t dataType) const;
    const QStringList& Ids() const { return m_ids; }
    int GetSize() const { return int(m_ids.size()); }

private:
    QStringList m_ids;
    QSet<QString> m_set;
    QHash<QString, QStringList> m_occurrences;
    /// The data types that each identifier was added with, one bit each.
    QHash<QString, std::uint32_t> m_types;
};

/// Received elements of the phone's messages: the controller's incoming array owns them, so
/// this list only points at them. Readers skip null slots, which the phone application leaves
/// where it moved an element elsewhere.
class KAVREL_EXPORT CBorrowedObjectArray
{
public:
    int GetSize() const { return int(m_objects.size()); }
    syncmodel::CXMLObject* GetAt(int index) const;
    void SetAt(int index, syncmodel::CXMLObject* object);
    void Add(syncmodel::CXMLObject* object) { m_objects.push_back(object); }
    /// Forgets the elements without deleting them.
    void RemoveAll()
    {
        m_objects.clear();
        ++m_changes;
    }
    /// How often a slot was given another element or the list emptied: what an index of the
    /// list can no longer follow by the elements added since.
    std::uint64_t Changes() const { return m_changes; }
    const QString& GetName() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }

private:
    std::vector<syncmodel::CXMLObject*> m_objects;
    QString m_name;
    std::uint64_t m_changes = 0;
};

/// Commands that the phone application queued for the phone, owned until sent.
class KAVREL_EXPORT CNamedObjectArray : public syncmodel::CXMLObjectArray
{
public:
    const QString& GetName() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }

private:
    QString m_name;
};

/// Which of a sync session's size limits a content belongs to.
enum PropertySizeSlot : int {
    kCalendarPropertySize = 0,
    kVCardPropertySize = 1,
    kNotePropertySize = 2,
    kEmailPropertySize = 3,
};

/// One data store pair of a session: the phone's database (client URI) synchronised with the
/// PC's (server URI), with everything both sides exchange for it. Fields are public: the
/// controller's thread and the phone application's worker thread hand work over through them
/// and through the controller's named events.
class KAVREL_EXPORT CSMLSyncSession : public syncmodel::CObject
{
public:
    CSMLSyncSession();
    /// Resets and marks the session stopped, for a phone application call that still holds it.
    ~CSMLSyncSession() override;

    /// The values of a new session: incoming arrays forgotten, outgoing commands, entry
    /// statuses, identifier and folder lists deleted, the device information record forgotten.
    void Reset();
    /// Empties the six incoming lists without deleting what they point at.
    void ForgetIncoming();
    /// Names the twelve arrays "EngineSession[e]-SyncSesson[s]-<array>".
    void NameArrays(std::int32_t engineIndex, std::int32_t sessionIndex);
    /// Whether the synchronizer knows the record, or a series of it by its occurrences.
    bool IsKnownID(const QString& id) const;
    bool IsReceivedFolderID(const QString& id) const;
    /// Withdraws the queued folder Adds below `parentRef` (and below those, recursively) and
    /// the entry Adds directly below it. Always 1.
    std::int32_t RemoveOutgoingHierarchy(const QString& parentRef);

    QString m_strServerURI;
    QString m_strClientURI;
    QString m_strServerAnchor;
    QString m_strClientAnchor;
    /// The anchors that the profile held before those it loaded, as kept beside it: what the
    /// phone still holds when the end of the session that stored the loaded ones did not reach
    /// it. Empty without them.
    AnchorPair m_PreviousAnchors;
    /// The anchors that the phone held as this session began, in a two-way session that began
    /// by the profile's anchors or those before them: what the phone holds until this session's
    /// end reaches it. Empty in any other session.
    AnchorPair m_HeldAnchors;
    std::int32_t m_bSlowSyncForced = 0;
    /// Set by the controller and by the phone application's failed read; both threads poll it.
    std::atomic<std::int32_t> m_bStopped = 0;
    /// The synchronizer took the store up: the phone application answered its check of a data
    /// type that the store serves. Set on the synchronizer's worker thread.
    std::atomic<std::int32_t> m_bTakenUp = 0;
    /// The synchronizer came to the store's end: it asked the phone application for the
    /// identifiers that the phone gave what it was sent, its last call of the store, and the
    /// store was not stopped. Set on the synchronizer's worker thread.
    std::atomic<std::int32_t> m_bEnded = 0;
    std::int32_t m_bActive = 1;
    std::int32_t m_bOutgoingPrepared = 0;
    std::int32_t m_nMaxGUIDSize = 6;
    std::int32_t m_nNextGUID = 1;
    /// Set once nothing is left to send, or when the store failed.
    std::int32_t m_bFailed = 0;
    /// The phone answered the store's Alert or Sync with a failure.
    std::int32_t m_bRefusedByThePhone = 0;
    std::int32_t m_bSyncSent = 0;
    std::int32_t m_nClientMaxObjSize = 0x10000;
    /// −1 unknown (no limit).
    std::int32_t m_nFreeIDs = -1;
    std::uint16_t m_wChangeCount = 0;
    std::int16_t m_nNumberOfChanges = -1;
    /// Changes that the phone began to send in this session, whatever became of them; a large
    /// object counts once.
    std::int32_t m_nChangesOffered = 0;
    std::int16_t m_nOutgoingTotal = -1;
    std::int32_t m_nMaxObjSize = 0x10000;
    std::array<std::int32_t, 4> m_nMaxPropertySize{};
    std::int32_t m_nSyncMode = 0;
    std::uint16_t m_wDataType = 0;
    /// The content type that the phone's device information prefers for the store; empty until
    /// it names one.
    QString m_strContentType;
    std::uint16_t m_wAllowedSyncModes = 0;
    std::int32_t m_bInClientDevInf = 0;
    /// The store's profile entry was taken, by the message of package #1 that brought its Alert.
    std::int32_t m_bSetUpFromProfile = 0;

    CBorrowedObjectArray m_IncomingAddArray;
    CBorrowedObjectArray m_IncomingReplaceArray;
    CBorrowedObjectArray m_IncomingDeleteArray;
    CBorrowedObjectArray m_IncomingFieldLevelReplaceArray;
    CBorrowedObjectArray m_IncomingHierarchyArray;
    CBorrowedObjectArray m_IncomingMapItemArray;
    /// The incoming map items by the server's ids.
    mutable CMapItemIndex m_IncomingMapIndex;
    CNamedObjectArray m_OutgoingAddArray;
    CNamedObjectArray m_OutgoingReplaceArray;
    CNamedObjectArray m_OutgoingDeleteArray;
    CNamedObjectArray m_OutgoingMoveArray;
    CNamedObjectArray m_OutgoingHierarchyDeleteArray;
    CNamedObjectArray m_OutgoingHierarchyAddArray;

    std::int32_t m_bHierarchyAddPending = 0;
    /// The server id of each folder added to the phone in this session, with the number of the
    /// message that carried it.
    QHash<QString, std::int32_t> m_SentFolderMessages;
    /// The local names that new records went to the phone under in this session.
    QSet<QString> m_GivenLocalNames;
    /// The identifier pairs, server's and phone's, that the synchronizer was given in this
    /// session: once its run has ended well they are in its shadow.
    std::vector<std::pair<QString, QString>> m_PairsHandedOver;
    CEntryStatusObjectArray m_EntryStatuses;
    std::unique_ptr<CIdentifierList> m_pKnownIDs;
    std::unique_ptr<CIdentifierList> m_pReceivedFolderIDs;
    /// The phone's store in the device information that the settings keep; not owned.
    syncmodel::CDataStore* m_pClientDataStore = nullptr;
    std::unique_ptr<syncmodel::CSyncMLHierarchyFolders> m_pRssFolders;
    std::unique_ptr<syncmodel::CSyncMLHierarchyFolders> m_pFolders;
    std::unique_ptr<syncmodel::CSyncMLHierarchyFolders> m_pReceivedFolders;

private:
    void removeAddsBelow(CNamedObjectArray& adds, const QString& parentRef, bool recurse);
};

/// The sync sessions of an engine session, owned, in the order they were added.
class KAVREL_EXPORT CSMLSyncSessionArray : public syncmodel::COwnedArray<CSMLSyncSession>
{
public:
    CSMLSyncSession* FindByClientURI(const QString& uri) const;
    CSMLSyncSession* FindByServerURI(const QString& uri) const;
    /// The first session whose data type shares a bit with the mask.
    CSMLSyncSession* FindByDataType(std::int16_t mask) const;
    void ClearAnchors();
    /// Each is true for an empty array.
    bool AllInClientDevInf() const;
    bool AllFailed() const;
    bool AllStopped() const;
};

} // namespace duzezudaruzi
