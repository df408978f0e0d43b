#include "corbane/contacts/contact.h"
#include "corbane/contacts/contactgroup.h"
#include "corbane/contacts/contactstore.h"
#include "corbane/contacts/samplecontacts.h"
#include "corbane/services/corbane.h"
#include "platform/settings.h"

#include <gtest/gtest.h>

namespace {

using namespace phone::field;

std::unique_ptr<CContact> makeContact(std::vector<Field> fields,
                                      const std::vector<std::uint8_t>& uid = {})
{
    auto contact = std::make_unique<CContact>();
    fillContact(*contact, std::move(fields), uid);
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

TEST(Contact, EveryKindOfAddressHasItsTextAndIcon)
{
    ASSERT_EQ(CCorbane::loadResources(), 0);
    for (int type = CContact::EGeneralPhone; type <= CContact::EBusinessVoip; ++type) {
        EXPECT_FALSE(CContact::GetNumberTypeString(type).isEmpty()) << type;
        EXPECT_FALSE(CContact::GetNumberIcon(CContact::ENumber(type)).isNull()) << type;
    }
    for (int type = CContact::ENoEmail; type <= CContact::EShareView; ++type) {
        EXPECT_FALSE(CContact::GetEmailTypeString(type).isEmpty()) << type;
        EXPECT_FALSE(CContact::GetEmailIcon(CContact::EEmail(type)).isNull()) << type;
    }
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
    EXPECT_EQ(store.withId(1001)->GetName(), "Anna Berg");
    EXPECT_EQ(store.completing("aN").size(), 1);
}

TEST(Contact, ANameOfOnePartHasNoStraySpaceInEitherOrder)
{
    const auto first = makeContact({{kFirstName, u"Anna"}});
    const auto last = makeContact({{kLastName, u"Berg"}});
    for (const bool firstNameFirst : {false, true}) {
        CContactManager::SetNameOrder(firstNameFirst);
        EXPECT_EQ(first->GetName(), "Anna") << firstNameFirst;
        EXPECT_EQ(last->GetName(), "Berg") << firstNameFirst;
    }
}

TEST(Contact, TheNameOrderIsThatOfTheContactsView)
{
    const auto contact = makeContact({{kFirstName, u"Anna"}, {kLastName, u"Berg"}});
    const QString key = "{DA479C8F-72DA-407a-BF46-1FD318D8D29F}/NameOrder";
    platform::Settings settings;
    // Until the user chooses, the first name comes first, as in the contacts view.
    CContactManager::NameOrderChanged();
    EXPECT_EQ(contact->GetName(), "Anna Berg");

    settings.setValue(key, false);
    CContactManager::NameOrderChanged();
    EXPECT_EQ(contact->GetName(), "Berg Anna");
    // A choice that is no longer stored leaves the order as it was.
    settings.remove(key);
    CContactManager::NameOrderChanged();
    EXPECT_EQ(contact->GetName(), "Berg Anna");

    settings.setValue(key, true);
    CContactManager::NameOrderChanged();
    EXPECT_EQ(contact->GetName(), "Anna Berg");
}

TEST(Contact, ANumberOfDifferentlyNamedContactsIsAmbiguous)
{
    SampleContacts manager;
    manager.SetPhoneImei("unused");
    CContact* first =
        manager.addContact({{kFirstName, u"Anna"}, {kHomePhone, u"1"}, {kPager, u"2"}});
    manager.addContact({{kFirstName, u"Anna"}, {kHomePhone, u"1"}});
    manager.addContact({{kFirstName, u"Bert"}, {kHomePhone, u"2"}});

    EXPECT_EQ(manager.FindContact(QString("1")), first);
    EXPECT_EQ(manager.FindContact(QString("2")), nullptr);
    EXPECT_EQ(manager.FindContact(QString("3")), nullptr);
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
