// ReadSource: the items of a data type's folder split into changed and unchanged ones, the split
// corrected by the identifiers that the synchronizer remembers, and the passes written from the
// lists: changed items in full, unchanged ones as bare identifiers, mail's read state.
//
// A folder that cannot be selected or listed fails the call and leaves the stream as it was:
// an empty answer would tell the synchronizer that every item of the folder was deleted. For the
// same reason an item that cannot be converted, or a calendar item whose class cannot be read, is
// named as one that could not be read.

#include "sync/engines/outlook/engine/synchapp.h"

#include "sync/engines/outlook/calendar/calendartoversit.h"
#include "sync/engines/outlook/common/entryuid.h"
#include "sync/engines/outlook/common/writevalues.h"
#include "sync/engines/outlook/engine/enginetexts.h"

#include "engineshell/reply.h"

#include "syncapi/logtypes.h"

#include "syncmodel/datetime/isodate.h"
#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/text/failuredetail.h"
#include "syncmodel/text/formattext.h"
#include "syncmodel/timing/functiontimer.h"
#include "syncmodel/vobject/objectcodes.h"
#include "syncmodel/vobject/unreadable.h"

#include <QHash>

namespace outlookengine {

using namespace syncmodel;

namespace {

constexpr std::uint16_t kCalendarKinds = mapi::FolderKind::Calendar;

/// The folder kind, the class prefix of its items and the short name of each data type.
struct TypeFolder
{
    std::uint16_t kind;
    const char16_t* classPrefix;
    const char* shortName;
    int readingText;
};

constexpr TypeFolder kTypeFolders[syncmodel::kPimDataTypeCount] = {
    {mapi::FolderKind::Appointments, u"IPM.Appointment", "APT", kReadingAppointmentsText},
    {mapi::FolderKind::Events, u"IPM.Appointment", "EVE", kReadingEventsText},
    {mapi::FolderKind::Anniversaries, u"IPM.Appointment", "ANN", kReadingAnniversariesText},
    {mapi::FolderKind::Todos, u"IPM.Task", "TODO", kReadingTodosText},
    {mapi::FolderKind::Contacts, u"IPM.Contact", "CON", kReadingContactsText},
    {0, nullptr, "BKM", 0},
    {0, nullptr, "EML", kReadingMailText},
    {mapi::FolderKind::Notes, u"IPM.StickyNote", "NOTE", kReadingNotesText},
};

/// The mail folders: their bit of FolderMask, their folder kind and their phase name.
struct MailFolderInfo
{
    std::uint32_t folderMask;
    std::uint16_t kind;
    const char* name;
};

constexpr MailFolderInfo kMailFolders[kMailFolderCount] = {
    {8, mapi::FolderKind::Inbox, "INBOX"},
    {2, mapi::FolderKind::Outbox, "OUTBOX"},
    {1, mapi::FolderKind::Drafts, "DRAFTS"},
    {4, mapi::FolderKind::SentItems, "SENT"},
};

bool isCalendar(std::int16_t dataType)
{
    return dataType == kAppointments || dataType == kEvents || dataType == kAnniversaries;
}

const CByteStream& idOf(const CByteStream& element)
{
    return element;
}

const CByteStream& idOf(const mapi::CMapiUID& element)
{
    return element.m_EntryID;
}

/// The UID texts of the stream's entries by the identifier that each names: an occurrence's
/// with its series. An entry without a UID, or with one that names no identifier, is passed over.
QHash<QByteArray, QStringList> rememberedUids(CvStream& stream)
{
    QHash<QByteArray, QStringList> remembered;
    stream.Rewind();
    int result = 0;
    while (auto entry = stream.ReadEntry(0, &result)) {
        if (!entry->GetUid())
            continue;
        const QString text = entry->GetUid()->GetValue();
        mapi::CMapiUID uid;
        if (uid.Parse(text) >= 0 && !uid.m_EntryID.IsEmpty())
            remembered[uid.m_EntryID.bytes()].append(text);
    }
    stream.Rewind();
    return remembered;
}

/// How often each remembered identifier occurs among the stream's entries.
QHash<QByteArray, int> rememberedIds(CvStream& stream)
{
    QHash<QByteArray, int> counts;
    const QHash<QByteArray, QStringList> remembered = rememberedUids(stream);
    for (auto it = remembered.begin(); it != remembered.end(); ++it)
        counts.insert(it.key(), int(it->size()));
    return counts;
}

/// Moves each unchanged element that the synchronizer does not remember to the end of the
/// changed list, keeping the order of both lists. Each remembered identifier matches one element.
template<typename Array>
void checkIds(CvStream& stream, std::unique_ptr<Array>& changed, std::unique_ptr<Array>& unchanged)
{
    if (!unchanged || unchanged->IsEmpty())
        return;
    QHash<QByteArray, int> remembered = rememberedIds(stream);
    Array kept;
    for (auto& element : unchanged->TakeAll()) {
        const auto found = remembered.find(idOf(*element).bytes());
        if (found != remembered.end() && *found > 0) {
            --*found;
            kept.Add(std::move(element));
        } else {
            if (!changed)
                changed = std::make_unique<Array>();
            changed->Add(std::move(element));
        }
    }
    *unchanged = std::move(kept);
}

/// The kind of entry that a data type's items are read into.
std::int32_t objectCodeOf(std::int16_t dataType)
{
    return dataType == kEmail ? kVMemo : DataTypeToObjectCode(dataType);
}

std::int16_t progressCount(int count)
{
    return std::int16_t(std::min(count, 0x7FFF));
}

} // namespace

std::int32_t CSynchApp::ReadStore(platform::IComponent* streamObject, std::int16_t dataType,
                                  std::int16_t pass, const QString& since)
{
    if (dataType < 0 || dataType >= syncmodel::kPimDataTypeCount)
        return E_INVALIDARG;
    if (!loggedOn())
        return mapi::MAPI_E_NOT_READY;
    CvStream stream(streamObject);
    if (pass == kSrc && mainSettings().GetNewSynch())
        repairMessageClasses(dataType);
    setReadingText(dataType);
    resetOnEarlierSince(dataType, since);
    HRESULT status = kSynchAppDone;
    if (!m_listsBuilt[dataType]) {
        CFunctionTimer timer(library().timer(), timedComponent(),
                             QStringLiteral("ReadSource(%1) - Building ID Lists")
                                 .arg(QLatin1String(kTypeFolders[dataType].shortName)));
        status = buildLists(dataType, stream);
        // Lists that could not be built are built again by the next pass, which fails the same
        // way instead of answering from empty lists.
        m_listsBuilt[dataType] = status >= 0;
    }
    setReadingText(dataType);
    if (status < 0) {
        reportListingFailure();
        return status;
    }
    return writePass(stream, dataType, pass);
}

void CSynchApp::reportListingFailure()
{
    const std::optional<mapi::MapiFailure>& failure = m_helper->GetListingFailure();
    if (!failure)
        return;
    // The window shows the sentence and the advice; the log keeps the file's place too.
    reportError(
        FormatText(string(kListingFailedText), {outlookSettings().GetProfile(), failure->why}),
        failureDetail(string(kListingFailedAdviceText), failure->place));
}

void CSynchApp::repairMessageClasses(std::int16_t dataType)
{
    if (isCalendar(dataType)) {
        const std::uint16_t kind = kTypeFolders[dataType].kind;
        if ((m_repairedFolders & kind) || m_helper->SelectDefaultFolder(kind) < 0)
            return;
        const QString appointment = u"IPM.Appointment"_qs;
        m_helper->RepairMessages(&appointment);
        std::uint16_t current = 0;
        m_helper->GetCurrentFolderKind(current);
        m_repairedFolders |= current;
    } else if (dataType == kToDos) {
        if (m_helper->SelectDefaultFolder(mapi::FolderKind::Todos) < 0)
            return;
        const QString task = u"IPM.Task"_qs;
        m_helper->RepairMessages(&task);
        m_repairedFolders |= mapi::FolderKind::Todos;
    }
}

void CSynchApp::setReadingText(std::int16_t dataType)
{
    if (!progress())
        return;
    int text = kTypeFolders[dataType].readingText;
    if (isCalendar(dataType) && !m_listsBuilt[dataType])
        text = kListingCalendarText;
    progress()->SetSynchText(text ? string(text) : QString());
}

void CSynchApp::resetOnEarlierSince(std::int16_t dataType, const QString& since)
{
    if (QString::compare(since, m_since[dataType]) >= 0)
        return;
    if (isCalendar(dataType)) {
        for (const std::int16_t type : {kAppointments, kEvents, kAnniversaries}) {
            m_since[type] = since;
            m_listsBuilt[type] = false;
            m_calendarLists[type] = CalendarLists();
        }
        m_calendarBuilt = false;
        return;
    }
    if (dataType == kEmail) {
        for (EntryLists& lists : m_mailLists)
            lists = EntryLists();
    }
    m_since[dataType] = since;
    m_listsBuilt[dataType] = false;
    m_lists[dataType] = EntryLists();
}

CDateTime CSynchApp::sinceDate(std::int16_t dataType) const
{
    if (m_since[dataType].isEmpty())
        return CDateTime(1601, 1, 1);
    CDateTime since;
    ParseIsoDateTimeAsUtc(&m_since[dataType], since);
    const CSynchSetup& settings = mainSettings();
    return since.AddDays(-settings.GetShadowLagDays(node(), dataType))
        .AddMinutes(-settings.GetShadowLagMinutes(node(), dataType));
}

HRESULT CSynchApp::buildLists(std::int16_t dataType, CvStream& stream)
{
    const CDateTime since = sinceDate(dataType);
    if (isCalendar(dataType))
        return buildCalendarLists(dataType, since, stream);
    if (dataType == kEmail)
        return buildMailLists(since, stream);
    if (dataType == kBookmarks)
        return kSynchAppDone;
    return buildFolderLists(dataType, since, stream);
}

HRESULT CSynchApp::buildCalendarLists(std::int16_t dataType, const CDateTime& since,
                                      CvStream& stream)
{
    HRESULT status = m_helper->SelectDefaultFolder(kCalendarKinds);
    if (status < 0)
        return status;
    if (!m_calendarBuilt) {
        status = listCalendar(since);
        if (status < 0)
            return status;
        m_calendarBuilt = true;
    }
    CFunctionTimer timer(
        library().timer(), timedComponent(),
        QStringLiteral("CheckIDs(%1)").arg(QLatin1String(kTypeFolders[dataType].shortName)));
    CalendarLists& lists = m_calendarLists[dataType];
    checkIds(stream, lists.changed, lists.unchanged);
    claimUnclassified(dataType, stream);
    return kSynchAppDone;
}

HRESULT CSynchApp::listCalendar(const CDateTime& since)
{
    std::unique_ptr<CByteStreamPtrArray> changed;
    std::unique_ptr<CByteStreamPtrArray> unchanged;
    const QString prefix = QString::fromUtf16(kTypeFolders[kAppointments].classPrefix);
    HRESULT status = m_helper->GetAllEntryIDsFromFolder(changed, unchanged, &prefix, &since,
                                                        nullptr, nullptr, nullptr);
    if (status < 0)
        return status;
    for (CalendarLists& lists : m_calendarLists) {
        lists.changed = std::make_unique<CMapiUIDPtrArray>();
        lists.unchanged = std::make_unique<CMapiUIDPtrArray>();
        lists.unreadable.clear();
    }
    m_unclassified.clear();
    status = classifyCalendarItems(changed.get(), true);
    if (status >= 0)
        status = classifyCalendarItems(unchanged.get(), false);
    return status;
}

HRESULT CSynchApp::classifyCalendarItems(const CByteStreamPtrArray* ids, bool changed)
{
    if (!ids)
        return kSynchAppDone;
    const auto listOf = [&](std::uint8_t type) -> CMapiUIDPtrArray& {
        CalendarLists& lists = m_calendarLists[type];
        return changed ? *lists.changed : *lists.unchanged;
    };
    for (const auto& id : *ids) {
        platform::ComponentPtr<mapi::IMessage> item;
        const HRESULT opened = m_helper->OpenEntry(*id, item);
        if (opened == mapi::MAPI_E_NOT_FOUND)
            continue; // deleted since it was listed
        if (opened < 0)
            return opened;
        updateCalendarNames(item.get());
        const std::uint16_t kind =
            m_calendarProperties.GetAppointmentClass(item.get(), m_helper.get());
        if (kind > outlook::kClassAnniversary) {
            setAsideUnclassified(item.get(), *id);
            continue;
        }
        auto uid = std::make_unique<mapi::CMapiUID>();
        uid->m_EntryID = *id;
        listOf(std::uint8_t(kind)).Add(std::move(uid));

        QStringList occurrences;
        std::vector<std::uint8_t> types;
        m_calendarProperties.ListOccurrenceIDs(item.get(), occurrences, types, std::uint8_t(kind),
                                               m_helper.get(), m_outlookVersion);
        for (qsizetype index = 0; index < occurrences.size(); ++index) {
            auto occurrence = std::make_unique<mapi::CMapiUID>();
            if (occurrence->Parse(occurrences[index]) < 0 || occurrence->m_EntryID.IsEmpty())
                continue;
            const std::uint8_t type = std::size_t(index) < types.size() ? types[index] : kind;
            if (type <= outlook::kClassAnniversary)
                listOf(type).Add(std::move(occurrence));
        }
    }
    return kSynchAppDone;
}

/// Left out, an item whose class cannot be read would be taken for deleted; it waits for the
/// calendar type that the synchronizer remembers it of, which names it.
void CSynchApp::setAsideUnclassified(mapi::IMessage* item, const CByteStream& id)
{
    mapi::CMapiUID uid;
    uid.m_EntryID = id;
    UnclassifiedItem unclassified{id.bytes(), {}};
    if (uid.Format(unclassified.named.uid) < 0)
        return;
    unclassified.named.description = subjectOf(item);
    m_unclassified.push_back(std::move(unclassified));
}

QString CSynchApp::subjectOf(mapi::IMessage* item)
{
    const outlook::ItemValues subject(
        *m_helper, item, {m_calendarProperties.Tag(outlook::kCalSubject, m_helper->IsUnicode())});
    QString text;
    if (subject.isRead())
        m_helper->GetStringValue(subject.at(0), text);
    return text;
}

void CSynchApp::claimUnclassified(std::int16_t dataType, CvStream& stream)
{
    if (m_unclassified.empty())
        return;
    const QHash<QByteArray, QStringList> remembered = rememberedUids(stream);
    const bool takesTheRest = dataType == lastCalendarTypeRead();
    std::vector<UnreadableItem>& named = m_calendarLists[dataType].unreadable;
    std::vector<UnclassifiedItem> left;
    for (UnclassifiedItem& item : m_unclassified) {
        if (const auto found = remembered.find(item.id); found != remembered.end()) {
            for (const QString& uid : *found)
                named.push_back({uid, item.named.description});
        } else if (takesTheRest) {
            named.push_back(std::move(item.named));
        } else {
            left.push_back(std::move(item));
        }
    }
    m_unclassified = std::move(left);
}

std::int16_t CSynchApp::lastCalendarTypeRead() const
{
    const CSynchSetup& settings = mainSettings();
    std::int16_t last = kAppointments;
    for (const std::int16_t type : {kAppointments, kEvents, kAnniversaries}) {
        if (settings.IsDataTypeEnabled(type) && settings.GetDataRequired(type) == 0)
            last = type;
    }
    return last;
}

HRESULT CSynchApp::buildFolderLists(std::int16_t dataType, const CDateTime& since, CvStream& stream)
{
    HRESULT status = m_helper->SelectDefaultFolder(kTypeFolders[dataType].kind);
    if (status < 0)
        return status;
    EntryLists& lists = m_lists[dataType];
    const QString prefix = QString::fromUtf16(kTypeFolders[dataType].classPrefix);
    status = m_helper->GetAllEntryIDsFromFolder(lists.changed, lists.unchanged, &prefix, &since,
                                                nullptr, nullptr, nullptr);
    if (status < 0)
        return status;
    if (mainSettings().GetUseShadowUIDs(node()) & (1u << dataType)) {
        CFunctionTimer timer(
            library().timer(), timedComponent(),
            QStringLiteral("CheckIDs(%1)").arg(QLatin1String(kTypeFolders[dataType].shortName)));
        checkIds(stream, lists.changed, lists.unchanged);
    }
    return kSynchAppDone;
}

HRESULT CSynchApp::buildMailLists(const CDateTime& since, CvStream& stream)
{
    const CSynchSetup& settings = mainSettings();
    CDateTime notBefore(1601, 1, 1);
    const QString startText = settings.GetStartTimeText(kEmail);
    if (!startText.isEmpty())
        ParseIsoDateTimeAsUtc(&startText, notBefore);
    for (int folder = 0; folder < kMailFolderCount; ++folder) {
        const MailFolderInfo& info = kMailFolders[folder];
        if (!(settings.GetFolderMask() & info.folderMask))
            continue;
        EntryLists& lists = m_mailLists[folder];
        if (!lists.read)
            lists.read = std::make_unique<CByteStreamPtrArray>();
        if (!lists.unread)
            lists.unread = std::make_unique<CByteStreamPtrArray>();
        HRESULT status = m_helper->SelectDefaultFolder(info.kind);
        if (status < 0)
            return status;
        status =
            m_helper->GetAllEntryIDsFromFolder(lists.changed, lists.unchanged, nullptr, &since,
                                               &notBefore, lists.read.get(), lists.unread.get());
        if (status < 0)
            return status;
        if (settings.GetUseShadowUIDs(node()) & (1u << kEmail)) {
            CFunctionTimer timer(
                library().timer(), timedComponent(),
                QStringLiteral("CheckIDs(EMAIL - %1)").arg(QLatin1String(info.name)));
            checkIds(stream, lists.changed, lists.unchanged);
        }
    }
    return kSynchAppDone;
}

HRESULT CSynchApp::writePass(CvStream& stream, std::int16_t dataType, std::int16_t pass)
{
    // The folder is selected before the stream is emptied, so that a folder that cannot be
    // selected leaves the synchronizer's content in place.
    const bool served = pass == kSrc || pass == kUnd || (pass == kAmd && dataType == kEmail);
    if (served && dataType != kEmail && dataType != kBookmarks) {
        const std::uint16_t kind =
            isCalendar(dataType) ? kCalendarKinds : kTypeFolders[dataType].kind;
        const HRESULT selected = m_helper->SelectDefaultFolder(kind);
        if (selected < 0)
            return selected;
    }
    stream.Rewind();
    stream.Truncate();
    engineshell::BeginReply(stream, dataType, engineshell::DefaultVersionLine(dataType));
    HRESULT result = kSynchAppDone;
    if (served && dataType == kEmail)
        result = writeMailPass(stream, pass);
    else if (served && isCalendar(dataType))
        result = writeCalendarPass(stream, dataType, pass);
    else if (served && dataType != kBookmarks)
        result = writeFolderPass(stream, dataType, pass);
    engineshell::EndReply(stream, dataType);
    return result;
}

HRESULT CSynchApp::writeCalendarPass(CvStream& stream, std::int16_t dataType, std::int16_t pass)
{
    CFunctionTimer timer(library().timer(), timedComponent(),
                         QStringLiteral("ReadSource(%1 - %2) - Data Processing")
                             .arg(pass == kSrc ? u"SRC"_qs : u"UND"_qs,
                                  QLatin1String(kTypeFolders[dataType].shortName)));
    CalendarLists& lists = m_calendarLists[dataType];
    if (pass == kSrc) {
        for (const UnreadableItem& item : lists.unreadable)
            writeUnreadable(stream, dataType, item.uid, item.description);
    }
    const CMapiUIDPtrArray* elements = pass == kSrc ? lists.changed.get() : lists.unchanged.get();
    if (!elements)
        return kSynchAppDone;
    if (pass == kSrc && progress() && !elements->IsEmpty())
        progress()->SetRange(0, progressCount(elements->GetSize()));
    int position = 0;
    for (const auto& element : *elements) {
        ++position;
        QString uidText;
        if (element->Format(uidText) < 0)
            continue;
        if (pass == kUnd) {
            CEntry entry(0, DataTypeToObjectCode(dataType));
            outlook::SetEntryUid(entry, uidText);
            stream.WriteEntry(entry, false);
        } else {
            const auto convert = [&](mapi::IMessage* item, CEntry& entry) {
                return readCalendarItem(item, entry, dataType, element->m_OccurrenceKey);
            };
            const HRESULT written =
                writeItem(stream, dataType, element->m_EntryID, uidText, position, convert);
            if (written < 0)
                return written;
        }
        if (aborted())
            break;
    }
    return kSynchAppDone;
}

HRESULT CSynchApp::writeFolderPass(CvStream& stream, std::int16_t dataType, std::int16_t pass)
{
    CFunctionTimer timer(library().timer(), timedComponent(),
                         QStringLiteral("ReadSource(%1 - %2) - Data Processing")
                             .arg(pass == kSrc ? u"SRC"_qs : u"UND"_qs,
                                  QLatin1String(kTypeFolders[dataType].shortName)));
    EntryLists& lists = m_lists[dataType];
    if (pass == kUnd) {
        writeIdentifiers(stream, dataType, lists.unchanged.get());
        return kSynchAppDone;
    }
    const CByteStreamPtrArray* elements = lists.changed.get();
    if (!elements)
        return kSynchAppDone;
    if (progress() && !elements->IsEmpty())
        progress()->SetRange(0, progressCount(elements->GetSize()));
    int position = 0;
    const auto convert = [&](mapi::IMessage* item, CEntry& entry) {
        return readItem(item, entry, dataType);
    };
    for (const auto& id : *elements) {
        ++position;
        const HRESULT written =
            writeItem(stream, dataType, *id, id->GetHexString(), position, convert);
        if (written < 0)
            return written;
        if (aborted())
            break;
    }
    return kSynchAppDone;
}

HRESULT CSynchApp::readItem(mapi::IMessage* message, CEntry& entry, std::int16_t dataType)
{
    switch (dataType) {
    case kToDos:
        m_tasks.UpdateTaskPropertyNames(message, m_helper.get(), m_outlookVersion);
        return m_tasks.LocalToVersitTodo(message, &entry, m_helper.get(), m_zones, m_outlookVersion,
                                         diagnosticLog(), string(kSeriesNotRepeatedText));
    case kContacts:
        m_contacts.UpdateContactPropertyNames(message, m_helper.get());
        return m_contacts.LocalToVersitContact(message, &entry, contactContext());
    case kNotes:
        m_notes.UpdateNotePropertyNames(message, m_helper.get());
        return m_notes.LocalToVersitNote(message, &entry, m_helper.get(), m_zones,
                                         mainSettings().GetColourMask(), diagnosticLog());
    case kEmail:
        return readMail(message, entry);
    default:
        return E_NOTIMPL;
    }
}

HRESULT CSynchApp::readMail(mapi::IMessage* message, CEntry& entry)
{
    QString messageClass;
    const outlook::EmailContext context = emailContext();
    if (m_helper->GetMessageClass(message, messageClass) < 0)
        return outlook::LocalToVersitEmail(message, &entry, context);
    messageClass = messageClass.trimmed().toUpper();
    if (messageClass == u"IPM" || messageClass.startsWith(u"IPM.NOTE"))
        return outlook::LocalToVersitEmail(message, &entry, context);
    if (messageClass.startsWith(u"REPORT.IPM.NOTE"))
        return outlook::LocalToVersitEmailReport(message, &entry, context);
    if (messageClass.startsWith(u"IPM.SCHEDULE"))
        return outlook::LocalToVersitEmailMeetingRequest(message, &entry, context);
    return E_FAIL;
}

HRESULT CSynchApp::writeMailPass(CvStream& stream, std::int16_t pass)
{
    CFunctionTimer timer(library().timer(), timedComponent(),
                         QStringLiteral("ReadSource(%1 - EML) - Data Processing")
                             .arg(pass == kSrc   ? u"SRC"_qs
                                  : pass == kUnd ? u"UND"_qs
                                                 : u"AMD"_qs));
    const CSynchSetup& settings = mainSettings();
    for (int folder = 0; folder < kMailFolderCount; ++folder) {
        const MailFolderInfo& info = kMailFolders[folder];
        if (!(settings.GetFolderMask() & info.folderMask))
            continue;
        const HRESULT selected = m_helper->SelectDefaultFolder(info.kind);
        if (selected < 0)
            return selected;
        EntryLists& lists = m_mailLists[folder];
        if (pass == kUnd) {
            writeIdentifiers(stream, kEmail, lists.unchanged.get());
        } else if (pass == kAmd) {
            writeIdentifiers(stream, kEmail, lists.read.get(), u"READ"_qs);
            writeIdentifiers(stream, kEmail, lists.unread.get(), u"UNREAD"_qs);
        } else if (lists.changed) {
            if (progress() && !lists.changed->IsEmpty())
                progress()->SetRange(0, progressCount(lists.changed->GetSize()));
            int position = 0;
            const auto convert = [this](mapi::IMessage* item, CEntry& entry) {
                return readMail(item, entry);
            };
            for (const auto& id : *lists.changed) {
                ++position;
                const HRESULT written =
                    writeItem(stream, kEmail, *id, id->GetHexString(), position, convert);
                if (written < 0)
                    return written;
                if (aborted())
                    break;
            }
        }
    }
    return kSynchAppDone;
}

HRESULT CSynchApp::writeItem(CvStream& stream, std::int16_t dataType,
                             const syncmodel::CByteStream& entryId, const QString& uid,
                             int position, const ItemConversion& convert)
{
    platform::ComponentPtr<mapi::IMessage> item;
    const HRESULT opened = m_helper->OpenEntry(entryId, item);
    if (opened < 0)
        return opened == mapi::MAPI_E_NOT_FOUND ? S_FALSE : opened;
    CEntry entry(0, objectCodeOf(dataType));
    if (convert(item.get(), entry) < 0) {
        writeUnreadable(stream, dataType, uid, subjectOf(item.get()));
        return S_FALSE;
    }
    outlook::SetEntryUid(entry, uid);
    stream.WriteEntry(entry, false);
    if (progress())
        progress()->SetValue(progressCount(position));
    return S_OK;
}

HRESULT CSynchApp::readCalendarItem(mapi::IMessage* message, CEntry& entry, std::int16_t dataType,
                                    const QString& occurrenceKey)
{
    try {
        const outlook::CalendarContext context = calendarContext();
        updateCalendarNames(message);
        HRESULT converted = outlook::LocalToVersitCalendar(message, &entry, dataType, context);
        if (converted >= 0 && !occurrenceKey.isEmpty())
            converted =
                outlook::ConvertToExceptionEntry(message, &entry, occurrenceKey, dataType, context);
        return converted;
    } catch (...) {
        return E_FAIL;
    }
}

/// An item that could not be converted is named, so that the synchronizer keeps it instead of
/// taking it for deleted.
void CSynchApp::writeUnreadable(CvStream& stream, std::int16_t dataType, const QString& uid,
                                const QString& description)
{
    CEntry entry(0, objectCodeOf(dataType));
    MakeUnreadableEntry(entry, uid, description);
    stream.WriteEntry(entry, false);
}

void CSynchApp::writeIdentifiers(CvStream& stream, std::int16_t dataType,
                                 const CByteStreamPtrArray* ids, const QString& status)
{
    if (!ids)
        return;
    for (const auto& id : *ids) {
        CEntry entry(0, DataTypeToObjectCode(dataType));
        outlook::SetEntryUid(entry, id->GetHexString());
        if (!status.isEmpty())
            entry.GetData()->AddProperty(
                std::make_unique<CvProperty>(u"STATUS"_qs, QString(), status));
        stream.WriteEntry(entry, false);
        if (aborted())
            break;
    }
}

HRESULT CSynchApp::updateCalendarNames(mapi::IMAPIProp* item)
{
    // Timed only while the names are still looked up.
    const QString component =
        m_calendarProperties.AreNamesResolved() ? QString() : timedComponent();
    CFunctionTimer timer(library().timer(), component, u"UpdateCalendarPropertyNames()"_qs);
    return m_calendarProperties.UpdateCalendarPropertyNames(item, m_helper.get(), m_outlookVersion);
}

outlook::DiagnosticLog CSynchApp::diagnosticLog()
{
    if (!progress() || (library().environment().GetLoggingLevel() & kLogForwardedFailures) == 0)
        return {};
    return [this](const QString& title, const QString& text) {
        progress()->LogEx(kLogDbg, 0, 0, 0, title, text, QString());
    };
}

QString CSynchApp::timedComponent()
{
    const bool timing = (library().environment().GetLoggingLevel() & kLogFunctionTimings) != 0;
    return timing ? u"Outlook2"_qs : QString();
}

bool CSynchApp::aborted()
{
    return progress() && progress()->Aborted(false);
}

} // namespace outlookengine
