/*
 * Runs the three line edit validators over accepted, unfinished and refused input. Most tests call
 * validate directly through check, which hands back the state and leaves any rewriting in the
 * caller's string. Two tests also put a validator into a real QLineEdit, because there the edit
 * decides what to do with the state and the rewritten text.
 */
#include "rostik/editor/7bitvalidator.h"
#include "rostik/editor/phonenumbervalidator.h"
#include "rostik/editor/urlvalidator.h"
#include "support/printers.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

struct Case
{
    QString input;
    QValidator::State state;
    // Compared in the phone number test; the URL test leaves it empty and looks at the state
    // alone.
    QString after;
};

QValidator::State check(const QValidator& validator, QString& text)
{
    // The cursor stands at the end, as after typing. The validator may change both arguments, so
    // the text comes in by reference.
    int position = int(text.size());
    return validator.validate(text, position);
}

TEST(PhoneNumberValidator, RemovesSeparatorsAndTakesOnlyDialableCharacters)
{
    const CPhoneNumberValidator validator;
    // Refused input must come back unchanged, even where a plus is the fault, as in "+1+2". The
    // letters p and w pass in lower case, while their capitals are refused.
    const Case cases[] = {
        {u"+1 (555) 123-4567"_qs, QValidator::Acceptable, u"+15551234567"_qs},
        {u"12p34w5#*"_qs, QValidator::Acceptable, u"12p34w5#*"_qs},
        {u"030/1234"_qs, QValidator::Acceptable, u"0301234"_qs},
        {u""_qs, QValidator::Intermediate, u""_qs},
        {u"+"_qs, QValidator::Intermediate, u"+"_qs},
        {u"12P"_qs, QValidator::Invalid, u"12P"_qs},
        {u"12W"_qs, QValidator::Invalid, u"12W"_qs},
        {u"12x"_qs, QValidator::Invalid, u"12x"_qs},
        {u"+1+2"_qs, QValidator::Invalid, u"+1+2"_qs},
    };
    for (const Case& each : cases) {
        QString text = each.input;
        EXPECT_EQ(check(validator, text), each.state) << each.input.toStdString();
        EXPECT_EQ(text, each.after);
    }
}

TEST(PhoneNumberValidator, KeepsTheCursorInsideTheShortenedText)
{
    const CPhoneNumberValidator validator;
    QString text = u"(555) 12"_qs;
    // One character before the cursor, the bracket, is removed, so position 3 becomes 2 and still
    // follows the "55".
    int position = 3; // after "(55"
    validator.validate(text, position);
    EXPECT_EQ(text, u"55512"_qs);
    EXPECT_EQ(position, 2);
}

TEST(PhoneNumberValidator, APastedNumberArrivesWithoutSeparators)
{
    QLineEdit edit;
    edit.setValidator(new CPhoneNumberValidator(&edit));
    edit.insert(u"+1 (555) 123-4567"_qs);
    EXPECT_EQ(edit.text(), u"+15551234567"_qs);
    // A separator inserted on its own must vanish too and leave the number as it was.
    edit.insert(u" "_qs);
    edit.insert(u"-"_qs);
    EXPECT_EQ(edit.text(), u"+15551234567"_qs);
}

TEST(SevenBitValidator, RefusesEveryCharacterAbove127)
{
    const C7BitValidator validator;
    QString ascii;
    // Starts at 1, so the null character is left out of the accepted range.
    for (char16_t c = 1; c <= 127; ++c)
        ascii.append(QChar(c));
    EXPECT_EQ(check(validator, ascii), QValidator::Acceptable);
    for (const QString& wide : {u"é"_qs, u"a€b"_qs}) {
        QString text = wide;
        EXPECT_EQ(check(validator, text), QValidator::Invalid);
    }
    QLineEdit edit;
    edit.setValidator(new C7BitValidator(&edit));
    edit.insert(u"é"_qs);
    EXPECT_TRUE(edit.text().isEmpty());
}

TEST(UrlValidator, LetsTheUserTypeOnTowardsAnAddress)
{
    const CUrlValidator validator;
    const Case cases[] = {
        {u""_qs, QValidator::Acceptable, {}},
        {u"http://example.com/a"_qs, QValidator::Acceptable, {}},
        {u"http:"_qs, QValidator::Acceptable, {}},
        {u"http://a-"_qs, QValidator::Intermediate, {}},
        {u"http://a b/"_qs, QValidator::Intermediate, {}},
        {u"http://[x]"_qs, QValidator::Invalid, {}},
    };
    for (const Case& each : cases) {
        QString text = each.input;
        EXPECT_EQ(check(validator, text), each.state) << each.input.toStdString();
    }
}

} // namespace
