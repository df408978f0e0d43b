/*
 * Passes one skin message to children at every depth, since findChildren searches recursively by
 * default, and does nothing for a null window.
 */
#include "quenlolv/toolkit/skinmessages.h"

#include "ostrel/skin/skinmessages.h"

#include <QWidget>

namespace quenlolv {

void SendMessageToDescendants(QWidget* window, std::uint32_t message, std::uint64_t wParam,
                              std::int64_t lParam)
{
    if (!window)
        return;
    for (QWidget* child : window->findChildren<QWidget*>())
        ostrel::sendSkinMessage(child, message, wParam, lParam);
}

} // namespace quenlolv
