#include "platform/messages/messageevent.h"

namespace platform {

MessageEvent::MessageEvent(WindowHandle receiver, std::uint32_t message, std::uint64_t wParam,
                           std::int64_t lParam)
    : QEvent(eventType())
    , m_receiver(receiver)
    , m_message(message)
    , m_wParam(wParam)
    , m_lParam(lParam)
{}

QEvent::Type MessageEvent::eventType()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

} // namespace platform
