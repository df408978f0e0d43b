/*
 * Keeps the settings of a synchronisation in one fixed-layout block, which is zeroed, loaded and
 * saved as a whole. Most setters go through store, storeText or modifyMask, which write a field
 * and call SetModified only when its value really changes. CResynchFlags is a helper that works on
 * its owner's block and marks what has to be read anew; some setters here call it after a change
 * to the bookmark or folder settings. A few arrays lie outside the block: they serve the current
 * run, are not passed to Load or Save, and do not mark the setup as modified. Indexes out of range
 * are mostly answered with zero, empty text or no action.
 */
#include "syncmodel/setup/synchsetup.h"

#include "syncmodel/setup/blocksetup.h"
#include "syncmodel/vobject/moduleinfo.h"

#include "platform/resources/resourcemodule.h"
#include "platform/utf16.h"

#include <cstring>

namespace syncmodel {

namespace {

// The type loops that build or apply masks stop at this number, and so do the size limits and the
// run-time arrays. The block's per-type arrays are checked against kTypeSlots or kModeSlots
// instead, so the three limits must not be swapped.
constexpr int kUsedTypes = 8;
constexpr int kWindowDateCount = 4;
// Bits 5 and 6 of the resynchronisation masks. They are set when the bookmark root, the bookmark
// browser or the email folders change.
constexpr std::uint16_t kBookmarksBit = 0x20;
constexpr std::uint16_t kEmailBit = 0x40;

/// The order in which type 255 looks for an application key.
constexpr int kKeySearchOrder[] = {kContacts, kAppointments, kEvents, kAnniversaries,
                                   kToDos,    kEmail,        kNotes};

bool validNode(int node)
{
    return node >= 0 && node < kNodeSlots;
}

bool validType(int type)
{
    return type >= 0 && type < kTypeSlots;
}

// The mode arrays have a limit of their own because they also hold an entry for kFiles:
// GetTwoWayConflictMode indexes dataSynchMode with kFiles unchecked, so kModeSlots has to stay
// above it.
bool validModeType(int type)
{
    return type >= 0 && type < kModeSlots;
}

// Taking the array by reference keeps its length in the type, so the field can be resized without
// touching the callers; a bare pointer would not compile.
template<std::size_t units>
QString fieldText(const char16_t (&field)[units])
{
    return platform::fromUtf16Field(field);
}

} // namespace

void CResynchFlags::SetNewSynch(std::int16_t flag)
{
    m_owner->store(m_owner->m_block->newSynch, flag);
}

void CResynchFlags::ModifyNewShadow(std::uint16_t set, std::uint16_t clear)
{
    m_owner->modifyMask(m_owner->m_block->newShadow, set, clear);
}

void CResynchFlags::ModifyNewSource(std::uint16_t set, std::uint16_t clear)
{
    m_owner->modifyMask(m_owner->m_block->newSource, set, clear);
}

// An invalid node is ignored, as in the other per-node setters of this class, since the index goes
// straight into an array of the block.
void CResynchFlags::ModifyNewSource2(int node, std::uint16_t set, std::uint16_t clear)
{
    if (validNode(node))
        m_owner->modifyMask(m_owner->m_block->newSource2[node], set, clear);
}

std::uint16_t CResynchFlags::GetNewShadow() const
{
    return m_owner->m_block->newShadow;
}

// The types from 0 to kToDos share one end date, while email and notes have one each. For other
// types the text is empty.
QString CResynchFlags::GetLastEndDateText(int type) const
{
    const SynchSetupBlock& block = *m_owner->m_block;
    if (type >= 0 && type <= kToDos)
        return fieldText(block.lastEndDate);
    if (type == kEmail)
        return fieldText(block.lastEmailEnd);
    if (type == kNotes)
        return fieldText(block.lastNoteEnd);
    return {};
}

// Writes the fields directly rather than through store, so clearing the flags does not by itself
// mark the setup as modified. The sizeof covers the whole array, that is, the masks of every node.
void CResynchFlags::ClearResynchFlags()
{
    SynchSetupBlock& block = *m_owner->m_block;
    block.newShadow = 0;
    block.newSource = 0;
    block.newSynch = 0;
    std::memset(block.newSource2, 0, sizeof(block.newSource2));
}

void CResynchFlags::SetNewShadow(std::uint16_t mask)
{
    m_owner->store(m_owner->m_block->newShadow, mask);
}

void CResynchFlags::SetNewSource(std::uint16_t mask)
{
    m_owner->store(m_owner->m_block->newSource, mask);
}

void CResynchFlags::SetNewSource2(int node, std::uint16_t mask)
{
    if (validNode(node))
        m_owner->store(m_owner->m_block->newSource2[node], mask);
}

void CResynchFlags::SetFieldLevel(int node, std::uint16_t mask)
{
    if (validNode(node))
        m_owner->store(m_owner->m_block->fieldLevel[node], mask);
}

// Both values go into the owner's run-time arrays, not into the block, so this request is not part
// of what Save hands over.
void CResynchFlags::SetResynch(int type, std::int32_t value)
{
    m_owner->SetDataRequired(type, value);
    m_owner->SetResynchNextTime(type, value);
}

// Run words 0 and 1 serve as bit masks here; other indexes are ignored. Bits are set first and
// cleared second, so a bit given in both ends up clear: a word of 0x1 with set 0x6 and clear 0x2
// becomes 0x7 and then 0x5. The casts are there because run words are stored signed.
void CResynchFlags::ModifyWindowChange(int index, std::uint32_t set, std::uint32_t clear)
{
    if (index == 0 || index == 1)
        m_owner->SetRunWord(
            index, std::int32_t((std::uint32_t(m_owner->GetRunWord(index)) | set) & ~clear));
}

std::uint32_t CResynchFlags::GetWindowChange(int index) const
{
    return index == 0 || index == 1 ? std::uint32_t(m_owner->GetRunWord(index)) : 0;
}

// The helper gets a pointer to this object and reaches the block through it. Reset then zeroes the
// run-time arrays, which the initialiser list does not mention.
CSynchSetup::CSynchSetup()
    : CBaseSetup(u"SYNCHSETUP"_qs)
    , m_block(std::make_unique<SynchSetupBlock>())
    , m_resynchFlags(this)
{
    Reset();
}

// Defaulted here, where SynchSetupBlock is a complete type, as the deletion by its unique_ptr
// requires.
CSynchSetup::~CSynchSetup() = default;

// memset also zeroes any padding between the fields, which matters because the block is handed to
// SaveBlock by address and size. It requires the block to stay a plain structure: a member such as
// a QString would be destroyed by it. SetModified is not called.
int CSynchSetup::Reset()
{
    std::memset(m_block.get(), 0, sizeof(SynchSetupBlock));
    m_dataRequired.fill(0);
    m_resynchNextTime.fill(0);
    m_runWords.fill(0);
    return 0;
}

// The structure's layout in memory is what LoadBlock fills and SaveBlock receives, so moving,
// adding or resizing a field of the block changes the stored record as well.
HRESULT CSynchSetup::Load(platform::IComponent* source)
{
    return LoadBlock(m_block.get(), int(sizeof(SynchSetupBlock)), source);
}

HRESULT CSynchSetup::Save(platform::IComponent* target)
{
    return SaveBlock(m_block.get(), int(sizeof(SynchSetupBlock)), target);
}

// The value is converted to the field's type before the comparison, so only a difference that the
// field can hold counts as a change. The template is defined in this file, and CResynchFlags above
// can use it because it is compiled in the same unit; code in another source file could not
// instantiate it.
template<typename Field, typename Value>
void CSynchSetup::store(Field& field, Value value)
{
    if (field == Field(value))
        return;
    field = Field(value);
    SetModified();
}

// False means that StoreFieldText refused the text, and then the setup is not marked. True also
// covers text that was already there, so the result does not tell whether anything changed.
template<std::size_t units>
bool CSynchSetup::storeText(char16_t (&field)[units], const QString& text)
{
    bool changed = false;
    if (!StoreFieldText(field, int(units), text, changed))
        return false;
    if (changed)
        SetModified();
    return true;
}

// Clearing comes after setting, so a bit named in both masks ends up clear. For example, 0x21 with
// set 0x40 and clear 0x01 becomes 0x61 and then 0x60. The work is done on a copy so that store can
// compare the old and new values and mark the setup only for a real difference.
void CSynchSetup::modifyMask(std::uint16_t& mask, std::uint16_t set, std::uint16_t clear)
{
    std::uint16_t value = mask;
    if (set != 0)
        value |= set;
    if (clear != 0)
        value &= std::uint16_t(~clear);
    store(mask, value);
}

std::uint32_t CSynchSetup::GetVersion() const
{
    return m_block->version;
}

void CSynchSetup::SetVersion(std::uint32_t version)
{
    store(m_block->version, version);
}

QString CSynchSetup::GetSynchronisationName() const
{
    return fieldText(m_block->synchronisationName);
}

// A long name is shortened instead of refused: at most kNameUnits - 1 UTF-16 units are kept, and
// the zero-filled buffer leaves the last one as terminator. The name is then read back from that
// buffer, so storeText gets text that is already cut to length.
void CSynchSetup::SetSynchronisationName(const QString& name)
{
    char16_t cut[kNameUnits] = {};
    platform::toUtf16Field(QStringView(name).left(kNameUnits - 1), cut);
    storeText(m_block->synchronisationName, platform::fromUtf16Field(cut));
}

// Without a string module, or when the module has no such string, the name becomes empty; the
// previous name is not kept.
void CSynchSetup::SetSynchronisationNameFromResource(int stringId,
                                                     const platform::ResourceModule* strings)
{
    const std::optional<QString> name =
        strings ? strings->string(std::uint32_t(stringId)) : std::nullopt;
    SetSynchronisationName(name.value_or(QString()));
}

QString CSynchSetup::GetLastSynchronisedDate() const
{
    return fieldText(m_block->lastSynchronisedDate);
}

bool CSynchSetup::SetLastSynchronisedDate(const QString& date)
{
    return storeText(m_block->lastSynchronisedDate, date);
}

QString CSynchSetup::GetPCLogfile() const
{
    return fieldText(m_block->pcLogfile);
}

bool CSynchSetup::SetPcLogFile(const QString& path)
{
    return storeText(m_block->pcLogfile, path);
}

QString CSynchSetup::GetMinStartTime() const
{
    return fieldText(m_block->minStartTime);
}

bool CSynchSetup::SetMinStartTime(const QString& date)
{
    return storeText(m_block->minStartTime, date);
}

// Bit n is set when the text that GetWindowDateText gives for index n is not empty. With only a
// start date and a last end date stored, indexes 1 and 3 count, which gives 0x2 | 0x8 = 0xA.
std::uint16_t CSynchSetup::GetWindowDateFlags() const
{
    std::uint16_t flags = 0;
    for (int index = 0; index < kWindowDateCount; ++index) {
        if (!GetWindowDateText(index).isEmpty())
            flags |= std::uint16_t(1u << index);
    }
    return flags;
}

// The cases have to match kWindowDateCount: an index without a case yields empty text, so its bit
// in GetWindowDateFlags would stay clear.
QString CSynchSetup::GetWindowDateText(int index) const
{
    switch (index) {
    case 0:
        return fieldText(m_block->minStartTime);
    case 1:
        return fieldText(m_block->startTime.date);
    case 2:
        return fieldText(m_block->endTime.date);
    case 3:
        return fieldText(m_block->lastEndDate);
    default:
        return {};
    }
}

QString CSynchSetup::GetBookmarkRoot() const
{
    return fieldText(m_block->bookmarkRoot);
}

// An unchanged root returns early, so it does not ask for the bookmarks to be read again. The flag
// is raised only after the text has been stored, so a refused root leaves the resynchronisation
// masks alone.
bool CSynchSetup::SetBookmarkRoot(const QString& root)
{
    if (root == GetBookmarkRoot())
        return true;
    if (!storeText(m_block->bookmarkRoot, root))
        return false;
    m_resynchFlags.ModifyNewSource2(kPcNode, kBookmarksBit, 0);
    return true;
}

QString CSynchSetup::GetShadowTime(int node, int type) const
{
    if (!validNode(node) || !validType(type))
        return {};
    return fieldText(m_block->shadowTime[node][type]);
}

bool CSynchSetup::SetShadowTime(int node, int type, const QString& date)
{
    if (!validNode(node) || !validType(type))
        return false;
    return storeText(m_block->shadowTime[node][type], date);
}

// kAnyType has to be tested before the range check, which would otherwise reject it. It returns
// the first key that is not empty in the order of kKeySearchOrder, so contacts win over notes when
// both have one. Bookmarks are not part of that search.
QString CSynchSetup::GetApplicationKey(int node, int type) const
{
    if (!validNode(node))
        return {};
    if (type == kAnyType) {
        for (int searched : kKeySearchOrder) {
            const QString key = fieldText(m_block->applicationNode[node][searched]);
            if (!key.isEmpty())
                return key;
        }
        return {};
    }
    if (type < 0 || type >= kUsedTypes)
        return {};
    return fieldText(m_block->applicationNode[node][type]);
}

bool CSynchSetup::SetApplicationKey(int node, int type, const QString& key)
{
    if (!validNode(node) || !validType(type))
        return false;
    return storeText(m_block->applicationNode[node][type], key);
}

// Types outside the mask lose their key: with mask 0x05, types 0 and 2 get the key and the other
// six are set to empty text. Use SetApplicationKeys to leave the others as they are.
void CSynchSetup::SetApplicationNodes(int node, std::uint32_t mask, const QString& key)
{
    for (int type = 0; type < kUsedTypes; ++type)
        SetApplicationKey(node, type, (mask & (1u << type)) ? key : QString());
}

// Touches only the types whose bit is set; with mask 0x05 the keys of types 1 and 3 to 7 stay.
void CSynchSetup::SetApplicationKeys(int node, std::uint32_t mask, const QString& key)
{
    for (int type = 0; type < kUsedTypes; ++type) {
        if (mask & (1u << type))
            SetApplicationKey(node, type, key);
    }
}

int CSynchSetup::IsFilesEnabled() const
{
    return (m_block->extendedDataTypes & kFilesEnabledBit) ? 1 : 0;
}

// Files have no entry in dataRequired but a bit in extendedDataTypes, so they are handled first.
// For them the result is that bit itself and for other types the stored number, so test it against
// zero rather than comparing it with 1.
std::int32_t CSynchSetup::IsDataTypeEnabled(int type) const
{
    if (type == kFiles)
        return std::int32_t(m_block->extendedDataTypes & kFilesEnabledBit);
    if (!validType(type))
        return 0;
    return m_block->dataRequired[type];
}

// For files any nonzero flag sets the one bit and leaves the rest of extendedDataTypes alone.
// Other types store the flag's value, not just 0 or 1.
void CSynchSetup::SetDataTypeEnabled(int type, std::int32_t flag)
{
    if (type == kFiles) {
        const std::uint32_t bits = flag != 0 ? m_block->extendedDataTypes | kFilesEnabledBit
                                             : m_block->extendedDataTypes & ~kFilesEnabledBit;
        store(m_block->extendedDataTypes, bits);
        return;
    }
    if (validType(type))
        store(m_block->dataRequired[type], std::int16_t(flag));
}

// Reads dataRequired alone, so enabled files do not count here.
bool CSynchSetup::IsAnyDataTypeEnabled(std::uint32_t mask) const
{
    for (int type = 0; type < kTypeSlots; ++type) {
        if ((mask & (1u << type)) && m_block->dataRequired[type] != 0)
            return true;
    }
    return false;
}

// Disabling runs second, so a type named in both masks ends up disabled. A type that is already
// enabled is skipped, which keeps a stored value other than 1 from being overwritten. The files
// bit travels in the same mask as the type bits 0 to 7.
void CSynchSetup::ModifyDataTypes(std::uint32_t enable, std::uint32_t disable)
{
    if (enable != 0) {
        if ((enable & kFilesEnabledBit) && !IsFilesEnabled())
            SetDataTypeEnabled(kFiles, 1);
        for (int type = 0; type < kUsedTypes; ++type) {
            if ((enable & (1u << type)) && m_block->dataRequired[type] == 0)
                SetDataTypeEnabled(type, 1);
        }
    }
    if (disable != 0) {
        if ((disable & kFilesEnabledBit) && IsFilesEnabled())
            SetDataTypeEnabled(kFiles, 0);
        for (int type = 0; type < kUsedTypes; ++type) {
            if ((disable & (1u << type)) && m_block->dataRequired[type] != 0)
                SetDataTypeEnabled(type, 0);
        }
    }
}

// Files are reported in `extended` and the eight types in `types`. With types 0 and 6 enabled and
// files off, the results are 0x41 and 0.
void CSynchSetup::GetDataTypeMasks(std::uint32_t& types, std::uint32_t& extended) const
{
    types = 0;
    for (int type = 0; type < kUsedTypes; ++type) {
        if (m_block->dataRequired[type] != 0)
            types |= 1u << type;
    }
    extended = IsFilesEnabled() ? kFilesEnabledBit : 0;
}

// 0xFF names the eight types counted by kUsedTypes, so it has to grow together with that constant.
bool CSynchSetup::IsFilesOnly() const
{
    return IsFilesEnabled() && !IsAnyDataTypeEnabled(0xFF);
}

std::int16_t CSynchSetup::GetSynchMode() const
{
    return m_block->synchMode;
}

std::int16_t CSynchSetup::GetConflictMode() const
{
    return m_block->conflictMode;
}

std::uint16_t CSynchSetup::GetDataSynchMode(int type) const
{
    return validModeType(type) ? m_block->dataSynchMode[type] : 0;
}

// Mode 0 means both directions; any other mode is one-way, and its lowest bit picks the node used
// as `source`. The ignore masks and the conflict mode are derived from the mode and updated with
// it. For example, type 2 with mode 1 gives mask 0x4 and source 1: node 0 loses that bit in all
// three ignore masks, node 1 gains it, and the conflict mode becomes 0. With mode 2 the nodes swap
// roles and the conflict mode becomes 1.
void CSynchSetup::SetDataSynchMode(int type, std::uint16_t mode)
{
    if (!validModeType(type) || m_block->dataSynchMode[type] == mode)
        return;
    m_block->dataSynchMode[type] = mode;
    // Types beyond kTypeSlots have no bit in the ignore masks. The mask 0 then makes the
    // ModifyIgnoreFlags calls below change nothing.
    const auto mask = std::uint16_t(type < kTypeSlots ? 1u << type : 0);
    if (mode != 0) {
        if (type < kUsedTypes) {
            const int source = (mode & 0x1) ? 1 : 0;
            const int other = 1 - source;
            // The loop relies on the three kinds being consecutive numbers from kIgnoreInserts to
            // kIgnoreDeletes.
            for (int kind = kIgnoreInserts; kind <= kIgnoreDeletes; ++kind) {
                ModifyIgnoreFlags(other, kind, 0, mask);
                ModifyIgnoreFlags(source, kind, mask, 0);
            }
            SetDataConflictMode(type, source == 1 ? 0 : 1);
        }
    } else {
        for (int node = 0; node < 2; ++node) {
            for (int kind = kIgnoreInserts; kind <= kIgnoreDeletes; ++kind)
                ModifyIgnoreFlags(node, kind, 0, mask);
        }
        // Back in two-way mode the type takes the conflict mode found by GetTwoWayConflictMode, so
        // that two-way types tend to share one setting.
        SetDataConflictMode(type, GetTwoWayConflictMode());
    }
    // The mode was written directly, and the calls above mark the setup only if they change
    // something themselves, so the change is marked here.
    SetModified();
}

// Changes single bits of the mode, with clear winning over set. Its follow-up is narrower than
// that of SetDataSynchMode: a one-way mode sets the ignore bits of the source node and leaves
// those of the other node, and a return to mode 0 leaves the conflict mode as it is. From mode 0,
// set 0x2 gives mode 2, source 0 and conflict mode 1.
void CSynchSetup::ModifyDataSynchMode(int type, std::uint16_t set, std::uint16_t clear)
{
    if (!validModeType(type))
        return;
    std::uint16_t mode = m_block->dataSynchMode[type];
    if (set != 0)
        mode |= set;
    if (clear != 0)
        mode &= std::uint16_t(~clear);
    if (mode == m_block->dataSynchMode[type])
        return;
    m_block->dataSynchMode[type] = mode;
    if (type < kUsedTypes) {
        const auto mask = std::uint16_t(1u << type);
        if (mode != 0) {
            const int source = (mode & 0x1) ? 1 : 0;
            for (int kind = kIgnoreInserts; kind <= kIgnoreDeletes; ++kind)
                ModifyIgnoreFlags(source, kind, mask, 0);
            SetDataConflictMode(type, source == 1 ? 0 : 1);
        } else {
            for (int node = 0; node < 2; ++node) {
                for (int kind = kIgnoreInserts; kind <= kIgnoreDeletes; ++kind)
                    ModifyIgnoreFlags(node, kind, 0, mask);
            }
        }
    }
    SetModified();
}

// The ascending order matters for mode 0. Once type 0 is two-way, the search in
// GetTwoWayConflictMode stops at it, so each later type that changes takes over type 0's conflict
// mode.
void CSynchSetup::SetAllDataSynchModes(std::uint16_t mode)
{
    for (int type = 0; type < kModeSlots; ++type)
        SetDataSynchMode(type, mode);
}

std::uint16_t CSynchSetup::GetDataConflictMode(int type) const
{
    return validModeType(type) ? m_block->dataConflictMode[type] : 0;
}

void CSynchSetup::SetDataConflictMode(int type, std::uint16_t mode)
{
    if (validModeType(type))
        store(m_block->dataConflictMode[type], mode);
}

void CSynchSetup::SetAllDataConflictModes(std::uint16_t mode)
{
    for (int type = 0; type < kModeSlots; ++type)
        SetDataConflictMode(type, mode);
}

// Returns the conflict mode of the first type whose synchronisation mode is 0, looking at types 0
// to 7 and then at files. If all of these are one-way, the answer is 1.
std::uint16_t CSynchSetup::GetTwoWayConflictMode() const
{
    static constexpr int kSearched[] = {0, 1, 2, 3, 4, 5, 6, 7, kFiles};
    for (int type : kSearched) {
        if (m_block->dataSynchMode[type] == 0)
            return m_block->dataConflictMode[type];
    }
    return 1;
}

// One-way types are skipped, because their conflict mode follows from their direction. If only
// types 1 and 3 have mode 0, only those two change.
void CSynchSetup::SetTwoWayConflictModes(std::uint16_t mode)
{
    for (int type = 0; type < kModeSlots; ++type) {
        if (m_block->dataSynchMode[type] == 0)
            SetDataConflictMode(type, mode);
    }
}

// The pointer leads into the block, so writers pass the field on to store or modifyMask; a direct
// write would not mark the setup. An unknown node or kind gives null, which callers must check.
std::uint16_t* CSynchSetup::ignoreMask(int node, int kind)
{
    if (!validNode(node))
        return nullptr;
    switch (kind) {
    case kIgnoreInserts:
        return &m_block->ignoreInserts[node];
    case kIgnoreAmends:
        return &m_block->ignoreAmends[node];
    case kIgnoreDeletes:
        return &m_block->ignoreDeletes[node];
    default:
        return nullptr;
    }
}

// The cast only makes the shared lookup usable from a const method; the mask is read and not
// written.
std::uint16_t CSynchSetup::GetIgnoreFlags(int node, int kind) const
{
    std::uint16_t* mask = const_cast<CSynchSetup*>(this)->ignoreMask(node, kind);
    return mask ? *mask : 0;
}

void CSynchSetup::ModifyIgnoreFlags(int node, int kind, std::uint16_t set, std::uint16_t clear)
{
    if (std::uint16_t* mask = ignoreMask(node, kind))
        modifyMask(*mask, set, clear);
}

// Node -1 stands for nodes 0 and 1 together. It has to be handled before ignoreMask, which rejects
// negative nodes.
void CSynchSetup::SetIgnoreFlags(int node, int kind, std::uint16_t mask)
{
    if (node == -1) {
        SetIgnoreFlags(0, kind, mask);
        SetIgnoreFlags(1, kind, mask);
        return;
    }
    if (std::uint16_t* field = ignoreMask(node, kind))
        store(*field, mask);
}

std::int16_t CSynchSetup::GetStoreDeletes() const
{
    return m_block->storeDeletes;
}

void CSynchSetup::SetStoreDeletes(std::int16_t flag)
{
    store(m_block->storeDeletes, flag);
}

std::int16_t CSynchSetup::GetDeleteThreshold() const
{
    return m_block->deleteThreshold;
}

void CSynchSetup::SetDeleteThreshold(std::int16_t threshold)
{
    store(m_block->deleteThreshold, threshold);
}

std::int16_t CSynchSetup::GetWriteMode() const
{
    return m_block->writeMode;
}

void CSynchSetup::SetWriteMode(std::int16_t mode)
{
    store(m_block->writeMode, mode);
}

std::int16_t CSynchSetup::GetAutoHow() const
{
    return m_block->autoHow;
}

std::int16_t CSynchSetup::GetAutoEveryInt() const
{
    return m_block->autoEveryIntCount;
}

void CSynchSetup::SetAutoSchedule(std::int16_t how, std::int16_t count, std::int16_t unit)
{
    store(m_block->autoHow, how);
    store(m_block->autoEveryIntCount, count);
    store(m_block->autoEveryIntUnit, unit);
}

// The writable versions reuse the const lookups, so the mapping from type to field is written
// once. Casting const away is allowed because the block itself is not a const object.
TimeWindowEdge* CSynchSetup::windowStart(int type)
{
    return const_cast<TimeWindowEdge*>(std::as_const(*this).windowStart(type));
}

TimeWindowEdge* CSynchSetup::windowEnd(int type)
{
    return const_cast<TimeWindowEdge*>(std::as_const(*this).windowEnd(type));
}

// The types from 0 to kToDos share one window, so setting the start for one of them moves it for
// all; email and notes have their own. Other types give null, which the getters turn into 0 or
// empty text and the setters into no action or false.
const TimeWindowEdge* CSynchSetup::windowStart(int type) const
{
    if (type >= 0 && type <= kToDos)
        return &m_block->startTime;
    if (type == kEmail)
        return &m_block->emailStartTime;
    if (type == kNotes)
        return &m_block->noteStartTime;
    return nullptr;
}

// The type ranges must match those of windowStart, or a type would take its start and its end from
// different windows.
const TimeWindowEdge* CSynchSetup::windowEnd(int type) const
{
    if (type >= 0 && type <= kToDos)
        return &m_block->endTime;
    if (type == kEmail)
        return &m_block->emailEndTime;
    if (type == kNotes)
        return &m_block->noteEndTime;
    return nullptr;
}

std::int16_t CSynchSetup::GetStartCount(int type) const
{
    const TimeWindowEdge* edge = windowStart(type);
    return edge ? edge->count : 0;
}

std::int16_t CSynchSetup::GetStartUnit(int type) const
{
    const TimeWindowEdge* edge = windowStart(type);
    return edge ? edge->unit : 0;
}

QString CSynchSetup::GetStartDate(int type) const
{
    const TimeWindowEdge* edge = windowStart(type);
    return edge ? fieldText(edge->date) : QString();
}

std::int16_t CSynchSetup::GetEndCount(int type) const
{
    const TimeWindowEdge* edge = windowEnd(type);
    return edge ? edge->count : 0;
}

std::int16_t CSynchSetup::GetEndUnit(int type) const
{
    const TimeWindowEdge* edge = windowEnd(type);
    return edge ? edge->unit : 0;
}

// Sets the count and unit but leaves the date text of the same edge; that is changed through
// SetStartTimeText.
void CSynchSetup::SetStartTime(int type, std::int16_t count, std::int16_t unit)
{
    if (TimeWindowEdge* edge = windowStart(type)) {
        store(edge->count, count);
        store(edge->unit, unit);
    }
}

void CSynchSetup::SetEndTime(int type, std::int16_t count, std::int16_t unit)
{
    if (TimeWindowEdge* edge = windowEnd(type)) {
        store(edge->count, count);
        store(edge->unit, unit);
    }
}

QString CSynchSetup::GetStartTimeText(int type) const
{
    return GetStartDate(type);
}

QString CSynchSetup::GetEndTimeText(int type) const
{
    const TimeWindowEdge* edge = windowEnd(type);
    return edge ? fieldText(edge->date) : QString();
}

// False stands for two cases: the type has no window, or the text was refused. The null test comes
// first, so storeText is not reached without an edge.
bool CSynchSetup::SetStartTimeText(int type, const QString& date)
{
    TimeWindowEdge* edge = windowStart(type);
    return edge && storeText(edge->date, date);
}

bool CSynchSetup::SetEndTimeText(int type, const QString& date)
{
    TimeWindowEdge* edge = windowEnd(type);
    return edge && storeText(edge->date, date);
}

// Contacts and bookmarks are refused, and email and notes have their own fields. What is left goes
// to the shared lastEndDate, which GetLastEndDateText reads for types 0 to kToDos.
bool CSynchSetup::SetLastEndDate(int type, const QString& date)
{
    if (type == kEmail)
        return storeText(m_block->lastEmailEnd, date);
    if (type == kNotes)
        return storeText(m_block->lastNoteEnd, date);
    if (type == kContacts || type == kBookmarks)
        return false;
    return storeText(m_block->lastEndDate, date);
}

std::int32_t CSynchSetup::GetBodyLimit() const
{
    return m_block->bodyLimit;
}

std::int32_t CSynchSetup::GetAttachLimit() const
{
    return m_block->attachLimit;
}

std::int32_t CSynchSetup::GetMemoLimit() const
{
    return m_block->memoLimit;
}

void CSynchSetup::SetSizeLimits(std::int32_t body, std::int32_t attach, std::int32_t memo)
{
    store(m_block->bodyLimit, body);
    store(m_block->attachLimit, attach);
    store(m_block->memoLimit, memo);
}

std::int32_t CSynchSetup::GetMaxSize(int type) const
{
    return type >= 0 && type < kUsedTypes ? m_block->maxSize[type] : 0;
}

void CSynchSetup::SetMaxSize(int type, std::int32_t size)
{
    if (type >= 0 && type < kUsedTypes)
        store(m_block->maxSize[type], size);
}

std::int16_t CSynchSetup::GetExcludeAttachments() const
{
    return m_block->excludeAttachments;
}

void CSynchSetup::SetExcludeAttachments(std::int16_t flag)
{
    store(m_block->excludeAttachments, flag);
}

std::uint32_t CSynchSetup::GetFolderMask() const
{
    return m_block->folderMask;
}

// Only added folders mark email as a new source on the PC node; removing some does not. From 0x3
// to 0x5, the new bit 0x4 raises the flag; from 0x3 to 0x1 the mask changes and the setup is
// marked, but no flag is raised.
void CSynchSetup::SetFolderMask(std::uint32_t mask)
{
    const std::uint32_t old = m_block->folderMask;
    if (mask == old)
        return;
    m_block->folderMask = mask;
    SetModified();
    if (mask & ~old)
        m_resynchFlags.ModifyNewSource2(kPcNode, kEmailBit, 0);
}

// Clears first and sets second, the reverse of modifyMask, so a bit named in both masks ends up
// set. The email flag depends on whether setting added anything after the clearing: from 0x3 with
// clear 0x3 and set 0x1, the steps are 0 and 0x1, so the flag is raised although that folder was
// selected before.
void CSynchSetup::ModifyFolderMask(std::uint32_t set, std::uint32_t clear)
{
    const std::uint32_t old = m_block->folderMask;
    const std::uint32_t cleared = old & ~clear;
    const std::uint32_t result = cleared | set;
    if (result == old)
        return;
    m_block->folderMask = result;
    SetModified();
    if (result != cleared)
        m_resynchFlags.ModifyNewSource2(kPcNode, kEmailBit, 0);
}

// The AND can only take folders away, so there is no new email source to flag, and store is
// enough.
void CSynchSetup::RestrictFolderMask(std::uint32_t mask)
{
    store(m_block->folderMask, m_block->folderMask & mask);
}

std::uint32_t CSynchSetup::GetColourMask() const
{
    return m_block->colourMask;
}

void CSynchSetup::SetColourMask(std::uint32_t mask)
{
    store(m_block->colourMask, mask);
}

QString CSynchSetup::GetCleanTimeDate(int type) const
{
    return validType(type) ? fieldText(m_block->cleanTimeDate[type]) : QString();
}

std::int16_t CSynchSetup::GetCleanTimeCount(int type) const
{
    return validType(type) ? m_block->cleanTimeCount[type] : 0;
}

std::int16_t CSynchSetup::GetCleanTimeUnit(int type) const
{
    return validType(type) ? m_block->cleanTimeUnit[type] : 0;
}

// The date text of a clean-up time is stored separately by SetCleanTimeDate, so a change here
// leaves it as it was.
void CSynchSetup::SetCleanTime(int type, std::int16_t count, std::int16_t unit)
{
    if (!validType(type))
        return;
    store(m_block->cleanTimeCount[type], count);
    store(m_block->cleanTimeUnit[type], unit);
}

bool CSynchSetup::SetCleanTimeDate(int type, const QString& date)
{
    return validType(type) && storeText(m_block->cleanTimeDate[type], date);
}

std::uint16_t CSynchSetup::GetUseCleanUp(int node) const
{
    return validNode(node) ? m_block->useCleanUp[node] : 0;
}

std::int32_t CSynchSetup::GetPrefChar(int node, int type) const
{
    return validNode(node) && validType(type) ? m_block->prefChars[node][type] : 0;
}

void CSynchSetup::SetPrefChar(int node, int type, std::int32_t codePage)
{
    if (validNode(node) && validType(type))
        store(m_block->prefChars[node][type], codePage);
}

std::int16_t CSynchSetup::GetShadowLagDays(int node, int type) const
{
    return validNode(node) && validType(type) ? m_block->shadowLagDays[node][type] : 0;
}

std::int16_t CSynchSetup::GetShadowLagMinutes(int node, int type) const
{
    return validNode(node) && validType(type) ? m_block->shadowLagMinutes[node][type] : 0;
}

void CSynchSetup::SetShadowLagDays(int node, int type, std::int16_t days)
{
    if (validNode(node) && validType(type))
        store(m_block->shadowLagDays[node][type], days);
}

void CSynchSetup::SetShadowLagMinutes(int node, int type, std::int16_t minutes)
{
    if (validNode(node) && validType(type))
        store(m_block->shadowLagMinutes[node][type], minutes);
}

// Defines a getter, a setter and an adder for a 16-bit mask kept per node. Set replaces the mask,
// while Add only turns bits on and passes 0 as the bits to clear. An invalid node reads as 0 and
// is ignored on writing. The member names are pasted together, so a text search for
// GetUseUndeletes, for instance, finds no definition here.
#define SYNCMODEL_NODE_MASK(Name, field)                                                           \
    std::uint16_t CSynchSetup::Get##Name(int node) const                                           \
    {                                                                                              \
        return validNode(node) ? m_block->field[node] : 0;                                         \
    }                                                                                              \
    void CSynchSetup::Set##Name(int node, std::uint16_t mask)                                      \
    {                                                                                              \
        if (validNode(node))                                                                       \
            store(m_block->field[node], mask);                                                     \
    }                                                                                              \
    void CSynchSetup::Add##Name(int node, std::uint16_t bits)                                      \
    {                                                                                              \
        if (validNode(node))                                                                       \
            modifyMask(m_block->field[node], bits, 0);                                             \
    }

SYNCMODEL_NODE_MASK(UseShadowTimes, useShadowTimes)
SYNCMODEL_NODE_MASK(UseUndeletes, useUndeletes)
SYNCMODEL_NODE_MASK(UseShadowUIDs, useShadowUIDs)
SYNCMODEL_NODE_MASK(UnsupFlags, unsupFlags)

#undef SYNCMODEL_NODE_MASK

std::uint16_t CSynchSetup::GetRunFlags(int node) const
{
    return validNode(node) ? m_block->runFlags[node] : 0;
}

// Node -1 applies the change to the phone and PC nodes. The other node numbers are checked, and
// clear wins over set as modifyMask has it.
void CSynchSetup::ModifyRunFlags(int node, std::uint16_t set, std::uint16_t clear)
{
    if (node == -1) {
        ModifyRunFlags(kPhoneNode, set, clear);
        ModifyRunFlags(kPcNode, set, clear);
        return;
    }
    if (validNode(node))
        modifyMask(m_block->runFlags[node], set, clear);
}

std::uint32_t CSynchSetup::GetRunFlags2(int node) const
{
    return validNode(node) ? m_block->runFlags2[node] : 0;
}

// Repeats the set-then-clear steps of modifyMask because these flags are 32 bits wide and
// modifyMask takes a 16-bit field.
void CSynchSetup::ModifyRunFlags2(int node, std::uint32_t set, std::uint32_t clear)
{
    if (node == -1) {
        ModifyRunFlags2(kPhoneNode, set, clear);
        ModifyRunFlags2(kPcNode, set, clear);
        return;
    }
    if (!validNode(node))
        return;
    std::uint32_t value = m_block->runFlags2[node];
    if (set != 0)
        value |= set;
    if (clear != 0)
        value &= ~clear;
    store(m_block->runFlags2[node], value);
}

// Each node has two version parts, 0 and 1; another part reads as 0 and is ignored by the setter.
std::int16_t CSynchSetup::GetAppVersion(int node, int part) const
{
    return validNode(node) && (part == 0 || part == 1) ? m_block->appVersion[node][part] : 0;
}

void CSynchSetup::SetAppVersion(int node, int part, std::int16_t value)
{
    if (validNode(node) && (part == 0 || part == 1))
        store(m_block->appVersion[node][part], value);
}

std::uint16_t CSynchSetup::GetFieldLevel(int node) const
{
    return validNode(node) ? m_block->fieldLevel[node] : 0;
}

std::uint32_t CSynchSetup::GetDetailLevel(int node) const
{
    return validNode(node) ? m_block->detailLevel[node] : 0;
}

std::uint16_t CSynchSetup::GetExcludeStreamDelims(int node) const
{
    return validNode(node) ? m_block->excludeStreamDelims[node] : 0;
}

std::uint16_t CSynchSetup::GetShortQP(int node) const
{
    return validNode(node) ? m_block->shortQP[node] : 0;
}

std::uint16_t CSynchSetup::GetProgressReporting() const
{
    return m_block->progressReporting;
}

void CSynchSetup::SetProgressReporting(std::uint16_t flags)
{
    store(m_block->progressReporting, flags);
}

std::uint16_t CSynchSetup::GetExpandRepeatMask() const
{
    return m_block->expandRepeatMask;
}

void CSynchSetup::SetExpandRepeatMask(std::uint16_t mask)
{
    store(m_block->expandRepeatMask, mask);
}

void CSynchSetup::AddExpandRepeatMask(std::uint16_t bits)
{
    modifyMask(m_block->expandRepeatMask, bits, 0);
}

std::uint16_t CSynchSetup::GetFilterFlags() const
{
    return m_block->filterFlags;
}

void CSynchSetup::ModifyFilterFlags(std::uint16_t set, std::uint16_t clear)
{
    modifyMask(m_block->filterFlags, set, clear);
}

std::uint32_t CSynchSetup::GetVersitFlags() const
{
    return m_block->versitFlags;
}

// Goes through store with the combined value, since the flags are 32 bits wide. Bits that are all
// set already leave the setup unmarked.
void CSynchSetup::AddVersitFlags(std::uint32_t bits)
{
    store(m_block->versitFlags, m_block->versitFlags | bits);
}

std::int32_t CSynchSetup::GetLastAppResult() const
{
    return m_block->lastAppResult;
}

void CSynchSetup::SetLastAppResult(std::int32_t result)
{
    store(m_block->lastAppResult, result);
}

std::int16_t CSynchSetup::GetTrueCompositeFields() const
{
    return m_block->trueCompositeFields;
}

void CSynchSetup::SetTrueCompositeFields(std::int16_t flag)
{
    store(m_block->trueCompositeFields, flag);
}

std::int16_t CSynchSetup::GetWarnCleanUp() const
{
    return m_block->warnCleanUp;
}

void CSynchSetup::SetWarnCleanUp(std::int16_t flag)
{
    store(m_block->warnCleanUp, flag);
}

void CSynchSetup::SetLockFlags(std::uint32_t flags)
{
    store(m_block->lockFlags, flags);
}

void CSynchSetup::AddUseShadowCutoff(std::uint16_t bits)
{
    modifyMask(m_block->useShadowCutoff, bits, 0);
}

std::uint16_t CSynchSetup::GetUseShadowCutoff() const
{
    return m_block->useShadowCutoff;
}

void CSynchSetup::SetUseShadowCutoff(std::uint16_t mask)
{
    store(m_block->useShadowCutoff, mask);
}

std::uint32_t CSynchSetup::GetLastKnownConfigVersion() const
{
    return m_block->lastKnownConfigVersion;
}

void CSynchSetup::SetLastKnownConfigVersion(std::uint32_t version)
{
    store(m_block->lastKnownConfigVersion, version);
}

// bookmarkApp packs two values: the browser in the low 16 bits and the options in the high 16.
std::uint16_t CSynchSetup::GetBookmarkBrowser() const
{
    return std::uint16_t(m_block->bookmarkApp & 0xFFFF);
}

// Keeps the options half: 0x00030002 with browser 5 becomes 0x00030005. A real change also marks
// the bookmarks in newShadow, whereas SetBookmarkOptions raises no such flag.
void CSynchSetup::SetBookmarkBrowser(std::uint16_t browser)
{
    const std::uint32_t value = (m_block->bookmarkApp & 0xFFFF0000u) | browser;
    if (value == m_block->bookmarkApp)
        return;
    m_block->bookmarkApp = value;
    SetModified();
    m_resynchFlags.ModifyNewShadow(kBookmarksBit, 0);
}

// The options stay in the high half and are not shifted down, which is the form SetBookmarkOptions
// takes; that setter drops the low 16 bits of its argument to protect the browser.
std::uint32_t CSynchSetup::GetBookmarkOptions() const
{
    return m_block->bookmarkApp & 0xFFFF0000u;
}

void CSynchSetup::SetBookmarkOptions(std::uint32_t options)
{
    store(m_block->bookmarkApp, (options & 0xFFFF0000u) | (m_block->bookmarkApp & 0xFFFF));
}

std::int16_t CSynchSetup::GetBookmarkMaxNestLevel() const
{
    return m_block->bookmarkMaxNestLevel;
}

void CSynchSetup::SetBookmarkMaxNestLevel(std::int16_t level)
{
    store(m_block->bookmarkMaxNestLevel, level);
}

std::uint16_t CSynchSetup::GetNewShadow() const
{
    return m_block->newShadow;
}

std::uint16_t CSynchSetup::GetNewSource() const
{
    return m_block->newSource;
}

std::uint16_t CSynchSetup::GetNewSource2(int node) const
{
    return validNode(node) ? m_block->newSource2[node] : 0;
}

std::int16_t CSynchSetup::GetNewSynch() const
{
    return m_block->newSynch;
}

// Reads the run-time array m_dataRequired, not the block's dataRequired, which stands behind
// IsDataTypeEnabled. The two are set separately.
std::int32_t CSynchSetup::GetDataRequired(int type) const
{
    return type >= 0 && type < kUsedTypes ? m_dataRequired[type] : 0;
}

void CSynchSetup::SetDataRequired(int type, std::int32_t flag)
{
    if (type >= 0 && type < kUsedTypes)
        m_dataRequired[type] = flag;
}

std::int32_t CSynchSetup::GetResynchNextTime(int type) const
{
    return type >= 0 && type < kUsedTypes ? m_resynchNextTime[type] : 0;
}

// As with SetDataRequired, the value lives outside the block, so it does not mark the setup and
// Reset clears it.
void CSynchSetup::SetResynchNextTime(int type, std::int32_t flag)
{
    if (type >= 0 && type < kUsedTypes)
        m_resynchNextTime[type] = flag;
}

std::int32_t CSynchSetup::GetRunWord(int index) const
{
    return index >= 0 && index < int(m_runWords.size()) ? m_runWords[index] : 0;
}

// Words 0 and 1 are the masks that CResynchFlags::ModifyWindowChange edits bit by bit; writing
// them here replaces all their bits at once.
void CSynchSetup::SetRunWord(int index, std::int32_t value)
{
    if (index >= 0 && index < int(m_runWords.size()))
        m_runWords[index] = value;
}

// The module name is ignored: each call returns the fourth part of the suite's version, so all
// modules report the same build number.
std::uint32_t GetModuleBuildNumber(const QString&)
{
    return SuiteFileVersion()[3];
}

} // namespace syncmodel
