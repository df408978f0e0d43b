/*
 * Parses texts of hex digits, a hyphen and an occurrence key into CMapiUID, then formats the same
 * object, so Format works on just what Parse left there.
 */
#include "mapi/helper/mapiuid.h"

#include <gtest/gtest.h>

namespace outlooktest {
namespace {

using namespace mapi;

TEST(MapiUidTest, ParsesAndFormatsBothHalves)
{
    struct Case
    {
        QString text;
        HRESULT parsed;
        QString hex;
        QString key;
        HRESULT formatted;
        QString formattedText;
    };
    // The hyphen decides between S_OK and S_FALSE, even with an empty key. A lone last digit is
    // dropped: 0A1 gives 0A.
    const Case cases[] = {
        {u"0A1b"_qs, S_FALSE, u"0A1B"_qs, {}, S_OK, u"0A1B"_qs},
        {u"0A1B-20240101T000000"_qs, S_OK, u"0A1B"_qs, u"20240101T000000"_qs, S_OK,
         u"0A1B-20240101T000000"_qs},
        {u"0A1B-"_qs, S_OK, u"0A1B"_qs, {}, S_OK, u"0A1B"_qs},
        {u"-20240101T000000-1"_qs, S_OK, {}, u"20240101T000000-1"_qs, E_FAIL, {}},
        {u"0G12"_qs, S_FALSE, {}, {}, E_FAIL, {}},
        {u"0A1"_qs, S_FALSE, u"0A"_qs, {}, S_OK, u"0A"_qs},
    };
    for (const Case& test : cases) {
        CMapiUID uid;
        EXPECT_EQ(uid.Parse(test.text), test.parsed) << test.text.toStdString();
        EXPECT_EQ(uid.m_EntryID.GetHexString(), test.hex) << test.text.toStdString();
        EXPECT_EQ(uid.m_OccurrenceKey, test.key) << test.text.toStdString();
        // A failing Format must leave its output as it was, which this text makes visible.
        QString formatted = u"untouched"_qs;
        EXPECT_EQ(uid.Format(formatted), test.formatted) << test.text.toStdString();
        EXPECT_EQ(formatted, test.formatted == S_OK ? test.formattedText : u"untouched"_qs);
    }
}

TEST(MapiUidTest, EmptyTextChangesNothing)
{
    CMapiUID uid;
    // Set beforehand, since an empty key would not show whether Parse had cleared it.
    uid.m_OccurrenceKey = u"kept"_qs;
    EXPECT_EQ(uid.Parse({}), E_FAIL);
    EXPECT_EQ(uid.m_OccurrenceKey, u"kept"_qs);
}

} // namespace
} // namespace outlooktest
