#include "corbane/recipients/contactslistitem.h"

#include "corbane/contacts/contactgroup.h"
#include "corbane/contacts/contactmanager.h"
#include "styleapi/corvix.h"

#include <algorithm>

namespace {

constexpr int kAddressIconExtent = 20;

} // namespace

CContactsListItem::CContactsListItem(List rows)
    : m_children(std::move(rows))
{
    std::stable_sort(m_children.begin(), m_children.end(), [](const auto& left, const auto& right) {
        return left->label().compare(right->label(), Qt::CaseInsensitive) < 0;
    });
}

CContactsListItem::CContactsListItem(CContact* contact, ERecipientMode mode, bool expand)
    : m_kind(Contact)
    , m_label(contact->GetName())
    , m_contact(contact)
{
    if (contact->CountNumbers(mode) <= 1)
        m_address = contact->GetFirstNumber(mode);
    else if (expand)
        addAddressRows(mode);
    else
        m_address = contact->GetDefaultNumber();
}

CContactsListItem::CContactsListItem(const CContactGroup& group, CContactManager& manager,
                                     ERecipientMode mode)
    : m_kind(Group)
    , m_label(group.GetGroupName())
    , m_loadPicture([] { return QPixmap(QLatin1String(corvix::kIconFolder) + "group.png"); })
{
    for (const CContact* member : group.GetContacts()) {
        CContact* contact = manager.GetContactByUID(member->GetUid());
        if (contact && contact->CountNumbers(mode) > 0)
            m_children.push_back(std::make_unique<CContactsListItem>(contact, mode, false));
    }
}

void CContactsListItem::addAddressRows(ERecipientMode mode)
{
    if (takesNumbers(mode)) {
        for (const CContact::SAddress& number : m_contact->GetNumbers()) {
            const auto type = static_cast<CContact::ENumber>(number.type);
            addAddressRow(CContact::GetNumberTypeString(type), number.address,
                          [type] { return CContact::GetNumberIcon(type); });
        }
    }
    if (takesEmails(mode)) {
        for (const CContact::SAddress& email : m_contact->GetEmails()) {
            const auto type = static_cast<CContact::EEmail>(email.type);
            addAddressRow(CContact::GetEmailTypeString(type), email.address,
                          [type] { return CContact::GetEmailIcon(type); });
        }
    }
}

void CContactsListItem::addAddressRow(const QString& label, const QString& address,
                                      std::function<QIcon()> icon)
{
    auto row = std::make_unique<CContactsListItem>();
    row->m_kind = Address;
    row->m_label = label;
    row->m_address = address;
    row->m_contact = m_contact;
    row->m_loadPicture = [icon = std::move(icon)] { return icon().pixmap(kAddressIconExtent); };
    m_children.push_back(std::move(row));
}
