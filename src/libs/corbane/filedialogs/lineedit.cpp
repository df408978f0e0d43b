#include "corbane/filedialogs/lineedit.h"

#include "corbane/services/editmenu.h"

#include <QContextMenuEvent>

CLineEdit::CLineEdit(QWidget* parent)
    : QLineEdit(parent)
{}

void CLineEdit::contextMenuEvent(QContextMenuEvent* event)
{
    corbane::execEditMenu(*this, event->globalPos());
}
