#pragma once

#include <QAction>
#include <QMenu>
#include <QSet>

#include <initializer_list>

namespace harvane {

/// An entry of the tray menu that stands for a component of the application grid.
class QellMenuAction : public QAction
{
    Q_OBJECT

public:
    QellMenuAction(const QIcon& icon, const QString& text, QObject* parent)
        : QAction(icon, text, parent)
    {}

    const QString& actionId() const { return m_actionId; }
    void setActionId(const QString& id) { m_actionId = id; }

    /// Takes every entry of this class out of the menus, leaving the others, and deletes it once
    /// control is back in the event loop: the menu it was picked from may still be reporting it.
    static void removeFrom(std::initializer_list<QMenu*> menus)
    {
        QSet<QAction*> removed;
        for (QMenu* menu : menus) {
            for (QAction* action : menu->actions()) {
                if (!qobject_cast<QellMenuAction*>(action))
                    continue;
                menu->removeAction(action);
                removed.insert(action);
            }
        }
        for (QAction* action : removed)
            action->deleteLater();
    }

private:
    QString m_actionId;
};

} // namespace harvane
