#include "corbane/contacts/contact.h"
#include "corbane/contacts/contactgroup.h"
#include "corbane/contacts/contactstore.h"
#include "phone/api/contacts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace phone::field;

struct Field
{
    std::uint32_t subType;
    std::u16string text;
};

std::unique_ptr<CContact> makeContact(std::vector<Field> fields, std::vector<std::uint8_t> uid = {})
{
    std::vector<phone::CA_FIELD_RECORD> personal;
    std::vector<phone::CA_FIELD_RECORD> numbers;
    std::vector<phone::CA_FIELD_RECORD> addresses;
    for (Field& field : fields) {
        phone::CA_FIELD_RECORD record{.subType = field.subType, .value = {field.text.data()}};
        if (field.subType < kGeneralPhone) {
            record.category = phone::kCategoryPersonal;
            personal.push_back(record);
        } else if (field.subType < kGeneralAddress) {
            record.category = phone::kCategoryNumber;
            numbers.push_back(record);
        } else {
            record.category = phone::kCategoryAddress;
            addresses.push_back(record);
        }
    }
    const phone::CA_DATA_CONTACT data{.personalCount = std::uint8_t(personal.size()),
                                      .personalFields = personal.data(),
                                      .numberCount = std::uint8_t(numbers.size()),
                                      .numberFields = numbers.data(),
                                      .addressCount = std::uint8_t(addresses.size()),
                                      .addressFields = addresses.data()};
    auto contact = std::make_unique<CContact>();
    EXPECT_TRUE(contact->FromStruct(&data, std::uint32_t(uid.size()), uid.data(), "card", 4));
    return contact;
}

TEST(Contact, TakesTheFieldsItKnowsFromARecord)
{
    const auto contact = makeContact({{kCompany, u"Acme"},
                                      {0x99, u"111"},
                                      {kHomePhone, u""},
                                      {kBusinessMobile, u"222"},
                                      {kHomeEmail, u"a@b.c"},
                                      {0x140, u"dropped"}},
                                     {0x0A, 0xFF, 0x00});
    EXPECT_EQ(contact->GetName(), "Acme");
    EXPECT_EQ(contact->GetUid(), "0aff00");
    EXPECT_EQ(contact->GetAddresses(ERecipientAll), QStringList({"111", "222", "a@b.c"}));
    EXPECT_EQ(contact->GetFirstNumber(ERecipientEmails), "a@b.c");
    EXPECT_EQ(contact->CountNumbers(ERecipientMode(5)), 0);
    EXPECT_EQ(contact->GetNumbers().first().type, CContact::EGeneralPhone);
    EXPECT_EQ(contact->GetDefaultNumber(), "222");

    const phone::CA_DATA_CONTACT wrongSize{.size = 35};
    QByteArray vCard;
    EXPECT_FALSE(contact->FromStruct(&wrongSize, 0, nullptr, nullptr, 0));
    EXPECT_TRUE(contact->GetName().isEmpty());
    EXPECT_FALSE(contact->GetVCard(vCard));
}

TEST(Contact, TheIndexFindsExactlyWhatTheContactMatches)
{
    corbane::ContactStore store;
    store.insert(makeContact({{kGeneralMobile, u"+358 40-123 4567"},
                              {kHomePhone, u"(09) 555 0000"},
                              {kPager, u"112"},
                              {kGeneralVoipAddress, u"sip:anna-1"},
                              {kGeneralEmail, u"Anna@Example.org"}}));

    const std::pair<const char*, bool> cases[] = {
        {"+358401234567", true},    {"0401234567", true},
        {"+46991234567", false},    {"+358 401234567", false},
        {"095550000", true},        {"+35895550000", true},
        {"5550000", false},         {"112", true},
        {"sip:anna-1", true},       {"p1", false},
        {"anna@example.ORG", true}, {"anna@example.com", false},
    };
    for (const auto& [address, matches] : cases) {
        EXPECT_EQ(store.at(0)->HasAddress(address), matches) << address;
        EXPECT_EQ(store.withAddress(address).size(), matches ? 1 : 0) << address;
    }
}

TEST(Contact, TheStoreDropsRepeatedUidsAndNeverReusesAnId)
{
    corbane::ContactStore store;
    store.insert(makeContact({{kLastName, u"12 Monkeys"}, {kHomePhone, u"123"}}, {0xAB}));
    store.insert(makeContact({{kLastName, u"Repeat"}}, {0xAB}));
    EXPECT_EQ(store.count(), 1);
    EXPECT_EQ(store.withUid("AB"), store.withId(1000));
    EXPECT_EQ(store.completing("12").size(), 1);

    store.clear();
    store.insert(makeContact({{kFirstName, u"Anna"}, {kLastName, u"Berg"}}, {0xAB}));
    EXPECT_EQ(store.withId(1000), nullptr);
    EXPECT_EQ(store.withId(1001)->GetName(), "Berg Anna");
    EXPECT_EQ(store.completing("aN").size(), 1);
}

TEST(ContactGroup, KeepsEachValidMemberOnce)
{
    const std::uint8_t uids[] = {0x1F, 0x0A};
    phone::GroupMemberRecord members[] = {{.uidLength = 1, .uid = uids},
                                          {.size = 24, .uidLength = 2, .uid = uids},
                                          {.uidLength = 1, .uid = uids + 1},
                                          {.uidLength = 1, .uid = uids}};
    phone::CA_DATA_CONTACT_GROUP record{.name = u"Work", .memberCount = 4, .members = members};
    CContactGroup group;
    ASSERT_TRUE(group.FromStruct(&record));
    EXPECT_EQ(group.GetUids(), QStringList({"0a", "1f"}));

    const CContact contact;
    EXPECT_FALSE(group.AddContactInfo("ff", &contact));
    EXPECT_TRUE(group.AddContactInfo("1f", &contact));
    EXPECT_EQ(group.GetContacts(), QList<const CContact*>{&contact});

    CContactGroup other;
    other.FromStruct(&record);
    EXPECT_TRUE(group == other);
    record.name = u"work";
    other.FromStruct(&record);
    EXPECT_TRUE(group != other);
}

} // namespace
