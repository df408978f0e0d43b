#pragma once

// The stores that a round trip passes through: each is made empty or from a user's own file,
// chosen on the partnership wizard's pages, and read back by its own dump tool as vCard 3.0 or
// iCalendar 2.0, the phone's as it sends them.

#include <QJsonArray>
#include <QString>
#include <QStringList>

#include <optional>

class ScriptedPages;

namespace roundtrip {

enum class Store {
    Phone,
    WindowsContacts,
    WindowsCalendar,
    AddressBook,
    Outlook,
    Organizer,
    Notes
};

/// Whether a round trip carries contacts or calendar items, by the suffix of its input.
enum class Content { Contacts, Calendar };

/// "middle.vcf", "last.ics": the file that holds a store's items of that content.
QString itemFileName(const QString& stem, Store store, Content content);

/// The name that the table of fields gives the rows of a store of that kind: "Phone" (one that
/// synchronises over SyncML), "Outlook", "Lotus Notes".
QString tableName(Store store);

/// A PC store of one run: where it lives in the root, and how the wizard chooses it.
class PcStore
{
public:
    /// `instance` tells two stores of one kind apart, such as two calendar files.
    PcStore(Store store, Content content, int instance);

    /// Makes the store empty, as a new user's application has it: a store of this kind that the
    /// root already holds, such as the one Outlook profile or Notes data folder of the user that
    /// another instance filled, loses its items.
    void makeEmpty() const;
    /// Makes the store hold the items of `input`, as its application would keep a file that
    /// the user imported, or contacts or calendar entries that the user typed into its windows.
    /// False when this store cannot be given a file.
    bool fill(const QString& input) const;
    /// The store's user changes every item: a contact's note, an entry's description, or its
    /// location with `location`, become `text`. An empty string, or why it could not.
    QString editEveryItem(const QString& text, bool location = false) const;
    /// The store's user moves the occurrence of the series `summary` that falls `days` after its
    /// first two hours later, in the store's own window: an empty string, or why it could not.
    /// Only Outlook, Notes and the Organizer.
    QString moveOccurrence(const QString& summary, int days) const;
    /// Gives the store's inbox that many messages, as if they had come from the network. False
    /// when this store keeps no mail.
    bool deliverMail(int count) const;
    /// What the wizard's pages choose for this store.
    void choose(ScriptedPages& pages) const;
    /// Writes the store's items into `file` as vCard 3.0 or iCalendar 2.0; an empty string, or
    /// why it could not.
    QString dump(const QString& file) const;
    /// Writes into `file` the store's items as its own dump tool gives them, or its calendar file
    /// as it stands: an empty string, or why it could not.
    QString dumpAsStored(const QString& file) const;

    /// The file or the folder in which the store's application keeps its calendar's entries.
    QString calendarEntries() const;
    /// The files and folders in which the store's application keeps its items: a file for each
    /// item in Windows Contacts, the address book, Outlook and the databases of Notes; one for all
    /// of them in a Windows Calendar file, and in the Organizer with the journal of its writes
    /// beside it.
    QStringList storePlaces() const;
    /// What a run writes as it saves the store: the store's places and, for a Windows Calendar
    /// file, the temporary copy and the backup beside it that it is saved through, which begin
    /// with the file's name without its suffix.
    QStringList savedPlaces() const;
    /// Whether the store is a calendar file that the user can add an event to with any program.
    bool holdsCalendarFile() const { return m_store == Store::WindowsCalendar; }
    /// Whether a to-do of the store has a place, as an event's: a task of Outlook or a to-do of
    /// Notes has none.
    bool keepsPlacesOfToDos() const
    {
        return m_store != Store::Outlook && m_store != Store::Notes && keepsPlacesOfEntries();
    }
    /// Whether an event of the store has a place: an appointment of the Organizer has none.
    bool keepsPlacesOfEntries() const { return m_store != Store::Organizer; }
    /// Whether the store carries the calendar's journal entries, which a phone keeps as notes,
    /// and its user, changing the description or the place of every entry, changes the text of
    /// every note too: the Organizer's notepad pages and Outlook's notes.
    bool changesNotes() const { return m_store == Store::Organizer || m_store == Store::Outlook; }

    /// How the tests' readers and editor name the store: "outlook", "ics".
    QString kindName() const;

private:
    /// Removes the store's files and folders, as far as the root holds them.
    void removeItsItems() const;
    /// Where the tests' editor finds the store's items.
    QString editorPlace() const;
    /// The store's tool and what it is called with to add the item of a file that follows.
    QStringList addCommand() const;
    bool typeIn(const QString& input) const;
    /// The store made empty, and the calendar's entries as its user types them, in the form
    /// that the store's tool adds them; none where the typist cannot type the file.
    std::optional<QJsonArray> typedCalendar(const QString& input) const;
    /// The user types each entry of the calendar file into Outlook's windows.
    bool typeIntoOutlook(const QString& input) const;
    /// The user types each entry into the calendar of Notes' mail database.
    bool typeIntoNotes(const QString& input) const;
    /// The user types each entry into the Organizer's sections, an alarm with its entry.
    bool typeIntoOrganizer(const QString& input) const;
    QString calendarFile() const;
    QString organizerFile() const;
    /// Outlook's appointments and tasks, as one calendar.
    QString dumpOutlookCalendar(const QString& file) const;
    /// The messages of Outlook's calendar folders as vmapi dumps them, as one dump.
    QString dumpOutlookCalendarAsStored(const QString& file) const;

    Store m_store;
    Content m_content;
    int m_instance;
};

} // namespace roundtrip
