/*
 * Checks how the model counts the characters and message parts of a text, how that text is
 * wrapped, previewed and cloned, and how many parts a business card takes up by its size.
 */
#include "tessaly/model/messages/messagesbc.h"
#include "tessaly/model/messages/messagesms.h"

#include <gtest/gtest.h>

namespace {

struct PartCase
{
    QString text;
    int characters;
    int parts;
};

class SmsParts : public testing::TestWithParam<PartCase>
{
};

TEST_P(SmsParts, CountCharactersAndParts)
{
    CMessageSMS sms;
    sms.SetText(GetParam().text);
    EXPECT_EQ(sms.GetSize(), GetParam().characters);
    EXPECT_EQ(sms.GetSmsPartCount(), GetParam().parts);
}

// A single part holds 160 characters, but parts of a split text hold 153 each: 306 is 2 * 153, so
// 307 needs a third. The brace counts twice, so 159 + 2 gives 161. In Unicode the limits are 70
// and 67, so 135 is one more than 2 * 67. An empty text still takes one part.
INSTANTIATE_TEST_SUITE_P(
    Texts, SmsParts,
    testing::Values(PartCase{QString(160, u'a'), 160, 1}, PartCase{QString(161, u'a'), 161, 2},
                    PartCase{QString(306, u'a'), 306, 2}, PartCase{QString(307, u'a'), 307, 3},
                    PartCase{QString(159, u'a') + u'{', 161, 2},
                    // In the phone's set, and the euro sign that counts twice.
                    PartCase{QString(10, u'\u00E9') + u'\u20AC', 12, 1},
                    // Greek needs Unicode.
                    PartCase{QString(70, u'\u03C9'), 70, 1},
                    PartCase{QString(71, u'\u03C9'), 71, 2},
                    PartCase{QString(135, u'\u03C9'), 135, 3}, PartCase{QString(), 0, 1}));

TEST(Sms, WrapsAndCopies)
{
    CMessageSMS sms;
    sms.SetText(u"a  b"_qs);
    // The wrapped text gains a leading space and keeps the double space, while the preview
    // shortens the run to one.
    EXPECT_EQ(sms.GetWrappedText(), u" a  b"_qs);
    EXPECT_EQ(sms.GetPreviewText(), u"a b"_qs);

    sms.SetMessageType(1);
    std::unique_ptr<AMessage> clone(sms.Clone(false));
    EXPECT_EQ(clone->GetMessageType(), 1);
    EXPECT_TRUE(clone->IsCopy());
    EXPECT_EQ(clone->GetUuid(), sms.GetUuid());
    std::unique_ptr<AMessage> fresh(sms.Clone(true));
    EXPECT_FALSE(fresh->IsCopy());
    EXPECT_NE(fresh->GetUuid(), sms.GetUuid());
}

TEST(BusinessCard, CountsPartsByOctets)
{
    CMessageSBC card;
    EXPECT_EQ(card.GetSmsPartCount(), 1);
    card.SetVCardData(QByteArray(140, 'x'));
    EXPECT_EQ(card.GetSmsPartCount(), 1);
    card.SetVCardData(QByteArray(141, 'x'));
    EXPECT_EQ(card.GetSmsPartCount(), 2);
}

} // namespace
