#pragma once

#include "syncmodel/vobject/data.h"
#include "syncmodel/vobject/property.h"

#include <cstdint>
#include <memory>

namespace synch {

/// The key properties by which the entries of the two sides are compared: a property list of the
/// entry's object type, with the phone numbers of a contact beside it.
class CvSummary : public syncmodel::CvData
{
public:
    explicit CvSummary(std::int32_t type = 0)
        : CvData(type)
    {}

    /// 1 for a contact summary.
    std::int32_t contactMode = 0;
    std::unique_ptr<syncmodel::CvProperty> numberTemplate;
    std::unique_ptr<syncmodel::CvPropertyArray> numbers;
};

} // namespace synch
