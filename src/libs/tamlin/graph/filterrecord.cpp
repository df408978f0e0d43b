/*
 * Turns the parameter entries of one filter into typed fields and answers how well a media type
 * fits it. The constructor copies what it needs from the system and verified entries, so these are
 * not read again. Only the compose entry is kept as a pointer and looked into on demand. match()
 * underlies both the input match and the factor, so the two agree on wildcards.
 */
#include "tamlin/graph/filterrecord.h"

#include "tamlin/parameters/parameterset.h"

#include <algorithm>

namespace tamlin {
namespace {

ParameterSet* subsetOf(ParameterSet* set, const char16_t* name)
{
    return set ? set->findSubset(name) : nullptr;
}

std::vector<ParameterSet*> entriesOf(ParameterSet* set, const char16_t* list)
{
    ParameterSet* entries = subsetOf(set, list);
    return entries ? entries->subsets() : std::vector<ParameterSet*>();
}

// Both texts must parse as GUIDs, or the entry is left out of its list. A null minor GUID parses
// and then acts as a wildcard in match().
std::optional<mg::PartialType> typeOf(ParameterSet& entry)
{
    const auto major = StringToGuid(entry.getString(u"major"));
    const auto minor = StringToGuid(entry.getString(u"minor"));
    return major && minor ? std::optional(mg::PartialType{*major, *minor}) : std::nullopt;
}

std::vector<mg::PartialType> typesOf(ParameterSet& record, const char16_t* list)
{
    std::vector<mg::PartialType> types;
    for (ParameterSet* entry : entriesOf(&record, list)) {
        if (const auto type = typeOf(*entry))
            types.push_back(*type);
    }
    return types;
}

// A null subtype on either side is a wildcard, but a null major type is not. Listed video with a
// null subtype against RGB24 gives 1, RGB24 against RGB24 gives 2, and RGB24 against RGB32 gives
// 0.
int match(const mg::PartialType& listed, const mg::MediaType& type)
{
    if (listed.majorType != type.majorType)
        return 0;
    if (listed.subtype.isNull() || type.subtype.isNull())
        return 1;
    return listed.subtype == type.subtype ? 2 : 0;
}

} // namespace

// The merit is stored as a signed integer and cast to unsigned, so a stored -1 ranks as
// 4294967295, the highest, and not below 0.
FilterRecord::FilterRecord(const Guid& classId, ParameterSet& system, ParameterSet* verified,
                           ParameterSet* compose)
    : classId(classId)
    , type(system.getInteger(KEY::type))
    , name(system.getString(KEY::name))
    , merit(std::uint32_t(system.getInteger(u"merit")))
    , inputs(typesOf(system, u"input"))
    , outputs(typesOf(system, u"output"))
    , m_compose(compose)
{
    for (ParameterSet* entry : entriesOf(verified, u"mediatypes")) {
        // An entry without a factor is skipped, so it cannot hide a later entry that has one.
        if (const auto listed = typeOf(*entry); listed && entry->contains(u"factor"))
            m_factors.push_back({*listed, entry->getInteger(u"factor")});
    }
    if (ParameterSet* codes = subsetOf(verified, u"fourccs")) {
        // The names serve only to reach the entries; the codes are their integer values.
        for (const std::u16string& entry : codes->names())
            m_dataTypes.push_back(FourCC(codes->getInteger(entry)));
    }
}

int FilterRecord::factor(const mg::MediaType& mediaType) const
{
    // The first matching entry decides, so list order counts: a video wildcard with factor 1 ahead
    // of an RGB24 entry with factor 5 yields 1 for RGB24.
    for (const auto& [listed, value] : m_factors) {
        if (match(listed, mediaType) > 0)
            return value;
    }
    return 0;
}

bool FilterRecord::hasDataType(FourCC code) const
{
    return std::ranges::count(m_dataTypes, code) > 0;
}

int FilterRecord::inputMatch(const mg::MediaType& mediaType) const
{
    for (const mg::PartialType& listed : inputs) {
        if (const int result = match(listed, mediaType))
            return result;
    }
    return 0;
}

ParameterSet* FilterRecord::inputProperties() const
{
    return subsetOf(m_compose, u"inputProperties");
}

ParameterSet* FilterRecord::filterProperties() const
{
    // Looked up anew at each call, so later changes to the compose set show.
    return subsetOf(m_compose, u"filterProperties");
}

} // namespace tamlin
