#include "rostik/editor/contactstextedit.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMenu>

#include <memory>

CContactsTextEdit::CContactsTextEdit(QWidget* parent)
    : QTextEdit(parent)
{
    setAcceptRichText(false);
}

void CContactsTextEdit::contextMenuEvent(QContextMenuEvent* event)
{
    const std::unique_ptr<QMenu> menu(createStandardContextMenu(event->pos()));
    const QList<QAction*> actions = menu->actions();
    const QString unicodeEntry =
        QCoreApplication::translate("Menu text", "Insert Unicode control character");
    if (actions.size() >= 2 && actions.last()->text() == unicodeEntry
        && actions.at(actions.size() - 2)->isSeparator()) {
        actions.last()->setVisible(false);
        actions.at(actions.size() - 2)->setVisible(false);
    }
    menu->exec(event->globalPos());
}
