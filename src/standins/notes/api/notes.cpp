// Notes: opening, creating, saving and deleting them, and their attached files.

#include "notes/api/exports.h"
#include "notes/api/noteitems.h"

#include "notes/store/itemvalues.h"

#include "faults/store/storefaults.h"

#include "platform/atomicfile.h"

#include <QFile>

#include <cstring>

using namespace notesruntime;

namespace {

const QByteArray kFileItem = "$FILE";
/// Items whose presence marks a note as signed or as sealed (encrypted).
const QByteArray kSignatureItem = "$Signature";
const QByteArray kSealItem = "$Seal";

Database* databaseOf(DBHANDLE handle)
{
    OpenDatabase* open = Runtime::instance().get<OpenDatabase>(handle);
    return open ? open->database.get() : nullptr;
}

STATUS openStored(DBHANDLE database, const Note* stored, NOTEHANDLE* note)
{
    if (!stored)
        return ERR_INVALID_NOTE;
    if (stored->deleted)
        return ERR_NOTE_DELETED;
    *note = Runtime::instance().add(OpenNote{database, *stored, {}});
    return NOERROR;
}

template<typename Value>
void copyOut(void* target, const Value& value)
{
    std::memcpy(target, &value, sizeof value);
}

template<typename Value>
Value copyIn(const void* source)
{
    Value value{};
    std::memcpy(&value, source, sizeof value);
    return value;
}

} // namespace

STATUS NSFNoteOpen(DBHANDLE database, NOTEID id, WORD, NOTEHANDLE* note)
{
    Database* open = databaseOf(database);
    if (!open || !note)
        return ERR_INVALID_HANDLE;
    return openStored(database, open->find(id), note);
}

STATUS NSFNoteOpenByUNID(DBHANDLE database, const UNID* unid, WORD, NOTEHANDLE* note)
{
    Database* open = databaseOf(database);
    if (!open || !unid || !note)
        return ERR_INVALID_HANDLE;
    const Note* stored = open->findByUnid(*unid);
    return stored ? openStored(database, stored, note) : STATUS(ERR_NOT_FOUND);
}

STATUS NSFNoteClose(NOTEHANDLE note)
{
    OpenNote* open = openNote(note);
    if (!open)
        return ERR_INVALID_HANDLE;
    for (const auto& [pool, item] : open->blocks)
        Runtime::instance().release(pool);
    Runtime::instance().release(note);
    return NOERROR;
}

STATUS NSFNoteCopy(NOTEHANDLE note, NOTEHANDLE* copy)
{
    OpenNote* open = openNote(note);
    if (!open || !copy)
        return ERR_INVALID_HANDLE;
    *copy = Runtime::instance().add(OpenNote{open->database, open->note, {}});
    return NOERROR;
}

void NSFNoteGetInfo(NOTEHANDLE note, WORD member, void* value)
{
    OpenNote* open = openNote(note);
    if (!open || !value)
        return;
    switch (member) {
    case _NOTE_DB:
        copyOut(value, open->database);
        break;
    case _NOTE_ID:
        copyOut(value, open->note.id);
        break;
    case _NOTE_OID:
        copyOut(value, open->note.oid);
        break;
    case _NOTE_CLASS:
        copyOut(value, open->note.noteClass);
        break;
    case _NOTE_MODIFIED:
        copyOut(value, open->note.modified);
        break;
    default:
        break;
    }
}

void NSFNoteSetInfo(NOTEHANDLE note, WORD member, const void* value)
{
    OpenNote* open = openNote(note);
    if (!open)
        return;
    switch (member) {
    case _NOTE_DB:
        if (value)
            open->database = copyIn<DBHANDLE>(value);
        break;
    case _NOTE_ID:
        open->note.id = value ? copyIn<NOTEID>(value) : 0;
        break;
    case _NOTE_OID:
        if (value)
            open->note.oid = copyIn<ORIGINATORID>(value);
        break;
    case _NOTE_CLASS:
        if (value)
            open->note.noteClass = copyIn<WORD>(value);
        break;
    default:
        break;
    }
}

STATUS NSFNoteCreate(DBHANDLE database, NOTEHANDLE* note)
{
    Database* open = databaseOf(database);
    if (!open || !note)
        return ERR_INVALID_HANDLE;
    Note created;
    created.oid = open->newOid();
    created.modified = created.oid.SequenceTime;
    *note = Runtime::instance().add(OpenNote{database, std::move(created), {}});
    return NOERROR;
}

STATUS NSFNoteDelete(DBHANDLE database, NOTEID id, WORD)
{
    Database* open = databaseOf(database);
    if (!open)
        return ERR_INVALID_HANDLE;
    const standinfaults::WriteHold hold(open->folder());
    if (const STATUS refused = writeRefusal(*open); refused != NOERROR)
        return refused;
    return open->remove(id);
}

STATUS NSFNoteUpdate(NOTEHANDLE note, WORD)
{
    OpenNote* open = openNote(note);
    Database* database = open ? databaseOfNote(*open) : nullptr;
    if (!database)
        return ERR_INVALID_HANDLE;
    const standinfaults::WriteHold hold(database->folder());
    if (const STATUS refused = writeRefusal(*database); refused != NOERROR)
        return refused;
    if (open->note.id != 0) {
        const Note* stored = database->find(open->note.id);
        if (stored && stored->deleted)
            return ERR_NOTE_DELETED;
    }
    return database->save(open->note) ? NOERROR : database->writeFailure();
}

STATUS NSFNoteComputeWithForm(NOTEHANDLE note, NOTEHANDLE, DWORD, void*, void*)
{
    // The forms of these databases hold no formulas, so computing changes no item.
    return openNote(note) ? NOERROR : ERR_INVALID_HANDLE;
}

BOOL NSFNoteHasObjects(NOTEHANDLE note, BLOCKID* first)
{
    OpenNote* open = openNote(note);
    if (!open || !open->note.find(kFileItem))
        return 0;
    if (first) {
        const std::vector<std::size_t> files = open->note.indexesOf(kFileItem);
        *first = makeItemBlocks(note, *open, files.front()).item;
    }
    return 1;
}

BOOL NSFNoteIsSignedOrSealed(NOTEHANDLE note, BOOL* isSigned, BOOL* isSealed)
{
    OpenNote* open = openNote(note);
    const bool signature = open && open->note.find(kSignatureItem);
    const bool seal = open && open->note.find(kSealItem);
    if (isSigned)
        *isSigned = signature;
    if (isSealed)
        *isSealed = seal;
    return signature || seal;
}

STATUS NSFNoteExtractFile(NOTEHANDLE note, BLOCKID item, const char* path, const void*)
{
    OpenNote* open = openNote(note);
    if (!open || !path)
        return ERR_INVALID_HANDLE;
    const auto index = itemIndex(*open, item);
    if (!index || open->note.items[*index].type != TYPE_OBJECT)
        return ERR_ITEM_NOT_FOUND;
    const auto object = notesstore::fileObjectOf(open->note.items[*index].value);
    if (!object)
        return ERR_DAMAGED;
    const auto bytes = open->note.objects.find(object->head.ObjectID);
    if (bytes == open->note.objects.end()
        || bytes->second.size() != qsizetype(object->head.FileSize))
        return ERR_DAMAGED;
    return platform::replaceFile(QString::fromUtf8(path), bytes->second) ? NOERROR : ERR_FILE;
}

STATUS NSFNoteAttachFile(NOTEHANDLE note, const char* itemName, WORD nameLength, const char* path,
                         const char* storedName, WORD)
{
    OpenNote* open = openNote(note);
    if (!open || !itemName || !path)
        return ERR_INVALID_HANDLE;
    QFile file(QString::fromUtf8(path));
    if (!file.open(QIODevice::ReadOnly))
        return ERR_NOEXIST;
    const QByteArray bytes = file.readAll();
    const QByteArray name = storedName ? QByteArray(storedName) : file.fileName().toUtf8();
    if (name.isEmpty() || name.size() > 0xFFFF - qsizetype(sizeof(FILEOBJECT)))
        return ERR_RANGE;
    const DWORD objectId = open->note.nextObjectId();
    open->note.objects[objectId] = bytes;
    open->note.items.push_back(
        notesstore::Item{textOf(itemName, nameLength), TYPE_OBJECT, ITEM_SUMMARY,
                         notesstore::fileObjectValue(name, objectId, DWORD(bytes.size()))});
    return NOERROR;
}

STATUS NSFNoteDetachFile(NOTEHANDLE note, BLOCKID item)
{
    OpenNote* open = openNote(note);
    if (!open)
        return ERR_INVALID_HANDLE;
    const auto index = itemIndex(*open, item);
    if (!index || open->note.items[*index].type != TYPE_OBJECT)
        return ERR_ITEM_NOT_FOUND;
    if (const auto object = notesstore::fileObjectOf(open->note.items[*index].value))
        open->note.objects.erase(object->head.ObjectID);
    open->note.items.erase(open->note.items.begin() + qsizetype(*index));
    return NOERROR;
}
