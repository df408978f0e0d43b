#include "gantry/wsp/wspencoding.h"
#include "gantry/contenttypes.h"

#include <gtest/gtest.h>

using namespace gantry;
using Wsp = CWSPEncoding;
using namespace std::literals;

namespace {

template<typename Encode, typename Decode>
void expectBothWays(Encode encode, Decode decode,
                    std::vector<std::pair<std::uint32_t, Octets>> cases)
{
    for (const auto& [value, octets] : cases) {
        Octets written;
        encode(value, written);
        EXPECT_EQ(written, octets);
        OctetReader in(octets);
        EXPECT_EQ(decode(in), value);
        EXPECT_TRUE(in.atEnd() && !in.failed());
    }
}

TEST(WspEncoding, Numbers)
{
    expectBothWays(Wsp::EncodeUintvar, Wsp::DecodeUintvar,
                   {{0, {0}},
                    {127, {0x7F}},
                    {128, {0x81, 0}},
                    {16383, {0xFF, 0x7F}},
                    {0xFFFFFFFF, {0x8F, 0xFF, 0xFF, 0xFF, 0x7F}}});
    expectBothWays(Wsp::EncodeIntegerValue, Wsp::DecodeIntegerValue,
                   {{5, {0x85}},
                    {127, {0xFF}},
                    {128, {1, 0x80}},
                    {1000, {2, 3, 0xE8}},
                    {0x01000000, {4, 1, 0, 0, 0}}});
    expectBothWays(Wsp::EncodeValueLength, Wsp::DecodeValueLength,
                   {{30, {0x1E}}, {31, {0x1F, 0x1F}}, {200, {0x1F, 0x81, 0x48}}});
}

TEST(WspEncoding, TextsInEveryFormAreConsumedWhole)
{
    const std::pair<Octets, std::u16string> cases[] = {
        {{'H', 'i', 0}, u"Hi"},
        {{0x7F, 0x80, '5', 0}, u"€5"},
        {{5, 0xEA, 0x7F, 0xC3, 0xA4, 0}, u"ä"},
        {{4, 0xEA, 'a', 0xFF, 0}, u"a\uFFFD"},
        {{4, 0x88, 0x7F, 0xB6, 0}, u"Ж"},
        {{4, 0xFE, 'a', 0x80, 0}, u"a€"},
        {{7, 2, 0x07, 0xEA, 0x7F, 0xA4, 0xA4, 0}, u"中"},
        {{9, 2, 0x03, 0xE8, 'H', 0, 'i', 0, 0, 0}, u"Hi"},
        {{11, 2, 0x03, 0xE8, 0x7F, 0xFE, 0xFF, 0, 'H', 0x04, 0x16, 0}, u"HЖ"},
    };
    for (const auto& [octets, text] : cases) {
        OctetReader in(octets);
        EXPECT_EQ(Wsp::DecodeEncodedStringW(in), text);
        EXPECT_TRUE(in.atEnd() && !in.failed());
    }
}

TEST(ContentTypes, MapBothWays)
{
    EXPECT_EQ(MapMimeStringToTypeCode("image/jpeg"), 0x1E);
    EXPECT_EQ(MapMimeStringToTypeCode("IMAGE/JPEG"), kTypeNone);
    EXPECT_EQ(MapMimeStringToTypeCode("application/smil"), kTypeSmil);
    EXPECT_STREQ(MapTypeCodeToMimeString(0x26), "x-wap.multipart/alternative");
    EXPECT_EQ(MapTypeCodeToMimeString(0x46), nullptr);
    EXPECT_EQ(MapTypeCodeToMimeString(kTypeNone), nullptr);
}

TEST(WspEncoding, CharacterSetsByNumberOrName)
{
    const std::pair<std::string, int> cases[] = {
        {"\x81\x84", 28591},         {"\x81iso-8859-1\0"s, 28591}, {"\x81\"Latin2\0"s, 28592},
        {"\x81UTF-8\0"s, 65001},     {"\x81shift_jis\0"s, 932},    {"\x81windows-1251\0"s, 1252},
        {"\x81\x02\x07\xEA", 10002},
    };
    for (const auto& [parameter, codePage] : cases) {
        const Octets octets(parameter.begin(), parameter.end());
        OctetReader in(octets);
        EXPECT_EQ(Wsp::DecodeCharsetParameter(in), codePage) << parameter;
        EXPECT_TRUE(in.atEnd() && !in.failed()) << parameter;
    }
}

} // namespace
