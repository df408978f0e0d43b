#include "corbane/recipients/contactslist.h"

#include "corbane/filter/filtermodel.h"
#include "corbane/recipients/contactlistmodel.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace {

/// What a column leaves free, so that its edge can still be grabbed.
constexpr int kColumnClearance = 10;

} // namespace

CContactsList::CContactsList(QWidget* parent)
    : QTreeView(parent)
{
    setAllColumnsShowFocus(true);
    setRootIsDecorated(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(header(), &QHeaderView::sectionResized, this, &CContactsList::columnResized);
}

void CContactsList::SetContactMode(bool contactMode, bool multiple)
{
    m_contactMode = contactMode;
    m_multiple = multiple;
}

void CContactsList::setModel(QAbstractItemModel* model)
{
    QTreeView::setModel(model);
    m_current.reset();
    if (model)
        connect(model, &QAbstractItemModel::modelReset, this, &CContactsList::restoreCurrent);
}

void CContactsList::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTreeView::currentChanged(current, previous);
    if (const CContactsListItem* item = itemAt(current))
        m_current = identityOf(*item);
}

CContactsList::RowIdentity CContactsList::identityOf(const CContactsListItem& item)
{
    const QString uid = item.contact() ? item.contact()->GetUid() : QString();
    return {item.kind(), uid, item.label(), item.address()};
}

const CContactsListItem* CContactsList::itemAt(const QModelIndex& index) const
{
    const auto* filter = qobject_cast<CFilterModel*>(model());
    return filter && index.isValid() ? CContactListModel::itemOf(filter->mapToSource(index))
                                     : nullptr;
}

/// Looks among the top-level rows and the rows just below them.
QModelIndex CContactsList::rowWithIdentity(const RowIdentity& identity) const
{
    for (int row = 0; row < model()->rowCount(); ++row) {
        const QModelIndex top = model()->index(row, 0);
        if (identityOf(*itemAt(top)) == identity)
            return top;
        for (int below = 0; below < model()->rowCount(top); ++below) {
            const QModelIndex child = model()->index(below, 0, top);
            if (identityOf(*itemAt(child)) == identity)
                return child;
        }
    }
    return {};
}

/// A read of the contacts replaces every row: the current one is found again by what it stands for.
void CContactsList::restoreCurrent()
{
    if (!m_current)
        return;
    const QModelIndex found = rowWithIdentity(*m_current);
    if (!found.isValid())
        return;
    if (found.parent().isValid())
        expand(found.parent());
    selectionModel()->setCurrentIndex(found, QItemSelectionModel::ClearAndSelect
                                                 | QItemSelectionModel::Rows);
}

void CContactsList::FindRecipient(const QString& a_strLocated)
{
    if (auto* filter = qobject_cast<CFilterModel*>(model())) {
        filter->setFilteredColumns(
            {CContactListModel::NameColumn, CContactListModel::NumberColumn});
        filter->setFilterString(a_strLocated);
    }
}

QList<CContactsList::Row> CContactsList::selectedRows() const
{
    const auto* filter = qobject_cast<CFilterModel*>(model());
    if (!filter)
        return {};

    QList<Row> rows;
    for (const QModelIndex& index : selectedIndexes()) {
        const CContactsListItem* item = CContactListModel::itemOf(filter->mapToSource(index));
        if (item && index.column() == CContactListModel::NameColumn)
            rows.append({index, item, !index.flags().testFlag(Qt::ItemIsEnabled)});
    }
    return rows;
}

void CContactsList::SelectCurrentRecipients()
{
    // Taken beforehand, because every report may rearrange the filter model.
    const QList<Row> rows = selectedRows();
    if (m_contactMode && !m_multiple) {
        if (!rows.isEmpty())
            reportSingleContact(*rows.first().item);
        return;
    }

    for (const Row& row : rows) {
        if (m_contactMode)
            reportContacts(row);
        else
            reportAddresses(row);
    }
}

void CContactsList::reportSingleContact(const CContactsListItem& item)
{
    if (item.contact())
        emit ContactSelected(item.contact());
    for (const auto& child : item.children())
        emit ContactSelected(child->contact());
}

void CContactsList::reportContacts(const Row& row)
{
    if (row.item->contact()) {
        emit RecipientSelected(row.item->contact(), {}, row.chosen);
        return;
    }
    for (const auto& member : row.item->children())
        emit RecipientSelected(member->contact(), {}, row.chosen);
}

void CContactsList::reportAddresses(const Row& row)
{
    if (row.item->kind() == CContactsListItem::Group) {
        for (const auto& member : row.item->children()) {
            if (!member->address().isEmpty())
                emit RecipientSelected(member->contact(), member->address(), row.chosen);
        }
    } else if (row.item->address().isEmpty()) {
        setExpanded(row.index, !isExpanded(row.index));
    } else {
        emit RecipientSelected(row.item->contact(), row.item->address(), row.chosen);
    }
}

void CContactsList::ActivateFirst()
{
    selectTopLevelRow(0);
}

void CContactsList::ActivateRecipientUp()
{
    moveSelection(-1);
}

void CContactsList::ActivateRecipientDown()
{
    moveSelection(1);
}

void CContactsList::moveSelection(int rows)
{
    const QModelIndexList selected = selectedIndexes();
    if (!selected.isEmpty())
        selectTopLevelRow(selected.first().row() + rows);
}

void CContactsList::selectTopLevelRow(int row)
{
    if (!model() || row < 0 || row >= model()->rowCount())
        return;

    const QItemSelection wholeRow(model()->index(row, 0),
                                  model()->index(row, model()->columnCount() - 1));
    selectionModel()->select(wholeRow, QItemSelectionModel::ClearAndSelect);
}

void CContactsList::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        SelectCurrentRecipients();
        clearSelection();
    }
}

void CContactsList::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return) {
        SelectCurrentRecipients();
        clearSelection();
    } else {
        QTreeView::keyPressEvent(event);
    }
}

void CContactsList::resizeEvent(QResizeEvent* event)
{
    QTreeView::resizeEvent(event); // Keeps the scroll range in step with the height.
    setColumnWidth(CContactListModel::NameColumn, event->size().width() / 2);
    setColumnWidth(CContactListModel::NumberColumn, event->size().width() / 2);
}

void CContactsList::selectionChanged(const QItemSelection& ar_selected,
                                     const QItemSelection& ar_deselected)
{
    QTreeView::selectionChanged(ar_selected, ar_deselected);
    emit ActivationChanged();
}

void CContactsList::columnResized(int column, int /*oldSize*/, int newSize)
{
    if (newSize > width())
        setColumnWidth(column, width() - kColumnClearance);
}
