#pragma once

#include "platform/export.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

class CContact;

namespace corbane {

/// The loaded contacts of one phone, in the order of their arrival, indexed by id, uid and address.
/// Exported, since the manager's inline accessors reach it from outside the library.
class KAVREL_EXPORT ContactStore
{
public:
    ContactStore();
    ~ContactStore();
    ContactStore(ContactStore&&) noexcept;
    ContactStore& operator=(ContactStore&&) noexcept;

    /// Gives the contact the next id, or deletes it when its uid is taken.
    void insert(std::unique_ptr<CContact> contact);
    /// Deletes the contacts. Their ids are not used again.
    void clear();
    /// Deletes the contacts; the next one inserted gets this id.
    void restartAt(int firstId);
    /// The id that the next contact inserted gets.
    int nextId() const { return m_firstId + count(); }

    int count() const { return static_cast<int>(m_contacts.size()); }
    // Each of these is null when there is no such contact.
    CContact* at(qint64 index) const;
    CContact* withId(int id) const;
    CContact* withUid(const QString& uid) const;

    /// Those for which `HasAddress` is true.
    QList<CContact*> withAddress(const QString& address) const;
    /// Those with a name that starts with the text in any case, or a number that starts with it.
    QList<CContact*> completing(const QString& text) const;

private:
    std::vector<std::unique_ptr<CContact>> m_contacts;
    int m_firstId = 1000;
    QHash<QString, CContact*> m_byUid;
    // Positions in m_contacts.
    QMultiHash<QString, int> m_byNumberKey;
    QMultiHash<QString, int> m_byEmail;
};

} // namespace corbane
