/*
 * Maps the kinds of phone number and e-mail address between the enum value a contact stores, the
 * field subtype in a phone's record, and the label and icon shown to the user. Two constant tables
 * hold the rows, one for numbers and one for what is filed with e-mail, and a shared linear search
 * serves the lookups by type and by subtype. A lookup returns a pointer into a table, so the
 * result lasts as long as the program and must not be deleted. Label and icon are built anew from
 * the row on each call.
 */
#include "corbane/contacts/addresskinds.h"

#include "phone/api/contacts.h"

#include <QCoreApplication>

#include <span>

namespace corbane {

namespace {

namespace field = phone::field;

// Base names of images under :/Resources/, without the .png that `icon` appends. Several kinds can
// share one, as the three video call kinds do.
constexpr char kPhone[] = "ContactIcon_PhoneGeneral";
constexpr char kMobile[] = "ContactIcon_MobileGeneral";
constexpr char kEmail[] = "ContactIcon_EmailGeneral";
constexpr char kPager[] = "qz10266";
constexpr char kFax[] = "qz10265";
constexpr char kVideoCall[] = "qz11789";

// clang-format off
constexpr AddressKind kNumberKinds[] = {
    {CContact::EGeneralPhone, field::kGeneralPhone, "General phone", kPhone},
    {CContact::EHomePhone, field::kHomePhone, "Home phone", "ContactIcon_PhoneHome"},
    {CContact::EBusinessPhone, field::kBusinessPhone, "Business phone", "ContactIcon_PhoneBusiness"},
    {CContact::EPreferred, field::kPreferredPhone, "Preferred", kPhone},
    {CContact::ECar, field::kCarPhone, "Car", kMobile},
    {CContact::EData, field::kDataPhone, "Data", kPhone},
    {CContact::EGeneralMobile, field::kGeneralMobile, "General mobile", kMobile},
    {CContact::EPager, field::kPager, "Pager", kPager},
    {CContact::EGeneralFax, field::kGeneralFax, "General fax", kFax},
    {CContact::EGeneralVideoCall, field::kGeneralVideoCall, "General video call", kVideoCall},
    {CContact::EHomeVideoCall, field::kHomeVideoCall, "Home video call", kVideoCall},
    {CContact::EBusinessVideoCall, field::kBusinessVideoCall, "Business video call", kVideoCall},
    {CContact::EHomeMobile, field::kHomeMobile, "Home mobile", "ContactIcon_MobileHome"},
    {CContact::EBusinessMobile, field::kBusinessMobile, "Business mobile",
     "ContactIcon_MobileBusiness"},
    {CContact::EBusinessFax, field::kBusinessFax, "Business fax", kFax},
    {CContact::EHomeFax, field::kHomeFax, "Home fax", kFax},
    {CContact::EGeneralVoip, field::kGeneralVoipAddress, "General VOIP address", kPhone},
    {CContact::EHomeVoip, field::kHomeVoipAddress, "Home VOIP address", kPhone},
    {CContact::EBusinessVoip, field::kBusinessVoipAddress, "Business VOIP address", kPhone},
};

// ENoEmail has no row, so looking it up gives null. A type is unique only within its own table: 1
// is EHomePhone among the numbers but EGeneralEmail here, so the two tables cannot be merged.
constexpr AddressKind kEmailKinds[] = {
    {CContact::EGeneralEmail, field::kGeneralEmail, "Email", kEmail},
    {CContact::EGeneralWeb, field::kGeneralWebAddress, "General web address", kEmail},
    {CContact::EPushToTalk, field::kPushToTalk, "Push-to-talk", kEmail},
    {CContact::ESipAddress, field::kSipAddress, "SIP address", kEmail},
    {CContact::EHomeEmail, field::kHomeEmail, "Home email", "ContactIcon_EmailHome"},
    {CContact::EBusinessEmail, field::kBusinessEmail, "Business email", "ContactIcon_EmailBusiness"},
    {CContact::EHomeWeb, field::kHomeWebAddress, "Home web address", kEmail, ":"},
    {CContact::EBusinessWeb, field::kBusinessWebAddress, "Business web address", kEmail, ":"},
    {CContact::EShareView, field::kShareView, "Share view", kEmail, ":"},
};
// clang-format on

template<typename Key>
const AddressKind* find(std::span<const AddressKind> kinds, Key AddressKind::*member, Key key)
{
    for (const AddressKind& kind : kinds) {
        if (kind.*member == key)
            return &kind;
    }
    return nullptr;
}

} // namespace

QString AddressKind::translatedText() const
{
    // The comment is part of the key that a translation is looked up by, so changing its wording
    // can lose the translation. Home email gives "Label text: Home email", while home web address
    // gives "Label text: Home web address:" with its closing colon.
    const QByteArray comment = QByteArray("Label text: ") + text + commentEnding;
    return QCoreApplication::translate("Label text", text, comment.constData());
}

QIcon AddressKind::icon() const
{
    return QPixmap(QStringLiteral(":/Resources/%1.png").arg(QLatin1String(iconName)));
}

const AddressKind* numberKind(int type)
{
    return find(kNumberKinds, &AddressKind::type, type);
}

const AddressKind* emailKind(int type)
{
    return find(kEmailKinds, &AddressKind::type, type);
}

const AddressKind* numberKindOfSubType(std::uint32_t subType)
{
    return find(kNumberKinds, &AddressKind::subType, subType);
}

const AddressKind* emailKindOfSubType(std::uint32_t subType)
{
    return find(kEmailKinds, &AddressKind::subType, subType);
}

} // namespace corbane
