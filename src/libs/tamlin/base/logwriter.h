#pragma once

#include "tamlin/base/enginethread.h"

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>

namespace tamlin {

/// Writes the log file, UTF-16 with a byte-order mark, on a thread of its own. Text that comes
/// while the thread is stopped waits for its start.
class LogWriter
{
public:
    LogWriter();
    ~LogWriter();

    /// A path that is new begins a new file. When that cannot be created, text is dropped.
    void start(const std::string& path);
    /// Writes what is waiting and ends the thread.
    void stop();

    /// Blocks only when the queue is full.
    void write(std::u16string_view text);
    void flush();
    /// Lets the thread look at the queue at once.
    void wake() { m_wake.notify_one(); }

private:
    void openFile(const std::string& path);
    void writeToFile(std::u16string_view text);
    void run();
    void waitUntilWritten(std::unique_lock<std::mutex>& lock);

    std::string m_path;
    std::FILE* m_file = nullptr;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_written;
    std::u16string m_pending;
    std::uint64_t m_queuedCount = 0;
    std::uint64_t m_writtenCount = 0;
    bool m_running = false;
    EngineThread m_thread;
};

} // namespace tamlin
