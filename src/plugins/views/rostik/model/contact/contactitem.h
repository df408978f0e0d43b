#pragma once

#include "phone/api/content.h"
#include "rostik/model/contact/dataitem.h"
#include "rostik/model/contact/uid.h"

#include <QPixmap>
#include <QStringList>

#include <map>

class QWidget;

/// One contact as the contact view holds it: typed fields addressed by category and sub-type.
///
/// Personal fields (category 1) hold one field for each sub-type; numbers, addresses and general
/// fields may hold several, which keep the order in which they were added.
class CContactItem
{
public:
    using PersonalFields = std::map<std::uint32_t, CDataItem>;
    using Fields = std::multimap<std::uint32_t, CDataItem>;

    CContactItem() = default;
    /// A contact as the phone's library gave it.
    CContactItem(const phone::CA_ITEM_ID& id, const phone::CA_DATA_CONTACT& record);
    virtual ~CContactItem() = default;
    CContactItem(const CContactItem&) = default;
    CContactItem& operator=(const CContactItem&) = default;

    const CUid& uid() const { return m_uid; }
    const QString& GetFilePath() const { return m_filePath; }
    void SetFilePath(const QString& path) { m_filePath = path; }

    const PersonalFields& personalFields() const { return m_personal; }
    /// Of category 2, 3 or 4; null for any other.
    const Fields* fields(std::uint32_t category) const;
    bool HasDefaultNumber() const { return m_hasDefaultNumber; }
    std::uint32_t DefaultNumberSubType() const { return m_defaultNumberSubType; }

    // The field store.
    /// The first field of that sub-type; an empty one when there is none.
    CDataItem GetField(std::uint32_t category, std::uint32_t subType) const;
    /// An empty text removes the field.
    void SetField(std::uint32_t category, std::uint32_t subType, const QString& text);
    /// Categories 2 and 3 lose their first field of that sub-type, category 4 all of them.
    void RemoveField(std::uint32_t category, std::uint32_t subType);
    /// For sub-types 256 to 258; an empty address removes the field.
    void SetPostalAddress(std::uint32_t subType, const CPostalAddress& address);
    void SetPostalAddressParts(std::uint32_t subType, const QString& poBox,
                               const QString& extension, const QString& street, const QString& city,
                               const QString& state, const QString& postalCode,
                               const QString& country);
    void GetPostalAddressParts(std::uint32_t subType, QString& poBox, QString& extension,
                               QString& street, QString& city, QString& state, QString& postalCode,
                               QString& country) const;

    // Personal fields.
    QString GetName() const { return text(1, phone::field::kName); }
    void SetName(const QString& v) { SetField(1, phone::field::kName, v); }
    QString GetFirstName() const { return text(1, phone::field::kFirstName); }
    void SetFirstName(const QString& v) { SetField(1, phone::field::kFirstName, v); }
    QString GetMiddleName() const { return text(1, phone::field::kMiddleName); }
    void SetMiddleName(const QString& v) { SetField(1, phone::field::kMiddleName, v); }
    /// The name when neither the first nor the last name is set.
    QString GetLastName() const;
    void SetLastName(const QString& v) { SetField(1, phone::field::kLastName, v); }
    QString GetTitle() const { return text(1, phone::field::kTitle); }
    void SetTitle(const QString& v) { SetField(1, phone::field::kTitle, v); }
    QString GetSuffix() const { return text(1, phone::field::kSuffix); }
    void SetSuffix(const QString& v) { SetField(1, phone::field::kSuffix, v); }
    QString GetCompany() const { return text(1, phone::field::kCompany); }
    void SetCompany(const QString& v) { SetField(1, phone::field::kCompany, v); }
    QString GetJobTitle() const { return text(1, phone::field::kJobTitle); }
    void SetJobTitle(const QString& v) { SetField(1, phone::field::kJobTitle, v); }
    QString GetFirstNamePronunciation() const
    {
        return text(1, phone::field::kFirstNamePronunciation);
    }
    void SetFirstNamePronunciation(const QString& v)
    {
        SetField(1, phone::field::kFirstNamePronunciation, v);
    }
    QString GetLastNamePronunciation() const
    {
        return text(1, phone::field::kLastNamePronunciation);
    }
    void SetLastNamePronunciation(const QString& v)
    {
        SetField(1, phone::field::kLastNamePronunciation, v);
    }

    CCaDate GetBirthday() const;
    /// A null date removes the birthday.
    void SetBirthday(const QDate& date);
    /// An ISO 8601 date; anything else changes nothing.
    void SetBirthdayText(const QString& text);
    /// Null when there is none, or when its bytes do not decode.
    QPixmap GetThumbnail() const;
    /// A null pixmap removes the picture; another is stored as JPEG.
    void SetThumbnail(const QPixmap& pixmap);

    // Numbers.
    /// The preferred-phone field when the general phone is empty.
    QString GetGeneralPhone() const;
    void SetGeneralPhone(const QString& v) { SetField(2, phone::field::kGeneralPhone, v); }
    QString GetHomePhone() const { return text(2, phone::field::kHomePhone); }
    void SetHomePhone(const QString& v) { SetField(2, phone::field::kHomePhone, v); }
    QString GetBusinessPhone() const { return text(2, phone::field::kBusinessPhone); }
    void SetBusinessPhone(const QString& v) { SetField(2, phone::field::kBusinessPhone, v); }
    QString GetGeneralMobile() const { return text(2, phone::field::kGeneralMobile); }
    void SetGeneralMobile(const QString& v) { SetField(2, phone::field::kGeneralMobile, v); }
    QString GetHomeMobile() const { return text(2, phone::field::kHomeMobile); }
    void SetHomeMobile(const QString& v) { SetField(2, phone::field::kHomeMobile, v); }
    QString GetBusinessMobile() const { return text(2, phone::field::kBusinessMobile); }
    void SetBusinessMobile(const QString& v) { SetField(2, phone::field::kBusinessMobile, v); }
    QString GetGeneralFax() const { return text(2, phone::field::kGeneralFax); }
    void SetGeneralFax(const QString& v) { SetField(2, phone::field::kGeneralFax, v); }
    QString GetHomeFax() const { return text(2, phone::field::kHomeFax); }
    void SetHomeFax(const QString& v) { SetField(2, phone::field::kHomeFax, v); }
    QString GetBusinessFax() const { return text(2, phone::field::kBusinessFax); }
    void SetBusinessFax(const QString& v) { SetField(2, phone::field::kBusinessFax, v); }
    QString GetGeneralVideoCall() const { return text(2, phone::field::kGeneralVideoCall); }
    void SetGeneralVideoCall(const QString& v) { SetField(2, phone::field::kGeneralVideoCall, v); }
    QString GetHomeVideoCall() const { return text(2, phone::field::kHomeVideoCall); }
    void SetHomeVideoCall(const QString& v) { SetField(2, phone::field::kHomeVideoCall, v); }
    QString GetBusinessVideoCall() const { return text(2, phone::field::kBusinessVideoCall); }
    void SetBusinessVideoCall(const QString& v)
    {
        SetField(2, phone::field::kBusinessVideoCall, v);
    }
    QString GetGeneralVoipAddress() const { return text(2, phone::field::kGeneralVoipAddress); }
    void SetGeneralVoipAddress(const QString& v)
    {
        SetField(2, phone::field::kGeneralVoipAddress, v);
    }
    QString GetHomeVoipAddress() const { return text(2, phone::field::kHomeVoipAddress); }
    void SetHomeVoipAddress(const QString& v) { SetField(2, phone::field::kHomeVoipAddress, v); }
    QString GetBusinessVoipAddress() const { return text(2, phone::field::kBusinessVoipAddress); }
    void SetBusinessVoipAddress(const QString& v)
    {
        SetField(2, phone::field::kBusinessVoipAddress, v);
    }

    // Addresses.
    CPostalAddress GetGeneralAddress() const
    {
        return GetField(3, phone::field::kGeneralAddress).postalAddress();
    }
    CPostalAddress GetBusinessAddress() const
    {
        return GetField(3, phone::field::kBusinessAddress).postalAddress();
    }
    CPostalAddress GetHomeAddress() const
    {
        return GetField(3, phone::field::kHomeAddress).postalAddress();
    }
    QString GetGeneralEmail() const { return text(3, phone::field::kGeneralEmail); }
    void SetGeneralEmail(const QString& v) { SetField(3, phone::field::kGeneralEmail, v); }
    QString GetHomeEmail() const { return text(3, phone::field::kHomeEmail); }
    void SetHomeEmail(const QString& v) { SetField(3, phone::field::kHomeEmail, v); }
    QString GetBusinessEmail() const { return text(3, phone::field::kBusinessEmail); }
    void SetBusinessEmail(const QString& v) { SetField(3, phone::field::kBusinessEmail, v); }
    QString GetGeneralWebAddress() const { return text(3, phone::field::kGeneralWebAddress); }
    void SetGeneralWebAddress(const QString& v)
    {
        SetField(3, phone::field::kGeneralWebAddress, v);
    }
    QString GetHomeWebAddress() const { return text(3, phone::field::kHomeWebAddress); }
    void SetHomeWebAddress(const QString& v) { SetField(3, phone::field::kHomeWebAddress, v); }
    QString GetBusinessWebAddress() const { return text(3, phone::field::kBusinessWebAddress); }
    void SetBusinessWebAddress(const QString& v)
    {
        SetField(3, phone::field::kBusinessWebAddress, v);
    }
    QString GetPushToTalk() const { return text(3, phone::field::kPushToTalk); }
    void SetPushToTalk(const QString& v) { SetField(3, phone::field::kPushToTalk, v); }
    QString GetSipAddress() const { return text(3, phone::field::kSipAddress); }
    void SetSipAddress(const QString& v) { SetField(3, phone::field::kSipAddress, v); }
    QString GetShareView() const { return text(3, phone::field::kShareView); }
    void SetShareView(const QString& v) { SetField(3, phone::field::kShareView, v); }

    // General fields.
    QString GetNotes() const { return text(4, phone::field::kNotes); }
    void SetNotes(const QString& v) { SetField(4, phone::field::kNotes, v); }
    QString GetUserId() const { return text(4, phone::field::kUserId); }
    void SetUserId(const QString& v) { SetField(4, phone::field::kUserId, v); }

    // Derived values.
    /// The first and the last name in the user's name order.
    QString GetDisplayName() const;
    /// Title, both names in the user's order with the middle name between them, and suffix.
    QString GetFullName() const;
    QString GetPronunciation() const;
    QString GetPreferredPhone() const;
    QString GetPreferredMobile() const;
    QString GetPreferredEmail() const;
    /// The phones and the mobiles, general, home and business.
    QStringList GetAllNumbers() const;
    /// Keeps a formatted name that the contact has in step with its full name.
    void UpdateFormattedName();

    // State.
    /// No fields at all; the uid and the file path do not count.
    bool IsEmpty() const;
    bool HasUid() const { return m_uid.length() > 0; }
    bool HasSameUid(const CUid& id) const { return m_uid.equals(id); }
    void ClearUid() { m_uid.clear(); }
    void SetUid(const CUid& id) { m_uid = id; }
    /// Empties the uid and the fields; the file path and the default-number marker stay.
    void Clear();

    // The library's records.
    /// Fills `record` with new copies of every field, which ReleaseContactData frees. False, with
    /// the record left empty, when a category holds more fields than a record can count.
    bool ToContactData(phone::CA_DATA_CONTACT& record) const;
    static void ReleaseContactData(phone::CA_DATA_CONTACT& record);
    /// Points at this contact's uid, so it is valid while the contact is unchanged.
    phone::CA_ITEM_ID MakeItemId(std::uint32_t folderId) const;

    // vCard.
    /// False, with `text` empty, when the converter gives nothing.
    bool ToVersit(QByteArray& text) const;
    /// Replaces the whole contact, uid and file path included; unchanged on failure.
    bool FromVersit(const QByteArray& text);
    /// False when the card cannot be made or written; a given parent hears why.
    bool SaveVCardFile(const QString& path, QWidget* parent) const;
    /// A new file in the temporary folder named after the contact; empty when it cannot be made.
    QString WriteTempVCard() const;
    bool LoadVCardFile(const QString& path);

    // Writing to the phone.
    /// Queues the contact's write in an open operation; a contact without uid is added.
    std::uint32_t Write(phone::CAOperationHandle operation, std::uint32_t folderId) const;
    std::uint32_t DeleteItem(phone::CAOperationHandle operation, std::uint32_t folderId) const;
    /// Writes the contact over a connection of its own; a new one learns its uid.
    std::uint32_t Save(const QString& serial);
    bool Delete(const QString& serial) const;
    /// Fills the contact from labels as the text export writes them, and queues its write.
    std::uint32_t SetFromLabelledValues(const QStringList& labels, const QStringList& values,
                                        phone::CAOperationHandle operation, std::uint32_t folderId);

private:
    QString text(std::uint32_t category, std::uint32_t subType) const
    {
        return GetField(category, subType).text();
    }
    Fields* mutableFields(std::uint32_t category);
    void replaceFirst(Fields& store, const CDataItem& field);
    void followDefaultNumber(const QString& number);
    void readNumbers(const phone::CA_FIELD_RECORD* records, std::size_t count);

    CUid m_uid;
    QString m_filePath;
    PersonalFields m_personal;
    Fields m_numbers;
    Fields m_addresses;
    Fields m_general;
    bool m_hasDefaultNumber = false;
    std::uint32_t m_defaultNumberSubType = 0;
};
