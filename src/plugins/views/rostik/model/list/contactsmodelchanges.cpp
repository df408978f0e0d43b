// Single contacts, and the changes that the view itself made.

#include "rostik/model/list/contactsmodel.h"

#include "rostik/model/contact/contactitem.h"
#include "rostik/model/groups/contactgroupsmodel.h"

#include <QSet>

phone::CAHandle CContactsModel::GetHandle()
{
    if (!m_readConnection) {
        auto connection = phone::ContentConnection::open(m_phoneSerial, phone::Target::Contacts);
        if (!connection)
            return nullptr;
        m_readConnection.emplace(std::move(*connection));
    }
    return m_readConnection->handle();
}

void CContactsModel::CloseHandle()
{
    m_readConnection.reset();
}

void CContactsModel::CloseHandles()
{
    UnregisterNotifications();
    CloseHandle();
}

void CContactsModel::invalidateIndex()
{
    m_positionsValid = false;
    m_thumbnails.clear();
}

void CContactsModel::discard(CContactItem* contact)
{
    // A new contact may take the address of this one, and must not show its picture.
    m_thumbnails.remove(contact);
    delete contact;
}

void CContactsModel::replaceAt(int position, CContactItem* contact)
{
    // The same uid stays at the same place, so the index holds.
    discard(std::exchange((*mp_contacts)[position], contact));
}

void CContactsModel::indexAppended(int first)
{
    if (!m_positionsValid)
        return;
    for (int position = first; position < mp_contacts->size(); ++position) {
        const QByteArray& uid = mp_contacts->at(position)->uid().bytes();
        if (!m_positions.contains(uid)) // the first of equal uids is the one found
            m_positions.insert(uid, position);
    }
}

void CContactsModel::removeAt(int position)
{
    discard(mp_contacts->takeAt(position));
    m_positionsValid = false; // the later contacts moved up
}

int CContactsModel::positionOf(const CUid& id) const
{
    if (!mp_contacts || id.length() == 0)
        return -1;
    if (!m_positionsValid) {
        m_positions.clear();
        for (int position = int(mp_contacts->size()) - 1; position >= 0; --position)
            m_positions.insert(mp_contacts->at(position)->uid().bytes(), position);
        m_positionsValid = true;
    }
    return m_positions.value(id.bytes(), -1);
}

CContactItem* CContactsModel::UpdateContact(CUid& id)
{
    if (!mp_contacts)
        return nullptr;
    CloseHandle();
    return UpdateContact(GetHandle(), id);
}

CContactItem* CContactsModel::UpdateContact(phone::CAHandle pHandle, CUid& id)
{
    if (!mp_contacts)
        return nullptr;
    const int position = positionOf(id);
    CContactItem* contact = ReadContact(pHandle, id);
    if (!contact)
        return nullptr;
    if (position < 0) {
        const int row = int(mp_contacts->size());
        if (!mp_shownGroup)
            beginInsertRows({}, row, row);
        mp_contacts->append(contact);
        indexAppended(row);
        if (!mp_shownGroup)
            endInsertRows();
        announceLayout();
        return contact;
    }
    replaceAt(position, contact);
    if (!mp_shownGroup)
        emit dataChanged(index(position, 0), index(position, columnCount() - 1));
    else
        announceLayout();
    return nullptr;
}

void CContactsModel::RemoveContact(CUid& id)
{
    const int position = positionOf(id);
    if (position < 0)
        return;
    if (mp_shownGroup) {
        // The rows stand for the group's members, so the list is shown anew.
        beginResetModel();
        removeAt(position);
        endResetModel();
        return;
    }
    beginRemoveRows({}, position, position);
    removeAt(position);
    endRemoveRows();
}

void CContactsModel::AddContact(CContactItem* pContact)
{
    if (!pContact || !mp_contacts)
        return;
    appendContacts({pContact});
}

void CContactsModel::appendContacts(const QList<CContactItem*>& contacts)
{
    // While a group is shown the rows stand for its members, not for the list.
    const int first = int(mp_contacts->size());
    if (mp_shownGroup)
        beginResetModel();
    else
        beginInsertRows({}, first, first + int(contacts.size()) - 1);
    mp_contacts->append(contacts);
    indexAppended(first);
    if (mp_shownGroup)
        endResetModel();
    else
        endInsertRows();
}

void CContactsModel::onUpdateContact(CContactItem* pContact)
{
    if (!pContact || !mp_contacts)
        return;
    const int position = positionOf(pContact->uid());
    if (position >= 0) {
        replaceAt(position, pContact);
        if (mp_shownGroup)
            announceLayout();
        else
            emit dataChanged(index(position, 0), index(position, columnCount() - 1));
        return;
    }
    AddContact(pContact);
    announceLayout();
}

int CContactsModel::HandleIdLIst(const phone::ItemIdList* list, phone::CAHandle handle,
                                 quint32* failure)
{
    const auto items = std::span(list && list->ids ? list->ids : nullptr, list ? list->count : 0);
    int succeeded = 0;
    QList<QByteArray> committed; // in the order of the commit
    for (const phone::CA_ITEM_ID& item : items) {
        if (item.status != 0) {
            if (failure)
                *failure = item.status;
            continue;
        }
        ++succeeded;
        committed.append(phone::uidOf(item));
    }
    if (!mp_contacts)
        return succeeded;
    if (handle)
        addCommitted(committed, handle);
    else
        removeCommitted(QSet<QByteArray>(committed.begin(), committed.end()));
    announceLayout();
    return succeeded;
}

void CContactsModel::addCommitted(const QList<QByteArray>& uids, phone::CAHandle handle)
{
    QList<CContactItem*> added;
    QSet<QByteArray> seen;
    for (const QByteArray& bytes : uids) {
        const CUid id(std::int32_t(bytes.size()), phone::bytesOf(bytes));
        if (positionOf(id) >= 0 || seen.contains(bytes))
            continue;
        seen.insert(bytes);
        if (CContactItem* contact = ReadContact(handle, id))
            added.append(contact);
    }
    if (!added.isEmpty())
        appendContacts(added);
}

void CContactsModel::removeCommitted(const QSet<QByteArray>& uids)
{
    beginResetModel();
    if (mp_groupsModel)
        mp_groupsModel->RemoveContactsFromGroups(uids);
    // One pass over the list, however many were deleted.
    mp_contacts->removeIf([&](CContactItem* contact) {
        if (!uids.contains(contact->uid().bytes()))
            return false;
        delete contact;
        return true;
    });
    invalidateIndex();
    endResetModel();
}
