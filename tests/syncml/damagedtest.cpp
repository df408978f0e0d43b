// Damaged messages end with an error or a request for more input, never a crash or a hang.

#include "fixture.h"
#include "messages.h"

#include <gtest/gtest.h>

using namespace syncml;
using namespace syncml::test;

namespace {

// The last byte declares an empty string table, so a case appended to this starts straight with
// body tokens.
const QByteArray kHeader = QByteArray::fromHex("02a4016a00"); // WBXML 1.2, SyncML 1.2, UTF-8

// Accepts 0 for a finished scan, 3 for one that ended with elements still open, and any failure
// code. Any other result makes the check false.
bool endedCleanly(HRESULT result)
{
    return result == 0 || result == 3 || syncmodel::failed(result);
}

TEST(DamagedMessages, CutAtEveryLength)
{
    for (const bool wbxml : {false, true}) {
        const QByteArray message = everyCommand(kSyncML12, wbxml, false);
        // Stops one byte short of the whole message, so no prefix may count as complete. A fresh
        // Reading for each length keeps one prefix from continuing another.
        for (int length = 0; length < message.size(); ++length) {
            Reading reading;
            const HRESULT result = reading.feed(message.left(length));
            EXPECT_TRUE(endedCleanly(result)) << length;
            EXPECT_EQ(reading.parser.GetCompleteMessageCount(), 0) << wbxml << " " << length;
        }
    }
}

TEST(DamagedMessages, WbxmlPrimitivesOutOfBounds)
{
    // Lengths carry seven bits per byte, the high bit meaning that more follow. In the last case
    // 8f 7f claims 15 * 128 + 127 = 2047 table bytes, and a single byte comes after it.
    const QByteArray cases[] = {
        // SyncML, SyncHdr, VerDTD holding an opaque item of 4 GB.
        kHeader + QByteArray::fromHex("6d6c71c38fffffff7f31"),
        // An opaque length of six bytes.
        kHeader + QByteArray::fromHex("6d6c71c3818080808001310101"),
        // A string-table reference past the table.
        QByteArray::fromHex("02a4016a03610062006d6c71837f010101"),
        // A string table longer than the message.
        QByteArray::fromHex("02a4016a8f7f61"),
    };
    for (const QByteArray& message : cases) {
        Reading reading;
        EXPECT_TRUE(endedCleanly(reading.feed(message))) << message.toHex().toStdString();
        EXPECT_EQ(reading.parser.GetCompleteMessageCount(), 0);
    }
}

TEST(DamagedMessages, DeepNestingAndOpenCdata)
{
    QByteArray deep = "<SyncML><SyncBody>";
    for (int i = 0; i < 10000; ++i)
        deep += "<Add><Item>";
    Reading nested;
    EXPECT_EQ(nested.feed(deep), 3);
    // The opening tags are still in the text, so the second Reading gets the 20,000 nested
    // elements again from the start, this time closed.
    for (int i = 0; i < 10000; ++i)
        deep += "</Item></Add>";
    deep += "</SyncBody></SyncML>";
    Reading closed;
    EXPECT_EQ(closed.feed(deep), 0);
    EXPECT_GE(closed.objects.GetSize(), 4);

    Reading cdata;
    // Bypasses feed, which passes false as the last argument of ParseStream. With true, the
    // unclosed CDATA section must end in an error and not in a request for more input.
    cdata.stream.AppendInput(
        std::make_unique<CByteStream>(QByteArray("<SyncML><SyncBody><Alert><Data><![CDATA[200")));
    EXPECT_EQ(cdata.parser.ParseStream(false, false, true), syncmodel::E_UNEXPECTED);
}

TEST(DamagedMessages, ItemsThatAreNotThere)
{
    Reading reading;
    ASSERT_EQ(reading.feed("<SyncML><SyncBody><Add><CmdID>1</CmdID><Item></Add><Status><Data>"
                           "200</Data></Status><Put><Item><Meta><Type>application/vnd.syncml-"
                           "devinf+xml</Type></Meta><Data><DevInf><Man>x</Man></Data></Item>"
                           "</Put></SyncBody></SyncML>"),
              0);
    // Whatever the damaged message left in the array is written as well. The results are ignored,
    // because getting through the loop is the check.
    for (int i = 0; i < reading.objects.GetSize(); ++i) {
        const CProtocolMode mode(kSyncML12);
        reading.objects.GetAt(i)->Write(true, &reading.parser, &mode);
    }
}

} // namespace
