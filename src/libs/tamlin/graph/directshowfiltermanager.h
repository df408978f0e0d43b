#pragma once

#include "tamlin/base/ilogger.h"
#include "tamlin/graph/filterrecord.h"

namespace tamlin {

/// The types of a property's value, as the definition document numbers them.
enum class VariantType { I4 = 3, R4 = 4, Bool = 11, UI1 = 17, UI4 = 19, Int = 22, UInt = 23 };

/// Chooses filters, creates them into a graph and sets encoders up.
class CDirectShowFilterManager : public ILogger
{
public:
    struct DecoderCandidate
    {
        const FilterRecord* record;
        mg::MediaType type;
        int key; ///< The factor times 256, plus the match of the input.
    };

    CDirectShowFilterManager();

    /// Each set may be null. `composeFilters` must outlive the manager.
    void init(ParameterSet* systemFilters, ParameterSet* verifiedFilters,
              ParameterSet* composeFilters);

    /// Null when there is none. The text is spelt as the records are, upper-case and braced.
    const FilterRecord* findByClsidText(std::u16string_view text) const;
    const FilterRecord* findByClsid(const Guid& classId) const;
    const FilterRecord* findSourceForDataType(FourCC code) const;

    /// The filter is added to the graph, which keeps it alive. Null on a failure.
    static mg::CBaseFilter* createFilter(mg::FilterGraph& graph, const FilterRecord& record);
    mg::CBaseFilter* createFilterByClsid(mg::FilterGraph& graph, const Guid& classId) const;

    /// The decoders that may take the pin's stream, the most trusted first.
    std::vector<DecoderCandidate> findDecoders(const mg::CBaseOutputPin& pin) const;

    static bool isRenderable(const mg::MediaType& type, int processType);

    /// Writes the properties that are defined for the filter's class; `tags` choose among their
    /// defaults. Throws NotSupportedException when the filter refuses one.
    mg::Status setFilterProperties(mg::CBaseFilter& filter, const FilterRecord& record,
                                   const std::vector<std::u16string>& tags) const;
    /// The same for the record of a class; a failure for a class without one.
    mg::Status setFilterPropertiesByClsid(mg::CBaseFilter& filter, const Guid& classId,
                                          const std::vector<std::u16string>& tags) const;

private:
    mg::Status writeProperty(mg::IPropertyBag& bag, ParameterSet& property,
                             const std::vector<std::u16string>& tags) const;

    std::vector<FilterRecord> m_records;
};

} // namespace tamlin
