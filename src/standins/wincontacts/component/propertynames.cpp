/*
 * Gives the name that the walk stands on, and fails before the first Next and after the last name.
 */
#include "propertynames.h"

#include "textbuffer.h"

namespace contactstore {

wincontacts::HRESULT CPropertyNames::GetPropertyName(char16_t* buffer, std::uint32_t count,
                                                     std::uint32_t* required)
{
    if (m_current < 0 || m_current >= m_names.size())
        return wincontacts::HRESULT(0x80004005u);
    return fillBuffer(m_names.at(m_current), buffer, count, required);
}

} // namespace contactstore
