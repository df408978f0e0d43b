#pragma once

#include "codes.h"
#include "enginedriver.h"
#include "sync/synch/settings/control.h"
#include "sync/synch/shadow/shadow.h"
#include "sync/synch/shadow/timeindex.h"
#include "synchapp.h"

#include "syncapi/synch2.h"
#include "syncapi/synchu.h"

#include "syncmodel/datetime/timezoneinfo.h"
#include "syncmodel/maps/mapsetup.h"
#include "syncmodel/progress/synchprogress.h"
#include "syncmodel/progress/watchedsink.h"
#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/timing/functiontimer.h"
#include "syncmodel/vobject/stream.h"

#include "platform/component.h"

#include <QElapsedTimer>
#include <QMultiHash>
#include <QString>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

namespace synch {

struct CheckAnswers;

/// An item by its id on the side that carries it, which stays while the run's matching moves the
/// item's entry into another side's entity and lets its own entity go.
struct CarriedItem
{
    int side = 0;
    int type = 0;
    QString uid;

    friend bool operator<(const CarriedItem& a, const CarriedItem& b)
    {
        return std::tie(a.side, a.type, a.uid) < std::tie(b.side, b.type, b.uid);
    }
};

/// The synchronizer: keeps a profile's settings file (`CControl`) and runs a synchronisation
/// between its two applications. Application 0 is the phone side when one was handed in.
class CSynch : public platform::Component<ISynchU>, public CControl
{
public:
    CSynch();

    // ISynchU
    std::int32_t Init(const QString& path, std::int32_t parentWindow) override;
    std::int32_t Term() override;
    platform::IComponent* ReadSetup(std::int16_t which) override;
    std::int32_t WriteSetup() override;
    std::int32_t Synchronise(std::int16_t mode) override;

    /// What `ISynch2` adds: the phone side before `Init`, the sink before the run. The run's
    /// opening waits for the other openers of the task's process, which hold the settings file
    /// for a moment each.
    std::int32_t Init2(const QString& path, std::int32_t parentWindow, ISynchApp2* phoneSide);
    std::int32_t Synchronise2(std::int16_t mode, IProgress3* sink);

protected:
    ~CSynch() override;

private:
    std::int32_t initialise(const QString& path, std::int32_t parentWindow, HolderWait wait);

    using EngineSlots =
        std::array<std::array<std::shared_ptr<EngineDriver>, kDataTypes>, kApplications>;
    using SessionSlots = std::array<std::array<EngineDriver*, kDataTypes>, kApplications>;

    // The run's steps.
    std::int32_t runSynchronisation(std::int16_t mode);
    bool makeProgressDriver();
    void checkLogPath();
    void initSink(std::int16_t mode);
    std::int32_t createEngines();
    std::int32_t initPhoneSide();
    std::int32_t initPcSide(int application);
    struct StageOutcome
    {
        std::int32_t value = 0;
        /// Read and verify again.
        bool repeat = false;
        /// End the run at once, without closing.
        bool abandon = false;
    };
    std::int32_t runStages(bool& entered, bool& abandoned);
    StageOutcome runStage(int stage);

    // Opening, checking and closing the engines.
    std::int32_t OpenEngines();
    std::int32_t Check();
    std::int32_t askCleanUp();
    void checkPhoneSide(CheckAnswers& answers);
    void checkPcSide(int application, CheckAnswers& answers);
    void markServedTypes(int application, EngineDriver* engine, std::int32_t value,
                         CheckAnswers& answers);
    std::int32_t settleCheck(CheckAnswers& answers);
    /// A new shadow on the profile; the data types of `slowTypes` keep their pairs in a slow
    /// synchronisation.
    void rebuildShadow(std::uint16_t slowTypes = 0);
    std::uint16_t typesThePhoneBeganAfresh(std::uint16_t slowTypes) const;
    std::int32_t CloseEngines();
    [[nodiscard]] std::int32_t resynchroniseNextTime(int application, const EngineDriver* session);
    void noteStoresThatMayLackWrites();
    void TermEngines();

    // Filing what the engines give back.
    std::unique_ptr<syncmodel::CvStream> openAnswer(platform::IStream* stream, int side, int type,
                                                    bool bare);
    bool isMapped(int side, int type) const;
    std::int32_t ensureShadowRead();
    void reportDamagedShadow();
    void setDamagedRecordsAside(std::uint16_t types);
    std::int32_t fileOne(int side, std::unique_ptr<syncmodel::CEntry>& entry, int type,
                         syncmodel::CEntry** matched);
    std::int32_t FileReadAnswer(int side, platform::IStream* stream, int type, int pass);
    bool goesAcross(int side, int type, const QString& uid);
    void leaveOutPhonesOwnStart(int side, int type, syncmodel::CEntry& entry);
    std::int32_t keepUnreadable(int side, std::unique_ptr<syncmodel::CEntry>& entry, int type,
                                const QString& engineDescription);
    /// Whether the shadow, as read, pairs an item of the type on both sides, as a run that
    /// compares the two sides with the last run's pairs has it; not after a reset or before a
    /// first run.
    bool holdsPairsOf(int type) const;
    std::int32_t FileUpdateAnswer(int side, platform::IStream* stream, int type, int mode);
    std::int32_t FileReturnedEntry(int side, platform::IStream* stream, CEntity& entity,
                                   bool& changed);
    /// What the preparation of an entry gave it that its own store does not hold.
    struct Prepared
    {
        /// A to-do that begins and has no due date is due at its start.
        bool dueFromStart = false;
    };
    Prepared PrepareEntry(int type, syncmodel::CEntry& entry, int side);
    void prepareAppointment(syncmodel::CvData& data, std::uint16_t flags, bool& changed);
    /// True when the to-do got its start as its due date.
    bool prepareTodo(syncmodel::CvData& data, std::uint16_t flags, bool& changed);
    void prepareContact(syncmodel::CvData& data, std::uint16_t flags, int side, bool& changed);
    void composeContactName(syncmodel::CvData& data, int side, bool& changed);
    void prepareBookmark(syncmodel::CvData& data, int side, bool& changed);
    void moveOldRepeats(int type, syncmodel::CvData& data, std::uint16_t flags, bool& changed);
    void refreshDaylight(syncmodel::CvData& data, bool& changed);

    // Reading.
    void writeShadowUids(platform::IStream* stream, int side, int type, bool wholeBookmarks);
    std::int32_t handOverShadow();
    std::int32_t readType(int side, int type);
    void keepWhatWasNotGiven(int side, int type);
    bool holdsEntriesOf(int side, int type);

    // Verification.
    QString sideNames(int side);
    std::int32_t saveAfterVerify();
    std::int32_t confirmDeletions(bool& cancelChosen);
    std::int32_t refuseDeletions(const QString& reason);
    bool otherSideCanTakeBack(int side) const;

    // Writing.
    bool isToBeWritten(const CEntity& entity, const syncmodel::CEntry* entry, int side,
                       std::int16_t writeMode, std::int16_t sweep) const;
    std::int32_t writePass(int pass, bool phone, std::int16_t writeMode, int half,
                           std::int16_t& stage);
    std::int32_t writeEntry(int index, int side, std::int16_t writeMode, std::int16_t sweep);
    /// The entry's write in its turn; a bookmark folder's deletion after the changes of what the
    /// folder holds on the receiving side.
    std::int32_t writeInTurn(int index, int side, std::int16_t writeMode, std::int16_t sweep);
    /// The amendments and deletions that the carrying side has for the entries that the folder
    /// of the entity holds on the receiving side, at every depth, so that an entry moved out of
    /// a folder leaves it before the folder goes, and one deleted with it is found and deleted.
    std::int32_t writeHeldChanges(int folder, int side, std::int16_t writeMode);
    /// Whether the folder of the entity holds on the receiving side, at any depth, an entry that
    /// the carrying side still holds, or never held: one that a user moved or put into it since
    /// the last run. Its deletion there would take that entry with it.
    bool holdsWhatStays(int folder, int side);
    /// Leaves the folder on the receiving side, names it, and has the next run take it back to
    /// the carrying side.
    void keepFolder(int folder, int side);
    /// The bookmark entities by the receiving side's id of the folder that holds them there.
    const QMultiHash<QString, int>& heldBy(int receiver);
    void placeSentInsertion(int index, int receiver, CEntity& entity, const syncmodel::CEntry& sent,
                            const syncmodel::CvProperty& sentUnder);
    /// Commits the insertions placed since the last time: 0, or the failure.
    std::int32_t saveSentInsertions();
    /// Keeps what the last write changed beside the settings file until the next commit.
    std::int32_t journalWrittenEntry();
    void writeOutgoing(platform::IStream* stream, CEntity& entity, syncmodel::CEntry& entry,
                       int receiver, std::int16_t action, bool fieldLevel);
    QString translatedParent(const CEntity& entity, const syncmodel::CEntry& entry, int receiver,
                             bool fieldLevel);
    static QString sentUnder(const syncmodel::CEntry& entry);
    void settleKeptChange(int index, CEntity& entity, syncmodel::CEntry& entry);
    /// The warning of a series that went across as one occurrence, carried by the entry.
    void nameNotRepeated(const CEntity& entity, int side);
    /// A series that a side gives as its first occurrence alone, as it was filed in this run;
    /// its last day is empty where the side did not give it.
    struct FirstDayGiven
    {
        int side = 0;
        int type = 0;
        QString uid;
        QString start;
        QString lastDay;
        QString summary;
    };
    static FirstDayGiven firstDayGiven(int side, int type, const QString& uid,
                                       const QString& lastDay, const syncmodel::CvData& data);
    void nameSeriesBeforeWindow();
    bool leftOutsideWindow(const FirstDayGiven& given);
    /// The warning of a to-do that goes across due at its start, where the write carries that
    /// due date.
    void nameDueFromStart(const CEntity& entity, const syncmodel::CEntry& entry, int side);
    void CommitWrittenEntry(std::int32_t& result, platform::IStream* stream, int index, int side,
                            int receiver, bool commit, CEntity& entity, syncmodel::CEntry& entry,
                            const QString& display, const QString& member);
    bool overlapsUnchanged(const syncmodel::CEntry& stored, int index, int receiver,
                           QString& other);
    CTimeIndex& unchangedAppointments(int receiver);
    void placeUnchanged(CTimeIndex& index, const CEntity& entity, int at, int receiver);
    void forgetUnchangedAppointments();

    // The update exchange with the phone side.
    std::int32_t collectPhoneReport(int type);
    void askOutcomes(int type, std::int16_t action, std::int32_t& accumulated);
    void writeOutcomeQuestion(platform::IStream* stream, int type, const syncmodel::CEntry& entry,
                              const syncmodel::CvProperty& given);

    // The stages that move entries.
    std::int32_t Read();
    std::int32_t Verify();
    std::int32_t Write();
    std::int32_t Update(std::int16_t mode);

    bool hasPhoneSide(int application) const { return application == 0 && m_pPhoneApp; }
    bool takesPart(int type) const;
    bool anyTypeTakesPart() const;
    QString applicationKey(int application, int type) const;
    QString displayName(int application, int type);
    /// What the progress shows while a side's type is read or written.
    QString stageText(int side, int type, bool reading);
    /// The same while a run writes, found once for each side and type: a description may come
    /// from the registry.
    const QString& writingStageText(int side, int type);
    /// The sink that the engines get, watched for the failures that they log.
    IProgress3* sink() const;
    bool cancelled();
    std::uint16_t loggingLevel();
    void snapshot(const QString& title, const QString& text);
    QString dumpSetup(bool all);
    void reloadSetup();
    /// Puts the settings record into the profile's stream: 0, or the failure, told once, after
    /// which nothing that relies on the record is committed.
    [[nodiscard]] std::int32_t saveSetup();
    std::int32_t reportWriteSetup(std::int32_t result);
    std::int32_t reportSaveFailure(std::int32_t result);

    /// Times one call under (component, function) for the timing report.
    static syncmodel::CFunctionTimer timed(const QString& component, const QString& function);
    /// Times a call of an engine and notes the warnings logged before it: where the call fails,
    /// the engine has said why only if it warned during the call.
    syncmodel::CFunctionTimer engineCall(const QString& engine, const QString& function);
    QString engineKey(int application, int type) const;
    void reportTimings();
    /// Ends the run and closes the engines and the settings; `Term` without the count of open
    /// synchronizers.
    std::int32_t terminate();

    /// `item` names the entry that a failed write was for, when it has a name.
    void TraceFailure(int application, const QString& operation, int type, int entryState,
                      std::int32_t code, const QString& item = {});
    void nameFailure(int application, const QString& operation, int type, std::int32_t code,
                     const QString& item);
    /// The name of the entity's item, as the receiving side knew it, else as it is carried.
    QString failedItemName(const CEntity& entity, const syncmodel::CEntry& carried,
                           int receiver) const;
    void TraceStream(platform::IStream* stream, int application, const QString& operation, int type,
                     int entryState, const QString& direction);

    syncmodel::CSynchSetup m_Setup;
    syncmodel::CMapSetup m_MapSetup;
    std::array<bool, 2> m_bAppCreated{};
    EngineSlots m_pEngine;
    SessionSlots m_pSession{};
    /// Entries written between two commits of the write step.
    int m_writeInterval = 1;
    /// The settings file is committed while writing at most once in this many milliseconds.
    static constexpr int kCommitInterval = 1000;
    QElapsedTimer m_commitClock;
    std::map<std::pair<int, int>, QString> m_writingStageTexts;
    std::int32_t m_written = 0;
    std::int32_t m_writeResult = 0;
    /// For one pass, by the receiving side: the bookmark entities by the id of the folder that
    /// holds them there, made when a pass first deletes a folder; and the entries written before
    /// their turn.
    std::array<std::optional<QMultiHash<QString, int>>, 2> m_heldBy;
    std::set<const syncmodel::CEntry*> m_writtenAhead;
    /// Insertions placed in the shadow before their outcome, not committed yet.
    bool m_insertionsToSave = false;
    /// The warnings of series that go to the other side as one occurrence, by the item as the
    /// side that carries it names it: each is given once its write is handed over, and not for an
    /// item that stays, such as one outside the calendar window.
    std::map<CarriedItem, QString> m_notRepeatedWarnings;
    std::vector<FirstDayGiven> m_firstDaysGiven;
    /// The to-dos that this run's preparation made due at their start, which their store holds
    /// without a due date: each is named once its write carries the due date, as the series
    /// above.
    std::set<CarriedItem> m_dueFromStart;
    /// The first failure to save the settings file in this run; the file then keeps what was
    /// saved before it, since later commits would join a new shadow to old settings or the
    /// other way round.
    std::int32_t m_saveFailure = 0;
    /// Whether the log names the engine call that failed first in this run.
    bool m_failureNamed = false;
    /// The run's warnings logged before the engine call made last.
    int m_warningsBeforeCall = 0;
    platform::ComponentPtr<syncmodel::CWatchedSink> m_watchedSink{new syncmodel::CWatchedSink};
    bool m_bShadowRead = false;
    /// Counted among the process's open synchronizers, from `Init` until `Term`.
    bool m_opened = false;
    /// By side, the data types whose read in this run did not give the side's entries.
    std::array<std::uint16_t, kApplications> m_notGiven{};
    std::unique_ptr<CShadow> m_pShadow;
    /// By side, the data types whose store may lack what an earlier run wrote to it.
    std::array<std::uint16_t, kApplications> m_mayLack{};
    std::array<CTimeIndex, 2> m_unchangedAppointments;
    /// The system's zones, read when an entry's DAYLIGHT value first needs them.
    syncmodel::CTimeZoneInfoHelper m_TimeZones;
    bool m_bTimeZonesLoaded = false;
    std::unique_ptr<syncmodel::ISynchProgress3> m_pProgress;
    std::unique_ptr<EngineDriver> m_pPhoneApp;
    platform::ComponentPtr<IProgress3> m_pSinkDispatch;
    platform::ComponentPtr<ISynchApp2> m_pPhoneAppDispatch;
    CountedObject m_counted;
};

} // namespace synch
