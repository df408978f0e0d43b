/*
 * Keeps a group as a map from member uid to attached contact: `FromStruct` enters the uids with
 * null contacts, and `AddContactInfo` fills them in later.
 */
#include "corbane/contacts/contactgroup.h"

#include "corbane/contacts/records.h"
#include "phone/api/contacts.h"

bool CContactGroup::FromStruct(const phone::CA_DATA_CONTACT_GROUP* data)
{
    m_name.clear();
    m_members.clear();
    if (!data || data->size != sizeof(*data))
        return false;

    m_name = phone::fromWide(data->name);
    for (const auto& member : corbane::elements(data->members, data->memberCount)) {
        // A member of unexpected size is skipped without failing the group, and a uid listed twice
        // takes up one entry.
        if (member.size == sizeof(member))
            m_members.insert(corbane::UidToString(member.uidLength, member.uid), nullptr);
    }
    return true;
}

bool CContactGroup::AddContactInfo(const QString& uid, const CContact* contact)
{
    // Uses find because operator[] would make an unknown uid a member.
    const auto member = m_members.find(uid);
    if (member == m_members.end())
        return false;
    *member = contact;
    return true;
}

QList<const CContact*> CContactGroup::GetContacts() const
{
    QList<const CContact*> contacts = m_members.values();
    contacts.removeAll(nullptr);
    return contacts;
}

bool CContactGroup::operator==(const CContactGroup& other) const
{
    // Uids are always in lower case, so comparing them exactly loses nothing.
    return m_name == other.m_name && GetUids() == other.GetUids();
}
