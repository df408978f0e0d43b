#pragma once

#include <QList>
#include <QObject>

class QAction;
class QMenu;

/// A plug-in's contributions to the menu bar.
class IQueryMenu
{
public:
    virtual ~IQueryMenu() = default;

    /// A main view's menus are shown while it is active, those of other plug-ins always.
    virtual QList<QMenu*> getMenus() = 0;
    /// Entries for File > New.
    virtual QList<QAction*> getCreateNewItems() = 0;
};

Q_DECLARE_INTERFACE(IQueryMenu, "com.Kavrel.Quilvra.IQueryMenu/1.0")
