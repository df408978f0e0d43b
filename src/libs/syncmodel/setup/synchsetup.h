#pragma once

#include "syncmodel/setup/basesetup.h"
#include "syncmodel/setup/synchsetupblock.h"

#include "platform/export.h"

#include <QString>

#include <array>
#include <cstdint>

namespace platform {
class ResourceModule;
}

namespace syncmodel {

class CSynchSetup;

/// The application nodes of a profile, the first index of its per-node settings: node 1 is the
/// PC application, whose key names the PC engine, and node 0 the phone's side.
inline constexpr int kPhoneNode = 0;
inline constexpr int kPcNode = 1;

/// Data-type indices of the sync settings.
enum DataType : std::int16_t {
    kAppointments = 0,
    kEvents = 1,
    kAnniversaries = 2,
    kToDos = 3,
    kContacts = 4,
    kBookmarks = 5,
    kEmail = 6,
    kNotes = 7,
    kFiles = 16,
    /// The application as a whole, in `GetApplicationKey`.
    kAnyType = 255,
};

/// The kinds of change that a side's ignore masks hold, of `CSynchSetup::GetIgnoreFlags`.
enum IgnoreKind : int { kIgnoreInserts = 1, kIgnoreAmends = 2, kIgnoreDeletes = 3 };

/// How many of the data types are PIM data, appointments to notes.
inline constexpr int kPimDataTypeCount = 8;

/// The format version that new profiles get, and the range the sync application accepts.
inline constexpr std::uint32_t kCurrentSetupVersion = 0x20003;
inline constexpr std::uint32_t kOldestAcceptedSetupVersion = 0x20000;

/// The bit of ExtendedDataTypes that enables files and folders.
inline constexpr std::uint32_t kFilesEnabledBit = 0x10000;

/// The application key of a SyncML phone's side, in `GetApplicationKey`: the synchronizer, the
/// engines and the phone side tell a SyncML phone from the other phones by it.
inline const QString kSyncMLPhoneKey = u"SYNCML"_qs;

/// The re-synchronisation flags of a profile, handed to engine records and pages.
class KAVREL_EXPORT CResynchFlags
{
public:
    explicit CResynchFlags(CSynchSetup* owner)
        : m_owner(owner)
    {}

    void SetNewSynch(std::int16_t flag);
    /// ORs `set` in, then clears `clear`; a zero argument skips its step.
    void ModifyNewShadow(std::uint16_t set, std::uint16_t clear);
    void ModifyNewSource(std::uint16_t set, std::uint16_t clear);
    void ModifyNewSource2(int node, std::uint16_t set, std::uint16_t clear);
    std::uint16_t GetNewShadow() const;
    /// LastEndDate, LastEmailEnd or LastNoteEnd of the type; empty for other types.
    QString GetLastEndDateText(int type) const;
    /// NewShadow, NewSource, NewSynch and NewSource2 to 0, leaving the record's flag alone.
    void ClearResynchFlags();
    void SetNewShadow(std::uint16_t mask);
    void SetNewSource(std::uint16_t mask);
    void SetNewSource2(int node, std::uint16_t mask);
    void SetFieldLevel(int node, std::uint16_t mask);
    /// Both run-time marks of the type (excluded from this run, re-synchronise next time); the
    /// record is not marked modified.
    void SetResynch(int type, std::int32_t value);
    /// Sets, then clears, data-type bits of window-change word 0 or 1 (run-time, not stored).
    void ModifyWindowChange(int index, std::uint32_t set, std::uint32_t clear);
    std::uint32_t GetWindowChange(int index) const;

private:
    CSynchSetup* m_owner;
};

/// The main settings record of a sync profile, stored whole. Setters compare first and mark the
/// record modified only on a change; a text setter given more than its field holds changes
/// nothing and answers false (only the display name is cut, at a whole character). Node indices
/// are 0 to 3 and type indices those of each array: an index outside them changes nothing and
/// reads 0.
class KAVREL_EXPORT CSynchSetup : public CBaseSetup
{
public:
    CSynchSetup();
    ~CSynchSetup() override;

    int Reset() override;
    HRESULT Load(platform::IComponent* source) override;
    HRESULT Save(platform::IComponent* target) override;
    int Dump(QString* text, bool all) override;

    const SynchSetupBlock& block() const { return *m_block; }
    CResynchFlags* GetResynchFlags() { return &m_resynchFlags; }

    // Identity and texts.
    std::uint32_t GetVersion() const;
    void SetVersion(std::uint32_t version);
    QString GetSynchronisationName() const;
    void SetSynchronisationName(const QString& name);
    /// The string of that number from the sync application's resources (empty when none).
    void SetSynchronisationNameFromResource(int stringId, const platform::ResourceModule* strings);
    QString GetLastSynchronisedDate() const;
    bool SetLastSynchronisedDate(const QString& date);
    QString GetPCLogfile() const;
    bool SetPcLogFile(const QString& path);
    QString GetMinStartTime() const;
    bool SetMinStartTime(const QString& date);
    /// The calendar window's four stored date texts, in the block's order: MinStartTime, the
    /// start's date, the end's date and LastEndDate. Bit 1 << i tells that date i holds a text.
    std::uint16_t GetWindowDateFlags() const;
    /// Date text i (0 to 3) of the calendar window; empty for another index.
    QString GetWindowDateText(int index) const;
    QString GetBookmarkRoot() const;
    /// On a change also asks for bookmarks to be re-read on node 1.
    bool SetBookmarkRoot(const QString& root);
    QString GetShadowTime(int node, int type) const;
    bool SetShadowTime(int node, int type, const QString& date);

    // Application nodes and data types.
    /// Type 255: the node's first non-empty key of CON, APT, EVE, ANN, TOD, EML, NOT.
    QString GetApplicationKey(int node, int type) const;
    bool SetApplicationKey(int node, int type, const QString& key);
    /// For each type 0 to 7: the key when its bit is in the mask, else the empty key.
    void SetApplicationNodes(int node, std::uint32_t mask, const QString& key);
    /// Sets the key of each type in the mask and leaves the other types' keys alone.
    void SetApplicationKeys(int node, std::uint32_t mask, const QString& key);
    bool IsAppointmentsEnabled() const { return IsDataTypeEnabled(kAppointments) != 0; }
    bool IsEventsEnabled() const { return IsDataTypeEnabled(kEvents) != 0; }
    bool IsAnniversariesEnabled() const { return IsDataTypeEnabled(kAnniversaries) != 0; }
    bool IsToDoEnabled() const { return IsDataTypeEnabled(kToDos) != 0; }
    bool IsContactsEnabled() const { return IsDataTypeEnabled(kContacts) != 0; }
    bool IsBookmarksEnabled() const { return IsDataTypeEnabled(kBookmarks) != 0; }
    bool IsEmailEnabled() const { return IsDataTypeEnabled(kEmail) != 0; }
    bool IsNotesEnabled() const { return IsDataTypeEnabled(kNotes) != 0; }
    /// 1 when files are enabled.
    int IsFilesEnabled() const;
    /// Type 16: 0x10000 when files are enabled; otherwise the type's stored flag.
    std::int32_t IsDataTypeEnabled(int type) const;
    void SetDataTypeEnabled(int type, std::int32_t flag);
    bool IsAnyDataTypeEnabled(std::uint32_t mask) const;
    /// Enables the types of `enable` (bit 0x10000: files), then disables those of `disable`.
    void ModifyDataTypes(std::uint32_t enable, std::uint32_t disable);
    void GetDataTypeMasks(std::uint32_t& types, std::uint32_t& extended) const;
    bool IsFilesOnly() const;

    // Direction and conflicts.
    std::int16_t GetSynchMode() const;
    std::int16_t GetConflictMode() const;
    std::uint16_t GetDataSynchMode(int type) const;
    /// Also moves the type's ignore bits to the source node and sets its conflict rule.
    void SetDataSynchMode(int type, std::uint16_t mode);
    void ModifyDataSynchMode(int type, std::uint16_t set, std::uint16_t clear);
    void SetAllDataSynchModes(std::uint16_t mode);
    std::uint16_t GetDataConflictMode(int type) const;
    void SetDataConflictMode(int type, std::uint16_t mode);
    void SetAllDataConflictModes(std::uint16_t mode);
    /// The conflict mode of the first two-way type of 0 to 7 and 16; 1 when none is two-way.
    std::uint16_t GetTwoWayConflictMode() const;
    void SetTwoWayConflictModes(std::uint16_t mode);
    std::uint16_t GetIgnoreFlags(int node, int kind) const;
    void ModifyIgnoreFlags(int node, int kind, std::uint16_t set, std::uint16_t clear);
    /// Node −1 stores the mask for nodes 0 and 1.
    void SetIgnoreFlags(int node, int kind, std::uint16_t mask);
    std::int16_t GetStoreDeletes() const;
    void SetStoreDeletes(std::int16_t flag);
    std::int16_t GetDeleteThreshold() const;
    void SetDeleteThreshold(std::int16_t threshold);
    std::int16_t GetWriteMode() const;
    void SetWriteMode(std::int16_t mode);

    // Schedule, windows and limits.
    std::int16_t GetAutoHow() const;
    std::int16_t GetAutoEveryInt() const;
    void SetAutoSchedule(std::int16_t how, std::int16_t count, std::int16_t unit);
    /// Types 0 to 3 select the calendar window, 6 the e-mail window, 7 the note window.
    std::int16_t GetStartCount(int type) const;
    std::int16_t GetStartUnit(int type) const;
    QString GetStartDate(int type) const;
    std::int16_t GetEndCount(int type) const;
    std::int16_t GetEndUnit(int type) const;
    void SetStartTime(int type, std::int16_t count, std::int16_t unit);
    void SetEndTime(int type, std::int16_t count, std::int16_t unit);
    QString GetStartTimeText(int type) const;
    QString GetEndTimeText(int type) const;
    bool SetStartTimeText(int type, const QString& date);
    bool SetEndTimeText(int type, const QString& date);
    /// LastEndDate for 0 to 3 and types beyond 7, LastEmailEnd for 6, LastNoteEnd for 7.
    bool SetLastEndDate(int type, const QString& date);
    std::int32_t GetBodyLimit() const;
    std::int32_t GetAttachLimit() const;
    std::int32_t GetMemoLimit() const;
    void SetSizeLimits(std::int32_t body, std::int32_t attach, std::int32_t memo);
    std::int32_t GetMaxSize(int type) const;
    void SetMaxSize(int type, std::int32_t size);
    std::int16_t GetExcludeAttachments() const;
    void SetExcludeAttachments(std::int16_t flag);
    std::uint32_t GetFolderMask() const;
    void SetFolderMask(std::uint32_t mask);
    void ModifyFolderMask(std::uint32_t set, std::uint32_t clear);
    void RestrictFolderMask(std::uint32_t mask);
    std::uint32_t GetColourMask() const;
    void SetColourMask(std::uint32_t mask);
    /// Count, unit and date of the type's clean-up limit.
    QString GetCleanTimeDate(int type) const;
    std::int16_t GetCleanTimeCount(int type) const;
    std::int16_t GetCleanTimeUnit(int type) const;
    void SetCleanTime(int type, std::int16_t count, std::int16_t unit);
    bool SetCleanTimeDate(int type, const QString& date);
    /// The data types whose entries that aged out of the window the node's store drops.
    std::uint16_t GetUseCleanUp(int node) const;

    // Per-node conversion options.
    std::int32_t GetPrefChar(int node, int type) const;
    void SetPrefChar(int node, int type, std::int32_t codePage);
    std::int16_t GetShadowLagDays(int node, int type) const;
    std::int16_t GetShadowLagMinutes(int node, int type) const;
    void SetShadowLagDays(int node, int type, std::int16_t days);
    void SetShadowLagMinutes(int node, int type, std::int16_t minutes);
    std::uint16_t GetUseShadowTimes(int node) const;
    void SetUseShadowTimes(int node, std::uint16_t mask);
    void AddUseShadowTimes(int node, std::uint16_t bits);
    std::uint16_t GetUseUndeletes(int node) const;
    void SetUseUndeletes(int node, std::uint16_t mask);
    void AddUseUndeletes(int node, std::uint16_t bits);
    std::uint16_t GetUseShadowUIDs(int node) const;
    void SetUseShadowUIDs(int node, std::uint16_t mask);
    void AddUseShadowUIDs(int node, std::uint16_t bits);
    std::uint16_t GetUnsupFlags(int node) const;
    void SetUnsupFlags(int node, std::uint16_t flags);
    void AddUnsupFlags(int node, std::uint16_t bits);
    std::uint16_t GetRunFlags(int node) const;
    /// Node −1 applies both steps to nodes 0 and 1.
    void ModifyRunFlags(int node, std::uint16_t set, std::uint16_t clear);
    std::uint32_t GetRunFlags2(int node) const;
    void ModifyRunFlags2(int node, std::uint32_t set, std::uint32_t clear);
    void ChangeRunFlags2(int node, std::uint32_t set, std::uint32_t clear)
    {
        ModifyRunFlags2(node, set, clear);
    }
    /// Part 0 major, 1 minor.
    std::int16_t GetAppVersion(int node, int part) const;
    void SetAppVersion(int node, int part, std::int16_t value);
    std::uint16_t GetFieldLevel(int node) const;
    std::uint32_t GetDetailLevel(int node) const;
    std::uint16_t GetExcludeStreamDelims(int node) const;
    std::uint16_t GetShortQP(int node) const;

    // Other general options.
    std::uint16_t GetProgressReporting() const;
    void SetProgressReporting(std::uint16_t flags);
    std::uint16_t GetExpandRepeatMask() const;
    void SetExpandRepeatMask(std::uint16_t mask);
    void AddExpandRepeatMask(std::uint16_t bits);
    std::uint16_t GetFilterFlags() const;
    void ModifyFilterFlags(std::uint16_t set, std::uint16_t clear);
    std::uint32_t GetVersitFlags() const;
    void AddVersitFlags(std::uint32_t bits);
    std::int32_t GetLastAppResult() const;
    void SetLastAppResult(std::int32_t result);
    std::int16_t GetTrueCompositeFields() const;
    void SetTrueCompositeFields(std::int16_t flag);
    std::int16_t GetWarnCleanUp() const;
    void SetWarnCleanUp(std::int16_t flag);
    void SetLockFlags(std::uint32_t flags);
    std::uint16_t GetUseShadowCutoff() const;
    void SetUseShadowCutoff(std::uint16_t mask);
    void AddUseShadowCutoff(std::uint16_t bits);
    std::uint32_t GetLastKnownConfigVersion() const;
    void SetLastKnownConfigVersion(std::uint32_t version);
    std::uint16_t GetBookmarkBrowser() const;
    /// Keeps the option bits; on a change bookmarks are re-read without shadow data.
    void SetBookmarkBrowser(std::uint16_t browser);
    std::uint32_t GetBookmarkOptions() const;
    void SetBookmarkOptions(std::uint32_t options);
    std::int16_t GetBookmarkMaxNestLevel() const;
    void SetBookmarkMaxNestLevel(std::int16_t level);
    std::uint16_t GetNewShadow() const;
    std::uint16_t GetNewSource() const;
    std::uint16_t GetNewSource2(int node) const;
    std::int16_t GetNewSynch() const;

    // Marks of one run, outside the block; `Reset` clears them.
    /// The type is kept out of reading, updating and writing for the rest of the run.
    std::int32_t GetDataRequired(int type) const;
    void SetDataRequired(int type, std::int32_t flag);
    std::int32_t GetResynchNextTime(int type) const;
    void SetResynchNextTime(int type, std::int32_t flag);
    std::int32_t GetRunWord(int index) const;
    void SetRunWord(int index, std::int32_t value);

private:
    friend class CResynchFlags;

    template<typename Field, typename Value>
    void store(Field& field, Value value);
    template<std::size_t units>
    bool storeText(char16_t (&field)[units], const QString& text);
    void modifyMask(std::uint16_t& mask, std::uint16_t set, std::uint16_t clear);
    TimeWindowEdge* windowStart(int type);
    TimeWindowEdge* windowEnd(int type);
    const TimeWindowEdge* windowStart(int type) const;
    const TimeWindowEdge* windowEnd(int type) const;
    std::uint16_t* ignoreMask(int node, int kind);

    std::unique_ptr<SynchSetupBlock> m_block;
    CResynchFlags m_resynchFlags;
    std::array<std::int32_t, 8> m_dataRequired{};
    std::array<std::int32_t, 8> m_resynchNextTime{};
    std::array<std::int32_t, 3> m_runWords{};
};

/// The suite's build number, which the sync application stores in LastKnownConfigVersion.
KAVREL_EXPORT std::uint32_t GetModuleBuildNumber(const QString& moduleName = {});

} // namespace syncmodel
