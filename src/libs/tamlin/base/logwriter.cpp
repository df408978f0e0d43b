#include "tamlin/base/logwriter.h"

namespace tamlin {
namespace {

constexpr std::uint64_t kMostPendingTexts = 3000;
constexpr std::u16string_view kBanner =
    u"\uFEFFHarvane/Tamlin log file, component version 7.1.74.0\r\n";

} // namespace

LogWriter::LogWriter()
    : m_thread(
        u"LogThr", nullptr, [this] { run(); }, EngineThread::Priority::BelowNormal)
{}

LogWriter::~LogWriter()
{
    stop();
    if (m_file)
        std::fclose(m_file);
}

void LogWriter::openFile(const std::string& path)
{
    if (m_file)
        std::fclose(m_file);
    m_path = path;
    m_file = std::fopen(path.c_str(), "wbe");
    writeToFile(kBanner);
}

void LogWriter::writeToFile(std::u16string_view text)
{
    if (!m_file)
        return;
    std::fwrite(text.data(), sizeof(char16_t), text.size(), m_file);
    std::fflush(m_file);
}

void LogWriter::start(const std::string& path)
{
    const std::lock_guard lock(m_mutex);
    if (m_running)
        return;
    if (path != m_path)
        openFile(path);
    m_thread.start();
    m_running = true;
}

void LogWriter::stop()
{
    {
        const std::lock_guard lock(m_mutex);
        m_running = false;
    }
    m_wake.notify_one();
    m_thread.join();
}

void LogWriter::write(std::u16string_view text)
{
    std::unique_lock lock(m_mutex);
    const std::uint64_t room = kMostPendingTexts - (m_queuedCount - m_writtenCount);
    if (room == 0) {
        std::fputs("Buffer full!!! \r\n", stderr);
        return;
    }
    m_pending += text;
    ++m_queuedCount;
    m_wake.notify_one();

    if (room == 2) {
        m_pending += u"\r\nLOG#E# log buffer full, awaiting complete flush";
        ++m_queuedCount;
        waitUntilWritten(lock);
    }
}

void LogWriter::flush()
{
    std::unique_lock lock(m_mutex);
    waitUntilWritten(lock);
}

void LogWriter::waitUntilWritten(std::unique_lock<std::mutex>& lock)
{
    if (!m_running)
        return;
    const std::uint64_t wanted = m_queuedCount;
    m_written.wait(lock, [&] { return m_writtenCount >= wanted; });
}

void LogWriter::run()
{
    std::u16string batch;
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_queuedCount > m_writtenCount || !m_running; });
        if (m_queuedCount == m_writtenCount)
            return;
        const std::uint64_t batchEnd = m_queuedCount;
        batch.swap(m_pending);

        lock.unlock();
        writeToFile(batch);
        batch.clear();
        lock.lock();

        m_writtenCount = batchEnd;
        m_written.notify_all();
    }
}

} // namespace tamlin
