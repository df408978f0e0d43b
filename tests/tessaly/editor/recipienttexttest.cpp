/*
 * Tests the text functions behind the recipient field without any widget. A Line pairs a text with
 * a string of marks, and objectBefore turns the marks into the callback that tells the functions
 * which object a position belongs to. Tables of such lines go through splitting and the search for
 * typed text, while cleaning takes plain strings.
 */
#include "tessaly/editor/recipients/recipienttext.h"

#include <gtest/gtest.h>

using namespace recipienttext;

namespace {

/// A text in which each character of `objects` that is not a blank names its object: "-1111--".
struct Line
{
    QString text;
    QString objects;

    // A position asks about the character in front of it: in "-111", position 2 reads index 1 and
    // gives 1. Position 0 and positions past the end give 0, no object. The callback holds this,
    // so the line must outlive it.
    ObjectBefore objectBefore() const
    {
        return [this](int position) {
            if (position <= 0 || position > objects.size())
                return 0;
            const QChar mark = objects.at(position - 1);
            return mark.isDigit() ? mark.digitValue() : 0;
        };
    }
};

QStringList texts(const QList<Segment>& segments)
{
    QStringList result;
    for (const Segment& segment : segments)
        result << QString("%1:%2").arg(segment.object).arg(segment.text);
    return result;
}

} // namespace

TEST(RecipientText, SplitsAtSeparatorsAndWhereAnObjectBegins)
{
    // A repeated 123 comes out twice, as splitting drops no duplicates. The last line has no
    // comma, so the change of object alone parts Ann from Bob.
    const struct
    {
        Line line;
        QStringList expected;
    } cases[] = {
        {{"123, 456 , 123", "--------------"}, {"0:123", "0:456", "0:123"}},
        {{", ,  ,", "------"}, {}},
        // The joiners behind objects read as blanks.
        {{" John 555", "-1111----"}, {"1:John", "0:555"}},
        {{" Ann , Bob , 12\n34", "-111---222--------"}, {"1:Ann", "2:Bob", "0:12 34"}},
        {{" Ann  Bob ", "-111--222-"}, {"1:Ann", "2:Bob"}},
    };
    for (const auto& each : cases) {
        const Line& line = each.line;
        EXPECT_EQ(texts(splitSegments(line.text, u',', line.objectBefore())), each.expected)
            << line.text.toStdString();
    }
}

TEST(RecipientText, FindsTheTypedTextAroundThePosition)
{
    const struct
    {
        Line line;
        int position;
        QString typed;
    } cases[] = {
        {{"\u200DAnn\u200D, jo", "-111------"}, 10, "jo"},
        {{"12, 34", "------"}, 1, "12"},
        {{"12, 34", "------"}, 6, "34"},
        {{"\u200DAnn\u200Djo", "-111---"}, 7, "jo"},
        {{"ab  , cd", "--------"}, 2, "ab"},
    };
    for (const auto& each : cases) {
        const Line& line = each.line;
        // The end is inclusive, hence the + 1 below: at position 1 in "12, 34", start 0 and end 1
        // give two characters. An end before the start means no typed text.
        const int start = typedTextStart(line.text, each.position, u',', line.objectBefore());
        const int end = typedTextEnd(line.text, each.position, u',', line.objectBefore());
        const QString typed = end < start ? QString() : line.text.mid(start, end - start + 1);
        EXPECT_EQ(typed, each.typed) << line.text.toStdString() << " at " << each.position;
    }
}

TEST(RecipientText, CleansNumbersButKeepsWhatBelongsToAnAddress)
{
    // Dashes and slashes go from a number but stay in text with an @; blanks go from both, and a
    // dot is kept.
    EXPECT_EQ(cleanAddress("040-123 45"), "04012345");
    EXPECT_EQ(cleanAddress("(09) 1/2"), "0912");
    EXPECT_EQ(cleanAddress("040.123"), "040.123");
    EXPECT_EQ(cleanAddress("first-last/x@example.com"), "first-last/x@example.com");
    EXPECT_EQ(cleanAddress("a b@c.d"), "ab@c.d");
}
