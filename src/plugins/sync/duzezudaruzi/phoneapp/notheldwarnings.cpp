// What the phone has no place for in the records that the PC sends it, as its declaration tells:
// each record names the fields left out, which the PC keeps.

#include "calendaroptions.h"
#include "synchapp2.h"

#include "sync/duzezudaruzi/server/controller/controller.h"

#include "syncapi/logtypes.h"

#include "syncmodel/text/formattext.h"
#include "syncmodel/vobject/bookkeeping.h"
#include "syncmodel/vobject/data.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/entrytext.h"
#include "syncmodel/vobject/parameters.h"
#include "syncmodel/vobject/privacy.h"
#include "syncmodel/vobject/property.h"

namespace duzezudaruzi {
namespace {

constexpr int kStringFieldsNotHeld = 4087;
constexpr int kStringContactFieldsNotHeldReason = 4088;
constexpr int kStringNothingDeclared = 4089;
constexpr int kStringNothingDeclaredReason = 4090;
constexpr int kStringToDoFieldsNotHeldReason = 4091;
constexpr int kStringEntryFieldsNotHeldReason = 4092;
constexpr int kStringFieldCutShort = 4093;
constexpr int kStringKindLeftOut = 4094;
constexpr int kStringFieldCutShortInBytes = 4097;
constexpr int kStringNoteFieldsNotHeldReason = 4098;
constexpr std::int16_t kContacts = 4;
constexpr std::int16_t kNotes = 7;
constexpr std::uint16_t kPlainTextStore = 0x8;

/// A to-do that goes to the phone as done: its completion goes as its status, and the PC keeps
/// its time.
bool isMarkedDone(const syncmodel::CEntry& converted)
{
    const syncmodel::CvProperty* status = converted.GetData()->Find(u"STATUS"_qs);
    return status && status->GetValue() == u"COMPLETED";
}

/// The data types whose records are shaped by what the phone declares.
bool isShapedByDeclaration(std::int16_t dataType)
{
    return dataType >= 0 && dataType <= kContacts;
}

/// The text of the note's property `name`; empty without one.
QString noteText(const syncmodel::CEntry& note, const QString& name)
{
    const syncmodel::CvProperty* property = note.GetData()->Find(name);
    return property ? property->GetValue() : QString();
}

/// The reason that names the fields left out of an item of the data type, by the item's kind.
int fieldsNotHeldReason(std::int16_t dataType)
{
    if (dataType == kContacts)
        return kStringContactFieldsNotHeldReason;
    if (dataType == kNotes)
        return kStringNoteFieldsNotHeldReason;
    return dataType == calendar::kToDos ? kStringToDoFieldsNotHeldReason
                                        : kStringEntryFieldsNotHeldReason;
}

} // namespace

void CSynchApp2::NoteNotHeld(const syncmodel::CvProperty& property, const QString& parameters,
                             std::int16_t dataType)
{
    const QString& name = property.GetName();
    // A phone that keeps no class shows every item as public.
    if (syncmodel::IsRecordBookkeeping(name) || syncmodel::IsPublicClass(name, property.GetValue()))
        return;
    const bool onlyItsParameters =
        !parameters.isEmpty() && IsPropertySupported(name, nullptr, dataType);
    m_notHeld.add(onlyItsParameters ? name + u';' + parameters : name);
}

void CSynchApp2::NoteCutShort(const QString& name, int units, CutUnit unit)
{
    const int format = unit == CutUnit::Bytes ? kStringFieldCutShortInBytes : kStringFieldCutShort;
    if (!syncmodel::IsRecordBookkeeping(name))
        m_notHeld.add(
            syncmodel::FormatText(module().string(format), {name, QString::number(units)}));
}

void CSynchApp2::NoteKindsLeftOut(const QString& name,
                                  const syncmodel::CSyncMLSetupHandler::Kinds& kinds)
{
    if (kinds.leftOut.isEmpty() || syncmodel::IsRecordBookkeeping(name))
        return;
    const QString keptAs = (QStringList{name} + kinds.kept).join(u';');
    for (const QString& kind : kinds.leftOut)
        m_notHeld.add(syncmodel::FormatText(module().string(kStringKindLeftOut), {kind, keptAs}));
}

bool CSynchApp2::IsNoteFieldTaken(const syncmodel::CvProperty& property) const
{
    const bool plainText = m_pSyncSession && m_pSyncSession->m_wDataType == kPlainTextStore;
    const QString& name = property.GetName();
    return plainText ? name == u"SUBJECT" || name == u"BODY"
                     : IsPropertyTaken(name, syncmodel::StripTransferParameters(property), kNotes);
}

void CSynchApp2::NoteNotHeldOfNote(const syncmodel::CEntry& converted)
{
    const syncmodel::CvData& data = *converted.GetData();
    for (int i = 0; i < data.GetCount(); ++i) {
        const syncmodel::CvProperty& property = *data.GetAt(i);
        if (!IsNoteFieldTaken(property))
            NoteNotHeld(property, QString(), kNotes);
    }
}

void CSynchApp2::DropNoteFieldsNotTaken(syncmodel::CEntry& converted) const
{
    syncmodel::CvData& data = *converted.GetData();
    for (int i = data.GetCount() - 1; i >= 0; --i) {
        const syncmodel::CvProperty& property = *data.GetAt(i);
        if (!syncmodel::IsRecordBookkeeping(property.GetName()) && !IsNoteFieldTaken(property))
            data.Properties().RemoveAt(i);
    }
    data.UpdateHash();
}

void CSynchApp2::LogFieldsNotHeld(const syncmodel::CEntry& record,
                                  const syncmodel::CEntry& converted, std::int16_t dataType)
{
    // A note's are named once it is written, with what its text lost on the way.
    if (dataType == kNotes) {
        NoteNotHeldOfNote(converted);
        return;
    }
    if (isMarkedDone(converted))
        m_notHeld.remove(u"COMPLETED"_qs);
    const QString fields = m_notHeld.describe();
    m_notHeld.clear();
    if (!m_pProgress || !m_pProgress->IsAttached() || !m_pEngineSession
        || !isShapedByDeclaration(dataType))
        return;
    if (!m_pEngineSession->m_SyncMLSetup.DeclaresProperties(ServingStoreMask(dataType))) {
        // The phone may leave out any field without the PC knowing which: said once.
        if (std::exchange(m_undeclaredNamed, true))
            return;
        m_pProgress->LogEx(kLogWrn, 0, dataType, 0, module().string(kStringNothingDeclared),
                           module().string(kStringNothingDeclaredReason), {});
        return;
    }
    LogFieldsNamed(record, fields, dataType);
}

void CSynchApp2::LogNoteNotHeld(const syncmodel::CEntry& note, const syncmodel::CEntry* kept,
                                int bytes)
{
    if (kept && bytes > 0) {
        // A text cut inside its first line keeps no body at all.
        const bool subjectCut = noteText(*kept, u"SUBJECT"_qs) != noteText(note, u"SUBJECT"_qs);
        NoteCutShort(subjectCut ? u"SUBJECT"_qs : u"BODY"_qs, bytes, CutUnit::Bytes);
    }
    const QString fields = m_notHeld.describe();
    m_notHeld.clear();
    if (m_pProgress && m_pProgress->IsAttached())
        LogFieldsNamed(note, fields, kNotes);
}

void CSynchApp2::LogFieldsNamed(const syncmodel::CEntry& record, const QString& fields,
                                std::int16_t dataType)
{
    QString text;
    if (fields.isEmpty()
        || syncmodel::failed(syncmodel::EntryToText(text, &record, nullptr, false)))
        return;
    m_pProgress->LogEx(
        kLogWrnUpd, 0, dataType, 0, module().string(kStringFieldsNotHeld), text,
        syncmodel::FormatText(module().string(fieldsNotHeldReason(dataType)), {fields}));
}

} // namespace duzezudaruzi
