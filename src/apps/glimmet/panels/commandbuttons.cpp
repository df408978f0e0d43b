/*
 * Reads command ids out of events and skins push buttons. Both readers answer nothing for an event
 * that is not theirs, so a window's event handler can try them and pass the event on.
 */
#include "glimmet/panels/commandbuttons.h"

#include "ostrel/controls/commonbuttonctrl.h"
#include "ostrel/skin/skinmessages.h"
#include "platform/messages/messageevent.h"

#include <QKeyEvent>

namespace glimmet {

namespace {

constexpr std::uint64_t kControlIdBits = 0xFFFF;

bool isReturn(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    // A held key sends repeated presses; leaving those out gives the command once per press.
    // Key_Enter is the one on the keypad.
    return !key->isAutoRepeat() && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter);
}

} // namespace

std::optional<int> returnCommandOf(QEvent* event, int defaultId)
{
    if (!isReturn(event))
        return std::nullopt;
    return defaultId;
}

std::optional<int> commandOf(QEvent* event)
{
    if (event->type() != platform::MessageEvent::eventType())
        return std::nullopt;
    const auto* message = static_cast<platform::MessageEvent*>(event);
    if (message->message() != ostrel::WM_COMMAND)
        return std::nullopt;
    // As with WM_COMMAND on Windows, the low 16 bits are the control's id and the bits above are
    // dropped: 0x000103E9 gives 1001.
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
    // Setting the property by name spares a cast to a button class. A widget that does not declare
    // it gets a dynamic property, which does not repaint by itself, hence the update below.
    button->setProperty("text", caption);
    button->setToolTip(caption);
    button->update();
}

} // namespace glimmet
