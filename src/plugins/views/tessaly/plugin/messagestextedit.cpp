/*
 * Replaces QTextEdit's own context menu with the shared edit menu at the event's position.
 */
#include "tessaly/plugin/messagestextedit.h"

#include "corbane/services/editmenu.h"

#include <QContextMenuEvent>

CMessagesTextEdit::CMessagesTextEdit(QWidget* parent)
    : QTextEdit(parent)
{}

void CMessagesTextEdit::contextMenuEvent(QContextMenuEvent* event)
{
    corbane::execEditMenu(*this, event->globalPos());
}
