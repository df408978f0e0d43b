#include "rostik/editor/contactstextedit.h"

#include "corbane/services/editmenu.h"

#include <QContextMenuEvent>

CContactsTextEdit::CContactsTextEdit(QWidget* parent)
    : QTextEdit(parent)
{
    setAcceptRichText(false);
}

void CContactsTextEdit::contextMenuEvent(QContextMenuEvent* event)
{
    corbane::execEditMenu(*this, event->globalPos());
}
