#pragma once

// The phone engine: the phone's calendar entries, contacts, to-dos and notes, read and written
// through the phone's own servers and handed to the synchronizer as vCalendar 1.0, vCard 2.1 and
// vNote entries. Contacts are keyed by engine ids that the identity map of the phone limits
// keeps stable between runs, the other classes by the phone's record ids.

#include "sync/engines/phone/records/calentryinfo.h"
#include "sync/engines/phone/records/entryinfo.h"

#include "engineshell/synchappshell.h"

#include "syncmodel/setup/kavrelsetup.h"
#include "syncmodel/vobject/stream.h"

#include "phone/api/phoneservers.h"

#include "platform/component.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace phoneengine {

using syncmodel::HRESULT;

/// The display name of the engine among the supported applications.
inline constexpr int kDescriptionString = 199;
/// Appointments, events, anniversaries, to-dos, contacts and notes.
inline constexpr std::uint32_t kClaimedTypes = 0x9F;

// The last engine errors of the to-do and note servers.
inline constexpr std::int32_t kEngineAddFailed = 61459;
inline constexpr std::int32_t kEngineCallFailed = 65535;

/// The engine's data classes, in the order in which the synchronizer reads them.
enum DataClass : int { kCalendarClass = 0, kToDoClass = 1, kContactClass = 2, kNoteClass = 3 };

/// A span between two dates, which is valid only when every date that made it was.
struct DateSpan
{
    std::int64_t seconds = 0;
    bool valid = true;
};

using DateSpanFunction =
    std::function<DateSpan(const QString& start, const QString& bound, const QString& rule)>;

/// A write-loss flag of a conversion for the phone and the text that names its loss.
struct LossText
{
    std::uint16_t flag;
    int stringId;
};

class CSynchApp : public engineshell::CSynchAppShell
{
public:
    CSynchApp();
    ~CSynchApp() override;

    syncmodel::CKavrelSetup& phoneLimits();

    // Notes (notes/).

    /// Fills the entry from the phone note; `*id` -1 leaves its UID as it is. 1 when the entry
    /// has no property, else 0.
    HRESULT ReadNoteRecord(std::int32_t attribute, phone::IPhoneNote* note, CEntry* entry,
                           const std::int32_t* id);
    /// Merges the entry into the phone note: 1 when it has neither subject nor body, else the
    /// phone's answer to the new text; E_FAIL without a note.
    /// `*cut`, when given, tells whether the phone's text holds only the start of the note's.
    HRESULT WriteNoteRecord(std::int32_t attribute, CEntry* entry, phone::IPhoneNote* note,
                            bool* cut = nullptr);

    // To-dos (todos/).

    /// Fills the entry from the phone to-do, through its full interface or else its basic one;
    /// `*id` -1 asks the phone for it. 1 when the entry has no property, else 0. A field whose
    /// read fails is left out and sets `*incomplete`, as for a calendar entry.
    HRESULT ReadTodoRecord(std::int32_t attribute, platform::IComponent* todo, CEntry* entry,
                           std::int32_t* id, bool* incomplete);
    /// Writes the entry into the phone to-do, through its full interface or else its basic one:
    /// the first failure of the calls that count, else 0; E_FAIL without a to-do or either
    /// interface. `*adjustment` gets the write-loss flags (todos/todolosses.h) of what the phone
    /// did not keep as the entry has it.
    HRESULT WriteTodoRecord(std::int32_t attribute, CEntry* entry, platform::IComponent* todo,
                            std::uint16_t* adjustment);

    // Calendar (calendar/).

    /// Fills the entry from a calendar server entry; an `*id` with the top bit set is read from
    /// the phone. `*repeat` gets the phone's repeat code. 1 when the entry has no property. A
    /// field whose read fails is left out and sets `*incomplete`: the entry then holds what could
    /// be read, and only the caller knows whether to keep it as it was or to fail.
    HRESULT ReadCalendarRecord(std::uint32_t entryType, phone::IPhoneCalendarEntry* phoneEntry,
                               CEntry* entry, std::uint32_t* id, std::int32_t* repeat,
                               bool* incomplete);
    /// Fills the entry from a calendar item server entry, with its repeat value and count; a
    /// field whose read fails as for `ReadCalendarRecord`. A repeat that the item cannot give
    /// and a birthday's unknown year are no failed reads.
    HRESULT ReadCalendarItem(std::uint32_t entryType, phone::IPhoneCalendarItem* item,
                             CEntry* entry, const std::uint32_t* id, std::int32_t* repeat,
                             std::int32_t* count, bool* incomplete);
    /// Writes the entry into a calendar server entry: the first call that did not answer 0, or
    /// E_FAIL without an entry. `*flags` gains 1 (alarm moved), 2 (repeat not kept) and 4
    /// (exception dates).
    HRESULT WriteCalendarRecord(std::uint32_t entryType, CEntry* entry,
                                phone::IPhoneCalendarEntry* phoneEntry, bool isNew,
                                std::uint16_t* flags);
    HRESULT WriteCalendarItem(std::uint32_t entryType, CEntry* entry,
                              phone::IPhoneCalendarItem* item, std::uint16_t* flags);
    /// Gives a meeting or call read from the calendar item server the alarm that the calendar
    /// server holds for the same entry when it rings after the start: the item server counts an
    /// alarm back from the start and shows such a one at the start.
    static void KeepAlarmAfterStart(std::uint32_t entryType, phone::IPhoneCalendarEntry& phoneEntry,
                                    CEntry& entry);
    /// Whether the calendar item server serves the entry type.
    bool UsesCalendarItemServer(std::uint32_t entryType) const;
    /// Whether the phone keeps a place of a memo that the calendar server serves: its calendar
    /// item server holds it apart from the text, for the same entry.
    bool KeepsMemoPlace(std::uint32_t entryType);
    /// Adds the place that the calendar item server holds for the memo of `id`, if any.
    HRESULT ReadMemoPlace(std::uint32_t id, CEntry& entry);
    /// Gives the memo of `id` the record's LOCATION, when it has one, on the calendar item
    /// server, cut to the phone's length of a place; a cut sets the text flag of `*flags`.
    HRESULT WriteMemoPlace(std::uint32_t id, const CEntry& record, std::uint16_t* flags);

    // Contacts (contacts/).

    /// Fills the entry from the phone contact; `*checksum` gets the entry's checksum right after
    /// its name. A negative phone result, else 1 when the entry has no property, else 0. A field
    /// other than the name and address whose read fails sets `*incomplete` and is left out, so
    /// that the caller can keep the contact as it was; without `incomplete` it fails the read.
    HRESULT ReadContactRecord(phone::IPhoneContact* contact, CEntry* entry, std::uint32_t* checksum,
                              bool* incomplete = nullptr);
    /// Writes the entry into the phone contact within the phone's limits: 0, 1 when nothing
    /// worth keeping is left, or the phone's failure. `*modified` when the contact changed,
    /// `*dropped` when some of the entry could not be stored; `droppedFields`, when given, gets
    /// the name of the property of each value that the phone has no place for.
    HRESULT WriteContactRecord(CEntry* entry, phone::IPhoneContact* contact, bool isNew,
                               bool* modified, bool* dropped, QStringList* droppedFields = nullptr);

    /// The span that moves a start before `bound` onto or near it, following the repeat rule.
    DateSpan GetWindowShift(const QString& start, const QString& bound, const QString& rule) const;

    /// How long the engine waits between two attempts of a phone call; tests make it 0.
    static void SetAttemptWait(int milliseconds);
    /// What makes the phone's servers by their class ids: the component layer, unless a test
    /// gives phone objects of its own. A null maker restores the component layer.
    using ServerMaker =
        std::function<platform::ComponentPtr<platform::IComponent>(const platform::Guid& classId)>;
    static void SetServerMaker(ServerMaker maker);

    std::int32_t lastPhoneStatus() const { return m_lLastPhoneStatus; }
    std::int32_t lastEngineError() const { return m_lLastEngineError; }

protected:
    void ClaimDataTypes(syncmodel::CSynchSetup& setup, int side) override;
    void TakeEngineSettings() override;
    void EndEngine() override;
    std::int32_t OpenStore() override;
    std::int32_t CloseStore() override;
    std::int32_t CheckStore() override;
    std::int32_t ReadStore(platform::IComponent* stream, std::int16_t dataType, std::int16_t mode,
                           const QString& text) override;
    std::int32_t WriteStore(platform::IComponent* stream, std::int16_t dataType,
                            std::int16_t action, const QString& text) override;

private:
    friend class ContactWrite;

    /// Where each kind of field lies in the phone contact being converted; 0 for none.
    struct ContactFieldMap
    {
        std::int32_t fields = 0;
        std::int32_t names = 0;
        std::int32_t name = 0;
        std::int32_t reading = 0;
        std::int32_t texts = 0;
        std::int32_t address = 0;
        std::int32_t email = 0;
        std::int32_t note = 0;
        std::int32_t web = 0;
        std::int32_t numbers = 0;
        std::int32_t general[5] = {};
        std::int32_t work[2] = {};
        std::int32_t fax = 0;
        std::int32_t home[2] = {};
        std::int32_t mobile = 0;
        std::int32_t homeMobile = 0;
        std::int32_t car = 0;
    };

    /// The state of one data class's record list.
    struct ListState
    {
        bool loaded = false;
        /// The data type of the class's first read; 8 for none yet.
        std::int16_t firstType = 8;
    };

    // Messages (engine/messages.cpp).
    std::int16_t ShowPhoneMessage(const QString& text);
    void LogPhoneMessage(int stringId, const QString& text, std::int16_t dataType,
                         const CEntry* record, const QString& extra = {});
    /// Logs for the record the texts of the flags of `losses` that a write raised, a line each.
    void LogWriteLosses(std::uint16_t losses, std::span<const LossText> texts,
                        std::int16_t dataType, const CEntry& record);
    /// Logs the PC's change or deletion of one occurrence of a series that the phone keeps
    /// whole, which stays on the PC: `shown` is the occurrence as the PC keeps it.
    void LogOccurrenceKept(const QString& shown, std::int16_t dataType);
    /// The user's text for the last phone status (calendar and contacts).
    QString PhoneStatusText(int stringId) const;
    /// The user's text for the last engine error (to-dos and notes).
    QString EngineErrorText(int stringId) const;
    /// Shows and logs a failed read of a class.
    void ReportReadFailure(const QString& text);

    // Phone calls (engine/phonecalls.cpp).
    HRESULT NoteFailed(phone::Code code, bool adding);
    HRESULT TodoFailed(phone::Code code, bool adding);
    /// Waits the time between two attempts of a phone call.
    static void WaitBeforeAttempt();

    // The contact field map (contacts/contactfieldmap.cpp).
    void ClearContactFieldMap();
    HRESULT BuildContactFieldMap(phone::IPhoneContact* contact);
    void MoveGeneralNumber(std::int32_t& general);
    /// After the field of `slot` was deleted on the phone.
    void ForgetContactField(std::int32_t& slot, std::int32_t* count);
    /// Every stored index of the map.
    std::vector<std::int32_t*> ContactFieldSlots();

    // Lists (exchange/listreaders.cpp, exchange/contactlist.cpp).
    HRESULT ReadContactList(bool progress);
    HRESULT ReadCalendarList(bool progress);
    /// The calendar item server, opened when the settings did not: whether there is one.
    bool OpenCalendarItemServer();
    /// Whether an entry of the calendar server repeats by a rule that none of its codes names,
    /// such as one that ends; the calendar item server, which keeps the rule's count, is then
    /// asked for it where the phone has one.
    bool RepeatsBeyondCalendarCodes(phone::IPhoneCalendarEntry& entry);
    /// Whether the calendar item server holds the meeting with an end of its own, which the
    /// calendar server, whose meetings last half an hour, cannot show: one written there for
    /// the end of its series, and kept so where the rule was not.
    bool EndsBeyondServerMeeting(std::uint32_t entryType, std::uint32_t id);
    /// Whether the record's repeat ends, or the listed entry's did, so that only the calendar
    /// item server can write it, and there is one.
    bool WritesEndOnItemServer(const CEntry& record, std::uint32_t entryType,
                               const CalEntryInfo* listed);
    /// A failed calendar call: the calendar server's status, else 7935 (7684 for an add).
    HRESULT CalendarFailed(HRESULT code, bool byCalendarServer, bool adding);
    /// A failed call of the contact server, with the status that the server gives.
    HRESULT ContactFailed(HRESULT code);
    /// Raises the next contact id above `id`.
    void RaiseNextContactId(std::uint32_t id);
    /// The next engine id, never 0.
    std::uint32_t NewContactId();
    /// The first stored id, from `start` on, of a contact with the checksum; it is then taken
    /// and `start` passes it where it stood there. 0 when there is none.
    std::uint32_t TakeStoredIdByChecksum(std::uint32_t checksum, std::size_t& start);
    /// The stored id itself, when no contact has taken it yet; else 0.
    std::uint32_t TakeStoredId(std::uint32_t id);
    /// Gives each listed contact its engine id from the stored identities or a new one.
    void GiveContactIds();
    void SaveIdentityMap();
    /// The contact list as the stored identity map gives it, without records.
    void RefillContactsFromMap();
    HRESULT ReadNoteList(bool progress);
    HRESULT ReadToDoList(bool progress);
    void StartListProgress(int stringId, std::size_t count);
    bool Cancelled();

    // The record exchange (exchange/).
    bool IsLastClass(DataClass dataClass) const;
    std::int32_t ReadNotes(syncmodel::CvStream& stream);
    std::int32_t ReadToDos(syncmodel::CvStream& stream);
    std::int32_t ReadContacts(syncmodel::CvStream& stream);
    std::int32_t ReadCalendar(syncmodel::CvStream& stream, std::int16_t dataType);
    /// Fails the read of an expanded data type at an entry that the phone did not give whole,
    /// naming the entry.
    std::int32_t FailIncompleteCalendar(const CalEntryInfo& info);
    /// Writes the occurrences of a repeating entry between `start` and `end` into the read's
    /// stream, each an entry of its own, the first with the warning that names the series.
    void WriteOccurrences(syncmodel::CvStream& stream, const CalEntryInfo& info,
                          const QString& start, const QString& end);
    /// Writes the entry into the read's stream, with the warning of a repeat that the phone
    /// could not give, where it has one.
    void WriteCalendarEntry(syncmodel::CvStream& stream, const CalEntryInfo& info);
    /// Logs a series whose repeat the phone does not give to the PC and whose start lies before
    /// the calendar window: the PC could have only that start, which the window leaves out, so
    /// the series reaches the PC in no form.
    void NameSeriesBeforeWindow(const CalEntryInfo& info, const QString& windowStart);
    std::int32_t WriteCalendar(syncmodel::CvStream& stream, CEntry& record, std::int16_t dataType,
                               std::int16_t action);
    /// What the phone keeps of a calendar entry that was written.
    struct KeptCalendarEntry
    {
        std::unique_ptr<CEntry> entry;
        std::uint32_t id = 0;
        std::uint16_t flags = 0; ///< what the write had to leave out
        std::int32_t calendarRepeat = 0;
        std::int32_t itemRepeat = 0;
        std::int32_t count = 0;
        /// A field of what the phone kept could not be read back.
        bool incomplete = false;
        /// The phone repeats the entry by a rule that the read could not give.
        bool repeatUnread = false;
    };
    /// An entry of the calendar server as the calendar list holds it: through the calendar item
    /// server where the entry's type is written there, or where it repeats beyond the calendar
    /// server's codes or ends otherwise than its meetings and the phone has one. `read` comes with
    /// the entry's id and an empty entry to fill; S_FALSE for an entry without anything to read, or
    /// the failure to fetch it.
    HRESULT ReadCalendarServerEntry(std::uint32_t entryType, phone::IPhoneCalendarEntry& phoneEntry,
                                    KeptCalendarEntry& read);
    /// Names as a warning each reminder of the phone, which only its calendar item server holds,
    /// where the partnership's phone setting "Use Reminders" is off, so that they stay on the
    /// phone: a partnership that carries appointments would else leave them without a word.
    void NameRemindersLeft();
    std::unique_ptr<CalEntryInfo> ListedCalendarEntry(std::uint32_t entryType,
                                                      KeptCalendarEntry read);
    /// The call of a calendar write that failed, and whether it was the one that adds.
    struct CalendarCallFailure
    {
        HRESULT code = syncmodel::S_OK;
        bool adding = false;
    };
    /// Writes the record into the phone's entry `id`, or into a new one, through the calendar
    /// item server or the calendar server, and reads back what the phone kept.
    CalendarCallFailure StoreCalendarItem(CEntry& record, std::uint32_t entryType, bool adding,
                                          std::int32_t id, KeptCalendarEntry& kept);
    CalendarCallFailure StoreCalendarEntry(CEntry& record, std::uint32_t entryType, bool adding,
                                           std::int32_t id, KeptCalendarEntry& kept);
    /// Removes the entry from both servers; one that the item server no longer has is gone.
    HRESULT RemoveCalendarEntry(std::int32_t id);
    std::int32_t WriteContact(syncmodel::CvStream& stream, CEntry& record, std::int16_t action);
    std::int32_t FailContactWrite(CEntry& record, HRESULT code);
    std::int32_t WriteNote(syncmodel::CvStream& stream, CEntry& record, std::int16_t action);
    std::int32_t WriteToDo(syncmodel::CvStream& stream, CEntry& record, std::int16_t action);
    /// The end of a write that left no record: the stop rule of the class.
    std::int32_t EndWithoutRecord(DataClass dataClass, HRESULT failure);
    /// The list's reload rule: false when the class's list is to be read again.
    void ApplyReloadRule(ListState& list, std::int16_t dataType);
    void ReplyWith(syncmodel::CvStream& stream, std::int16_t dataType, const CEntry& record);

    std::int32_t m_lLastPhoneStatus = 0;
    std::int32_t m_lLastEngineError = 0;
    QString m_strErrorDescription;

    platform::ComponentPtr<phone::IPhoneCalendarItemServer> m_pCalendarItemServer;
    platform::ComponentPtr<phone::IPhoneCalendarServer> m_pCalendarServer;
    platform::ComponentPtr<phone::IPhoneContactServer> m_pContactServer;
    platform::ComponentPtr<phone::IPhoneToDoServer> m_pTodoServer;
    platform::ComponentPtr<phone::IPhoneNoteServer> m_pNoteServer;

    bool m_bCalendarEnabled = false;
    bool m_bContactsEnabled = false;
    bool m_bTodoEnabled = false;
    bool m_bNotesEnabled = false;

    ListState m_calendarList;
    ListState m_contactList;
    ListState m_todoList;
    ListState m_noteList;
    std::unique_ptr<CalEntryInfoArray> m_pCalEntries;
    std::unique_ptr<ConEntryInfoArray> m_pContactEntries;
    std::unique_ptr<ConEntryInfoArray> m_pStoredIdentities;
    /// Used modulo 2^28.
    std::uint32_t m_dwNextContactId = 1;
    ContactFieldMap m_fieldMap;
    std::unique_ptr<TodoEntryInfoArray> m_pTodoEntries;
    std::unique_ptr<NoteEntryInfoArray> m_pNoteEntries;
};

} // namespace phoneengine
