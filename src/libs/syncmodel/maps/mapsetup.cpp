/*
 * Keeps the property maps of two sides and ties each mapping to a common list per data type. Load
 * reads the mapped-type bits and then an in and an out entry for each set bit; Save writes the
 * same layout. Loaded and added mappings both pass through parseMapping, which finds or appends
 * the common property, so equal targets on either side share one index. GetTargetProperty leads
 * from that index back to name and parameters. The common lists are not stored but rebuilt from
 * the mapping values while loading.
 */
#include "syncmodel/maps/mapsetup.h"

#include "syncmodel/maps/mapdata.h"
#include "syncmodel/setup/setupstream.h"
#include "syncmodel/vobject/objectcodes.h"

#include "platform/component.h"
#include "platform/storage/stream.h"

#include <array>

namespace syncmodel {

namespace {

// Indexed by type number, which is also the type's bit in m_isMapped, so the order must not change
// on its own.
constexpr std::array kTypeNames = {"APT", "EVE", "ANN", "TOD", "CON", "BKM", "EML", "NOT"};
// Stands for a value without a complete "[n]". CMapData subtracts one, so the instance becomes
// 65534.
constexpr std::uint16_t kNoNumber = 65535;

bool validSide(int side)
{
    return side >= 0 && side < CMapSetup::kSides;
}

bool validType(int type)
{
    return type >= 0 && type < kPimDataTypeCount;
}

std::int32_t codeOf(int type)
{
    return DataTypeToObjectCode(std::int16_t(type));
}

// A null component gives an empty pointer, which Load and Save answer with E_FAIL.
platform::ComponentPtr<platform::IStream> streamOf(platform::IComponent* component)
{
    if (!component)
        return {};
    return platform::ComponentPtr<platform::IComponent>(component).as<platform::IStream>();
}

/// The leading decimal digits, as the stored maps write their numbers.
std::uint16_t numberOf(QStringView text)
{
    // Text without a leading digit gives 0; for "12]" the bracket ends the loop and the result is
    // 12.
    std::uint32_t value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            break;
        value = std::min<std::uint32_t>(value * 10 + (c.unicode() - u'0'), 0xFFFFFFFF / 10);
    }
    return std::uint16_t(value);
}

} // namespace

CMapSetup::CMapSetup()
    : CBaseSetup()
{}

CMapSetup::~CMapSetup() = default;

int CMapSetup::Reset()
{
    return E_NOTIMPL;
}

// Null means a side or type out of range, or a map that was never created. The map stays owned by
// this object.
CMapEntry* CMapSetup::GetMapEntriesIn(int side, int type) const
{
    return validSide(side) && validType(type) ? m_in[side][type].get() : nullptr;
}

CMapEntry* CMapSetup::GetMapEntriesOut(int side, int type) const
{
    return validSide(side) && validType(type) ? m_out[side][type].get() : nullptr;
}

CvData* CMapSetup::GetCommonList(int type) const
{
    return validType(type) ? m_common[type].get() : nullptr;
}

// Creates the list on first use. There is no range check, so callers must pass a valid type.
CvData& CMapSetup::commonList(int type)
{
    if (!m_common[type])
        m_common[type] = std::make_unique<CvData>(codeOf(type));
    return *m_common[type];
}

// Splits a value such as "TEL;TYPE=HOME;[2]" into name "TEL", parameters "TYPE=HOME" and number 2,
// which is stored as instance 1. Without a semicolon the name stays empty and the whole text
// counts as the rest.
void CMapSetup::parseMapping(CvProperty& property, int type)
{
    property.SetLink(nullptr);
    const QString& value = property.GetValue();
    QString targetName;
    QString rest = value;
    const qsizetype separator = value.indexOf(u';');
    if (separator >= 0) {
        targetName = value.left(separator);
        rest = value.mid(separator + 1);
    }
    QString parameters = rest;
    std::uint16_t number = kNoNumber;
    // The last bracket is taken, so parameters may contain brackets of their own.
    const qsizetype bracket = rest.lastIndexOf(u'[');
    if (bracket >= 0) {
        const QStringView numberText = QStringView(rest).mid(bracket + 1);
        // The character before the bracket, the semicolon, is dropped too. For "TEL;[1]" the rest
        // is "[1]", the bracket is at 0 and the parameters are empty.
        parameters = bracket > 0 ? rest.left(bracket - 1) : QString();
        if (numberText.contains(u']'))
            number = numberOf(numberText);
    }
    CvData& common = commonList(type);
    int index = 0;
    while (index < common.GetCount()
           && !(common.GetAt(index)->GetName() == targetName
                && common.GetAt(index)->GetParameters() == parameters))
        ++index;
    // New properties go in only when no name and parameters match; the number plays no part, so
    // "TEL;[1]" and "TEL;[2]" share one common property.
    if (index == common.GetCount())
        common.AddProperty(std::make_unique<CvProperty>(targetName, parameters));
    // The link holds a position, not a pointer. Sorting the common list or removing from it would
    // make existing links name other properties.
    property.SetLink(std::make_unique<CMapData>(std::uint16_t(index), number));
}

void CMapSetup::parseMappings(CMapEntry& entry, int type)
{
    for (const auto& property : entry.GetData()->Properties())
        parseMapping(*property, type);
}

HRESULT CMapSetup::loadEntry(platform::IStream* stream, int type, std::unique_ptr<CMapEntry>& slot)
{
    auto entry = std::make_unique<CMapEntry>(0, codeOf(type));
    const HRESULT result = entry->Load(stream, 0);
    if (failed(result))
        return result;
    // Sorting comes before parsing, so new common properties are numbered in the sorted order of
    // the mappings.
    entry->BuildNameIndex();
    parseMappings(*entry, type);
    // The slot is replaced only after a successful load; on failure it keeps its former map.
    slot = std::move(entry);
    return S_OK;
}

HRESULT CMapSetup::Load(platform::IComponent* source)
{
    const auto stream = streamOf(source);
    if (!stream)
        return E_FAIL;
    seekTo(stream.get(), 0);
    std::array<std::uint16_t, 4> header{};
    if (readExact(stream.get(), header.data(), sizeof header) != S_OK)
        return E_FAIL;
    m_isMapped = header;
    // Only the first two words belong to sides. The other two are cleared, so a later Save writes
    // them as 0.
    m_isMapped[2] = m_isMapped[3] = 0;
    for (int side = 0; side < kSides; ++side) {
        for (int type = 0; type < kPimDataTypeCount; ++type) {
            // A mask of 0x0011 selects types 0 and 4, APT and CON; nothing is read for the other
            // types, as the stream holds no entries for them.
            if (!(m_isMapped[std::size_t(side)] & (1u << type)))
                continue;
            commonList(type);
            if (failed(loadEntry(stream.get(), type, m_in[side][type]))
                || failed(loadEntry(stream.get(), type, m_out[side][type])))
                return E_FAIL;
        }
    }
    return S_OK;
}

HRESULT CMapSetup::Save(platform::IComponent* target)
{
    const auto stream = streamOf(target);
    if (!stream)
        return E_FAIL;
    // The steps run on after a failure and the outcome is judged once at the end; only success
    // clears the modified state.
    FirstFailure result;
    // Emptying the stream first keeps the tail of a longer earlier record from remaining behind
    // the new one.
    result += stream->setSize(0);
    result += seekTo(stream.get(), 0);
    result += writeAll(stream.get(), m_isMapped.data(), sizeof m_isMapped);
    for (int side = 0; side < kSides; ++side) {
        for (int type = 0; type < kPimDataTypeCount; ++type) {
            if (!(m_isMapped[std::size_t(side)] & (1u << type)))
                continue;
            // A set bit promises two entries to Load. AddMapEntry with kMapIn alone can leave the
            // out slot null, so an empty entry is written in its place to keep the stream in step.
            for (const auto* slot : {&m_in[side][type], &m_out[side][type]}) {
                if (*slot)
                    result += (*slot)->Save(stream.get(), 0);
                else
                    result += CMapEntry(0, codeOf(type)).Save(stream.get(), 0);
            }
        }
    }
    if (succeeded(result.result))
        ClearModified();
    return failed(result.result) ? E_FAIL : S_OK;
}

void CMapSetup::dumpEntries(QString& out, const char* label, int side, int type,
                            const CMapEntry* entry) const
{
    if (entry) {
        // One substitution for all texts, so that a "%" in a property's texts stays as it is.
        for (const auto& property : entry->GetData()->Properties())
            out +=
                QStringLiteral("MapData.%1[%2][%3] = %4;%5 to %6\n")
                    .arg(QLatin1String(label), QString::number(side),
                         QLatin1String(kTypeNames[std::size_t(type)]),
                         property->GetName().rightJustified(10, u' '),
                         property->GetParameters().leftJustified(20, u' '), property->GetValue());
    }
    out += u'\n';
}

// Answers 0 on success and 1 for a null text, unlike the methods that add maps. The text is
// assigned only at the end.
int CMapSetup::Dump(QString* text, bool)
{
    if (!text)
        return 1;
    QString out;
    for (int side = 0; side < kSides; ++side) {
        QStringList names;
        for (int type = 0; type < kPimDataTypeCount; ++type) {
            if (m_isMapped[std::size_t(side)] & (1u << type))
                names << QLatin1String(kTypeNames[std::size_t(type)]);
        }
        out += QStringLiteral("MapData.IsMapped[%1] = (%2)\n").arg(side).arg(names.join(u'|'));
    }
    out += u'\n';
    for (int side = 0; side < kSides; ++side) {
        for (int type = 0; type < kPimDataTypeCount; ++type) {
            if (!(m_isMapped[std::size_t(side)] & (1u << type)))
                continue;
            dumpEntries(out, "MapEntriesIn", side, type, m_in[side][type].get());
            dumpEntries(out, "MapEntriesOut", side, type, m_out[side][type].get());
        }
    }
    for (int type = 0; type < kPimDataTypeCount; ++type) {
        if (!(m_isMapped[0] & (1u << type)) || !m_common[type])
            continue;
        const CvData& common = *m_common[type];
        for (int i = 0; i < common.GetCount(); ++i) {
            const CvProperty& property = *common.GetAt(i);
            const QString head =
                QString::asprintf("vData[%s][%02d] = ", kTypeNames[std::size_t(type)], i)
                + property.GetName() + u';' + property.GetParameters() + u';' + property.GetValue();
            // Index 3 with instance 1 prints as 0x00030001.
            if (const auto* data = dynamic_cast<const CMapData*>(property.GetLink()))
                out += head + QString::asprintf(" has MapID: 0x%08X\n", data->GetMapId());
            else
                out += head + u" has no MapID\n"_qs;
        }
    }
    if (!out.isEmpty())
        out += u'\n';
    *text = out;
    return 0;
}

// Replaces the maps of both sides together with the common list, since old links would point into
// a list that no longer exists. Pointers got earlier from the getters for this type are invalid
// afterwards. A type out of range answers 0.
int CMapSetup::ResetDataType(int type)
{
    if (!validType(type))
        return 0;
    for (int side = 0; side < kSides; ++side) {
        m_in[side][type] = std::make_unique<CMapEntry>(0, codeOf(type));
        m_out[side][type] = std::make_unique<CMapEntry>(0, codeOf(type));
    }
    m_common[type] = std::make_unique<CvData>(codeOf(type));
    // Both bits are set although the maps are empty, so Save writes them and Load creates them
    // again.
    m_isMapped[0] |= std::uint16_t(1u << type);
    m_isMapped[1] |= std::uint16_t(1u << type);
    SetModified();
    return 1;
}

// Answers 1 even for a side or type out of range, so the result does not tell whether a mapping
// was added. The name index is not rebuilt here; call BuildNameIndex on the entry before
// FindNameRange.
int CMapSetup::AddMapEntry(int side, int type, const QString& name, const QString& parameters,
                           const QString& target, int flags)
{
    if (!validSide(side) || !validType(type))
        return 1;
    for (const auto& [bit, slot] :
         {std::pair{kMapIn, &m_in[side][type]}, std::pair{kMapOut, &m_out[side][type]}}) {
        // Each set flag adds a property of its own; with both flags the in and out maps are
        // numbered independently.
        if (!(flags & bit))
            continue;
        if (!*slot) {
            *slot = std::make_unique<CMapEntry>(0, codeOf(type));
            // Save and Dump pass over types without this bit, so it is set as soon as a map
            // exists.
            m_isMapped[std::size_t(side)] |= std::uint16_t(1u << type);
        }
        // A second mapping to "TEL" in the same map gets the value "TEL;[2]" and thus instance 1.
        auto property =
            std::make_unique<CvProperty>(name, parameters, UniqueTarget(target, **slot));
        // Must come before the move below, which leaves the pointer null.
        parseMapping(*property, type);
        (*slot)->GetData()->AddProperty(std::move(property));
    }
    SetModified();
    return 1;
}

int CMapSetup::AddPropertyMap(int type, const QString& target, int flags, const QString& parameters,
                              const QString& name)
{
    // An empty name means that side 1 has no counterpart, which lets AddPropertyMapPair fill one
    // side only.
    if (!name.isEmpty())
        AddMapEntry(1, type, name, parameters, target, flags);
    return 1;
}

int CMapSetup::AddPropertyMapSide0(int type, const QString& name, const QString& parameters,
                                   int flags, const QString& target)
{
    if (!name.isEmpty())
        AddMapEntry(0, type, name, parameters, target, flags);
    return 1;
}

// Both halves get the same target, so their links carry the same common index, which is how a
// property of one side is matched with the other's.
int CMapSetup::AddPropertyMapPair(int type, const QString& name0, const QString& parameters0,
                                  int flags0, const QString& target, int flags1,
                                  const QString& parameters1, const QString& name1)
{
    AddPropertyMapSide0(type, name0, parameters0, flags0, target);
    AddPropertyMap(type, target, flags1, parameters1, name1);
    return 1;
}

QString CMapSetup::UniqueTarget(const QString& target, const CMapEntry& entry)
{
    const CvData& data = *entry.GetData();
    // Gaps are filled: with "TEL;[1]" and "TEL;[3]" present the result is "TEL;[2]". The loop ends
    // because the entry holds finitely many values.
    for (int n = 1;; ++n) {
        const QString candidate = target + QStringLiteral(";[%1]").arg(n);
        bool taken = false;
        for (int i = 0; i < data.GetCount() && !taken; ++i)
            taken = data.GetAt(i)->GetValue() == candidate;
        if (!taken)
            return candidate;
    }
}

// When the answer is 0, name and parameters keep the caller's values.
int CMapSetup::GetTargetProperty(int type, const CMapData* data, QString& name,
                                 QString& parameters) const
{
    const CvData* common = GetCommonList(type);
    if (!data || !common)
        return 0;
    const CvProperty* property = common->GetAt(data->index);
    if (!property)
        return 0;
    name = property->GetName();
    parameters = property->GetParameters();
    return 1;
}

} // namespace syncmodel
