// ReadSource: the selection of each data type by searches over its database, kept in ID tables
// for the passes of one run, and the entries of each pass.

#include "sync/engines/notes/engine/synchapp.h"

#include "sync/engines/notes/engine/enginetexts.h"
#include "sync/engines/notes/engine/formulas.h"
#include "sync/engines/notes/engine/searchcallbacks.h"

#include "engineshell/reply.h"

#include "syncapi/logtypes.h"

#include "syncmodel/datetime/datetime.h"
#include "syncmodel/datetime/isodate.h"
#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/text/failuredetail.h"
#include "syncmodel/text/formattext.h"
#include "syncmodel/timing/functiontimer.h"
#include "syncmodel/vobject/objectcodes.h"
#include "syncmodel/vobject/property.h"
#include "syncmodel/vobject/unreadable.h"

#include <QFileInfo>

#include <cmath>

namespace notesengine {

using namespace syncmodel;

namespace {

// Bits of the mask from GetExpandRepeatMask. With its bit set, a type is searched by the "Whole"
// formula wrapped in kWithoutInstanceDates; without it, by the "First" or "Later" formula as it
// stands.
constexpr std::uint16_t kExpandAppointments = 0x01;
constexpr std::uint16_t kExpandTasks = 0x08;
constexpr WORD kOpenFlags = OPEN_NOVERIFYDEFAULT | OPEN_NOOBJECTS;
// Handed to the search as the time of the last change when there is no usable last sync: a date
// this early lets every document count as changed.
const QString kOldestChange = u"01000101T000000"_qs;

const char16_t* const kTypeNames[syncmodel::kPimDataTypeCount] = {u"APT", u"EVE", u"ANN", u"TOD",
                                                                  u"CON", u"BKM", u"EML", u"NOT"};
const char16_t* const kPassNames[] = {u"SRC", u"INS", u"AMD", u"DEL",
                                      u"SHD", u"DTD", u"REI", u"UND"};

// ReadStore names the pass for its timer before it checks whether the pass is served, so any
// number must be accepted here.
QString passName(std::int16_t pass)
{
    return pass >= 0 && pass < 8 ? QString::fromUtf16(kPassNames[pass]) : u"UNK"_qs;
}

// Indexed by data type. A zero means that the type has no text of its own, and ReadStore then
// shows an empty one.
const int kProgressTexts[syncmodel::kPimDataTypeCount] = {
    kAppointmentProgressText, kEventProgressText,
    kAnniversaryProgressText, kTodoProgressText,
    kContactProgressText,     0,
    kMailProgressText,        0};

// The collect and prune callbacks of the calendar types, by data type.
constexpr NSFSEARCHPROC kCollect[] = {SearchCollectAppointments, SearchCollectEvents,
                                      SearchCollectAnniversaries, SearchCollectTasks};
// Like kCollect, this holds just the first four data types, so it may be indexed only up to
// kToDos. selectType keeps to that by calling selectCalendar for those types alone.
constexpr NSFSEARCHPROC kPrune[] = {SearchPruneAppointments, SearchPruneEvents,
                                    SearchPruneAnniversaries, SearchPruneTasks};

/// Whole days from the first to the second date, cut toward zero.
long daysBetween(const CDateTime& from, const CDateTime& to)
{
    // Rounding to half seconds comes before the cut, so that a tiny error in the difference does
    // not cost a day: 86399.9 seconds become 86400.0 and count as one day, where a plain cut would
    // give none.
    const double seconds = std::round(double(to.SecondsSince(from)) * 2.0) / 2.0;
    return long(seconds / 86400.0);
}

CDateTime parsed(const QString& text)
{
    CDateTime date;
    ParseIsoDateTime(&text, date);
    return date;
}

// Upper-case hexadecimal without prefix or leading zeros: 2298 gives "8FA". This is a document's
// UID towards the synchronizer and also the key of m_knownInstances, so both uses depend on the
// same spelling.
QString noteIdText(NOTEID id)
{
    return QString::number(id, 16).toUpper();
}

} // namespace

QString CSynchApp::timedComponent()
{
    const bool timing = (library().environment().GetLoggingLevel() & kLogFunctionTimings) != 0;
    return timing ? u"Notes50"_qs : QString();
}

// The source pass makes the selection, and the other served passes read the tables it left, so it
// has to come first: without a table readPass answers kSynchAppNotServed. The stream serves both
// ways, since for calendar types it brings the known instances in and then takes the reply.
std::int32_t CSynchApp::ReadStore(platform::IComponent* stream, std::int16_t dataType,
                                  std::int16_t pass, const QString& text)
{
    if (dataType < 0 || dataType >= syncmodel::kPimDataTypeCount)
        return kSynchAppNotServed;
    CFunctionTimer timer(
        library().timer(), timedComponent(),
        u"ReadSource(%1, %2)"_qs.arg(QString::fromUtf16(kTypeNames[dataType]), passName(pass)));
    // Mail shows its progress in the AMD and UND passes where the other types show it in DEL. The
    // source pass shows it for all types.
    const bool showsProgress = pass == kSrc || (pass == kDel && dataType != kEmail)
                               || (dataType == kEmail && (pass == kAmd || pass == kUnd));
    if (showsProgress && progress()) {
        progress()->SetSynchText(kProgressTexts[dataType] ? string(kProgressTexts[dataType])
                                                          : QString());
        progress()->SetRange(0, 0);
        progress()->SetValue(0);
    }
    if (pass != kSrc && pass != kAmd && pass != kDel && pass != kUnd)
        return kSynchAppNotServed;
    if (!helper().IsReady() || !databaseOf(dataType))
        return kSynchAppNotServed;
    // This must run before the reply is written, because it reads the stream's content and then
    // empties it.
    if (pass == kSrc)
        selectType(stream, dataType, text);

    CvStream writer(stream);
    const std::int32_t result = readPass(writer, dataType, pass);
    if (progress()) {
        progress()->SetRange(0, 0);
        progress()->SetValue(0);
    }
    return result;
}

// Collects the UIDs of single instances that the synchronizer holds, grouped by document: "8FA
// 20240105" is filed whole under "8FA". A UID without a blank names a whole document and is passed
// over.
void CSynchApp::takeKnownInstances(platform::IComponent* stream, std::int16_t dataType)
{
    CvStream reader(stream);
    int result = 0;
    while (auto entry = reader.ReadEntry(0, &result)) {
        const QString uid = entry->GetUid() ? entry->GetUid()->GetValue() : QString();
        if (uid.contains(u' '))
            m_knownInstances[dataType][uid.left(uid.indexOf(u' '))].append(uid);
    }
    // The reply goes into the same stream, so what was read is removed first; otherwise the reply
    // would follow the old entries.
    reader.Rewind();
    reader.Truncate();
}

// Recognises a new run by its first data type coming round again. If a run reads types 0, 3 and 6,
// the next source pass for type 0 drops the tables of all types, while those for 3 and 6 leave
// them alone. The value kPimDataTypeCount means that no type has been read yet.
void CSynchApp::startRun(std::int16_t dataType)
{
    if (dataType == m_readingStarted) {
        destroyTables();
        // The unread tables are freed as memory handles, the drafts and sent tables below as ID
        // tables. Each handle is set to null afterwards, so that a later cleanup does not free it
        // twice.
        for (DHANDLE* table : {&m_firstUnread, &m_currentUnread}) {
            if (*table)
                api().OSMemFree(*table);
            *table = NULLHANDLE;
        }
        m_selectionStatus.fill(NOERROR);
        for (DHANDLE* table : {&m_drafts, &m_sent}) {
            if (*table)
                api().IDDestroyTable(*table);
            *table = NULLHANDLE;
        }
    } else if (m_readingStarted == syncmodel::kPimDataTypeCount) {
        m_readingStarted = dataType;
    }
}

void CSynchApp::selectType(platform::IComponent* stream, std::int16_t dataType,
                           const QString& lastSync)
{
    if (dataType <= kToDos)
        takeKnownInstances(stream, dataType);
    startRun(dataType);
    // A type already selected in this run keeps its tables, so repeating its source pass costs no
    // new search. Only startRun makes way for a fresh selection.
    if (m_tables.matching[dataType])
        return;
    api().IDCreateTable(4, &m_tables.matching[dataType]);
    api().IDCreateTable(4, &m_tables.other[dataType]);
    // A type that has no search below keeps this status and two empty tables, which reads as a
    // successful selection without documents.
    m_selectionStatus[dataType] = NOERROR;
    const TIMEDATE since = changedSince(dataType, lastSync);
    if (dataType <= kToDos)
        selectCalendar(dataType, since);
    else if (dataType == kContacts)
        selectContacts(since);
    else if (dataType == kEmail)
        selectMail(since);
}

// Gives the time from which a document counts as changed. An empty or unreadable last sync selects
// everything, and so does a changed time zone, except for contacts.
TIMEDATE CSynchApp::changedSince(std::int16_t dataType, const QString& lastSync)
{
    TIME time{};
    const int node = engineNode(dataType);
    if (!lastSync.isEmpty() && (!m_timeZoneChanged || dataType == kContacts)
        && TextToTime(lastSync, time, false, false, false) == 0) {
        // The limit is moved back by the set lag, so that changes made shortly before the last
        // sync are looked at again. With a lag of 5 minutes and 1 day, 20240310T120000 becomes
        // 20240309T115500.
        api().TimeDateAdjust(&time.GM, 0, -mainSettings().GetShadowLagMinutes(node, dataType), 0,
                             -mainSettings().GetShadowLagDays(node, dataType), 0, 0);
        return time.GM;
    }
    TextToTime(kOldestChange, time, false, false, false);
    return time.GM;
}

// Compiles the formula, runs it over the database and hands each match to the callback with the
// given parameter. A null time searches without regard to changes. A formula that does not compile
// returns its error, and the callback is never called.
STATUS CSynchApp::runSearch(DBHANDLE database, const QString& formula, const TIMEDATE* since,
                            NSFSEARCHPROC callback, void* parameter, WORD searchFlags,
                            WORD noteClassMask)
{
    // A UTF-16 unit can take up to three bytes in LMBCS, and one more is kept for the terminator:
    // 100 characters get 301 bytes.
    std::vector<char> text(std::size_t(formula.size()) * 3 + 1);
    const WORD length = StringToLmbcsBuffer(formula, formula.size(), text.data(), text.size());
    FORMULAHANDLE compiled = NULLHANDLE;
    WORD compiledLength = 0;
    STATUS error = NOERROR;
    WORD scratch = 0;
    STATUS status =
        api().NSFFormulaCompile(nullptr, 0, text.data(), length, &compiled, &compiledLength, &error,
                                &scratch, &scratch, &scratch, &scratch);
    if (status != NOERROR)
        return status;
    status = api().NSFSearch(database, compiled, nullptr, searchFlags, noteClassMask, since,
                             callback, parameter, nullptr);
    api().OSMemFree(compiled);
    return status;
}

// Searches the date window in up to two parts. The part up to the split was covered last time, so
// changed documents are enough there; the part after it is new to the synchronizer and is read
// whole. For a window from 1 January to 30 June and a last end of 31 May, the first search covers
// January to May and the second covers June.
void CSynchApp::selectCalendar(std::int16_t dataType, const TIMEDATE& since)
{
    const CSynchSetup& settings = mainSettings();
    const CDateTime start = parsed(settings.GetStartTimeText(dataType));
    const CDateTime end = parsed(settings.GetEndTimeText(dataType));
    const QString lastEnd =
        const_cast<CSynchSetup&>(settings).GetResynchFlags()->GetLastEndDateText(dataType);
    // The clamp needs a start that is not after the end. A last end beyond the window leaves just
    // the first search, one before it just the second. Without a last end, a new shadow reads the
    // whole window and an existing one reads its changes.
    CDateTime split;
    if (!lastEnd.isEmpty())
        split = std::clamp(parsed(lastEnd), start, end);
    else
        split = settings.GetNewShadow() != 0 ? start : end;
    CDateTime today;
    GetCurrentDateTime(today, false);
    // The days are counted from midnight. At 15:00 on 10 March, the distance to 31 March would
    // otherwise be cut from 20.4 to 20 days instead of being 21.
    today = today.GetDate();

    const std::uint16_t expandMask = settings.GetExpandRepeatMask();
    // True for whichever search runs first, which need not be round 0: when the split lies at the
    // start, round 1 is the first and takes the "First" formula.
    bool firstSearch = true;
    STATUS status = NOERROR;
    for (int search = 0; search < 2; ++search) {
        const bool runs = search == 0 ? split > start : end > split;
        if (!runs)
            continue;
        const CDateTime& from = search == 0 ? start : split;
        const CDateTime& to = search == 0 ? split : end;
        // Both distances are relative to today. On 10 March, a part from 1 to 31 March gives 9
        // back and 21 ahead. A part that begins after today gives a negative number back, one that
        // ends before today a negative number ahead.
        const QString back = QString::number(daysBetween(from, today));
        const QString ahead = QString::number(daysBetween(today, to));
        QString formula;
        switch (dataType) {
        case kAppointments: {
            const QString inner =
                QString::fromUtf16(expandMask & kExpandAppointments ? formulas::kAppointmentsWhole
                                   : firstSearch                    ? formulas::kAppointmentsFirst
                                                                    : formulas::kAppointmentsLater)
                    .arg(u"Appointment"_qs, u"0"_qs, u"3"_qs, u"4"_qs, u"StartDateTime"_qs, back,
                         u"StartDateTime"_qs, ahead);
            formula = expandMask & kExpandAppointments
                          ? QString::fromUtf16(formulas::kWithoutInstanceDates).arg(inner)
                          : inner;
            break;
        }
        case kEvents:
            formula = QString::fromUtf16(formulas::kEntryOrInstanceClause)
                          .arg(QString::fromUtf16(formulas::kEvents)
                                   .arg(u"Appointment"_qs, u"2"_qs, u"StartDateTime"_qs, back,
                                        u"StartDateTime"_qs, ahead));
            break;
        case kAnniversaries:
            formula =
                QString::fromUtf16(formulas::kEntryOrInstanceClause)
                    .arg(firstSearch
                             ? QString::fromUtf16(formulas::kAnniversariesFirst)
                                   .arg(u"Appointment"_qs, u"1"_qs, u"StartDateTime"_qs, ahead)
                             : QString::fromUtf16(formulas::kAnniversariesLater)
                                   .arg(u"Appointment"_qs, u"1"_qs, u"StartDateTime"_qs, back,
                                        u"StartDateTime"_qs, ahead));
            break;
        default: {
            const QString inner =
                QString::fromUtf16(expandMask & kExpandTasks ? formulas::kTasksWhole
                                   : firstSearch             ? formulas::kTasksFirst
                                                             : formulas::kTasksLater)
                    .arg(u"Task"_qs, back, u"StartDateTime"_qs, u"StartDateTime"_qs, ahead);
            formula = expandMask & kExpandTasks
                          ? QString::fromUtf16(formulas::kWithoutInstanceDates).arg(inner)
                          : inner;
            break;
        }
        }
        CFunctionTimer searchTimer(library().timer(),
                                   dataType == kAppointments ? timedComponent() : QString(),
                                   u"ReadSource(%1) - Calling NSFSearch(%2)"_qs
                                       .arg(QString::fromUtf16(kTypeNames[dataType]))
                                       .arg(search));
        // Documents in the second part may be unchanged since the last sync and still never have
        // been sent, so no time limit is passed there.
        status = runSearch(databaseOf(dataType), formula, search == 0 ? &since : nullptr,
                           kCollect[dataType], &m_tables);
        firstSearch = false;
    }
    // The second list feeds the DEL pass. The prune callback is run over the changed documents
    // only if there is something in that list to check.
    if (const DWORD others = api().IDEntries(m_tables.other[dataType]); others > 0) {
        CFunctionTimer cleaningTimer(library().timer(),
                                     dataType == kAppointments ? timedComponent() : QString(),
                                     u"ReadSource(%1) - Cleaning ID List (%2 items)"_qs
                                         .arg(QString::fromUtf16(kTypeNames[dataType]))
                                         .arg(others));
        const QString cleaning =
            dataType == kAppointments
                ? QString::fromUtf16(formulas::kAppointmentsCleaning)
                      .arg(u"Appointment"_qs, u"Notice"_qs)
                : QString::fromUtf16(formulas::kOneFormCleaning)
                      .arg(dataType == kToDos ? u"Task"_qs : u"Appointment"_qs);
        status = runSearch(databaseOf(dataType), cleaning, &since, kPrune[dataType], &m_tables);
    }
    m_selectionStatus[dataType] = status;
}

// Logs the failed selection with the bare file name and the Notes error text; the full path goes
// into the failure detail. The error is returned even when there is no progress object to log to.
std::int32_t CSynchApp::notSearched(std::int16_t dataType)
{
    const STATUS status = m_selectionStatus[dataType];
    if (progress()) {
        // The calendar's types share the database of appointments.
        const std::int16_t databaseType =
            dataType <= kToDos ? std::int16_t(kAppointments) : dataType;
        const QString file = notesSettings().GetFile(databaseType);
        progress()->LogEx(kLogWrn, 0, dataType, 0, string(kApplicationText),
                          FormatText(string(kDatabaseNotReadText),
                                     {QFileInfo(file).fileName(), NotesErrorText(status)}),
                          failureDetail({}, file));
    }
    return E_FAIL;
}

// Contacts have no date window, so one search by change time is enough.
void CSynchApp::selectContacts(const TIMEDATE& since)
{
    m_selectionStatus[kContacts] =
        runSearch(databaseOf(kContacts), QString::fromUtf16(formulas::kPersons).arg(u"Person"_qs),
                  &since, SearchCollectContacts, &m_tables);
}

// Writes one pass as a complete reply. SRC sends the documents, AMD the status of mails, and DEL
// and UND bare UIDs. The last three all read the second table.
std::int32_t CSynchApp::readPass(CvStream& stream, std::int16_t dataType, std::int16_t pass)
{
    if (pass == kAmd && dataType != kEmail)
        return kSynchAppNotServed;
    const DHANDLE table = pass == kSrc ? m_tables.matching[dataType] : m_tables.other[dataType];
    if (!mainSettings().IsDataTypeEnabled(dataType) || !table)
        return kSynchAppNotServed;
    // A selection that failed has not seen the documents: read as none, they would be deleted.
    if (m_selectionStatus[dataType] != NOERROR)
        return notSearched(dataType);
    if (pass == kSrc && progress()) {
        // The progress range is a 16-bit number. With 40000 documents it ends at 32767, and the
        // value below stays there for the rest.
        progress()->SetRange(0, std::int16_t(std::min<DWORD>(api().IDEntries(table), 0x7FFF)));
        progress()->SetValue(0);
    }
    engineshell::BeginReply(stream, dataType, engineshell::DefaultVersionLine(dataType));
    WORD flags = kOpenFlags;
    // Mail is opened with its objects, as are contacts from major version 8 on; the other types
    // are read without them.
    if (dataType == kEmail || (dataType == kContacts && m_notesMajor >= 8))
        flags &= ~OPEN_NOOBJECTS;
    bool cancelled = false;
    int done = 0;
    NOTEID id = 0;
    // The scan starts over when its second argument is true and goes on from the last id when it
    // is false, hence the flag that changes after the first round.
    for (BOOL first = 1; api().IDScan(table, first, &id); first = 0) {
        if (progress() && progress()->Aborted(false)) {
            cancelled = true;
            break;
        }
        if (pass == kAmd) {
            NOTEHANDLE note = NULLHANDLE;
            if (api().NSFNoteOpen(databaseOf(dataType), id, flags, &note) == NOERROR) {
                CEntry entry(0, DataTypeToObjectCode(dataType));
                // A mail that does not open, or whose status cannot be converted, is left out of
                // this pass.
                if (MailStatusToEntry(note, entry, dataType) == 0)
                    stream.WriteEntry(entry, false);
                api().NSFNoteClose(note);
            }
        } else if (pass == kSrc) {
            writeDocument(stream, dataType, id, flags);
            if (progress())
                progress()->SetValue(std::int16_t(std::min(++done, 0x7FFF)));
        } else if (pass == kDel || pass == kUnd) {
            CEntry entry(0, DataTypeToObjectCode(dataType));
            entry.SetUid(std::make_unique<CvProperty>(u"UID"_qs, QString(), noteIdText(id)));
            stream.WriteEntry(entry, false);
            // The trailing blank tells writeDeletedInstances that no instances were sent for this
            // document, so that those known from before are named as deleted too.
            if (dataType <= kToDos)
                m_delivered[dataType].append(noteIdText(id) + u' ');
        }
    }
    // This has to follow the loop, which has just added its own ids to those that the source pass
    // recorded.
    if (pass == kDel && dataType <= kToDos)
        writeDeletedInstances(stream, dataType);
    // The reply is closed after a cancelled loop as well, so the stream stays well formed; the
    // return value then tells that the pass is not complete.
    engineshell::EndReply(stream, dataType);
    if (cancelled || (progress() && progress()->Aborted(false)))
        return kSynchAppNotServed;
    return kSynchAppDone;
}

// Sends a document as one entry or as its instances, and records which in m_delivered: "8FA"
// stands for instances, "8FA " with a blank for a single entry. The DEL pass depends on that
// difference.
void CSynchApp::writeDocument(CvStream& stream, std::int16_t dataType, NOTEID id, WORD flags)
{
    NOTEHANDLE note = NULLHANDLE;
    if (api().NSFNoteOpen(databaseOf(dataType), id, flags, &note) != NOERROR) {
        writeUnreadable(stream, dataType, id);
        return;
    }
    CEntry entry(0, DataTypeToObjectCode(dataType));
    bool sizeExceeded = false;
    bool expand = false;
    if (NoteToEntry(note, entry, dataType, false, true, sizeExceeded, expand) != 0) {
        // A message over the size limit is not sent, and one that went before is not taken for
        // deleted: named, either stays as it was on both sides.
        writeUnreadable(stream, dataType, id);
    } else {
        QStringList instances;
        if (dataType <= kToDos && expand)
            ReadTimeList(note, "StartDateTime", instances);
        // A document marked for expansion whose list of start times is empty still goes out, as a
        // single entry.
        if (!instances.isEmpty()) {
            stream.WriteInstances(entry, instances);
            m_delivered[dataType].append(noteIdText(id));
            // An instance just sent is struck from the known ones. The start 20240105T090000 is
            // cut to its date, which gives "8FA 20240105", the form in which the synchronizer
            // named it.
            for (const QString& instance : instances)
                m_knownInstances[dataType][noteIdText(id)].removeOne(noteIdText(id) + u' '
                                                                     + instance.left(8));
        } else {
            stream.WriteEntry(entry, false);
            if (dataType <= kToDos)
                m_delivered[dataType].append(noteIdText(id) + u' ');
        }
    }
    api().NSFNoteClose(note);
}

/// A document that could not be opened or converted is named, with every instance of it that
/// the synchronizer knows, so that it is kept instead of taken for deleted.
void CSynchApp::writeUnreadable(CvStream& stream, std::int16_t dataType, NOTEID id)
{
    // With the known instances "8FA 20240105" and "8FA 20240112", three entries are written: one
    // for "8FA" itself and one for each instance.
    QStringList uids = {noteIdText(id)};
    if (dataType <= kToDos) {
        const auto known = m_knownInstances[dataType].find(noteIdText(id));
        if (known != m_knownInstances[dataType].end())
            uids += known->second;
    }
    for (const QString& uid : uids) {
        CEntry entry(0, DataTypeToObjectCode(dataType));
        MakeUnreadableEntry(entry, uid, {});
        stream.WriteEntry(entry, false);
    }
}

// Names what a change between single entry and instances has made obsolete. A document now sent as
// instances loses its entry under the bare id; one sent whole, or deleted, loses the instances
// known from before.
void CSynchApp::writeDeletedInstances(CvStream& stream, std::int16_t dataType)
{
    const auto writeUid = [&](const QString& uid) {
        CEntry entry(0, DataTypeToObjectCode(dataType));
        entry.SetUid(std::make_unique<CvProperty>(u"UID"_qs, QString(), uid));
        stream.WriteEntry(entry, false);
    };
    // The list is copied and emptied at once, so the ids of this run are not reported again by a
    // later DEL pass.
    const QStringList delivered = m_delivered[dataType];
    m_delivered[dataType].clear();
    for (const QString& text : delivered) {
        if (!text.contains(u' ')) {
            writeUid(text);
            continue;
        }
        // The text is the note id and its blank: the instances of that document.
        const auto known = m_knownInstances[dataType].find(text.chopped(1));
        if (known == m_knownInstances[dataType].end())
            continue;
        for (const QString& uid : known->second)
            writeUid(uid);
        // An id may have been recorded by both the source and the DEL pass. Once its instances are
        // erased, the second mention finds nothing and they are named just once.
        m_knownInstances[dataType].erase(known);
    }
}

} // namespace notesengine
