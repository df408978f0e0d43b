// A package copied into the log holds no credential, in text XML and in WBXML.

#include "sync/duzezudaruzi/server/controller/credentialmask.h"

#include <gtest/gtest.h>

using namespace duzezudaruzi;

namespace {

TEST(CredentialMask, TheCredsDataIsMaskedAndNothingElse)
{
    const QByteArray xml = "<SyncML><SyncHdr><Cred><Meta><Type>syncml:auth-basic</Type></Meta>"
                           "<Data>YW5uOnNlY3JldA==</Data></Cred></SyncHdr><SyncBody><Alert>"
                           "<Data>200</Data></Alert></SyncBody></SyncML>";
    const QByteArray masked = MaskCredentials(xml, false);
    EXPECT_FALSE(masked.contains("YW5uOnNlY3JldA=="));
    EXPECT_TRUE(masked.contains("<Data>****************</Data></Cred>"));
    EXPECT_TRUE(masked.contains("<Data>200</Data>")) << "other Data stays";
    EXPECT_EQ(masked.size(), xml.size());
}

TEST(CredentialMask, WbxmlCredsDataIsMaskedAsStringAndOpaque)
{
    // SyncML, SyncHdr, Cred with a Meta on the MetInf page, Data as an inline string; then a
    // second Cred whose Data is opaque; then a Data outside any Cred.
    const QByteArray wbxml = QByteArray::fromHex("02a4016a00"
                                                 "6d"
                                                 "6c"
                                                 "4e"
                                                 "5a"
                                                 "0001"
                                                 "53"
                                                 "03"
                                                 "6d6435"
                                                 "00"
                                                 "01"
                                                 "0000"
                                                 "01"
                                                 "4f"
                                                 "03"
                                                 "736563726574"
                                                 "00"
                                                 "01"
                                                 "01"
                                                 "4e"
                                                 "4f"
                                                 "c3"
                                                 "04"
                                                 "70617373"
                                                 "01"
                                                 "01"
                                                 "01"
                                                 "6b"
                                                 "4f"
                                                 "03"
                                                 "323030"
                                                 "00"
                                                 "01"
                                                 "01"
                                                 "01");
    const QByteArray masked = MaskCredentials(wbxml, true);
    EXPECT_FALSE(masked.contains("secret"));
    EXPECT_FALSE(masked.contains("pass"));
    EXPECT_TRUE(masked.contains("md5")) << "the Meta stays";
    EXPECT_TRUE(masked.contains("200")) << "Data outside a Cred stays";
    EXPECT_EQ(masked.size(), wbxml.size());
}

} // namespace
