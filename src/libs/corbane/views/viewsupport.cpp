/*
 * Helpers for item views over a model that may be a filter model: queries about columns and
 * groups, work on selections, the data of group menu actions, and drag and drop. Most are
 * stateless functions. DropProtocol instead works on a selection that the view stores, so that
 * enter can put it aside and a later drop or restoreSelection can bring it back, even through
 * another DropProtocol object on the same field.
 */
#include "corbane/views/viewsupport.h"

#include "corbane/filter/filtermodel.h"
#include "corbane/views/commonlistview.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCoreApplication>
#include <QDrag>
#include <QDropEvent>

#include <algorithm>

namespace corbane {
namespace {

constexpr QLatin1String kCollapseKey("collapse");
constexpr QLatin1String kExpandKey("expand");
constexpr QSize kBlankDragPictureSize(20, 20);

} // namespace

CFilterModel* asFilterModel(QAbstractItemModel* model)
{
    return qobject_cast<CFilterModel*>(model);
}

bool isGrouping(const QAbstractItemModel* model)
{
    const auto* const filterModel = qobject_cast<const CFilterModel*>(model);
    return filterModel && filterModel->isGrouped();
}

bool hasColumnFlag(const QAbstractItemModel& model, int column, ColumnFlag flag)
{
    // A column without data for this role reads as 0 and so has no flags.
    return (model.headerData(column, Qt::Horizontal, ColumnFlagsRole).toInt() & flag) != 0;
}

QString columnTitle(const QAbstractItemModel& model, int column)
{
    return model.headerData(column, Qt::Horizontal).toString();
}

QString withoutMnemonic(QString text)
{
    // "R&D" becomes "R&&D", which a menu shows as "R&D" again.
    return text.replace(u'&', QLatin1String("&&"));
}

QString clearFiltersText()
{
    return QCoreApplication::translate(
        "Menu text", "&Clear filters",
        "Context menu that is opened by clicking secondary mouse button over some column header "
        "(on the right side of the column) in the list view.");
}

CCommonListView* containerOf(const QAbstractItemView& view)
{
    // Looks at the direct parent alone; a view nested deeper yields null.
    return qobject_cast<CCommonListView*>(view.parent());
}

QItemSelection childRows(const QAbstractItemModel& model, const QModelIndex& parent, int column)
{
    const int count = model.rowCount(parent);
    // Without this check the last row would be -1.
    if (count == 0)
        return {};
    return {model.index(0, column, parent), model.index(count - 1, column, parent)};
}

bool areAllSelected(const QItemSelectionModel& selectionModel, const QItemSelection& rows)
{
    return std::ranges::all_of(
        rows.indexes(), [&](const QModelIndex& index) { return selectionModel.isSelected(index); });
}

QModelIndexList selectedRows(const QItemSelectionModel& selectionModel, int column)
{
    // QItemSelectionModel::selectedRows searches all ranges again for every row.
    QModelIndexList rows;
    for (const QItemSelectionRange& range : selectionModel.selection()) {
        // A range that does not cover the column adds nothing. For column 1, a range over rows 2
        // to 4 and columns 0 to 3 adds three indexes.
        if (!range.isValid() || column < range.left() || column > range.right())
            continue;
        const QModelIndex parent = range.parent();
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.append(range.model()->index(row, column, parent));
    }
    return rows;
}

void commitSelection(QItemSelectionModel* selectionModel)
{
    // The empty selection adds no rows, but a command without the Current flag makes the model
    // merge the pending selection into the settled one.
    if (selectionModel)
        selectionModel->select(QItemSelection(), QItemSelectionModel::Select);
}

QVariant GroupRequest::toData() const
{
    // The key carries the direction and the value the row: expanding row 3 gives {"expand": 3}.
    return QVariantMap{{expand ? kExpandKey : kCollapseKey, row}};
}

std::optional<GroupRequest> GroupRequest::fromAction(const QAction* action)
{
    const QVariantMap data = action ? action->data().toMap() : QVariantMap();
    // The default of -1 stands for a missing key, so an action with other data, or none, ends in
    // nullopt.
    if (const int row = data.value(kCollapseKey, -1).toInt(); row != -1)
        return GroupRequest{row, false};
    if (const int row = data.value(kExpandKey, -1).toInt(); row != -1)
        return GroupRequest{row, true};
    return std::nullopt;
}

void runDrag(QAbstractItemView& view, QMimeData* data, const std::optional<QPixmap>& picture)
{
    auto* const drag = new QDrag(&view);
    drag->setMimeData(data);
    if (picture) {
        const QSize size = picture->deviceIndependentSize().toSize();
        drag->setPixmap(*picture);
        // Measured in device-independent units: a 160 x 80 pixel picture at a ratio of 2 counts as
        // 80 x 40, with the hot spot at (20, 20).
        drag->setHotSpot({size.width() / 4, size.height() / 2});
    } else {
        QPixmap blank(kBlankDragPictureSize);
        // Fully transparent, because Qt may supply a picture of its own when a drag has none.
        blank.fill(QColor(255, 255, 255, 0));
        drag->setPixmap(blank);
    }
    // Does not return until the drag has ended.
    drag->exec(Qt::CopyAction);
}

DropProtocol::DropProtocol(QAbstractItemView& view, QItemSelection& saved)
    : m_view(view)
    , m_saved(saved)
{}

bool DropProtocol::enter(QDragEnterEvent& event)
{
    CCommonListView* const container = containerOf(m_view);
    if (!container || !container->isValidDrop(*event.mimeData())) {
        event.ignore();
        return false;
    }
    if (QItemSelectionModel* const selectionModel = m_view.selectionModel()) {
        // If a selection is still put aside from an earlier enter, it comes back first. Otherwise
        // the cleared selection would be saved over it and the user's would be lost.
        restoreSelection();
        m_saved = selectionModel->selection();
        selectionModel->clearSelection();
    }
    return true;
}

bool DropProtocol::drop(QDropEvent& event)
{
    // The selection returns before the container handles the drop, so handleDrop already finds the
    // user's selection and not the cleared one.
    restoreSelection();
    CCommonListView* const container = containerOf(m_view);
    const bool taken = container && container->handleDrop(&event);
    event.setAccepted(taken);
    return taken;
}

void DropProtocol::restoreSelection()
{
    // Emptying the field while reading it makes a second call do nothing, so a later selection is
    // not overwritten by an old one.
    const QItemSelection saved = std::exchange(m_saved, {});
    if (!saved.isEmpty() && m_view.selectionModel()) {
        m_view.selectionModel()->select(saved, QItemSelectionModel::ClearAndSelect
                                                   | QItemSelectionModel::Rows);
    }
}

} // namespace corbane
