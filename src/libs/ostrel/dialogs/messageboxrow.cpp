#include "ostrel/dialogs/messageboxrow.h"

#include "ostrel/dialogs/dialogbuilder.h"
#include "ostrel/skin/placement.h"
#include "ostrel/skin/skinmessages.h"

#include "platform/messages/messageevent.h"

#include <QDialog>
#include <QKeyEvent>

#include <algorithm>

namespace ostrel {

namespace {

bool isBoxButton(int id)
{
    return std::find(kMessageBoxButtonIds.begin(), kMessageBoxButtonIds.end(), id)
           != kMessageBoxButtonIds.end();
}

} // namespace

const MessageBoxButtonSet* findButtonSet(std::span<const MessageBoxButtonSet> sets,
                                         std::uint32_t type)
{
    for (const MessageBoxButtonSet& set : sets)
        if (set.type == (type & 0xF))
            return &set;
    return nullptr;
}

int defaultButtonOf(const MessageBoxButtonSet& set, std::uint32_t type)
{
    constexpr std::uint32_t kSecondButton = 0x100;
    constexpr std::uint32_t kThirdButton = 0x200;
    const std::size_t place = (type & kThirdButton) ? 2 : (type & kSecondButton) ? 1 : 0;
    if (place == 0 || place >= set.ids.size())
        return set.defaultId;
    return set.ids[place];
}

void widenDialog(QDialog* dialog, int currentWidth, int width, int height, QRect* client)
{
    if (currentWidth >= width)
        return;
    dialog->resize(width, height);
    if (client)
        *client = dialog->rect();
}

void fitTemplateButtons(QDialog* dialog)
{
    QRect buttons;
    for (const int id : kMessageBoxButtonIds)
        if (const QWidget* widget = dialogItem(dialog, std::uint32_t(id)))
            buttons |= widget->geometry();
    dialog->resize(std::max(dialog->width(), buttons.right() + 1 + 4),
                   std::max(dialog->height(), buttons.bottom() + 1 + 4));
}

void placeButtonRow(QDialog* dialog, const MessageBoxButtonSet& set, int x, int y, int buttonWidth,
                    int focused, const std::function<void(std::size_t)>& detach)
{
    for (std::size_t index = 0; index < kMessageBoxButtonIds.size(); ++index) {
        const int id = kMessageBoxButtonIds[index];
        QWidget* widget = dialogItem(dialog, std::uint32_t(id));
        if (!widget || std::find(set.ids.begin(), set.ids.end(), id) != set.ids.end())
            continue;
        detach(index);
        delete widget;
    }
    for (const int id : set.ids) {
        if (QWidget* widget = dialogItem(dialog, std::uint32_t(id))) {
            placeChild(widget, QRect(QPoint(x, y), widget->size()));
            x += buttonWidth + 5;
        }
    }
    if (QWidget* button = dialogItem(dialog, std::uint32_t(focused)))
        button->setFocus();
}

std::optional<int> endingButtonOf(QEvent* event, const QDialog* dialog, int defaultId)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape)
            return IDCANCEL;
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return std::nullopt;
        const QWidget* focused = dialog->focusWidget();
        const int focusedId =
            focused && focused->parentWidget() == dialog ? int(controlId(focused)) : 0;
        if (isBoxButton(focusedId))
            return focusedId;
        // Without a default, Enter does nothing, as in a box of the template's four buttons.
        return defaultId ? std::optional<int>(defaultId) : std::optional<int>(0);
    }
    case QEvent::Close:
        event->ignore();
        return IDCANCEL;
    default:
        break;
    }
    if (event->type() != platform::MessageEvent::eventType())
        return std::nullopt;
    const auto* message = static_cast<const platform::MessageEvent*>(event);
    const int id = int(message->wParam() & 0xFFFF);
    if (message->message() == WM_COMMAND && isBoxButton(id))
        return id;
    return std::nullopt;
}

} // namespace ostrel
