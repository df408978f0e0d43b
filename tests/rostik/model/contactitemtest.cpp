/*
 * Checks the contact value types: the contact item with its fields and names, dates, identifiers
 * and postal addresses. Contacts are built either through setters or from the phone's raw records,
 * which are the way to get repeated fields and a default number. The name order and the default
 * QLocale are shared by the whole process, so the tests that change them put them back. Nothing
 * here needs a connected phone.
 */
#include "rostik/model/contact/contactitem.h"
#include "corbane/contacts/contactmanager.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

using namespace phone::field;

// Puts the first-name-first order back after the test. The setting is static, and the destructor
// also runs when an assertion ends the test early, so later tests do not inherit the reversed
// order.
class NameOrder : public testing::Test
{
protected:
    ~NameOrder() override { CContactManager::SetNameOrder(true); }
};

CContactItem named(const QString& title, const QString& first, const QString& middle,
                   const QString& last, const QString& suffix)
{
    CContactItem contact;
    contact.SetTitle(title);
    contact.SetFirstName(first);
    contact.SetMiddleName(middle);
    contact.SetLastName(last);
    contact.SetSuffix(suffix);
    return contact;
}

TEST_F(NameOrder, BuildsDisplayAndFullNamesInEitherOrder)
{
    const CContactItem john = named("Dr", "John", "Q", "Smith", "Jr");
    CContactItem onlyLast = named({}, {}, {}, "Smith", {});
    CContactItem onlyName;
    onlyName.SetName("Ann");

    // The display name takes the first and last names and leaves out title, middle name and
    // suffix.
    EXPECT_EQ(john.GetDisplayName(), "John Smith");
    EXPECT_EQ(john.GetFullName(), "Dr John Q Smith Jr");
    EXPECT_EQ(onlyLast.GetDisplayName(), "Smith");
    // With no first or last name set, the plain name stands in.
    EXPECT_EQ(onlyName.GetDisplayName(), "Ann");
    CContactManager::SetNameOrder(false);
    EXPECT_EQ(john.GetDisplayName(), "Smith John");
    // Only first and last name change places; title, middle name and suffix stay where they were.
    EXPECT_EQ(john.GetFullName(), "Dr Smith Q John Jr");
    EXPECT_EQ(onlyLast.GetDisplayName(), "Smith");
}

TEST(ContactItem, KeepsRepeatedFieldsInOrderAndChangesOnlyTheFirst)
{
    CContactItem contact;
    contact.SetField(3, kGeneralEmail, "a@x");
    contact.SetField(4, kNotes, "one");
    // A second entry of a sub-type is only made by the phone's records.
    phone::CA_FIELD_RECORD records[] = {
        {.category = 3, .subType = kGeneralEmail, .value = {.text = const_cast<char16_t*>(u"a@x")}},
        {.category = 3, .subType = kGeneralEmail, .value = {.text = const_cast<char16_t*>(u"b@x")}},
        {.category = 4, .subType = kNotes, .value = {.text = const_cast<char16_t*>(u"one")}},
        {.category = 4, .subType = kNotes, .value = {.text = const_cast<char16_t*>(u"two")}}};
    // One array serves both categories: the first two records are addresses and the two from
    // records + 2 are general fields. The counts have to follow when a record is added, or the
    // categories read each other's entries.
    const phone::CA_DATA_CONTACT record{.addressCount = 2,
                                        .addressFields = records,
                                        .generalCount = 2,
                                        .generalFields = records + 2};
    CContactItem read({}, record);

    EXPECT_EQ(read.GetGeneralEmail(), "a@x");
    // The setter replaces the first of the two e-mail entries, so the category still holds two and
    // "b@x" stays last.
    read.SetGeneralEmail("c@x");
    EXPECT_EQ(read.fields(3)->size(), 2u);
    EXPECT_EQ(read.fields(3)->rbegin()->second.text(), "b@x");
    // Removing takes out just the first entry, "c@x", and "b@x" moves up to be the general
    // address.
    read.RemoveField(3, kGeneralEmail);
    EXPECT_EQ(read.GetGeneralEmail(), "b@x");
    read.RemoveField(4, kNotes);
    // For the notes one removal leaves the category empty, although the record carried two of
    // them.
    EXPECT_TRUE(read.fields(4)->empty());

    read.SetField(5, 1, "ignored");
    read.SetField(2, kGeneralMobile, "555");
    // Writing an empty value removes the number, so the getter returns an empty text.
    read.SetField(2, kGeneralMobile, {});
    EXPECT_TRUE(read.GetGeneralMobile().isEmpty());
    // An e-mail sub-type cannot hold a postal address; the call must leave the e-mail field alone.
    read.SetPostalAddress(kGeneralEmail, CPostalAddress({}, {}, {}, "City", {}, {}, {}));
    EXPECT_EQ(read.GetGeneralEmail(), "b@x");
}

TEST(ContactItem, TheDefaultNumberFollowsTheNumberItRepeats)
{
    // The phone sends the default number as a second record with the same text. The contact finds
    // the sub-type it stands for by comparing the texts, here "555" with the general mobile.
    phone::CA_FIELD_RECORD numbers[] = {{.category = 2,
                                         .subType = kGeneralMobile,
                                         .value = {.text = const_cast<char16_t*>(u"555")}},
                                        {.category = 2,
                                         .subType = kDefaultNumber,
                                         .value = {.text = const_cast<char16_t*>(u"555")}}};
    CContactItem contact({}, {.numberCount = 2, .numberFields = numbers});
    ASSERT_TRUE(contact.HasDefaultNumber());
    EXPECT_EQ(contact.DefaultNumberSubType(), kGeneralMobile);

    // The home mobile is not the number that the default repeats, so the default stays at "555".
    contact.SetHomeMobile("999");
    EXPECT_EQ(contact.GetField(2, kDefaultNumber).text(), "555");
    // Changing the repeated number carries the default along; otherwise it would point at a number
    // the contact no longer has.
    contact.SetGeneralMobile("777");
    EXPECT_EQ(contact.GetField(2, kDefaultNumber).text(), "777");
}

TEST(ContactItem, DerivesPreferredValues)
{
    CContactItem contact;
    // The value stored as preferred phone is also what the general phone getter returns.
    contact.SetField(2, kPreferredPhone, "123");
    contact.SetBusinessMobile("66");
    contact.SetHomeMobile("65");
    contact.SetBusinessEmail("b@x");
    EXPECT_EQ(contact.GetGeneralPhone(), "123");
    EXPECT_EQ(contact.GetPreferredPhone(), "123");
    // No general mobile is set, so the home number goes before the business one, although the
    // business number was set first.
    EXPECT_EQ(contact.GetPreferredMobile(), "65");
    EXPECT_EQ(contact.GetPreferredEmail(), "b@x");
    EXPECT_EQ(contact.GetAllNumbers(), QStringList({"123", "65", "66"}));
}

TEST(ContactItem, TakesOnlyValidBirthdays)
{
    CContactItem contact;
    // February has no day 30, so the text is refused and the birthday stays empty.
    contact.SetBirthdayText("2011-02-30");
    EXPECT_TRUE(contact.GetBirthday().isEmpty());
    contact.SetBirthdayText("2011-02-28");
    EXPECT_EQ(contact.GetBirthday().toDateTime().date(), QDate(2011, 2, 28));
    // An empty date clears a birthday that was set.
    contact.SetBirthday({});
    EXPECT_TRUE(contact.GetBirthday().isEmpty());
    EXPECT_TRUE(CCaDate().toString().isEmpty());
}

TEST(CaDate, GivesTheAutomationDate)
{
    // Fills in the date and the hour; the record's other members keep their defaults.
    const auto at = [](int year, int month, int day, int hour) {
        phone::CA_DATE_RECORD record;
        record.year = std::uint16_t(year);
        record.month = std::uint8_t(month);
        record.day = std::uint8_t(day);
        record.hour = std::uint8_t(hour);
        return CCaDate(record).toVariantTime();
    };
    // Automation dates count days from 30 December 1899, with the time of day as the fraction.
    EXPECT_EQ(at(1899, 12, 30, 0), 0.0);
    // 1 January 2000 is day 36526, and noon adds 12/24 = 0.5.
    EXPECT_EQ(at(2000, 1, 1, 12), 36526.5);
    // Before day zero the fraction still grows away from zero: one day back is -1, and 6/24 = 0.25
    // makes it -1.25, not -0.75.
    EXPECT_EQ(at(1899, 12, 29, 6), -1.25);
    // An empty date gives 0.0 as well, the same number as 30 December 1899 at midnight.
    EXPECT_EQ(CCaDate().toVariantTime(), 0.0);
}

TEST(ContactItem, ClearKeepsThePathAndTheDefaultMarker)
{
    // The default marker is the sole number here, with no other number that it repeats.
    phone::CA_FIELD_RECORD numbers[] = {
        {.category = 2, .subType = kDefaultNumber, .value = {.text = const_cast<char16_t*>(u"1")}}};
    const std::uint8_t uid[] = {1, 2};
    CContactItem contact({.uidLength = 2, .uid = uid}, {.numberCount = 1, .numberFields = numbers});
    contact.SetFilePath("/a.vcf");
    EXPECT_FALSE(contact.HasSameUid(CUid()));
    contact.Clear();
    // The path and the default marker survive Clear without counting as content, so the contact
    // reports itself empty while both are still there.
    EXPECT_TRUE(contact.IsEmpty());
    EXPECT_FALSE(contact.HasUid());
    EXPECT_EQ(contact.GetFilePath(), "/a.vcf");
    EXPECT_TRUE(contact.HasDefaultNumber());
}

TEST(Uid, ReadsAndWritesHexadecimal)
{
    CUid id;
    // Surrounding spaces and capital digits are accepted: "0a1B" becomes the bytes 0a and 1b,
    // which are written back in lower case.
    EXPECT_TRUE(id.fromHexString(" 0a1B "));
    EXPECT_EQ(id.bytes(), QByteArray("\x0a\x1b"));
    EXPECT_EQ(id.toHexString(), "0a1b");
    // An odd number of digits and a character that is no digit both fail. Failure also empties the
    // identifier, so "0a1b" from above does not remain.
    for (const char* bad : {"abc", "0G"}) {
        EXPECT_FALSE(id.fromHexString(bad)) << bad;
        EXPECT_EQ(id.length(), 0);
    }
    // Blank text reads successfully as an empty identifier.
    EXPECT_TRUE(id.fromHexString("  "));
    // Two empty identifiers do not compare equal, so two contacts without one are not taken for
    // the same contact.
    EXPECT_FALSE(CUid().equals(CUid()));
}

// An address with the locale to format it in, and the expected text as UTF-8.
struct AddressCase
{
    QLocale locale;
    bool multiLine;
    CPostalAddress address;
    const char* text;
};

// Street, postal code, city, region and country are filled; the first and last arguments stay
// empty.
const CPostalAddress kSpringfield({}, "Main St 1", "12345", "Springfield", "Region", "Country", {});

TEST(PostalAddress, OrdersItsPartsByTheLocale)
{
    // The Finnish form puts the code before the city, the American one puts it after the region,
    // and the Japanese one starts with the code and ends with street and country. Parts that are
    // missing take their separators with them, as in "12345, Country". On a single line, a break
    // inside the street becomes one space, also when it is "\r\n".
    const AddressCase cases[] = {
        {QLocale(QLocale::Finnish, QLocale::Finland), true, kSpringfield,
         "Main St 1\n12345 Springfield, Region\nCountry"},
        {QLocale(QLocale::Finnish, QLocale::Finland), false, kSpringfield,
         "Main St 1, 12345 Springfield,Region, Country"},
        {QLocale(QLocale::English, QLocale::UnitedStates), true, kSpringfield,
         "Main St 1\nSpringfield Region, 12345\nCountry"},
        {QLocale(QLocale::English, QLocale::UnitedStates), false, kSpringfield,
         "Main St 1, Springfield Region, 12345, Country"},
        {QLocale(QLocale::Japanese, QLocale::Japan), true, kSpringfield,
         "12345\nRegion Springfield\nMain St 1\nCountry"},
        {QLocale(QLocale::Japanese, QLocale::Japan), false, kSpringfield,
         "12345, Region Springfield, Main St 1, Country"},
        {QLocale(QLocale::English, QLocale::UnitedStates), false,
         CPostalAddress({}, {}, "12345", {}, {}, "Country", {}), "12345, Country"},
        {QLocale(QLocale::Finnish, QLocale::Finland), true,
         CPostalAddress({}, {}, {}, "City", {}, "Country", {}), "City\nCountry"},
        {QLocale(QLocale::Finnish, QLocale::Finland), false,
         CPostalAddress({}, "Line 1\r\nLine 2", {}, {}, {}, {}, {}), "Line 1 Line 2"},
        {QLocale(QLocale::Finnish, QLocale::Finland), true,
         CPostalAddress({}, "Line 1\nLine 2", {}, {}, {}, {}, {}), "Line 1\nLine 2"},
        {QLocale(QLocale::Finnish, QLocale::Finland), true, CPostalAddress(), ""},
    };
    // A QLocale built without arguments copies the current default, so it has to be taken before
    // the loop replaces that default.
    const QLocale original;
    for (const AddressCase& test : cases) {
        // toText has no locale argument and goes by the default one, which therefore has to be set
        // before each call.
        QLocale::setDefault(test.locale);
        EXPECT_EQ(test.address.toText(test.multiLine), QString::fromUtf8(test.text))
            << test.locale.name().toStdString() << " " << test.text;
    }
    QLocale::setDefault(original);

    // A city of one space counts as content for isEmpty but adds nothing to the text, so the two
    // answers may differ.
    const CPostalAddress blankCity({}, {}, {}, " ", {}, {}, {});
    EXPECT_FALSE(blankCity.isEmpty());
    EXPECT_TRUE(blankCity.toText(false).isEmpty());
}

TEST(PostalAddress, ReadsOnlyARecordOfTheRightSize)
{
    // A writable array, because the record holds a plain char16_t pointer that a literal does not
    // convert to.
    char16_t city[] = u"City";
    phone::PostalAddressRecord record{.city = city};
    EXPECT_EQ(CPostalAddress(record).city(), "City");
    // The size tells which layout the record has. With a size that does not match, the constructor
    // reads none of the fields, although the city pointer is still set.
    record.size = 28;
    EXPECT_TRUE(CPostalAddress(record).isEmpty());
}

} // namespace
