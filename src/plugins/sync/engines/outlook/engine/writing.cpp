// WriteSource: one record added to, replaced in or deleted from its Outlook folder, answered with
// the item as Outlook now keeps it. Nothing is answered as stored that was not: a write while
// logged off fails, and a mail without a folder that it can go to answers "nothing done".

#include "sync/engines/outlook/engine/synchapp.h"

#include "sync/engines/outlook/calendar/calendartoversit.h"
#include "sync/engines/outlook/calendar/versittocalendar.h"
#include "sync/engines/outlook/common/writevalues.h"
#include "sync/engines/outlook/engine/enginetexts.h"
#include "sync/engines/outlook/recurrence/outlookrepeatwrapper.h"

#include "engineshell/fieldsnotkept.h"
#include "engineshell/occurrencewarnings.h"
#include "engineshell/reply.h"

#include "syncapi/logtypes.h"

#include "syncmodel/progress/synchprogress.h"
#include "syncmodel/text/formattext.h"
#include "syncmodel/vobject/aalarm.h"
#include "syncmodel/vobject/entrytext.h"
#include "syncmodel/vobject/objectcodes.h"
#include "syncmodel/vobject/seriesfit.h"

namespace outlookengine {

using namespace syncmodel;

namespace {

constexpr HRESULT kDownloadFailure = HRESULT(0x800C8001u);
constexpr HRESULT kDownloadFailureAnswer = HRESULT(0x000C8001u);

/// The folder kind and message class of a data type's new items.
struct WriteTarget
{
    std::uint16_t kind;
    const char16_t* messageClass;
};

constexpr WriteTarget kWriteTargets[syncmodel::kPimDataTypeCount] = {
    {mapi::FolderKind::Appointments, u"IPM.Appointment"},
    {mapi::FolderKind::Events, u"IPM.Appointment"},
    {mapi::FolderKind::Anniversaries, u"IPM.Appointment"},
    {mapi::FolderKind::Todos, u"IPM.Task"},
    {mapi::FolderKind::Contacts, u"IPM.Contact"},
    {0, nullptr},
    {0, u"IPM.Note"},
    {mapi::FolderKind::Notes, u"IPM.StickyNote"},
};

/// A mail's FOLDER value: the folder it goes into, whether it counts as sent, and whether it is
/// to be sent.
struct MailTarget
{
    const char16_t* name;
    std::uint16_t kind;
    bool sent;
    bool submit;
};

constexpr MailTarget kMailTargets[] = {
    {u"<Inbox>", mapi::FolderKind::Inbox, true, false},
    {u"<Outbox>", mapi::FolderKind::Outbox, false, true},
    {u"<Sent>", mapi::FolderKind::SentItems, true, false},
    {u"<Draft>", mapi::FolderKind::Drafts, false, false},
};

bool isCalendar(std::int16_t dataType)
{
    return dataType == kAppointments || dataType == kEvents || dataType == kAnniversaries;
}

/// The target of the entry's first FOLDER property; null without one or for another name.
const MailTarget* mailTargetOf(const CEntry& entry)
{
    const CvProperty* folder = entry.GetData()->Find(u"FOLDER"_qs);
    if (!folder)
        return nullptr;
    for (const MailTarget& target : kMailTargets) {
        if (folder->GetValue() == QStringView(target.name))
            return &target;
    }
    return nullptr;
}

/// Anniversaries are written only when the Outlook version is known.
bool anniversariesWritable(std::int16_t dataType, std::int16_t version)
{
    return dataType != kAnniversaries || (version >= 1 && version <= 6);
}

} // namespace

std::int32_t CSynchApp::WriteStore(platform::IComponent* streamObject, std::int16_t dataType,
                                   std::int16_t action, const QString&)
{
    if (!loggedOn())
        return mapi::MAPI_E_NOT_READY;
    if (action < kSynchAppAdd || action > kSynchAppDelete || dataType < 0
        || dataType >= syncmodel::kPimDataTypeCount || dataType == kBookmarks)
        return kSynchAppNotServed;
    CvStream stream(streamObject);
    int read = 0;
    std::unique_ptr<CEntry> entry = stream.ReadEntry(action, &read);
    if (read != 0)
        return read;
    stream.Rewind();
    stream.Truncate();
    const bool answers = action != kSynchAppDelete;
    if (answers)
        engineshell::BeginReply(stream, dataType, engineshell::DefaultVersionLine(dataType));
    HRESULT result = entry ? writeRecord(stream, *entry, dataType, action) : kSynchAppDone;
    if (answers)
        engineshell::EndReply(stream, dataType);
    // The failure ends the run's writes, since every write after it would be refused alike: it
    // is told once, here.
    if (result == mapi::MAPI_E_NOT_ENOUGH_DISK)
        reportError(string(kDiskFullText), QString());
    return result == kDownloadFailure ? kDownloadFailureAnswer : result;
}

HRESULT CSynchApp::writeRecord(CvStream& stream, CEntry& entry, std::int16_t dataType,
                               std::int16_t action)
{
    if (action == kSynchAppAdd)
        return dataType == kEmail ? addMail(stream, entry) : addItem(stream, entry, dataType);
    const CvProperty* uidProperty = entry.GetUid();
    if (!uidProperty || uidProperty->GetValue().isEmpty())
        return kSynchAppDone;
    mapi::CMapiUID uid;
    uid.Parse(uidProperty->GetValue());
    if (action == kSynchAppReplace)
        return dataType == kEmail ? replaceMail(stream, entry, uid)
                                  : replaceItem(stream, entry, dataType, uid);
    return dataType == kEmail ? deleteMail(uid) : deleteItem(entry, dataType, uid);
}

HRESULT CSynchApp::prepareNames(mapi::IMessage* item, std::int16_t dataType)
{
    if (isCalendar(dataType))
        return updateCalendarNames(item);
    if (dataType == kToDos)
        return m_tasks.UpdateTaskPropertyNames(item, m_helper.get(), m_outlookVersion);
    // Contacts and notes look up what did not resolve again at the next item: a failure here
    // changes nothing.
    if (dataType == kContacts)
        m_contacts.UpdateContactPropertyNames(item, m_helper.get());
    else
        m_notes.UpdateNotePropertyNames(item, m_helper.get());
    return kSynchAppDone;
}

HRESULT CSynchApp::writeItem(mapi::IMessage* item, CEntry& entry, std::int16_t dataType, bool isNew)
{
    m_completionIgnored = false;
    if (isCalendar(dataType)) {
        // Outlook's pattern starts on its first occurrence.
        const auto holds = [dataType](const CvRepeat& rule, const CDateTime& first) {
            return outlook::COutlookRepeatWrapper::HoldsRule(rule, first, dataType);
        };
        if (FitSeries(entry, holds, true) == SeriesFit::FirstOccurrence)
            logSeriesNotWritten(entry, dataType);
        logAlarmAtStart(entry, dataType);
        return outlook::VersitToLocalCalendar(item, &entry, dataType, isNew, true,
                                              calendarContext());
    }
    if (dataType == kToDos) {
        engineshell::LogFieldsNotKept(progress(), engineshell::StartTimeNotKept(entry), entry,
                                      dataType, library().resources());
        return m_tasks.VersitToLocalTodo(item, &entry, isNew, m_completionIgnored, m_helper.get(),
                                         m_zones, m_outlookVersion);
    }
    if (dataType == kContacts)
        return m_contacts.VersitToLocalContact(item, &entry, isNew, contactContext());
    return m_notes.VersitToLocalNote(item, &entry, isNew, m_helper.get(), m_zones,
                                     m_outlookVersion);
}

HRESULT CSynchApp::readAnswer(mapi::IMessage* item, CEntry& answer, std::int16_t dataType)
{
    if (isCalendar(dataType))
        return outlook::LocalToVersitCalendar(item, &answer, dataType, answerContext());
    if (dataType == kToDos)
        return m_tasks.LocalToVersitTodo(item, &answer, m_helper.get(), m_zones, m_outlookVersion,
                                         diagnosticLog());
    if (dataType == kContacts)
        return m_contacts.LocalToVersitContact(item, &answer, contactContext());
    if (dataType == kNotes)
        return m_notes.LocalToVersitNote(item, &answer, m_helper.get(), m_zones,
                                         mainSettings().GetColourMask(), diagnosticLog());
    if (dataType == kEmail)
        return outlook::LocalToVersitEmail(item, &answer, emailContext());
    return E_FAIL;
}

std::unique_ptr<CEntry> CSynchApp::appendAnswer(CvStream& stream, mapi::IMessage* item,
                                                std::int16_t dataType)
{
    auto answer = std::make_unique<CEntry>(0, DataTypeToObjectCode(dataType));
    if (readAnswer(item, *answer, dataType) < 0)
        return nullptr;
    stream.WriteEntry(*answer, false);
    return answer;
}

bool CSynchApp::keepsDamagedItem(mapi::IMessage* item, const CEntry& change, std::int16_t dataType)
{
    // Written over, a damaged item would lose what the read could not take; it stays as it is
    // on both sides, as the read keeps it.
    CEntry current(0, DataTypeToObjectCode(dataType));
    if (readAnswer(item, current, dataType) >= 0)
        return false;
    if (progress()) {
        QString text;
        EntryToText(text, &change, nullptr, false);
        // The change may hold only what changed; the read's warning names the item.
        progress()->LogEx(kLogWrnUpd, 0, dataType, 0, string(kDamagedItemText), text,
                          string(kDamagedItemAdviceText));
    }
    return true;
}

/// A series whose days Outlook cannot repeat on is written as its first occurrence; the phone
/// keeps the series.
void CSynchApp::logSeriesNotWritten(const CEntry& entry, std::int16_t dataType)
{
    if (!progress())
        return;
    const CvProperty* summary = entry.GetData()->Find(u"SUMMARY"_qs);
    progress()->LogEx(
        kLogWrn, dataType, 0, 0, string(kApplicationText),
        FormatText(string(kSeriesNotWrittenText), {summary ? summary->GetValue() : QString()}), {});
}

void CSynchApp::logAlarmAtStart(const CEntry& entry, std::int16_t dataType)
{
    const CvProperty* alarm = entry.GetData()->Find(u"AALARM"_qs);
    const CvProperty* start = entry.GetData()->Find(u"DTSTART"_qs);
    if (!progress() || !alarm || !start || alarm->GetValue().isEmpty())
        return;
    const CvAAlarm parts(&alarm->GetValue());
    const CDateTime rings = outlook::parsedDate(parts.runTime);
    const CDateTime begins = outlook::parsedDate(start->GetValue());
    if (!rings.IsValid() || !begins.IsValid() || rings <= begins)
        return;
    const CvProperty* summary = entry.GetData()->Find(u"SUMMARY"_qs);
    progress()->LogEx(
        kLogWrn, dataType, 0, 0, string(kApplicationText),
        FormatText(string(kAlarmAtStartText), {summary ? summary->GetValue() : QString()}), {});
}

void CSynchApp::logCompletionIgnored(const CEntry* answer)
{
    const QString detail = string(kCompletionIgnoredText);
    if (!progress() || detail.isEmpty())
        return;
    QString text;
    if (answer)
        EntryToText(text, answer, nullptr, false);
    progress()->LogEx(kLogWrnUpd, 0, kToDos, 0, string(kApplicationText), text, detail);
}

HRESULT CSynchApp::addItem(CvStream& stream, CEntry& entry, std::int16_t dataType)
{
    if (!anniversariesWritable(dataType, m_outlookVersion))
        return kSynchAppNotServed;
    const WriteTarget& target = kWriteTargets[dataType];
    HRESULT result = m_helper->SelectDefaultFolder(target.kind);
    if (result < 0)
        return result;
    platform::ComponentPtr<mapi::IMessage> item;
    result = m_helper->CreateMessage(item, QString::fromUtf16(target.messageClass));
    if (result < 0)
        return result;
    if (prepareNames(item.get(), dataType) < 0)
        return kSynchAppNotServed;
    return writeAndAnswer(stream, item.get(), entry, dataType, true);
}

HRESULT CSynchApp::replaceItem(CvStream& stream, CEntry& entry, std::int16_t dataType,
                               const mapi::CMapiUID& uid)
{
    if (!anniversariesWritable(dataType, m_outlookVersion))
        return kSynchAppNotServed;
    HRESULT result = m_helper->SelectDefaultFolder(kWriteTargets[dataType].kind);
    if (result < 0)
        return result;
    platform::ComponentPtr<mapi::IMessage> item;
    result = m_helper->OpenEntry(uid.m_EntryID, item);
    if (result < 0)
        return result;
    if (prepareNames(item.get(), dataType) < 0)
        return kSynchAppNotServed;
    if (keepsDamagedItem(item.get(), entry, dataType))
        return kSynchAppNotServed;
    if (isCalendar(dataType) && !uid.m_OccurrenceKey.isEmpty())
        return replaceOccurrence(stream, entry, dataType, item.get(), uid);
    return writeAndAnswer(stream, item.get(), entry, dataType, false);
}

HRESULT CSynchApp::writeAndAnswer(CvStream& stream, mapi::IMessage* item, CEntry& entry,
                                  std::int16_t dataType, bool isNew)
{
    const QList<engineshell::GivenValue> given = engineshell::ValuesGiven(entry);
    const HRESULT result = writeItem(item, entry, dataType, isNew);
    if (result < 0)
        return result;
    const std::unique_ptr<CEntry> answer = appendAnswer(stream, item, dataType);
    if (dataType == kContacts && answer)
        engineshell::LogFieldsNotKept(progress(), engineshell::ValuesNotKept(given, *answer), entry,
                                      dataType, library().resources());
    if (m_completionIgnored)
        logCompletionIgnored(answer.get());
    return result;
}

HRESULT CSynchApp::replaceOccurrence(CvStream& stream, CEntry& entry, std::int16_t dataType,
                                     mapi::IMessage* item, const mapi::CMapiUID& uid)
{
    const outlook::CalendarContext context = answerContext();
    std::uint32_t warnings = 0;
    const HRESULT result = outlook::VersitToLocalException(item, &entry, uid.m_OccurrenceKey,
                                                           dataType, warnings, context);
    if (result >= 0) {
        CEntry answer(0, DataTypeToObjectCode(dataType));
        if (outlook::LocalToVersitCalendar(item, &answer, dataType, context) >= 0
            && outlook::ConvertToExceptionEntry(item, &answer, uid.m_OccurrenceKey, dataType,
                                                context)
                   >= 0) {
            QString text;
            uid.Format(text);
            answer.SetUid(std::make_unique<CvProperty>(u"UID"_qs, QString(), text));
            stream.WriteEntry(answer, false);
        }
    }
    if (warnings)
        engineshell::LogOccurrenceWarnings(progress(), warnings, entry, dataType,
                                           library().resources());
    return result;
}

HRESULT CSynchApp::deleteItem(CEntry&, std::int16_t dataType, const mapi::CMapiUID& uid)
{
    HRESULT result = m_helper->SelectDefaultFolder(kWriteTargets[dataType].kind);
    if (result < 0)
        return result;
    if (!isCalendar(dataType) || uid.m_OccurrenceKey.isEmpty())
        return m_helper->DeleteFolderMessage(uid.m_EntryID);
    platform::ComponentPtr<mapi::IMessage> item;
    result = m_helper->OpenEntry(uid.m_EntryID, item);
    if (result == mapi::MAPI_E_NOT_FOUND)
        return kSynchAppDone; // the whole series is gone already
    if (result < 0)
        return result;
    if (prepareNames(item.get(), dataType) < 0)
        return kSynchAppNotServed;
    return outlook::DeleteOccurrence(item.get(), uid.m_OccurrenceKey, dataType, calendarContext());
}

HRESULT CSynchApp::addMail(CvStream& stream, CEntry& entry)
{
    const MailTarget* target = mailTargetOf(entry);
    // Without a folder to go to, nothing is stored: the synchronizer must not file it as written.
    if (!target)
        return kSynchAppNotServed;
    HRESULT result = m_helper->SelectDefaultFolder(target->kind);
    if (result < 0)
        return result;
    platform::ComponentPtr<mapi::IMessage> message;
    result = m_helper->CreateMessage(message, u"IPM.Note"_qs);
    if (result < 0)
        return result;
    m_helper->SetSentState(message.get(), target->sent);
    const outlook::EmailContext context = emailContext();
    result = outlook::VersitToLocalEmail(message.get(), &entry, context, target->sent, true);
    if (result < 0)
        return result;
    appendAnswer(stream, message.get(), kEmail);
    if (target->submit) {
        const HRESULT submitted = m_helper->SubmitMessage(message.get());
        if (submitted < 0)
            return submitted;
    }
    return result;
}

HRESULT CSynchApp::replaceMail(CvStream& stream, CEntry& entry, const mapi::CMapiUID& uid)
{
    CByteStream parent;
    HRESULT result = m_helper->GetParentFolderEntryID(uid.m_EntryID, parent);
    if (result < 0)
        return result;
    const MailTarget* target = mailTargetOf(entry);
    if (target && m_helper->SelectDefaultFolder(target->kind) >= 0) {
        CByteStream folder;
        m_helper->GetFolderEntryID(folder);
        if (m_helper->CompareEntryIDs(parent, folder) == 1) {
            result = m_helper->MoveMessage(uid.m_EntryID, parent, folder);
            if (result < 0)
                return result;
        }
    } else {
        std::uint16_t kind = 0;
        if (m_helper->GetFolderKind(parent, kind) >= 0)
            m_helper->SelectDefaultFolder(kind);
    }
    platform::ComponentPtr<mapi::IMessage> message;
    result = m_helper->OpenEntry(uid.m_EntryID, message);
    if (result < 0)
        return result == E_ACCESSDENIED ? kSynchAppNotServed : result;
    const outlook::EmailContext context = emailContext();
    QString messageClass;
    const bool classRead = m_helper->GetMessageClass(message.get(), messageClass) >= 0;
    messageClass = messageClass.trimmed().toUpper();
    CEntry answer(0, kVMemo);
    if (!classRead || messageClass == u"IPM" || messageClass.startsWith(u"IPM.NOTE")) {
        result = outlook::VersitToLocalEmail(message.get(), &entry, context, false, false);
        if (result >= 0 && outlook::LocalToVersitEmail(message.get(), &answer, context) >= 0)
            stream.WriteEntry(answer, false);
        if (result >= 0 && target && target->submit)
            result = m_helper->SubmitMessage(message.get());
    } else if (messageClass.startsWith(u"REPORT.IPM.NOTE")) {
        result = outlook::SetEmailReadState(message.get(), &entry, context, false);
        if (result >= 0 && outlook::LocalToVersitEmailReport(message.get(), &answer, context) >= 0)
            stream.WriteEntry(answer, false);
    } else if (messageClass.startsWith(u"IPM.SCHEDULE")) {
        result = outlook::SetEmailReadState(message.get(), &entry, context, false);
        if (result >= 0
            && outlook::LocalToVersitEmailMeetingRequest(message.get(), &answer, context) >= 0)
            stream.WriteEntry(answer, false);
    }
    return result == E_ACCESSDENIED ? kSynchAppNotServed : result;
}

HRESULT CSynchApp::deleteMail(const mapi::CMapiUID& uid)
{
    const HRESULT result = m_helper->DeleteMessage(uid.m_EntryID);
    if (result != mapi::MAPI_W_PARTIAL_COMPLETION)
        return result;
    const QString title = string(kApplicationText);
    const QString detail = string(kPartlyDeletedText);
    platform::ComponentPtr<mapi::IMessage> message;
    if (progress() && !title.isEmpty() && !detail.isEmpty()
        && m_helper->OpenEntry(uid.m_EntryID, message) >= 0) {
        CEntry remains(0, kVMemo);
        outlook::LocalToVersitEmail(message.get(), &remains, emailContext());
        QString text;
        EntryToText(text, &remains, nullptr, false);
        progress()->LogEx(kLogWrnUpd, 0, kEmail, 0, title, text, detail);
    }
    return kSynchAppNotServed;
}

} // namespace outlookengine
