#pragma once

// The callbacks that the notes runtime calls during NSFSearch, one per data type and purpose.
// Each looks at whether the document matched the search's formula and sorts its note id into
// the ID tables its parameter names; each returns the status of its last ID table call (0 when
// it made none), which the runtime takes as "go on" when it is 0.
//
// The collect callbacks of a calendar type move a matching document into the matching table and
// out of the other table; a changed document that no longer matches goes into the other table,
// unless the type has no shadow time yet (a first synchronisation). The prune callbacks take
// every matching document out of the other table.

#include "notes/notesapi.h"

namespace notesengine {

using notes::ITEM_TABLE;
using notes::SEARCH_MATCH;
using notes::STATUS;

/// Appointments; the parameter is the engine's IdTables.
STATUS SearchCollectAppointments(void* parameter, SEARCH_MATCH* match, ITEM_TABLE* summary);
/// All-day events; the parameter is the engine's IdTables.
STATUS SearchCollectEvents(void* parameter, SEARCH_MATCH* match, ITEM_TABLE* summary);
/// Anniversaries; the parameter is the engine's IdTables.
STATUS SearchCollectAnniversaries(void* parameter, SEARCH_MATCH* match, ITEM_TABLE* summary);
/// To-dos; the parameter is the engine's IdTables.
STATUS SearchCollectTasks(void* parameter, SEARCH_MATCH* match, ITEM_TABLE* summary);
/// Persons; the parameter is the engine's IdTables. A match joins the matching table and stays
/// in the other table.
STATUS SearchCollectContacts(void* parameter, SEARCH_MATCH* match, ITEM_TABLE* summary);

STATUS SearchPruneAppointments(void* parameter, SEARCH_MATCH* match, ITEM_TABLE* summary);
STATUS SearchPruneEvents(void* parameter, SEARCH_MATCH* match, ITEM_TABLE* summary);
STATUS SearchPruneAnniversaries(void* parameter, SEARCH_MATCH* match, ITEM_TABLE* summary);
STATUS SearchPruneTasks(void* parameter, SEARCH_MATCH* match, ITEM_TABLE* summary);

/// Mail; the parameter is the engine object. While its first search runs, a match goes into the
/// other table only; later a match moves into the matching table. A document that no longer
/// matches leaves the other table, unless mail has no shadow time yet.
STATUS SearchCollectMail(void* parameter, SEARCH_MATCH* match, ITEM_TABLE* summary);

/// Adds every matching document to the one ID table the parameter points to; other documents
/// are passed over.
STATUS SearchInsertId(void* parameter, SEARCH_MATCH* match, ITEM_TABLE* summary);

/// Appends a CFolderInfo for every matching folder note that has a "$TITLE" summary value to the
/// FolderInfoArray the parameter points to.
STATUS CollectFoldersCallback(void* parameter, SEARCH_MATCH* match, ITEM_TABLE* summary);

} // namespace notesengine
