#pragma once

#include <QString>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>

namespace synch {

/// The settings files that openers of this process hold or are opening, by path. A file is held
/// by one opener at a time, and parts of one task open it for a moment each, so that an opening
/// which must not fail for them can tell a holder of this process, which lets go soon, from one
/// of another process, and wait only for the first.
class CHeldFiles
{
public:
    using Clock = std::chrono::steady_clock;

    /// The files of the process.
    static CHeldFiles& ofProcess();

    CHeldFiles() = default;
    CHeldFiles(const CHeldFiles&) = delete;
    CHeldFiles& operator=(const CHeldFiles&) = delete;

    /// An opener of `path` from here until its `release`: taken before it opens the file, so
    /// that nobody holds the file's lock unseen.
    void hold(const QString& path);
    void release(const QString& path);
    /// Waits until no opener of this process holds `path`. False at once when none does, and
    /// when one still does at `deadline`.
    bool waitForRelease(const QString& path, Clock::time_point deadline);

private:
    std::mutex m_lock;
    std::condition_variable m_released;
    std::map<QString, int> m_openers;
};

} // namespace synch
