/*
 * Holds the openings of files in one folder by fanotify permission events, and changes the content
 * of one new file before its opener may go on. The constructor notes the inode now at the path,
 * marks the folder and starts the thread that runs listen(). For a permission event,
 * changeIfFirst() must come before answer(), since the opener sleeps until the answer and then
 * reads what it finds. The destructor wakes the thread through a pipe and joins it before it
 * closes the descriptors that the thread uses.
 */
#include "changeonopen.h"

#include <QFileInfo>

#include <fcntl.h>
#include <poll.h>
#include <sys/fanotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>

namespace windowspimtest {

namespace {

QString pathOf(int file)
{
    std::array<char, 4096> target{};
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(file);
    // readlink() writes no closing zero, so the length goes along with the bytes.
    const ssize_t length = readlink(link.constData(), target.data(), target.size() - 1);
    return length > 0 ? QString::fromLocal8Bit(target.data(), length) : QString();
}

} // namespace

ChangeOnOpen::ChangeOnOpen(QString path, QByteArray from, QByteArray to)
    : m_path(QFileInfo(path).absoluteFilePath())
    , m_from(std::move(from))
    , m_to(std::move(to))
{
    struct stat status
    {
    };
    if (stat(QFile::encodeName(m_path).constData(), &status) == 0)
        m_original = status.st_ino;
    // Permission events need the content class. O_RDWR applies to the descriptors that come with
    // the events, through which the file is rewritten.
    m_watch = fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDWR | O_LARGEFILE);
    if (m_watch < 0)
        return;
    const QByteArray folder = QFile::encodeName(QFileInfo(m_path).absolutePath());
    if (fanotify_mark(m_watch, FAN_MARK_ADD, FAN_OPEN_PERM | FAN_EVENT_ON_CHILD, AT_FDCWD,
                      folder.constData())
            != 0
        || pipe2(m_wake, O_CLOEXEC) != 0) {
        close(m_watch);
        m_watch = -1;
        return;
    }
    m_listener = std::thread([this] { listen(); });
}

ChangeOnOpen::~ChangeOnOpen()
{
    if (m_watch < 0)
        return;
    const char stop = 0;
    [[maybe_unused]] const ssize_t written = write(m_wake[1], &stop, 1);
    m_listener.join();
    close(m_watch);
    close(m_wake[0]);
    close(m_wake[1]);
}

void ChangeOnOpen::listen()
{
    std::array<char, 4096> buffer{};
    for (;;) {
        pollfd waits[2] = {{m_watch, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        if (poll(waits, 2, -1) < 0 || (waits[1].revents & POLLIN))
            return;
        const ssize_t length = read(m_watch, buffer.data(), buffer.size());
        if (length <= 0)
            continue;
        const auto* event = reinterpret_cast<const fanotify_event_metadata*>(buffer.data());
        // One read can deliver several events, and each opener waits for its own answer.
        for (ssize_t left = length; FAN_EVENT_OK(event, left);
             event = FAN_EVENT_NEXT(event, left)) {
            if (event->fd < 0)
                continue;
            if (event->mask & FAN_OPEN_PERM) {
                changeIfFirst(event->fd);
                answer(event->fd);
            }
            close(event->fd);
        }
    }
}

void ChangeOnOpen::answer(int file)
{
    const fanotify_response response{file, FAN_ALLOW};
    [[maybe_unused]] const ssize_t written = write(m_watch, &response, sizeof response);
}

void ChangeOnOpen::changeIfFirst(int file)
{
    struct stat status
    {
    };
    // A file that keeps the inode noted at construction is the old one and passes unchanged.
    if (m_changed || fstat(file, &status) != 0 || status.st_ino == m_original
        || pathOf(file) != m_path)
        return;
    QByteArray content(qsizetype(status.st_size), Qt::Uninitialized);
    if (pread(file, content.data(), std::size_t(content.size()), 0) != content.size())
        return;
    const qsizetype at = content.indexOf(m_from);
    // Equal lengths let pwrite() replace the text in place without moving what follows.
    if (at < 0 || m_to.size() != m_from.size())
        return;
    m_changed = pwrite(file, m_to.constData(), std::size_t(m_to.size()), at) == m_to.size();
}

} // namespace windowspimtest
