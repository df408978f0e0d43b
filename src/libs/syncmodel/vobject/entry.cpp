/*
 * Stores a sync entry as a 16-bit word of flags and action, followed by its UID property and its
 * data, and finds entries in an array by type or UID. Load reads in the order in which Save writes
 * and then derives the new or shadow state from the action and the UID. Sub-entries are not part
 * of that stored form, but RemoveControlChars descends into them. Save, Load and
 * RemoveControlChars use the held objects unchecked, so the data, and for the first two the UID,
 * must not be null.
 */
#include "syncmodel/vobject/entry.h"

#include "syncmodel/setup/setupstream.h"
#include "syncmodel/vobject/parameters.h"

namespace syncmodel {

namespace {

// These bits share one word with the action, which Load takes from the low eight bits; an action
// must therefore lie within 0 to 255 to survive storing.
enum FlagBit : std::uint16_t {
    kHoldBit = 0x8000,
    kMarkBit = 0x4000,
    kFilterBit = 0x2000,
    kAttachmentBit = 0x1000,
};

constexpr std::int16_t kFilterOutside = 2;
constexpr std::int16_t kActionUnchanged = 0;
constexpr std::int16_t kActionShadow = 4;

bool isControlChar(QChar unit)
{
    const char16_t code = unit.unicode();
    return code < 32 && code != u'\t' && code != u'\n' && code != u'\r';
}

void removeControlChars(CvProperty& property)
{
    // A BINARY2 value packs raw bytes into its units and closes with a unit of 2 or 3, so removing
    // low codes would destroy it.
    if (FindParam(property.GetParameters(), u"VALUE=BINARY2"_qs) >= 0)
        return;
    QString value = property.GetValue();
    value.removeIf(isControlChar);
    // Removal can only shorten the text, so comparing sizes is enough to detect a change.
    if (value.size() != property.GetValue().size())
        property.SetValue(value);
}

} // namespace

CEntry::CEntry(std::int16_t action, std::int32_t type)
    : m_action(action)
    , m_uid(std::make_unique<CvProperty>(u"UID"_qs))
    , m_data(std::make_unique<CvData>(type))
{}

CEntry::~CEntry()
{
    m_companion2.reset();
    m_companion1.reset();
    m_uid.reset();
    m_data.reset();
    m_subEntries.reset();
}

void CEntry::SetUid(std::unique_ptr<CvProperty> uid)
{
    m_uid = std::move(uid);
}

void CEntry::SetData(std::unique_ptr<CvData> data)
{
    m_data = std::move(data);
}

CEntryArray& CEntry::SubEntries()
{
    // The array is made on first use, so calling this creates one even for an entry without
    // sub-entries.
    if (!m_subEntries)
        m_subEntries = std::make_unique<CEntryArray>();
    return *m_subEntries;
}

void CEntry::RemoveControlChars()
{
    const CvPropertyArray& properties = m_data->Properties();
    for (int i = 0; i < properties.GetSize(); ++i)
        removeControlChars(*properties.GetAt(i));
    // Values may have changed through the property pointers, which the data does not notice by
    // itself.
    m_data->UpdateHash();
    if (!m_subEntries)
        return;
    for (int i = 0; i < m_subEntries->GetSize(); ++i)
        m_subEntries->GetAt(i)->RemoveControlChars();
}

HRESULT CEntry::Save(platform::IStream* stream, std::uint32_t options) const
{
    // Action 4 with a hold mark of 1 is written as 0x8004, which Load splits into the same two
    // values.
    std::uint16_t flags = std::uint16_t(m_action);
    if (m_holdMark == 1)
        flags |= kHoldBit;
    if (m_markWord != 0)
        flags |= kMarkBit;
    if (m_filterWord & kFilterOutside)
        flags |= kFilterBit;
    if (m_attachmentWord != 0)
        flags |= kAttachmentBit;
    FirstFailure result;
    result += writeAll(stream, &flags, sizeof flags);
    result += m_uid->Save(stream, options);
    result += m_data->Save(stream, options);
    return result.result;
}

HRESULT CEntry::Load(platform::IStream* stream, std::uint32_t options)
{
    m_new = 0;
    std::uint16_t flags = 0;
    if (readExact(stream, &flags, sizeof flags) != S_OK)
        return E_FAIL;
    m_holdMark = (flags & kHoldBit) ? 1 : 0;
    // Only zero or nonzero was stored, so a mark word of 5 comes back as 1.
    m_markWord = (flags & kMarkBit) ? 1 : 0;
    m_filterWord = (flags & kFilterBit) ? 1 : 0;
    m_attachmentWord = (flags & kAttachmentBit) ? 1 : 0;
    m_action = std::int16_t(flags & 0xFF);
    if (m_uid->Load(stream, options) != S_OK || m_data->Load(stream, options) != S_OK)
        return E_FAIL;
    // This needs the UID loaded above: a stored action of 0 becomes 4 when there is a UID; without
    // one it stays 0 and the entry counts as new.
    if (m_action == kActionUnchanged) {
        if (m_uid->GetValue().isEmpty())
            m_new = 1;
        else
            m_action = kActionShadow;
    }
    return S_OK;
}

int CEntryArray::FindByType(std::int32_t type, int start) const
{
    // A negative start searches from the front, and one past the end finds nothing.
    for (int i = std::clamp(start, 0, GetSize()); i < GetSize(); ++i) {
        if (GetAt(i)->GetType() == type)
            return i;
    }
    return -1;
}

int CEntryArray::FindByUid(const QString& uid, int start) const
{
    for (int i = std::clamp(start, 0, GetSize()); i < GetSize(); ++i) {
        const CvProperty* entryUid = GetAt(i)->GetUid();
        // Entries with an empty UID are skipped, so searching for an empty UID answers -1 and does
        // not hit the first entry without one.
        if (entryUid && !entryUid->GetValue().isEmpty() && entryUid->GetValue() == uid)
            return i;
    }
    return -1;
}

CEntry* CEntryArray::GetByType(std::int32_t type) const
{
    // When no entry has the type, GetAt receives -1.
    return GetAt(FindByType(type, 0));
}

} // namespace syncmodel
