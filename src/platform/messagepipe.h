#pragma once

#include "platform/export.h"
#include "platform/filedescriptor.h"
#include "platform/namedlock.h"
#include "platform/result.h"
#include "platform/timeout.h"

#include <QString>

#include <optional>
#include <system_error>

namespace platform {

/// One end of a connection between two of the user's processes that keeps messages apart.
/// A peer that has gone gives a failure, never a signal. A process of another user is refused
/// at both ends, by its user id.
class KAVREL_EXPORT MessagePipe
{
public:
    explicit MessagePipe(FileDescriptor socket);

    /// Fails at once when nobody listens under that name, with `permission_denied` when another
    /// user does, and with `timed_out` when the server has been too busy for five seconds.
    static Result<MessagePipe, std::errc> connect(const QString& name);

    /// The sequenced-packet socket behind a name. A leading "\\.\pipe\" is ignored.
    static QString socketPath(const QString& name);

    /// A message is not empty, and at most about 200 KB long: a longer one fails with EMSGSIZE.
    /// When the kernel is short of memory for it, the send waits, five seconds at most.
    bool send(const QByteArray& message);
    /// None after the time, or when the peer has gone.
    std::optional<QByteArray> receive(Timeout timeout = kForever);
    /// Whether the peer has closed its end, so that nothing more can come. Does not wait.
    bool peerHasGone() const;

    /// For a QSocketNotifier.
    int descriptor() const { return m_socket.get(); }

private:
    FileDescriptor m_socket;
};

/// Accepts pipes under a name, for as long as it lives.
class KAVREL_EXPORT MessagePipeServer
{
public:
    /// None when another server has the name. What a dead one left behind is replaced.
    static std::optional<MessagePipeServer> listen(const QString& name);

    std::optional<MessagePipe> accept(Timeout timeout = kForever);

    int descriptor() const { return m_socket.get(); }

private:
    MessagePipeServer(NamedLock lock, FileDescriptor socket);

    NamedLock m_lock;
    FileDescriptor m_socket;
};

} // namespace platform
