#include "tessaly/model/messages/contactinfo.h"

#include "corbane/contacts/contact.h"

CContactInfo::CContactInfo(const QString& address, CContact* contact)
    : m_address(address)
    , m_contact(contact)
{}

bool CContactInfo::SetContact(CContact* contact)
{
    if (m_contact == contact)
        return false;
    m_contact = contact;
    return true;
}

QString CContactInfo::GetName() const
{
    if (m_contact) {
        const QString name = m_contact->GetName();
        if (!name.isEmpty())
            return name;
    }
    return m_address;
}

QPixmap CContactInfo::GetThumbnail() const
{
    if (!m_contact)
        return {};
    return QPixmap::fromImage(m_contact->GetThumbnail());
}
