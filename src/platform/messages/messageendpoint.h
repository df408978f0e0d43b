#pragma once

#include "platform/export.h"
#include "platform/messagepipe.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace platform {

/// The runtime folder that the endpoints of the user's processes are in.
QString endpointFolder();
/// The name under which the process that claimed a block of handles listens.
QString endpointName(std::uint32_t block);
/// The blocks whose endpoints may be alive, in no order.
std::vector<std::uint32_t> listeningBlocks();

/// Acts on one request that another process sent to this one's endpoint, and hands `reply` the
/// answer: at once, or later, from the receiver's thread, for a send. Nothing for bytes that are
/// no request.
KAVREL_EXPORT void answerEndpointRequest(const QByteArray& request,
                                         const std::function<void(const QByteArray&)>& reply);

/// This process's endpoint: the sockets of its blocks of handles, and a thread that reads them
/// and answers, also while every other thread is busy. Only the user's processes get an answer.
class MessageEndpoint
{
public:
    static MessageEndpoint& instance();
    ~MessageEndpoint();

    /// A block of handles that no live process holds; the endpoint listens for it from now on.
    std::optional<std::uint32_t> claimBlock();

private:
    MessageEndpoint();
    void serve(std::stop_token stop);
    void wake();

    std::mutex m_lock;
    std::vector<std::shared_ptr<MessagePipeServer>> m_servers;
    FileDescriptor m_wake;
    std::jthread m_thread;
};

} // namespace platform
