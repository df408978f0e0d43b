/*
 * Collects the two messages by which a sync task reports to its caller's window. `event` stores
 * them in order of arrival, and the queries search that list, so they tell nothing until the
 * events have been delivered.
 */
#include "support/engines/taskparent.h"

#include "syncapi/taskcontrol.h"

#include "platform/messages/messageevent.h"

#include <algorithm>

namespace support {

bool TaskParentWindow::closedDown() const
{
    return std::any_of(messages.begin(), messages.end(),
                       [](const Message& m) { return m.number == kTaskCloseDownMessage; });
}

// The first finished message decides, even if others follow.
std::int64_t TaskParentWindow::result() const
{
    for (const Message& message : messages) {
        if (message.number == kTaskFinishedMessage)
            return message.lParam;
    }
    return -1;
}

bool TaskParentWindow::event(QEvent* event)
{
    if (event->type() != platform::MessageEvent::eventType())
        return QObject::event(event);
    // Broadcasts reach every top-level window: only the task's own messages count here.
    const auto* message = static_cast<platform::MessageEvent*>(event);
    // Other platform messages are dropped here, yet count as handled too.
    if (message->message() == kTaskFinishedMessage || message->message() == kTaskCloseDownMessage)
        messages.push_back({message->message(), message->lParam()});
    return true;
}

} // namespace support
