#pragma once

#include "platform/export.h"
#include "platform/filedescriptor.h"

#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>

namespace platform {

/// New files without a name, made ahead in one folder by a thread of their own, for a writer that
/// makes many small files there one after another (StagedFile::create): the system's making of a
/// file is most of what a small file costs, and the writer need not wait for it. A file that is
/// not taken has no name and goes when it is closed, so that nothing is left of it, also when the
/// process is killed.
class KAVREL_EXPORT UnnamedFiles
{
public:
    /// Starts making files in `folder`, keeping up to `ahead` of them ready.
    UnnamedFiles(const QString& folder, std::size_t ahead);
    /// Stops making files, waits for the thread, and closes those not taken.
    ~UnnamedFiles();
    UnnamedFiles(const UnnamedFiles&) = delete;
    UnnamedFiles& operator=(const UnnamedFiles&) = delete;

    /// A file made ahead, open for writing; none when none is ready yet, or when the folder took
    /// no file: the caller then makes its own, and learns why from that.
    FileDescriptor take();

private:
    void make(std::stop_token stop);
    /// Whether the thread is to make more: the files ready have fallen to half of what it keeps,
    /// so that it is woken once for many files taken, not for each.
    bool isLow() const;

    QByteArray m_folder;
    std::size_t m_ahead;
    std::mutex m_lock;
    std::condition_variable_any m_taken;
    std::deque<FileDescriptor> m_ready;
    bool m_refused = false;
    std::jthread m_thread;
};

} // namespace platform
