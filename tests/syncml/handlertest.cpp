// The body builder: order, numbering and the size limit of outgoing messages.

#include "messages.h"

#include "syncml/commands/alertobject.h"
#include "syncml/commands/statusobject.h"

#include <gtest/gtest.h>

using namespace syncml;
using namespace syncml::test;

namespace {

/// A body with only a Final, commands going in before it.
class Body : public CSMLMessageHandler
{
public:
    // Skips StartMessage by placing the Final in the protected list and setting the started flag
    // by hand, so the body text holds commands and a Final with no header around them. The parser
    // and mode are members of this class, which the base constructor cannot see yet, so they are
    // set here.
    Body()
    {
        SetParser(&m_parser);
        SetOutputFormat(false, &m_mode);
        auto final = std::make_unique<CXMLObject>();
        final->SetName(u"Final"_qs);
        final->SetType(syncmodel::kXmlEmptyElement);
        m_Elements.Add(std::move(final));
        m_bMessageStarted = true;
    }

    HRESULT add(std::unique_ptr<CXMLObject> object)
    {
        std::unique_ptr<CXMLObject> kept = std::move(object);
        return AddCommand(kept);
    }

    QString text()
    {
        CByteStream body;
        GetMessageBody(&body, false);
        return QString::fromUtf8(body.bytes());
    }

private:
    CProtocolMode m_mode{kSyncML12};
    CStreamHandler m_stream;
    CSMLParser m_parser{&m_stream};
};

// Both references vary because they decide where a Status goes. Command, code and the rest stay
// fixed.
std::unique_ptr<CSMLStatusObject> status(std::int32_t msgRef, const QString& cmdRef)
{
    auto made = std::make_unique<CSMLStatusObject>();
    made->SetMsgRef(msgRef);
    made->SetCmdRef(cmdRef);
    made->SetCmd(u"Add"_qs);
    made->SetStatusCode(200);
    return made;
}

// Lists the Statuses in their current order as MsgRef.CmdRef, for example "1.2 1.5". The cast
// skips other commands, so an Alert between two Statuses does not show.
QString cmdRefs(CSMLMessageHandler& handler)
{
    QStringList refs;
    for (int i = 0; i < handler.GetCommands().GetSize(); ++i) {
        if (auto* made = dynamic_cast<CSMLStatusObject*>(handler.GetCommands().GetAt(i)))
            refs << u"%1.%2"_qs.arg(made->GetMsgRef()).arg(made->GetCmdRef());
    }
    return refs.join(u' ');
}

TEST(MessageBody, StatusesKeepTheOrderOfTheCommandsTheyAnswer)
{
    Body body;
    ASSERT_EQ(body.add(status(1, u"2"_qs)), 0);
    ASSERT_EQ(body.add(status(1, u"5"_qs)), 0);
    // Answers command 3, so it must go between the Statuses for 2 and 5 although it is added last.
    ASSERT_EQ(body.add(status(1, u"3"_qs)), 0);
    EXPECT_EQ(cmdRefs(body), u"1.2 1.3 1.5"_qs);
    auto alert = std::make_unique<CSMLAlertObject>();
    alert->SetAlertCode(200);
    ASSERT_EQ(body.add(std::move(alert)), 0);
    ASSERT_EQ(body.add(status(1, u"1"_qs)), 0);
    // Its MsgRef is higher than that of the others, so it goes behind the Alert. The four Statuses
    // of message 1 and the Alert come before it, which makes it number 6 in the text expected
    // below.
    ASSERT_EQ(body.add(status(2, u"1"_qs)), 0);
    EXPECT_EQ(cmdRefs(body), u"1.1 1.2 1.3 1.5 2.1"_qs);
    // The Alert stays after the Statuses that were there before it; Final stays last.
    EXPECT_TRUE(body.text().endsWith(u"<Data>200</Data></Alert><Status><CmdID>6</CmdID><MsgRef>2"
                                     "</MsgRef><CmdRef>1</CmdRef><Cmd>Add</Cmd><Data>200</Data>"
                                     "</Status><Final/>"_qs));
}

TEST(MessageBody, CommandsAreNumberedInDocumentOrder)
{
    Body body;
    // The numbers 7, 8 and 9 must not survive: writing the body renumbers the commands 1, 2 and 3
    // by position.
    for (int id : {7, 8, 9}) {
        auto alert = std::make_unique<CSMLAlertObject>();
        alert->SetCmdIDNumber(id);
        alert->SetAlertCode(201);
        ASSERT_EQ(body.add(std::move(alert)), 0);
    }
    const QString text = body.text();
    EXPECT_TRUE(text.startsWith(u"<Alert><CmdID>1</CmdID>"_qs));
    EXPECT_TRUE(text.contains(u"<Alert><CmdID>2</CmdID>"_qs));
    EXPECT_TRUE(text.contains(u"<Alert><CmdID>3</CmdID>"_qs));
}

TEST(MessageBody, AFullMessageGoesWithoutFinal)
{
    Body body;
    auto alert = std::make_unique<CSMLAlertObject>();
    alert->SetData(QString(30, u'1'));
    std::unique_ptr<CXMLObject> command = std::move(alert);
    // Written once beforehand because GetOutputSize is read on the next line, and the limit is
    // derived from it.
    ASSERT_GT(command->Write(false, body.GetParser(), body.GetVersion()), 0);
    // Sets the limit one byte below 50 plus the size of the command, so the command must be
    // refused.
    body.SetMaxMessageSize(50 + command->GetOutputSize() - 1);
    EXPECT_EQ(body.AddCommand(command), kMessageFull);
    EXPECT_TRUE(command) << "the caller keeps a refused command";
    EXPECT_TRUE(body.IsMessageFull());
    // Even the Final that the constructor put in is gone from the text of a full message.
    EXPECT_EQ(body.text(), QString());
}

TEST(MessageBody, Refusals)
{
    Body body;
    // A Sync cannot enter as an ordinary command; AddSync and openSync exist for it.
    auto sync = std::make_unique<CXMLObject>();
    sync->SetName(u"Sync"_qs);
    EXPECT_EQ(body.add(std::move(sync)), syncmodel::E_FAIL);
    // No Sync is open at this point, so there is nothing to close.
    EXPECT_EQ(body.CloseSync(), syncmodel::E_FAIL);
    EXPECT_EQ(body.GetMessageBody(nullptr, false), syncmodel::E_FAIL);

    CSMLMessageHandler empty;
    // Resetting an unused handler succeeds but does not start a message, so the command after it
    // is still refused.
    EXPECT_EQ(empty.Reset(), 0);
    std::unique_ptr<CXMLObject> alert = std::make_unique<CSMLAlertObject>();
    EXPECT_EQ(empty.AddCommand(alert), syncmodel::E_FAIL);

    ASSERT_EQ(body.add(status(1, u"1"_qs)), 0);
    // The limit may equal what the body already takes but may not fall below it.
    const std::int32_t size = body.GetMessageBodySize();
    EXPECT_EQ(body.SetMaxMessageSize(size - 1), syncmodel::E_FAIL);
    EXPECT_EQ(body.SetMaxMessageSize(size), 0);
    // The first call removes the one Final and returns 0; the second finds none and returns 1.
    EXPECT_EQ(body.RemoveLastFinal(), 0);
    EXPECT_EQ(body.RemoveLastFinal(), 1);
}

TEST(MessageBody, ThousandStatusesInOrder)
{
    MessageBuilder builder(kSyncML12, true);
    // Adds from the highest CmdRef down, so each Status belongs in front of all earlier ones.
    // References must compare as numbers: compared as text, 999 would come last and not 1000.
    for (int i = 1000; i >= 1; --i)
        builder.add(status(1, QString::number(i)));
    const QStringList refs = cmdRefs(builder).split(u' ');
    ASSERT_EQ(refs.size(), 1000);
    EXPECT_EQ(refs.first(), u"1.1"_qs);
    EXPECT_EQ(refs.last(), u"1.1000"_qs);
}

} // namespace
