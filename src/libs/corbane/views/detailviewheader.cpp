/*
 * Draws a horizontal header whose sections carry a small drop-down button, and runs the menus that
 * sort, group, filter and hide columns. Hover and press events record the section under the mouse;
 * painting and the menu slots read that record instead of taking a section as an argument. A left
 * press on the button opens the section's menu, and other presses go on to the base class for
 * clicking, moving or resizing. Sorting, grouping and filtering need the filter model, while
 * hiding columns goes through the parent tree view. Locked columns stay in place because
 * movability is decided again at each press and release.
 */
#include "corbane/views/detailviewheader.h"

#include "corbane/filter/filtermodel.h"
#include "corbane/views/detailview.h"
#include "corbane/views/viewsupport.h"
#include "styleapi/corvix.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QPainter>

#include <algorithm>

using namespace corbane;

namespace {

constexpr int kDefaultGroupButtonWidth = 17;
/// The end of the group button is left to the handle that resizes the section.
constexpr int kResizeHandleWidth = 3;

} // namespace

CDetailViewHeader::CDetailViewHeader(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsMovable(true);
    // Moves must arrive with no button held, or the button under the mouse could not be followed.
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    setStretchLastSection(true);
}

void CDetailViewHeader::sortModel(int section, Qt::SortOrder order)
{
    // The model is sorted before the indicator is set; without a model only the indicator changes.
    if (model())
        model()->sort(section, order);
    // The tree view would answer the indicator's signal by sorting again.
    const QSignalBlocker blocker(this);
    setSortIndicator(section, order);
    viewport()->update();
}

bool CDetailViewHeader::event(QEvent* event)
{
    if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverMove) {
        const QPoint position = static_cast<QHoverEvent*>(event)->position().toPoint();
        // With no section pressed this test is false, so plain hovering always gets through.
        // During a drag past a locked column the hover state stays as it was.
        if (event->type() == QEvent::HoverMove && isColumnLocked(visualIndexAt(position.x())))
            return false;
        // While a section menu is open, a leave event does not clear the sections: the menu's
        // slots still need them to know which column they act on.
        trackHover(position);
    } else if (event->type() == QEvent::HoverLeave && !m_menuOpen) {
        m_hoverSection = -1;
        m_buttonHoverSection = -1;
        viewport()->update();
    }
    return QHeaderView::event(event);
}

void CDetailViewHeader::contextMenuEvent(QContextMenuEvent* event)
{
    if (!m_columnCustomizeMenuEnabled || !model())
        return;

    QMenu menu;
    for (int column = 0; column < model()->columnCount(); ++column) {
        if (hasColumnFlag(*model(), column, COLUMN_ALWAYS_VISIBLE))
            continue;
        QAction* const action = menu.addAction(withoutMnemonic(columnTitle(*model(), column)));
        action->setCheckable(true);
        action->setChecked(!isSectionHidden(column));
        // The slot works out the new state from the view, so the action's checked value is not
        // passed on.
        connect(action, &QAction::triggered, this, [this, column] { onSetColumnHidden(column); });
    }
    // The menu is empty when every column must stay visible. The test for a view also protects the
    // slot, which uses the view without checking it.
    if (menu.isEmpty() || !view())
        return;

    menu.addSeparator();
    menu.addAction(QCoreApplication::translate(
                       "Menu text", "&Customise...",
                       "Context menu that appears when you press secondary mouse button over the "
                       "column header in the list view."),
                   view(), &CDetailView::openCustomizeDialog);
    menu.exec(event->globalPos());
}

void CDetailViewHeader::mousePressEvent(QMouseEvent* event)
{
    // A press needs no hover before it to find the group button.
    trackHover(event->pos());
    const int section = logicalIndexAt(event->pos());
    if (section != -1 && section == m_buttonHoverSection && event->button() == Qt::LeftButton
        && m_sortGroupMenuEnabled && asFilterModel(model())) {
        openSectionMenu(section);
        // The base class never sees this press, so it starts no click, move or resize, and no
        // pressed section is recorded.
        return;
    }

    m_pressedVisualIndex = visualIndex(section);
    // A locked section cannot be dragged itself. Testing for -1 first keeps the model from being
    // used when the press hit no section, as in a header without a model.
    setSectionsMovable(section == -1 || !hasColumnFlag(*model(), section, COLUMN_LOCKED));
    QHeaderView::mousePressEvent(event);
}

void CDetailViewHeader::mouseMoveEvent(QMouseEvent* event)
{
    // A section that is being resized may grow over a locked one.
    const bool resizing = cursor().shape() == Qt::SplitHCursor;
    if (resizing || !isColumnLocked(visualIndexAt(event->pos().x())))
        QHeaderView::mouseMoveEvent(event);
}

void CDetailViewHeader::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_pressedVisualIndex != -1) {
        // This must come before the reset below, because the lock test answers false once no
        // section is pressed.
        setSectionsMovable(!isColumnLocked(visualIndexAt(event->pos().x())));
        m_pressedVisualIndex = -1;
    }
    QHeaderView::mouseReleaseEvent(event);
}

void CDetailViewHeader::paintSection(QPainter* painter, const QRect& rect, int section) const
{
    // The base class may leave the painter changed, so its state is restored before the button is
    // drawn.
    painter->save();
    QHeaderView::paintSection(painter, rect, section);
    painter->restore();

    const CFilterModel* const filterModel = asFilterModel(model());
    if (!filterModel)
        return;

    QStyleOption option;
    option.rect = adjustToGroupButtonRect(rect);
    option.state = QStyle::State_Enabled;
    const bool isSortColumn = section == filterModel->sortColumn();
    const bool isHovered = section == m_hoverSection;

    painter->save();
    painter->setClipRect(rect);
    // The mark of an active filter takes the place of the drop-down button, and shows even when
    // the section menu is disabled.
    if (filterModel->hasGroupFilter(section)) {
        style()->drawPrimitive(QStyle::PE_IndicatorMenuCheckMark, &option, painter, this);
    } else if (m_sortGroupMenuEnabled && (isSortColumn || isHovered)) {
        // A sort column under the mouse is drawn as selected, not as hovered.
        option.state |= isSortColumn ? QStyle::State_Selected : QStyle::State_MouseOver;
        option.state.setFlag(QStyle::State_Sunken, m_menuOpen && isHovered);
        style()->drawPrimitive(corvix::PE_HeaderDropDown, &option, painter, this);
    }
    painter->restore();
}

CDetailView* CDetailViewHeader::view() const
{
    return qobject_cast<CDetailView*>(parent());
}

QRect CDetailViewHeader::groupButtonRect(int section) const
{
    return adjustToGroupButtonRect(
        {sectionViewportPosition(section), 0, sectionSize(section), height()});
}

QRect CDetailViewHeader::adjustToGroupButtonRect(QRect sectionRect) const
{
    int width = style()->pixelMetric(corvix::PM_HeaderDropDownWidth);
    // The default steps in when the style gives no usable width or one wider than the section.
    // With 17, a left-to-right section spanning 0 to 99 gets a button from 82 to 99.
    if (width < 1 || width > sectionRect.width())
        width = kDefaultGroupButtonWidth;
    if (isRightToLeft())
        sectionRect.setRight(sectionRect.left() + width);
    else
        sectionRect.setLeft(sectionRect.right() - width);
    return sectionRect;
}

void CDetailViewHeader::trackHover(const QPoint& position)
{
    const int section = logicalIndexAt(position.x());
    const QRect button =
        section == -1 ? QRect() : groupButtonRect(section).adjusted(0, 0, -kResizeHandleWidth, 0);
    // The handle's strip is already cut off, so a press there resizes instead of opening the menu.
    const int buttonSection = button.contains(position) ? section : -1;
    const bool changed = m_hoverSection != section || m_buttonHoverSection != buttonSection;
    m_hoverSection = section;
    m_buttonHoverSection = buttonSection;
    if (changed)
        viewport()->update();
}

/// Whether dragging the pressed section to `visualIndex` would take it past a locked column.
bool CDetailViewHeader::isColumnLocked(int visualIndex) const
{
    if (m_pressedVisualIndex == -1 || visualIndex == -1 || !model())
        return false;
    // Order the two ends so that one loop serves both directions. Dragging from position 3 to 1
    // checks 1 and 2; position 3 is skipped, as its own lock was tested at the press.
    const auto [first, last] = std::minmax(m_pressedVisualIndex, visualIndex);
    for (int passed = first; passed <= last; ++passed) {
        if (passed != m_pressedVisualIndex
            && hasColumnFlag(*model(), logicalIndex(passed), COLUMN_LOCKED)) {
            return true;
        }
    }
    return false;
}

void CDetailViewHeader::openSectionMenu(int section)
{
    QMenu menu;
    addArrangeActions(menu, section);
    addFilterActions(menu, section);

    m_menuOpen = true;
    updateSection(section);
    // The menu runs a nested event loop in which the header may be destroyed, so no member is
    // touched afterwards until this pointer has been checked.
    const QPointer<CDetailViewHeader> self(this);
    menu.exec(viewport()->mapToGlobal(groupButtonRect(section).bottomLeft()));
    if (!self)
        return;

    m_menuOpen = false;
    // The leave event was ignored while the menu was open, so one is sent now to clear the hover
    // state. The flag must be false first, or this one would be ignored too.
    QHoverEvent leave(QEvent::HoverLeave, {-1, -1}, {-1, -1}, {-1, -1});
    QCoreApplication::sendEvent(this, &leave);
    viewport()->update();
}

void CDetailViewHeader::addArrangeActions(QMenu& menu, int section)
{
    // The caller must have checked that the model is a filter model; the press handler does so
    // before it opens the menu.
    const CFilterModel& filterModel = *asFilterModel(model());
    const QString title = withoutMnemonic(columnTitle(filterModel, section));
    const bool isSortColumn = section == filterModel.sortColumn();

    QAction* const sortBy = menu.addAction(
        QCoreApplication::translate(
            "Menu text", "&Sort by %1",
            "The %1 will be replaced with the name of the column (e.g. Name, Phone, Address, ...)")
            .arg(title));
    sortBy->setCheckable(true);
    sortBy->setChecked(isSortColumn);
    connect(sortBy, &QAction::triggered, this, &CDetailViewHeader::onSortTriggered);

    QAction* const groupBy = menu.addAction(
        QCoreApplication::translate(
            "Menu text", "&Group by %1",
            "The %1 will be replaced with the name of the column (e.g. Name, Phone, Address, ...)")
            .arg(title));
    groupBy->setCheckable(true);
    groupBy->setChecked(isSortColumn && filterModel.isGrouped());
    connect(groupBy, &QAction::triggered, this, &CDetailViewHeader::onGroupTriggered);
}

void CDetailViewHeader::addFilterActions(QMenu& menu, int section)
{
    CFilterModel* const filterModel = asFilterModel(model());
    const QList<CFilterModel::ItemGroup> groups = filterModel->groupsForColumn(section);
    if (!groups.isEmpty()) {
        menu.addSection(QCoreApplication::translate(
            "Menu text", "Filter",
            "Context menu that is opened by clicking secondary mouse button over some column "
            "header (on the right side of the column) in the list view."));
    }

    for (const CFilterModel::ItemGroup& group : groups) {
        QAction* const action = menu.addAction(withoutMnemonic(group.name));
        action->setCheckable(true);
        action->setChecked(filterModel->hasGroupFilter(group));
        // The group is captured by value because the list it comes from is gone by the time the
        // menu runs.
        connect(action, &QAction::triggered, filterModel, [filterModel, group](bool checked) {
            if (checked)
                filterModel->addGroupFilter(group);
            else
                filterModel->removeGroupFilter(group);
        });
    }

    if (filterModel->hasGroupFilter(section)) {
        menu.addSeparator();
        menu.addAction(clearFiltersText(), this, &CDetailViewHeader::onClearTriggered);
    }
}

void CDetailViewHeader::onClearTriggered()
{
    if (CFilterModel* const filterModel = asFilterModel(model()))
        filterModel->clearGroupFilters(m_buttonHoverSection);
}

void CDetailViewHeader::onSortTriggered()
{
    const CFilterModel* const filterModel = asFilterModel(model());
    if (!filterModel)
        return;
    const int section = m_buttonHoverSection;
    // Choosing the current sort column again turns ascending into descending and back; another
    // column starts ascending.
    const bool turnRound =
        section == filterModel->sortColumn() && filterModel->getSortOrder() == Qt::AscendingOrder;
    sortModel(section, turnRound ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void CDetailViewHeader::onGroupTriggered(bool checked)
{
    CFilterModel* const filterModel = asFilterModel(model());
    if (!filterModel)
        return;
    const int section = m_buttonHoverSection;
    // Grouping goes by the sort column, so that is changed first. If column 1 is grouped and
    // column 2 is chosen, the sort moves to 2 and grouping, if still on, needs no further call.
    if (section != filterModel->sortColumn())
        sortModel(section, Qt::AscendingOrder);
    if (checked != filterModel->isGrouped())
        filterModel->enableGrouping(checked);
}

void CDetailViewHeader::onSetColumnHidden(int column)
{
    CDetailView& tree = *view();
    if (model()->index(0, column).data(ColumnFlagsRole).toInt() & COLUMN_ALWAYS_VISIBLE)
        return;

    // Taken before the change, so it still counts a column that is about to be hidden.
    const QList<QVariant> shown = tree.getVisibleColumns();
    // Toggles the column, but the last one shown stays: with one column in the list the second
    // condition fails and it is not hidden.
    tree.setColumnHidden(column, !tree.isColumnHidden(column) && shown.size() > 1);

    // The first column gives up the room that it does not need, but never grows.
    const int first = shown.value(0).toInt();
    if (column >= first && stretchLastSection() && !tree.isColumnHidden(first)) {
        const int width = tree.columnWidth(first);
        tree.resizeColumnToContents(first);
        // At width 200, contents needing 120 shrink the column to 120, while contents needing 260
        // leave it at 200.
        tree.setColumnWidth(first, std::min(width, tree.columnWidth(first)));
    }
    // A column shown again with no width would still be invisible, so it is fitted to its
    // contents.
    if (!tree.isColumnHidden(column) && tree.columnWidth(column) == 0)
        tree.resizeColumnToContents(column);
}
