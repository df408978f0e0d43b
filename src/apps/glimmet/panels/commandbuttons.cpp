#include "glimmet/panels/commandbuttons.h"

#include "ostrel/controls/commonbuttonctrl.h"
#include "ostrel/skin/skinmessages.h"
#include "platform/messages/messageevent.h"

#include <QKeyEvent>
#include <QPushButton>

namespace glimmet {

namespace {

constexpr std::uint64_t kControlIdBits = 0xFFFF;

bool isReturn(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    return !key->isAutoRepeat() && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter);
}

/// Return on a skinned button that has the focus presses it, as a dialog takes the focused push
/// button for its default one; the skin itself answers only the space bar and the mouse.
class ReturnPresses : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* button = qobject_cast<QWidget*>(watched);
        if (!button || !isReturn(event) || !button->isEnabled())
            return false;
        ostrel::postSkinMessage(button->parentWidget(), ostrel::WM_COMMAND,
                                ostrel::commandParameter(ostrel::controlId(button)),
                                std::int64_t(ostrel::pointerParameter(button)));
        return true;
    }
};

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
    button->installEventFilter(new ReturnPresses(button));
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
