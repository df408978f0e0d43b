#include "corbane/services/editmenu.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTextEdit>

namespace corbane {

namespace {

/// The menu is a child of its edit widget, which may be deleted while the menu runs.
void execAndDelete(const QPointer<QMenu>& menu, const QPoint& globalPos)
{
    if (!menu)
        return;
    hideControlCharacterEntry(*menu);
    menu->exec(globalPos);
    delete menu.data();
}

} // namespace

void hideControlCharacterEntry(QMenu& menu)
{
    const QList<QAction*> actions = menu.actions();
    if (actions.size() < 2)
        return;

    QAction* last = actions.last();
    QAction* beforeLast = actions.at(actions.size() - 2);
    const QString unwanted =
        QCoreApplication::translate("Menu text", "Insert Unicode control character",
                                    "Menu text: Insert Unicode control character");
    if (last->text() == unwanted && beforeLast->isSeparator()) {
        last->setVisible(false);
        beforeLast->setVisible(false);
    }
}

void execEditMenu(QLineEdit& edit, const QPoint& globalPos)
{
    execAndDelete(edit.createStandardContextMenu(), globalPos);
}

void execEditMenu(QTextEdit& edit, const QPoint& globalPos)
{
    execAndDelete(edit.createStandardContextMenu(), globalPos);
}

} // namespace corbane
