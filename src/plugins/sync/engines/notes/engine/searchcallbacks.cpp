#include "sync/engines/notes/engine/searchcallbacks.h"

#include "sync/engines/notes/engine/folderinfo.h"
#include "sync/engines/notes/engine/synchapp.h"

#include <memory>

namespace notesengine {

namespace {

bool matches(const SEARCH_MATCH* match)
{
    return (match->SERetFlags & SE_FMATCH) != 0;
}

IdTables& tablesOf(void* parameter)
{
    return *static_cast<IdTables*>(parameter);
}

STATUS collectCalendarEntry(IdTables& tables, const SEARCH_MATCH* match, int dataType)
{
    const auto& api = CSynchApp::api();
    if (matches(match)) {
        api.IDInsert(tables.matching[dataType], match->NoteID, nullptr);
        return api.IDDelete(tables.other[dataType], match->NoteID, nullptr);
    }
    if (g_firstShadow[dataType])
        return NOERROR;
    return api.IDInsert(tables.other[dataType], match->NoteID, nullptr);
}

STATUS pruneCalendarEntry(IdTables& tables, const SEARCH_MATCH* match, int dataType)
{
    if (!matches(match))
        return NOERROR;
    return CSynchApp::api().IDDelete(tables.other[dataType], match->NoteID, nullptr);
}

} // namespace

STATUS SearchCollectAppointments(void* parameter, SEARCH_MATCH* match, ITEM_TABLE*)
{
    return collectCalendarEntry(tablesOf(parameter), match, kAppointments);
}

STATUS SearchCollectEvents(void* parameter, SEARCH_MATCH* match, ITEM_TABLE*)
{
    return collectCalendarEntry(tablesOf(parameter), match, kEvents);
}

STATUS SearchCollectAnniversaries(void* parameter, SEARCH_MATCH* match, ITEM_TABLE*)
{
    return collectCalendarEntry(tablesOf(parameter), match, kAnniversaries);
}

STATUS SearchCollectTasks(void* parameter, SEARCH_MATCH* match, ITEM_TABLE*)
{
    return collectCalendarEntry(tablesOf(parameter), match, kToDos);
}

STATUS SearchCollectContacts(void* parameter, SEARCH_MATCH* match, ITEM_TABLE*)
{
    IdTables& tables = tablesOf(parameter);
    const auto& api = CSynchApp::api();
    if (matches(match))
        return api.IDInsert(tables.matching[kContacts], match->NoteID, nullptr);
    if (g_firstShadow[kContacts])
        return NOERROR;
    return api.IDInsert(tables.other[kContacts], match->NoteID, nullptr);
}

STATUS SearchPruneAppointments(void* parameter, SEARCH_MATCH* match, ITEM_TABLE*)
{
    return pruneCalendarEntry(tablesOf(parameter), match, kAppointments);
}

STATUS SearchPruneEvents(void* parameter, SEARCH_MATCH* match, ITEM_TABLE*)
{
    return pruneCalendarEntry(tablesOf(parameter), match, kEvents);
}

STATUS SearchPruneAnniversaries(void* parameter, SEARCH_MATCH* match, ITEM_TABLE*)
{
    return pruneCalendarEntry(tablesOf(parameter), match, kAnniversaries);
}

STATUS SearchPruneTasks(void* parameter, SEARCH_MATCH* match, ITEM_TABLE*)
{
    return pruneCalendarEntry(tablesOf(parameter), match, kToDos);
}

STATUS SearchCollectMail(void* parameter, SEARCH_MATCH* match, ITEM_TABLE*)
{
    const auto* engine = static_cast<const CSynchApp*>(parameter);
    const auto& api = CSynchApp::api();
    const IdTables& tables = engine->idTables();
    if (matches(match)) {
        if (engine->firstSearch())
            return api.IDInsert(tables.other[kEmail], match->NoteID, nullptr);
        api.IDInsert(tables.matching[kEmail], match->NoteID, nullptr);
        return api.IDDelete(tables.other[kEmail], match->NoteID, nullptr);
    }
    if (g_firstShadow[kEmail])
        return NOERROR;
    return api.IDDelete(tables.other[kEmail], match->NoteID, nullptr);
}

STATUS SearchInsertId(void* parameter, SEARCH_MATCH* match, ITEM_TABLE*)
{
    if (!matches(match))
        return NOERROR;
    return CSynchApp::api().IDInsert(*static_cast<DHANDLE*>(parameter), match->NoteID, nullptr);
}

STATUS CollectFoldersCallback(void* parameter, SEARCH_MATCH* match, ITEM_TABLE* summary)
{
    if (!matches(match) || !summary)
        return NOERROR;
    const char* value = nullptr;
    WORD length = 0;
    WORD type = 0;
    if (!CSynchApp::api().NSFLocateSummaryValue(summary, "$TITLE", &value, &length, &type))
        return NOERROR;
    static_cast<FolderInfoArray*>(parameter)->push_back(
        std::make_unique<CFolderInfo>(QByteArray(value, length), match->NoteID));
    return NOERROR;
}

} // namespace notesengine
