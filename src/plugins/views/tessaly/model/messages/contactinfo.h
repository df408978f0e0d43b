#pragma once

#include <QPixmap>
#include <QString>

class CContact;

/// A sender or recipient: an address as the message stores it, and the phone contact that has it.
/// The contact belongs to the contact manager, which unlinks it before it goes.
class CContactInfo
{
public:
    CContactInfo() = default;
    CContactInfo(const QString& address, CContact* contact);
    CContactInfo(const CContactInfo&) = default;
    CContactInfo& operator=(const CContactInfo&) = default;
    virtual ~CContactInfo() = default;

    bool IsEmpty() const { return m_address.isEmpty(); }
    const QString& GetNumber() const { return m_address; }
    void SetNumber(const QString& address) { m_address = address; }
    CContact* GetContact() const { return m_contact; }
    /// True only when the link changed.
    bool SetContact(CContact* contact);

    /// The contact's name when it has one, else the address.
    QString GetName() const;
    /// The contact's picture, or an empty pixmap.
    QPixmap GetThumbnail() const;

private:
    QString m_address;
    CContact* m_contact = nullptr;
};
