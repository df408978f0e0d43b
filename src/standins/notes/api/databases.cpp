// Opening databases, copying notes between them, and their unread tables.

#include "notes/api/exports.h"
#include "notes/api/runtime.h"

#include "notes/store/timedate.h"

#include "faults/store/storefaults.h"

#include <QFileInfo>

#include <cstring>

using namespace notesruntime;

namespace {

constexpr NOTEID kDeletedFlag = 0x80000000;

Database* databaseOf(DBHANDLE handle)
{
    OpenDatabase* open = Runtime::instance().get<OpenDatabase>(handle);
    return open ? open->database.get() : nullptr;
}

QString userOf(const char* user, WORD length)
{
    return QString::fromUtf8(textOf(user, length));
}

} // namespace

STATUS NSFDbOpen(const char* path, DBHANDLE* database)
{
    Runtime& runtime = Runtime::instance();
    if (!path || !database)
        return ERR_RANGE;
    if (!runtime.started())
        return ERR_NO_NOTES_INI;
    const auto folder = notesstore::databaseFolder(runtime.dataFolder(), QString::fromUtf8(path));
    if (!folder)
        return ERR_NOEXIST;
    if (const STATUS status = runtime.unlockId(); status != NOERROR)
        return status;
    if (const STATUS refused = openRefusal(*folder); refused != NOERROR)
        return refused;
    const QFileInfo info(*folder);
    if (info.isDir() && !QFileInfo::exists(*folder + u"/database.json"_qs)) {
        *database = runtime.add(OpenDatabase{nullptr, info.absoluteFilePath()});
        return NOERROR;
    }
    auto opened = Database::open(*folder);
    if (const STATUS* status = std::get_if<STATUS>(&opened))
        return *status;
    *database = runtime.add(OpenDatabase{std::get<std::shared_ptr<Database>>(opened), {}});
    return NOERROR;
}

STATUS NSFDbClose(DBHANDLE database)
{
    if (!Runtime::instance().get<OpenDatabase>(database))
        return ERR_INVALID_HANDLE;
    Runtime::instance().release(database);
    return NOERROR;
}

STATUS NSFDbGenerateOID(DBHANDLE database, ORIGINATORID* oid)
{
    Database* open = databaseOf(database);
    if (!open || !oid)
        return ERR_INVALID_HANDLE;
    *oid = open->newOid();
    return NOERROR;
}

STATUS NSFDbCopyNote(DBHANDLE source, DBID*, DBID*, NOTEID id, DBHANDLE target, DBID*, DBID*,
                     NOTEID* newId, WORD* newClass)
{
    Database* from = databaseOf(source);
    Database* to = databaseOf(target);
    if (!from || !to)
        return ERR_INVALID_HANDLE;
    const Note* note = from->find(id);
    if (!note)
        return ERR_INVALID_NOTE;
    if (note->deleted)
        return ERR_NOTE_DELETED;
    const standinfaults::WriteHold hold(to->folder());
    if (const STATUS refused = writeRefusal(*to); refused != NOERROR)
        return refused;
    Note copy = *note;
    copy.id = 0;
    copy.entries.clear();
    if (!to->save(copy))
        return ERR_FILE;
    if (newId)
        *newId = copy.id;
    if (newClass)
        *newClass = copy.noteClass;
    return NOERROR;
}

STATUS NSFDbUpdateUnread(DBHANDLE database, DHANDLE unread)
{
    // The process holds one object for each database, so a table taken from it is up to date.
    if (!databaseOf(database) || !Runtime::instance().get<IdTable>(unread))
        return ERR_INVALID_HANDLE;
    return NOERROR;
}

STATUS NSFDbGetUnreadNoteTable(DBHANDLE database, const char* user, WORD userLength, BOOL,
                               DHANDLE* table)
{
    Database* open = databaseOf(database);
    if (!open || !table)
        return ERR_INVALID_HANDLE;
    *table = Runtime::instance().add(IdTable{open->unread(userOf(user, userLength)), std::nullopt});
    return NOERROR;
}

STATUS NSFDbSetUnreadNoteTable(DBHANDLE database, const char* user, WORD userLength, BOOL, DHANDLE,
                               DHANDLE updated)
{
    Database* open = databaseOf(database);
    IdTable* ids = Runtime::instance().get<IdTable>(updated);
    if (!open || !ids)
        return ERR_INVALID_HANDLE;
    const standinfaults::WriteHold hold(open->folder());
    if (const STATUS refused = writeRefusal(*open); refused != NOERROR)
        return refused;
    return open->setUnread(userOf(user, userLength), ids->ids) ? NOERROR : ERR_FILE;
}

STATUS NSFDbGetNoteInfoByUNID(DBHANDLE database, const UNID* unid, NOTEID* id, ORIGINATORID* oid,
                              TIMEDATE* modified, WORD* noteClass)
{
    Database* open = databaseOf(database);
    if (!open || !unid)
        return ERR_INVALID_HANDLE;
    const Note* note = open->findByUnid(*unid);
    if (!note)
        return ERR_NOT_FOUND;
    if (id)
        *id = note->id;
    if (oid)
        *oid = note->oid;
    if (modified)
        *modified = note->modified;
    if (noteClass)
        *noteClass = note->noteClass;
    return NOERROR;
}

STATUS NSFDbGetModifiedNoteTable(DBHANDLE database, WORD noteClassMask, TIMEDATE since,
                                 TIMEDATE* until, DHANDLE* table)
{
    Database* open = databaseOf(database);
    if (!open || !table)
        return ERR_INVALID_HANDLE;
    IdTable changed;
    for (const auto& [noteId, note] : open->notes()) {
        if ((note.noteClass & noteClassMask) == 0 || notesstore::compare(note.modified, since) <= 0)
            continue;
        changed.ids.insert(note.deleted ? noteId | kDeletedFlag : noteId);
    }
    if (until)
        *until = notesstore::now();
    *table = Runtime::instance().add(std::move(changed));
    return NOERROR;
}
