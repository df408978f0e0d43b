#pragma once

#include "platform/messagepipe.h"

#include <QByteArray>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace platform {

/// Asks the endpoints of other processes, keeping one connection to each for the quick requests.
class PeerLinks
{
public:
    static PeerLinks& instance();

    /// The answer of the endpoint of `block`; none when nobody listens there or nobody answers.
    std::optional<QByteArray> ask(std::uint32_t block, const QByteArray& request);

    /// The same over a connection of its own, waiting as long as the answer takes, while this
    /// thread runs the calls that reach it.
    std::optional<QByteArray> askAndServe(std::uint32_t block, const QByteArray& request);

private:
    struct Link
    {
        std::mutex lock;
        std::optional<MessagePipe> pipe;
    };

    PeerLinks() = default;
    std::shared_ptr<Link> linkTo(std::uint32_t block);

    std::mutex m_lock;
    std::map<std::uint32_t, std::shared_ptr<Link>> m_links;
};

} // namespace platform
