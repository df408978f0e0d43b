#include "platform/messages/receivertable.h"

#include "platform/messages/messageendpoint.h"
#include "platform/messages/messageevent.h"
#include "platform/threads/callonthread.h"
#include "platform/threads/heldmessages.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QThread>

#include <unistd.h>

namespace platform {
namespace {

constexpr std::uint32_t kIndexMask = (1u << kHandleIndexBits) - 1;

void deliverPosted(WindowHandle handle, std::uint32_t message, std::uint64_t wParam,
                   std::int64_t lParam)
{
    MessageEvent event(handle, message, wParam, lParam);
    if (holdBackInPumpingWait(event))
        return;
    if (QObject* object = ReceiverTable::instance().objectOnThisThread(handle))
        QCoreApplication::sendEvent(object, &event);
}

std::optional<std::int64_t> deliverSent(WindowHandle handle, std::uint32_t message,
                                        std::uint64_t wParam, std::int64_t lParam)
{
    QObject* object = ReceiverTable::instance().objectOnThisThread(handle);
    if (!object)
        return std::nullopt;
    MessageEvent event(handle, message, wParam, lParam);
    QCoreApplication::sendEvent(object, &event);
    return event.result();
}

} // namespace

ReceiverTable& ReceiverTable::instance()
{
    // Never destroyed: the endpoint's thread may use it while the process exits.
    static auto* table = new ReceiverTable;
    return *table;
}

WindowHandle ReceiverTable::add(QObject* object, const QString& className, const QString& title,
                                WindowHandle parent)
{
    if (!object)
        return {};
    std::shared_ptr<ThreadPort> port = ThreadPort::of(object->thread());
    std::lock_guard guard(m_lock);
    const WindowHandle handle = freeHandle();
    if (!handle || !port)
        return {};

    const Entry& entry = *m_entries.insert(
        handle.value(),
        std::make_unique<Entry>(
            Entry{object, std::move(port), {handle, ::getpid(), className, title, parent}}));
    if (!parent)
        m_topLevel.emplace(handle.value(), &entry);
    return handle;
}

void ReceiverTable::remove(WindowHandle handle)
{
    std::lock_guard guard(m_lock);
    m_topLevel.erase(handle.value());
    m_entries.erase(handle.value());
}

std::vector<std::uint32_t>& ReceiverTable::currentBlocks() const
{
    return m_blocks[endpointFolder()];
}

WindowHandle ReceiverTable::freeHandle()
{
    std::vector<std::uint32_t>& blocks = currentBlocks();
    if (blocks.empty()) {
        m_nextIndex = QRandomGenerator::global()->bounded(1u, kIndexMask / 2);
        if (const auto block = MessageEndpoint::instance().claimBlock())
            blocks.push_back(*block);
    }
    for (;;) {
        if (blocks.empty())
            return {};
        for (std::uint32_t tries = 0; tries <= kIndexMask; ++tries) {
            m_nextIndex = (m_nextIndex % kIndexMask) + 1;
            const WindowHandle handle((blocks.back() << kHandleIndexBits) | m_nextIndex);
            if (!m_entries.contains(handle.value()))
                return handle;
        }
        // The block is full.
        const auto block = MessageEndpoint::instance().claimBlock();
        if (!block)
            return {};
        blocks.push_back(*block);
    }
}

bool ReceiverTable::ownsBlock(std::uint32_t block) const
{
    std::lock_guard guard(m_lock);
    const std::vector<std::uint32_t>& blocks = currentBlocks();
    return std::ranges::find(blocks, block) != blocks.end();
}

std::shared_ptr<ThreadPort> ReceiverTable::portOf(WindowHandle handle) const
{
    std::lock_guard guard(m_lock);
    const std::unique_ptr<Entry>* found = m_entries.find(handle.value());
    return found ? (*found)->port : nullptr;
}

bool ReceiverTable::post(WindowHandle handle, std::uint32_t message, std::uint64_t wParam,
                         std::int64_t lParam)
{
    const std::shared_ptr<ThreadPort> port = portOf(handle);
    return port && port->post([=] { deliverPosted(handle, message, wParam, lParam); });
}

void ReceiverTable::postToTopLevel(std::optional<std::uint32_t> block, std::uint32_t message,
                                   std::uint64_t wParam, std::int64_t lParam)
{
    std::lock_guard guard(m_lock);
    for (const auto& [value, entry] : m_topLevel) {
        const WindowHandle handle(value);
        if (!block || blockOf(handle) == *block)
            entry->port->post([=] { deliverPosted(handle, message, wParam, lParam); });
    }
}

std::optional<std::int64_t> ReceiverTable::send(WindowHandle handle, std::uint32_t message,
                                                std::uint64_t wParam, std::int64_t lParam)
{
    const std::shared_ptr<ThreadPort> port = portOf(handle);
    if (!port)
        return std::nullopt;

    std::optional<std::int64_t> result;
    callOnThread(port.get(), [&] { result = deliverSent(handle, message, wParam, lParam); });
    return result;
}

void ReceiverTable::sendLater(WindowHandle handle, std::uint32_t message, std::uint64_t wParam,
                              std::int64_t lParam,
                              std::function<void(std::optional<std::int64_t>)> answer)
{
    const std::shared_ptr<ThreadPort> port = portOf(handle);
    auto call = std::make_shared<PendingCall>();
    auto result = std::make_shared<std::optional<std::int64_t>>();
    call->function = [=] { *result = deliverSent(handle, message, wParam, lParam); };
    call->finished = [=](PendingCall&) { answer(*result); };
    if (!port || !port->call(call))
        answer(std::nullopt);
}

std::optional<ReceiverDescription> ReceiverTable::describe(WindowHandle handle) const
{
    std::lock_guard guard(m_lock);
    const std::unique_ptr<Entry>* found = m_entries.find(handle.value());
    if (!found)
        return std::nullopt;
    return (*found)->description;
}

std::vector<ReceiverDescription> ReceiverTable::topLevel(std::uint32_t block, WindowHandle after,
                                                         std::size_t limit, bool* complete) const
{
    std::vector<ReceiverDescription> page;
    std::lock_guard guard(m_lock);
    auto entry = m_topLevel.upper_bound(std::max(after.value(), block << kHandleIndexBits));
    for (; entry != m_topLevel.end() && blockOf(WindowHandle(entry->first)) == block; ++entry) {
        if (page.size() == limit)
            break;
        page.push_back(entry->second->description);
    }
    *complete = entry == m_topLevel.end() || blockOf(WindowHandle(entry->first)) != block;
    return page;
}

QObject* ReceiverTable::objectOnThisThread(WindowHandle handle) const
{
    std::lock_guard guard(m_lock);
    const std::unique_ptr<Entry>* found = m_entries.find(handle.value());
    if (!found || (*found)->object->thread() != QThread::currentThread())
        return nullptr;
    return (*found)->object;
}

} // namespace platform
