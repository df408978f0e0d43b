#pragma once

#include "corbane/contacts/contact.h"

#include <functional>
#include <memory>
#include <vector>

class CContactGroup;
class CContactManager;

/// One row of the contacts list, with the rows below it.
class CContactsListItem
{
public:
    enum Kind { Root, Contact, Address, Group };
    using List = std::vector<std::unique_ptr<CContactsListItem>>;

    /// The root. It orders the rows by name without regard to case; equal names keep their order.
    explicit CContactsListItem(List rows = {});
    /// A contact. One with several addresses gets a row for each with `expand`, and stands for its
    /// default number without.
    CContactsListItem(CContact* contact, ERecipientMode mode, bool expand);
    /// A group, with a row for each member that has an address for the mode.
    CContactsListItem(const CContactGroup& group, CContactManager& manager, ERecipientMode mode);

    Kind kind() const { return m_kind; }
    /// The name of a contact or group, the type of an address.
    const QString& label() const { return m_label; }
    /// The number or e-mail address that the row stands for; may be empty.
    const QString& address() const { return m_address; }
    /// Null for the root and for groups.
    CContact* contact() const { return m_contact; }
    /// Null for contacts, and when the picture is missing.
    QPixmap picture() const { return m_loadPicture ? m_loadPicture() : QPixmap(); }
    const List& children() const { return m_children; }

private:
    void addAddressRows(ERecipientMode mode);
    void addAddressRow(const QString& label, const QString& address, std::function<QIcon()> icon);

    Kind m_kind = Root;
    QString m_label;
    QString m_address;
    CContact* m_contact = nullptr;
    /// Few of the thousands of rows are ever painted, so pictures are loaded on demand.
    std::function<QPixmap()> m_loadPicture;
    List m_children;
};
