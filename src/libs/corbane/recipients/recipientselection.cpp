#include "corbane/recipients/recipientselection.h"

#include "corbane/contacts/contactmanager.h"
#include "corbane/recipients/contactslistitem.h"

void CRecipientSelection::GetRecipients(QVector<QPair<CContact*, QString>>& out) const
{
    out.clear();
    for (const auto& [id, recipient] : m_recipients)
        out.append({recipient.GetContact(), recipient.GetAddress()});
}

void CRecipientSelection::GetContacts(QVector<CContact*>& out) const
{
    out.clear();
    for (const auto& [id, recipient] : m_recipients) {
        if (recipient.GetContact())
            out.append(recipient.GetContact());
    }
}

CRecipient* CRecipientSelection::GetRecipient(int id)
{
    const auto found = m_recipients.find(id);
    return found != m_recipients.end() ? &found->second : nullptr;
}

QList<QString> CRecipientSelection::GetAddresses(const CContact* contact) const
{
    QList<QString> addresses;
    for (const auto& [id, recipient] : m_recipients) {
        if (recipient.GetContact() == contact)
            addresses.append(recipient.GetAddress());
    }
    return addresses;
}

bool CRecipientSelection::IsAvailable(const CContact* contact, const QString& address,
                                      bool byContact) const
{
    for (const auto& [id, recipient] : m_recipients) {
        if (byContact ? recipient.GetContact() == contact : recipient.GetAddress() == address)
            return false;
    }
    return true;
}

bool CRecipientSelection::HasAvailableChild(const CContactsListItem* item, bool byContact) const
{
    if (!item)
        return false;
    for (const auto& child : item->children()) {
        if (child->contact() && IsAvailable(child->contact(), child->address(), byContact))
            return true;
    }
    return false;
}

QList<int> CRecipientSelection::idsMatching(const CContact* contact, const QString& address) const
{
    QList<int> ids;
    for (const auto& [id, recipient] : m_recipients) {
        const bool wholeContact = recipient.GetAddress().isEmpty();
        if (wholeContact ? recipient.GetContact() == contact : recipient.GetAddress() == address)
            ids.append(id);
    }
    return ids;
}

void CRecipientSelection::AddRecipient(CContact* ap_contact, const QString& a_strAddress,
                                       bool bRemove)
{
    const QList<int> matching = idsMatching(ap_contact, a_strAddress);
    if (bRemove) {
        for (const int id : matching)
            RemoveRecipient(id);
    } else if (matching.isEmpty()) {
        const int id = m_nextId++;
        m_recipients.try_emplace(id, id, a_strAddress, ap_contact);
        emit RecipientAdded(GetRecipient(id));
    }
}

void CRecipientSelection::RemoveRecipient(int a_iId)
{
    if (!m_recipients.contains(a_iId))
        return;
    emit RecipientRemoved(a_iId);
    m_recipients.erase(a_iId);
}

void CRecipientSelection::RemoveRecipient(CContact* ap_contact)
{
    for (const auto& [id, recipient] : m_recipients) {
        if (recipient.GetContact() == ap_contact) {
            RemoveRecipient(id);
            return;
        }
    }
}

void CRecipientSelection::RemoveAllRecipients()
{
    while (!m_recipients.empty())
        RemoveRecipient(m_recipients.begin()->first);
}

void CRecipientSelection::FollowContacts(const CContactManager& manager)
{
    QVector<QPair<CContact*, QString>> following;
    for (const auto& [id, recipient] : m_recipients) {
        const CContact* before = recipient.GetContact();
        const QString address = recipient.GetAddress();
        if (!before) {
            following.append({nullptr, address});
            continue;
        }
        CContact* now = manager.GetContactByUID(before->GetUid());
        if (now && (address.isEmpty() || now->HasAddress(address)))
            following.append({now, address});
    }

    // Added anew, so that the field shows the names as they are now.
    RemoveAllRecipients();
    for (const auto& [contact, address] : following)
        AddRecipient(contact, address);
}
