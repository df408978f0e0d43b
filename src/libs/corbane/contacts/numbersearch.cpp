#include "corbane/contacts/numbersearch.h"

#include "corbane/contacts/contact.h"

namespace corbane {

NumberSearch::NumberSearch() = default;
NumberSearch::~NumberSearch() = default;

std::optional<QList<CContact*>> NumberSearch::find(const QString& imei, const QString& number)
{
    if (!m_connection) {
        auto opened = phone::ContentConnection::open(imei, phone::Target::Contacts);
        if (!opened)
            return std::nullopt;
        m_connection.emplace(std::move(*opened));
    }

    std::u16string text = number.toStdU16String();
    phone::CA_FIELD_RECORD criterion;
    criterion.value.text = text.data();
    phone::CA_DATA_CONTACT filter;
    filter.numberCount = 1;
    filter.numberFields = &criterion;

    QList<CContact*> hits;
    m_connection->findContacts(
        filter, phone::kSearchPattern, [&](const phone::CA_DATA_CONTACT& hit) {
            CContact* contact = m_found.emplace_back(std::make_unique<CContact>()).get();
            contact->FromStruct(&hit, 0, nullptr, nullptr, 0);
            hits.append(contact);
            return true;
        });
    return hits;
}

} // namespace corbane
