/*
 * Lowers the process's file size limit for the lifetime of an object.
 */
#include "support/filesizelimit.h"

#include <csignal>

namespace support {

FileSizeLimit::FileSizeLimit(rlim_t bytes)
    : m_signal(std::signal(SIGXFSZ, SIG_IGN))
{
    ::getrlimit(RLIMIT_FSIZE, &m_before);
    rlimit limit = m_before;
    // Only the soft limit changes, since an unprivileged process could not raise a lowered hard
    // limit again.
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    ::setrlimit(RLIMIT_FSIZE, &m_before);
    // Restored after the limit, so the signal's former handling never meets the lowered limit.
    std::signal(SIGXFSZ, m_signal);
}

} // namespace support
