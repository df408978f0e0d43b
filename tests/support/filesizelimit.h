#pragma once

#include <sys/resource.h>

namespace support {

/// While it lives no file of the process may grow beyond `bytes`: a write past that fails as it
/// would on a full disk, and the signal that the system sends for it is ignored meanwhile.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    void (*m_signal)(int);
    rlimit m_before{};
};

} // namespace support
