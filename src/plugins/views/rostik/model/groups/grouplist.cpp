#include "rostik/model/groups/grouplist.h"

#include "rostik/model/groups/contactgroupsmodel.h"
#include "rostik/model/groups/grouplistdelegate.h"
#include "rostik/model/list/contactsmodel.h"

#include <QDragMoveEvent>
#include <QMimeData>

namespace {

constexpr qsizetype kMaxGroupNameLength = 50;

} // namespace

CGroupList::CGroupList(QWidget* parent)
    : QListView(parent)
{
    setEditTriggers(QAbstractItemView::EditKeyPressed);
    setItemDelegate(new CGroupListDelegate(this));
    setAcceptDrops(true);
}

CContactGroupsModel* CGroupList::groupsModel() const
{
    return qobject_cast<CContactGroupsModel*>(model());
}

bool CGroupList::canDecode(const QMimeData* data)
{
    return data && data->hasFormat(QString::fromLatin1(kContactsMimeType));
}

void CGroupList::dragEnterEvent(QDragEnterEvent* event)
{
    if (canDecode(event->mimeData()))
        event->accept();
    else
        event->ignore();
}

void CGroupList::dragMoveEvent(QDragMoveEvent* event)
{
    const bool decodable = canDecode(event->mimeData());
    const QModelIndex index = indexAt(event->position().toPoint());
    CContactGroupsModel* groups = groupsModel();
    if (decodable && index.isValid() && groups && groups->IsGroupRow(index)) {
        groups->SetHighlightIndex(index);
        event->acceptProposedAction();
        return;
    }
    if (decodable)
        clearHighlight();
    event->ignore();
}

void CGroupList::dragLeaveEvent(QDragLeaveEvent*)
{
    clearHighlight();
}

void CGroupList::dropEvent(QDropEvent* event)
{
    const QMimeData* data = event->mimeData();
    const QModelIndex index = indexAt(event->position().toPoint());
    CContactGroupsModel* groups = groupsModel();
    if (!canDecode(data) || !index.isValid())
        return;
    const QByteArray payload = data->data(QString::fromLatin1(kContactsMimeType));
    if (groups && groups->IsGroupRow(index) && !payload.isEmpty()) {
        QString ids = QString::fromLatin1(payload);
        if (const qsizetype comma = ids.indexOf(u','); comma >= 0)
            ids.remove(0, comma + 1);
        emit AddToContactGroup(index, ids.split(u','));
    }
    clearHighlight();
}

void CGroupList::clearHighlight()
{
    if (CContactGroupsModel* groups = groupsModel())
        groups->SetHighlightIndex({});
}

void CGroupList::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    QListView::closeEditor(editor, hint);
    if (hint == QAbstractItemDelegate::RevertModelCache) {
        if (CContactGroupsModel* groups = groupsModel())
            groups->RemoveNewGroup(currentIndex());
        emit nameChanged();
        return;
    }
    const bool refused = m_invalidIndex.isValid() && currentIndex() == m_invalidIndex;
    m_invalidIndex = QPersistentModelIndex();
    const QString name = currentIndex().data(Qt::EditRole).toString();
    // Sorting resets the model, which closes editors and forgets the current row.
    emit nameChanged();
    makeCurrent(name);
    if (refused)
        edit(currentIndex());
}

void CGroupList::makeCurrent(const QString& name)
{
    if (!model() || name.isEmpty())
        return;
    const QModelIndexList found = model()->match(model()->index(0, 0), Qt::EditRole, name, 1,
                                                 Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (!found.isEmpty())
        setCurrentIndex(found.first());
}

void CGroupList::onInvalidGroup(QModelIndex index)
{
    m_invalidIndex = index;
}

QValidator::State CGroupNameValidator::validate(QString& input, int&) const
{
    return input.size() <= kMaxGroupNameLength ? Acceptable : Invalid;
}
