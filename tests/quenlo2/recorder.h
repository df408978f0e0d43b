#pragma once

#include "platform/messages/messageevent.h"
#include "platform/messages/messagereceiver.h"

#include <QObject>

#include <functional>
#include <vector>

/// A window that keeps the messages it gets, and may act on each. Being a top-level window, it
/// also gets the broadcasts of the user's programs: look for the message that is meant.
class MessageRecorder : public QObject
{
public:
    struct Message
    {
        std::uint32_t message;
        std::uint64_t wParam;
        std::int64_t lParam;
    };

    platform::WindowHandle handle() const { return m_receiver.handle(); }
    const std::vector<Message>& messages() const { return m_messages; }
    std::vector<Message> messagesOf(std::uint32_t message) const
    {
        std::vector<Message> found;
        for (const Message& entry : m_messages) {
            if (entry.message == message)
                found.push_back(entry);
        }
        return found;
    }
    void clear() { m_messages.clear(); }

    std::function<void(const Message&)> onMessage;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != platform::MessageEvent::eventType())
            return QObject::event(event);
        const auto& message = static_cast<const platform::MessageEvent&>(*event);
        const Message entry{message.message(), message.wParam(), message.lParam()};
        m_messages.push_back(entry);
        if (onMessage)
            onMessage(entry);
        return true;
    }

private:
    platform::MessageReceiver m_receiver{this, QStringLiteral("QuenloTestWindow")};
    std::vector<Message> m_messages;
};
