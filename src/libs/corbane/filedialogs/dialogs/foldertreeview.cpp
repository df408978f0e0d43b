#include "corbane/filedialogs/dialogs/foldertreeview.h"

#include <QKeyEvent>
#include <QToolTip>

void CFolderTreeView::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && state() == NoState)
        emit enterKeyPressed();
    else
        QTreeView::keyPressEvent(event);
}

bool CFolderTreeView::viewportEvent(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QTreeView::viewportEvent(event);

    const auto* const help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = indexAt(help->pos());
    const QString text = index.data(Qt::ToolTipRole).toString();
    if (text.isEmpty())
        return QTreeView::viewportEvent(event);
    if (sizeHintForIndex(index).width() > visualRect(index).width())
        QToolTip::showText(help->globalPos(), text, this);
    return true;
}
