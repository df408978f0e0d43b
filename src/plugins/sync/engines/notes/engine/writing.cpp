// WriteSource: one record written onto a new or open document, computed, cleaned, saved, its
// repeat series kept, its alarm filed, and read back as the answer; or a document deleted.

#include "sync/engines/notes/engine/synchapp.h"

#include "sync/engines/notes/engine/enginetexts.h"

#include "engineshell/fieldsnotkept.h"
#include "engineshell/occurrencewarnings.h"
#include "engineshell/reply.h"

#include "syncapi/logtypes.h"

#include "syncmodel/vobject/entrytext.h"

#include "syncmodel/datetime/isodate.h"
#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/vobject/data.h"
#include "syncmodel/vobject/objectcodes.h"
#include "syncmodel/vobject/property.h"
#include "syncmodel/vobject/seriesfit.h"

#include "platform/storage/storageerror.h"

#include <cstring>

namespace notesengine {

using namespace syncmodel;

namespace {

constexpr WORD kOpenFlags = OPEN_NOVERIFYDEFAULT | OPEN_NOOBJECTS;
constexpr std::int16_t kDebugLogging = 0x1000;

void clearEntry(CEntry& entry)
{
    entry.SetUid(std::make_unique<CvProperty>(u"UID"_qs));
    entry.SetData(std::make_unique<CvData>(entry.GetData()->GetType()));
}

/// The entry's start on the local clock, where its rule's days count; invalid without one.
CDateTime startOf(const CEntry& entry)
{
    CDateTime start;
    if (const CvProperty* property = entry.GetData()->Find(u"DTSTART"_qs)) {
        const QString text = property->GetValue();
        ParseIsoDateTime(&text, start);
    }
    return start;
}

} // namespace

WORD CSynchApp::openFlags(std::int16_t dataType) const
{
    WORD flags = kOpenFlags;
    if (dataType == kEmail || (dataType == kContacts && m_notesMajor >= 8))
        flags &= WORD(~OPEN_NOOBJECTS);
    return flags;
}

int CSynchApp::CopyAppointmentType(std::int16_t dataType, NOTEHANDLE note)
{
    if (dataType > kAnniversaries)
        return 0;
    QString type;
    const int length = GetItemText(note, "AppointmentType", type, 256);
    if (length > 0)
        SetTextItem(note, "tmpApptFlags", type, WORD(length));
    return 0;
}

/// Lotus Notes keeps no notes of the phone and no bookmarks: such an entry would become a document
/// of the mail file that holds nothing, made again by every run that offers it.
bool CSynchApp::carries(std::int16_t dataType) const
{
    return dataType >= 0 && dataType < syncmodel::kPimDataTypeCount
           && (library().descriptor().claimedTypes & (1u << dataType)) != 0;
}

std::int32_t CSynchApp::WriteStore(platform::IComponent* stream, std::int16_t dataType,
                                   std::int16_t action, const QString&)
{
    if (!carries(dataType) || !helper().IsReady())
        return kSynchAppNotServed;
    CvStream io(stream);
    std::unique_ptr<CEntry> entry;
    if (engineshell::TakeRequestEntry(io, action, entry) != 0)
        return kSynchAppNotServed;
    try {
        if (const std::int32_t written = writeRecord(*entry, dataType, action);
            written != kSynchAppDone)
            return written;
    } catch (...) {
        if (progress() && (library().environment().GetLoggingLevel() & kDebugLogging))
            progress()->Report(u"Exception condition in WriteSource()"_qs, u"Notes50 Debug"_qs,
                               0x30, true);
        return kSynchAppNotServed;
    }
    engineshell::WriteEntryReply(io, dataType, *entry);
    return kSynchAppDone;
}

std::int32_t CSynchApp::writeRecord(CEntry& entry, std::int16_t dataType, std::int16_t action)
{
    const DBHANDLE database = databaseOf(dataType);
    if (!database)
        return kSynchAppNotServed;
    STATUS status = NOERROR;
    NOTEHANDLE note = NULLHANDLE;
    NOTEID id = 0;
    bool instance = false;
    QString instanceDate;
    if (action == kSynchAppAdd) {
        status = api().NSFNoteCreate(database, &note);
    } else {
        const QString uid = entry.GetUid() ? entry.GetUid()->GetValue() : QString();
        // Without a document to name, a change or deletion writes nothing.
        if (uid.isEmpty())
            return kSynchAppNotServed;
        const qsizetype blank = uid.indexOf(u' ');
        instance = blank >= 0;
        bool ok = false;
        id = (instance ? uid.left(blank) : uid).toUInt(&ok, 16);
        instanceDate = instance ? uid.mid(blank + 1) : QString();
        status = ok ? api().NSFNoteOpen(database, id, openFlags(dataType), &note)
                    : STATUS(ERR_INVALID_NOTE);
    }
    if (status == NOERROR) {
        m_modified = false;
        if (action == kSynchAppAdd || action == kSynchAppReplace)
            status = writeSteps(entry, dataType, action, note, id, instance);
        else if (action == 3)
            status = deleteSteps(entry, dataType, note, id, instance);
    }
    if (note)
        api().NSFNoteClose(note);

    if (action == 3 && (status == ERR_INVALID_NOTE || status == ERR_NOTE_DELETED))
        return kSynchAppDone;
    if (status != NOERROR) {
        ReportNotesError(status, string(kFailedCallText));
        logNotWritten(entry, dataType, status);
        // Every write after it would be refused alike: the run's writes end here, told once.
        return (status & ERR_MASK) == ERR_DISK_FULL ? platform::STG_E_MEDIUMFULL
                                                    : kSynchAppNotServed;
    }
    if (instance && progress()) {
        const QString text =
            string(action == kSynchAppReplace ? kInstanceNotWrittenText : kInstanceNotDeletedText);
        QString entryText;
        if (!text.isEmpty() && CvStream::InstancesToText(entryText, entry, {instanceDate}) == 0)
            progress()->LogEx(kLogWrnUpd, 0, dataType, 0, text, entryText, QString());
        return kSynchAppNotServed;
    }
    return kSynchAppDone;
}

/// The entry that did not reach its database is named in the log with what Lotus Notes said, so
/// that the run does not read as complete.
void CSynchApp::logNotWritten(const CEntry& entry, std::int16_t dataType, STATUS status)
{
    QString entryText;
    if (!progress() || EntryToText(entryText, &entry, nullptr, false) != 0)
        return;
    progress()->LogEx(kLogWrnUpd, 0, dataType, 0, string(kFailedCallText), entryText,
                      NotesErrorText(status));
}

STATUS CSynchApp::writeSteps(CEntry& entry, std::int16_t dataType, std::int16_t action,
                             NOTEHANDLE& note, NOTEID id, bool instance)
{
    m_alarmWritten = false;
    m_repeatNeeded = false;
    m_recurrence.clear();
    m_exceptionDays.clear();
    m_send = false;
    m_mailFolder.clear();
    m_readMark =
        dataType == kEmail && id != 0 && m_currentUnread && !api().IDIsPresent(m_currentUnread, id);
    m_unreadMark = !m_readMark;
    std::uint32_t outFlags = 0;
    if (!instance && dataType < kToDos) {
        const CDateTime start = startOf(entry);
        const auto holds = [dataType, start](const CvRepeat& rule, const CDateTime& first) {
            return HoldsRule(rule, start, first, dataType);
        };
        if (FitSeries(entry, holds, false) == SeriesFit::FirstOccurrence)
            logSeriesNotWritten(entry, dataType);
    }
    if (!instance && dataType <= kToDos)
        logSeriesEnded(entry, dataType);
    const QList<engineshell::GivenValue> given =
        dataType == kContacts ? engineshell::ValuesGiven(entry) : QList<engineshell::GivenValue>();
    if (!instance)
        EntryToNote(dataType, entry, note, action == kSynchAppAdd, outFlags);
    if (action == kSynchAppAdd && outFlags)
        engineshell::LogOccurrenceWarnings(progress(), outFlags, entry, dataType,
                                           library().resources());
    STATUS status = NOERROR;
    bool saved = false;
    if (m_modified) {
        CopyAppointmentType(dataType, note);
        api().NSFNoteComputeWithForm(note, NULLHANDLE, 1, nullptr, nullptr);
        RemoveWorkingItems(dataType, note, dataType == kEmail ? m_mailFolder : QString());
        if (dataType <= kToDos && m_repeatNeeded)
            status = writeSeries(note, dataType);
        if (dataType == kEmail && m_send)
            markToSend(note);
        const bool pending = marksPendingFiling(dataType, action, id, note);
        const bool filesAlarm = dataType <= kToDos && m_alarmWritten;
        if (filesAlarm)
            markAlarmToFile(note);
        if (status == NOERROR)
            status = api().NSFNoteUpdate(note, 0);
        saved = status == NOERROR;
        // The parents marked for the series go or keep their entry now, whether it was saved
        // or not.
        if (dataType <= kToDos) {
            settleWrittenSeries(dataType);
            DeleteUnusedRepeatParent(dataType);
        }
        if (saved) {
            if (dataType == kEmail)
                fileMail(note);
            if (pending)
                endPendingFiling(note);
            if (filesAlarm)
                endAlarmFiling(note);
            clearEntry(entry);
            bool sizeExceeded = false, expand = false;
            NoteToEntry(note, entry, dataType, false, false, sizeExceeded, expand);
            if (dataType == kEmail && m_send) {
                if (!m_mailToSend)
                    api().IDCreateTable(4, &m_mailToSend);
                NOTEID saved = 0;
                api().NSFNoteGetInfo(note, _NOTE_ID, &saved);
                api().IDInsert(m_mailToSend, saved, nullptr);
            }
        }
    } else {
        clearEntry(entry);
        bool sizeExceeded = false, expand = false;
        NoteToEntry(note, entry, dataType, false, false, sizeExceeded, expand);
    }
    if (action == kSynchAppReplace && outFlags)
        engineshell::LogOccurrenceWarnings(progress(), outFlags, entry, dataType,
                                           library().resources());
    // The entry is now the person as Notes keeps it.
    if (saved || !m_modified)
        engineshell::LogFieldsNotKept(progress(), engineshell::ValuesNotKept(given, entry), entry,
                                      dataType, library().resources());
    return status;
}

/// The series is made before the entry's one save, so that a run ended between the two leaves no
/// new entry, or the entry as it was, beside at most a parent that nothing refers to, that
/// neither a view nor a reading shows, and that is marked so that the next run removes it. An
/// entry saved without its series would not be known by the next run for the phone's, which
/// would write the series again, or be taken for the series, whose repeats would be lost. The
/// parent that the entry leaves is marked too, so that it goes once nothing refers to it.
STATUS CSynchApp::writeSeries(NOTEHANDLE note, std::int16_t dataType)
{
    m_repeatNeeded = false;
    if (m_recurrence.isEmpty()) {
        RebuildInstanceDates(note, dataType);
        return NOERROR;
    }
    const STATUS status = WriteRepeatSeries(note, dataType);
    if (status == NOERROR && !m_writeScratch.isEmpty())
        markSeriesPending(m_writeScratch, dataType);
    return status;
}

STATUS CSynchApp::deleteSteps(CEntry& entry, std::int16_t dataType, NOTEHANDLE& note, NOTEID id,
                              bool instance)
{
    clearEntry(entry);
    bool sizeExceeded = false, expand = false;
    NoteToEntry(note, entry, dataType, true, false, sizeExceeded, expand);
    if (!instance && dataType <= kToDos) {
        char scratch[128] = {};
        const WORD length = api().NSFItemGetText(note, "ApptUNID", scratch, 127);
        m_writeScratch = QByteArray(scratch, length);
        // A run ended after the entry's deletion leaves its parent marked for the next.
        if (!m_writeScratch.isEmpty())
            markSeriesPending(m_writeScratch, dataType);
    }
    api().NSFNoteClose(note);
    note = NULLHANDLE;
    if (instance)
        return NOERROR;
    const STATUS status = api().NSFNoteDelete(databaseOf(dataType), id, 0);
    if (!m_writeScratch.isEmpty() && dataType <= kToDos)
        DeleteUnusedRepeatParent(dataType);
    return status;
}

bool CSynchApp::fileAlarm(NOTEHANDLE note)
{
    const DBHANDLE database = databaseOf(kAppointments);
    NOTEID view = 0;
    if (api().NIFFindDesignNote(database, "($Alarms)", NOTE_CLASS_VIEW, &view) != NOERROR)
        return true;
    DHANDLE table = NULLHANDLE;
    if (api().IDCreateTable(4, &table) != NOERROR)
        return false;
    NOTEID id = 0;
    api().NSFNoteGetInfo(note, _NOTE_ID, &id);
    STATUS status = api().IDInsert(table, id, nullptr);
    if (status == NOERROR) {
        status = hasItem(note, "$Alarm")
                     ? api().FolderDocAdd(database, NULLHANDLE, view, table, 0)
                     : api().FolderDocRemove(database, NULLHANDLE, view, table, 0);
    }
    api().IDDestroyTable(table);
    return status == NOERROR;
}

} // namespace notesengine
