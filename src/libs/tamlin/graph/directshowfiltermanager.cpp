/*
 * Builds a table of filter records from parameter sets and answers from it which source, decoder
 * or encoder setting fits. init() comes first, since the table is empty until then and lookups
 * find nothing. The lookups hand out pointers into the table, so another init() leaves earlier
 * records and decoder candidates dangling. A chosen record goes on to createFilter(), which puts
 * the filter into a graph, and to setFilterProperties(), which writes the record's properties
 * through the filter's property bag.
 */
#include "tamlin/graph/directshowfiltermanager.h"

#include "mediagraph/filterlibrary.h"
#include "tamlin/base/exception.h"
#include "tamlin/graph/systemfilters.h"
#include "tamlin/parameters/parameterset.h"

#include <algorithm>

namespace tamlin {
namespace {

// clang-format off
constexpr Guid kRenderableVideo[] = {
    mg::subtypes::kRgb555, mg::subtypes::kRgb565, mg::subtypes::kRgb24, mg::subtypes::kRgb32,
    Guid::of("{297C55AF-E209-4CB3-B757-C76D6B9C88A8}"), // ARGB1555
    Guid::of("{773C9AC0-3274-11D0-B724-00AA006C1A01}"), // ARGB32
    Guid::of("{6E6415E6-5C24-425F-93CD-80102B3D1CCA}"), // ARGB4444
    Guid::of("{2F8BB76D-B644-4550-ACF3-D30CAA65D5C5}"), // A2R10G10B10
    Guid::of("{576F7893-BDF6-48C4-875F-AE7B81834567}"), // A2B10G10R10
    mg::guidOfCode("AYUV"), mg::guidOfCode("YUY2"), mg::guidOfCode("UYVY"), mg::guidOfCode("IMC1"),
    mg::guidOfCode("IMC3"), mg::guidOfCode("IMC2"), mg::guidOfCode("IMC4"), mg::guidOfCode("YV12"),
    mg::guidOfCode("NV12"), mg::guidOfCode("Y41P"), mg::guidOfCode("YVU9"), mg::guidOfCode("I420"),
};
// clang-format on

bool isAcceleratedVideo(Guid subtype)
{
    // The first field is zeroed in this by-value copy, so a subtype matches on its remaining
    // fields whatever its first one holds.
    subtype.data1 = 0;
    return subtype == Guid::of("{00000000-A0C7-11D3-B984-00C04F2E73C5}");
}

// Lists what the pin offers, in its order, without repeats and without types too vague to match a
// decoder. Video with a null subtype is dropped, while another major type with a null subtype
// stays. A repeat left in would make findDecoders() list the same record twice for one type.
std::vector<mg::MediaType> decodableTypes(const mg::CBaseOutputPin& pin)
{
    std::vector<mg::MediaType> types;
    for (const mg::MediaType& type : pin.EnumMediaTypes()) {
        const bool needsSubtype =
            type.majorType == mg::majortypes::kAudio || type.majorType == mg::majortypes::kVideo;
        const bool isVague = type.majorType.isNull() || (needsSubtype && type.subtype.isNull());
        if (!isVague && std::ranges::count(types, type) == 0)
            types.push_back(type);
    }
    return types;
}

std::u16string descriptionOf(ParameterSet& set, KeyView name)
{
    // Held until the text has been copied into the returned string, so neither the element nor its
    // description is read after the lock is gone.
    const auto lock = ParameterSet::lock();
    const ParameterElement* element = set.getParameter(name);
    return std::u16string(textOrEmpty(element ? element->getDescription() : nullptr));
}

/// The linked value unless that is 0, else the default of one of the tags, else the default.
std::optional<std::int32_t> valueOf(ParameterSet& property, const std::vector<std::u16string>& tags)
{
    // A stored 0 falls through, so it can reach the filter only by way of one of the defaults
    // below.
    if (const std::int32_t value = property.getInteger(u"value"))
        return value;

    // The numbering must have no gaps: with default0, default1 and default3, the search ends at
    // the absent default2 and never sees default3. The lowest number wins, not the first tag: for
    // the tags "b" and "a", a default0 described as "a" beats a default1 described as "b".
    for (int number = 0;; ++number) {
        const std::u16string name = formatText("default%d", number);
        if (!property.contains(name))
            break;
        if (std::ranges::count(tags, descriptionOf(property, name)) > 0)
            return property.getInteger(name);
    }
    // Reached when no numbered default carries one of the tags. Without a plain default either,
    // the empty result makes writeProperty() pass over the property.
    if (property.contains(u"default"))
        return property.getInteger(u"default");
    return std::nullopt;
}

// The C++ type of each returned expression decides what the variant holds, so the casts matter.
// Bool turns 5 into true, and UI1 keeps the low eight bits, so 300 becomes 44. A type without a
// case gives an empty result, and the property is not written.
std::optional<mg::PropertyValue> asVariant(VariantType type, std::int32_t value)
{
    switch (type) {
    case VariantType::I4:
    case VariantType::Int:
        return value;
    case VariantType::UI4:
    case VariantType::UInt:
        return std::uint32_t(value);
    case VariantType::R4:
        return float(value);
    case VariantType::Bool:
        return value != 0;
    case VariantType::UI1:
        return std::uint8_t(value);
    }
    return std::nullopt;
}

} // namespace

CDirectShowFilterManager::CDirectShowFilterManager()
    : ILogger("CDirectShowFilterManager")
{}

void CDirectShowFilterManager::init(ParameterSet* systemFilters, ParameterSet* verifiedFilters,
                                    ParameterSet* composeFilters)
{
    // Cleared ahead of the null check, so a call without system filters leaves an empty table
    // instead of the old one.
    m_records.clear();
    if (!systemFilters)
        return;

    for (const std::u16string& name : systemFilters->names()) {
        // The sets are joined by entry name, which is the filter's class id as text. A null set
        // counts as one without the entry.
        const auto entryIn = [&](ParameterSet* set) {
            return set ? set->findSubset(name) : nullptr;
        };
        const auto classId = StringToGuid(name);
        // Names that are no GUID are skipped. The verified and compose entries only add to a
        // system record, so a filter that appears in them alone gets none.
        if (ParameterSet* system = entryIn(systemFilters); system && classId)
            m_records.emplace_back(*classId, *system, entryIn(verifiedFilters),
                                   entryIn(composeFilters));
    }
}

const FilterRecord* CDirectShowFilterManager::findByClsidText(std::u16string_view text) const
{
    const auto found = std::ranges::find_if(m_records, [text](const FilterRecord& record) {
        return GuidToString(record.classId) == text;
    });
    return found == m_records.end() ? nullptr : &*found;
}

const FilterRecord* CDirectShowFilterManager::findByClsid(const Guid& classId) const
{
    // Uses the same formatting as the comparison in findByClsidText(), so the spelling of both
    // sides agrees.
    return findByClsidText(GuidToString(classId));
}

const FilterRecord* CDirectShowFilterManager::findSourceForDataType(FourCC code) const
{
    for (const FilterRecord& record : m_records) {
        // A record without inputs counts as a source. The first in table order wins; merit plays
        // no part.
        if (record.inputs.empty() && record.hasDataType(code))
            return &record;
    }
    return nullptr;
}

mg::CBaseFilter* CDirectShowFilterManager::createFilter(mg::FilterGraph& graph,
                                                        const FilterRecord& record)
{
    const auto type = SystemFilterType(record.type);
    // Records of other types can be found in the table but not created, so callers must expect
    // null for them.
    if (type != SystemFilterType::Filter && type != SystemFilterType::MediaObject)
        return nullptr;

    mg::FilterPtr filter;
    if (mg::failed(mg::createFilter(record.classId, filter)))
        return nullptr;
    // The local reference ends here, so the raw pointer is good only for as long as the graph
    // holds the filter.
    return mg::failed(graph.AddFilter(filter, toUtf8(record.name))) ? nullptr : filter.get();
}

mg::CBaseFilter* CDirectShowFilterManager::createFilterByClsid(mg::FilterGraph& graph,
                                                               const Guid& classId) const
{
    const FilterRecord* record = findByClsid(classId);
    return record ? createFilter(graph, *record) : nullptr;
}

std::vector<CDirectShowFilterManager::DecoderCandidate>
CDirectShowFilterManager::findDecoders(const mg::CBaseOutputPin& pin) const
{
    const std::vector<mg::MediaType> types = decodableTypes(pin);
    std::vector<DecoderCandidate> candidates;
    for (const FilterRecord& record : m_records) {
        for (const mg::MediaType& type : types) {
            const int match = record.inputMatch(type);
            const int factor = record.factor(type);
            // A positive factor is enough by itself and a negative one rules the filter out. At 0,
            // where nothing is known, the merit has to be above kMeritUnlikely.
            const bool isTrusted = factor > 0 || (factor == 0 && record.merit > mg::kMeritUnlikely);
            // Filters without outputs cannot decode for a later filter and are left out. The match
            // is at most 2, so the factor dominates the key: factor 3 with a wildcard gives 769
            // and beats factor 2 with an exact match, 514.
            if (!record.outputs.empty() && match > 0 && isTrusted)
                candidates.push_back({&record, type, factor * 256 + match});
        }
    }
    // Descending by key, then by merit. Candidates equal in both keep the order of the table and,
    // within one record, that of the pin's types.
    std::ranges::stable_sort(candidates, std::greater(), [](const DecoderCandidate& candidate) {
        return std::pair(candidate.key, candidate.record->merit);
    });
    return candidates;
}

bool CDirectShowFilterManager::isRenderable(const mg::MediaType& type, int processType)
{
    if (type.majorType == mg::majortypes::kVideo)
        return std::ranges::count(kRenderableVideo, type.subtype)
               || isAcceleratedVideo(type.subtype);
    if (type.majorType == mg::majortypes::kAudio)
        return type.subtype == mg::subtypes::kPcm;
    // MIDI passes for playback only, and any other major type is refused.
    return type.majorType == mg::majortypes::kMidi && processType == IMMCU::PROCESS_TYPE_PLAYBACK;
}

mg::Status
CDirectShowFilterManager::setFilterPropertiesByClsid(mg::CBaseFilter& filter, const Guid& classId,
                                                     const std::vector<std::u16string>& tags) const
{
    const FilterRecord* record = findByClsid(classId);
    return record ? setFilterProperties(filter, *record, tags) : mg::kFailed;
}

mg::Status
CDirectShowFilterManager::setFilterProperties(mg::CBaseFilter& filter, const FilterRecord& record,
                                              const std::vector<std::u16string>& tags) const
{
    // Checked ahead of the property bag, so a filter without a bag is no error when there is
    // nothing to write.
    ParameterSet* properties = record.filterProperties();
    if (!properties)
        return mg::kFalse;
    auto* bag = dynamic_cast<mg::IPropertyBag*>(&filter);
    if (!bag)
        return mg::kNoInterface;

    // Written one at a time, so the properties ahead of a refused one are already set when the
    // exception leaves.
    for (ParameterSet* property : properties->subsets()) {
        const mg::Status status = writeProperty(*bag, *property, tags);
        if (mg::failed(status)) {
            log(kLogError, "Set parameter failed");
            throw NotSupportedException("Cound not set filter property");
        }
        if (status != mg::kOk)
            break;
    }
    return mg::kOk;
}

mg::Status CDirectShowFilterManager::writeProperty(mg::IPropertyBag& bag, ParameterSet& property,
                                                   const std::vector<std::u16string>& tags) const
{
    const auto type = VariantType(property.getInteger(KEY::type));
    const auto value = valueOf(property, tags);
    const auto variant = value ? asVariant(type, *value) : std::nullopt;
    // No value or an unknown type counts as done: kOk lets the caller's loop go on to the next
    // property.
    if (!variant)
        return mg::kOk;

    // The name for the bag is the description of the type element, not the name of the property's
    // subset.
    const std::u16string name = descriptionOf(property, KEY::type);
    // The format must agree with its argument, hence the split for %f. The number logged is the
    // one before conversion, so a Bool of 5 is logged as 5 but written as true.
    if (type == VariantType::R4)
        log(kLogInfo, "Set parameter to filter: %s (%f)", name, double(*value));
    else
        log(kLogInfo, "Set parameter to filter: %s (%d)", name, *value);
    return bag.Write(toUtf8(name), *variant);
}

} // namespace tamlin
