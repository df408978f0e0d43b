#pragma once

// The notes engine: appointments, all-day events, anniversaries and to-dos of a calendar
// database, persons of a contacts database and mail of a mail database, reached through the
// notes runtime that CNotesHelper binds.

#include "sync/engines/notes/engine/enginetexts.h"
#include "sync/engines/notes/engine/folderinfo.h"
#include "sync/engines/notes/records/compositerecords.h"

#include "engineshell/synchappshell.h"

#include "notes/noteshelper.h"

#include "syncmodel/datetime/datetime.h"
#include "syncmodel/results.h"
#include "syncmodel/setup/notessetup.h"
#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/property.h"
#include "syncmodel/vobject/stream.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace syncmodel {
class CvRepeat;
}

namespace notesengine {

using namespace notes;
using syncmodel::CEntry;
using syncmodel::HRESULT;

using enum syncmodel::DataType;

/// The read passes.
enum Pass : std::int16_t {
    kSrc = 0,
    kIns = 1,
    kAmd = 2,
    kDel = 3,
    kShd = 4,
    kDtd = 5,
    kRei = 6,
    kUnd = 7,
};

/// The repeat classes of RunFlags2: a repeating document of a class set there goes out as
/// single instances.
enum RepeatClass : std::uint32_t {
    kCustomRepeat = 0x01,
    kComplexRepeat = 0x04,
    kExtendedRepeat = 0x08,
    kSimpleRepeat = 0x10,
    kRepeatClasses = 0x1D,
};

/// The six e-mail addresses of a person while one entry is written.
struct PersonSlots
{
    static constexpr int kCount = 6;
    bool loaded = false;
    QString texts[kCount];
};

/// The bytes of a buffer for a server's or a database file's name in Notes text.
inline constexpr WORD kNameSize = 769;

/// The three databases and the data types they serve.
enum Group { kCalendarGroup = 0, kContactsGroup = 1, kMailGroup = 2, kGroupCount = 3 };

struct DatabaseGroup
{
    bool wanted = false;
    bool open = false;
    DBHANDLE handle = NULLHANDLE;
};

/// The matching table and the other table of each data type, as the search callbacks take them.
struct IdTables
{
    std::array<DHANDLE, syncmodel::kPimDataTypeCount> matching{};
    std::array<DHANDLE, syncmodel::kPimDataTypeCount> other{};
};

class CSynchApp : public engineshell::CSynchAppShell
{
public:
    CSynchApp();
    ~CSynchApp() override;

    static CNotesHelper& helper() { return CNotesHelper::instance(); }
    static const NotesFunctions& api() { return helper().api(); }

    // Text and small routines (engine/utilities.cpp).
    QString LmbcsToString(const QByteArray& text) const;
    QByteArray StringToLmbcs(const QString& text) const;
    /// The Notes text of the first `length` characters in a zeroed buffer of `size` bytes, cut
    /// to leave its terminator; the Notes length.
    WORD StringToLmbcsBuffer(const QString& text, qsizetype length, char* buffer,
                             std::size_t size) const;
    QString TranslateToString(const QByteArray& text, WORD mode) const;
    int FillTimeZone(TIME& time);
    STATUS CopyTextList(NOTEHANDLE note, const char* target, const char* source);

    // The lifecycle's parts (engine/synchapp.cpp).
    void RegisterPasswordHook();
    void ReleasePasswordHook();
    void ReportNotesError(STATUS status, const QString& context);
    /// What Lotus Notes says of `status`.
    QString NotesErrorText(STATUS status);
    QString openFailureAdvice(STATUS status);
    void logNotWritten(const syncmodel::CEntry& entry, std::int16_t dataType, STATUS status);

    // Documents to entries (engine/notetoentry.cpp).
    int NoteToEntry(NOTEHANDLE note, CEntry& entry, std::int16_t dataType, bool skipContent,
                    bool reading, bool& sizeExceeded, bool& expand);
    int TimeToText(TIME& time, QString& out, bool zeroSeconds, bool zeroClock, bool gmt);
    int TextToTime(const QString& text, TIME& time, bool oneSecond, bool late, bool allDay);
    /// The text of an item, its lines separated by CR LF.
    int ReadItemText(NOTEHANDLE note, const char* name, QString& out);
    /// At most `capacity` - 1 characters of an item's text, zero characters made blanks.
    int GetItemText(NOTEHANDLE note, const char* name, QString& out, int capacity);
    /// As `GetItemText`, the zero characters kept.
    QString ItemValueText(NOTEHANDLE note, const char* name, int capacity);
    int ReadNameList(NOTEHANDLE note, const char* name, QString& out);
    int ReadTimeList(NOTEHANDLE note, const char* name, QStringList& list);
    static int TextListsDiffer(const QStringList& first, const QStringList& second);
    /// Moves the rule's day marks by the days between the shown and the stored first instance.
    int ShiftRepeatDays(syncmodel::CvRepeat& rule, NOTEHANDLE parent, const QStringList& shown,
                        const QStringList& stored);
    /// The title up to its first "|"; "($Inbox)" is "<Inbox>", "($Alarms)" and "($Trash)" none.
    static QString MapFolderName(const QString& title);
    int MailStatusToEntry(NOTEHANDLE note, CEntry& entry, std::int16_t dataType);

    // Entries to documents (engine/entrytonote.cpp, engine/entrytoperson.cpp,
    // engine/workingitems.cpp, engine/writing.cpp).
    int EntryToNote(std::int16_t dataType, CEntry& entry, NOTEHANDLE note, bool isNew,
                    std::uint32_t& outFlags);
    STATUS SetTextItem(NOTEHANDLE note, const char* name, const QString& text, WORD length);
    STATUS AppendTextItem(NOTEHANDLE note, WORD flags, const char* name, WORD type,
                          const QString& text, WORD length);
    STATUS WriteRichTextItem(NOTEHANDLE note, WORD flags, const char* name, const QString& text,
                             bool pieceLimit);
    int RemoveWorkingItems(std::int16_t dataType, NOTEHANDLE note, QString folder);
    int CopyAppointmentType(std::int16_t dataType, NOTEHANDLE note);
    /// The UNID of the note as 32 hexadecimal digits.
    QString UnidText(NOTEHANDLE note);
    /// The UNID that such a text spells; none for any other text, so that a malformed one
    /// names no document.
    static std::optional<UNID> UnidFromText(const QByteArray& text);

    // Repeat series (engine/repeats.cpp, engine/repeatfit.cpp).
    /// Whether a parent repeats on the days of the rule, for a series that starts at `start` and
    /// whose first occurrence is `first`.
    static bool HoldsRule(const syncmodel::CvRepeat& rule, const syncmodel::CDateTime& start,
                          const syncmodel::CDateTime& first, std::int16_t dataType);
    /// A repeating appointment or to-do whose instances its rule does not give, as the phone
    /// repeats it, or whose rule a SyncML phone does not repeat by, goes as its first instance,
    /// with `named` marked so that the run names it: an appointment's instances are its starts, a
    /// to-do's its due days.
    void keepRepeatsThatThePhoneHolds(NOTEHANDLE note, CEntry& entry, std::int16_t dataType,
                                      bool named);
    /// Names a series that goes into the database without its repeats.
    void logSeriesNotWritten(const CEntry& entry, std::int16_t dataType);
    /// Names a series without an end, of which the database keeps the first occurrences only.
    void logSeriesEnded(const CEntry& entry, std::int16_t dataType);
    /// Saves the parent of the note's new series and gives the note, which the caller saves,
    /// its instances: NOERROR, or why the parent was not saved, when the note must not be saved.
    STATUS WriteRepeatSeries(NOTEHANDLE note, std::int16_t dataType);
    /// Moves the time to the next instance; the first instance is never before the start.
    int NextRepeatDate(NOTEHANDLE note, TIME& time, const QString& entry, const QString& unit,
                       int interval);
    STATUS AppendStringItem(NOTEHANDLE note, WORD flags, const char* name, WORD type,
                            const QString& text);
    STATUS AppendTextListEntry(NOTEHANDLE note, const char* name, const QString& text);
    int RebuildInstanceDates(NOTEHANDLE note, std::int16_t dataType);
    HRESULT DeleteUnusedRepeatParent(std::int16_t dataType);

    /// The node of the synchronizer's settings that this engine serves for the data type.
    int engineNode(std::int16_t dataType) const;
    /// Whether the partnership's other side is a phone synchronised by SyncML, which repeats by
    /// its own rules alone; a phone synchronised otherwise keeps a rule that it cannot repeat by
    /// on its calendar item server.
    bool partnerRepeatsByPhoneRules(std::int16_t dataType) const;
    const IdTables& idTables() const { return m_tables; }
    bool firstSearch() const { return m_firstSearch; }

protected:
    void ClaimDataTypes(syncmodel::CSynchSetup& setup, int side) override;
    std::int32_t StartEngine() override;
    void EndEngine() override;
    std::int32_t OpenStore() override;
    std::int32_t CloseStore() override;
    std::int32_t CheckStore() override;
    std::int32_t ReadStore(platform::IComponent* stream, std::int16_t dataType, std::int16_t mode,
                           const QString& text) override;
    std::int32_t WriteStore(platform::IComponent* stream, std::int16_t dataType,
                            std::int16_t action, const QString& text) override;

private:
    syncmodel::CNotesSetup& notesSettings();
    DBHANDLE databaseOf(std::int16_t dataType) const;
    /// Whether the engine keeps entries of the type: those that it claims.
    bool carries(std::int16_t dataType) const;

    // engine/notetoentry.cpp
    /// `text`, the time on the PC's clock of `local`, or its moment in UTC where that clock
    /// passes the time twice and the moment is the second pass.
    QString exchangedTime(const TIME& local, const QString& text);
    /// A moment in UTC as a time, its fields on the PC's clock. 1 when it does not convert.
    int momentToTime(const syncmodel::CDateTime& moment, TIME& time, bool oneSecond);

    // engine/synchapp.cpp
    /// Logs, then shows, that the runtime did not start, with what its loader said.
    void reportNotStarted(STATUS status);
    std::int32_t openGroups();
    std::int32_t openGroup(Group group, std::int16_t dataType, std::uint32_t formFlags);
    void makeAttachmentFile();
    void removeAttachmentFile();
    /// Names the database whose documents of the data type could not be selected; the answer
    /// that fails the read.
    std::int32_t notSearched(std::int16_t dataType);
    void keepTimeZone();
    void destroyTables();

    // engine/notetoentry.cpp
    void appointmentToEntry(NOTEHANDLE note, CEntry& entry, std::int16_t dataType, bool& expand);
    void todoToEntry(NOTEHANDLE note, CEntry& entry, bool& expand);
    void personToEntry(NOTEHANDLE note, CEntry& entry);
    void addPhoto(NOTEHANDLE note, CEntry& entry);
    void repeatRule(NOTEHANDLE note, CEntry& entry, std::int16_t dataType, bool& expand);
    void addText(CEntry& entry, const QString& name, const QString& parameters,
                 const QString& value);
    void addItemText(CEntry& entry, NOTEHANDLE note, const char* item, const QString& name,
                     const QString& parameters = {});
    bool timeOf(NOTEHANDLE note, const char* item, TIME& time);
    static bool hasItem(NOTEHANDLE note, const char* name);
    void addConfidentiality(NOTEHANDLE note, CEntry& entry);
    QString dateOf(NOTEHANDLE note, const char* item);

    // engine/reading.cpp
    /// The timings' component name while function timings are logged; empty otherwise.
    QString timedComponent();
    std::int32_t readPass(syncmodel::CvStream& stream, std::int16_t dataType, std::int16_t pass);
    void selectType(platform::IComponent* stream, std::int16_t dataType, const QString& lastSync);
    void takeKnownInstances(platform::IComponent* stream, std::int16_t dataType);
    void startRun(std::int16_t dataType);
    void selectCalendar(std::int16_t dataType, const TIMEDATE& since);
    void selectContacts(const TIMEDATE& since);
    STATUS runSearch(DBHANDLE database, const QString& formula, const TIMEDATE* since,
                     NSFSEARCHPROC callback, void* parameter, WORD searchFlags = 0,
                     WORD noteClassMask = NOTE_CLASS_DOCUMENT);

    // engine/mailreading.cpp
    void selectMail(const TIMEDATE& since);
    void readFolder(CFolderInfo& folder, DHANDLE oldMatching, DHANDLE oldOther);
    /// The folder that holds the mail: the guess when there is one, else the mapped title of the
    /// first folder of the list that holds it, else the Inbox.
    QString folderOf(NOTEID id, const QString& guess) const;
    int mailToEntry(NOTEHANDLE note, CEntry& entry, bool skipContent, bool reading,
                    bool& sizeExceeded);
    AttachInfoArray collectShownFiles(NOTEHANDLE note, NOTEID id);
    void addAttachments(NOTEHANDLE note, CEntry& entry, NOTEID id, bool reading);
    /// Logs the language text `text` as a warning about the entry, titled with the engine's name,
    /// the entry's type and `detail`, or the entry's summary when `detail` is empty.
    void LogEntryWarning(int text, std::int16_t dataType, const CEntry& entry,
                         const QString& detail);
    /// Calls visit(item block, file) for each "$FILE" item of the note that names a file.
    template<typename Visit>
    void forEachFile(NOTEHANDLE note, Visit visit)
    {
        BLOCKID item{}, value{};
        WORD type = 0;
        DWORD length = 0;
        for (STATUS status = api().NSFItemInfo(note, "$FILE", 5, &item, &type, &value, &length);
             status == NOERROR;) {
            const FileObjectName file = readFileObject(value, length);
            if (!file.name.isEmpty())
                visit(item, file);
            const BLOCKID previous = item;
            status =
                api().NSFItemInfoNext(note, previous, "$FILE", 5, &item, &type, &value, &length);
        }
    }
    TIMEDATE changedSince(std::int16_t dataType, const QString& lastSync);
    void writeDocument(syncmodel::CvStream& stream, std::int16_t dataType, NOTEID id, WORD flags);
    void writeUnreadable(syncmodel::CvStream& stream, std::int16_t dataType, NOTEID id);
    void writeDeletedInstances(syncmodel::CvStream& stream, std::int16_t dataType);

    // engine/entrytonote.cpp
    void writeDefaults(std::int16_t dataType, NOTEHANDLE note, const QString& unid);
    void writeAppointmentProperty(std::int16_t dataType, NOTEHANDLE note,
                                  syncmodel::CvProperty& property, std::uint32_t& outFlags);
    void writeTaskProperty(NOTEHANDLE note, syncmodel::CvProperty& property,
                           std::uint32_t& outFlags);
    void writeTaskDate(NOTEHANDLE note, const QString& value, bool due);
    /// Whether the entry's start is the one that a phone gives a to-do that is only due, onto a
    /// task that has no start: the task keeps none. An alarm counts from a task's start, which
    /// it then needs.
    bool isPhonesOwnStart(NOTEHANDLE note, const syncmodel::CEntry& entry);
    /// A to-do's alarm counts from its start: one that has none starts on the day it is due,
    /// as a phone gives it, when it gets an alarm.
    void giveAStartToCountFrom(NOTEHANDLE note, const QString& alarm);
    /// The days of an EXDATE value, a list of local times.
    void takeExceptionDays(const QString& value);
    void writeDueState(NOTEHANDLE note, const char* startItem, bool withCompleted);
    /// Marks the to-do done, as its window shows one ticked done.
    void writeDoneState(NOTEHANDLE note);
    /// Whether the to-do is done in its state alone, with no time of completion, as a phone's
    /// to-do done with no date comes.
    bool isDoneByStateAlone(NOTEHANDLE note);
    /// Marks the to-do open again, as its window shows one that is not done.
    void writeOpenState(NOTEHANDLE note);
    /// A to-do with no time of completion is done by its state alone: a phone's to-do done with
    /// no date says so by its STATUS, and the to-do is done with no time, which its user never
    /// gave it and which a phone that keeps a done to-do's completion as its one date would get
    /// back as a due date. One done at a time keeps its own while the entry says that it is done.
    /// The entry opens either again where it says so, as a phone that keeps no time of completion
    /// gives a to-do that its user opened by its status alone; one of which the entry says neither
    /// stays as it is.
    void writeDoneStatus(NOTEHANDLE note, const syncmodel::CvData& data);
    void writeConfidentiality(NOTEHANDLE note, const QString& value);
    void writeAlarm(NOTEHANDLE note, const QString& value, const char* reference);
    void writeEventDays(NOTEHANDLE note);
    /// False when the text does not read as a date: nothing is written then.
    bool setTime(NOTEHANDLE note, const char* item, const QString& value, bool oneSecond, bool late,
                 bool allDay);

    // engine/entrytoperson.cpp
    void writePersonProperty(NOTEHANDLE note, syncmodel::CvProperty& property, bool isNew,
                             PersonSlots& mailSlots);
    void writeAddress(NOTEHANDLE note, const QString& value, int location);
    void writePhone(NOTEHANDLE note, syncmodel::CvProperty& property, int ordinal, int location);
    void writeMailSlot(NOTEHANDLE note, syncmodel::CvProperty& property, int ordinal, int location,
                       bool isNew, PersonSlots& mailSlots);
    void writePersonDate(NOTEHANDLE note, const char* item, const QString& value);
    void writePhoto(NOTEHANDLE note, const QString& value);
    void finishPerson(NOTEHANDLE note, bool isNew);
    void replaceItem(NOTEHANDLE note, const char* item, WORD flags, const QString& text);
    /// As `replaceItem`, but an item that holds the text already stays as its user left it, its
    /// flags too.
    void replaceChangedItem(NOTEHANDLE note, const char* item, WORD flags, const QString& text);
    void writeComponents(NOTEHANDLE note, const QString& value, int count,
                         std::initializer_list<std::pair<int, const char*>> items, bool replaced,
                         bool lines);
    /// Whether a component of `value` that `writeComponents` would write into an item differs
    /// from what the item holds.
    bool changesComponents(NOTEHANDLE note, const QString& value, int count,
                           std::initializer_list<std::pair<int, const char*>> items);

    // engine/entrytomail.cpp
    struct MailWrite
    {
        bool enterMode = false;
        bool dateSeen = false;
        TIME date{};
        bool attachmentsCollected = false;
    };
    void writeMailDefaults(NOTEHANDLE note);
    void writeMailProperty(NOTEHANDLE note, syncmodel::CvProperty& property, MailWrite& mail);
    void writeMailFolder(NOTEHANDLE note, const QString& value, MailWrite& mail);
    void writeRecipients(NOTEHANDLE note, const char* item, const QString& value);
    void writeAttachment(NOTEHANDLE note, const syncmodel::CvProperty& property, MailWrite& mail);
    void copyRecipients(NOTEHANDLE note, bool toEnterItems, bool removeSource);
    void finishMail(NOTEHANDLE note, bool isNew, MailWrite& mail);
    /// Files a saved mail into its folder and keeps its read mark.
    void fileMail(NOTEHANDLE note);

    // engine/pendingfiling.cpp
    /// Marks a mail from the phone, before it is saved, with the folder and the unread mark that
    /// it is to have; whether it has any to have.
    bool marksPendingFiling(std::int16_t dataType, std::int16_t action, NOTEID id, NOTEHANDLE note);
    /// Takes the marks off a filed mail once the unread table that holds it is written.
    void endPendingFiling(NOTEHANDLE note);
    bool writeUnreadTable(DBHANDLE mail, DHANDLE first, DHANDLE current);
    /// Files the mail that a cut run left marked, at Open.
    void fileLeftPending();
    void fileLeftPending(DBHANDLE mail, NOTEID id);
    bool takeFoldersAndUnreadTable(DBHANDLE mail);
    void dropFoldersAndUnreadTable();

    // engine/mailsending.cpp
    /// Marks a mail to send, before it is saved: the mark stays until the mail has gone, and
    /// holds when the mail was put into the outbox.
    void markToSend(NOTEHANDLE note);
    /// Whether the mail waits to be sent, and so stands in the outbox, not among the drafts;
    /// `since` is when it was put there.
    bool waitsToBeSent(NOTEHANDLE note, TIME& since);
    /// Finds the mail that a run cut short left marked to send.
    void takeLeftMarked();
    /// Adds the mail that a cut run left to the mail to send, except the mail that this run
    /// wrote again, whose mark it takes off.
    void joinLeftMarked();
    /// What tells one mail to send from another: its subject, recipients and text.
    QString sendingKey(NOTEID id);
    void unmark(NOTEID id);
    /// Sends the mail that the phone wrote. kSynchAppDone when every mail went; otherwise
    /// the failure, named in the log: the mail that was not sent stays in the mail database.
    std::int32_t sendMail();
    /// Posts each mail to send into the open mail box `box` at `where`, and tells how many went
    /// in `sentText`.
    std::int32_t postThrough(DBHANDLE box, const QString& where, EngineText sentText);
    /// Posts one mail: NOERROR when it is in the mail box, the mail box's refusal otherwise;
    /// none when the mail cannot be opened.
    std::optional<STATUS> post(DBHANDLE box, NOTEID id);
    /// Whether the mail went before: it has a posted date, or the mail box holds its copy.
    bool hasGone(DBHANDLE box, NOTEHANDLE note);
    /// A copy of the mail with its recipients, posted `now`, saved into the mail box.
    STATUS copyIntoMailBox(DBHANDLE box, NOTEHANDLE note, const TIMEDATE& now);
    /// The text list "Recipients" of every address the mail goes to.
    void addRecipients(NOTEHANDLE note);
    /// Saves the mail without its mark, posted at `posted` when it is given and has no date.
    STATUS unmark(NOTEHANDLE note, const TIMEDATE* posted);
    /// Takes the mark off every mail to send, which waits in the mail database unsent.
    void unmarkAll();
    /// Logs that mail was not sent (`count` of it, when it is given) and why.
    std::int32_t mailNotSent(EngineText text, const QString& box, const QString& count,
                             STATUS status);

    // engine/writing.cpp
    WORD openFlags(std::int16_t dataType) const;
    /// kSynchAppDone when written; STG_E_MEDIUMFULL when the disk is full, which ends the
    /// run's writes; else kSynchAppNotServed for this entry alone.
    std::int32_t writeRecord(CEntry& entry, std::int16_t dataType, std::int16_t action);
    STATUS writeSteps(CEntry& entry, std::int16_t dataType, std::int16_t action, NOTEHANDLE& note,
                      NOTEID id, bool instance);
    STATUS deleteSteps(CEntry& entry, std::int16_t dataType, NOTEHANDLE& note, NOTEID id,
                       bool instance);
    /// Gives the note, before its save, its new series or the instances of the one it has.
    STATUS writeSeries(NOTEHANDLE note, std::int16_t dataType);
    /// Puts the saved entry into the alarm view, or takes it out; false when that failed.
    bool fileAlarm(NOTEHANDLE note);

    // engine/pendingcalendar.cpp
    /// Marks a parent, before its save, as one whose entry is being written.
    void markSeriesPending(NOTEHANDLE parent, std::int16_t dataType);
    /// Marks the saved parent of that universal id so; whether it was saved marked.
    bool markSeriesPending(const QByteArray& parentUnid, std::int16_t dataType);
    /// How many entries refer to the parent; none when the search failed.
    std::optional<DWORD> referrersOf(const QByteArray& parentUnid, std::int16_t dataType);
    /// Deletes the parent when nothing refers to it, and takes its mark off otherwise.
    HRESULT settleSeries(const QByteArray& parentUnid, std::int16_t dataType);
    /// Settles the parent that this write made, once its entry is saved or failed to be.
    void settleWrittenSeries(std::int16_t dataType);
    /// Marks an entry, before its save, as one whose alarm is still to be filed.
    void markAlarmToFile(NOTEHANDLE note);
    /// Files the saved entry's alarm, then takes its mark off.
    void endAlarmFiling(NOTEHANDLE note);
    /// Settles the parents and files the alarms that a cut run left marked, at Open.
    void finishLeftCalendarWrites();
    void settleLeftSeries(DBHANDLE calendar, NOTEID id);
    std::vector<NOTEID> idsMatching(DBHANDLE database, const QString& formula);

    // engine/repeats.cpp
    struct InstanceLimits
    {
        int limit = 250;
        bool unlimited = true;
        TIMEDATE end{};
    };
    /// One instance that an adjust entry steps to: its start and its end (for a to-do its due
    /// time and its start).
    struct Instance
    {
        TIME start{};
        TIME end{};
    };
    /// The instances that the rule steps to. `starts` and `ends` leave out the days of the
    /// exceptions; `everyStart` holds them too, so that a reader can tell them again.
    struct Instances
    {
        std::vector<TIMEDATE> starts;
        std::vector<TIMEDATE> ends;
        std::vector<TIMEDATE> everyStart;
        TIMEDATE last{};
    };
    /// The repeat parent: a copy of the note under a new identity, which `oid` gets. Null when
    /// the note cannot be copied.
    NOTEHANDLE createRepeatParent(NOTEHANDLE note, ORIGINATORID& oid);
    /// Takes the single note's items off both documents and marks them as parent and instance.
    void markRepeatPair(NOTEHANDLE note, NOTEHANDLE parent, bool task);
    /// The rule's interval, unit and adjust entries on the parent; the unit is the answer.
    QString writeRepeatRule(NOTEHANDLE parent, const syncmodel::CvRepeat& rule,
                            std::int16_t dataType);
    /// Until when, or how many times, the parent repeats; and so where the instances end.
    InstanceLimits writeRepeatRange(NOTEHANDLE parent, const syncmodel::CvRepeat& rule,
                                    const QString& unit);
    void linkInstanceToParent(NOTEHANDLE note, NOTEHANDLE parent, const ORIGINATORID& oid);
    /// The length of one instance: from start to due for a to-do, else from start to end.
    std::int32_t instanceDuration(NOTEHANDLE parent, bool task);
    Instances stepInstances(NOTEHANDLE parent, const TIMEDATE& base, const InstanceLimits& limits,
                            std::int32_t duration, bool task);
    /// Up to `perEntry` instances of one adjust entry from the base time, appended to `stepped`.
    void stepEntry(NOTEHANDLE parent, const TIMEDATE& base, const QString& entry,
                   const QString& unit, int interval, int perEntry, const InstanceLimits& limits,
                   std::int32_t duration, std::vector<Instance>& stepped);
    void writeInstances(NOTEHANDLE note, NOTEHANDLE parent, const Instances& instances, bool task);
    /// Whether the local day of `time` is one of the exceptions that the entry's EXDATE named.
    bool isExceptionDay(const TIME& time);
    void stepRepeatDate(NOTEHANDLE note, TIME& time, const QString& entry, const QString& unit,
                        int interval);
    /// Moves a local time to the first of the month `months` later, on the local calendar.
    void stepMonthsLocally(TIME& time, int months);
    /// The local days of a time list, each at 00:00.
    QStringList listedDays(NOTEHANDLE note, const char* name);
    /// The latest time of a time list, as an entry's local time; empty without one.
    QString lastListedTime(NOTEHANDLE note, const char* name);
    /// The instances that the parent's rule gave and the instance document no longer lists, each
    /// its day followed by `clock`, the time of day of the instances ("T093000").
    QStringList exceptionTimes(NOTEHANDLE note, NOTEHANDLE parent, const QString& clock);
    void makeLocal(TIME& time);
    void makeGm(TIME& time);

    // engine/utilities.cpp
    /// The name of the file that a "$FILE" value describes, and its size.
    struct FileObjectName
    {
        QByteArray name;
        DWORD size = 0;
    };
    FileObjectName readFileObject(BLOCKID value, DWORD length) const;
    QByteArray fileObjectName(BLOCKID value, DWORD length) const
    {
        return readFileObject(value, length).name;
    }

    bool m_modified = false;
    bool m_repeatNeeded = false;
    QString m_recurrence;
    /// The days, "yyyyMMdd", that the entry's EXDATE leaves out of its series.
    QStringList m_exceptionDays;
    bool m_alarmWritten = false;
    bool m_send = false;
    /// When the mail to send was put into the phone's outbox: its date, or the time of its
    /// write when it has none.
    TIMEDATE m_putIntoOutbox{};
    bool m_readMark = false;
    bool m_unreadMark = false;
    bool m_firstOccurrence = false;

    syncmodel::CNotesSetup* m_notesSettings = nullptr;
    bool m_notesAvailable = false;
    std::array<DatabaseGroup, kGroupCount> m_groups{};
    DHANDLE m_mailToSend = NULLHANDLE;
    /// The mail that a cut run left marked to send, found at Open.
    DHANDLE m_leftMarked = NULLHANDLE;
    DHANDLE m_firstUnread = NULLHANDLE;
    DHANDLE m_currentUnread = NULLHANDLE;
    bool m_unreadChanged = false;
    /// The file through which attachments pass between the engine and Notes, made at Open and
    /// removed at Close with the folder of its own that holds it.
    QString m_attachmentPath;
    QString m_attachmentFolder;
    QString m_userName;
    bool m_settingsChanged = false;
    std::int32_t m_timeZone = 0;
    std::int32_t m_daylight = 0;
    bool m_timeZoneChanged = false;
    bool m_timeZoneKnown = false;
    std::int16_t m_readingStarted = syncmodel::kPimDataTypeCount;
    IdTables m_tables;
    std::array<QStringList, 4> m_delivered;
    /// The instance UIDs that the synchronizer knows, by the note id before their blank, so that
    /// each document finds its own without a walk over all of them.
    std::array<std::map<QString, QStringList>, 4> m_knownInstances;
    std::array<STATUS, syncmodel::kPimDataTypeCount> m_selectionStatus{};
    bool m_firstSearch = false;
    std::int16_t m_notesMajor = 0;
    std::int16_t m_notesMinor = 0;
    /// The ApptUNID of the document last written or deleted.
    QByteArray m_writeScratch;
    /// The universal id of the parent that the series being written has saved, marked.
    QByteArray m_pendingParent;
    QString m_mailFolder;
    FolderInfoArray m_folders;
    AttachInfoArray m_attachments;
    DHANDLE m_drafts = NULLHANDLE;
    DHANDLE m_sent = NULLHANDLE;
};

/// Whether ShadowTime of node 0 is empty for each data type: a first synchronisation, in which
/// documents that no longer match are not collected. Module-wide, as the search callbacks read it.
extern std::array<bool, syncmodel::kPimDataTypeCount> g_firstShadow;

/// The value for a Notes text item in line mode: every CR LF becomes the Notes line separator,
/// a zero character.
QString InLineMode(QString text);
/// The value for a Notes text item in space mode: every CR LF becomes a blank.
QString InSpaceMode(QString text);

} // namespace notesengine
