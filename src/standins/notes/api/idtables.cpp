// ID tables: sorted sets of note ids, each insert, delete and look-up in log n.

#include "notes/api/exports.h"
#include "notes/api/runtime.h"

using namespace notesruntime;

namespace {

/// A deletion in a table of changed notes.
constexpr NOTEID kDeletedFlag = 0x80000000;

IdTable* table(DHANDLE handle)
{
    return Runtime::instance().get<IdTable>(handle);
}

} // namespace

STATUS IDCreateTable(DWORD, DHANDLE* result)
{
    if (!result)
        return ERR_RANGE;
    *result = Runtime::instance().add(IdTable{});
    return NOERROR;
}

STATUS IDDestroyTable(DHANDLE handle)
{
    if (!table(handle))
        return ERR_INVALID_HANDLE;
    Runtime::instance().release(handle);
    return NOERROR;
}

STATUS IDTableIntersect(DHANDLE first, DHANDLE second, DHANDLE* result)
{
    IdTable* a = table(first);
    IdTable* b = table(second);
    if (!a || !b || !result)
        return ERR_INVALID_HANDLE;
    IdTable both;
    for (const NOTEID id : a->ids) {
        if (b->ids.contains(id))
            both.ids.insert(both.ids.end(), id);
    }
    if (IdTable* target = table(*result)) {
        *target = std::move(both);
        return NOERROR;
    }
    *result = Runtime::instance().add(std::move(both));
    return NOERROR;
}

STATUS IDInsertTable(DHANDLE target, DHANDLE source)
{
    IdTable* to = table(target);
    IdTable* from = table(source);
    if (!to || !from)
        return ERR_INVALID_HANDLE;
    to->ids.insert(from->ids.begin(), from->ids.end());
    return NOERROR;
}

STATUS IDInsert(DHANDLE handle, NOTEID id, BOOL* inserted)
{
    IdTable* ids = table(handle);
    if (!ids)
        return ERR_INVALID_HANDLE;
    const bool added = ids->ids.insert(id).second;
    if (inserted)
        *inserted = added;
    return NOERROR;
}

STATUS IDDelete(DHANDLE handle, NOTEID id, BOOL* deleted)
{
    IdTable* ids = table(handle);
    if (!ids)
        return ERR_INVALID_HANDLE;
    const bool removed = ids->ids.erase(id) > 0;
    if (deleted)
        *deleted = removed;
    return NOERROR;
}

BOOL IDScan(DHANDLE handle, BOOL first, NOTEID* id)
{
    IdTable* ids = table(handle);
    if (!ids || !id)
        return 0;
    auto it = first || !ids->scanned ? ids->ids.begin() : ids->ids.upper_bound(*ids->scanned);
    if (it == ids->ids.end()) {
        ids->scanned.reset();
        return 0;
    }
    ids->scanned = *it;
    *id = *it;
    return 1;
}

DWORD IDEntries(DHANDLE handle)
{
    IdTable* ids = table(handle);
    return ids ? DWORD(ids->ids.size()) : 0;
}

BOOL IDIsPresent(DHANDLE handle, NOTEID id)
{
    IdTable* ids = table(handle);
    return ids && ids->ids.contains(id) ? 1 : 0;
}

STATUS IDTableCopy(DHANDLE handle, DHANDLE* copy)
{
    IdTable* ids = table(handle);
    if (!ids || !copy)
        return ERR_INVALID_HANDLE;
    *copy = Runtime::instance().add(IdTable{ids->ids, std::nullopt});
    return NOERROR;
}

STATUS NSFApplyModifiedNoteTable(DHANDLE modified, DHANDLE target)
{
    IdTable* changes = table(modified);
    IdTable* to = table(target);
    if (!changes || !to)
        return ERR_INVALID_HANDLE;
    for (const NOTEID id : changes->ids) {
        if (id & kDeletedFlag)
            to->ids.erase(id & ~kDeletedFlag);
        else
            to->ids.insert(id);
    }
    return NOERROR;
}
