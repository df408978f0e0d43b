/*
 * Plays the HTTP server that a phone posts its packages to, on a loopback port. One thread accepts
 * connections one after another, queues each request's body for ReceiveData and holds the
 * connection until SendData supplies the answer. The engine's calls never wait for the phone; only
 * the relay's thread does. The queue, the pending answer and the flags are shared under m_mutex,
 * and m_changed wakes the waiting thread on an answer, a close or a stop.
 */
#include "smlserver/support/httprelay.h"

#include "syncapi/deviceconnection.h"
#include "syncmodel/results.h"

#include "platform/messages/windowmessages.h"

#include <QList>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace smlservertest {

namespace {

// The stop flag is looked at between polls, so this bounds how long an idle thread keeps the
// destructor waiting.
constexpr int kPollMilliseconds = 100;
/// The message number of a link that went, for the server's notice.
constexpr std::int64_t kLinkLost = 4006;

bool writeAll(int connection, const QByteArray& bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a connection
        // closed by the peer into an error; the signal would end the whole test process.
        const ssize_t count = ::send(connection, bytes.constData() + written,
                                     size_t(bytes.size() - written), MSG_NOSIGNAL);
        if (count <= 0)
            return false;
        written += count;
    }
    return true;
}

// XML is told by its first byte, '<'; everything else is sent as WBXML.
QByteArray contentType(const QByteArray& message)
{
    return !message.isEmpty() && message.front() == '<' ? "application/vnd.syncml+xml"
                                                        : "application/vnd.syncml+wbxml";
}

QByteArray response(const QByteArray& body)
{
    QByteArray head = "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size());
    if (!body.isEmpty())
        head += "\r\nContent-Type: " + contentType(body);
    return head + "\r\n\r\n" + body;
}

/// The value of a header of `head`, whose names are compared without case.
QByteArray headerValue(const QByteArray& head, const QByteArray& name)
{
    // Splitting at '\n' leaves a '\r' on each line, which trimmed removes: "content-length: 12\r"
    // gives "12". A header that is absent gives an empty value.
    for (const QByteArray& line : head.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

} // namespace

HttpRelay::HttpRelay(QString deviceId, std::int16_t version, bool wbxml)
    : m_deviceId(std::move(deviceId))
    , m_version(version)
    , m_wbxml(wbxml)
{
    // The port is left at 0, so the system picks a free one and getsockname tells which. If a step
    // fails, no thread is started and m_listener is -1, which the destructor checks.
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) != 0
        || ::listen(m_listener, 4) != 0
        || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (m_listener >= 0)
            ::close(m_listener);
        m_listener = -1;
        return;
    }
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { serve(); });
}

HttpRelay::~HttpRelay()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    // Wakes a thread that waits for an answer. The listener is closed only after the join, since
    // the thread polls it until then.
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    if (m_listener >= 0)
        ::close(m_listener);
}

QString HttpRelay::url() const
{
    return u"http://127.0.0.1:%1/"_qs.arg(m_port);
}

std::int32_t HttpRelay::SendData(QByteArray package, std::int16_t final)
{
    const std::lock_guard lock(m_mutex);
    // m_answersLeft at 0 means that the link is cut; a negative value sets no limit.
    if (m_stopping || m_answersLeft == 0)
        return syncmodel::E_FAIL;
    m_sent.append(package);
    m_answer = std::move(package);
    if (final)
        m_sessionEnded = true;
    m_changed.notify_all();
    return 0;
}

void HttpRelay::renameInRequests(QByteArray from, QByteArray to)
{
    // Equal sizes keep the body's length, and any lengths written inside it, correct. The change
    // is made in ReceiveData, so it also reaches requests that are already queued.
    Q_ASSERT(from.size() == to.size());
    const std::lock_guard lock(m_mutex);
    m_renamedFrom = std::move(from);
    m_renamedTo = std::move(to);
}

std::int32_t HttpRelay::ReceiveData(QByteArray& package)
{
    const std::lock_guard lock(m_mutex);
    if (m_requests.empty())
        return syncmodel::E_FAIL;
    package = std::move(m_requests.front());
    m_requests.pop_front();
    if (!m_renamedFrom.isEmpty())
        package.replace(m_renamedFrom, m_renamedTo);
    m_received.append(package);
    return 0;
}

void HttpRelay::serve()
{
    pollfd listening{m_listener, POLLIN, 0};
    for (;;) {
        {
            const std::lock_guard lock(m_mutex);
            if (m_stopping)
                return;
        }
        if (::poll(&listening, 1, kPollMilliseconds) <= 0)
            continue;
        const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        // A second connection waits in the listener's backlog until this one has ended.
        converse(connection);
        ::close(connection);
    }
}

void HttpRelay::converse(int connection)
{
    bool keepOpen = true;
    while (keepOpen) {
        const std::optional<QByteArray> body = readRequest(connection, keepOpen);
        // The cut is checked after a request has come in, so the phone sees its connection close
        // without an answer. With one answer left, the first request is answered and the second is
        // dropped here.
        if (!body || isCut())
            return;
        const std::optional<QByteArray> answer = awaitAnswer(*body);
        if (!answer || !writeAll(connection, response(*answer)))
            return;
        // Counted only once the whole answer is written. The lock ends with this pass of the loop,
        // before readRequest takes the same mutex.
        const std::lock_guard lock(m_mutex);
        if (m_answersLeft > 0)
            --m_answersLeft;
    }
}

std::int32_t HttpRelay::CloseConnectionSession(std::int16_t)
{
    const std::lock_guard lock(m_mutex);
    m_sessionClosed = true;
    m_changed.notify_all();
    return 0;
}

std::int32_t HttpRelay::SetControlWindowHandle(std::int32_t window)
{
    const std::lock_guard lock(m_mutex);
    m_controlWindow = window;
    return 0;
}

bool HttpRelay::isCut()
{
    const std::lock_guard lock(m_mutex);
    if (m_answersLeft != 0)
        return false;
    // The server would otherwise wait out its time-out for the request that never comes.
    platform::postMessage(platform::WindowHandle(std::uint32_t(m_controlWindow)),
                          kTransportErrorMessage, kTransportErrorWParam,
                          kTransportErrorReceiving | kLinkLost);
    return true;
}

// Reads until the head's blank line is in, then until the body is complete. With a head of 200
// bytes and a Content-Length of 50, `wanted` is 200 + 4 + 50 = 254. A missing length counts as 0.
// No value means that the peer closed, reading failed or the relay is stopping.
std::optional<QByteArray> HttpRelay::readRequest(int connection, bool& keepOpen)
{
    QByteArray bytes;
    qsizetype headEnd = -1;
    qsizetype wanted = -1;
    pollfd readable{connection, POLLIN, 0};
    while (wanted < 0 || bytes.size() < wanted) {
        {
            const std::lock_guard lock(m_mutex);
            if (m_stopping)
                return std::nullopt;
        }
        if (::poll(&readable, 1, kPollMilliseconds) <= 0)
            continue;
        char buffer[16384];
        const ssize_t count = ::recv(connection, buffer, sizeof buffer, 0);
        if (count <= 0)
            return std::nullopt;
        bytes.append(buffer, count);
        if (headEnd < 0 && (headEnd = bytes.indexOf("\r\n\r\n")) >= 0) {
            const QByteArray head = bytes.left(headEnd);
            keepOpen = headerValue(head, "Connection").compare("close", Qt::CaseInsensitive) != 0;
            wanted = headEnd + 4 + headerValue(head, "Content-Length").toLongLong();
        }
    }
    return bytes.sliced(headEnd + 4, wanted - headEnd - 4);
}

std::optional<QByteArray> HttpRelay::awaitAnswer(const QByteArray& body)
{
    std::unique_lock lock(m_mutex);
    // Once the final package has gone out no more answers will come, so later requests get an
    // empty reply at once. An empty request gets the same and never reaches the engine.
    if (m_sessionEnded || body.isEmpty())
        return QByteArray();
    if (m_sessionClosed)
        return std::nullopt;
    // Clearing the old answer and queuing the request under one lock ensures that the answer
    // waited for was sent after this request was queued.
    m_answer.reset();
    m_requests.push_back(body);
    m_changed.wait(lock, [this] { return m_stopping || m_sessionClosed || m_answer.has_value(); });
    // An answer that is already there still goes out when a close or a stop came at the same time.
    // Otherwise a closed session drops the connection, and a stop gives an empty reply.
    if (m_answer)
        return m_answer;
    return m_sessionClosed ? std::nullopt : std::optional<QByteArray>(QByteArray());
}

} // namespace smlservertest
