#pragma once

#include "platform/export.h"

#include <QMap>
#include <QObject>
#include <QStringList>

class CContact;

namespace phone {
struct CA_DATA_CONTACT_GROUP;
}

/// One contact group of a phone: a name and its members' uids, each with the loaded contact once
/// the manager has attached it. Lists of members are in ascending order of their uids.
class KAVREL_EXPORT CContactGroup : public QObject
{
    Q_OBJECT

public:
    /// Replaces everything by what the record holds. False, and left empty, for an invalid record.
    bool FromStruct(const phone::CA_DATA_CONTACT_GROUP* data);

    const QString& GetGroupName() const { return m_name; }
    QStringList GetUids() const { return m_members.keys(); }

    /// Attaches a contact, which the group does not own. False when `uid` is no member.
    bool AddContactInfo(const QString& uid, const CContact* contact);
    const CContact* GetContact(const QString& uid) const { return m_members.value(uid); }
    /// Leaves out the members that have no contact attached.
    QList<const CContact*> GetContacts() const;
    void RemoveContact(const QString& uid) { m_members.remove(uid); }

    /// Same name and same uids; attached contacts play no part.
    bool operator==(const CContactGroup& other) const;

private:
    QString m_name;
    QMap<QString, const CContact*> m_members;
};
