#pragma once

#include "platform/integerindex.h"
#include "platform/messages/windowmessages.h"
#include "platform/threads/threadport.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

class QObject;

namespace platform {

/// A handle's upper bits name the block of handles that one process has claimed; the lower ones
/// a receiver inside it.
inline constexpr int kHandleIndexBits = 22;
inline constexpr std::uint32_t kBlocks = 1u << (32 - kHandleIndexBits);

inline std::uint32_t blockOf(WindowHandle handle)
{
    return handle.value() >> kHandleIndexBits;
}

/// The receivers of this process. Any thread may use it.
class ReceiverTable
{
public:
    static ReceiverTable& instance();

    WindowHandle add(QObject* object, const QString& className, const QString& title,
                     WindowHandle parent);
    void remove(WindowHandle handle);

    bool isOwn(WindowHandle handle) const { return ownsBlock(blockOf(handle)); }
    bool ownsBlock(std::uint32_t block) const;

    /// False when there is no such receiver here.
    bool post(WindowHandle handle, std::uint32_t message, std::uint64_t wParam,
              std::int64_t lParam);
    /// Posts to the top-level receivers of one block, or of all blocks.
    void postToTopLevel(std::optional<std::uint32_t> block, std::uint32_t message,
                        std::uint64_t wParam, std::int64_t lParam);
    std::optional<std::int64_t> send(WindowHandle handle, std::uint32_t message,
                                     std::uint64_t wParam, std::int64_t lParam);
    /// Sends without waiting; `answer` gets the result on the receiver's thread, or none.
    void sendLater(WindowHandle handle, std::uint32_t message, std::uint64_t wParam,
                   std::int64_t lParam, std::function<void(std::optional<std::int64_t>)> answer);

    std::optional<ReceiverDescription> describe(WindowHandle handle) const;
    /// Top-level receivers of a block, from the one after `after`, at most `limit` of them.
    std::vector<ReceiverDescription> topLevel(std::uint32_t block, WindowHandle after,
                                              std::size_t limit, bool* complete) const;

    /// The object of a receiver whose thread is this one, or null.
    QObject* objectOnThisThread(WindowHandle handle) const;

private:
    struct Entry
    {
        QObject* object;
        std::shared_ptr<ThreadPort> port;
        ReceiverDescription description;
    };

    ReceiverTable() = default;
    WindowHandle freeHandle();
    std::shared_ptr<ThreadPort> portOf(WindowHandle handle) const;

    mutable std::mutex m_lock;
    /// Each entry stays where it was made, for the list of top-level ones; no handle is 0.
    IntegerIndex<std::uint32_t, std::unique_ptr<Entry>, 0> m_entries;
    /// Ordered, for lists that come in pages.
    std::map<std::uint32_t, const Entry*> m_topLevel;
    /// The blocks claimed in the current runtime folder, the newest last.
    std::vector<std::uint32_t>& currentBlocks() const;

    /// The blocks claimed in each runtime folder; it changes only between tests.
    mutable std::map<QString, std::vector<std::uint32_t>> m_blocks;
    std::uint32_t m_nextIndex = 0;
};

} // namespace platform
