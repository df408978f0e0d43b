#pragma once

#include "platform/export.h"
#include "platform/messages/windowhandle.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace platform {

/// The first number that registerMessage() gives; the numbers below it are the programs' own.
inline constexpr std::uint32_t kFirstRegisteredMessage = 0xC000;
inline constexpr std::uint32_t kLastRegisteredMessage = 0xFFFF;

/// Queues a message for its receiver, in this process or another of the user's, and returns
/// without waiting for it to be handled. False when no such receiver exists (its process has
/// ended, say), or when lParam does not fit 32 bits for a receiver in another process.
KAVREL_EXPORT bool postMessage(WindowHandle receiver, std::uint32_t message,
                               std::uint64_t wParam = 0, std::int64_t lParam = 0);

/// Hands a message to its receiver and waits until it has been handled: at once on the
/// receiver's own thread, else on that thread as by callOnThread(). The receiver's result, or
/// none when there is no such receiver or its thread has ended.
KAVREL_EXPORT std::optional<std::int64_t> sendMessage(WindowHandle receiver, std::uint32_t message,
                                                      std::uint64_t wParam = 0,
                                                      std::int64_t lParam = 0);

/// Posts a message to every top-level receiver of all of the user's processes, this one too.
/// False when lParam does not fit 32 bits.
KAVREL_EXPORT bool broadcastMessage(std::uint32_t message, std::uint64_t wParam = 0,
                                    std::int64_t lParam = 0);

/// The one number, from kFirstRegisteredMessage to kLastRegisteredMessage, that all of the
/// user's processes get for a name, ignoring its letter case. 0 for an empty name, one of
/// several lines, or when every number has been given.
KAVREL_EXPORT std::uint32_t registerMessage(const QString& name);

struct ReceiverDescription
{
    WindowHandle handle;
    std::int64_t processId = 0;
    QString className;
    QString title;
    /// None for a top-level receiver.
    WindowHandle parent;
};

/// The top-level receivers of all of the user's processes.
KAVREL_EXPORT std::vector<ReceiverDescription> topLevelReceivers();

/// A receiver of this process or another one; none when there is no such receiver.
KAVREL_EXPORT std::optional<ReceiverDescription> describeReceiver(WindowHandle receiver);

} // namespace platform
