#include "tamlin/capabilities/formatcapability.h"

namespace tamlin {

bool FormatCapability::compare(const IFormatCapability& other, KeyPath&) const
{
    return m_format == 0 || other.getFormat() == 0 || m_format == other.getFormat();
}

} // namespace tamlin
