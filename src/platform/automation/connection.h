#pragma once

#include "platform/automation/automation.h"
#include "platform/automation/wire.h"
#include "platform/event.h"
#include "platform/messagepipe.h"
#include "platform/result.h"
#include "platform/threads/threadport.h"

#include <QByteArray>

#include <memory>
#include <mutex>
#include <unordered_map>

namespace platform {

class Proxy;

/// One connection between this process and another: the objects that each has handed the other,
/// and the calls between them, in both directions. Messages are read on the hub's thread; calls
/// of this process's objects run on their homes; any thread may call the other's objects.
class Connection : public std::enable_shared_from_this<Connection>
{
public:
    /// `peer` is the other end's endpoint, when its hello has been read already.
    Connection(MessagePipe pipe, QByteArray peer);
    ~Connection();

    int descriptor() const { return m_pipe.descriptor(); }
    QByteArray peer() const;
    bool isAlive() const;

    /// Reads and handles one message. False once the other end has gone or sent what is not a
    /// message, after which the connection has ended.
    bool receiveOne();
    /// Fails the calls that wait for an answer and drops what the other end held.
    void end();

    /// A new object of a class that the other end publishes.
    Result<ComponentPtr<IAutomation>, HResult> create(const Guid& classId);
    HResult call(std::uint32_t object, std::int32_t member, const QList<Variant>& arguments,
                 Variant& result);

    /// For proxies, which count their references under this lock.
    std::mutex& mutex() { return m_mutex; }
    /// The proxy is gone: tells the other end, which may then drop the object.
    void forget(std::uint32_t object, std::uint32_t references);

private:
    struct Export
    {
        ComponentPtr<IAutomation> object;
        std::uint32_t references = 0;
        std::shared_ptr<ThreadPort> home;
    };

    /// A reply with its objects resolved as it arrived, before any later release could drop them.
    struct Answer
    {
        HResult result = 0;
        Variant value;
        /// By argument index.
        QList<std::pair<qsizetype, Variant>> outputs;
    };

    struct Pending
    {
        Event answered;
        std::optional<Answer> answer;
    };

    /// A call with its objects resolved; a by-reference argument holds the value it came with.
    struct IncomingCall
    {
        std::uint32_t call = 0;
        std::int32_t member = 0;
        QList<Variant> arguments;
        QList<bool> byReference;
    };

    void handle(wire::Hello hello);
    void handle(const wire::Create& create);
    void handle(wire::Call call);
    void handle(wire::Reply reply);
    void handle(const wire::Release& release);

    void serveCreate(const wire::Create& create);
    void serveCall(const ComponentPtr<IAutomation>& object, const IncomingCall& call);
    void reply(wire::Reply reply);

    Result<Answer, HResult> request(std::uint32_t call, const wire::Message& message);
    std::uint32_t nextCall();

    /// The object's reference for the other end. An object must answer IAutomation.
    wire::Value marshal(const Variant& value, const std::shared_ptr<ThreadPort>& home);
    Variant unmarshal(const wire::Value& value);
    wire::ObjectReference exportObject(IAutomation* object,
                                       const std::shared_ptr<ThreadPort>& home);
    ComponentPtr<IAutomation> proxyFor(std::uint32_t id);
    ComponentPtr<IAutomation> ownObject(std::uint32_t id);

    MessagePipe m_pipe;

    mutable std::mutex m_mutex;
    QByteArray m_peer;
    bool m_alive = true;
    std::unordered_map<std::uint32_t, Export> m_exports;
    std::unordered_map<IAutomation*, std::uint32_t> m_exportIds;
    std::unordered_map<std::uint32_t, Proxy*> m_proxies;
    std::unordered_map<std::uint32_t, std::shared_ptr<Pending>> m_pending;
    std::uint32_t m_lastExport = 0;
    std::uint32_t m_lastCall = 0;

    friend class Proxy;
};

} // namespace platform
