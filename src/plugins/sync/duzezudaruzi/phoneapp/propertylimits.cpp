// What the phone declared it takes: which properties, how many of each, and how long.

#include "synchapp2.h"

#include "sync/duzezudaruzi/server/controller/controller.h"

#include "syncmodel/names/vobjectnames.h"
#include "syncmodel/vobject/data.h"
#include "syncmodel/vobject/property.h"

#include <optional>

namespace duzezudaruzi {
namespace {

// The handler's version value that sends declaredLimits to the 1.2 records; any other value takes
// the path for 1.0 and 1.1.
constexpr std::int16_t kDevInf12 = 4;

/// The first `units` UTF-16 units of the text, one fewer when the cut would split a character.
QString cutAtCharacter(const QString& text, int units)
{
    if (units >= text.size())
        return text;
    // A character outside the basic plane takes two units. With "ab" and an emoji the text has 4
    // units: a cut at 3 would leave half the emoji, so 2 units stay.
    if (units > 0 && text[units - 1].isHighSurrogate())
        --units;
    return text.left(units);
}

/// How many of a property the phone keeps and how long a value, where it says; −1 for no limit.
struct DeclaredLimits
{
    // Zero is a limit too, and means that the phone takes none; only a negative number leaves the
    // property unlimited.
    int maxOccur = -1;
    int maxSize = -1;
    bool noTruncate = false;
};

/// The limits that the phone declares for the property in a store of the data-type mask: those
/// of its 1.2 record, or the size that 1.0 and 1.1 declare; none where it declares no limit.
std::optional<DeclaredLimits> declaredLimits(const syncmodel::CSyncMLSetupHandler& handler,
                                             std::uint16_t mask, const QString& name)
{
    if (handler.GetDevInfVersion() == kDevInf12) {
        const syncmodel::CDataStore* store = handler.FindDataStoreByType(mask);
        const syncmodel::CPropSupport* limits = store ? store->FindPropertyNamed(name) : nullptr;
        if (!limits)
            return std::nullopt;
        return DeclaredLimits{limits->MaxPropertyOccur, limits->MaxPropertySize,
                              limits->NoTruncate != 0};
    }
    const syncmodel::CDataType11* type = handler.FindDataType11ByType(mask);
    const syncmodel::CPropSupport11* record = type ? type->FindMiscProperty(name) : nullptr;
    // A negative size means that none was declared. Otherwise only the size is filled in, so the
    // count stays unlimited and cutting stays allowed.
    if (!record || record->DeclaredSize() < 0)
        return std::nullopt;
    return DeclaredLimits{.maxSize = record->DeclaredSize()};
}

/// The parameters without the kinds, bare or as TYPE values.
QString withoutKinds(const QString& parameters)
{
    // "TYPE=HOME;CHARSET=UTF-8;PAGER" gives "CHARSET=UTF-8": a bare piece counts as a kind, and so
    // does TYPE= in upper or lower case.
    QStringList kept;
    for (const QString& piece : parameters.split(u';', Qt::SkipEmptyParts)) {
        const QString parameter = piece.trimmed();
        if (parameter.contains(u'=') && !parameter.startsWith(u"TYPE="_qs, Qt::CaseInsensitive))
            kept.append(parameter);
    }
    return kept.join(u';');
}

} // namespace

// Narrows the data type's mask to the store that the current session serves: 0xC in a session of
// store 0x8 gives 0x8. Outside a session the whole mask stands.
std::uint16_t CSynchApp2::ServingStoreMask(std::int16_t dataType) const
{
    std::uint16_t mask = GetStoreTypeMask(dataType);
    if (m_pSyncSession)
        mask &= m_pSyncSession->m_wDataType;
    return mask;
}

// Null parameters ask about the name alone, which is how NoteNotHeld tells a refused property from
// refused parameters. Without an engine session nothing counts as supported.
bool CSynchApp2::IsPropertySupported(const QString& name, const QString* parameters,
                                     std::int16_t dataType) const
{
    if (!m_pEngineSession)
        return false;
    return m_pEngineSession->m_SyncMLSetup.IsPropertyDeclared(name, parameters,
                                                              ServingStoreMask(dataType));
}

// Kinds are taken out before the question, so a property is not refused for its kind alone;
// KindsKept answers for those.
bool CSynchApp2::IsPropertyTaken(const QString& name, const QString& parameters,
                                 std::int16_t dataType) const
{
    const QString withoutItsKinds = withoutKinds(parameters);
    return IsPropertySupported(name, &withoutItsKinds, dataType);
}

bool CSynchApp2::IsPropertyListed(const QString& name, std::int16_t dataType) const
{
    if (!m_pEngineSession)
        return false;
    return m_pEngineSession->m_SyncMLSetup.IsPropertyListed(name, ServingStoreMask(dataType));
}

// The empty answer without an engine session has nothing left out, so NoteKindsLeftOut then adds
// no warning.
syncmodel::CSyncMLSetupHandler::Kinds
CSynchApp2::KindsKept(const QString& name, const QString& parameters, std::int16_t dataType) const
{
    if (!m_pEngineSession)
        return {};
    return m_pEngineSession->m_SyncMLSetup.KindsKept(name, parameters, ServingStoreMask(dataType));
}

QStringList CSynchApp2::ParametersLeftOut(const QString& name, const QString& parameters,
                                          std::int16_t dataType) const
{
    if (!m_pEngineSession)
        return {};
    return m_pEngineSession->m_SyncMLSetup.ParametersLeftOut(name, parameters,
                                                             ServingStoreMask(dataType));
}

syncmodel::CSyncMLSetupHandler::Kinds
CSynchApp2::ValuesKept(const QString& name, const QString& value, std::int16_t dataType) const
{
    if (!m_pEngineSession)
        return {};
    return m_pEngineSession->m_SyncMLSetup.ValuesKept(name, value, ServingStoreMask(dataType));
}

// Takes over the property and adds it whole, adds it shortened, or drops it with a note in
// m_notHeld. A dropped property still returns 0; E_FAIL is for null arguments. The count is
// checked before the size, so a property that is one too many is not also noted as cut.
std::int32_t CSynchApp2::AddPropertyWithLimits(syncmodel::CvData* data,
                                               std::unique_ptr<syncmodel::CvProperty> property)
{
    if (!data || !property)
        return syncmodel::E_FAIL;
    const std::optional<DeclaredLimits> limits =
        m_pEngineSession && m_pSyncSession ? declaredLimits(
            m_pEngineSession->m_SyncMLSetup, m_pSyncSession->m_wDataType, property->GetName())
                                           : std::nullopt;
    if (!limits) {
        data->AddProperty(std::move(property));
        return 0;
    }

    // What the phone takes no more of, or not cut, stays on the PC: the run names it.
    const auto notHeld = [&] {
        NoteNotHeld(*property, QString(), 0);
        return 0;
    };
    if (limits->maxOccur == 0)
        return notHeld();
    // With a limit of 2 and two TEL properties already in the data, a third is noted and dropped.
    // Names are compared exactly, whatever the parameters.
    if (limits->maxOccur > 0) {
        int present = 0;
        for (int i = 0; i < data->GetCount(); ++i)
            present += data->GetAt(i)->GetName() == property->GetName() ? 1 : 0;
        if (present >= limits->maxOccur)
            return notHeld();
    }
    const int size = limits->maxSize;
    // A size of zero keeps the property but empties its value, unless the phone refuses cut
    // values. A value that is already empty loses nothing and is added without a note.
    if (size == 0 && !property->GetValue().isEmpty()) {
        if (limits->noTruncate)
            return notHeld();
        NoteNotHeld(*property, QString(), 0);
        property->SetValue(QString());
    } else if (size > 0 && property->GetValue().size() > size) {
        if (limits->noTruncate)
            return notHeld();
        // The note names the declared size, while the text kept may be one unit shorter where the
        // cut would split a character.
        NoteCutShort(property->GetName(), size);
        property->SetValue(cutAtCharacter(property->GetValue(), size));
    }
    data->AddProperty(std::move(property));
    return 0;
}

// Shortens the converted note in place. Here a size of zero means no limit, unlike the zero in
// AddPropertyWithLimits, which empties the value.
void CSynchApp2::CutNoteToDeclaredSize(syncmodel::CEntry& converted)
{
    const int size = m_pSyncSession ? m_pSyncSession->m_nMaxPropertySize[kNotePropertySize] : 0;
    if (size <= 0)
        return;
    syncmodel::CvData& data = *converted.GetData();
    for (int i = 0; i < data.GetCount(); ++i) {
        syncmodel::CvProperty& property = *data.GetAt(i);
        const QString& name = property.GetName();
        if ((name != u"SUMMARY" && name != u"BODY") || property.GetValue().size() <= size)
            continue;
        NoteCutShort(name, size);
        property.SetValue(cutAtCharacter(property.GetValue(), size));
    }
    // The values may have changed above, so the hash is made anew to match them.
    data.UpdateHash();
}

} // namespace duzezudaruzi
