#pragma once

#include <QString>

#include <chrono>
#include <condition_variable>
#include <cstdint>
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
    /// How many times the openers of a file let go of it, as one saw it when it took its hold.
    using Releases = std::uint64_t;

    /// The files of the process.
    static CHeldFiles& ofProcess();

    CHeldFiles() = default;
    CHeldFiles(const CHeldFiles&) = delete;
    CHeldFiles& operator=(const CHeldFiles&) = delete;

    /// An opener of `path` from here until its `release` or `waitAfterRefusal`: taken before it
    /// opens the file, so that nobody holds the file's lock unseen. The releases of the file so
    /// far, which `waitAfterRefusal` is given.
    Releases hold(const QString& path);
    /// Lets go of a hold: of an opener that had the file, or that gives up. A waiting opener
    /// tries again.
    void release(const QString& path);
    /// Lets go of the hold of an opener that was refused the file, which saw `seen` releases as it
    /// took the hold, and waits until another opener of this process lets go of it. True when one
    /// did, before this call too, so that the opening may be tried again. False at once when no
    /// other opener of this process holds the file, as when a holder of another process refused
    /// it, and when one still does at `deadline`.
    bool waitAfterRefusal(const QString& path, Releases seen, Clock::time_point deadline);

private:
    struct Openers
    {
        int holding = 0;
        Releases releases = 0;
    };

    std::mutex m_lock;
    std::condition_variable m_changed;
    /// Kept once made, so that a release is counted however soon another opener holds the file
    /// again; a process opens few settings files.
    std::map<QString, Openers> m_files;
};

} // namespace synch
