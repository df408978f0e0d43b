#pragma once

#include <QMenu>
#include <QMenuBar>
#include <QPointer>

/// Assembles the menu bar from static menus, which stay, and the dynamic menus of the active view.
/// A menu with the title of an earlier one gives its actions to that one; any other goes before
/// Tools. The builder owns no menu.
class CMenuBuilder : public QObject
{
    Q_OBJECT

public:
    /// The bar becomes a child of `window`.
    explicit CMenuBuilder(QWidget* window);

    QMenuBar* menuBar() const { return m_menuBar; }

    /// A menu with the look of the main window's menus.
    static QMenu* createMenu(const QString& title, QWidget* parent);
    /// The separator in front of which merged actions go.
    static QAction* createMarker(QObject* parent);
    /// Appends such a separator.
    static QAction* addMarker(QMenu& menu);

    /// Appends a new static menu with these actions; returns its `menuAction`.
    QAction* addMenu(const QString& title, QWidget* parent, const QList<QAction*>& actions);
    /// False for a menu that is meant for the tray.
    bool addStaticMenu(QMenu* menu);
    /// Adds to the dynamic menus; they show after `buildMenuStructure`.
    void setDynamicMenus(const QList<QMenu*>& menus);

    void buildMenuStructure();
    void clearDynamicMenus();

signals:
    /// The menus meant for the bar, before the empty ones are dropped.
    void menuBarUpdated(QList<QMenu*> items);

private:
    using MenuList = QList<QPointer<QMenu>>;

    static QMenu* findMenuByTitle(const MenuList& menus, const QString& title);
    /// Only separators, or nothing at all.
    static bool isEmptyMenu(const QMenu& menu);
    /// Puts the actions of `menu` in front of the marker of `target`, else at its end.
    static void insertBeforeMarker(QMenu& target, const QMenu& menu);
    /// Takes the actions of `menu` out of `target`.
    static void removeMenuActions(QMenu& target, const QMenu& menu);

    void mergeMenu(MenuList& list, QMenu* menu) const;

    QMenuBar* m_menuBar;
    QPointer<QMenu> m_editMenu;
    QPointer<QMenu> m_toolsMenu;
    MenuList m_staticMenus;
    MenuList m_dynamicMenus;
};

namespace palisade {

/// The translated title of one of the fixed menus, such as "&File".
QString menuTitle(const char* source);

} // namespace palisade
