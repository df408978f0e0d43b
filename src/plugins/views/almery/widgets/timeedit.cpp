#include "almery/widgets/timeedit.h"

#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>

#include <memory>

namespace {

/// The entry with which some platforms end a text field's menu: a submenu of control characters.
void removeControlCharacterEntry(QMenu& menu)
{
    const QList<QAction*> actions = menu.actions();
    if (!actions.isEmpty() && actions.last()->menu())
        menu.removeAction(actions.last());
}

} // namespace

CTimeEdit::CTimeEdit(QWidget* parent)
    : QTimeEdit(parent)
{}

void CTimeEdit::contextMenuEvent(QContextMenuEvent* event)
{
    if (!lineEdit())
        return;
    const std::unique_ptr<QMenu> menu(lineEdit()->createStandardContextMenu());
    removeControlCharacterEntry(*menu);
    menu->exec(event->globalPos());
}
