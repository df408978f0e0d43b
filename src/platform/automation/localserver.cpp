#include "platform/automation/localserver.h"

#include "platform/automation/automationserver.h"
#include "platform/automation/connection.h"
#include "platform/automation/hub.h"
#include "platform/deadline.h"
#include "platform/processes.h"
#include "platform/resolver.h"

#include <QProcess>
#include <QThread>

namespace platform {
namespace {

/// How long a started program may take to publish its class.
constexpr Timeout kStartPatience = std::chrono::seconds(30);
/// How long a running server may take to greet.
constexpr Timeout kGreetingPatience = std::chrono::seconds(5);
constexpr unsigned long kRetryAfterMs = 20;
/// Creations that may meet a server while it ends.
constexpr int kAttempts = 3;

std::optional<QByteArray> greeting(MessagePipe& pipe)
{
    if (!pipe.send(wire::encode(wire::Hello{Hub::endpoint()})))
        return std::nullopt;
    const auto bytes = pipe.receive(kGreetingPatience);
    const auto message = bytes ? wire::decode(*bytes) : std::nullopt;
    const auto* hello = message ? std::get_if<wire::Hello>(&*message) : nullptr;
    return hello ? std::optional(hello->endpoint) : std::nullopt;
}

/// The connection with the program that publishes the class; one program has one connection.
std::shared_ptr<Connection> connectToClass(const Guid& classId)
{
    auto pipe = MessagePipe::connect(Hub::pipeName(classId));
    if (!pipe)
        return nullptr;
    const auto endpoint = greeting(*pipe);
    if (!endpoint)
        return nullptr;

    Hub& hub = Hub::instance();
    if (auto known = hub.connectionTo(*endpoint))
        return known;
    auto connection = hub.remember(std::make_shared<Connection>(std::move(*pipe), *endpoint));
    hub.watch(connection);
    return connection;
}

std::shared_ptr<Connection> startServer(const Guid& classId, const QStringList& command)
{
    const QString program = findProgram(command.value(0));
    qint64 processId = 0;
    if (program.isEmpty()
        || !QProcess::startDetached(program, command.mid(1) << kAutomationStartArgument, {},
                                    &processId))
        return nullptr;

    const QDeadlineTimer deadline = deadlineAfter(kStartPatience);
    while (!deadline.hasExpired()) {
        const bool running = isProcessRunning(processId);
        // Another client may have started the class's program first, which this one then yields to.
        if (auto connection = connectToClass(classId))
            return connection;
        if (!running)
            return nullptr;
        QThread::msleep(kRetryAfterMs);
    }
    return nullptr;
}

} // namespace

ComponentPtr<IComponent> createInServer(const Guid& classId, const QStringList& command,
                                        HResult& failure)
{
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        auto connection = connectToClass(classId);
        if (!connection)
            connection = startServer(classId, command);
        if (!connection) {
            failure = CO_E_SERVER_EXEC_FAILURE;
            return {};
        }

        auto object = connection->create(classId);
        if (object) {
            failure = 0;
            return ComponentPtr<IComponent>(object->get());
        }
        failure = object.error();
        // A server that ends as it is reached leaves the class to a new one.
        if (failure != kServerUnavailable)
            break;
    }
    return {};
}

} // namespace platform
