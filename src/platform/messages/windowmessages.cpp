#include "platform/messages/windowmessages.h"

#include "platform/messages/messageendpoint.h"
#include "platform/messages/peerlinks.h"
#include "platform/messages/receivertable.h"
#include "platform/messages/wireformat.h"

#include <limits>

namespace platform {
namespace {

/// Another process gets lParam as 32 bits; signed or unsigned, the value must fit them.
std::optional<std::int32_t> asLParam32(std::int64_t lParam)
{
    if (lParam < std::numeric_limits<std::int32_t>::min()
        || lParam > std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
    return std::int32_t(std::uint32_t(lParam));
}

std::optional<wire::Request> messageRequest(wire::Kind kind, WindowHandle receiver,
                                            std::uint32_t message, std::uint64_t wParam,
                                            std::int64_t lParam)
{
    const std::optional<std::int32_t> narrow = asLParam32(lParam);
    if (!narrow)
        return std::nullopt;
    return wire::Request{kind, receiver, message, wParam, *narrow};
}

bool isOwnBlock(std::uint32_t block)
{
    return ReceiverTable::instance().ownsBlock(block);
}

/// The top-level receivers of another process's block, page by page.
std::vector<ReceiverDescription> listBlock(std::uint32_t block)
{
    std::vector<ReceiverDescription> receivers;
    wire::Request request{wire::Kind::List, WindowHandle(block << kHandleIndexBits)};
    for (;;) {
        const auto answer = PeerLinks::instance().ask(block, wire::encodeRequest(request));
        const auto page = answer ? wire::decodeListPage(*answer) : std::nullopt;
        if (!page)
            return receivers;
        receivers.insert(receivers.end(), page->receivers.begin(), page->receivers.end());
        if (page->complete || page->receivers.empty())
            return receivers;
        request.handle = page->receivers.back().handle;
    }
}

std::vector<ReceiverDescription> listOwnBlock(std::uint32_t block)
{
    bool complete = false;
    return ReceiverTable::instance().topLevel(block, {}, std::numeric_limits<std::size_t>::max(),
                                              &complete);
}

} // namespace

bool postMessage(WindowHandle receiver, std::uint32_t message, std::uint64_t wParam,
                 std::int64_t lParam)
{
    if (!receiver)
        return false;
    ReceiverTable& table = ReceiverTable::instance();
    if (table.isOwn(receiver))
        return table.post(receiver, message, wParam, lParam);

    const auto request = messageRequest(wire::Kind::Post, receiver, message, wParam, lParam);
    if (!request)
        return false;
    const auto answer = PeerLinks::instance().ask(blockOf(receiver), wire::encodeRequest(*request));
    return answer && wire::decodeTaken(*answer).value_or(false);
}

std::optional<std::int64_t> sendMessage(WindowHandle receiver, std::uint32_t message,
                                        std::uint64_t wParam, std::int64_t lParam)
{
    if (!receiver)
        return std::nullopt;
    ReceiverTable& table = ReceiverTable::instance();
    if (table.isOwn(receiver))
        return table.send(receiver, message, wParam, lParam);

    const auto request = messageRequest(wire::Kind::Send, receiver, message, wParam, lParam);
    if (!request)
        return std::nullopt;
    const auto answer =
        PeerLinks::instance().askAndServe(blockOf(receiver), wire::encodeRequest(*request));
    if (!answer)
        return std::nullopt;
    return wire::decodeResult(*answer).value_or(std::nullopt);
}

bool broadcastMessage(std::uint32_t message, std::uint64_t wParam, std::int64_t lParam)
{
    const auto request = messageRequest(wire::Kind::Broadcast, {}, message, wParam, lParam);
    if (!request)
        return false;

    ReceiverTable::instance().postToTopLevel(std::nullopt, message, wParam, lParam);
    const QByteArray bytes = wire::encodeRequest(*request);
    for (const std::uint32_t block : listeningBlocks()) {
        if (!isOwnBlock(block))
            (void)PeerLinks::instance().ask(block, bytes);
    }
    return true;
}

std::vector<ReceiverDescription> topLevelReceivers()
{
    std::vector<ReceiverDescription> receivers;
    for (const std::uint32_t block : listeningBlocks()) {
        const auto found = isOwnBlock(block) ? listOwnBlock(block) : listBlock(block);
        receivers.insert(receivers.end(), found.begin(), found.end());
    }
    return receivers;
}

std::optional<ReceiverDescription> describeReceiver(WindowHandle receiver)
{
    if (!receiver)
        return std::nullopt;
    ReceiverTable& table = ReceiverTable::instance();
    if (table.isOwn(receiver))
        return table.describe(receiver);

    const wire::Request request{wire::Kind::Describe, receiver};
    const auto answer = PeerLinks::instance().ask(blockOf(receiver), wire::encodeRequest(request));
    if (!answer)
        return std::nullopt;
    return wire::decodeDescription(*answer).value_or(std::nullopt);
}

} // namespace platform
