#include "corbane/contacts/contactstore.h"

#include "corbane/contacts/contact.h"
#include "corbane/contacts/numbermatching.h"

#include <algorithm>

namespace corbane {

namespace {

bool completes(const CContact& contact, const QString& text)
{
    const auto startsWithText = [&](const CContact::SAddress& number) {
        return number.address.startsWith(text);
    };
    return contact.GetFirstName().startsWith(text, Qt::CaseInsensitive)
           || contact.GetLastName().startsWith(text, Qt::CaseInsensitive)
           || std::any_of(contact.GetNumbers().begin(), contact.GetNumbers().end(), startsWithText);
}

} // namespace

ContactStore::ContactStore() = default;
ContactStore::~ContactStore() = default;
ContactStore::ContactStore(ContactStore&&) noexcept = default;
ContactStore& ContactStore::operator=(ContactStore&&) noexcept = default;

void ContactStore::insert(std::unique_ptr<CContact> contact)
{
    if (withUid(contact->GetUid()))
        return;

    const int position = count();
    contact->SetId(m_firstId + position);
    m_byUid.insert(contact->GetUid().toLower(), contact.get());
    for (const CContact::SAddress& number : contact->GetNumbers())
        m_byNumberKey.insert(matchKey(number), position);
    for (const CContact::SAddress& email : contact->GetEmails())
        m_byEmail.insert(email.address.toCaseFolded(), position);
    m_contacts.push_back(std::move(contact));
}

void ContactStore::clear()
{
    m_firstId += count();
    m_byUid.clear();
    m_byNumberKey.clear();
    m_byEmail.clear();
    m_contacts.clear();
}

void ContactStore::restartAt(int firstId)
{
    clear();
    m_firstId = firstId;
}

CContact* ContactStore::at(qint64 index) const
{
    return index >= 0 && index < count() ? m_contacts[index].get() : nullptr;
}

CContact* ContactStore::withId(int id) const
{
    return at(qint64(id) - m_firstId);
}

CContact* ContactStore::withUid(const QString& uid) const
{
    return m_byUid.value(uid.toLower());
}

QList<CContact*> ContactStore::withAddress(const QString& address) const
{
    QList<int> candidates =
        m_byNumberKey.values(matchKey(address)) + m_byEmail.values(address.toCaseFolded());
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());

    QList<CContact*> found;
    for (const int position : candidates) {
        if (at(position)->HasAddress(address))
            found.append(at(position));
    }
    return found;
}

QList<CContact*> ContactStore::completing(const QString& text) const
{
    QList<CContact*> found;
    for (const auto& contact : m_contacts) {
        if (completes(*contact, text))
            found.append(contact.get());
    }
    return found;
}

} // namespace corbane
