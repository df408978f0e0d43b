// The frame of an outgoing message: its header, Sync containers, the failing last answer and
// the status-only answer.

#include "syncml/commands/statusobject.h"
#include "syncml/parser/messagehandler.h"
#include "syncml/parser/smlparser.h"

#include <gtest/gtest.h>

using namespace syncml;
using syncmodel::E_FAIL;

namespace {

class Frame : public ::testing::Test
{
protected:
    // Runs after all members exist, so the handler gets a complete parser. The parser in turn is
    // built on m_stream, which therefore has to stay declared before it.
    Frame() { m_handler.SetParser(&m_parser); }

    // Hands over the address of the member and not of a local, so the mode is still there when a
    // later call writes the message.
    void format(std::int16_t version)
    {
        m_mode = CProtocolMode(version);
        m_handler.SetOutputFormat(false, &m_mode);
    }

    // Can be called in the middle of a message: the tests read the text, add more commands and
    // read it again.
    QString text()
    {
        CByteStream body;
        m_handler.GetMessageBody(&body, false);
        return QString::fromUtf8(body.bytes());
    }

    // AddCommand takes the pointer by reference, so it needs a named variable. A command that is
    // refused stays in that variable and is destroyed on return.
    HRESULT add(std::unique_ptr<CXMLObject> object)
    {
        std::unique_ptr<CXMLObject> kept = std::move(object);
        return m_handler.AddCommand(kept);
    }

    CProtocolMode m_mode{kSyncML12};
    CStreamHandler m_stream;
    CSMLParser m_parser{&m_stream};
    CSMLMessageHandler m_handler;
};

std::unique_ptr<CSMLStatusObject> status(const QString& cmdRef)
{
    auto made = std::make_unique<CSMLStatusObject>();
    made->SetMsgRef(1);
    made->SetCmdRef(cmdRef);
    made->SetCmd(u"Add"_qs);
    made->SetStatusCode(200);
    return made;
}

TEST_F(Frame, StartsOnceWithItsIdentifiers)
{
    // Without a mode the message comes out as SyncML 1.1, which the namespace and VerDTD checked
    // below show.
    m_handler.SetOutputFormat(false, nullptr);
    // An empty session identifier or an empty target is refused, and the refusal leaves the
    // handler unstarted, so the valid call after these two still succeeds.
    EXPECT_EQ(m_handler.StartMessage({}, 1, u"IMEI:1"_qs, u"http://pc"_qs, {}, false), E_FAIL);
    EXPECT_EQ(m_handler.StartMessage(u"1"_qs, 1, {}, u"http://pc"_qs, {}, false), E_FAIL);
    // The fifth argument, when given, takes the place of the third as the Target LocURI. The
    // expected text has IMEI:1?after=x there.
    ASSERT_EQ(m_handler.StartMessage(u"4"_qs, 3, u"IMEI:1"_qs, u"http://pc"_qs,
                                     u"IMEI:1?after=x"_qs, false),
              0);
    // The same arguments fail now because a message is already open.
    EXPECT_EQ(m_handler.StartMessage(u"4"_qs, 3, u"IMEI:1"_qs, u"http://pc"_qs, {}, false), E_FAIL);
    const QString message = text();
    EXPECT_TRUE(message.startsWith(u"<SyncML xmlns='SYNCML:SYNCML1.1'><SyncHdr><VerDTD>1.1"_qs))
        << message.toStdString();
    EXPECT_TRUE(message.contains(u"<SessionID>4</SessionID><MsgID>3</MsgID>"_qs));
    EXPECT_TRUE(message.contains(u"<Target><LocURI>IMEI:1?after=x</LocURI></Target>"_qs));
    EXPECT_TRUE(message.endsWith(u"<Final/></SyncBody></SyncML>"_qs));
}

TEST_F(Frame, FailingAnswerTurnsStatusesAndDropsSyncsAndAlerts)
{
    format(kSyncML12);
    // With true as the last argument the body gets an element with Data 222 and no Final, in
    // contrast to the false used in the test above.
    ASSERT_EQ(m_handler.StartMessage(u"1"_qs, 2, u"IMEI:1"_qs, u"http://pc"_qs, {}, true), 0);
    EXPECT_TRUE(text().contains(u"<Data>222</Data>"_qs));
    EXPECT_FALSE(text().contains(u"<Final/>"_qs));
    ASSERT_EQ(add(status(u"2"_qs)), 0);
    // kNoValue leaves MaxObjSize out of the container, while the change count of 5 is written.
    ASSERT_EQ(m_handler.AddSync(u"./C"_qs, u"./contacts"_qs, 5, CSMLMessageHandler::kNoValue), 0);
    EXPECT_TRUE(text().contains(u"<NumberOfChanges>5</NumberOfChanges>"_qs));
    EXPECT_FALSE(text().contains(u"MaxObjSize"_qs));

    // Failing the message removes the Sync and the Alert and leaves a Status with 512 where 200
    // was set. It also adds the Final that was missing until now.
    ASSERT_EQ(m_handler.FailMessage(512), 0);
    const QString failed = text();
    EXPECT_FALSE(failed.contains(u"<Sync>"_qs)) << failed.toStdString();
    EXPECT_FALSE(failed.contains(u"<Alert>"_qs));
    EXPECT_TRUE(failed.contains(u"<Data>512</Data>"_qs));
    EXPECT_TRUE(failed.endsWith(u"<Final/></SyncBody></SyncML>"_qs));
    // Commands still go in before the Final.
    ASSERT_EQ(add(status(u"3"_qs)), 0);
    EXPECT_TRUE(text().endsWith(u"</Status><Final/></SyncBody></SyncML>"_qs));

    // A handler that never started a message has nothing to fail, and says so with E_FAIL.
    CSMLMessageHandler idle;
    EXPECT_EQ(idle.FailMessage(512), E_FAIL);
}

TEST_F(Frame, ASyncPairThatDoesNotFitChangesNothing)
{
    format(kSyncML11);
    ASSERT_EQ(m_handler.StartMessage(u"1"_qs, 2, u"IMEI:1"_qs, u"http://pc"_qs, {}, false), 0);
    // Leaves room for 20 more bytes. The bare tags of a Sync pair take 13 of them in XML, so the
    // two LocURIs cannot fit.
    ASSERT_EQ(m_handler.SetMaxMessageSize(m_handler.GetSizeEstimate() + 20), 0);
    const int before = m_handler.GetCommands().GetSize();
    EXPECT_EQ(m_handler.AddSync(u"./C"_qs, u"./contacts"_qs, 5, 100), kMessageFull);
    EXPECT_TRUE(m_handler.IsMessageFull());
    // An unchanged count shows that neither the opening element nor its end marker was left behind
    // by the refused pair.
    EXPECT_EQ(m_handler.GetCommands().GetSize(), before);
    // The message is already full here, yet an empty target gives E_FAIL and not kMessageFull.
    EXPECT_EQ(m_handler.AddSync({}, u"./contacts"_qs, 5, 100), E_FAIL);
}

TEST_F(Frame, HeaderStatusAnswersTheReceivedMessage)
{
    format(kSyncML12);
    // Needs no StartMessage before it: the call builds and sends a whole message. The received
    // number 5 becomes MsgRef 5, with CmdRef 0 for the header, and the answer itself is numbered 5
    // + 1 = 6.
    ASSERT_EQ(m_handler.SendHeaderStatus(u"9"_qs, 5, u"IMEI:1"_qs, u"http://pc"_qs, {}, 503), 0);
    // The message went to the parser's output stream, so it is taken from there and not read with
    // text().
    std::unique_ptr<CByteStream> sent = m_stream.TakeOutput();
    ASSERT_TRUE(sent);
    const QString message = QString::fromUtf8(sent->bytes());
    EXPECT_TRUE(message.contains(u"<MsgID>6</MsgID>"_qs)) << message.toStdString();
    EXPECT_TRUE(message.contains(u"<MsgRef>5</MsgRef><CmdRef>0</CmdRef><Cmd>SyncHdr</Cmd>"_qs));
    EXPECT_TRUE(message.contains(u"<Data>503</Data>"_qs));
    EXPECT_TRUE(message.contains(u"<Final/>"_qs));
    // The handler is left without an open message.
    EXPECT_FALSE(m_handler.IsMessageStarted());
}

} // namespace
