#pragma once

#include "platform/messages/messagereceiver.h"

#include <QObject>

#include <cstdint>
#include <vector>

namespace support {

/// The caller's window of a sync task: keeps the finished and close-down messages that it gets,
/// each with the task's result.
class TaskParentWindow : public QObject
{
public:
    struct Message
    {
        std::uint32_t number;
        std::int64_t lParam;
    };

    std::vector<Message> messages;

    std::int32_t handle() const { return std::int32_t(m_receiver.handle().value()); }
    bool closedDown() const;
    /// The finished message's result; -1 before it came.
    std::int64_t result() const;
    bool event(QEvent* event) override;

private:
    platform::MessageReceiver m_receiver{this, u"Parent"_qs, u"Task parent"_qs};
};

} // namespace support
