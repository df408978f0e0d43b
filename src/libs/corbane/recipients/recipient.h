#pragma once

#include "corbane/contacts/contact.h"

#include <QPointer>

/// One chosen recipient: a number or e-mail address with its contact, a contact as a whole (no
/// address), or a bare address (no contact).
class CRecipient
{
public:
    CRecipient(int id, const QString& address, CContact* contact)
        : m_id(id)
        , m_address(address)
        , m_contact(contact)
    {}

    /// Never 0.
    int GetId() const { return m_id; }
    QString GetAddress() const { return m_address; }
    void SetAddress(const QString& address) { m_address = address; }
    /// Null once the contact has been deleted.
    CContact* GetContact() const { return m_contact; }
    QString GetName() const { return m_contact ? m_contact->GetName() : QString(); }

private:
    int m_id;
    QString m_address;
    QPointer<CContact> m_contact;
};
