#pragma once

#include "mediagraph/filtermapper.h"
#include "tamlin/base/fourcc.h"
#include "tamlin/graph/graphutilities.h"

namespace tamlin {

class ParameterSet;

/// All that is known about one filter: its system record, joined with its entries among the
/// verified filters and the encoders.
class FilterRecord
{
public:
    /// The entries may be null. That of an encoder must outlive the record.
    FilterRecord(const Guid& classId, ParameterSet& system, ParameterSet* verified,
                 ParameterSet* compose);

    /// How well a verified decoder does with a type; 0 when that is not known.
    int factor(const mg::MediaType& type) const;
    bool hasDataType(FourCC code) const;
    /// 2 for an input of that very type, 1 for a wildcard, 0 for none.
    int inputMatch(const mg::MediaType& type) const;

    /// Null when absent.
    ParameterSet* inputProperties() const;
    ParameterSet* filterProperties() const;

    Guid classId;
    int type;
    std::u16string name;
    std::uint32_t merit;
    std::vector<mg::PartialType> inputs;
    std::vector<mg::PartialType> outputs;

private:
    struct Factor
    {
        mg::PartialType type;
        int value;
    };

    std::vector<Factor> m_factors;
    std::vector<FourCC> m_dataTypes;
    ParameterSet* m_compose;
};

} // namespace tamlin
