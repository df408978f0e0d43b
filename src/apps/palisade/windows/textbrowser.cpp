/*
 * Shows the standard context menu without its second action.
 */
#include "palisade/windows/textbrowser.h"

#include <QContextMenuEvent>
#include <QMenu>

void CTextBrowser::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    if (QAction* copyLink = menu->actions().value(1))
        menu->removeAction(copyLink);
    // popup() returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}
