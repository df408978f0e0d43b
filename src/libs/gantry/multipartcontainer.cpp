#include "gantry/multipartcontainer.h"

#include <unordered_set>

namespace gantry {

CMultipartContainer::CMultipartContainer() = default;

CMultipartContainer::~CMultipartContainer()
{
    ResetContainer();
}

int CMultipartContainer::AttachMultipartFile(CMultipartFile* part)
{
    if (!part)
        return 0;
    m_parts.push_back(part);
    return GetCountOfFiles();
}

CMultipartFile* CMultipartContainer::DetachMultipartFile(CMultipartFile* part)
{
    if (m_parts.empty())
        return nullptr;
    std::erase(m_parts, part);
    return part;
}

CMultipartFile* CMultipartContainer::GetNextMultipartFile(int& index) const
{
    if (index < 0 || index >= GetCountOfFiles()) {
        index = -1;
        return nullptr;
    }
    return m_parts[index++];
}

void CMultipartContainer::ResetContainer()
{
    for (CMultipartFile* part : std::unordered_set(m_parts.begin(), m_parts.end()))
        delete part;
    m_parts.clear();
}

} // namespace gantry
