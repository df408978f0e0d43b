#pragma once

#include "platform/export.h"

#include <QIcon>
#include <QImage>
#include <QList>
#include <QObject>

#include <cstdint>

namespace phone {
struct CA_DATA_CONTACT;
}

/// Which of a contact's addresses can receive a message.
enum ERecipientMode : int {
    ERecipientAll = 0,
    ERecipientNumbers = 1,
    ERecipientEmails = 2,
};

constexpr bool takesNumbers(ERecipientMode mode)
{
    return mode == ERecipientAll || mode == ERecipientNumbers;
}

constexpr bool takesEmails(ERecipientMode mode)
{
    return mode == ERecipientAll || mode == ERecipientEmails;
}

/// One contact of a phone. It belongs to a `CContactManager`, which deletes it on every `Read`.
class KAVREL_EXPORT CContact : public QObject
{
    Q_OBJECT

public:
    enum ENumber : int {
        EGeneralPhone,
        EHomePhone,
        EBusinessPhone,
        EPreferred,
        ECar,
        EData,
        EGeneralMobile,
        EPager,
        EGeneralFax,
        EGeneralVideoCall,
        EHomeVideoCall,
        EBusinessVideoCall,
        EHomeMobile,
        EBusinessMobile,
        EBusinessFax,
        EHomeFax,
        EGeneralVoip,
        EHomeVoip,
        EBusinessVoip,
    };

    enum EEmail : int {
        ENoEmail,
        EGeneralEmail,
        EGeneralWeb,
        EPushToTalk,
        ESipAddress,
        EHomeEmail,
        EBusinessEmail,
        EHomeWeb,
        EBusinessWeb,
        EShareView,
    };

    struct SAddress
    {
        int type = 0; ///< An `ENumber` among the numbers, an `EEmail` among the e-mail addresses.
        QString address; ///< As the phone stores it; never empty.
    };

    /// Replaces everything by what the record holds, and makes the id 0. Without a vCard the
    /// contact has one converted from the record. False, and left empty, for an invalid record.
    bool FromStruct(const phone::CA_DATA_CONTACT* data, std::uint32_t uidLength,
                    const std::uint8_t* uid, const char* vcard, std::uint32_t vcardLength);

    void SetId(int id) { m_id = id; }
    int GetId() const { return m_id; }
    void SetUid(const QString& uid) { m_uid = uid; }
    /// The phone's identifier of the entry, in lower-case hexadecimal.
    QString GetUid() const { return m_uid; }

    /// Both names in the user's name order. A space follows the first even if it stands alone.
    QString GetName() const;
    /// The company's name, for a contact that has no other.
    const QString& GetFirstName() const { return m_firstName; }
    const QString& GetLastName() const { return m_lastName; }
    const QString& GetCompanyName() const { return m_companyName; }
    const QImage& GetThumbnail() const { return m_thumbnail; }
    /// False, leaving `out` alone, when no vCard is known.
    bool GetVCard(QByteArray& out) const;

    const QList<SAddress>& GetNumbers() const { return m_numbers; }
    const QList<SAddress>& GetEmails() const { return m_emails; }
    /// The numbers and then the e-mail addresses, as far as the mode takes them.
    QList<QString> GetAddresses(ERecipientMode mode) const;
    int CountNumbers(ERecipientMode mode) const;
    QString GetFirstNumber(ERecipientMode mode) const;
    /// The preferred number, else a mobile number, else the first number.
    QString GetDefaultNumber() const;

    /// Stored numbers are compared without their punctuation. A national and an international
    /// number are the same when their last seven digits are.
    bool HasNumber(const QString& number) const;
    /// Ignores case.
    bool HasEmail(const QString& address) const;
    bool HasAddress(const QString& address) const;

    // The icons are null until `CCorbane::loadResources` has succeeded.
    static QIcon GetNumberIcon(ENumber type);
    static QIcon GetEmailIcon(EEmail type);
    static QString GetNumberTypeString(int type);
    static QString GetEmailTypeString(int type);

private:
    void clear();
    void readPersonalFields(const phone::CA_DATA_CONTACT& data);
    void readAddresses(const phone::CA_DATA_CONTACT& data);
    QString GetNumber(ENumber type) const;

    int m_id = 0;
    QString m_firstName;
    QString m_lastName;
    QString m_companyName;
    QList<SAddress> m_numbers;
    QList<SAddress> m_emails;
    QImage m_thumbnail;
    QByteArray m_vCard;
    QString m_uid;
};
