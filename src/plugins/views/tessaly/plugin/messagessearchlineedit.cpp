/*
 * Hands the context menu to the shared edit menu, opened at the event's global position.
 */
#include "tessaly/plugin/messagessearchlineedit.h"

#include "corbane/services/editmenu.h"

#include <QContextMenuEvent>

CMessagesSearchLineEdit::CMessagesSearchLineEdit(QWidget* parent)
    : QLineEdit(parent)
{}

void CMessagesSearchLineEdit::contextMenuEvent(QContextMenuEvent* event)
{
    corbane::execEditMenu(*this, event->globalPos());
}
