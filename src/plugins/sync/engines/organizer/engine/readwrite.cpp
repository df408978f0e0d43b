// Reading a section into a record stream, and adding, changing and deleting one record.

#include "strings.h"
#include "synchapp.h"

#include "sync/engines/organizer/text/orgtext.h"

#include "engineshell/fieldsnotkept.h"
#include "engineshell/occurrencewarnings.h"
#include "engineshell/reply.h"

#include "syncmodel/progress/synchprogress.h"
#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/text/formattext.h"
#include "syncmodel/vobject/entrytext.h"
#include "syncmodel/vobject/objectcodes.h"
#include "syncmodel/vobject/unreadable.h"

#include "platform/storage/storageerror.h"

namespace org50 {

using namespace organizer;
using namespace syncmodel;

namespace {

constexpr std::int16_t kLastServedType = kNotes;
constexpr std::int32_t kDateField = 6;
constexpr std::int32_t kEndField = 7;
constexpr std::int32_t kNoteDateField = 12;
constexpr std::int32_t kRepeatsField = 16;

/// What names an entry to its user: its title, a card's name or a note's subject.
QString nameOf(const CEntry& entry)
{
    for (const QString& property : {u"SUMMARY"_qs, u"FN"_qs, u"N"_qs, u"SUBJECT"_qs}) {
        const CvProperty* found = entry.GetData()->Find(property);
        const QString name =
            found ? found->GetValue().split(u';', Qt::SkipEmptyParts).join(u' ') : QString();
        if (!name.trimmed().isEmpty())
            return name.trimmed();
    }
    return {};
}

std::int32_t entryKind(std::int16_t dataType)
{
    switch (dataType) {
    case kAppointments:
    case kEvents:
    case kAnniversaries:
        return kVEvent;
    case kToDos:
        return kVTodo;
    case kContacts:
        return kVCard;
    case kNotes:
        return kVNote;
    default:
        return 0;
    }
}

OrgAPIInsertFunction* insertFunction(const COrgApiLibrary& api, std::int16_t dataType)
{
    switch (dataType) {
    case kAppointments:
        return api.get<OrgFunction::AppointmentInsert>();
    case kEvents:
        return api.get<OrgFunction::PlannerInsert>();
    case kAnniversaries:
        return api.get<OrgFunction::AnniversaryInsert>();
    case kToDos:
        return api.get<OrgFunction::TaskInsert>();
    case kContacts:
        return api.get<OrgFunction::AddressInsert>();
    case kNotes:
        return api.get<OrgFunction::NotePadInsert>();
    default:
        return nullptr;
    }
}

std::int32_t sectionTypeOf(std::int16_t dataType)
{
    switch (dataType) {
    case kAppointments:
        return kAppointmentSection;
    case kEvents:
        return kPlannerSection;
    case kAnniversaries:
        return kAnniversarySection;
    case kToDos:
        return kTaskSection;
    case kContacts:
        return kAddressSection;
    case kNotes:
        return kNotepadSection;
    default:
        return 0;
    }
}

void clearProperties(CEntry& entry)
{
    entry.GetData()->Properties().DeleteAll();
    entry.GetData()->UpdateHash();
}

} // namespace

bool CSynchApp::inWindow(std::int16_t dataType, OrgHandle record) const
{
    const QString start = mainSettings().GetStartTimeText(dataType);
    const QString end = mainSettings().GetEndTimeText(dataType);
    const auto dateText = [&](std::int32_t field) -> std::optional<QString> {
        const std::optional<OrgDate> date = fields().date(record, field);
        if (!date)
            return std::nullopt;
        return FormatOrgDate(*date);
    };
    switch (dataType) {
    case kAppointments:
    case kEvents: {
        const std::optional<QString> date = dateText(kDateField);
        return !date || (*date >= start && *date < end);
    }
    case kAnniversaries: {
        const std::optional<std::int32_t> repeats = fields().number(record, kRepeatsField);
        if (!repeats || *repeats == 0)
            return false;
        const std::optional<QString> date = dateText(kDateField);
        return !date || *date < end;
    }
    case kToDos: {
        const std::optional<QString> due = dateText(kEndField);
        const std::optional<QString> begin = dateText(kDateField);
        if (!due)
            return true;
        return due->isEmpty() || (*due >= start && (!begin || begin->isEmpty() || *begin < end));
    }
    case kNotes: {
        const std::optional<QString> date = dateText(kNoteDateField);
        return !date || (*date >= start && *date < end);
    }
    default:
        return true;
    }
}

std::int32_t CSynchApp::ReadStore(platform::IComponent* stream, std::int16_t dataType,
                                  std::int16_t mode, const QString&)
{
    if (dataType > kLastServedType || mode != 0 || dataType == kBookmarks || dataType == kEmail)
        return kSynchAppNotServed;
    const OrgHandle section = m_sections[std::size_t(dataType)];
    // A section that is not open reads as a failure, never as an empty section.
    if (!m_library || section <= 0)
        return E_FAIL;
    CvStream records(stream);
    records.Rewind();
    const std::int16_t count = m_library->get<OrgFunction::SectionRecordCount>()(section);
    if (progress()) {
        progress()->SetRange(0, count);
        progress()->SetValue(0);
    }
    records.WriteBegin(GetContainerKind(dataType));
    CvWriteRequest version;
    version.prefix = dataType == kContacts ? u"VERSION:2.1\r\n"_qs : u"VERSION:1.0\r\n"_qs;
    records.WriteValue(version);
    std::int16_t visited = 0;
    OrgHandle record = m_library->get<OrgFunction::RecordOpen>()(section, kFirstRecord);
    while (record) {
        if (progress() && progress()->Aborted(false)) {
            m_library->get<OrgFunction::RecordClose>()(record);
            break;
        }
        if (!fields().has(record, 0)) {
            // Left out, a record whose id is lost would read as deleted: the read fails instead.
            m_library->get<OrgFunction::RecordClose>()(record);
            report(FormatText(string(kRecordWithoutIdString),
                              {QString::number(visited + 1), sectionName(dataType)}));
            return E_FAIL;
        }
        if (inWindow(dataType, record)) {
            CEntry entry(0, entryKind(dataType));
            if (ReadRecord(dataType, record, entry) == 0) {
                records.WriteEntry(entry, false);
            } else if (entry.GetUid() && !entry.GetUid()->GetValue().isEmpty()) {
                // Left out, the record would read as deleted.
                CEntry unreadable(0, entryKind(dataType));
                MakeUnreadableEntry(unreadable, entry.GetUid()->GetValue(), {});
                records.WriteEntry(unreadable, false);
            }
        }
        m_library->get<OrgFunction::RecordClose>()(record);
        ++visited;
        if (progress())
            progress()->SetValue(visited);
        record =
            visited < count ? m_library->get<OrgFunction::RecordOpen>()(section, kNextRecord) : 0;
    }
    records.WriteEnd(GetContainerKind(dataType));
    return progress() && progress()->Aborted(false) ? kSynchAppNotServed : kSynchAppDone;
}

std::int32_t CSynchApp::WriteStore(platform::IComponent* stream, std::int16_t dataType,
                                   std::int16_t action, const QString&)
{
    if (dataType > kLastServedType)
        return kSynchAppNotServed;
    CvStream records(stream);
    records.Rewind();
    int read = 0;
    std::unique_ptr<CEntry> entry = records.ReadEntry(action, &read);
    if (!entry)
        return kSynchAppNotServed;
    bool keep = true;
    if (read == 0) {
        try {
            keep = writeEntry(*entry, dataType, action) == kSynchAppDone;
        } catch (...) {
            keep = false;
        }
    }
    if (!keep && isDiskFull()) {
        // Every write after it would be refused alike: the run's writes end here, told once.
        const QString file = orgSettings()->GetFilename();
        fail(FormatText(string(kDiskFullString), {file}), file);
        return platform::STG_E_MEDIUMFULL;
    }
    if (!keep)
        return kSynchAppNotServed;
    engineshell::WriteEntryReply(records, dataType, *entry);
    return kSynchAppDone;
}

OrgHandle CSynchApp::insertRecord(CEntry& entry, std::int16_t dataType, CalendarExtras& extras,
                                  const CRecordTarget& target)
{
    OrgAPIInsertFunction* insert = insertFunction(*m_library, dataType);
    if (!insert)
        return 0;
    WriteRecord(dataType, entry, target, extras);
    try {
        return insert(m_file, m_sections[std::size_t(dataType)], target.buffer()->values());
    } catch (...) {
        return 0;
    }
}

std::int32_t CSynchApp::writeEntry(CEntry& entry, std::int16_t dataType, std::int16_t action)
{
    const OrgHandle section = m_sections[std::size_t(dataType)];
    if (!m_library || section <= 0)
        return kSynchAppNotServed;
    const QList<engineshell::GivenValue> given =
        dataType == kContacts ? engineshell::ValuesGiven(entry) : QList<engineshell::GivenValue>();
    const QStringList datesNotKept = dataType == kContacts ? DatesNotKept(entry) : QStringList();
    OrgHandle record = 0;
    OrgUniqueId id{};
    if (action != kSynchAppAdd) {
        const QString uid = entry.GetUid() ? entry.GetUid()->GetValue() : QString();
        id = ParseUniqueId(uid);
        record = m_library->get<OrgFunction::RecordOpenByUniqID>()(section, &id);
    }
    CalendarExtras extras;
    if (action == kSynchAppAdd) {
        COrgInsertRecord buffer(sectionTypeOf(dataType));
        const CRecordTarget target(buffer);
        record = insertRecord(entry, dataType, extras, target);
        if (!record)
            return kSynchAppNotServed;
        WriteExtras(record, buffer);
        if (extras.hasAlarm && dataType <= kToDos)
            WriteAlarm(record, extras.alarm, extras.warnings);
        if (extras.warnings)
            engineshell::LogOccurrenceWarnings(progress(), extras.warnings, entry, dataType,
                                               library().resources());
        if (target.replacedLetters())
            nameReplacedLetters(entry, dataType);
        clearProperties(entry);
        ReadRecord(dataType, record, entry);
        logValuesNotKept(given, datesNotKept, entry, dataType);
    } else if (action == kSynchAppReplace) {
        if (!record)
            return kSynchAppNotServed;
        const std::size_t refusedBefore = fields().refusedWrites();
        const CRecordTarget target(fields(), record);
        WriteRecord(dataType, entry, target, extras);
        // A change that the file did not take is no change: the synchronizer keeps it for the
        // next run instead of taking the unchanged record as stored.
        if (fields().refusedWrites() != refusedBefore) {
            m_library->get<OrgFunction::RecordClose>()(record);
            return kSynchAppNotServed;
        }
        // An alarm that rings as it is stored stays the record it is.
        if (extras.hasAlarm && dataType <= kToDos && !RingsAsStored(record, extras.alarm, dataType))
            WriteAlarm(record, extras.alarm, extras.warnings);
        if (target.replacedLetters())
            nameReplacedLetters(entry, dataType);
        clearProperties(entry);
        ReadRecord(dataType, record, entry);
        if (extras.warnings)
            engineshell::LogOccurrenceWarnings(progress(), extras.warnings, entry, dataType,
                                               library().resources());
        logValuesNotKept(given, datesNotKept, entry, dataType);
    } else if (action == kSynchAppDelete) {
        if (record) {
            clearProperties(entry);
            ReadRecord(dataType, record, entry);
            m_library->get<OrgFunction::RecordDelete>()(record);
            m_library->get<OrgFunction::RecordClose>()(record);
            return isStillStored(section, id) ? kSynchAppNotServed : kSynchAppDone;
        }
    }
    if (record)
        m_library->get<OrgFunction::RecordClose>()(record);
    return kSynchAppDone;
}

/// Names what of the given card the Organizer has no place for, with the dates that it cannot
/// hold, which a change leaves as they were; `entry` is the card as it keeps it.
void CSynchApp::logValuesNotKept(const QList<engineshell::GivenValue>& given,
                                 const QStringList& datesNotKept, const CEntry& entry,
                                 std::int16_t dataType)
{
    QStringList names = engineshell::ValuesNotKept(given, entry);
    for (const QString& date : datesNotKept) {
        if (!names.contains(date))
            names << date;
    }
    engineshell::LogFieldsNotKept(progress(), names, entry, dataType, library().resources());
}

/// An entry that went into the file's code page with "?" for letters that it lacks is named as
/// it came, so that a run that carried it is not taken for one that carried it whole.
void CSynchApp::nameReplacedLetters(const CEntry& entry, std::int16_t dataType)
{
    QString record;
    if (!progress() || EntryToText(record, &entry, nullptr, false) != 0)
        return;
    progress()->LogEx(
        kLogWrnUpd, 0, dataType, 0,
        FormatText(string(kLettersReplacedString), {nameOf(entry), orgSettings()->GetFilename()}),
        record, QString());
}

bool CSynchApp::isDiskFull() const
{
    return m_library && m_library->has(OrgFunction::GetErrorCode)
           && (m_library->get<OrgFunction::GetErrorCode>()() & 0xFFFF) == kDiskFull;
}

bool CSynchApp::isStillStored(OrgHandle section, const OrgUniqueId& id) const
{
    // `OrgAPIRecordDelete` answers nothing, and a file that is full or held by another program
    // keeps the record: it is found again by its unique id.
    const OrgHandle record = m_library->get<OrgFunction::RecordOpenByUniqID>()(section, &id);
    if (!record)
        return false;
    m_library->get<OrgFunction::RecordClose>()(record);
    return true;
}

} // namespace org50
