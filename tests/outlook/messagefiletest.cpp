// The stand-in's message files as a reader of outside bytes.

#include "mapi/store/messagedata.h"
#include "mapi/store/propertybag.h"

#include "support/pczone.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

namespace outlooktest {
namespace {

// Each file has a single fault: a key of four digits where a full tag has eight, another format
// label, and a negative attachment number. Each of them refuses the whole file, unlike a value of
// the wrong type, which spoils only its own property.
TEST(MessageFileTest, RefusesFilesThatAreNoMessage)
{
    const QByteArray files[] = {
        R"({"format": "message 1", "properties": {"0037": "short key"}})",
        R"({"format": "message 2", "properties": {}})",
        R"({"format": "message 1", "attachments": [{"number": -1, "properties": {}}]})",
    };
    for (const QByteArray& file : files)
        EXPECT_FALSE(mapistore::decodeMessageFile(file)) << file.toStdString();
}

TEST(MessageFileTest, AValueThatDoesNotFitItsTypeIsADamagedPropertyKeptAsItIsStored)
{
    // The first four digits of a key are the identifier and the last four the type. The numbers
    // are chosen to catch careless conversion: one is far too large, one isn't whole, and
    // -4294967296 is minus 2 to the 32nd, whose low 32 bits are all zero, so cutting it down would
    // yield a believable 0.
    const struct
    {
        const char* key;
        const char* value;
    } cases[] = {
        {"37050002", "1355555555555555555555555555"},
        {"0E070003", "1.5"},
        {"0E070003", "-4294967296"},
        {"0037001F", "5"},
        {"30080040", "\"yesterday\""},
        {"0FFF0102", "\"not base64!\""},
    };
    for (const auto& row : cases) {
        // The second property is sound and is checked below, to show that a damaged neighbour
        // doesn't take it along.
        const QByteArray file = R"({"format": "message 1", "properties": {")" + QByteArray(row.key)
                                + R"(": )" + row.value + R"(, "1000001F": "kept"}})";
        const auto decoded = mapistore::decodeMessageFile(file);
        ASSERT_TRUE(decoded) << file.toStdString();
        // For "0E070003" this takes "0E07", which is 3591: damage is looked up by identifier
        // alone, without the type.
        const mapi::ULONG id = QByteArray(row.key).left(4).toUInt(nullptr, 16);
        const mapistore::PropertyBag& properties = decoded->message.properties;
        EXPECT_TRUE(properties.isDamaged(id)) << row.key;
        EXPECT_FALSE(properties.find(id)) << row.key;
        EXPECT_EQ(properties.text(mapi::PR_BODY), u"kept"_qs);
        const QJsonObject written = properties.toJson();
        // The unreadable value must come out under its old key just as it went in, so that writing
        // the message again loses nothing.
        EXPECT_EQ(written.value(QString::fromLatin1(row.key)),
                  QJsonDocument::fromJson(file)[u"properties"_qs][QString::fromLatin1(row.key)])
            << row.key;
    }
}

TEST(MessageFileTest, EmbeddedMessagesNestOnlySoDeep)
{
    QByteArray nested = R"({"properties": {}})";
    // The loop includes the limit itself and so wraps the innermost message kMaxEmbeddingDepth + 1
    // times, one level more than the limit.
    for (int depth = 0; depth <= mapistore::kMaxEmbeddingDepth; ++depth)
        nested = R"({"properties": {}, "attachments": [{"number": 0, "properties": {}, "message": )"
                 + nested + "}]}";
    // Position 1 is just behind the outermost opening brace. Only the outer message carries the
    // format label; without it the file could be refused for that reason and the depth would go
    // untested.
    nested.insert(1, R"("format": "message 1", )");
    EXPECT_FALSE(mapistore::decodeMessageFile(nested));
}

TEST(MessageFileTest, WrittenFilesReadBackWithTheirChecksum)
{
    mapistore::MessageData message;
    message.properties.setText(mapi::PR_SUBJECT, u"Ünïcode ✓"_qs);
    message.properties.setBinary(mapi::PR_ENTRYID, QByteArray::fromHex("00FF7F80"));
    // A tick is a ten-millionth of a second, so 10,000 of them make a millisecond. The last four
    // digits, 4567, would be lost if the time passed through milliseconds on its way.
    message.properties.setTime(mapi::PR_LAST_MODIFICATION_TIME, {133800000001234567});
    mapistore::Attachment attachment;
    attachment.embedded = std::make_shared<mapistore::MessageData>();
    attachment.embedded->properties.setLong(mapi::PR_ICON_INDEX, -1);
    message.attachments.push_back(attachment);
    const QByteArray file = mapistore::encodeMessageFile(message);
    const auto decoded = mapistore::decodeMessageFile(file);
    ASSERT_TRUE(decoded);
    EXPECT_FALSE(decoded->editedElsewhere);
    EXPECT_EQ(decoded->message.properties, message.properties);
    ASSERT_EQ(decoded->message.attachments.size(), 1u);
    EXPECT_EQ(decoded->message.attachments[0].embedded->properties,
              attachment.embedded->properties);

    QByteArray edited = file;
    // Changes the text but not the checksum stored with it. The file must still decode and only be
    // marked as edited. This relies on the encoder writing the subject's letters unescaped;
    // otherwise nothing would be replaced and the last check would fail.
    edited.replace("Ünïcode", "Edited");
    const auto changed = mapistore::decodeMessageFile(edited);
    ASSERT_TRUE(changed);
    EXPECT_TRUE(changed->editedElsewhere);
}

TEST(MessageFileTest, ATimeIsReadInUtcWhateverThePcsClockShowsThen)
{
    // Each text, taken as the PC's clock, is an hour that Sydney's clock skips or shows twice.
    support::PcZone sydney("Australia/Sydney");
    const struct
    {
        const char* text;
        std::int64_t secondsSinceEpoch;
        std::int64_t ticksOfFraction;
    } cases[] = {
        {"2027-10-03T02:30:00.0000000Z", 1822530600, 0},
        {"2027-10-03T02:00:00.0000000Z", 1822528800, 0},
        {"2027-04-04T02:30:00.1234567Z", 1806805800, 1234567},
    };
    for (const auto& row : cases) {
        const std::optional<mapistore::FileTime> time =
            mapistore::parseFileTime(QString::fromLatin1(row.text));
        ASSERT_TRUE(time) << row.text;
        // Milliseconds can't hold seven decimal places, so the whole second is converted and the
        // fraction added in ticks: .1234567 of a second is 1234567 ticks.
        const mapistore::FileTime second =
            mapistore::fileTimeOfUnixMilliseconds(row.secondsSinceEpoch * 1000);
        EXPECT_EQ(time->ticks, second.ticks + row.ticksOfFraction) << row.text;
        // Formatting writes seven decimals and the Z, so the rows use that full form to be able to
        // match their own text.
        EXPECT_EQ(mapistore::formatFileTime(*time), QString::fromLatin1(row.text));
    }
}

TEST(MessageFileTest, ATimeInUtcReadsWithAnyFractionOfASecondOrNoneAndNothingElseDoes)
{
    const struct
    {
        const char* text;
        std::int64_t ticksOfFraction;
    } read[] = {
        {"2030-01-15T09:00:00Z", 0},
        {"2030-01-15T09:00:00.5Z", 5000000},
        {"2030-01-15T09:00:00.123Z", 1230000},
    };
    // 2030-01-15T09:00:00Z in milliseconds, the second that all the accepted texts share. Short
    // fractions are filled up on the right to seven places, so .5 is 5000000 ticks and .123 is
    // 1230000.
    const mapistore::FileTime second = mapistore::fileTimeOfUnixMilliseconds(1894698000000);
    for (const auto& row : read) {
        const std::optional<mapistore::FileTime> time =
            mapistore::parseFileTime(QString::fromLatin1(row.text));
        ASSERT_TRUE(time) << row.text;
        EXPECT_EQ(time->ticks, second.ticks + row.ticksOfFraction) << row.text;
    }
    // Figures of another script, here Arabic-Indic and full-width, are none.
    for (const char16_t* text :
         {u"2030-01-15T09:00:00", u"2030-01-15 09:00:00Z", u"2030-01-15T09:00:00.12345678Z",
          u"2030-01-15T09:00Z", u"2030-02-30T09:00:00Z", u"2030-01-15T09:00:00+01:00",
          u"2030-01-15T09:00:00.\u0665Z", u"2030-01-15T09:00:00.\uFF15Z",
          u"\u0662\u0660\u0663\u0660-01-15T09:00:00Z"})
        EXPECT_FALSE(mapistore::parseFileTime(QString::fromUtf16(text)))
            << QString::fromUtf16(text).toStdString();
}

} // namespace
} // namespace outlooktest
