/*
 * Checks that splitting a CSV line undoes the quoting that goes with writing one. A table of lines
 * gives the result and the fields expected for each, and a round trip sends escaped text through
 * the splitter.
 */
#include "corbane/csv/csvline.h"

#include <gtest/gtest.h>

namespace {

struct SplitCase
{
    const char16_t* line;
    const char16_t* separator;
    bool result;
    QStringList fields;
};

class CsvLineTest : public testing::TestWithParam<SplitCase>
{
};

TEST_P(CsvLineTest, SplitsLikeTheWriterJoins)
{
    const SplitCase& split = GetParam();
    QStringList fields;
    // The fields are compared after a failed split too, so the table also fixes what is left in
    // the list then.
    EXPECT_EQ(corbane::splitCsvLine(split.line, split.separator, fields), split.result);
    EXPECT_EQ(fields, split.fields);
}

INSTANTIATE_TEST_SUITE_P(
    Records, CsvLineTest,
    testing::Values(SplitCase{u"a,b,c", u",", true, {u"a"_qs, u"b"_qs, u"c"_qs}},
                    SplitCase{u"\"a,b\",c", u",", true, {u"a,b"_qs, u"c"_qs}},
                    SplitCase{u"\"say \"\"hi\"\"\",x", u",", true, {u"say \"hi\""_qs, u"x"_qs}},
                    // A trailing separator adds no empty field; an empty quoted field is a field.
                    SplitCase{u"a,\"\",", u",", true, {u"a"_qs, u""_qs}},
                    SplitCase{u"\"line\none\",b", u",", true, {u"line\none"_qs, u"b"_qs}},
                    // A separator of several characters, also inside quotes.
                    SplitCase{u"\"a;;b\";;c;;", u";;", true, {u"a;;b"_qs, u"c"_qs}},
                    SplitCase{u"a;b;;c", u";;", true, {u"a;b"_qs, u"c"_qs}},
                    // A quote left open fails, keeping what came before it.
                    SplitCase{u"a,\"b,c", u",", false, {u"a"_qs}},
                    SplitCase{u"\"open", u",", false, {}}, SplitCase{u"", u",", true, {}}));

TEST(CsvLine, EscapedTextSplitsBackToItself)
{
    // The text holds a comma and six quotes. Doubled they make twelve, and with the enclosing pair
    // fourteen, an even number, so no quote is left open.
    const QString text = u"He said \"no\", then \"\"yes\"\""_qs;
    const QString line = u"\""_qs + corbane::escapeCsvQuotes(text) + u"\",tail"_qs;
    QStringList fields;
    ASSERT_TRUE(corbane::splitCsvLine(line, u",", fields));
    EXPECT_EQ(fields, (QStringList{text, u"tail"_qs}));
    EXPECT_FALSE(corbane::hasOpenQuote(line));
    // Three quotes: one opens the field and the doubled pair is text, so the field is still open.
    EXPECT_TRUE(corbane::hasOpenQuote(u"\"a\"\"b"));
}

} // namespace
