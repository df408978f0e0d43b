#include "sync/engines/bookmarks/engine/enginewindow.h"

#include "bookmarks/exchange/exchangenames.h"

#include "platform/messages/messageevent.h"

namespace pindle {

using namespace bookmarks::exchange;

CEngineWindow::CEngineWindow(IExtensionAnswers* owner)
    : m_owner(owner)
    , m_receiver(
          std::make_unique<platform::MessageReceiver>(this, kWindowClass, kEngineWindowTitle))
{}

CEngineWindow::~CEngineWindow() = default;

bool CEngineWindow::event(QEvent* event)
{
    if (event->type() != platform::MessageEvent::eventType())
        return QObject::event(event);
    const auto* message = static_cast<platform::MessageEvent*>(event);
    if (!m_owner)
        return true;
    switch (message->message()) {
    case kControlMessage:
        onControl(message->wParam(), message->lParam());
        break;
    case kReadMessage:
    case kWriteMessage:
        m_owner->OnAnswer(std::int32_t(message->lParam()));
        break;
    default:
        break;
    }
    return true;
}

void CEngineWindow::onControl(std::uint64_t subcode, std::int64_t value)
{
    switch (subcode) {
    case kConnect:
        if (value != 0)
            m_owner->OnConnected(platform::WindowHandle(std::uint32_t(value)));
        else
            m_owner->OnRefused(0);
        break;
    case kFailed:
        m_owner->OnRefused(std::uint32_t(value));
        break;
    case kVersion:
        m_owner->OnVersion(std::uint32_t(value));
        break;
    case kKeepAlive:
        m_owner->OnSignOfLife();
        break;
    default:
        break;
    }
}

} // namespace pindle
