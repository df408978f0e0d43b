/*
 * Carries whole messages between processes of one user over Unix sequenced-packet sockets. A name
 * becomes a socket file in the runtime folder; listen() binds it under a lock, and connect() and
 * accept() both check the peer's user id before they hand out a MessagePipe. Waiting is done with
 * poll() ahead of the socket call, so receive() and accept() can keep to a timeout. Only send()
 * retries, and only when the kernel lacks memory.
 */
#include "platform/messagepipe.h"

#include "platform/deadline.h"
#include "platform/runtimefile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

namespace platform {
namespace {

using SocketCall = int (*)(int, const sockaddr*, socklen_t);

/// A long message needs one contiguous kernel buffer, which a fragmented memory may lack for a
/// moment: the send fails at once with ENOBUFS, and succeeds once the kernel has compacted.
constexpr Timeout kMemoryPatience = std::chrono::seconds(5);
constexpr Timeout kFirstMemoryPause = std::chrono::milliseconds(1);
constexpr Timeout kLongestMemoryPause = std::chrono::milliseconds(100);

bool isShortOfMemory(int error)
{
    return error == ENOBUFS || error == ENOMEM;
}

QString plainName(const QString& name)
{
    // The lock and the socket file both use the plain name, so a name with the prefix and one
    // without it mean the same pipe.
    const QLatin1String prefix(R"(\\.\pipe\)");
    return name.startsWith(prefix, Qt::CaseInsensitive) ? name.mid(prefix.size()) : name;
}

/// A new socket, after ::bind or ::connect with the name's address.
Result<FileDescriptor, std::errc> openSocket(const QString& name, SocketCall call)
{
    // An address holds 107 bytes. Going through the open folder keeps it short under any root.
    const QFileInfo path(MessagePipe::socketPath(name));
    const FileDescriptor folder(::open(QFile::encodeName(path.path()), O_PATH | O_CLOEXEC));
    // With the folder open as descriptor 7, a file "a.pipe" is addressed as
    // "/proc/self/fd/7/a.pipe". `folder` has to stay open until `call` has returned, or that path
    // leads nowhere.
    const QByteArray shortPath =
        "/proc/self/fd/" + QByteArray::number(folder.get()) + '/' + path.fileName().toLatin1();

    sockaddr_un address{AF_UNIX};
    qstrncpy(address.sun_path, shortPath.constData(), sizeof address.sun_path);

    FileDescriptor socket(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0));
    if (call(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return std::errc(errno);
    return socket;
}

// Connecting to a Unix socket blocks while the server's queue of pending connections is full; the
// send timeout limits that wait. It is lifted again on success, as it would otherwise apply to
// each later send.
int connectWithPatience(int socket, const sockaddr* address, socklen_t size)
{
    constexpr timeval kPatience{5, 0};
    constexpr timeval kNoLimit{};

    ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &kPatience, sizeof kPatience);
    if (::connect(socket, address, size) == 0)
        return ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &kNoLimit, sizeof kNoLimit);
    // The kernel reports the expired wait as EAGAIN; callers are to see a timeout.
    if (errno == EAGAIN)
        errno = ETIMEDOUT;
    return -1;
}

/// Whether the process at the other end runs as this user: nothing may reach another.
bool isOwnUser(const FileDescriptor& socket)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(socket.get(), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0
           && peer.uid == ::getuid();
}

bool waitUntilReadable(const FileDescriptor& socket, Timeout timeout)
{
    const QDeadlineTimer deadline = deadlineAfter(timeout);
    pollfd wanted{socket.get(), POLLIN};
    // The macro evaluates the whole call again after a signal, so each try gets the time still
    // left, not the full timeout. A deadline without end gives -1, which poll() takes as no limit.
    // A peer's hang-up also ends the wait, so a positive answer does not promise a message.
    return TEMP_FAILURE_RETRY(::poll(&wanted, 1, int(deadline.remainingTime()))) > 0;
}

} // namespace

MessagePipe::MessagePipe(FileDescriptor socket)
    : m_socket(std::move(socket))
{}

Result<MessagePipe, std::errc> MessagePipe::connect(const QString& name)
{
    auto socket = openSocket(name, connectWithPatience);
    if (!socket)
        return socket.error();
    if (!isOwnUser(*socket))
        return std::errc::permission_denied;
    return MessagePipe(std::move(*socket));
}

QString MessagePipe::socketPath(const QString& name)
{
    return runtimePath(plainName(name), QLatin1String(".pipe"));
}

bool MessagePipe::send(const QByteArray& message)
{
    // An empty packet would look to the receiver like a closed connection, since recv() gives 0
    // for both.
    if (message.isEmpty())
        return false;
    const QDeadlineTimer deadline = deadlineAfter(kMemoryPatience);
    Timeout pause = kFirstMemoryPause;
    for (;;) {
        // MSG_NOSIGNAL turns the SIGPIPE of a closed peer into a plain EPIPE.
        const ssize_t sent =
            TEMP_FAILURE_RETRY(::send(descriptor(), message.data(), message.size(), MSG_NOSIGNAL));
        if (sent == message.size())
            return true;
        // Any other failure is left in errno for the caller.
        if (sent >= 0 || !isShortOfMemory(errno) || deadline.hasExpired())
            return false;
        std::this_thread::sleep_for(pause);
        // The pauses run 1, 2, 4 and so on to 64 ms, then stay at 100 ms.
        pause = std::min(pause * 2, kLongestMemoryPause);
    }
}

std::optional<QByteArray> MessagePipe::receive(Timeout timeout)
{
    if (!waitUntilReadable(m_socket, timeout))
        return std::nullopt;

    // MSG_TRUNC gives the packet's full length although no buffer is passed, and MSG_PEEK leaves
    // it queued for the real read below.
    const ssize_t size = ::recv(descriptor(), nullptr, 0, MSG_PEEK | MSG_TRUNC | MSG_DONTWAIT);
    if (size <= 0)
        return std::nullopt;

    QByteArray message(size, Qt::Uninitialized);
    if (::recv(descriptor(), message.data(), size, MSG_DONTWAIT) != size)
        return std::nullopt;
    return message;
}

bool MessagePipe::peerHasGone() const
{
    if (!waitUntilReadable(m_socket, std::chrono::milliseconds(0)))
        return false;
    char probe = 0;
    // Only an end of stream gives 0. A waiting message gives 1 and stays whole in the queue, so a
    // peer that closed after sending counts as gone only once its messages are read.
    return ::recv(descriptor(), &probe, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

// Members are destroyed in reverse order, so the socket goes before the lock that guards its name.
MessagePipeServer::MessagePipeServer(NamedLock lock, FileDescriptor socket)
    : m_lock(std::move(lock))
    , m_socket(std::move(socket))
{}

std::optional<MessagePipeServer> MessagePipeServer::listen(const QString& name)
{
    NamedLock lock(QStringLiteral("pipe-") + plainName(name));
    if (!lock.tryLock())
        return std::nullopt;

    // A socket file outlives its process and would make bind() fail. Removing it is right only
    // with the lock held, which shows that no other server is using the name.
    QFile::remove(MessagePipe::socketPath(name));
    auto socket = openSocket(name, ::bind);
    // Only its owner may connect, whatever the folder allows.
    const QByteArray path = QFile::encodeName(MessagePipe::socketPath(name));
    // The mode is set before listen(), because until then a connection is refused; nobody can get
    // in between bind() and chmod().
    if (!socket || ::chmod(path.constData(), S_IRUSR | S_IWUSR) != 0
        || ::listen(socket->get(), SOMAXCONN) != 0)
        return std::nullopt;
    return MessagePipeServer(std::move(lock), std::move(*socket));
}

std::optional<MessagePipe> MessagePipeServer::accept(Timeout timeout)
{
    if (!waitUntilReadable(m_socket, timeout))
        return std::nullopt;

    FileDescriptor socket(::accept4(descriptor(), nullptr, nullptr, SOCK_CLOEXEC));
    if (!socket || !isOwnUser(socket))
        return std::nullopt;
    return MessagePipe(std::move(socket));
}

} // namespace platform
