// CCommonListView: the Edit and View menus and the menu of a group row.

#include "corbane/views/commonlistview.h"
#include "corbane/views/detailview.h"
#include "corbane/views/thumbnailview.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QHeaderView>
#include <QMenu>

#include <algorithm>

using namespace corbane;

namespace {

/// QMenu::clear leaves submenus and action groups behind.
void clearMenu(QMenu& menu)
{
    menu.clear();
    // The submenus and groups are children of the menu, so each rebuild would add another set that
    // lives until the menu itself goes. Direct children are enough, because a deleted submenu
    // takes its own children with it.
    qDeleteAll(menu.findChildren<QMenu*>(Qt::FindDirectChildrenOnly));
    qDeleteAll(menu.findChildren<QActionGroup*>(Qt::FindDirectChildrenOnly));
}

QAction* addCheckableAction(QMenu& menu, const QString& text, bool checked)
{
    QAction* const action = menu.addAction(text);
    action->setCheckable(true);
    action->setChecked(checked);
    return action;
}

// The caller owns the menus and may delete them at a time of its own; the QPointer is null from
// then on and the call does nothing.
template<typename Item>
void enableIfPresent(const QPointer<Item>& item, bool enabled)
{
    if (item)
        item->setEnabled(enabled);
}

} // namespace

// The menus are created without a parent, so they live until the caller deletes them. This object
// keeps only guarded pointers to some of their entries, and a further call points those at the new
// menus.
QList<QPair<CCommonListView::EMenuID, QMenu*>> CCommonListView::createStandardMenus()
{
    return {{MenuEdit, createEditMenu()}, {MenuView, createViewMenu()}};
}

// Shows the menu modally and lets the page carry out the choice through its own slot. For row 3
// while expanded, the entry reads Collapse and carries the request {3, false}, which CDetailView
// turns into setExpanded with false for that row. A null page shows nothing.
void CCommonListView::openContextMenuToHeaderGroup(const QWidget* page, int row, bool expanded,
                                                   const QPoint& pos) const
{
    if (!page)
        return;
    QMenu menu;
    QAction* const action = menu.addAction(
        expanded
            ? QCoreApplication::translate("Menu text", "&Collapse", "Menu item in a context menu.")
            : QCoreApplication::translate("Menu text", "&Expand", "Menu item in a context menu."));
    action->setData(GroupRequest{row, !expanded}.toData());

    if (const auto* const table = qobject_cast<const CDetailView*>(page))
        connect(&menu, &QMenu::triggered, table, &CDetailView::onHeaderGroupContextMenuItemClicked);
    else if (const auto* const grid = qobject_cast<const CThumbnailView*>(page))
        connect(&menu, &QMenu::triggered, grid,
                &CThumbnailView::onHeaderGroupContextMenuItemClicked);
    menu.exec(pos);
}

void CCommonListView::onShowArrangeBy()
{
    setItemsToArrangeMenu();
}

bool CCommonListView::setItemsToArrangeMenu()
{
    if (!mp_arrangeByMenu)
        return false;
    clearMenu(*mp_arrangeByMenu);
    if (!mp_model || mp_model->columnCount() < 1)
        return false;

    // The group is exclusive by default, so one column at most carries the mark. The menu is its
    // parent, which is how clearMenu finds it at the next rebuild.
    auto* const columns = new QActionGroup(mp_arrangeByMenu);
    connect(columns, &QActionGroup::triggered, this, &CCommonListView::onSortingTriggered);
    for (int column = 0; column < mp_model->columnCount(); ++column) {
        // Hidden columns are left out, except on the thumbnail page, which offers them too.
        if (m_iViewMode != ViewModeThumbnail && mp_detailView->isColumnHidden(column))
            continue;
        QAction* const action =
            addCheckableAction(*mp_arrangeByMenu, withoutMnemonic(columnTitle(*mp_model, column)),
                               column == mp_detailView->getSortColumn());
        action->setData(column);
        columns->addAction(action);
    }

    mp_arrangeByMenu->addSeparator();
    // Kept out of the action group: otherwise its mark would compete with that of the sort column,
    // and a click would reach onSortingTriggered with no data, which reads as column 0.
    QAction* const grouping = addCheckableAction(
        *mp_arrangeByMenu,
        QCoreApplication::translate("Menu text", "&Show in groups", "Item in View menu"),
        isGrouping(mp_model));
    connect(grouping, &QAction::triggered, this, &CCommonListView::onGroupingTriggered);
    mp_arrangeByMenu->setEnabled(true);
    return true;
}

void CCommonListView::onShowFilterBy()
{
    setItemsToGroupsMenu();
}

bool CCommonListView::setItemsToGroupsMenu()
{
    if (!mp_filterByMenu)
        return false;
    clearMenu(*mp_filterByMenu);
    if (!mp_model || mp_model->columnCount() < 1)
        return false;

    bool isFiltered = false;
    for (int column = 0; column < mp_model->columnCount(); ++column) {
        // The |= calls addFilterMenu even after an earlier column has answered true; a
        // short-circuiting || would leave out the submenus that follow.
        if (m_iViewMode != ViewModeDetail || !mp_detailView->isColumnHidden(column))
            isFiltered |= addFilterMenu(column);
    }
    if (isFiltered) {
        mp_filterByMenu->addSeparator();
        mp_filterByMenu->addAction(clearFiltersText(), this,
                                   &CCommonListView::onClearGroupingTriggered);
    }
    mp_filterByMenu->setEnabled(true);
    return false;
}

void CCommonListView::onSortingTriggered(QAction* action)
{
    if (action)
        onSortbyColumn(action->data().toInt());
}

void CCommonListView::onSortbyColumn(int column)
{
    // getSortOrder gives 2 for ascending and -2 for descending, and setSortOrder looks at the sign
    // alone. A list in ascending order therefore passes -2 and becomes descending, also when the
    // column is a new one.
    if (filterModel())
        mp_detailView->setSortOrder(column, -mp_detailView->getSortOrder());
}

void CCommonListView::onGroupingTriggered()
{
    onEnableGrouping(!isGrouping(mp_model));
}

void CCommonListView::onFilteringTriggered(QAction* action)
{
    const QVariantMap choice = action ? action->data().toMap() : QVariantMap();
    if (choice.isEmpty() || !filterModel())
        return;

    const int column = choice.first().toInt();
    // The local list keeps the group alive while onFilterGroup changes the model's filters through
    // the pointer it is given.
    const QList<CFilterModel::ItemGroup> groups = filterModel()->groupsForColumn(column);
    // Two groups may differ in case alone, so the exact name goes first.
    for (const Qt::CaseSensitivity sensitivity : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
        const auto group = std::ranges::find_if(groups, [&](const auto& candidate) {
            return candidate.name.compare(choice.firstKey(), sensitivity) == 0;
        });
        if (group != groups.end()) {
            onFilterGroup(&*group, !mp_detailView->isColumnHidden(column));
            return;
        }
    }
}

void CCommonListView::onFilterGroup(const CFilterModel::ItemGroup* group, bool visible)
{
    if (!group || !visible || !filterModel())
        return;
    if (filterModel()->hasGroupFilter(*group))
        filterModel()->removeGroupFilter(*group);
    else
        filterModel()->addGroupFilter(*group);
}

void CCommonListView::onClearGroupingTriggered()
{
    if (filterModel())
        filterModel()->clearGroupFilters(-1);
}

// Both entries act on the detail page, also while thumbnails are shown; the pages share one
// selection model, so the result holds for both.
QMenu* CCommonListView::createEditMenu()
{
    auto* const menu =
        new QMenu(QCoreApplication::translate("Menu text", "&Edit", "Text for a menu."));
    mp_selectAllAction =
        menu->addAction(QCoreApplication::translate("Menu text", "&Select All \tCtrl+A",
                                                    "Text for a menu item Edit menu."),
                        QKeySequence::SelectAll, mp_detailView, &CDetailView::selectAll);
    mp_invertSelectionAction =
        menu->addAction(QCoreApplication::translate("Menu text", "&Invert Selection",
                                                    "Text for a menu item Edit menu."),
                        mp_detailView, &CDetailView::invertSelection);
    updateEditMenuItems();
    return menu;
}

QMenu* CCommonListView::createViewMenu()
{
    auto* const menu =
        new QMenu(QCoreApplication::translate("Menu text", "&View", "Text for a menu."));
    mp_arrangeByMenu = menu->addMenu(QCoreApplication::translate(
        "Menu text", "&Arrange by", "Item in View menu. There is submenu within this item."));
    // The submenus start empty and are filled on aboutToShow. A disabled submenu cannot open, so
    // updateViewMenuItems has to enable them before they can be filled.
    connect(mp_arrangeByMenu, &QMenu::aboutToShow, this, &CCommonListView::onShowArrangeBy);

    mp_filterByMenu = menu->addMenu(QCoreApplication::translate(
        "Menu text", "&Filter by", "Item in View menu. There is submenu within this item."));
    connect(mp_filterByMenu, &QMenu::aboutToShow, this, &CCommonListView::onShowFilterBy);

    const QKeySequence shortcut(QCoreApplication::translate(
        "Shortcut key", "Ctrl+Shift+C", "Shorcut key for opening the Customize View dialog"));
    mp_customizeAction = menu->addAction(
        QCoreApplication::translate("Menu text", "&Customise view...", "Item in View menu"),
        shortcut, mp_detailView, &CDetailView::openCustomizeDialog);

    updateViewMenuItems();
    return menu;
}

// Expects the submenu and the model to exist, which setItemsToGroupsMenu has checked. Without a
// filter model the column still gets its submenu, but an empty one.
bool CCommonListView::addFilterMenu(int column)
{
    QMenu* const menu = mp_filterByMenu->addMenu(withoutMnemonic(columnTitle(*mp_model, column)));
    if (!filterModel())
        return false;

    bool isFiltered = false;
    for (const CFilterModel::ItemGroup& group : filterModel()->groupsForColumn(column)) {
        const bool checked = filterModel()->hasGroupFilter(group);
        QAction* const action = addCheckableAction(*menu, withoutMnemonic(group.name), checked);
        // The exact name travels in the data, because the entry's text has gone through
        // withoutMnemonic. A group Large of column 2 is stored as {Large: 2}, and
        // onFilteringTriggered looks it up again by that name.
        action->setData(QVariantMap{{group.name, column}});
        isFiltered |= checked;
    }
    menu->setEnabled(!menu->isEmpty());
    connect(menu, &QMenu::triggered, this, &CCommonListView::onFilteringTriggered);
    return isFiltered;
}

void CCommonListView::updateEditMenuItems()
{
    const bool hasRows = mp_model && mp_model->rowCount(mp_detailView->rootIndex()) > 0;
    enableIfPresent(mp_selectAllAction, hasRows);
    enableIfPresent(mp_invertSelectionAction, hasRows);
}

void CCommonListView::updateViewMenuItems()
{
    const int columnCount = mp_model ? mp_model->columnCount() : 0;
    // Customising is of use only when some column may be hidden: CCustomizeDialog offers no box
    // for a column with COLUMN_ALWAYS_VISIBLE.
    bool canHideColumn = false;
    for (int column = 0; column < columnCount; ++column)
        canHideColumn |= !hasColumnFlag(*mp_model, column, COLUMN_ALWAYS_VISIBLE);

    enableIfPresent(mp_customizeAction, canHideColumn);
    enableIfPresent(mp_arrangeByMenu, columnCount > 0);
    enableIfPresent(mp_filterByMenu, columnCount > 0);
}
