#pragma once

// The Outlook engine: contacts, calendar items, tasks, notes and mail of the folders that the
// engine settings name in one messaging profile, reached through CMapiHelper.

#include "sync/engines/outlook/calendar/calendarcontext.h"
#include "sync/engines/outlook/contacts/contactmapping.h"
#include "sync/engines/outlook/email/emailmapping.h"
#include "sync/engines/outlook/notes/notemapping.h"
#include "sync/engines/outlook/properties/calendarpropertyset.h"
#include "sync/engines/outlook/tasks/taskmapping.h"

#include "engineshell/synchappshell.h"

#include "mapi/helper/mapihelper.h"
#include "mapi/helper/mapiuid.h"

#include "syncmodel/datetime/timezoneinfo.h"
#include "syncmodel/setup/outlook2setup.h"
#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/stream.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace outlookengine {

using mapi::CByteStreamPtrArray;
using mapi::CMapiUIDPtrArray;
using mapi::HRESULT;

using enum syncmodel::DataType;

/// The read passes that the engine serves.
enum Pass : std::int16_t {
    kSrc = 0,
    kAmd = 2,
    kUnd = 7,
};

/// The four mail folders, in the order they are read.
enum MailFolder : int { kInbox = 0, kOutbox, kDrafts, kSentItems, kMailFolderCount };

/// An item that the synchronizer is told of as one that could not be read: its UID text and,
/// where the engine can tell, what it is.
struct UnreadableItem
{
    QString uid;
    QString description;
};

/// The changed and unchanged items of one calendar type, and those of its items whose class
/// could not be read, which its changes name.
struct CalendarLists
{
    std::unique_ptr<CMapiUIDPtrArray> changed;
    std::unique_ptr<CMapiUIDPtrArray> unchanged;
    std::vector<UnreadableItem> unreadable;
};

/// A calendar item whose class could not be read, so that it belongs to no calendar type yet.
struct UnclassifiedItem
{
    QByteArray id;
    UnreadableItem named;
};

/// The changed and unchanged items of a task, contact or note folder, or of one mail folder
/// with its messages now read and now unread.
struct EntryLists
{
    std::unique_ptr<CByteStreamPtrArray> changed;
    std::unique_ptr<CByteStreamPtrArray> unchanged;
    std::unique_ptr<CByteStreamPtrArray> read;
    std::unique_ptr<CByteStreamPtrArray> unread;
};

class CSynchApp : public engineshell::CSynchAppShell
{
public:
    CSynchApp();
    ~CSynchApp() override;

    /// The Outlook version code: -1 unknown or older than 8, 1 to 5 for 8 to 12, 6 newer.
    std::int16_t outlookVersion() const { return m_outlookVersion; }
    /// The rule by which new contacts are filed.
    std::uint32_t fileAsOrder() const { return m_fileAsOrder; }

    /// The version code of the version text of "Outlook.Application\CurVer".
    static std::int16_t VersionCodeOf(const QString& progId);

protected:
    void ClaimDataTypes(syncmodel::CSynchSetup& setup, int side) override;
    std::int32_t StartEngine() override;
    void EndEngine() override;
    std::int32_t OpenStore() override;
    std::int32_t CloseStore() override;
    std::int32_t ReadStore(platform::IComponent* stream, std::int16_t dataType, std::int16_t mode,
                           const QString& text) override;
    std::int32_t WriteStore(platform::IComponent* stream, std::int16_t dataType,
                            std::int16_t action, const QString& text) override;

private:
    syncmodel::COutlook2Setup& outlookSettings();
    /// The node of the main settings that this engine serves.
    int node() const { return side() < 0 ? 0 : side(); }
    bool loggedOn() const { return m_helper && m_helper->IsLoggedOn(); }
    outlook::CalendarContext calendarContext();
    /// The context for reading back what a write left: a series that the phone cannot repeat is
    /// not named again.
    outlook::CalendarContext answerContext();
    outlook::EmailContext emailContext();
    outlook::ContactContext contactContext();
    void reportError(const QString& text, const QString& detail);

    // engine/lifecycle.cpp
    std::int32_t checkEngineSettings();
    void probeOutlookVersion();
    void probeFileAsOrder();
    void clearLists();
    void seedSinceTexts();
    void forgetPropertyNames();

    // engine/openclose.cpp
    bool folderUsed(const syncmodel::COutlookFolder& folder) const;
    HRESULT openFolders();
    HRESULT checkStore(const syncmodel::CByteStream& saved, const CByteStreamPtrArray* stores);
    /// Tells why the profile or one of its folders could not be opened: in words where the
    /// answer has them.
    void reportOpenFailure(HRESULT result);
    void reportFolderFailure(HRESULT result, const syncmodel::COutlookFolder& folder,
                             bool& reported);

    // engine/reading.cpp
    /// Names the folder or message file whose listing failed, and why, where the store told it.
    void reportListingFailure();
    void repairMessageClasses(std::int16_t dataType);
    void resetOnEarlierSince(std::int16_t dataType, const QString& since);
    HRESULT buildLists(std::int16_t dataType, syncmodel::CvStream& stream);
    HRESULT buildCalendarLists(std::int16_t dataType, const syncmodel::CDateTime& since,
                               syncmodel::CvStream& stream);
    HRESULT listCalendar(const syncmodel::CDateTime& since);
    HRESULT classifyCalendarItems(const CByteStreamPtrArray* ids, bool changed);
    void setAsideUnclassified(mapi::IMessage* item, const syncmodel::CByteStream& id);
    /// The item's subject, by which the user knows an item that cannot be read; empty where it
    /// has none or that cannot be read either.
    QString subjectOf(mapi::IMessage* item);
    /// Gives the type the items of an unreadable class that the synchronizer remembers of it;
    /// the last calendar type that is read also takes those that no type remembers.
    void claimUnclassified(std::int16_t dataType, syncmodel::CvStream& stream);
    /// The last of the calendar types that the synchronisation reads.
    std::int16_t lastCalendarTypeRead() const;
    HRESULT buildFolderLists(std::int16_t dataType, const syncmodel::CDateTime& since,
                             syncmodel::CvStream& stream);
    HRESULT buildMailLists(const syncmodel::CDateTime& since, syncmodel::CvStream& stream);
    syncmodel::CDateTime sinceDate(std::int16_t dataType) const;
    void setReadingText(std::int16_t dataType);
    HRESULT writePass(syncmodel::CvStream& stream, std::int16_t dataType, std::int16_t pass);
    HRESULT writeCalendarPass(syncmodel::CvStream& stream, std::int16_t dataType,
                              std::int16_t pass);
    HRESULT writeFolderPass(syncmodel::CvStream& stream, std::int16_t dataType, std::int16_t pass);
    HRESULT writeMailPass(syncmodel::CvStream& stream, std::int16_t pass);
    /// Converts an item into an entry: negative where it cannot.
    using ItemConversion = std::function<HRESULT(mapi::IMessage*, syncmodel::CEntry&)>;
    /// Writes the item of that entry id under `uid` as `convert` reads it, and moves the progress
    /// to `position`; one that `convert` refuses is named as unreadable, one that has gone is
    /// passed over. Negative where the item could not be opened for another reason.
    HRESULT writeItem(syncmodel::CvStream& stream, std::int16_t dataType,
                      const syncmodel::CByteStream& entryId, const QString& uid, int position,
                      const ItemConversion& convert);
    /// The calendar item, or the occurrence of its series under `occurrenceKey`, as an entry.
    HRESULT readCalendarItem(mapi::IMessage* message, syncmodel::CEntry& entry,
                             std::int16_t dataType, const QString& occurrenceKey);
    /// Converts the item into the entry as the data type reads: negative drops it.
    HRESULT readItem(mapi::IMessage* message, syncmodel::CEntry& entry, std::int16_t dataType);
    HRESULT readMail(mapi::IMessage* message, syncmodel::CEntry& entry);
    /// Names an item that could not be converted by its description, or by its uid without one.
    void writeUnreadable(syncmodel::CvStream& stream, std::int16_t dataType, const QString& uid,
                         const QString& description);
    void writeIdentifiers(syncmodel::CvStream& stream, std::int16_t dataType,
                          const CByteStreamPtrArray* ids, const QString& status = {});
    bool aborted();
    /// The calendar's named properties of the store, looked up once.
    HRESULT updateCalendarNames(mapi::IMAPIProp* item);
    /// Where the conversions log why the store refused a read, while the logging level asks.
    outlook::DiagnosticLog diagnosticLog();
    /// The timings' component name while function timings are logged; empty otherwise.
    QString timedComponent();

    // engine/writing.cpp
    HRESULT writeRecord(syncmodel::CvStream& stream, syncmodel::CEntry& entry,
                        std::int16_t dataType, std::int16_t action);
    HRESULT addItem(syncmodel::CvStream& stream, syncmodel::CEntry& entry, std::int16_t dataType);
    HRESULT replaceItem(syncmodel::CvStream& stream, syncmodel::CEntry& entry,
                        std::int16_t dataType, const mapi::CMapiUID& uid);
    HRESULT replaceOccurrence(syncmodel::CvStream& stream, syncmodel::CEntry& entry,
                              std::int16_t dataType, mapi::IMessage* item,
                              const mapi::CMapiUID& uid);
    HRESULT deleteItem(syncmodel::CEntry& entry, std::int16_t dataType, const mapi::CMapiUID& uid);
    HRESULT addMail(syncmodel::CvStream& stream, syncmodel::CEntry& entry);
    HRESULT replaceMail(syncmodel::CvStream& stream, syncmodel::CEntry& entry,
                        const mapi::CMapiUID& uid);
    HRESULT deleteMail(const mapi::CMapiUID& uid);
    HRESULT prepareNames(mapi::IMessage* item, std::int16_t dataType);
    HRESULT writeItem(mapi::IMessage* item, syncmodel::CEntry& entry, std::int16_t dataType,
                      bool isNew);
    /// Appends the item as Outlook now keeps it: the answer, or null when it cannot be read.
    std::unique_ptr<syncmodel::CEntry> appendAnswer(syncmodel::CvStream& stream,
                                                    mapi::IMessage* item, std::int16_t dataType);
    /// Writes the entry into the item and appends the item as Outlook now keeps it; the run
    /// names what of a contact it has no place for and a recurring task's completion that it
    /// did not write.
    HRESULT writeAndAnswer(syncmodel::CvStream& stream, mapi::IMessage* item,
                           syncmodel::CEntry& entry, std::int16_t dataType, bool isNew);
    /// Logs the answer of a recurring task whose completion was not written.
    void logCompletionIgnored(const syncmodel::CEntry* answer);
    void logSeriesNotWritten(const syncmodel::CEntry& entry, std::int16_t dataType);
    /// Names an entry whose alarm comes after its start, where Outlook has it.
    void logAlarmAtStart(const syncmodel::CEntry& entry, std::int16_t dataType);
    /// The item as the phone receives it; a failure when Outlook cannot read it whole.
    HRESULT readAnswer(mapi::IMessage* item, syncmodel::CEntry& answer, std::int16_t dataType);
    /// Whether the item that the phone's change is for cannot be read, as a damaged one: then
    /// it is not written, the log names it, and the change waits until the item is repaired.
    bool keepsDamagedItem(mapi::IMessage* item, const syncmodel::CEntry& change,
                          std::int16_t dataType);

    std::int16_t m_outlookVersion = -1;
    std::uint32_t m_fileAsOrder = 0;
    std::uint16_t m_repairedFolders = 0;
    std::unique_ptr<mapi::CMapiHelper> m_helper;
    syncmodel::CTimeZoneInfoHelper m_zones;
    outlook::CCalendarPropertySet m_calendarProperties;
    outlook::CNoteMapping m_notes;
    outlook::CTaskMapping m_tasks;
    outlook::CContactMapping m_contacts;
    std::array<CalendarLists, 3> m_calendarLists;
    /// The listed calendar items of an unreadable class that no calendar type has claimed yet.
    std::vector<UnclassifiedItem> m_unclassified;
    /// The task, contact and note lists, by data type (the other places stay empty).
    std::array<EntryLists, syncmodel::kPimDataTypeCount> m_lists;
    std::array<EntryLists, kMailFolderCount> m_mailLists;
    std::array<QString, syncmodel::kPimDataTypeCount> m_since;
    std::array<bool, syncmodel::kPimDataTypeCount> m_listsBuilt{};
    bool m_calendarBuilt = false;
    /// The completion of a recurring task was not written in the last task write.
    bool m_completionIgnored = false;
};

} // namespace outlookengine
