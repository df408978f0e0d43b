#pragma once

#include "fieldsnotheld.h"

#include "syncapi/synchapp2.h"

#include "sync/duzezudaruzi/module/duzezudaruziapp.h"
#include "sync/duzezudaruzi/server/mail/mimemail.h"

#include "syncmodel/datetime/timezoneinfo.h"
#include "syncmodel/progress/synchprogress.h"
#include "syncmodel/setup/syncmlsetuphandler.h"

#include "platform/component.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace syncml {
class CEntryStatusObject;
class CSMLItemObject;
} // namespace syncml

namespace syncmodel {
class CEntry;
class CvData;
class CvProperty;
class CvPropertyArray;
class CByteStream;
class CSynchSetup;
class CSyncMLFolderInfo;
class CvStream;
class CXMLObjectArray;
} // namespace syncmodel

namespace duzezudaruzi {

struct BookmarkPlace;
class CBorrowedObjectArray;
class CSMLController;
class CSMLEngineSession;
class CSMLSyncSession;
class CSynchTransportDriver;

/// How the PC side takes the phone's series of one data type: whole, or as their occurrences
/// from `start` up to `end`.
struct SeriesWindow
{
    bool expands = false;
    QString start;
    QString end;
};

/// What the size that a phone declares for a value counts.
enum class CutUnit { Characters, Bytes };

/// The phone as the synchronizer sees it: one more application, whose records are the items that
/// the SyncML server engine exchanges with the phone in its sync sessions. All calls come on the
/// worker thread that runs the synchronizer for one engine session; the engine runs on the task's
/// thread and hands its item lists over through named events.
///
/// The worker creates one object, attaches it to the engine with `AttachController` and hands
/// it to the synchronizer. An object created by ProgID is never attached and finds no sessions.
class CSynchApp2 : public platform::Component<ISynchApp2, IPhoneSlowRun>
{
public:
    CSynchApp2();

    /// Called once, before the object is given to the synchronizer. Selects the engine's current
    /// engine session and tells its sync sessions their places.
    void AttachController(CSMLController* controller);
    /// Serves the engine session of that index, reaching the phone through the transport.
    void BindEngineSession(CSMLEngineSession* session, std::int32_t index,
                           CSynchTransportDriver* transport);

    std::int32_t Init2(IProgress3* sink, platform::IComponent* mainSetup,
                       platform::IComponent* applicationSetup) override;
    std::int32_t Term2(IProgress3* sink) override;
    std::int32_t Open2(IProgress3* sink) override;
    std::int32_t Close2(IProgress3* sink) override;
    std::int32_t CheckSource2(IProgress3* sink, std::int16_t dataType) override;
    std::int32_t ReadSource2(IProgress3* sink, platform::IComponent* stream, std::int16_t dataType,
                             std::int16_t entryState, const QString& text) override;
    std::int32_t WriteSource2(IProgress3* sink, platform::IComponent* stream, std::int16_t dataType,
                              std::int16_t entryState, const QString& text) override;
    std::int32_t UpdateSource2(IProgress3* sink, platform::IComponent* stream,
                               std::int16_t dataType, std::int16_t entryState,
                               const QString& text) override;
    bool StartedAfresh(std::int16_t dataType) override;

    /// Whether the phone declared the property (and every parameter of the list, when given)
    /// for a store that serves the data type. Without an engine session nothing is declared.
    bool IsPropertySupported(const QString& name, const QString* parameters,
                             std::int16_t dataType) const;
    /// Whether the phone takes the property, with the parameters of the `;`-separated list, for
    /// a store that serves the data type, whatever kinds they give, bare or as TYPE values: the
    /// phone keeps the value under the kinds that it keeps.
    bool IsPropertyTaken(const QString& name, const QString& parameters,
                         std::int16_t dataType) const;
    /// Whether the phone's device information names the property itself for a store that serves
    /// the data type; a phone that declared nothing names nothing.
    bool IsPropertyListed(const QString& name, std::int16_t dataType) const;
    /// The kinds of the property that the phone keeps and those that it leaves out, as its
    /// declaration for a store that serves the data type says; all kept without an engine
    /// session.
    syncmodel::CSyncMLSetupHandler::Kinds KindsKept(const QString& name, const QString& parameters,
                                                    std::int16_t dataType) const;
    /// The parameters of the property that the phone leaves out, as its declaration for a store
    /// that serves the data type says; none without an engine session.
    QStringList ParametersLeftOut(const QString& name, const QString& parameters,
                                  std::int16_t dataType) const;
    /// The values of the property that the phone keeps and those that it leaves out, as its
    /// declaration for a store that serves the data type says; all kept without an engine
    /// session.
    syncmodel::CSyncMLSetupHandler::Kinds ValuesKept(const QString& name, const QString& value,
                                                     std::int16_t dataType) const;
    /// Adds the property under the phone's declared occurrence and size limits, or drops it:
    /// E_FAIL for a null argument, else 0.
    std::int32_t AddPropertyWithLimits(syncmodel::CvData* data,
                                       std::unique_ptr<syncmodel::CvProperty> property);
    /// Counts a property of the record being converted that the phone's declaration leaves
    /// out, which the run names: by its name, or with `parameters` when the phone takes the
    /// property but not those.
    void NoteNotHeld(const syncmodel::CvProperty& property, const QString& parameters,
                     std::int16_t dataType);
    /// Counts a property of the record being converted whose value goes cut to the `units`
    /// (characters, or bytes for a plain-text note) that the phone declares: the run names what
    /// stays on the PC alone.
    void NoteCutShort(const QString& name, int units, CutUnit unit = CutUnit::Characters);
    /// Counts each kind that the phone leaves out of a property that it takes, by the kinds that
    /// it keeps ("HOME of TEL;PAGER"): the phone keeps the value, and the PC the kind. A
    /// parameter or a value that the phone leaves out is counted the same way, with no kinds
    /// kept ("LANGUAGE of SUMMARY", "CONFIRMED of STATUS").
    void NoteKindsLeftOut(const QString& name, const syncmodel::CSyncMLSetupHandler::Kinds& kinds);
    /// The phone's store types that can serve a data type; 0 for an unknown one.
    static std::uint16_t GetStoreTypeMask(std::int16_t dataType);
    /// Takes the "CHARSET=UTF-8" parameters out of every property of the entry.
    static std::int32_t RemoveUtf8Charset(syncmodel::CEntry* entry);

    CSMLController* GetController() const { return m_pController; }
    CSMLEngineSession* GetEngineSession() const { return m_pEngineSession; }
    /// The sync session of the current call; null outside one.
    CSMLSyncSession* GetSyncSession() const { return m_pSyncSession; }
    void SetSyncSession(CSMLSyncSession* session) { m_pSyncSession = session; }
    /// The transport's custom client options; 0 without a transport.
    std::uint32_t GetClientOptions() const;
    /// Holds the client options for as long as it lives, so that a call that looks at them for
    /// every item asks the transport's thread once: each asking waits for that thread.
    class ClientOptionsHeld
    {
    public:
        explicit ClientOptionsHeld(CSynchApp2& application);
        ~ClientOptionsHeld();
        ClientOptionsHeld(const ClientOptionsHeld&) = delete;
        ClientOptionsHeld& operator=(const ClientOptionsHeld&) = delete;

    private:
        CSynchApp2& m_application;
        bool m_wasHeld;
    };
    /// The system's zones, loaded by `Init2`.
    syncmodel::CTimeZoneInfoHelper& GetTimeZones() { return m_timeZones; }
    const syncmodel::CTimeZoneInfoHelper& GetTimeZones() const { return m_timeZones; }
    /// How e-mail records are copied for the current sync session.
    MailCopyOptions MailOptions() const;

protected:
    ~CSynchApp2() override;

private:
    /// The store types that serve the data type in the current sync session, or in any without
    /// one.
    std::uint16_t ServingStoreMask(std::int16_t dataType) const;
    /// The first sync session whose store type can serve the data type; null without one.
    CSMLSyncSession* FindSyncSession(std::int16_t dataType) const;
    bool HasSyncSessions() const;
    /// The synchronizer now reads or updates the phone's data: the controller's wait for the
    /// phone may time out from here on.
    void EndTimeoutSuspension();
    std::int32_t TakeKnownIdentifiers(platform::IComponent* stream, std::int16_t dataType);
    bool IsRepeatedRead(std::int16_t selector, std::int16_t dataType);
    enum class PhonePackage {
        kArrived,
        /// The server engine's event is not there: the package cannot be waited for.
        kUnreachable,
        /// The session was stopped or aborted while it waited.
        kStopped,
    };
    PhonePackage WaitForPhonePackage(std::int16_t dataType);
    void WritePhoneRecords(syncmodel::CvStream& out, std::int16_t dataType, std::int16_t selector);
    /// The phone's record as the read with the selector gives it: the record, or occurrences of
    /// a series.
    void WritePhoneRecord(syncmodel::CvStream& out, const syncmodel::CEntry& entry,
                          std::int16_t dataType, std::int16_t selector, const SeriesWindow& window);
    void WriteDeletedRecords(syncmodel::CvStream& out, std::int16_t dataType);
    /// The calendar records that the phone's user changed into another kind of entry, a day
    /// entry into a meeting or a meeting into a to-do, as deleted from the data type that the
    /// synchronizer knew them by: the type that they now fit reads them as new, and the PC would
    /// otherwise keep the old entry beside the changed one. A record that fits no type is left
    /// as it was.
    void WriteRecordsOfAnotherType(syncmodel::CvStream& out, std::int16_t dataType);
    /// Whether the item that the read with the selector gives is a record of another calendar
    /// data type of the same store.
    bool IsRecordOfAnotherType(const syncml::CSMLItemObject& item, std::int16_t dataType,
                               std::int16_t selector);
    /// How the PC side takes the phone's series of a data type, by the run's settings as the
    /// engines of both sides left them.
    SeriesWindow SeriesWindowOf(std::int16_t dataType) const;
    /// Whether a read with the selector gives the phone's record as occurrences: a series that
    /// the PC side takes as occurrences, or fields of one that the synchronizer knows by them.
    bool ReadsAsOccurrences(const syncmodel::CEntry& record, const SeriesWindow& window,
                            std::int16_t selector) const;
    /// The occurrences in the window that the read reports; fields of a series change the
    /// occurrences that the synchronizer knows.
    std::vector<std::unique_ptr<syncmodel::CEntry>>
    OccurrencesOfRead(const syncmodel::CEntry& record, const SeriesWindow& window,
                      std::int16_t selector) const;
    /// The keys of the record's occurrences that the synchronizer knows.
    QStringList KnownOccurrences(const syncmodel::CEntry& record) const;
    /// The occurrences in the window that the phone's replaced series no longer have, as
    /// deleted.
    void WriteLostOccurrences(syncmodel::CvStream& out, std::int16_t dataType,
                              const SeriesWindow& window);
    /// A change or deletion of one occurrence of a series that the phone keeps whole stays on
    /// the PC, with a warning; whether the record is one.
    bool KeepsOccurrenceChange(const syncmodel::CEntry& record, std::int16_t dataType,
                               std::int16_t action);
    void WarnOutsideWindow(const syncmodel::CEntry& entry, std::int16_t dataType,
                           std::int16_t selector);
    /// Merges the folders that the phone sent into the session's bookmark and feed hierarchies.
    void PlaceReceivedFolders();
    void WritePhoneFolders(syncmodel::CvStream& out);
    /// The phone's calendar record for the PC side, read in the zone of its document.
    std::unique_ptr<syncmodel::CEntry> CalendarRecordOf(const syncmodel::CByteStream& data,
                                                        std::int16_t dataType) const;
    /// The TZ and DAYLIGHT lines of a calendar record for the phone, from the record's zone or
    /// the PC's; under SyncML 1.2 the converted entry starts with them afterwards.
    void WriteCalendarTimeZone(syncmodel::CvStream& writer, syncmodel::CEntry& converted,
                               std::int16_t dataType, const QString& tz, const QString& daylight,
                               syncmodel::CvPropertyArray& kept);
    std::unique_ptr<syncmodel::CEntry> RecordOfItem(const syncml::CSMLItemObject& item,
                                                    std::int16_t dataType, std::int16_t selector);
    /// The phone's e-mail item at that place for the PC side; null when it reports nothing. A
    /// full read leaves an OMA DS message whose state alone changed to the read of changed
    /// fields, and takes it out of its own list.
    std::unique_ptr<syncmodel::CEntry> EmailRecordOfItem(CBorrowedObjectArray& items, int index,
                                                         std::int16_t selector);
    /// A message without data: its folder and read state, when the phone's store keeps folders.
    std::unique_ptr<syncmodel::CEntry> EmailPlaceOfItem(const syncml::CSMLItemObject& item);
    /// The folder of a message whose LocURI is "store/folder/number".
    void PlaceMessageOfPath(syncmodel::CEntry& entry, const QString& uri) const;
    std::unique_ptr<syncmodel::CEntry> EmailOfDocument(CBorrowedObjectArray& items, int index,
                                                       std::int16_t selector);
    bool IsAborted();
    std::int32_t EndWrites();
    /// 1 when the session's sync mode sends nothing of this kind to the phone, else 0.
    std::int32_t NotSentInThisMode(std::int16_t dataType, std::int16_t action,
                                   std::uint16_t flags) const;
    void QueueDelete(std::unique_ptr<syncmodel::CEntry> record, std::int16_t dataType);
    /// Queues the record under its written phone document, or under the form of its data type
    /// without one.
    void QueueRecord(std::unique_ptr<syncmodel::CEntry> converted, const QString& phoneUid,
                     std::int16_t dataType, std::int16_t action, std::uint16_t flags,
                     platform::IComponent* answer,
                     const syncmodel::CByteStream* document = nullptr);
    void QueueCalendarRecord(const syncmodel::CEntry& record, const QString& phoneUid,
                             std::int16_t dataType, std::int16_t action, std::uint16_t flags,
                             platform::IComponent* answer);
    void QueueBookmark(const syncmodel::CEntry& record,
                       std::unique_ptr<syncmodel::CEntry> converted, std::int16_t action,
                       std::uint16_t flags, platform::IComponent* answer);
    void QueueBookmarkDelete(std::unique_ptr<syncmodel::CEntry> record);
    /// The Meta type of the phone's e-mail store; empty for a store of no e-mail form.
    QString EmailMetaType() const;
    void QueueEmail(const syncmodel::CEntry& record, std::int16_t action, std::uint16_t flags,
                    platform::IComponent* answer);
    /// Whether a changed message only moved to another folder of a store that keeps folders.
    bool IsEmailFolderChange(const syncmodel::CEntry& converted) const;
    void QueueEmailMove(std::unique_ptr<syncmodel::CEntry> converted, platform::IComponent* answer);
    void QueueEmailCommand(std::unique_ptr<syncmodel::CEntry> converted, const QString& phoneUid,
                           std::int16_t action, std::uint16_t flags, platform::IComponent* answer);
    /// The message for the phone's form; whether an OMA DS message found its phone folder.
    bool FillEmailItem(syncml::CSMLItemObject& item, const syncmodel::CEntry& converted,
                       std::int16_t action, std::uint16_t flags);
    bool FillEmailDocument(syncml::CSMLItemObject& item, const syncmodel::CEntry& converted,
                           std::int16_t action);
    /// The phone's e-mail folder of that identifier; null for none the phone announced.
    const syncmodel::CSyncMLFolderInfo* PhoneFolderNamed(const QString& id) const;
    /// The record's folder for a phone's folder identifier: "<Sent>" and the others by the
    /// folder's display name; an identifier that names no announced folder as it stands.
    QString RecordFolderOf(const QString& id) const;
    /// The phone's folder for the record's FOLDER, by the folders that the phone announced;
    /// null when it has none such, or none with an identifier.
    const syncmodel::CSyncMLFolderInfo* PhoneFolderOf(const syncmodel::CEntry& converted) const;
    /// Answers the synchronizer with the identifier under which the phone side keeps the record.
    static void AnswerWithUid(platform::IComponent* stream, const syncmodel::CEntry& converted,
                              std::int16_t dataType);
    /// Answers the synchronizer with a new record as the phone will keep it, under the name it
    /// goes to the phone under: what the PC side learns of it before the phone has answered.
    void AnswerWithKept(platform::IComponent* stream, syncmodel::CEntry& converted,
                        std::int16_t dataType) const;
    /// The answer's container and version line around what `record` writes.
    static void Answer(platform::IComponent* stream, std::int16_t dataType,
                       const std::function<void(syncmodel::CvStream&)>& record);
    /// The phone's record in the PC side's form; null for a kind this side cannot convert.
    std::unique_ptr<syncmodel::CEntry> KeptForThePc(syncmodel::CEntry& record,
                                                    std::int16_t dataType) const;
    /// Tells the log that the phone gets nothing for a record that could not be converted or
    /// named, with the text `reason` as what to do when not 0.
    void LogNotWritten(const syncmodel::CEntry& record, std::int16_t dataType, std::int16_t action,
                       int reason = 0);
    /// Tells the log that a series goes to the phone without its repeat, which the phone does
    /// not keep for its kind of entry: the phone holds it once, the PC the whole series.
    void LogRepeatNotKept(const syncmodel::CEntry& record, std::int16_t dataType);
    /// A record warning of the log under `title` for the record, `reason` saying what it means
    /// or what to do when not 0.
    void LogRecordWarning(const syncmodel::CEntry& record, std::int16_t dataType, int title,
                          int reason);
    /// Names the fields of the record just converted that the phone has no place for, as a
    /// warning of the record; a phone that declares nothing for the data type is named so,
    /// once in the run. Forgets the fields counted.
    void LogFieldsNotHeld(const syncmodel::CEntry& record, const syncmodel::CEntry& converted,
                          std::int16_t dataType);
    /// Counts the properties of a note converted for the phone that its store leaves out: a
    /// plain-text store keeps the subject and the body, a vNote store what it declares.
    void NoteNotHeldOfNote(const syncmodel::CEntry& converted);
    /// Whether the phone's notes store keeps that property of a note converted for it.
    bool IsNoteFieldTaken(const syncmodel::CvProperty& property) const;
    /// Takes out of a note converted for a vNote store what the store keeps none of, so that the
    /// synchronizer learns the note as the phone keeps it: a field that only the PC holds is then
    /// no field that the phone's next report of the note lacks, which would remove it on the PC.
    void DropNoteFieldsNotTaken(syncmodel::CEntry& converted) const;
    /// Cuts the summary and the body of a note converted for a vNote store each to the size that
    /// the phone declares for its notes, as the phone keeps them, and names each cut: over SyncML
    /// 1.0 and 1.1 the settings keep that size alone of a note's fields.
    void CutNoteToDeclaredSize(syncmodel::CEntry& converted);
    /// Names the fields of the `note` written that the phone has no place for, with the field
    /// of a plain-text note that went cut to the `bytes` that the phone keeps when `kept` is
    /// given, as it shows: the subject, or the body after it. Forgets the fields counted.
    void LogNoteNotHeld(const syncmodel::CEntry& note, const syncmodel::CEntry* kept, int bytes);
    /// Logs the `fields` named of the record as one warning of it; nothing when there are none.
    void LogFieldsNamed(const syncmodel::CEntry& record, const QString& fields,
                        std::int16_t dataType);
    /// Tells the log that a new record was not sent, as no name was left for it.
    void LogNoLocalName(const syncmodel::CEntry& record, std::int16_t dataType);
    /// Tells the log that a folder stays in its folder on the phone, where the record would
    /// have put it inside itself.
    void LogFolderNotMoved(const syncmodel::CEntry& record);
    /// A folder added here becomes a folder of its hierarchy under the parent it names.
    void RegisterNewFolder(const BookmarkPlace& place, const QString& localId,
                           syncml::CSMLItemObject& item);
    /// A parent that the phone knows, named by a bookmark, becomes a folder of its hierarchy.
    void RegisterBookmarkParent(const BookmarkPlace& place);
    /// A folder's Replace that would put it inside itself, or inside a folder that it holds on
    /// the phone, leaves it in its folder there: the place names that folder instead. Whether
    /// it did so.
    bool KeepFolderOutOfItself(BookmarkPlace& place, const QString& uid);
    void UpdateReplacedFolder(const BookmarkPlace& place, const QString& uid);
    void PlaceTargetParent(const BookmarkPlace& place, syncml::CSMLItemObject& item,
                           syncml::CEntryStatusObject& change);
    void MarkDeletedFolder(const syncmodel::CEntry& record);
    /// Gives the commands whose parent path was not known yet the folder it names now; whether
    /// any changed.
    bool LinkFolderParents(syncmodel::CXMLObjectArray& commands);
    /// Links the bookmark session's commands until a round changes nothing.
    void LinkPendingParents();
    /// The vCalendar document for the phone's store, with its time zone when asked.
    syncmodel::CByteStream CalendarDocument(syncmodel::CEntry& converted, std::int16_t dataType,
                                            const QString& tz, const QString& daylight,
                                            bool withTimeZone);
    /// The name, without "./", that a new record goes to the phone under: never longer than the
    /// phone's longest identifier, nor one that is taken; none when every such name is.
    std::optional<QString> NextLocalName();
    bool IsLocalNameTaken(const QString& name) const;
    bool WaitForPhoneAnswers();
    std::int32_t WriteIdentifierPairs(platform::IComponent* stream, std::int16_t dataType);
    /// One pair, unless the synchronizer was given it already in this run.
    void WriteIdentifierPair(syncmodel::CvStream& out, std::int16_t dataType, const QString& server,
                             const QString& client);
    std::int32_t WriteOutcome(platform::IComponent* stream, std::int16_t dataType,
                              std::int16_t action);
    /// A folder added here is known by the phone's identifier once the phone mapped it.
    void RenameAddedFolder(const QString& localId, const QString& phoneId);
    /// A record sent into a folder that was known by its local name then, and that the phone
    /// mapped only afterwards, names the folder by the phone's identifier from here on, as the
    /// session's hierarchies do.
    void TakeMappedParent(syncml::CEntryStatusObject& change);
    /// The PC side's record of a folder that the phone took, rebuilt from the hierarchies; null
    /// when no hierarchy holds it.
    std::unique_ptr<syncmodel::CEntry> FolderAnswer(const syncml::CEntryStatusObject& change,
                                                    const syncmodel::CEntry& kept);
    void AdjustSetup(syncmodel::CSynchSetup& setup);
    void LogSetupSnapshot();

    /// The run's settings, as the synchronizer handed them to `Init2`.
    platform::ComponentPtr<platform::IComponent> m_pMainSetup;
    CountedObject m_counted;
    CSMLController* m_pController = nullptr;
    CSynchTransportDriver* m_pTransport = nullptr;
    /// While a ClientOptionsHeld lives.
    std::optional<std::uint32_t> m_heldClientOptions;
    CSMLSyncSession* m_pSyncSession = nullptr;
    CSMLEngineSession* m_pEngineSession = nullptr;
    std::int32_t m_nEngineSession = -1;
    std::int16_t m_nReadKindDone = -1;
    std::int16_t m_nReadTypeDone = -1;
    syncmodel::CTimeZoneInfoHelper m_timeZones;
    std::unique_ptr<syncmodel::ISynchProgress3> m_pProgress;
    /// The phone's Map items given to the synchronizer in this run, as data type, server id and
    /// phone id: each goes once for each type, so that a pair that a phone sends again from an
    /// earlier session names no item that this one sent under the same name.
    QSet<QStringList> m_filedMapItems;
    /// What the phone has no place for in the record being converted.
    FieldsNotHeld m_notHeld;
    /// The run has named a phone that declares nothing.
    bool m_undeclaredNamed = false;
};

} // namespace duzezudaruzi
