#include "platform/unnamedfiles.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>

namespace platform {

namespace {

constexpr mode_t kNewFileMode = 0666; // narrowed by the process's umask

int openUnnamed(const QByteArray& folder)
{
    while (true) {
        const int descriptor =
            ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC | O_NOCTTY, kNewFileMode);
        if (descriptor >= 0 || errno != EINTR)
            return descriptor;
    }
}

} // namespace

UnnamedFiles::UnnamedFiles(const QString& folder, std::size_t ahead)
    : m_folder(QFile::encodeName(folder))
    , m_ahead(ahead)
    , m_thread([this](std::stop_token stop) { make(stop); })
{}

UnnamedFiles::~UnnamedFiles()
{
    m_thread.request_stop();
    if (m_thread.joinable())
        m_thread.join();
}

FileDescriptor UnnamedFiles::take()
{
    const std::lock_guard lock(m_lock);
    if (m_ready.empty())
        return {};
    FileDescriptor file = std::move(m_ready.front());
    m_ready.pop_front();
    if (isLow())
        m_taken.notify_one();
    return file;
}

bool UnnamedFiles::isLow() const
{
    return !m_refused && m_ready.size() <= m_ahead / 2;
}

void UnnamedFiles::make(std::stop_token stop)
{
    std::unique_lock lock(m_lock);
    // The wait answers whether files are low, also when it ends because the thread is to stop.
    while (m_taken.wait(lock, stop, [this] { return isLow(); }) && !stop.stop_requested()) {
        while (m_ready.size() < m_ahead && !stop.stop_requested()) {
            lock.unlock();
            FileDescriptor file(openUnnamed(m_folder));
            lock.lock();
            if (!file) {
                // A folder that is gone, full or closed to new files: the writer finds out itself.
                m_refused = true;
                return;
            }
            m_ready.push_back(std::move(file));
        }
    }
}

} // namespace platform
