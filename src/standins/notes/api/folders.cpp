// Folders and views: design notes whose entries are documents, and collections over them.

#include "notes/api/exports.h"
#include "notes/api/runtime.h"

#include "notes/store/itemvalues.h"

#include "faults/store/storefaults.h"

#include <cstring>

using namespace notesruntime;

namespace {

const QByteArray kTitle = "$TITLE";
const QByteArray kFlags = "$Flags";
/// The design flag of a folder.
const QByteArray kFolderFlag = "F";

Database* databaseOf(DBHANDLE handle)
{
    OpenDatabase* open = Runtime::instance().get<OpenDatabase>(handle);
    return open ? open->database.get() : nullptr;
}

const Note* folderNote(const Database& database, NOTEID folder)
{
    const Note* note = database.find(folder);
    return note && !note->deleted && (note->noteClass & NOTE_CLASS_VIEW) ? note : nullptr;
}

STATUS changeEntries(DBHANDLE database, NOTEID folder, DHANDLE table, bool add)
{
    Database* open = databaseOf(database);
    IdTable* ids = Runtime::instance().get<IdTable>(table);
    if (!open || !ids)
        return ERR_INVALID_HANDLE;
    const Note* note = folderNote(*open, folder);
    if (!note)
        return ERR_INVALID_NOTE;
    const standinfaults::WriteHold hold(open->folder());
    if (const STATUS refused = writeRefusal(*open); refused != NOERROR)
        return refused;
    std::set<NOTEID> entries = note->entries;
    for (const NOTEID id : ids->ids) {
        if (add)
            entries.insert(id);
        else
            entries.erase(id);
    }
    return open->setEntries(folder, entries) ? NOERROR : ERR_FILE;
}

} // namespace

STATUS FolderCreate(DBHANDLE database, DBHANDLE, NOTEID formatNote, DBHANDLE, const char* name,
                    WORD nameLength, DWORD, DWORD, NOTEID* folder)
{
    Database* open = databaseOf(database);
    if (!open || !name || !folder)
        return ERR_INVALID_HANDLE;
    const QByteArray title = textOf(name, nameLength);
    if (title.isEmpty())
        return ERR_RANGE;
    Note created;
    if (const Note* format = formatNote ? folderNote(*open, formatNote) : nullptr)
        created.items = format->items;
    created.remove(kTitle);
    created.remove(kFlags);
    created.items.push_back({kTitle, TYPE_TEXT, ITEM_SUMMARY, title});
    created.items.push_back({kFlags, TYPE_TEXT, ITEM_SUMMARY, kFolderFlag});
    created.noteClass = NOTE_CLASS_VIEW;
    const standinfaults::WriteHold hold(open->folder());
    if (const STATUS refused = writeRefusal(*open); refused != NOERROR)
        return refused;
    created.oid = open->newOid();
    if (!open->save(created))
        return ERR_FILE;
    *folder = created.id;
    return NOERROR;
}

STATUS FolderDocAdd(DBHANDLE database, DBHANDLE, NOTEID folder, DHANDLE table, DWORD)
{
    return changeEntries(database, folder, table, true);
}

STATUS FolderDocRemove(DBHANDLE database, DBHANDLE, NOTEID folder, DHANDLE table, DWORD)
{
    return changeEntries(database, folder, table, false);
}

STATUS NIFFindDesignNote(DBHANDLE database, const char* name, WORD noteClass, NOTEID* id)
{
    Database* open = databaseOf(database);
    if (!open || !name || !id)
        return ERR_INVALID_HANDLE;
    const Note* note = open->findDesign(QByteArray(name), noteClass);
    if (!note)
        return ERR_NOT_FOUND;
    *id = note->id;
    return NOERROR;
}

STATUS NIFOpenCollection(DBHANDLE viewDatabase, DBHANDLE dataDatabase, NOTEID view, WORD, DHANDLE,
                         HCOLLECTION* collection, NOTEHANDLE*, UNID*, DHANDLE*, DHANDLE*)
{
    Database* design = databaseOf(viewDatabase);
    Database* data = databaseOf(dataDatabase);
    if (!design || !data || !collection)
        return ERR_INVALID_HANDLE;
    const Note* note = folderNote(*design, view);
    if (!note)
        return ERR_NOT_FOUND;
    Collection opened;
    for (const NOTEID id : note->entries) {
        const Note* entry = data->find(id);
        if (entry && !entry->deleted)
            opened.ids.push_back(id);
    }
    *collection = Runtime::instance().add(std::move(opened));
    return NOERROR;
}

STATUS NIFCloseCollection(HCOLLECTION collection)
{
    if (!Runtime::instance().get<Collection>(collection))
        return ERR_INVALID_HANDLE;
    Runtime::instance().release(collection);
    return NOERROR;
}

STATUS NIFReadEntries(HCOLLECTION collection, COLLECTIONPOSITION* position, WORD, DWORD skipCount,
                      WORD, DWORD returnCount, DWORD returnMask, DHANDLE* buffer,
                      WORD* bufferLength, DWORD* skipped, DWORD* returned, WORD* signalFlags)
{
    Collection* open = Runtime::instance().get<Collection>(collection);
    if (!open || !position)
        return ERR_INVALID_HANDLE;
    // The tumbler counts the entries passed; skipping the start position reads the first one.
    const qint64 first = qint64(position->Tumbler[0]) + qint64(skipCount) - 1;
    const std::size_t start = std::size_t(std::clamp<qint64>(first, 0, qint64(open->ids.size())));
    // A buffer holds at most a WORD's length of note ids.
    const std::size_t count = std::min<std::size_t>(
        {open->ids.size() - start, std::size_t(returnCount), 0xFFFF / sizeof(NOTEID)});
    QByteArray ids;
    if (returnMask & READ_MASK_NOTEID)
        ids = QByteArray(reinterpret_cast<const char*>(open->ids.data() + start),
                         qsizetype(count * sizeof(NOTEID)));
    position->Tumbler[0] = DWORD(start + count);
    if (skipped)
        *skipped = skipCount;
    if (returned)
        *returned = DWORD(count);
    if (signalFlags)
        *signalFlags = start + count < open->ids.size() ? SIGNAL_MORE_TO_DO : 0;
    if (bufferLength)
        *bufferLength = WORD(ids.size());
    if (buffer)
        *buffer = ids.isEmpty() ? NULLHANDLE : Runtime::instance().add(Memory{ids});
    return NOERROR;
}
