#pragma once

#include "corbane/filter/listroles.h"

#include <QItemSelection>
#include <QPixmap>

#include <optional>

class CCommonListView;
class CFilterModel;
class QAbstractItemView;
class QAction;
class QDragEnterEvent;
class QDropEvent;
class QMimeData;

/// What the two pages of a list container have in common.
namespace corbane {

/// Null when `model` is no filter model.
CFilterModel* asFilterModel(QAbstractItemModel* model);
/// Whether `model` is a filter model whose top-level rows are groups.
bool isGrouping(const QAbstractItemModel* model);
bool hasColumnFlag(const QAbstractItemModel& model, int column, ColumnFlag flag);
QString columnTitle(const QAbstractItemModel& model, int column);
/// `text` for a menu item or check box, where a single "&" would mark a shortcut.
QString withoutMnemonic(QString text);
/// The menu item that removes group filters.
QString clearFiltersText();

/// The list container that `view` is a page of, or null.
CCommonListView* containerOf(const QAbstractItemView& view);

/// All rows below `parent`, in one column.
QItemSelection childRows(const QAbstractItemModel& model, const QModelIndex& parent, int column);
/// Also true when there are no rows.
bool areAllSelected(const QItemSelectionModel& selectionModel, const QItemSelection& rows);
/// One index in `column` for each selected row, in selection order.
QModelIndexList selectedRows(const QItemSelectionModel& selectionModel, int column);

/// Ends the selection that is being made, so that the next command no longer replaces it. Until
/// then QItemSelectionModel::selectedRows mistakes a toggled row for its namesakes in other groups.
void commitSelection(QItemSelectionModel* selectionModel);

/// What an action of a group row's menu asks for. It travels as the action's data.
struct GroupRequest
{
    int row;
    bool expand;

    QVariant toData() const;
    static std::optional<GroupRequest> fromAction(const QAction* action);
};

/// Drags `data`, which it takes over, as a copy. Without a picture the drag shows nothing.
void runDrag(QAbstractItemView& view, QMimeData* data, const std::optional<QPixmap>& picture);

/// Lets the list container decide about a drag over a view, and keeps the view's selection aside
/// in `saved`, a field of the view, meanwhile so that only the drop target looks selected.
class DropProtocol
{
public:
    DropProtocol(QAbstractItemView& view, QItemSelection& saved);

    /// Whether the container wants the data. If not, the event is ignored.
    bool enter(QDragEnterEvent& event);
    /// Whether the container took the drop; the event is accepted or ignored accordingly.
    bool drop(QDropEvent& event);
    void restoreSelection();

private:
    QAbstractItemView& m_view;
    QItemSelection& m_saved;
};

} // namespace corbane
