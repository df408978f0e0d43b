// Bookmarks and e-mail through the sync agent: folders travel before what they hold, and the
// server's folders are known by their mappings when their contents arrive.

#include "relay.h"

#include "support/phone/virtualphone.h"

#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace phone;

namespace {

// Plays a server by hand: the helpers build SyncML commands as text, serverMessage() wraps them in
// a message, and exchange() hands that to the sync agent and takes the phone's answer. Each test
// begins with the binary notification, goes on with slow alerts as message 1, and, where the
// server sends items, follows with Sync commands from message 2 on. The calls must keep that
// order, since all of them go through the one agent that SetUp() opens. The tests then check the
// text of the answers and, where items arrive, what the phone's dump shows.
const std::vector<StoreAlert> kAlerted = {{"bookmarks", "./Bookmarks", 0x000000},
                                          {"email", "./Email", 0x000306}};

// `commands` goes in as it stands, so it must be well-formed XML. Without Final the server's
// package stays open: the phone has to answer this message while more of the same package is still
// to come. Callers count `id` up from 1 within a session.
QByteArray serverMessage(int id, const QByteArray& commands, bool isFinal = true)
{
    return "<SyncML xmlns=\"SYNCML:SYNCML1.2\"><SyncHdr><VerDTD>1.2</VerDTD><VerProto>SyncML/1.2"
           "</VerProto><SessionID>1</SessionID><MsgID>"
           + QByteArray::number(id)
           + "</MsgID><Target><LocURI>IMEI:1</LocURI></Target><Source><LocURI>Harvane</LocURI>"
             "</Source></SyncHdr><SyncBody>"
           + commands + (isFinal ? "<Final/>" : "") + "</SyncBody></SyncML>";
}

// 201 is SyncML's alert code for a slow sync. The anchor gives only Next and no Last, as for a
// first sync. `command` must differ between the commands of one message.
QByteArray slowAlert(int command, const QByteArray& local, const QByteArray& remote)
{
    return "<Alert><CmdID>" + QByteArray::number(command)
           + "</CmdID><Data>201</Data><Item><Target>"
             "<LocURI>"
           + local + "</LocURI></Target><Source><LocURI>" + remote
           + "</LocURI></Source>"
             "<Meta><Anchor xmlns=\"syncml:metinf\"><Next>1</Next></Anchor></Meta></Item></Alert>";
}

// An empty `parent` leaves SourceParent out, which suits a mail, whose folder is named in its own
// headers. CDATA lets `data` hold markup as plain text, so an `&amp;` in a folder document reaches
// the phone unchanged and is decoded only when that document is read. `data` must not hold "]]>".
QByteArray add(int command, const QByteArray& type, const QByteArray& source,
               const QByteArray& parent, const QByteArray& data)
{
    return "<Add><CmdID>" + QByteArray::number(command)
           + "</CmdID><Meta><Type xmlns=\"syncml:metinf\">" + type
           + "</Type></Meta><Item><Source><LocURI>" + source + "</LocURI></Source>"
           + (parent.isEmpty() ? QByteArray()
                               : "<SourceParent><LocURI>" + parent + "</LocURI></SourceParent>")
           + "<Data><![CDATA[" + data + "]]></Data></Item></Add>";
}

class StoresOfTheirOwn : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(SARVInitializeAPI(kSarvelApiVersion, u"Kavrel", nullptr), SARV_OK);
        std::uint32_t options = 1;
        std::uint32_t reserved = 0;
        ASSERT_EQ(SARVOpenSA(m_phone.wideSerial(), kSyncAgentSyncML, &options, &m_agent, &reserved),
                  SARV_OK);
    }

    // The agent is closed while the API that opened it is still initialized.
    void TearDown() override
    {
        SARVCloseSA(m_agent);
        SARVTerminateAPI(nullptr);
    }

    /// Puts `package` and answers the phone's next message.
    QByteArray exchange(const QByteArray& package)
    {
        // EXPECT and not ASSERT, which works only in a function that returns void.
        EXPECT_EQ(SARVSAPutPackage(m_agent, std::uint32_t(package.size()),
                                   reinterpret_cast<const std::uint8_t*>(package.constData()), 300,
                                   0),
                  SARV_OK);
        std::uint32_t length = 0;
        std::uint8_t* buffer = nullptr;
        EXPECT_EQ(SARVSAGetPackage(m_agent, &length, &buffer, 5, 0), SARV_OK);
        // QByteArray copies the bytes, so the agent's buffer can be freed before the message is
        // returned.
        const QByteArray message(reinterpret_cast<const char*>(buffer), length);
        SARVSAFreePackage(buffer);
        return message;
    }

    support::VirtualPhone m_phone{{u"--model"_qs, u"KV-500"_qs}};
    SAHandle m_agent = nullptr;
};

TEST_F(StoresOfTheirOwn, FoldersTravelBeforeWhatTheyHold)
{
    m_phone.run(u"seed"_qs, {u"--bookmarks"_qs, u"7"_qs, u"--mails"_qs, u"3"_qs});
    exchange(binaryNotification("Harvane", kAlerted));
    // Both stores are alerted in one message, so that the answer holds the items of both and their
    // order can be compared in a single text.
    const QByteArray package3 = exchange(serverMessage(1, slowAlert(1, "./Bookmarks", "bookmarks")
                                                              + slowAlert(2, "./Email", "email")));

    // Each link names a folder that the message has sent before it.
    static const QRegularExpression command(
        u"<Replace>.*?<Source><LocURI>(\\d+)</LocURI></Source><SourceParent><LocURI>(\\d+|/)<"_qs);
    // The root is known from the start, as no command sends it. Each match then adds its own id:
    // folder 12 under "/" passes and joins the list, so an item 15 with parent 12 passes after it.
    // Were 15 to come first, 12 would not be in the list yet.
    QStringList sent{u"/"_qs};
    int links = 0;
    for (const QRegularExpressionMatch& match : command.globalMatch(QString::fromUtf8(package3))) {
        EXPECT_TRUE(sent.contains(match.captured(2))) << match.captured(0).toStdString();
        sent.append(match.captured(1));
        ++links;
    }
    // Shows that the pattern did match: with no match at all the loop would check nothing.
    EXPECT_EQ(links, 7);
    // Two bookmark folders and the four folders of the e-mail store.
    EXPECT_EQ(package3.count("application/vnd.omads-folder+xml"), 6);
    EXPECT_LT(package3.indexOf("<role>inbox</role>"), package3.indexOf("<emailitem>"));
    EXPECT_EQ(package3.count("<emailitem>"), 3);
    // A mail names its folder by a header within its own text, not by a SourceParent.
    EXPECT_TRUE(package3.contains("X-Sync-Parent-Folder: sent"));
}

TEST_F(StoresOfTheirOwn, TheServersFolderIsKnownWhenItsContentsArrive)
{
    exchange(binaryNotification("Harvane", kAlerted));
    exchange(serverMessage(1, slowAlert(1, "./Bookmarks", "bookmarks")
                                  + slowAlert(2, "./Email", "email")));
    // The header says that the mail is unread, while the document around it below says read. The
    // status expected at the end is READ, so the document decides.
    const QByteArray mail =
        "From: aino@example.org\r\nTo: me@example.org\r\nSubject: Hello\r\n"
        "X-Sync-Parent-Folder: inbox\r\nX-Sync-Message-Read: false\r\n\r\nHi!\r\n";
    const QByteArray package5 = exchange(serverMessage(
        2,
        "<Sync><CmdID>1</CmdID><Target><LocURI>./Bookmarks</LocURI></Target><Source><LocURI>"
        "bookmarks</LocURI></Source>"
            + add(2, "application/vnd.omads-folder+xml", "s1", "50000",
                  "<Folder><name>Travel &amp; maps</name></Folder>")
            + add(3, "text/x-vbookmark", "s2", "s1",
                  "BEGIN:VBKM\r\nVERSION:1.0\r\nTITLE:Trains\r\nURL:https://trains.example.com/\r\n"
                  "END:VBKM\r\n")
            + "</Sync><Sync><CmdID>4</CmdID><Target><LocURI>./Email</LocURI></Target><Source>"
              "<LocURI>email</LocURI></Source>"
            + add(5, "application/vnd.omads-email+xml", "m1", {},
                  "<Email><read>true</read><emailitem>" + mail + "</emailitem></Email>")
            + "</Sync>"));
    // A map item has the server's id as its Target, and each new item needs one, the folder as
    // well as the two items.
    for (const char* server : {"s1", "s2", "m1"})
        EXPECT_TRUE(package5.contains("<MapItem><Target><LocURI>" + QByteArray(server)))
            << server << ": " << package5.toStdString();

    const QJsonArray bookmarks = m_phone.dump(u"bookmarks"_qs);
    ASSERT_EQ(bookmarks.size(), 2);
    EXPECT_EQ(bookmarks[0][u"title"].toString(), u"Travel & maps");
    EXPECT_TRUE(bookmarks[0][u"isFolder"].toBool());
    // The dump gives the parent as a number but the uid as text, whose last ten characters are the
    // item's number: an ending of 0000000123 reads as 123.
    EXPECT_EQ(bookmarks[1][u"parent"].toInteger(),
              bookmarks[0][u"uid"].toString().right(10).toLongLong());
    const QJsonArray mails = m_phone.dump(u"email"_qs);
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails[0][u"folder"].toString(), u"Inbox");
    EXPECT_EQ(mails[0][u"status"].toString(), u"READ");
    EXPECT_EQ(mails[0][u"subject"].toString(), u"Hello");
}

TEST_F(StoresOfTheirOwn, AFoldersIdIsMappedBeforeTheServerFinishesItsPackage)
{
    exchange(binaryNotification("Harvane", kAlerted));
    exchange(serverMessage(1, slowAlert(1, "./Bookmarks", "bookmarks")));
    // CmdID 1 is taken by the Sync itself, so the commands put into it begin at 2.
    const auto sync = [](const QByteArray& commands) {
        return "<Sync><CmdID>1</CmdID><Target><LocURI>./Bookmarks</LocURI></Target><Source>"
               "<LocURI>bookmarks</LocURI></Source>"
               + commands + "</Sync>";
    };
    // The server sends a folder, ends its message without Final and waits for the folder's id.
    const QByteArray answer =
        exchange(serverMessage(2,
                               sync(add(2, "application/vnd.omads-folder+xml", "./b", "/",
                                        "<Folder><name>Work</name></Folder>")),
                               false));
    // Captures the phone's own id for the folder, which stands as the Source beside the server's
    // "./b".
    static const QRegularExpression mapped(
        u"<MapItem><Target><LocURI>./b</LocURI></Target><Source><LocURI>([^<]+)<"_qs);
    const QRegularExpressionMatch folder = mapped.match(QString::fromUtf8(answer));
    // The captured id goes into the next message, so without a match there is nothing to go on
    // with.
    ASSERT_TRUE(folder.hasMatch()) << answer.toStdString();

    // What the folder holds comes under the phone's id; only the new item is mapped then.
    const QByteArray last = exchange(serverMessage(
        3, sync("<Add><CmdID>2</CmdID><Meta><Type xmlns=\"syncml:metinf\">text/x-vbookmark</Type>"
                "</Meta><Item><Source><LocURI>./c</LocURI></Source><TargetParent><LocURI>"
                + folder.captured(1).toUtf8()
                + "</LocURI></TargetParent><Data><![CDATA[BEGIN:VBKM\r\nVERSION:1.0\r\n"
                  "TITLE:Wiki\r\nURL:https://wiki.example.com/\r\nEND:VBKM\r\n]]></Data>"
                  "</Item></Add>")));
    EXPECT_TRUE(last.contains("<MapItem><Target><LocURI>./c<")) << last.toStdString();
    // The folder was mapped in the answer before, and a mapping is not sent twice.
    EXPECT_FALSE(last.contains("<LocURI>./b<")) << last.toStdString();

    const QJsonArray bookmarks = m_phone.dump(u"bookmarks"_qs);
    ASSERT_EQ(bookmarks.size(), 2);
    EXPECT_EQ(bookmarks[0][u"title"].toString(), u"Work");
    EXPECT_EQ(bookmarks[1][u"title"].toString(), u"Wiki");
    // Shows that the phone took the id in TargetParent as one of its own and put the bookmark into
    // that folder.
    EXPECT_EQ(bookmarks[1][u"parent"].toInteger(),
              bookmarks[0][u"uid"].toString().right(10).toLongLong());
}

} // namespace
