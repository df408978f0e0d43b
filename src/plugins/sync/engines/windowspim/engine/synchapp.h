#pragma once

// The Windows Contacts and Calendar engine: contacts from the contacts store of the user's
// Contacts folder, appointments, all-day events, anniversaries and to-dos from one iCalendar
// file, whose path is the engine setting "Calendar Name".

#include "calendarjournal.h"

#include "syncmodel/icalendar/icalhelper.h"

#include "engineshell/fieldsnotkept.h"
#include "engineshell/synchappshell.h"

#include "wincontacts/contacts.h"

#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/stream.h"

#include "platform/component.h"
#include "platform/disksync.h"
#include "platform/unnamedfiles.h"

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

namespace windowspim {

using syncmodel::CEntry;
using syncmodel::CICalHelper;
using syncmodel::CvProperty;
using syncmodel::HRESULT;

class CSynchApp : public engineshell::CSynchAppShell
{
public:
    CSynchApp();
    ~CSynchApp() override;

    // Contact conversion (contacts/contacttoentry.cpp, contacts/entrytocontact.cpp).

    /// Fills the entry from the contact: 0 when it has a property, 1 when none; E_POINTER,
    /// E_NOTIMPL without the contact's properties, and the store's failure when they cannot be
    /// read. The UID is set whenever the contact has an id.
    HRESULT ContactToEntry(wincontacts::IContact* contact, CEntry* entry);
    HRESULT ReadContactAddress(wincontacts::IContactProperties* properties, const QString& element,
                               QString& out);
    /// Writes the entry into the contact and hands back its formatted name: 0 when that is not
    /// empty, 1 when it is.
    HRESULT EntryToContact(wincontacts::IContact* contact, CEntry* entry, QString& formattedName,
                           std::int16_t action);
    HRESULT WriteContactAddress(wincontacts::IContactProperties* properties, const QString& element,
                                const QString& value);

    // The children list value (contacts/stringlist.cpp).

    static HRESULT PackStringList(const QStringList* list, QByteArray& out);
    /// 1 for no bytes, else 0, also when the value ends early.
    static HRESULT UnpackStringList(const QByteArray& bytes, QStringList& list);
    static HRESULT WriteUInt32(std::uint32_t value, QByteArray& bytes, bool littleEndian);
    static HRESULT ReadUInt32(const QByteArray& bytes, int& position, std::uint32_t& value,
                              bool littleEndian);

protected:
    void TakeEngineSettings() override;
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
    bool calendarEnabled() const;
    /// The calendar file as a failure names it: by its name, its place going to the log.
    QString calendarName() const;
    void reportCalendarFailure(HRESULT result);
    int damageString(HRESULT read) const;
    void reportDamagedCalendar(int textString);
    std::int32_t closeCalendar();
    void logCalendarNotSaved(HRESULT result);
    std::int32_t checkWrittenCalendar();
    void logNotReadBack(const CEntry& component);

    // engine/calendarflow.cpp
    std::int32_t readCalendar(syncmodel::CvStream& stream, std::int16_t dataType);
    std::int32_t writeCalendar(syncmodel::CvStream& stream, CEntry& entry, std::int16_t dataType,
                               std::int16_t action);
    std::unique_ptr<CEntry> toPhone(const CEntry& component, std::int16_t dataType);
    QString phoneUid(const CEntry& component);
    std::int32_t refuseCalendarEntry(const CEntry& entry, std::int16_t dataType);
    /// Names an entry without a UID that could not be read, which fails the read.
    void logUnnamedUnreadable(const CEntry& component, std::int16_t dataType);
    /// The warning for a series that goes to the phone as its first occurrence, since the phone
    /// cannot repeat it; for a to-do, since the calendar gives the phone none of its repeats.
    QString seriesNotRepeatedText(const CEntry& component, std::int16_t dataType);
    QString seriesLastDay(const CEntry& component, const CEntry& entry);
    /// Names a repeating to-do of the phone, of which the calendar keeps the first occurrence.
    void logToDoRepeatNotKept(const CEntry& entry);
    std::unique_ptr<CEntry> toCalendar(const CEntry& entry, const CEntry* stored,
                                       std::int16_t dataType);
    /// Keeps a write's changes in the journal before the calendar in memory takes them: S_OK,
    /// or the failure, which the write answers.
    HRESULT keepCalendarChanges(const std::vector<CalendarChange>& changes);
    /// The master of a series as it stands once the occurrence of `key` is left out of it.
    QByteArray masterWithout(const CEntry& master, const QString& key);

    // engine/calendarjournalreplay.cpp
    /// Puts into the calendar just read what the journal kept of a run that was cut short
    /// before it wrote the file: S_OK, or the journal's failure, which fails the opening.
    HRESULT takeCalendarJournal();
    /// One change kept, where the calendar still holds the component as it was before it:
    /// whether the calendar changed.
    bool replayCalendarChange(const CalendarChange& change);
    void logJournalUnreadable(HRESULT result);

    // engine/contactflow.cpp
    std::int32_t startContacts();
    std::int32_t readContacts(syncmodel::CvStream& stream);
    std::int32_t addContact(syncmodel::CvStream& stream, CEntry& entry);
    std::int32_t replaceContact(syncmodel::CvStream& stream, CEntry& entry);
    std::int32_t deleteContact(CEntry& entry);
    std::int32_t replyWithContact(syncmodel::CvStream& stream, const QString& id,
                                  const QStringList& written,
                                  const QList<engineshell::GivenValue>& given);
    QStringList cardLines(wincontacts::IContact* contact);
    static QStringList cardLines(const CEntry& card);
    QString contactFilePath(const QString& name, int number) const;
    bool writeNewContactFile(const QString& name, const QByteArray& bytes, QString& path,
                             QFileDevice::FileError& error);
    std::int32_t flushContacts();
    bool noteRemovedContactFile(const QString& path);
    void logContactFailure(int string, const CEntry& entry, const QString* reason);
    std::int32_t openContacts();
    /// Tells that the contacts folder read by an earlier run is not there; the answer ends the
    /// run before anything is compared.
    std::int32_t contactsFolderGone();
    /// Tells once that the disk of the contacts is full; the answer, STG_E_MEDIUMFULL, ends the
    /// run's writes, as every write after it would fail alike.
    std::int32_t contactsDiskFull();
    /// Tells that the contacts cannot be read and answers `failure`, which ends the run.
    std::int32_t contactsUnreadable(HRESULT failure);
    bool nameUnreadableContactFiles();
    void logContactFileUnreadable(const QString& path);
    /// A warning about the contacts store as a whole, naming it.
    void logContactsWarning(int stringId);

    bool m_bContactsReady = false;
    platform::ComponentPtr<platform::IComponent> m_pContactManagerObject;
    platform::ComponentPtr<wincontacts::IContactManager> m_pContactManager;
    QString m_strContactsFolder;
    /// The file systems of the contact files written since the last flush.
    platform::FileSystemFlushes m_contactFlushes;
    /// From the first new contact file written until the store closes.
    std::unique_ptr<platform::UnnamedFiles> m_madeContactFiles;
    bool m_bCalendarModified = false;
    bool m_bSaveFailureLogged = false;
    /// What the last `Open` answered; the calendar's types read only after a successful one.
    HRESULT m_calendarRead = syncmodel::E_UNEXPECTED;
    QString m_strCalendarFile;
    CICalHelper m_calendar;
    CCalendarJournal m_journal;
};

} // namespace windowspim
