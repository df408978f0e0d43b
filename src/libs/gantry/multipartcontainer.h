#pragma once

#include "gantry/multipartfile.h"

#include <vector>

namespace gantry {

/// The parts of a message, in order. It owns them, even one that is listed twice.
class KAVREL_EXPORT CMultipartContainer
{
public:
    CMultipartContainer();
    virtual ~CMultipartContainer();
    CMultipartContainer(const CMultipartContainer&) = delete;
    CMultipartContainer& operator=(const CMultipartContainer&) = delete;

    /// Takes over a part made with `new` and answers the number of parts; 0 for null.
    int AttachMultipartFile(CMultipartFile* part);
    /// Removes every occurrence of the part, which then belongs to the caller.
    CMultipartFile* DetachMultipartFile(CMultipartFile* part);

    /// Start with index 0 and stop when it comes back as -1.
    CMultipartFile* GetNextMultipartFile(int& index) const;
    int GetCountOfFiles() const { return int(m_parts.size()); }

    void ResetContainer();

private:
    std::vector<CMultipartFile*> m_parts;
};

} // namespace gantry
