/*
 * Lets other processes reach this one's message receivers. claimBlock() takes a free block of
 * handles and opens a pipe server named after it; one background thread, serve(), polls the
 * servers and their connections and passes each packet to answerEndpointRequest(), which turns it
 * into a call on the ReceiverTable and replies. The list of servers is shared between claimBlock()
 * and the thread under m_lock, and wake() makes the thread look at it again. The connections
 * belong to the thread alone.
 */
#include "platform/messages/messageendpoint.h"

#include "platform/folders.h"
#include "platform/messages/receivertable.h"
#include "platform/messages/wireformat.h"
#include "platform/runtimefile.h"

#include <QDir>

#include <algorithm>

#include <poll.h>
#include <sys/eventfd.h>

namespace platform {
namespace {

const QLatin1String kEndpointPrefix("window-messages-");
/// The most receivers that one answer lists, which keeps it well below a packet's limit.
constexpr std::size_t kListPage = 500;

/// Counts the claims of blocks, so that a dead process's block is taken again only after all
/// the others, which makes its old handles unlikely to reach another process.
class BlockCounter
{
public:
    std::uint32_t next()
    {
        std::uint32_t claims = 0;
        // A new or short file counts as no claims so far.
        if (::pread(m_file.file().get(), &claims, sizeof claims, 0) != sizeof claims)
            claims = 0;
        const std::uint32_t following = claims + 1;
        ::pwrite(m_file.file().get(), &following, sizeof following, 0);
        // Block 0 is never used, so that no handle is 0.
        return claims % (kBlocks - 1) + 1;
    }

private:
    LockedRuntimeFile m_file{QStringLiteral("window-message-blocks"), QLatin1String(".count")};
};

void answerList(const wire::Request& request, const std::function<void(const QByteArray&)>& reply)
{
    wire::ListPage page;
    // The request names its block only through the handle, which topLevel() gets as well.
    const std::uint32_t block = blockOf(request.handle);
    page.receivers =
        ReceiverTable::instance().topLevel(block, request.handle, kListPage, &page.complete);
    reply(wire::encodeListPage(page));
}

/// Reads one packet of a connection; false when the peer has gone.
bool readRequest(MessagePipe& connection, const std::shared_ptr<MessagePipe>& shared)
{
    // No waiting: serve() calls this after poll() has reported the connection.
    const std::optional<QByteArray> request = connection.receive(Timeout::zero());
    if (!request)
        return false;
    // An answer to a Send may come long after this returns. The weak pointer keeps a pending
    // answer from holding a dropped connection open; the answer is then discarded.
    const std::weak_ptr<MessagePipe> answerTo = shared;
    answerEndpointRequest(*request, [answerTo](const QByteArray& answer) {
        if (const auto connection = answerTo.lock())
            connection->send(answer);
    });
    return true;
}

} // namespace

QString endpointFolder()
{
    // Looked up for every post; the root changes only between tests.
    static std::mutex lock;
    static QString root;
    static QString folder;

    const QString currentRoot = qEnvironmentVariable("KAVREL_ROOT");
    std::lock_guard guard(lock);
    // The folder is worked out on the first call, whenever the variable has changed, and again as
    // long as the result was empty.
    if (folder.isEmpty() || currentRoot != root) {
        root = currentRoot;
        folder = knownFolder(Folder::Runtime);
    }
    return folder;
}

QString endpointName(std::uint32_t block)
{
    return kEndpointPrefix + QString::number(block);
}

std::vector<std::uint32_t> listeningBlocks()
{
    const QString pattern = kEndpointPrefix + QLatin1String("*.pipe");
    std::vector<std::uint32_t> blocks;
    // Sockets are neither plain files nor folders to QDir; only the System filter lists them. The
    // files alone decide here, without connecting to any.
    for (const QString& file : QDir(endpointFolder()).entryList({pattern}, QDir::System)) {
        bool number = false;
        // "window-messages-12.pipe" loses its prefix, then ".pipe", which leaves "12".
        const QString digits = file.mid(kEndpointPrefix.size()).chopped(int(qstrlen(".pipe")));
        const std::uint32_t block = digits.toUInt(&number);
        // Text that is no number is passed over, as are block 0 and numbers from kBlocks up, which
        // claimBlock() does not hand out.
        if (number && block > 0 && block < kBlocks)
            blocks.push_back(block);
    }
    return blocks;
}

void answerEndpointRequest(const QByteArray& bytes,
                           const std::function<void(const QByteArray&)>& reply)
{
    const std::optional<wire::Request> request = wire::decodeRequest(bytes);
    // Bytes that do not decode get no answer at all.
    if (!request)
        return;

    ReceiverTable& table = ReceiverTable::instance();
    switch (request->kind) {
    case wire::Kind::Post:
        // post() is tried only for a handle that isOwn() accepts; any other is answered as not
        // taken.
        reply(wire::encodeTaken(
            table.isOwn(request->handle)
            && table.post(request->handle, request->message, request->wParam, request->lParam)));
        return;
    case wire::Kind::Broadcast:
        table.postToTopLevel(std::nullopt, request->message, request->wParam, request->lParam);
        // The answer says that the broadcast arrived, not that any receiver took it.
        reply(wire::encodeTaken(true));
        return;
    case wire::Kind::Send:
        // The callback holds its own copy of `reply`, because the reference may be dead by the
        // time the result comes.
        table.sendLater(
            request->handle, request->message, request->wParam, request->lParam,
            [reply](std::optional<std::int64_t> result) { reply(wire::encodeResult(result)); });
        return;
    case wire::Kind::Describe:
        reply(wire::encodeDescription(table.describe(request->handle)));
        return;
    case wire::Kind::List:
        answerList(*request, reply);
        return;
    }
}

MessageEndpoint& MessageEndpoint::instance()
{
    static MessageEndpoint endpoint;
    return endpoint;
}

// The thread starts inside this constructor and uses m_wake, m_lock and m_servers at once, so the
// class must declare them before m_thread: members are built in the order of their declaration.
MessageEndpoint::MessageEndpoint()
    : m_wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
    , m_thread([this](std::stop_token stop) { serve(stop); })
{}

MessageEndpoint::~MessageEndpoint()
{
    // The stop request must come before the wake. The other way round, the thread could wake, see
    // no request and go back into a poll() without a time limit.
    m_thread.request_stop();
    wake();
    m_thread.join();
}

std::optional<std::uint32_t> MessageEndpoint::claimBlock()
{
    BlockCounter counter;
    for (std::uint32_t tries = 0; tries < kBlocks; ++tries) {
        const std::uint32_t block = counter.next();
        // listen() fails for a block that another server still holds, and the next count is tried.
        auto server = MessagePipeServer::listen(endpointName(block));
        if (!server)
            continue;
        {
            std::lock_guard guard(m_lock);
            m_servers.push_back(std::make_shared<MessagePipeServer>(std::move(*server)));
        }
        // The thread may be polling an older list of servers; without this it would not notice the
        // new one until something else happened.
        wake();
        return block;
    }
    return std::nullopt;
}

void MessageEndpoint::wake()
{
    // An eventfd adds up what is written, so several wakes before the thread reads it become one.
    const std::uint64_t one = 1;
    ::write(m_wake.get(), &one, sizeof one);
}

void MessageEndpoint::serve(std::stop_token stop)
{
    std::vector<std::shared_ptr<MessagePipe>> connections;
    while (!stop.stop_requested()) {
        // The copy lets poll() and accept() run without m_lock, so claimBlock() does not wait for
        // them, and its shared pointers keep the servers alive for the round.
        std::vector<std::shared_ptr<MessagePipeServer>> servers;
        {
            std::lock_guard guard(m_lock);
            servers = m_servers;
        }

        // The order is the wake descriptor, the servers, then the connections, and the index sums
        // below rely on it: with 2 servers, connection 0 is at 1 + 2 + 0 = 3.
        std::vector<pollfd> wanted{{m_wake.get(), POLLIN, 0}};
        for (const auto& server : servers)
            wanted.push_back({server->descriptor(), POLLIN, 0});
        for (const auto& connection : connections)
            wanted.push_back({connection->descriptor(), POLLIN, 0});
        if (TEMP_FAILURE_RETRY(::poll(wanted.data(), wanted.size(), -1)) < 0)
            return;

        // Reading sets the counter back to 0; otherwise poll() would return at once in each round.
        // The descriptor does not block, so this is harmless when nobody called wake().
        std::uint64_t woken = 0;
        (void)::read(m_wake.get(), &woken, sizeof woken);

        // Connections accepted below have no entry in `wanted`. The count taken here keeps the
        // later loop from indexing past its end; they are first read in the next round.
        const std::size_t polled = connections.size();
        for (std::size_t index = 0; index < servers.size(); ++index) {
            if (wanted[1 + index].revents == 0)
                continue;
            // A process of another user is refused here.
            auto connection = servers[index]->accept(Timeout::zero());
            if (connection)
                connections.push_back(std::make_shared<MessagePipe>(std::move(*connection)));
        }

        std::vector<std::shared_ptr<MessagePipe>> open;
        for (std::size_t index = 0; index < connections.size(); ++index) {
            const auto& connection = connections[index];
            const bool quiet = index >= polled || wanted[1 + servers.size() + index].revents == 0;
            // One packet is read per connection and round, so a busy peer cannot hold up the
            // others; what is left makes the next poll() return at once. A connection whose read
            // fails is not carried over, which drops the thread's hold on it.
            if (quiet || readRequest(*connection, connection))
                open.push_back(connection);
        }
        connections = std::move(open);
    }
}

} // namespace platform
