#pragma once

#include "corbane/recipients/recipient.h"

#include <QObject>

#include <map>

class CContactManager;
class CContactsListItem;

/// The recipients chosen so far in one dialog. Every list is in the order of choosing.
///
/// An address can be chosen only once, whoever it belongs to, and a contact that was chosen as a
/// whole takes no further recipient.
class CRecipientSelection : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    void GetRecipients(QVector<QPair<CContact*, QString>>& out) const;
    /// Leaves out the recipients that have no contact.
    void GetContacts(QVector<CContact*>& out) const;
    /// Null for an unknown id.
    CRecipient* GetRecipient(int id);
    QList<QString> GetAddresses(const CContact* contact) const;
    bool IsEmpty() const { return m_recipients.empty(); }

    /// Whether no recipient has this contact or, without `byContact`, this address.
    bool IsAvailable(const CContact* contact, const QString& address, bool byContact) const;
    bool HasAvailableChild(const CContactsListItem* item, bool byContact) const;

public slots:
    /// Adds the recipient unless one stands in its way; with `bRemove`, removes those that do.
    void AddRecipient(CContact* ap_contact, const QString& a_strAddress, bool bRemove = false);
    void RemoveRecipient(int a_iId);
    /// Removes only the contact's first recipient.
    void RemoveRecipient(CContact* ap_contact);
    void RemoveAllRecipients();
    /// Moves the recipients over to the contacts that the manager has just read, matched by
    /// their uids, in the same order. A recipient whose contact, or whose number or address in
    /// it, has gone is removed. Called while the manager still has the contacts it replaced.
    void FollowContacts(const CContactManager& manager);

signals:
    /// The pointer stays valid until `RecipientRemoved` names its id.
    void RecipientAdded(CRecipient* ap_recipient);
    /// Emitted while the recipient still exists.
    void RecipientRemoved(int a_iId);

private:
    QList<int> idsMatching(const CContact* contact, const QString& address) const;

    int m_nextId = 1;
    std::map<int, CRecipient> m_recipients;
};
