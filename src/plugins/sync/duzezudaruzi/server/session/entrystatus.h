#pragma once

#include "syncmodel/results.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/object.h"
#include "syncmodel/vobject/property.h"

#include "platform/export.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// The codec's data commands carry a pointer to their entry status, declared in its namespace.
namespace syncml {

using syncmodel::HRESULT;

/// The outcome of an entry that the phone has not answered yet.
inline constexpr HRESULT kEntryPending = HRESULT(0x8000000Au);

/// The state of one outgoing entry from the moment the phone application queues it until the
/// phone's Status for its command arrives. The sync session's list owns it; commands only point
/// at it.
class KAVREL_EXPORT CEntryStatusObject : public syncmodel::CObject
{
public:
    /// The key property's parameters and value are copied (not its name); the entry is taken.
    CEntryStatusObject(const QString& cmdID, const QString& entryID,
                       const syncmodel::CvProperty* keyProperty,
                       std::unique_ptr<syncmodel::CEntry> entry, HRESULT status);
    ~CEntryStatusObject() override;

    /// The synchronizer's data-type index of the entry, 8 for none.
    std::int16_t m_wDataClass = 8;
    /// A bookmark folder entry.
    std::int32_t m_bFolderFlag = 0;
    QString m_strCmdID;
    QString m_strEntryID;
    /// The entry's "X-VOSSA-ORIGUID" parameters and value.
    syncmodel::CvProperty m_KeyProperty;
    /// Null once the phone application has taken the entry over.
    std::unique_ptr<syncmodel::CEntry> m_pEntry;
    /// `kEntryPending`, then 0 accepted or 1 refused.
    HRESULT m_hrStatus = kEntryPending;
    std::int32_t m_bParentResolved = 0;
    QString m_strParentPath;
    std::int32_t m_bRssEntry = 0;
    std::uint16_t m_wDataType = 0;
    QString m_strLocalID;
    QString m_strParentID;
    QString m_strPhoneParentID;

    /// The entry's "UID" value, or an empty text without entry or UID.
    QString EntryKey() const;
};

/// The status records of one sync session, owned, in the order they were queued. Found by
/// their entry's UID through an index, so that the phone application's look-up per answer
/// costs the same however many entries the session holds.
class KAVREL_EXPORT CEntryStatusObjectArray
{
public:
    CEntryStatusObjectArray() = default;
    CEntryStatusObjectArray(const CEntryStatusObjectArray&) = delete;
    CEntryStatusObjectArray& operator=(const CEntryStatusObjectArray&) = delete;

    int GetSize() const { return int(m_records.size()); }
    CEntryStatusObject* GetAt(int index) const;
    /// Takes the record; its entry's UID at this moment is the key it is found by.
    int Add(std::unique_ptr<CEntryStatusObject> record);
    void DeleteAll();

    /// The first record, in queued order, that still holds its entry and whose entry's "UID"
    /// equals the key exactly; null when none.
    CEntryStatusObject* FindByEntryKey(const QString& key) const;

private:
    std::vector<std::unique_ptr<CEntryStatusObject>> m_records;
    /// Positions of the records by the UID they had when added, in queued order.
    QHash<QString, std::vector<int>> m_byKey;
};

/// The same as `statuses.FindByEntryKey(key)`.
KAVREL_EXPORT CEntryStatusObject* FindEntryStatusByEntryKey(const CEntryStatusObjectArray& statuses,
                                                            const QString& key);

} // namespace syncml
