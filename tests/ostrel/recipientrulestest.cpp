/*
 * Checks the text rules of a recipient row, in which semicolons separate the entries and an entry
 * may hold a name and an address in angle brackets. Most tests run small tables of inputs and
 * expected results. What CreateContactString() writes is also read back with the functions that
 * split a row and its entries, so writing and reading have to be changed together. The last test
 * switches to a right-to-left language, in which invisible direction marks surround addresses and
 * must vanish again on reading.
 */
#include "skinfixture.h"

#include "ostrel/recipients/recipientrules.h"

#include <gtest/gtest.h>

namespace {

using ostrel::CRecipientRules;
using ostreltest::SkinTest;

using RecipientRules = SkinTest;

// One input and the two parts expected from it; an empty string stands for a part that is not
// there.
struct SplitCase
{
    QString entry;
    QString name;
    QString address;
};

TEST_F(RecipientRules, SplitsAnEntryIntoNameAndAddress)
{
    // The entry must end in ">" to have a bracketed address, and the last "<" starts it: "Anna <x>
    // <y>" gives the name "Anna <x>" and the address "y". Without such brackets the whole entry is
    // an address if it looks like a number or a mail address, as "123" does, and a name otherwise.
    const std::vector<SplitCase> cases{
        {u"Anna <123>"_qs, u"Anna"_qs, u"123"_qs},
        {u"<123>"_qs, u""_qs, u"123"_qs},
        {u"Anna <"_qs, u"Anna <"_qs, u""_qs},
        {u"123"_qs, u""_qs, u"123"_qs},
        {u"a<b>c"_qs, u"a<b>c"_qs, u""_qs},
        {u"Anna <x> <y>"_qs, u"Anna <x>"_qs, u"y"_qs},
        {u"  Anna Berg  <040 123>  "_qs, u"Anna Berg"_qs, u"040 123"_qs},
        {u"anna@example.org"_qs, u""_qs, u"anna@example.org"_qs},
        {u"Anna>"_qs, u"Anna>"_qs, u""_qs},
        {u""_qs, u""_qs, u""_qs},
    };
    for (const SplitCase& split : cases) {
        const ostrel::NameAndAddress parts = CRecipientRules::GetNameAndAddress(split.entry);
        EXPECT_EQ(parts.name, split.name) << split.entry.toStdString();
        EXPECT_EQ(parts.address, split.address) << split.entry.toStdString();
    }
}

TEST_F(RecipientRules, KnowsPhoneNumbers)
{
    // An empty text counts as valid. The letters p and w are allowed in lower case but not in
    // upper case, and a tab or a slash makes the number invalid although a space does not.
    const std::vector<std::pair<QString, int>> cases{
        {u""_qs, 1},      {u"+999 (40) 123-45p6w7"_qs, 1},
        {u"#31#*"_qs, 1}, {u"12a"_qs, 0},
        {u"12P"_qs, 0},   {u"12W"_qs, 0},
        {u"12\t3"_qs, 0}, {u"040/123"_qs, 0},
    };
    for (const auto& [text, valid] : cases)
        EXPECT_EQ(CRecipientRules::IsValidPhoneNumber(text), valid) << text.toStdString();
}

TEST_F(RecipientRules, KnowsEmailAddresses)
{
    // The part before the @ must not end in a dot or hold two in a row, while "b.c..d" behind it
    // passes. The domain needs a dot that is neither its first nor its last character.
    const std::vector<std::pair<QString, int>> cases{
        {u"a@b.c"_qs, 1},    {u"a b@c.d"_qs, 1}, {u"@b.c"_qs, 0},
        {u"a@"_qs, 0},       {u"a@.c"_qs, 0},    {u"a@bc."_qs, 0},
        {u"a@b@c.d"_qs, 0},  {u"a.@b.c"_qs, 0},  {u"a..b@c.d"_qs, 0},
        {u"a@b.c..d"_qs, 1}, {u"ä@b.c"_qs, 0},   {QString(QChar(128)) + u"@b.c"_qs, 1},
        {u"abc"_qs, 0},      {u"a@bc"_qs, 0},    {u"a.b@c.d"_qs, 1},
    };
    for (const auto& [text, valid] : cases)
        EXPECT_EQ(CRecipientRules::IsValidEmailAddress(text), valid) << text.toStdString();
}

TEST_F(RecipientRules, WritesAnEntryThatStaysOneRecipient)
{
    EXPECT_EQ(CRecipientRules::CreateContactString(u"Anna Berg"_qs, u"040 123"_qs),
              u"Anna Berg <040 123>"_qs);
    // The blank between name and address is written even if the name is empty.
    EXPECT_EQ(CRecipientRules::CreateContactString({}, u"1"_qs), u" <1>"_qs);

    // A semicolon inside a name or an address would split the entry in two, so it is replaced by a
    // blank. "Berg; Anna" therefore ends up with two blanks.
    const QString entry = CRecipientRules::CreateContactString(u"Berg; Anna"_qs, u"a;b@c.d"_qs);
    EXPECT_EQ(entry, u"Berg  Anna <a b@c.d>"_qs);
    EXPECT_EQ(CRecipientRules::GetContacts(entry).size(), 1u);
    EXPECT_EQ(CRecipientRules::AddressList(entry + u"; Bo <2>"_qs), u"a b@c.d;2"_qs);
}

TEST_F(RecipientRules, FindsTheRecipientUnderTheCaret)
{
    const QString text = u"Anna; Bo"_qs;
    // Position 7 is between "B" and "o". The blank after the semicolon is not part of the
    // recipient, so it starts at 6; the end, 8, is one past its last character.
    const auto afterB = CRecipientRules::ExtractName(text, 7);
    ASSERT_TRUE(afterB);
    EXPECT_EQ(afterB->text, u"Bo"_qs);
    EXPECT_EQ(afterB->start, 6);
    EXPECT_EQ(afterB->end, 8);

    // A caret right in front of the semicolon still belongs to the entry before it.
    const auto afterAnna = CRecipientRules::ExtractName(text, 4);
    ASSERT_TRUE(afterAnna);
    EXPECT_EQ(afterAnna->text, u"Anna"_qs);
    EXPECT_EQ(afterAnna->start, 0);
    EXPECT_EQ(afterAnna->end, 4);

    EXPECT_FALSE(CRecipientRules::ExtractName({}, 0));
    // Behind the last semicolon there are just blanks, which make no recipient, so there is no
    // result.
    EXPECT_FALSE(CRecipientRules::ExtractName(u"Anna;  "_qs, 7));
    EXPECT_EQ(CRecipientRules::ExtractName(u"Bo  ;x"_qs, 1)->text, u"Bo  "_qs);
}

TEST_F(RecipientRules, ListsTheAddressesOfARow)
{
    // An entry without brackets is passed on whole. Blanks before it are dropped but those after
    // it stay, so "john ; mary" gives "john ;mary". Empty entries leave no semicolon behind.
    const std::vector<std::pair<QString, QString>> cases{
        {u"Anna Berg <123>; Bo <456>;"_qs, u"123;456"_qs},
        {u"  ;;Anna <1>;"_qs, u"1"_qs},
        {u"john ; mary"_qs, u"john ;mary"_qs},
        {u""_qs, u""_qs},
        {u"a>b<c"_qs, u"a>b<c"_qs},
        {u"; ;"_qs, u""_qs},
    };
    for (const auto& [text, list] : cases)
        EXPECT_EQ(CRecipientRules::AddressList(text), list) << text.toStdString();
}

TEST_F(RecipientRules, LocatesEachRecipientInTheRow)
{
    // The empty entry between the two semicolons is kept, with start and end both 2, so positions
    // still match the text.
    const auto locations = CRecipientRules::GetContacts(u"a;;b"_qs);
    ASSERT_EQ(locations.size(), 3u);
    EXPECT_EQ(locations[0].strText, u"a"_qs);
    EXPECT_EQ(locations[0].iStart, 0);
    EXPECT_EQ(locations[0].iEnd, 1);
    EXPECT_EQ(locations[1].strText, u""_qs);
    EXPECT_EQ(locations[1].iStart, 2);
    EXPECT_EQ(locations[1].iEnd, 2);
    EXPECT_EQ(locations[2].strText, u"b"_qs);
    EXPECT_EQ(locations[2].iStart, 3);
    EXPECT_EQ(locations[2].iEnd, 4);

    const auto spaced = CRecipientRules::GetContacts(u"  Bo <1>; x;  "_qs);
    // Blanks before the first entry are skipped, so it starts at 2, but the second keeps its
    // leading blank. Blanks after the last semicolon make no third entry.
    ASSERT_EQ(spaced.size(), 2u);
    EXPECT_EQ(spaced[0].iStart, 2);
    EXPECT_EQ(spaced[1].strText, u" x"_qs);
    EXPECT_TRUE(CRecipientRules::GetContacts(u"   "_qs).empty());
}

TEST_F(RecipientRules, SwapsTheNameOrder)
{
    // The first word moves behind the rest of the name, and the address stays at the end. With one
    // word or none there is nothing to swap.
    EXPECT_EQ(ostrel::SwapNameOrder(u"Anna Maria Berg <1>"_qs), u"Maria Berg Anna <1>"_qs);
    EXPECT_EQ(ostrel::SwapNameOrder(u"Berg"_qs), u"Berg"_qs);
    EXPECT_EQ(ostrel::SwapNameOrder(u" <1>"_qs), u" <1>"_qs);
    EXPECT_EQ(ostrel::SwapNameOrder(u"Anna Berg"_qs), u"Berg Anna"_qs);
}

TEST_F(RecipientRules, ComparesNamesWithoutCase)
{
    // The searched text must be the beginning of the name, so one that is longer than the name
    // cannot match, and an empty one matches. With three arguments the last name is tried as well,
    // which is how "ber" finds Berg.
    EXPECT_EQ(CRecipientRules::IsSearchedName(u"anna be"_qs, u"Anna Berg <1>"_qs), 1);
    EXPECT_EQ(CRecipientRules::IsSearchedName(u"anna berg x"_qs, u"Anna Berg"_qs), 0);
    EXPECT_EQ(CRecipientRules::IsSearchedName({}, u"x"_qs), 1);
    EXPECT_EQ(CRecipientRules::IsSearchedName(u"ber"_qs, u"Anna"_qs, u"Berg"_qs), 1);
}

TEST_F(RecipientRules, InsertsACharacterOnce)
{
    QString text = u"ab"_qs;
    // The result is one more than the new length: "axb" has 3 characters and gives 4. The second
    // call finds the x already at index 1 and changes nothing, but returns the same.
    EXPECT_EQ(ostrel::InsertCharAt(text, 10, 1, u'x'), 4);
    EXPECT_EQ(text, u"axb"_qs);
    EXPECT_EQ(ostrel::InsertCharAt(text, 10, 1, u'x'), 4);
    EXPECT_EQ(text, u"axb"_qs);
    // Four characters would need a limit of 5 by that count, so with 4 the call returns 0 and
    // leaves the text alone.
    EXPECT_EQ(ostrel::InsertCharAt(text, 4, 0, u'y'), 0);
    EXPECT_EQ(text, u"axb"_qs);
}

TEST_F(RecipientRules, LeftToRightUIChangesNoMarks)
{
    QString text = QString(QChar(ostrel::mark::kRightToLeft)) + u"Bo"_qs;
    CRecipientRules::RemoveUnicodeControlCharacters(text);
    // The mark at the front is still there: one mark and two letters make 3.
    EXPECT_EQ(text.size(), 3);
    EXPECT_EQ(ostrel::AddDirectionMarks(u"040"_qs, 20, false), u"040"_qs);
    EXPECT_EQ(CRecipientRules::CreateContactString(u"A"_qs, u"1"_qs), u"A <1>"_qs);
}

TEST_F(RecipientRules, RightToLeftUIMarksAddresses)
{
    // The marks depend on the language of the user interface, so without this switch the
    // expectations below could not hold.
    ASSERT_TRUE(ostreltest::chooseLanguage(u"ara"_qs));
    const QChar override(ostrel::mark::kLeftToRightOverride);
    const QChar pop(ostrel::mark::kPopDirectional);

    const QString entry = CRecipientRules::CreateContactString(u"A"_qs, u"1"_qs);
    EXPECT_EQ(entry, u"A <"_qs + override + u"1"_qs + pop + u">"_qs);
    // The marks are taken off again on reading, so an address compares equal to the one that was
    // put in.
    const ostrel::NameAndAddress parts = CRecipientRules::GetNameAndAddress(entry);
    EXPECT_EQ(parts.address, u"1"_qs);
    EXPECT_EQ(CRecipientRules::AddressList(entry), u"1"_qs);

    EXPECT_EQ(ostrel::MarkAddressesLeftToRight(u"A <1>; B <2>"_qs, 64),
              u"A <"_qs + override + u"1"_qs + pop + u">; B <"_qs + override + u"2"_qs + pop
                  + u">"_qs);
    // An address that is already marked does not get a second pair of marks.
    EXPECT_EQ(ostrel::MarkAddressesLeftToRight(entry, 64), entry);

    EXPECT_EQ(ostrel::AddDirectionMarks(u"040"_qs, 20, true),
              QString(QChar(ostrel::mark::kLeftToRightEmbedding)) + u"040"_qs);
    // This text starts with an Arabic letter, so it gets no embedding mark in front, as "040"
    // does. Its bracketed address is put between override and pop, and further marks surround the
    // closing semicolon.
    const QString arabic = QString(QChar(0x0627)) + u" <1>;"_qs;
    EXPECT_EQ(ostrel::AddDirectionMarks(arabic, 40, true),
              QString(QChar(0x0627)) + u" "_qs + override + u"<1>"_qs + pop
                  + QChar(ostrel::mark::kRightToLeft) + u";"_qs
                  + QChar(ostrel::mark::kZeroWidthJoiner));
}

} // namespace
