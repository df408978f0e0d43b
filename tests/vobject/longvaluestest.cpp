// Long values read, stored and written give exactly the bytes that the codec gave before it
// widened long ASCII values as they came and converted written text a piece at a time: each
// digest was taken from that code, over every entry's four stored forms and the written text.
// A changed digest means changed shadows, whose hashes would turn unchanged entries into
// amendments.

#include "longvaluecases.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

TEST(LongValues, ReadStoredAndWrittenAsBefore)
{
    // In the order of the cases.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"a folded Base64 photo",
         "bec52432830cc1844d4fb48e12015106f80d4b840ebc8ae2100387e2391dab69"},
        {"UTF-8 beyond ASCII after 100,000 ASCII bytes",
         "b4674df6619d4fe2f2eaf902fb182a37e2b7dcc8e372f909b91cc4bce251d98b"},
        {"code page 0 beyond ASCII after 100,000 ASCII bytes, folded",
         "83462385618ce6b7b677b7df1a5ba0d1de5dba9a031bc4eb346e514cccf7453c"},
        {"UTF-7 is never widened",
         "70c1d8fbec44a7eca2cfa52be676dfe3825ac22456856589077efdb5ca375e97"},
        {"ISO 8859-2 is never widened",
         "282238e50948e10d8ad78169e60d19ffc1d63ececb7d44b70091813ae3a3e265"},
        {"a byte order mark in front of a long value",
         "015a9888e9bcd8aed3ebf4d7e469a2e4cb70056cd5d7a86a794fafb7fcdf445e"},
        // Written with folds at 75 bytes of the line; only a calendar file is written so.
        {"long backslash-escaped text",
         "a7fb42f06435ce37c3d0c12a0f836ede785386910e2a5e49dc712af7eecd2709"},
        {"separators and surrogate pairs at the edges of the writer's pieces",
         "df1a2f6e45af71d4dcbbfeba120110b6cf7df5820b473a8a8abd0d818050e26f"},
        {"separators and surrogate pairs at the edges of the writer's pieces",
         "446258fbfde15db07613b7a2b0b724a2ef0240eb128e32274d91f81900b1fd0d"},
        {"separators and surrogate pairs at the edges of the writer's pieces",
         "ba994f504c06dca9e4f838fd932bede904be6b739ac2f329a2626aa25d1ddbc6"},
        {"separators and surrogate pairs at the edges of the writer's pieces",
         "ae76a0234a869224dde3019bed5add7076029c584c134bc643bb7ae828cfc18a"},
        {"many short cards", "42ccdd713578b1831c48b14c9df914aa60d58ee31f2303f0dd18c8f360c1ab4d"},
    };
    const std::vector<vobjecttest::LongValueCase> cases = vobjecttest::longValueCases();
    ASSERT_EQ(cases.size(), expected.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        ASSERT_EQ(cases[i].label, expected[i].first);
        EXPECT_EQ(vobjecttest::longValueDigest(cases[i]).toStdString(), expected[i].second)
            << cases[i].label << ", case " << i;
    }
}

} // namespace
