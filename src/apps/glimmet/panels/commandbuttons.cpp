#include "glimmet/panels/commandbuttons.h"

#include "ostrel/controls/commonbuttonctrl.h"
#include "ostrel/skin/skinmessages.h"
#include "platform/messages/messageevent.h"

namespace glimmet {

namespace {

constexpr std::uint64_t kControlIdBits = 0xFFFF;

} // namespace

std::optional<int> commandOf(QEvent* event)
{
    if (event->type() != platform::MessageEvent::eventType())
        return std::nullopt;
    const auto* message = static_cast<platform::MessageEvent*>(event);
    if (message->message() != ostrel::WM_COMMAND)
        return std::nullopt;
    return int(message->wParam() & kControlIdBits);
}

std::unique_ptr<ostrel::CZeltCommonButtonCtrl> skinCommonButton(QWidget* button, std::uint32_t icon,
                                                                std::uint32_t disabledIcon,
                                                                const QString& caption)
{
    if (!button)
        return nullptr;
    auto skinned = std::make_unique<ostrel::CZeltCommonButtonCtrl>();
    skinned->SubclassWindow(button, ostrel::kCommonButtonMedium);
    skinned->SetButtonIcon(icon, disabledIcon, 0);
    setButtonCaption(button, caption);
    return skinned;
}

void setButtonCaption(QWidget* button, const QString& caption)
{
    if (!button)
        return;
    button->setProperty("text", caption);
    button->setToolTip(caption);
    button->update();
}

} // namespace glimmet
