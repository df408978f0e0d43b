#pragma once

#include "platform/automation/automationserver.h"
#include "platform/messagepipe.h"
#include "platform/threads/threadport.h"

#include <QByteArray>
#include <QObject>

class QSocketNotifier;
class QThread;

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace platform {

class Connection;

/// The process's automation connections and published classes. A thread of its own reads every
/// connection and accepts new ones, so that answers and calls arrive whatever the other threads do.
class Hub : public QObject
{
public:
    /// Made on first use, with its thread; never destroyed, since objects may be released while
    /// the process ends.
    static Hub& instance();

    /// Tells this process apart from any other that runs meanwhile.
    static const QByteArray& endpoint();

    /// The pipe name under which a class is published.
    static QString pipeName(const Guid& classId);

    struct Publication
    {
        QString progId;
        AutomationServer::Factory factory;
        std::shared_ptr<ThreadPort> home;
    };

    /// Takes the class's listening pipe.
    void publish(const Guid& classId, Publication publication, MessagePipeServer server);
    void revoke(const Guid& classId);
    std::optional<Publication> publication(const Guid& classId) const;

    /// The connection with that endpoint, while it lives.
    std::shared_ptr<Connection> connectionTo(const QByteArray& endpoint) const;
    /// Known by its endpoint from now on; when another connection with it is known already, that
    /// one is kept and returned.
    std::shared_ptr<Connection> remember(const std::shared_ptr<Connection>& connection);
    void forget(const Connection* connection);

    /// Reads the connection's messages from now on, until it ends.
    void watch(std::shared_ptr<Connection> connection);

    /// Whether messages are still read: they no longer are once the application object has gone.
    bool isReading() const { return m_reading; }

private:
    Hub();

    /// Ends the thread, which must not handle events while the application object goes.
    void stopReading();

    /// On the hub's thread.
    void acceptOn(const Guid& classId, const std::shared_ptr<MessagePipeServer>& server);
    void stopAccepting(const Guid& classId);

    QThread* m_thread;
    std::atomic<bool> m_reading = true;

    mutable std::mutex m_mutex;
    std::map<Guid, Publication> m_publications;
    /// On the hub's thread only.
    std::map<Guid, QSocketNotifier*> m_accepting;
    std::map<QByteArray, std::weak_ptr<Connection>> m_connections;
};

} // namespace platform
