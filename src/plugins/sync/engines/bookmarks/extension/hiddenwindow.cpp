#include "hiddenwindow.h"

#include "pindlesync.h"

#include "bookmarks/exchange/exchangenames.h"

#include "platform/messages/messageevent.h"
#include "platform/messages/windowmessages.h"

namespace pindleext {

using namespace bookmarks::exchange;

CHiddenWindow::CHiddenWindow(CPindleSync* owner)
    : m_owner(owner)
    , m_initMessage(platform::registerMessage(kInitMessageName))
    , m_receiver(
          std::make_unique<platform::MessageReceiver>(this, kWindowClass, kExtensionWindowTitle))
{}

CHiddenWindow::~CHiddenWindow() = default;

bool CHiddenWindow::event(QEvent* event)
{
    if (event->type() != platform::MessageEvent::eventType())
        return QObject::event(event);
    const auto* message = static_cast<platform::MessageEvent*>(event);
    if (!m_owner)
        return true;
    if (message->message() == m_initMessage || message->message() == kControlMessage)
        m_owner->OnControl(message->wParam(), message->lParam());
    else if (message->message() == kReadMessage)
        m_owner->OnRead(message->wParam(), message->lParam());
    else if (message->message() == kWriteMessage)
        m_owner->OnWrite(message->wParam(), message->lParam());
    return true;
}

} // namespace pindleext
