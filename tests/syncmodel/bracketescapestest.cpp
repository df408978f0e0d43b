// The decoder of the escapes in a mail profile's name.

#include "syncmodel/text/bracketescapes.h"

#include <gtest/gtest.h>

#include <string>

using namespace syncmodel;

namespace {

std::string decoded(std::string text, std::size_t extra = 4)
{
    std::string buffer = text;
    buffer.resize(text.size() + extra, '\0');
    DecodeBracketEscapes(buffer.data(), buffer.size());
    return std::string(buffer.c_str());
}

} // namespace

TEST(BracketEscapes, DecodesTheDigitBytesLowFirst)
{
    struct Case
    {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"My[prProfile", "My Profile"},
        {"plain name", "plain name"},
        {"[\x7B\x75"
         "ab",
         "\x11"},         // a decoded "[" decodes again with "ab"
        {"end[", "end["}, // fewer than two bytes after it
        {"end[p", "end[p"},
        {"a[prb[prc", "a b c"},
        {"cut[ppafter", "cut"}, // a decoded terminator ends the text
        {"[\xFF\xFF", std::string(1, char((0xFF - 0x70) * 17 % 256))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decoded(c.text), c.expected) << c.text;
}

TEST(BracketEscapes, ClearsTheWholeBufferOnlyWhenSomethingWasDecoded)
{
    char buffer[16] = "A[prB";
    buffer[10] = 'x'; // beyond the terminator
    DecodeBracketEscapes(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "A B");
    EXPECT_EQ(buffer[10], '\0');

    char untouched[16] = "AB";
    untouched[10] = 'x';
    DecodeBracketEscapes(untouched, sizeof untouched);
    EXPECT_EQ(untouched[10], 'x');
}

TEST(BracketEscapes, StopsAtTheBufferLengthWithoutATerminator)
{
    char buffer[4] = {'[', 'p', 'r', '['};
    DecodeBracketEscapes(buffer, sizeof buffer);
    EXPECT_EQ(buffer[0], ' ');
    EXPECT_EQ(buffer[1], '[');
    EXPECT_EQ(buffer[2], '\0');
}
