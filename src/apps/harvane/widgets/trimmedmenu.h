#pragma once

#include <QContextMenuEvent>
#include <QMenu>

#include <memory>

namespace harvane {

/// Runs an edit's standard context menu without its last entry; nothing without a menu.
inline void runTrimmedMenu(std::unique_ptr<QMenu> menu, const QContextMenuEvent* event)
{
    if (!menu)
        return;
    const QList<QAction*> actions = menu->actions();
    if (!actions.isEmpty())
        menu->removeAction(actions.constLast());
    menu->exec(event->globalPos());
}

} // namespace harvane
