#pragma once

// The state of the runtime in this process: whether it is started (counted, since several
// callers of one process start and end it), its notes.ini and id, the table of handles, the
// extension manager's hooks and the add-ins it loaded.

#include "notes/store/database.h"
#include "notes/store/datafolder.h"
#include "notes/store/formula.h"

#include "platform/library.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <variant>
#include <vector>

namespace notesruntime {

using namespace notes;
using notesstore::Database;
using notesstore::Note;

struct IdTable
{
    std::set<NOTEID> ids;
    /// Where IDScan stands.
    std::optional<NOTEID> scanned;
};

struct Memory
{
    QByteArray bytes;
};

struct CompiledFormula
{
    std::unique_ptr<notesstore::Formula> formula;
};

struct OpenDatabase
{
    std::shared_ptr<Database> database;
    /// A folder of databases, opened to list them; `database` is null then.
    QString directory;
};

/// An item that a block id of an open note names: its name and which of the items of that name.
struct ItemRef
{
    QByteArray name;
    std::size_t occurrence = 0;
};

struct OpenNote
{
    DBHANDLE database = NULLHANDLE;
    Note note;
    /// The memory objects that NSFItemInfo made for this note's items; freed with the note.
    std::map<DHANDLE, ItemRef> blocks;
};

struct Collection
{
    std::vector<NOTEID> ids;
};

using Object = std::variant<IdTable, Memory, CompiledFormula, OpenDatabase, OpenNote, Collection>;

struct Hook
{
    WORD eventId = 0;
    EMHANDLER handler = nullptr;
};

class Runtime
{
public:
    static Runtime& instance();

    /// Starts the runtime with that notes.ini (the default one when empty), or counts one more
    /// start of a started runtime.
    STATUS start(const QString& iniPath);
    /// Counts one end; the last one unloads the add-ins and forgets every handle.
    void end();
    bool started() const { return m_starts > 0; }

    notesstore::NotesIni* ini() { return m_ini ? &*m_ini : nullptr; }
    QString dataFolder() const { return m_ini ? m_ini->folder() : QString(); }
    /// The user's name from the id file; empty when there is none.
    QString userName() const;

    /// Asks for the id's password once per start of the runtime: through the hooks of the
    /// password event, after loading the add-ins that notes.ini names. No error when the id has
    /// no password.
    STATUS unlockId();

    DHANDLE add(Object object);
    bool release(DHANDLE handle);
    template<typename Kind>
    Kind* get(DHANDLE handle)
    {
        const auto it = m_objects.find(handle);
        return it == m_objects.end() ? nullptr : std::get_if<Kind>(&it->second);
    }
    Object* object(DHANDLE handle);

    HEMREGISTRATION addHook(const Hook& hook);
    bool removeHook(HEMREGISTRATION registration);

private:
    Runtime() = default;
    void loadAddIns();
    void unloadAddIns();
    std::optional<QByteArray> askPassword();

    int m_starts = 0;
    std::optional<notesstore::NotesIni> m_ini;
    bool m_unlocked = false;
    DHANDLE m_nextHandle = 1;
    std::map<DHANDLE, Object> m_objects;
    HEMREGISTRATION m_nextRegistration = 1;
    std::map<HEMREGISTRATION, Hook> m_hooks;
    struct AddIn
    {
        QString name;
        platform::Library library;
    };
    std::vector<AddIn> m_addIns;
};

/// Copies a text into a caller's buffer of `size` bytes, cut where no UTF-8 character is split
/// and ended by a zero byte; the number of bytes copied.
WORD copyText(const QByteArray& text, char* buffer, WORD size);

/// What opening or searching the database in that folder answers now that a test may have asked
/// for a held or damaged one: NOERROR when it may go ahead. A slow database waits first.
STATUS openRefusal(const QString& folder);
/// The same for a change to the database: held, or no room left.
STATUS writeRefusal(const Database& database);
/// The bytes of a caller's text: `length` of them, or up to the zero byte when it is 0xFFFF.
QByteArray textOf(const char* text, WORD length);
/// The length that keeps whole UTF-8 characters within `limit` bytes.
qsizetype wholeCharacters(const QByteArray& text, qsizetype limit);

} // namespace notesruntime
