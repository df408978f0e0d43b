#include "corbane/recipients/contactlistmodel.h"

#include "corbane/contacts/contactgroup.h"
#include "corbane/contacts/contactmanager.h"
#include "corbane/recipients/recipientselection.h"

#include <QCoreApplication>

namespace {

constexpr QSize kIconSize(40, 40);

QIcon iconOf(const CContactsListItem& item)
{
    QPixmap picture = item.picture();
    if (!picture.isNull() && item.kind() == CContactsListItem::Group)
        return picture;

    if (picture.isNull())
        picture = QPixmap(QStringLiteral(":/Resources/Thumbnail_empty.png"));
    return picture.isNull() ? QIcon() : QIcon(picture.scaled(kIconSize));
}

} // namespace

CContactListModel::CContactListModel(QObject* parent, CContactManager* manager, ERecipientMode mode,
                                     bool contactMode, bool multiple)
    : QAbstractItemModel(parent)
    , m_manager(manager)
    , m_contactMode(contactMode)
    , m_multiple(multiple)
    , m_mode(mode)
    , m_root(readRows())
{
    if (!manager)
        return;

    connect(manager, &CContactManager::ContactsEvent, this, &CContactListModel::ContactsEvent);
    // A phone that is unplugged takes its manager, and all contacts, along.
    connect(manager, &QObject::destroyed, this,
            [this] { ContactsEvent(CContactManager::ReadStarted, nullptr); });
}

CContactsListItem::List CContactListModel::readRows() const
{
    CContactsListItem::List rows;
    if (!m_manager)
        return rows;

    for (int index = 0; index < m_manager->GetContactCount(); ++index) {
        CContact* contact = m_manager->GetContactAt(index);
        if (m_contactMode || contact->CountNumbers(m_mode) > 0)
            rows.push_back(std::make_unique<CContactsListItem>(contact, m_mode, true));
    }
    for (int index = 0; index < m_manager->GetContactGroupCount(); ++index) {
        const CContactGroup& group = *m_manager->GetContactGroupAt(index);
        auto row = std::make_unique<CContactsListItem>(group, *m_manager, m_mode);
        if (m_contactMode ? !group.GetUids().isEmpty() : !row->children().empty())
            rows.push_back(std::move(row));
    }
    return rows;
}

void CContactListModel::ResetContacts()
{
    emit layoutChanged();
}

void CContactListModel::ContactsEvent(int a_iEvent, CContact* /*ap_contact*/)
{
    if (a_iEvent != CContactManager::ReadStarted && a_iEvent != CContactManager::ReadFinished)
        return;

    // A reset, so that neither the filter model nor the view keeps indexes of the deleted rows.
    beginResetModel();
    m_root = a_iEvent == CContactManager::ReadStarted ? CContactsListItem()
                                                      : CContactsListItem(readRows());
    endResetModel();
}

const CContactsListItem* CContactListModel::itemOf(const QModelIndex& index)
{
    return static_cast<const CContactsListItem*>(index.constInternalPointer());
}

const CContactsListItem& CContactListModel::itemOrRoot(const QModelIndex& index) const
{
    return index.isValid() ? *itemOf(index) : m_root;
}

QModelIndex CContactListModel::index(int row, int column, const QModelIndex& parent) const
{
    if (row < 0 || row >= rowCount(parent))
        return {};
    return createIndex(row, column, itemOrRoot(parent).children()[row].get());
}

QModelIndex CContactListModel::parent(const QModelIndex& /*index*/) const
{
    return {};
}

int CContactListModel::rowCount(const QModelIndex& parent) const
{
    return static_cast<int>(itemOrRoot(parent).children().size());
}

int CContactListModel::columnCount(const QModelIndex& /*parent*/) const
{
    return ColumnCount;
}

QVariant CContactListModel::data(const QModelIndex& index, int role) const
{
    const CContactsListItem* item = itemOf(index);
    if (!item)
        return {};

    if (role == Qt::DisplayRole) {
        if (index.column() == NameColumn)
            return item->label();
        return index.column() == NumberColumn ? item->address() : QString();
    }
    if (role == Qt::DecorationRole && index.column() == NameColumn
        && item->kind() != CContactsListItem::Contact) {
        return iconOf(*item);
    }
    return {};
}

QVariant CContactListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};

    if (section == NameColumn) {
        return QCoreApplication::translate("Recipient list header text", "Name",
                                           "Recipient list column header text: name");
    }
    if (section == NumberColumn) {
        return QCoreApplication::translate("Recipient list header text", "Number",
                                           "Recipient list column header text: number");
    }
    return {};
}

Qt::ItemFlags CContactListModel::flags(const QModelIndex& index) const
{
    const CContactsListItem* item = itemOf(index);
    return item && isChosen(*item) ? Qt::ItemIsSelectable : QAbstractItemModel::flags(index);
}

bool CContactListModel::isChosen(const CContactsListItem& item) const
{
    if (!m_selection)
        return false;
    if (item.kind() == CContactsListItem::Group)
        return !m_selection->HasAvailableChild(&item, m_contactMode);
    if (m_contactMode && !m_multiple)
        return false;
    return !m_selection->IsAvailable(item.contact(), item.address(), m_contactMode);
}
