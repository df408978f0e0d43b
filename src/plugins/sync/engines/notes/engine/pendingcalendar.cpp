// What a calendar entry's write leaves to do after one save of the database before the next,
// kept by marks that a run cut short in between leaves behind for the next run's Open.
//
// A series' parent is saved before the entry that refers to it, and an old parent goes only
// after the entry that referred to it has been saved or deleted. Each such parent is marked
// while its entry is being written: once the entry is saved, a marked parent that nothing refers
// to is one whose entry never came or went, and goes; one that an entry refers to loses the mark.
// A parent that this engine did not mark is never touched here.
//
// An entry whose alarm was written is saved marked until the alarm view holds it, or no longer
// does when its alarm was taken off: without the mark, a run cut short after the save left an
// alarm that never goes off, or one that goes off for an entry that no longer has it. Only marked
// entries are filed: an alarm that went off and left the view stays out of it.

#include "sync/engines/notes/engine/synchapp.h"

#include "sync/engines/notes/engine/searchcallbacks.h"

#include <cstring>

namespace notesengine {

using syncmodel::E_FAIL;

namespace {

/// The parent's entry is being written. Its value is the data type of the series.
constexpr char kSeriesPendingItem[] = "$SeriesPending";
/// The entry still has to be put into the alarm view, or taken out of it.
constexpr char kAlarmToFileItem[] = "$FileAlarm";
constexpr const char16_t* kSeriesPendingFormula = u"@IsAvailable($SeriesPending)";
constexpr const char16_t* kAlarmToFileFormula = u"@IsAvailable($FileAlarm)";

WORD nameLength(const char* name)
{
    return WORD(std::strlen(name));
}

} // namespace

void CSynchApp::markSeriesPending(NOTEHANDLE parent, std::int16_t dataType)
{
    SetTextItem(parent, kSeriesPendingItem, QString::number(dataType), 0xFFFF);
}

bool CSynchApp::markSeriesPending(const QByteArray& parentUnid, std::int16_t dataType)
{
    const auto unid = UnidFromText(parentUnid);
    NOTEHANDLE parent = NULLHANDLE;
    if (!unid
        || api().NSFNoteOpenByUNID(databaseOf(kAppointments), &*unid, OPEN_NOVERIFYDEFAULT, &parent)
               != NOERROR)
        return false;
    markSeriesPending(parent, dataType);
    const bool saved = api().NSFNoteUpdate(parent, 0) == NOERROR;
    api().NSFNoteClose(parent);
    return saved;
}

std::optional<DWORD> CSynchApp::referrersOf(const QByteArray& parentUnid, std::int16_t dataType)
{
    // The reference is put into a formula: only a well-formed universal id goes there.
    if (!UnidFromText(parentUnid))
        return std::nullopt;
    const QString unid = QString::fromLatin1(parentUnid);
    const QString formula =
        dataType == kEvents
            ? u"((@IsAvailable($REF)) & (@IsAvailable(ApptUNID)) & (ApptUNID = \"%1\") & "
              u"((!@IsAvailable($CSFlags)) | (@Contains($CSFlags; \"i\"))))"_qs.arg(unid)
            : u"((@IsAvailable($REF)) & (@IsAvailable(ApptUNID)) & (ApptUNID = \"%1\") & "
              u"(@IsAvailable($CSFlags)) & (@Contains($CSFlags; \"i\")))"_qs.arg(unid);
    DHANDLE table = NULLHANDLE;
    if (api().IDCreateTable(4, &table) != NOERROR)
        return std::nullopt;
    std::optional<DWORD> count;
    if (runSearch(databaseOf(kAppointments), formula, nullptr, SearchInsertId, &table,
                  SEARCH_SUMMARY)
        == NOERROR)
        count = api().IDEntries(table);
    api().IDDestroyTable(table);
    return count;
}

HRESULT CSynchApp::settleSeries(const QByteArray& parentUnid, std::int16_t dataType)
{
    const std::optional<DWORD> referrers = referrersOf(parentUnid, dataType);
    if (!referrers)
        return E_FAIL;
    const auto unid = UnidFromText(parentUnid);
    const DBHANDLE database = databaseOf(kAppointments);
    NOTEID id = 0;
    if (api().NSFDbGetNoteInfoByUNID(database, &*unid, &id, nullptr, nullptr, nullptr) != NOERROR)
        return E_FAIL;
    if (*referrers == 0)
        return api().NSFNoteDelete(database, id, 0) == NOERROR ? 0 : E_FAIL;
    NOTEHANDLE parent = NULLHANDLE;
    if (api().NSFNoteOpen(database, id, OPEN_NOVERIFYDEFAULT, &parent) != NOERROR)
        return E_FAIL;
    STATUS status = NOERROR;
    if (hasItem(parent, kSeriesPendingItem)) {
        api().NSFItemDelete(parent, kSeriesPendingItem, nameLength(kSeriesPendingItem));
        status = api().NSFNoteUpdate(parent, 0);
    }
    api().NSFNoteClose(parent);
    return status == NOERROR ? 0 : E_FAIL;
}

void CSynchApp::settleWrittenSeries(std::int16_t dataType)
{
    if (!m_pendingParent.isEmpty())
        settleSeries(m_pendingParent, dataType);
    m_pendingParent.clear();
}

void CSynchApp::markAlarmToFile(NOTEHANDLE note)
{
    SetTextItem(note, kAlarmToFileItem, u"1"_qs, 0xFFFF);
}

void CSynchApp::endAlarmFiling(NOTEHANDLE note)
{
    if (!fileAlarm(note))
        return;
    api().NSFItemDelete(note, kAlarmToFileItem, nameLength(kAlarmToFileItem));
    api().NSFNoteUpdate(note, 0);
}

void CSynchApp::finishLeftCalendarWrites()
{
    const DBHANDLE calendar = databaseOf(kAppointments);
    for (const NOTEID id : idsMatching(calendar, QString::fromUtf16(kSeriesPendingFormula)))
        settleLeftSeries(calendar, id);
    for (const NOTEID id : idsMatching(calendar, QString::fromUtf16(kAlarmToFileFormula))) {
        NOTEHANDLE note = NULLHANDLE;
        if (api().NSFNoteOpen(calendar, id, OPEN_NOVERIFYDEFAULT, &note) != NOERROR)
            continue;
        endAlarmFiling(note);
        api().NSFNoteClose(note);
    }
}

void CSynchApp::settleLeftSeries(DBHANDLE calendar, NOTEID id)
{
    NOTEHANDLE parent = NULLHANDLE;
    if (api().NSFNoteOpen(calendar, id, OPEN_NOVERIFYDEFAULT, &parent) != NOERROR)
        return;
    QString dataType;
    GetItemText(parent, kSeriesPendingItem, dataType, 0xFFFF);
    const QByteArray unid = UnidText(parent).toLatin1();
    api().NSFNoteClose(parent);
    bool known = false;
    const int type = dataType.toInt(&known);
    if (known && type >= kAppointments && type <= kToDos)
        settleSeries(unid, std::int16_t(type));
}

std::vector<NOTEID> CSynchApp::idsMatching(DBHANDLE database, const QString& formula)
{
    std::vector<NOTEID> ids;
    DHANDLE table = NULLHANDLE;
    if (api().IDCreateTable(4, &table) != NOERROR)
        return ids;
    if (runSearch(database, formula, nullptr, SearchInsertId, &table) == NOERROR) {
        NOTEID id = 0;
        for (BOOL first = 1; api().IDScan(table, first, &id); first = 0)
            ids.push_back(id);
    }
    api().IDDestroyTable(table);
    return ids;
}

} // namespace notesengine
