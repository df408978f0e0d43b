#pragma once

#include "sync/synch/codes.h"
#include "sync/synch/shadow/entity.h"

#include "syncapi/progress3.h"

#include "syncmodel/setup/synchsetupblock.h"
#include "syncmodel/vobject/data.h"

#include "platform/component.h"
#include "platform/result.h"
#include "platform/storage/storage.h"

#include <QByteArray>
#include <QHash>
#include <QMultiHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class IAutomation;
class ResourceModule;
} // namespace platform
namespace syncmodel {
class CEnvironmentControl;
class CMapEntry;
class CMapSetup;
class CSynchSetup;
class ISynchProgress;
class ISynchProgress3;
} // namespace syncmodel

namespace synch {

/// 1 for a property whose conflicts are decided without a report.
int IsHousekeepingProperty(const QString& name, int type, std::uint16_t loggingLevel);
/// Whether an application writes the property of its own for its upkeep, or makes it from others,
/// as a formatted name from the name: no field that a user gave. An appointment's status, as an
/// event's, is its application's; a to-do's and a mail's are their users'.
bool IsUpkeepProperty(const QString& name, int type);

/// The entries of one side and data type by their UID. It owns none of them.
using CEntryMap = QHash<QString, syncmodel::CEntry*>;

/// The data types that a run synchronises slowly, with every entry reported whole by both sides,
/// and the side, if any, whose entries then come in the form that its device writes them in.
struct SlowRun
{
    std::uint16_t types = 0;
    int deviceSide = -1;
    /// The slow types that the device began afresh itself: it may have lost its records and
    /// given their ids to new ones. In the others each of its ids names the item that it named
    /// at the last run, whatever its user has made of it since.
    std::uint16_t deviceAfresh = 0;
};

/// What a slow run's merge compares a side's whole report with; outside a slow run, a device's
/// whole report is compared with the shadow's entry alone, by the same rules.
struct SlowMerge
{
    int type = 0;
    /// The other side's entry as the last run left it.
    const syncmodel::CvData* lastRun = nullptr;
    /// The device's report holds the item's keys: its times and repeats are its own form of them.
    bool keysKept = false;
    /// The report's start, against which its alarms and repeats are read.
    QString start;
    /// Whether the shadow's entry held the to-do done before the report came.
    bool heldDone = false;
};

/// The synchronizer's memory of the last run and its working set: one entity per item, kept in
/// the settings file as one sub-storage per data type.
class CShadow
{
public:
    /// Brings the settings' version up to date, honours their reset requests and opens (or
    /// makes) the sub-storage of every data type that takes part. `root` may be null. The data
    /// types of a `slow` run keep the pairs of their shadow: their renewed shadow is not thrown
    /// away.
    CShadow(const QString& name, platform::IStorage* root, syncmodel::CSynchSetup* setup,
            syncmodel::CMapSetup* maps, const platform::ResourceModule* strings = nullptr,
            syncmodel::CEnvironmentControl* environment = nullptr, const SlowRun& slow = {});
    ~CShadow();

    CShadow(const CShadow&) = delete;
    CShadow& operator=(const CShadow&) = delete;

    /// Loads every sub-storage: 0, the storage's failure, or 1 when the sink reports a cancel.
    /// Nothing is taken for an empty store that could not be read, and a record that cannot be
    /// read fails the reading with STG_E_DOCFILECORRUPT: the items after it would have no pair.
    std::int32_t ReadShadow(syncmodel::ISynchProgress* progress);
    /// The data types whose store holds a record that could not be read, by their bits.
    std::uint16_t damagedTypes() const { return m_damagedTypes; }
    /// The data types of which the shadow, as read, pairs an item on both sides, by their bits:
    /// none after a reset or before a first run.
    std::uint16_t pairedTypes() const { return m_pairedTypes; }
    /// Writes the entities back when the shadow is dirty: 0, or the first storage failure.
    std::int32_t WriteShadow(syncmodel::ISynchProgress* progress);

    /// The display name of the application of a side for a data type, from the first source
    /// given that has one: for side 0 the dispatch object's name member, the sink's friendly
    /// name, and the settings' display name of the side's application key.
    QString GetSideAppName(int side, int type, const syncmodel::CSynchSetup* settings,
                           syncmodel::ISynchProgress3* progress,
                           platform::IAutomation* dispatch) const;

    /// Takes a reported entry in: beside the shadow's entry of its UID, or as a new entity. On
    /// return `entry` is null, or the shadow's entry that the report was merged into.
    int FileEntry(int side, std::unique_ptr<syncmodel::CEntry>& entry, int type,
                  syncmodel::CEntry** matched = nullptr);
    /// Gives the shadow's entry of the reported UID the client's identifier. Always takes the
    /// report.
    int ApplyClientId(int side, std::unique_ptr<syncmodel::CEntry> entry, int type);
    /// Puts the entry that an engine returned after a write in place of the entity's entry of
    /// that side: 0, or 1 when it has no UID. `changed` tells whether it differs.
    int ReplaceEntry(int side, std::unique_ptr<syncmodel::CEntry>& entry, CEntity& entity,
                     bool& changed);
    /// Gives the entry's mapped properties their map data: 0 when any was mapped, else 1.
    static int NumberMappedProperties(int type, syncmodel::CEntry& entry,
                                      const syncmodel::CMapEntry* map);

    /// Decides, for every entity, what each side's entry carries to the other side. Mode 1 also
    /// restores every deletion whose item the other side still has. Answers 0.
    int Reconcile(syncmodel::ISynchProgress* progress, int mode);
    /// The store of `side` may lack what an earlier run wrote to it: an entry of these data
    /// types that the side no longer reports goes back to it from the other side, where it
    /// would be taken for deleted there.
    void RestoreWhatSideLacks(int side, std::uint16_t types) { m_restoreSilent[side] = types; }
    /// The read of these data types on `side` did not give all that the side holds, as when its
    /// engine answered that it did not serve it: an entry that it did not give is no deletion and
    /// stays as it was.
    void KeepUnreported(int side, std::uint16_t types) { m_keptUnreported[side] = types; }
    /// The data types whose both sides report every entry whole in this run.
    std::uint16_t slowTypes() const { return m_slow.types; }
    /// Pairs the insertions of one item made on both sides.
    void PairInsertions(syncmodel::ISynchProgress* progress);
    /// Completed to-dos outside the window leave the second side. Answers 0.
    int RetireCompletedTodos(syncmodel::ISynchProgress* progress);
    /// 0 when the entry may be written; E_FAIL for a contact without a usable name.
    std::int32_t CheckContactName(int type, const syncmodel::CEntry& entry, int side) const;

    /// Publishes every sub-storage to the root, which the settings file's commit then writes:
    /// 0, or the first failure to write or commit.
    platform::StorageStatus commitStorages();
    /// Commits the sub-storage of one data type: 0, or the first failure to write or commit.
    platform::StorageStatus commitType(int type);
    /// Shows `journal` each stream that streamChanged() named since the last time, with its
    /// storage's name, as its entities would be written now; nothing is written, and the streams
    /// stay named for the next commit. An entity not named since is taken as it was saved for the
    /// journal last, since the last commit: the cost of a stream is that of its named entities.
    /// 0, or the first failure to save an entity or of `journal`.
    using JournaledStream = std::function<platform::StorageStatus(
        const QString& storage, const QString& stream, const QByteArray& bytes)>;
    platform::StorageStatus journalChangedStreams(const JournaledStream& journal);
    /// The stream that holds the entity, at `index` of the list, no longer holds what it is: it is
    /// written again, with every entity it holds, before its storage is next committed or the
    /// shadow closes. Entries written one after another share their streams, so a stream is
    /// written once for all of them and not once for each.
    void streamChanged(const CEntity& entity, int index);

    CEntityArray& entities() { return m_entities; }
    syncmodel::CSynchSetup& setup() const { return *m_setup; }
    syncmodel::CMapSetup& maps() const { return *m_maps; }
    /// The entity that holds the entry, or null.
    CEntity* entityOf(const syncmodel::CEntry* entry) const;
    CEntryMap* uidMap(int side, int type) { return m_uidMap[side][type].get(); }
    syncmodel::CvData* scratch(int side) { return m_scratch[side].get(); }
    const QString& shadowTime(int side, int type) const { return m_shadowTime[side][type]; }
    void setShadowTime(int side, int type, const QString& time) { m_shadowTime[side][type] = time; }
    platform::IStorage* typeStorage(int type) const { return m_typeStorage[type].get(); }
    bool isDirty() const { return m_dirty; }
    void setDirty() { m_dirty = true; }
    /// Whether this run's reconciliation let go of the side's new item under `uid` because it
    /// lies outside the window, so that it did not go across and the other side lacks it.
    bool leftOutsideWindow(int side, int type, const QString& uid) const
    {
        return m_leftOutsideWindow[side][type].contains(uid);
    }

    /// Counters of the reconciliation, 32 bits wide.
    std::int32_t deleteCount = 0;
    std::int32_t changeCount = 0;
    std::array<std::int32_t, 2> deleteTotal{};
    std::array<std::array<std::int32_t, kDataTypes>, 2> deleteByType{};

private:
    void migrateVersion();
    void clearResetTypes();
    void prepareSide(int side, platform::IStorage* root);
    bool takesPart(int type) const;

    std::int32_t listStreams(int type);
    std::int32_t loadType(int type, syncmodel::ISynchProgress* progress);
    void notePairedTypes();
    std::int32_t loadStream(int type, int position);
    void migrateEntry(int type, int side, syncmodel::CEntry& entry);
    void migrateEmail(syncmodel::CvData& data);
    void migrateBookmark(int side, syncmodel::CEntry& entry);
    void enterIntoMaps(CEntity& entity);
    QString newEntityId(int type);
    /// Merges a report into the shadow's entry, marking what changed; `slow` is given in a slow
    /// run (see takeUnchangedInSlowRun).
    void mergeReport(syncmodel::CEntry& report, syncmodel::CEntry& stored, int side,
                     const SlowMerge* slow);
    /// What a side's whole report says by lacking a line that the shadow's entry of the side
    /// holds.
    enum class Absence {
        /// The side's user removed it: the line goes to the other side empty, to be removed there.
        kRemoved,
        /// It held nothing, or only the clock of the times: nothing was removed, and the line goes.
        kNothingLost,
        /// The side gives no such line, so its report cannot tell of it: the line stays as the
        /// shadow holds it.
        kNotGiven,
    };
    /// The phone's side keeps a mail's folder at its last write for itself, and never gives it. A
    /// device gives of a mail only what it keeps of it, and its user changes no more than the
    /// read mark and the folder of one that is no draft and not on its way out: in a slow run,
    /// what its whole report of such a mail lacks was never held on the device. A device's whole
    /// report of a to-do done by its status alone gives no time of completion, which stays.
    Absence absenceOf(const syncmodel::CvProperty& held, const syncmodel::CvData& report, int side,
                      const SlowMerge* slow) const;
    /// Takes a whole report of a slow run into the shadow's entry.
    void mergeSlowReport(syncmodel::CEntry& report, syncmodel::CEntry& stored, int side, int type);
    /// In a slow run a side gives every entry whole and in its own form. A property is no change
    /// that holds in substance what the shadow's entry holds, which is what the side held at the
    /// last run, or what the other side held then. On a device's side, a value of the other
    /// side's cut short is none where the shadow's entry holds no value of it, as a device that
    /// holds fewer characters gives back the start; nor are the times and repeats of a report that
    /// holds the item's keys, which the device gives in its own zone, unless an end, due or
    /// completion time is another moment than either side held; nor is a property of the
    /// device's upkeep that neither side held. For such a property the answer is the shadow's own
    /// line of it, taken out of `kept`, or null where the report's line stands (a value cut short,
    /// a device's time, or one the shadow never held); nothing for a change.
    std::optional<std::unique_ptr<syncmodel::CvProperty>>
    takeUnchangedInSlowRun(const syncmodel::CvProperty& property, syncmodel::CvPropertyArray& kept,
                           const QSet<QString>& heldNames, const SlowMerge& slow, int side) const;
    /// The names of the properties of the shadow's entry and of the other side's at the last run.
    static QSet<QString> namesHeld(const syncmodel::CvPropertyArray& kept,
                                   const syncmodel::CvData& lastRun);
    /// The other side's entry of the pair as the last run left it, or null.
    const syncmodel::CvData* otherSideAtLastRun(const syncmodel::CEntry& stored, int side) const;
    void rebuildSummariesOf(int side, const syncmodel::CEntry* entry);
    void mergeReturned(syncmodel::CEntry& returned, syncmodel::CEntry& stored,
                       const syncmodel::CEntry& other, bool& changed);

    /// Each entry's entity, so that an entry finds its item without a search.
    QHash<const syncmodel::CEntry*, CEntity*> m_entityOf;

    void forget(const CEntity& entity);
    /// Takes the entry out of its side's UID map, if the map names it under its UID.
    void unmap(int side, int type, const syncmodel::CEntry& entry);

    /// Writes the streams that streamChanged() named.
    platform::StorageStatus writeChangedStreams();
    platform::StorageStatus writeStream(int type, const QString& id, int first);
    platform::Result<QByteArray, platform::StorageStatus>
    journaledBytesOf(int type, const QString& id, int start);
    platform::Result<QByteArray, platform::StorageStatus> journaledEntity(CEntity& entity);
    void forgetJournaledEntities();
    /// The list place of the stream's first entity; -1 when no entity is in it.
    int firstOfStream(int type, const QString& id, int guess) const;

    void computeWindows();
    void keepPreviousStartsAsCleanTimes();
    void computeCleanTime(int type);
    bool outOfScope(CEntity& entity, int side);
    void noteNewLeftOutside(const CEntity& entity);
    void takeAttachments(syncmodel::CEntry& entry);
    std::int64_t mailSize(const syncmodel::CvData& data) const;
    /// The sides whose entry the silence of its engine made a deletion, by their bits.
    int markUnreported(CEntity& entity);
    /// Whether the side reports every entry of the type that it holds, so that its silence on
    /// one is a deletion.
    bool reportsEverything(int side, int type) const;

    /// Whether the side's bookmark engine keys each bookmark and folder by its path.
    bool keysArePaths(int side) const;
    /// Finds again, on each side whose keys are paths, what a move or rename of a folder gave new
    /// keys: an entry that the side no longer reports under its old key is the one reported under
    /// a new key with the same kind, title and address, in the same folder, or anywhere where it
    /// alone went and came; a folder is also the one of its kind that came under a new name into
    /// the folder that held it, where it alone went and came there or held the same as no other.
    /// It takes the new key and the report, and the new entity goes.
    void pairMovedBookmarks();
    /// One side's entries that may have moved: those no longer reported, by what the item is
    /// (kind, title and address), and those reported anew, in the order of the report; each of
    /// the two also by the key of its folder.
    struct MovedBookmarks
    {
        QMultiHash<QString, CEntity*> gone;
        std::vector<CEntity*> fresh;
        QMultiHash<QString, CEntity*> freshByKey;
        QSet<const CEntity*> freshEntities;
        QMultiHash<QString, CEntity*> freshByParent;
        /// Every entry of the side that the run knew before, by the key of its folder.
        QMultiHash<QString, CEntity*> knownByParent;
        /// New entries to look for in their folder: all at first, then what a folder found holds.
        std::vector<CEntity*> inPlace;
    };
    void pairMovedBookmarksOf(int side);
    /// Pairs each new entry waiting in `inPlace` with one gone from the same folder.
    void pairInPlace(MovedBookmarks& moves, int side);
    /// Pairs each new entry, in a folder that is not new itself, with the one entry gone from
    /// elsewhere where no other of the kind went or came; whether any was paired.
    bool pairMovedAway(MovedBookmarks& moves, int side);
    /// Pairs each new folder with the one of its kind gone from the same folder, where it alone
    /// went and came there, or where the two hold the same and no other does; whether any was.
    bool pairRenamedFolders(MovedBookmarks& moves, int side);
    std::vector<std::pair<CEntity*, CEntity*>> renamedPairs(const MovedBookmarks& moves,
                                                            const std::vector<CEntity*>& gone,
                                                            const std::vector<CEntity*>& fresh,
                                                            int side) const;
    /// Whether the new folder holds something that the folder gone held, or the gone one held
    /// nothing: a folder deleted with all that it held is no folder renamed.
    bool holdsSomethingThatWasIn(const MovedBookmarks& moves, const CEntity& fresh,
                                 const CEntity& gone, int side) const;
    /// Pairs each new folder, in a folder that is not new itself, with one gone from elsewhere
    /// under another name that holds the same, where no other that went or came holds that, and
    /// something; whether any was paired.
    bool pairMovedAndRenamedFolders(MovedBookmarks& moves, int side);
    /// The folders gone and new that hold the same as no other of the two lists; none that
    /// holds nothing where `heldOnly`.
    std::vector<std::pair<CEntity*, CEntity*>> pairsByContents(const MovedBookmarks& moves,
                                                               const std::vector<CEntity*>& gone,
                                                               const std::vector<CEntity*>& fresh,
                                                               int side, bool heldOnly) const;
    void takeMove(MovedBookmarks& moves, CEntity& moved, CEntity& found, int side);
    /// Whether the side deletes the entry in this run, or no longer holds it.
    bool goesAway(const syncmodel::CEntry& entry, int side) const;
    /// Keeps in `m_keptWithFolder` what each folder that one side changed and the other deleted
    /// still holds on the side that changed it, at any depth, where the other side deleted it.
    void keepWhatChangedFoldersHold();
    /// Whether the side held the entity's item and deletes it in this run, or no longer holds it.
    bool deletedThere(const CEntity& entity, int side) const;
    void keepWhatFoldersHold(std::vector<const CEntity*> folders, int side);
    void takeMovedReport(CEntity& moved, CEntity& found, int side,
                         QMultiHash<QString, CEntity*>& knownByParent);
    /// The entity of the folder that holds the entry on the side: null at the top, none when the
    /// folder is not known.
    std::optional<const CEntity*> folderEntityOf(const syncmodel::CEntry& entry, int side) const;
    bool inOneFolder(const syncmodel::CEntry& a, const syncmodel::CEntry& b, int side) const;
    /// The side's bookmarks and folders that name the folder `from` as theirs name it `to`, its
    /// new key; none where `folder`, the entry of that key, is a bookmark or a feed. They are
    /// found through `byParent`, the side's entries by the key of their folder, which follows;
    /// without it, through childrenByParent().
    void repointChildren(int side, const syncmodel::CEntry& folder, const QString& from,
                         const QString& to, QMultiHash<QString, CEntity*>* byParent = nullptr);
    /// The side's bookmarks and folders by the key of their folder, made at the first need, so
    /// that the writes that give many folders new keys look at each entry once. It may name an
    /// entity under a key that its entry no longer names, which a caller passes over; every
    /// change of an entry's folder but ReplaceEntry's and repointChildren's lets it go.
    QMultiHash<QString, CEntity*>& childrenByParent(int side);
    void forgetChildrenByParent() { m_childrenByParent = {}; }
    /// Files the entity's entry of the side in childrenByParent(), where that is made, under the
    /// folder that it names.
    void followPlaceOf(int side, CEntity& entity);
    void setParentOf(syncmodel::CEntry& entry, const QString& parentKey);
    void keepSilenceOutsideTheWindow(CEntity& entity, int silentSides);
    bool restoresInSlowRun(const CEntity& entity) const;
    bool restoresSilence(const CEntity& entity, int silentSides) const;
    bool isSlow(int type) const { return type < kDataTypes && (m_slow.types & (1u << type)); }
    /// Whether the device began the slow type afresh, and may have given another item an id.
    bool deviceBeganAfresh(int type) const
    {
        return isSlow(type) && (m_slow.deviceAfresh & (1u << type));
    }
    /// Whether the report, which differs from the entry of the shadow, still tells of the same
    /// item by its key properties: a phone that lost its records gives their ids to others.
    bool sameItem(const syncmodel::CEntry& stored, const syncmodel::CEntry& report, int type) const;
    std::unique_ptr<CvSummary> summaryOf(const syncmodel::CvData& data, int type) const;
    static std::shared_ptr<const syncmodel::CvData> copyOf(const syncmodel::CvData& data);
    /// A copy as a store that keeps its texts in the system's code page holds it, with "?" for
    /// each letter that the code page lacks; null when the code page holds every letter of it.
    static std::unique_ptr<syncmodel::CvData> copyInCodePage(const syncmodel::CvData& data);
    /// Whether a device's whole report in a slow run holds the key values and numbers of the
    /// shadow's entry or of the other side's entry at the last run. The device then gives the
    /// entry in a form of its own, as the time of day of a series in another zone; a pending
    /// change of the entry leaves the whole comparison.
    bool keepsItsKeys(const syncmodel::CvData& report, const syncmodel::CEntry& stored,
                      const syncmodel::CvData* lastRun, int type) const;
    /// Whether no property of a report that keeps its keys is a change by the rules of
    /// takeUnchangedInSlowRun: a field that the device's user changed, added or shortened is a
    /// change even where the keys agree.
    bool holdsNothingNewBesideItsKeys(const syncmodel::CvData& report,
                                      const syncmodel::CEntry& stored, const SlowMerge& slow) const;
    /// The report takes the place of the shadow's entry with nothing changed; a line that holds
    /// what the shadow's does keeps the shadow's form of it.
    void takeUnchanged(syncmodel::CEntry& report, syncmodel::CEntry& stored, int side,
                       const SlowMerge& slow);
    void decide(CEntity& entity, bool restore, syncmodel::ISynchProgress* progress);
    void reinsertFrom(CEntity& entity, int side);
    /// Takes the entry's id away, from its side's map too.
    void forgetUid(int side, int type, syncmodel::CEntry& entry);
    void resolveConflict(CEntity& entity, syncmodel::ISynchProgress* progress);
    void logNeitherWins(const CEntity& entity, const std::array<syncmodel::CEntry, 2>& conflicting,
                        syncmodel::ISynchProgress& progress) const;
    void settlePairedContents(CEntity& entity, syncmodel::ISynchProgress* progress);
    /// The summary of what the entity's handed-over insertion of `side` was sent with, when its
    /// side has changed it since; null otherwise.
    std::unique_ptr<CvSummary> sentSummaryOf(const CEntity& entity, int side) const;
    /// The summary of what the entity's handed-over insertion of `side` was sent with, as a
    /// store that keeps its texts in the system's code page holds it, when that lacks a letter
    /// of it; null otherwise.
    std::unique_ptr<CvSummary> sentInCodePageSummaryOf(const CEntity& entity, int side) const;
    /// The side whose entry of the pair, alone of the two, is an insertion handed over by an
    /// earlier run, or -1.
    int soleHandedOverSide(const syncmodel::CEntry& mine, const syncmodel::CEntry& theirs) const;
    /// Where the entry of one side is an amendment that an earlier run may have written before it
    /// ended, and the other side's report holds a value that it sent, the write took place: what
    /// the other side changed of the lines that it sent is its own form of them, no change. The
    /// amendment goes again, and the side's answer is kept as an unbroken run keeps it.
    void takeOutcomeOfAmendmentSent(CEntity& entity);
    /// Settles a pair whose entry of `sender` is an insertion handed over by an earlier run and
    /// whose other entry is the copy of what it was sent with.
    void settleCopyOfSent(CEntity& entity, int sender, syncmodel::ISynchProgress* progress);
    /// Flags each line of a handed-over insertion that it was not sent with, and clears the
    /// others: whether its side changed it since. False for an entry that was not handed over,
    /// whose flags stay.
    bool markChangesSinceSent(syncmodel::CEntry& entry) const;
    /// Names the fields that the pair holds differently; given what each side held at the last
    /// run, only those that the other side keeps.
    void logKeptDifferent(const CEntity& entity, syncmodel::ISynchProgress* progress,
                          const std::array<const syncmodel::CvData*, 2>* lastRun) const;
    void nameKeptDifferentInSlowRun(const CEntity& entity,
                                    syncmodel::ISynchProgress* progress) const;
    QString string(int id) const;
    void sortIntoLists(CEntity& entity);
    void settleSide(CEntity& entity, int side, syncmodel::ISynchProgress* progress);
    void pairType(int type, syncmodel::ISynchProgress* progress);
    /// Joins side 1's insertion `b` to side 0's insertion `a` as one item, and empties both
    /// places in the lists; with `sender` 0 or 1, that side's entry is an insertion handed over by
    /// an earlier run and the other the copy of what it was handed over with.
    void pairEntities(CEntity*& a, CEntity*& b, int type, syncmodel::ISynchProgress* progress,
                      int sender = -1);
    /// Pairs the mails on their way out that a run cut short left unpaired: the copy that it
    /// made on one side stands in another of the folders on the way than the mail it was made
    /// of, as a draft still or as sent already.
    void pairMailOnItsWayOut(int type, syncmodel::ISynchProgress* progress);
    /// Pairs the mails that a run cut short left unpaired where one side's store keeps a date
    /// only to the minute: its copy of the other side's message has another date.
    void pairMailOfOneMinute(int type, syncmodel::ISynchProgress* progress);
    /// Pairs the to-dos that agree but for a due date that only one side holds: a phone that
    /// keeps only a to-do's text and priority holds the PC's to-do without its date.
    void pairTodoOfNoDueDate(int type, syncmodel::ISynchProgress* progress);
    /// Pairs a bookmark or folder that a run handed over as an insertion, and never learnt the
    /// outcome of, with the other side's new one left unpaired that agrees with it once the
    /// number that a store gives a name already taken beside it, as "Travel(1)", is left out of
    /// both titles and of their folders' paths: the run was cut short after the store made its
    /// copy under the name that it took, or below a folder of that name.
    void pairBookmarkOfNumberedName(int type, syncmodel::ISynchProgress* progress);
    std::unique_ptr<CvSummary> unnumberedSummaryOf(const syncmodel::CEntry& entry, int type) const;
    void settleInsertions(int type, syncmodel::ISynchProgress* progress);
    void logRefusedContact(const syncmodel::CEntry& entry, int side, int stringId,
                           syncmodel::ISynchProgress* progress);
    QString describe(const syncmodel::CEntry& entry, int type, int side) const;
    std::uint16_t loggingLevel() const;

    /// Per side and type: the entities inserted on that side alone, while reconciling.
    std::array<std::array<std::vector<CEntity*>, syncmodel::kTypeSlots>, 2> m_lists;
    std::int32_t writeEntities();
    platform::StorageStatus removeLeftovers(int type);

    QString m_name;
    syncmodel::CSynchSetup* m_setup;
    syncmodel::CMapSetup* m_maps;
    const platform::ResourceModule* m_strings;
    syncmodel::CEnvironmentControl* m_environment;
    std::array<platform::ComponentPtr<platform::IStorage>, syncmodel::kTypeSlots> m_typeStorage;
    std::array<std::uint32_t, syncmodel::kTypeSlots> m_nextStream{};
    std::array<QStringList, syncmodel::kTypeSlots> m_streamNames;
    std::array<std::unique_ptr<syncmodel::CvData>, 2> m_scratch;
    std::array<std::array<QString, syncmodel::kTypeSlots>, 2> m_shadowTime;
    std::array<std::array<std::unique_ptr<CEntryMap>, syncmodel::kTypeSlots>, 2> m_uidMap;
    CEntityArray m_entities;
    /// A sub-storage that exists but could not be opened: reading fails with it.
    std::int32_t m_openFailure = 0;
    std::uint16_t m_damagedTypes = 0;
    std::uint16_t m_pairedTypes = 0;
    bool m_dirty = false;
    std::array<std::array<QSet<QString>, syncmodel::kTypeSlots>, 2> m_leftOutsideWindow;
    SlowRun m_slow;
    std::array<std::uint16_t, 2> m_restoreSilent{};
    std::array<std::uint16_t, 2> m_keptUnreported{};
    /// In a slow run, each entry that a report changed as it was before, by the entry, kept until
    /// the reconciliation has named what the pairs hold differently.
    QHash<const syncmodel::CEntry*, std::shared_ptr<const syncmodel::CvData>> m_beforeReport;
    std::array<std::optional<QMultiHash<QString, CEntity*>>, 2> m_childrenByParent;
    /// Entries of a folder that one side changed and the other deleted: they go back to the side
    /// that deleted them, with the folder.
    QSet<const CEntity*> m_keptWithFolder;
    /// The entries that the saved shadow holds as insertions that the other side has still to
    /// take in: a run handed them over and ended before it learnt the outcome. Each with what it
    /// held when the shadow was read, which is what was sent: the other side's copy holds that,
    /// whatever this side's user has changed since. Kept until the insertions are paired with
    /// the other side's copies.
    QHash<const syncmodel::CEntry*, std::shared_ptr<const syncmodel::CvData>> m_handedOver;
    /// The entries that the saved shadow holds as amendments still to be written: a run decided
    /// them and may have ended after the other side took the write, before the run kept its
    /// answer. Each with what it held when the shadow was read, its changed lines flagged, which
    /// is what was sent. Kept until the reconciliation.
    QHash<const syncmodel::CEntry*, std::shared_ptr<const syncmodel::CvData>> m_amendmentsSent;
    /// The entries that took, in this run, the id that their side gave an insertion sent to it.
    QSet<const syncmodel::CEntry*> m_givenTheirIds;
    /// The streams to write again, by type and name, with the list place of their first entity.
    std::map<std::pair<int, QString>, int> m_changedStreams;
    /// The same since the streams were last shown to a journal, and the entities named since.
    std::map<std::pair<int, QString>, int> m_streamsToJournal;
    QSet<const CEntity*> m_entitiesToJournal;
    /// Each entity as it was saved for the journal, since the last commit.
    QHash<const CEntity*, QByteArray> m_journaledEntities;
    bool m_emailDropBinary = false;
    bool m_emailBinary2 = false;
    bool m_bookmarkRss = false;
    /// The attachments that an e-mail of the entity being reconciled left out are sent now.
    bool m_attachmentsComeBack = false;
    /// The types whose run starts without the last run's pairs: a pair found by content may be
    /// one item as the two applications hold it, each in its own form.
    std::uint16_t m_pairsUnknown = 0;
};

} // namespace synch
