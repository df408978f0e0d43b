#pragma once

#include "syncmodel/results.h"
#include "syncmodel/vobject/data.h"
#include "syncmodel/vobject/object.h"
#include "syncmodel/vobject/ownedarray.h"
#include "syncmodel/vobject/property.h"

#include "platform/export.h"

#include <cstdint>
#include <memory>

namespace platform {
class IStream;
}

namespace syncmodel {

class CEntryArray;

/// One record: its UID property, its other properties and its VALARM, STANDARD and DAYLIGHT
/// blocks, each a sub-entry of its own. The marks are the synchronizer's.
class KAVREL_EXPORT CEntry : public CObject
{
public:
    CEntry(std::int16_t action, std::int32_t type);
    ~CEntry() override;

    /// 1 for an entry made in memory or reported in this run; cleared by Load.
    std::int32_t IsNew() const { return m_new; }
    void SetNew(std::int32_t isNew) { m_new = isNew; }
    std::int16_t GetAction() const { return m_action; }
    void SetAction(std::int16_t action) { m_action = action; }

    /// The BEGIN and END name of an entry of kind `kOtherObject`.
    const QString& GetObjectName() const { return m_objectName; }
    void SetObjectName(const QString& name) { m_objectName = name; }

    CvProperty* GetUid() const { return m_uid.get(); }
    /// Deletes the old UID property.
    void SetUid(std::unique_ptr<CvProperty> uid);
    CvData* GetData() const { return m_data.get(); }
    void SetData(std::unique_ptr<CvData> data);
    std::int32_t GetType() const { return m_data->GetType(); }

    CObject* GetCompanion1() const { return m_companion1.get(); }
    void SetCompanion1(std::unique_ptr<CObject> object) { m_companion1 = std::move(object); }
    CObject* GetCompanion2() const { return m_companion2.get(); }
    void SetCompanion2(std::unique_ptr<CObject> object) { m_companion2 = std::move(object); }

    /// Stored as bit 14 of the flag word when not 0.
    std::int32_t GetMarkWord() const { return m_markWord; }
    void SetMarkWord(std::int32_t word) { m_markWord = word; }
    /// Not stored.
    std::int32_t GetRunWord() const { return m_runWord; }
    void SetRunWord(std::int32_t word) { m_runWord = word; }
    /// 1 ignored deletion, 2 refused by the name check; bit 15 when 1.
    std::int16_t GetHoldMark() const { return m_holdMark; }
    void SetHoldMark(std::int16_t mark) { m_holdMark = mark; }
    /// Bit 1 (2): outside the window or filter; bit 13, loaded back as 1.
    std::int16_t GetFilterWord() const { return m_filterWord; }
    void SetFilterWord(std::int16_t word) { m_filterWord = word; }
    /// 1 while an e-mail's attachments are left out; bit 12 when not 0.
    std::int32_t GetAttachmentWord() const { return m_attachmentWord; }
    void SetAttachmentWord(std::int32_t word) { m_attachmentWord = word; }

    /// Null until the first block is added.
    CEntryArray* GetSubEntries() const { return m_subEntries.get(); }
    /// Made on first use.
    CEntryArray& SubEntries();

    /// Removes the characters 0-8, 11, 12 and 14-31 from the property values of the entry and
    /// its sub-entries, keeping tab, line feed and carriage return. The raw bytes of a
    /// VALUE=BINARY2 value are left as they are.
    void RemoveControlChars();

    /// Flag word, UID, data. Loads in place: properties are appended, the new flag cleared, and
    /// action 0 with a UID becomes 4. A count beyond the stream or a multi-byte integer of more
    /// than five bytes fails the load with E_FAIL.
    HRESULT Save(platform::IStream* stream, std::uint32_t options) const;
    HRESULT Load(platform::IStream* stream, std::uint32_t options);

private:
    std::int32_t m_new = 1;
    std::int16_t m_action = 0;
    std::unique_ptr<CvProperty> m_uid;
    std::unique_ptr<CvData> m_data;
    std::unique_ptr<CObject> m_companion1;
    std::int32_t m_markWord = 0;
    std::unique_ptr<CObject> m_companion2;
    std::int32_t m_runWord = 0;
    std::int16_t m_holdMark = 0;
    std::int16_t m_filterWord = 0;
    std::int32_t m_attachmentWord = 0;
    std::unique_ptr<CEntryArray> m_subEntries;
    QString m_objectName;
};

/// Entries, owned, in order.
class KAVREL_EXPORT CEntryArray : public COwnedArray<CEntry>
{
public:
    /// The first entry at or after `start` whose data has the type code, or −1.
    int FindByType(std::int32_t type, int start = 0) const;
    CEntry* GetByType(std::int32_t type) const;
    /// The first entry at or after `start` whose UID value equals the text (case-sensitive), or
    /// −1; entries without a UID are skipped.
    int FindByUid(const QString& uid, int start = 0) const;
};

} // namespace syncmodel
