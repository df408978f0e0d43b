/*
 * Runs a thread whose event loop drives the socket notifiers, and keeps two tables under one lock:
 * published classes, and connections by peer endpoint. Public calls change the tables at once but
 * queue notifier work to that thread, which is why the map of accepting notifiers needs no lock. A
 * new client passes from acceptOn, which greets it, to watch, which reads it until its connection
 * ends. The connection table holds weak pointers; a notifier's closure in watch keeps the
 * connection alive.
 */
#include "platform/automation/hub.h"

#include "platform/automation/connection.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSocketNotifier>
#include <QThread>

namespace platform {

Hub& Hub::instance()
{
    static Hub& hub = *new Hub;
    return hub;
}

const QByteArray& Hub::endpoint()
{
    static const QByteArray endpoint = [] {
        QByteArray bytes(wire::kEndpointSize, Qt::Uninitialized);
        // fillRange counts 32-bit words, so kEndpointSize has to be a multiple of four for every
        // byte to be filled.
        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()),
                                              bytes.size() / sizeof(quint32));
        return bytes;
    }();
    return endpoint;
}

QString Hub::pipeName(const Guid& classId)
{
    return QStringLiteral("automation-") + QString::fromStdString(classId.toString());
}

Hub::Hub()
    : m_thread(new QThread)
{
    m_thread->setObjectName(QStringLiteral("automation"));
    moveToThread(m_thread);
    m_thread->start();
    // Runs while QCoreApplication is being destroyed. The lambda calls instance() only then; a
    // call from within this constructor would re-enter the static's initialisation.
    qAddPostRoutine([] { instance().stopReading(); });
}

void Hub::stopReading()
{
    // Cleared before the loop is told to stop, so isReading() is already false when the last
    // handler has returned.
    m_reading = false;
    m_thread->quit();
    m_thread->wait();
}

void Hub::publish(const Guid& classId, Publication publication, MessagePipeServer server)
{
    const auto listener = std::make_shared<MessagePipeServer>(std::move(server));
    {
        // Recorded before listening is queued, so a client accepted on this pipe finds the
        // publication.
        const std::lock_guard lock(m_mutex);
        m_publications.insert_or_assign(classId, std::move(publication));
    }
    QMetaObject::invokeMethod(
        this, [this, classId, listener] { acceptOn(classId, listener); }, Qt::QueuedConnection);
}

void Hub::revoke(const Guid& classId)
{
    {
        const std::lock_guard lock(m_mutex);
        m_publications.erase(classId);
    }
    // The pipe closes there, after its notifier.
    QMetaObject::invokeMethod(
        this, [this, classId] { stopAccepting(classId); }, Qt::QueuedConnection);
}

std::optional<Hub::Publication> Hub::publication(const Guid& classId) const
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_publications.find(classId);
    return found != m_publications.end() ? std::optional(found->second) : std::nullopt;
}

std::shared_ptr<Connection> Hub::connectionTo(const QByteArray& endpoint) const
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_connections.find(endpoint);
    auto connection = found != m_connections.end() ? found->second.lock() : nullptr;
    return connection && connection->isAlive() ? connection : nullptr;
}

std::shared_ptr<Connection> Hub::remember(const std::shared_ptr<Connection>& connection)
{
    const QByteArray peer = connection->peer();
    const std::lock_guard lock(m_mutex);
    auto& known = m_connections[peer];
    // Two threads may connect to the same program at once: the first live connection stays, and
    // the later caller must use the returned one. An expired or ended entry is replaced.
    if (const auto earlier = known.lock(); earlier && earlier != connection && earlier->isAlive())
        return earlier;
    known = connection;
    return connection;
}

void Hub::forget(const Connection* connection)
{
    const QByteArray peer = connection->peer();
    const std::lock_guard lock(m_mutex);
    const auto found = m_connections.find(peer);
    // A newer connection may already stand under the same peer, and its entry must stay.
    if (found != m_connections.end() && found->second.lock().get() == connection)
        m_connections.erase(found);
}

void Hub::watch(std::shared_ptr<Connection> connection)
{
    QMetaObject::invokeMethod(
        this,
        [this, connection = std::move(connection)] {
            // Created here because a notifier must belong to the thread that handles its events.
            auto* notifier =
                new QSocketNotifier(connection->descriptor(), QSocketNotifier::Read, this);
            connect(notifier, &QSocketNotifier::activated, this, [notifier, connection] {
                if (!connection->receiveOne()) {
                    // Disabled at once, since deleteLater acts only after this slot, which the
                    // notifier itself is calling, has returned.
                    notifier->setEnabled(false);
                    notifier->deleteLater();
                }
            });
        },
        Qt::QueuedConnection);
}

void Hub::acceptOn(const Guid& classId, const std::shared_ptr<MessagePipeServer>& server)
{
    // emplace would not replace an existing entry, so an earlier notifier for the class has to go
    // first.
    stopAccepting(classId);
    auto* notifier = new QSocketNotifier(server->descriptor(), QSocketNotifier::Read, this);
    m_accepting.emplace(classId, notifier);
    connect(notifier, &QSocketNotifier::activated, this, [this, server] {
        // The client may have gone already; waiting here would hold up every connection read on
        // this thread.
        auto pipe = server->accept(Timeout::zero());
        if (!pipe || !pipe->send(wire::encode(wire::Hello{endpoint()})))
            return;
        watch(std::make_shared<Connection>(std::move(*pipe), QByteArray()));
    });
}

void Hub::stopAccepting(const Guid& classId)
{
    if (const auto found = m_accepting.find(classId); found != m_accepting.end()) {
        delete found->second;
        m_accepting.erase(found);
    }
}

} // namespace platform
