#include "platform/messages/peerlinks.h"

#include "platform/messages/messageendpoint.h"
#include "platform/threads/threadport.h"

#include <poll.h>

namespace platform {
namespace {

/// An endpoint answers from a thread of its own, so only a stopped process takes this long.
constexpr Timeout kAnswerPatience{5000};
/// How long a sender waits for its answer before it looks for calls to run.
constexpr Timeout kServingSlice{5};

std::optional<MessagePipe> connectTo(std::uint32_t block)
{
    auto pipe = MessagePipe::connect(endpointName(block));
    if (!pipe)
        return std::nullopt;
    return std::move(*pipe);
}

bool hasHungUp(const MessagePipe& pipe)
{
    pollfd state{pipe.descriptor(), POLLIN, 0};
    return ::poll(&state, 1, 0) > 0 && (state.revents & (POLLHUP | POLLERR)) != 0;
}

} // namespace

PeerLinks& PeerLinks::instance()
{
    static auto* links = new PeerLinks;
    return *links;
}

std::shared_ptr<PeerLinks::Link> PeerLinks::linkTo(std::uint32_t block)
{
    std::lock_guard guard(m_lock);
    std::shared_ptr<Link>& link = m_links[block];
    if (!link)
        link = std::make_shared<Link>();
    return link;
}

std::optional<QByteArray> PeerLinks::ask(std::uint32_t block, const QByteArray& request)
{
    const std::shared_ptr<Link> link = linkTo(block);
    std::lock_guard guard(link->lock);

    // A kept connection may lead to a process that has ended since; a new one shows it.
    if (!link->pipe || !link->pipe->send(request)) {
        link->pipe = connectTo(block);
        if (!link->pipe || !link->pipe->send(request)) {
            link->pipe.reset();
            return std::nullopt;
        }
    }
    std::optional<QByteArray> answer = link->pipe->receive(kAnswerPatience);
    if (!answer)
        link->pipe.reset();
    return answer;
}

std::optional<QByteArray> PeerLinks::askAndServe(std::uint32_t block, const QByteArray& request)
{
    std::optional<MessagePipe> pipe = connectTo(block);
    if (!pipe || !pipe->send(request))
        return std::nullopt;

    const std::shared_ptr<ThreadPort> ownPort = ThreadPort::current();
    for (;;) {
        if (auto answer = pipe->receive(kServingSlice))
            return answer;
        if (hasHungUp(*pipe))
            return std::nullopt;
        if (ownPort)
            ownPort->serveCalls();
    }
}

} // namespace platform
