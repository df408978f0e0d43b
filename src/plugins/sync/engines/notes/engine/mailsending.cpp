// Sending the phone's mail through the mail box. A mail to send carries a mark from the save that
// makes it one until it has gone, so that a run cut short at any moment leaves it to the next
// run, which sends it at its close: it goes into the mail box unless the mail box holds its copy
// already, and it has its posted date, which makes it sent mail, only once its copy is there.

#include "sync/engines/notes/engine/synchapp.h"

#include "sync/engines/notes/engine/formulas.h"
#include "sync/engines/notes/engine/searchcallbacks.h"

#include "syncapi/logtypes.h"

#include "syncmodel/text/failuredetail.h"
#include "syncmodel/text/formattext.h"
#include "syncmodel/vobject/data.h"
#include "syncmodel/vobject/objectcodes.h"

#include "platform/storage/storageerror.h"

#include <cstring>
#include <set>

namespace notesengine {

using namespace syncmodel;

namespace {

/// The mark of a mail to send; the mail box's copy goes without it.
constexpr char kToSendItem[] = "$ToSend";
constexpr char kPostedItem[] = "PostedDate";
constexpr char kRecipientsItem[] = "Recipients";
constexpr WORD kAddressSize = 1024;
/// What tells one mail to send from another.
const QString kSendingKeyProperties[] = {u"SUBJECT"_qs, u"TO"_qs, u"CC"_qs, u"BCC"_qs, u"BODY"_qs};

WORD nameLength(const char* name)
{
    return WORD(std::strlen(name));
}

} // namespace

void CSynchApp::markToSend(NOTEHANDLE note)
{
    api().NSFItemSetTime(note, kToSendItem, &m_putIntoOutbox);
}

bool CSynchApp::waitsToBeSent(NOTEHANDLE note, TIME& since)
{
    if (!hasItem(note, kToSendItem))
        return false;
    // A mark without its time stands since the mail's last change.
    if (!timeOf(note, kToSendItem, since))
        api().NSFNoteGetInfo(note, _NOTE_MODIFIED, &since.GM);
    return true;
}

void CSynchApp::takeLeftMarked()
{
    if (!m_leftMarked && api().IDCreateTable(4, &m_leftMarked) != NOERROR)
        return;
    runSearch(databaseOf(kEmail), QString::fromUtf16(formulas::kWaitingToBeSent), nullptr,
              SearchInsertId, &m_leftMarked);
}

void CSynchApp::joinLeftMarked()
{
    if (!m_leftMarked)
        return;
    // A mail that the phone gave again, since the cut run never told the synchronizer what
    // became of it, goes as its new copy: the one the cut run left stays a draft.
    std::multiset<QString> givenAgain;
    NOTEID id = 0;
    for (BOOL first = 1; m_mailToSend && api().IDScan(m_mailToSend, first, &id); first = 0) {
        if (!api().IDIsPresent(m_leftMarked, id))
            givenAgain.insert(sendingKey(id));
    }
    for (BOOL first = 1; api().IDScan(m_leftMarked, first, &id); first = 0) {
        if (const auto again = givenAgain.find(sendingKey(id)); again != givenAgain.end()) {
            givenAgain.erase(again);
            unmark(id);
            continue;
        }
        if (!m_mailToSend && api().IDCreateTable(4, &m_mailToSend) != NOERROR)
            break;
        api().IDInsert(m_mailToSend, id, nullptr);
    }
    api().IDDestroyTable(m_leftMarked);
    m_leftMarked = NULLHANDLE;
}

QString CSynchApp::sendingKey(NOTEID id)
{
    NOTEHANDLE note = NULLHANDLE;
    if (api().NSFNoteOpen(databaseOf(kEmail), id, OPEN_NOVERIFYDEFAULT, &note) != NOERROR)
        return QString::number(id);
    CEntry entry(0, DataTypeToObjectCode(kEmail));
    bool sizeExceeded = false;
    bool expand = false;
    NoteToEntry(note, entry, kEmail, false, false, sizeExceeded, expand);
    api().NSFNoteClose(note);
    QStringList parts;
    for (const QString& name : kSendingKeyProperties) {
        const CvProperty* property = entry.GetData()->Find(name);
        parts << (property ? property->GetValue() : QString());
    }
    return parts.join(u'\n');
}

void CSynchApp::unmark(NOTEID id)
{
    NOTEHANDLE note = NULLHANDLE;
    if (api().NSFNoteOpen(databaseOf(kEmail), id, OPEN_NOVERIFYDEFAULT, &note) != NOERROR)
        return;
    unmark(note, nullptr);
    api().NSFNoteClose(note);
}

std::int32_t CSynchApp::sendMail()
{
    const QString server = notesSettings().GetServer(kEmail);
    char serverText[kNameSize] = {};
    char path[MAXPATH + 1] = {};
    StringToLmbcsBuffer(server, server.size(), serverText, sizeof serverText);
    api().OSPathNetConstruct(nullptr, serverText, "MAIL.BOX", path);
    const QString where = TranslateToString(path, OS_TRANSLATE_LMBCS_TO_NATIVE);
    DBHANDLE box = NULLHANDLE;
    std::int32_t result = kSynchAppDone;
    if (const STATUS opened = api().NSFDbOpen(path, &box); opened != NOERROR) {
        // The window after the run shows the first failure: this entry, then the box.
        result = mailNotSent(kMailBoxNotOpenedText, where, {}, opened);
        ReportNotesError(opened, where);
        unmarkAll();
    } else {
        result =
            postThrough(box, where, server.isEmpty() ? kLocalMailSentText : kServerMailSentText);
        api().NSFDbClose(box);
    }
    api().IDDestroyTable(m_mailToSend);
    m_mailToSend = NULLHANDLE;
    return result;
}

std::int32_t CSynchApp::postThrough(DBHANDLE box, const QString& where, EngineText sentText)
{
    int sent = 0;
    int unsent = 0;
    STATUS refused = NOERROR;
    NOTEID id = 0;
    for (BOOL first = 1; api().IDScan(m_mailToSend, first, &id); first = 0) {
        const std::optional<STATUS> copied = post(box, id);
        if (!copied)
            continue;
        if (*copied == NOERROR) {
            ++sent;
        } else {
            ++unsent;
            refused = *copied;
        }
    }
    if (progress() && sent > 0)
        progress()->LogEx(kLogSum, 0, 0, 0, string(kApplicationText),
                          FormatText(string(sentText), {QString::number(sent)}), QString());
    if (unsent > 0)
        return mailNotSent(kMailNotTakenText, where, QString::number(unsent), refused);
    return kSynchAppDone;
}

std::optional<STATUS> CSynchApp::post(DBHANDLE box, NOTEID id)
{
    const DBHANDLE mail = m_groups[kMailGroup].handle;
    NOTEHANDLE note = NULLHANDLE;
    if (api().NSFNoteOpen(mail, id, OPEN_NOVERIFYDEFAULT, &note) != NOERROR)
        return std::nullopt;
    const bool read = m_currentUnread && !api().IDIsPresent(m_currentUnread, id);
    TIMEDATE now{};
    api().OSCurrentTIMEDATE(&now);
    const STATUS copied = hasGone(box, note) ? NOERROR : copyIntoMailBox(box, note, now);
    // A mail that did not go keeps no posted date: it waits in the mail database as it was.
    unmark(note, copied == NOERROR ? &now : nullptr);
    api().NSFNoteClose(note);
    if (read) {
        api().NSFDbUpdateUnread(mail, m_currentUnread);
        api().IDDelete(m_currentUnread, id, nullptr);
        m_unreadChanged = true;
    }
    return copied;
}

bool CSynchApp::hasGone(DBHANDLE box, NOTEHANDLE note)
{
    if (hasItem(note, kPostedItem))
        return true;
    ORIGINATORID oid{};
    api().NSFNoteGetInfo(note, _NOTE_OID, &oid);
    const UNID unid{oid.File, oid.Note};
    NOTEID copy = 0;
    return api().NSFDbGetNoteInfoByUNID(box, &unid, &copy, nullptr, nullptr, nullptr) == NOERROR;
}

STATUS CSynchApp::copyIntoMailBox(DBHANDLE box, NOTEHANDLE note, const TIMEDATE& now)
{
    // The copy enters the mail box whole, with the same universal id as the mail, by which a
    // later run finds it there.
    NOTEHANDLE copy = NULLHANDLE;
    if (const STATUS copied = api().NSFNoteCopy(note, &copy); copied != NOERROR)
        return copied;
    api().NSFItemDelete(copy, kToSendItem, nameLength(kToSendItem));
    api().NSFItemSetTime(copy, kPostedItem, &now);
    addRecipients(copy);
    const NOTEID newNote = 0;
    api().NSFNoteSetInfo(copy, _NOTE_DB, &box);
    api().NSFNoteSetInfo(copy, _NOTE_ID, &newNote);
    const STATUS saved = api().NSFNoteUpdate(copy, 0);
    api().NSFNoteClose(copy);
    return saved;
}

void CSynchApp::addRecipients(NOTEHANDLE note)
{
    bool firstRecipient = true;
    for (const char* source : {"SendTo", "CopyTo", "BlindCopyTo"}) {
        const WORD count = api().NSFItemGetTextListEntries(note, source);
        for (WORD index = 0; index < count; ++index) {
            char entry[kAddressSize] = {};
            const WORD length =
                api().NSFItemGetTextListEntry(note, source, index, entry, sizeof entry - 1);
            if (length == 0)
                continue;
            if (firstRecipient)
                api().NSFItemCreateTextList(note, kRecipientsItem, entry, length);
            else
                api().NSFItemAppendTextList(note, kRecipientsItem, entry, length, 0);
            firstRecipient = false;
        }
    }
}

STATUS CSynchApp::unmark(NOTEHANDLE note, const TIMEDATE* posted)
{
    if (posted && !hasItem(note, kPostedItem))
        api().NSFItemSetTime(note, kPostedItem, posted);
    api().NSFItemDelete(note, kToSendItem, nameLength(kToSendItem));
    return api().NSFNoteUpdate(note, 0);
}

void CSynchApp::unmarkAll()
{
    NOTEID id = 0;
    for (BOOL first = 1; api().IDScan(m_mailToSend, first, &id); first = 0)
        unmark(id);
}

std::int32_t CSynchApp::mailNotSent(EngineText text, const QString& box, const QString& count,
                                    STATUS status)
{
    if (progress()) {
        const QStringList values = count.isEmpty()
                                       ? QStringList{box, NotesErrorText(status)}
                                       : QStringList{box, count, NotesErrorText(status)};
        progress()->LogEx(kLogWrn, 0, kEmail, 0, string(kApplicationText),
                          FormatText(string(text), values),
                          failureDetail(string(kMailKeptAdviceText), box));
    }
    return (status & ERR_MASK) == ERR_DISK_FULL ? platform::STG_E_MEDIUMFULL : E_FAIL;
}

} // namespace notesengine
