// Packages that no phone should take: cut short, garbage, too large, nested without end, and a
// server that takes no message at all. Each ends the session with the layer's code for it.

#include "relay.h"

#include "support/files.h"
#include "support/phone/virtualphone.h"
#include "support/surroundings.h"
#include "virtualphone/content/editor.h"
#include "virtualphone/core/phonestore.h"
#include "virtualphone/syncml/client/clientsession.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace phone;

namespace {

// Plays the server of a SyncML session with hand-written messages and checks the phone's return
// codes, its answers and what its stores hold afterwards. Tests go either through the agent of the
// fixture, where put and get take turns after a notification, or straight to ClientSession, whose
// report tells the outcome of a store in words. The builders of server messages fix their ids as
// text, while answering and statusesOf read the ids out of the phone's message that they answer.
// The phone outlives an agent, so closing one and beginning another shows what the next session
// remembers.
const std::vector<StoreAlert> kContactsOnly = {{"contacts", "./Contacts", 0x000007}};

// The card is 3061 bytes long: 48 before the note's text, 3000 of it and 13 after. Its size is
// what chunkMessage declares, so both parts have to be cut from this same array.
const QByteArray kChunkedCard = "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Chunked;Carla\r\nNOTE:"
                                + QByteArray(3000, 'n') + "\r\nEND:VCARD\r\n";

/// The server's answer to package 1: it takes the phone, asks for a sync of `mode` (a slow one
/// unless said) and ends its package.
QByteArray serverAnswer(const QByteArray& headerMeta = {}, const QByteArray& padding = {},
                        int mode = 201, const QByteArray& alertMeta = {})
{
    // The message id is 1, so this can only be the server's first message, and later ones count
    // from 2. The parameters land in three places: headerMeta inside SyncHdr, alertMeta beside the
    // anchor in the Alert, and padding as further commands between the Alert and Final. Commands
    // in padding number from 3, since the Status and the Alert take 1 and 2. The Alert names the
    // contacts alone, whatever stores the phone asked for.
    return "<SyncML xmlns=\"SYNCML:SYNCML1.2\"><SyncHdr><VerDTD>1.2</VerDTD><VerProto>SyncML/1.2"
           "</VerProto><SessionID>1</SessionID><MsgID>1</MsgID><Target><LocURI>IMEI:1</LocURI>"
           "</Target><Source><LocURI>Harvane</LocURI></Source>"
           + headerMeta
           + "</SyncHdr><SyncBody><Status><CmdID>1</CmdID><MsgRef>1</MsgRef><CmdRef>0</CmdRef>"
             "<Cmd>SyncHdr</Cmd><Data>200</Data></Status><Alert><CmdID>2</CmdID><Data>"
           + QByteArray::number(mode)
           + "</Data><Item><Target><LocURI>./Contacts</LocURI></Target><Source><LocURI>contacts"
             "</LocURI></Source><Meta><Anchor xmlns=\"syncml:metinf\"><Next>1</Next></Anchor>"
           + alertMeta + "</Meta></Item></Alert>" + padding + "<Final/></SyncBody></SyncML>";
}

/// A WBXML message whose elements nest deeper than any stack would hold if read naively.
QByteArray endlessNesting()
{
    // The length is given because the header holds a zero byte: a constructor that measures the
    // text itself would stop there and keep 4 of the 6 bytes. No element is ever closed after the
    // 10 000 that follow.
    QByteArray message("\x02\xa4\x01\x6a\x00\x6d", 6);
    message += QByteArray(10'000, '\x6b');
    return message;
}

/// A message of the server's package 4 that carries one part of a contact.
QByteArray chunkMessage(int id, const QByteArray& part, bool isLast)
{
    // A part that is not the last declares the size of the whole card, 3061, not that of the part,
    // and carries MoreData in place of Final. The last part has neither Size nor MoreData. Both
    // name the source id s1, which ties them together. Called once with the whole card and isLast
    // set, this builds an ordinary Add in a single message.
    const QByteArray size = isLast
                                ? QByteArray()
                                : "<Meta><Size xmlns=\"syncml:metinf\">"
                                      + QByteArray::number(kChunkedCard.size()) + "</Size></Meta>";
    return "<SyncML xmlns=\"SYNCML:SYNCML1.2\"><SyncHdr><VerDTD>1.2</VerDTD><VerProto>SyncML/1.2"
           "</VerProto><SessionID>1</SessionID><MsgID>"
           + QByteArray::number(id)
           + "</MsgID><Target><LocURI>IMEI:1</LocURI></Target><Source><LocURI>Harvane</LocURI>"
             "</Source></SyncHdr><SyncBody><Sync><CmdID>1</CmdID><Target><LocURI>./Contacts</"
             "LocURI>"
             "</Target><Source><LocURI>contacts</LocURI></Source><Add><CmdID>2</CmdID><Meta><Type "
             "xmlns=\"syncml:metinf\">text/x-vcard</Type></Meta><Item><Source><LocURI>s1</LocURI>"
             "</Source>"
           + size + "<Data><![CDATA[" + part + "]]></Data>" + (isLast ? "" : "<MoreData/>")
           + "</Item></Add></Sync>" + (isLast ? "<Final/>" : "") + "</SyncBody></SyncML>";
}

/// A message of the server that takes the phone's e-mail store in a slow sync of SyncML 1.2, or
/// one of its later messages that changes the store with `commands`.
QByteArray emailMessage(int id, const QByteArray& commands)
{
    // Message 1 carries the Alert and ignores `commands`; any other id wraps them in a Sync. That
    // Sync has command id 1, so the ids in `commands` start at 2. Either way the message ends the
    // server's package.
    const QByteArray body =
        id == 1
            ? QByteArray("<Status><CmdID>1</CmdID><MsgRef>1</MsgRef><CmdRef>0</CmdRef>"
                         "<Cmd>SyncHdr</Cmd><Data>200</Data></Status><Alert><CmdID>2</CmdID>"
                         "<Data>201</Data><Item><Target><LocURI>./Email</LocURI></Target>"
                         "<Source><LocURI>email</LocURI></Source><Meta><Anchor "
                         "xmlns=\"syncml:metinf\"><Next>1</Next></Anchor></Meta></Item></Alert>")
            : "<Sync><CmdID>1</CmdID><Target><LocURI>./Email</LocURI></Target><Source>"
              "<LocURI>email</LocURI></Source>"
                  + commands + "</Sync>";
    return "<SyncML xmlns=\"SYNCML:SYNCML1.2\"><SyncHdr><VerDTD>1.2</VerDTD><VerProto>SyncML/1.2"
           "</VerProto><SessionID>1</SessionID><MsgID>"
           + QByteArray::number(id)
           + "</MsgID><Target><LocURI>IMEI:1</LocURI></Target><Source><LocURI>Harvane</LocURI>"
             "</Source></SyncHdr><SyncBody>"
           + body + "<Final/></SyncBody></SyncML>";
}

// Declared here because slowSyncWithoutChanges calls it before its definition. The default of
// isFinal stands here alone, as C++ does not let the definition repeat it.
QByteArray answering(const QByteArray& package3, const QByteArray& name, int code,
                     bool isFinal = true);

// Holds one phone and the handle of one agent. The phone is a member, so it is built before SetUp
// and destroyed after TearDown: the agent is closed and the API ended while it still exists. A
// test that closes its agent itself also sets the handle to null, since TearDown closes whatever
// handle is left.
class Packages : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(SARVInitializeAPI(kSarvelApiVersion, u"Kavrel", nullptr), SARV_OK);
    }

    void TearDown() override
    {
        if (m_agent)
            SARVCloseSA(m_agent);
        SARVTerminateAPI(nullptr);
    }

    void open()
    {
        // The handle is overwritten without a look at an earlier one, so a test that opens again
        // has to close its agent first, or the earlier handle is lost.
        std::uint32_t options = 1;
        std::uint32_t reserved = 0;
        ASSERT_EQ(SARVOpenSA(m_phone.wideSerial(), kSyncAgentSyncML, &options, &m_agent, &reserved),
                  SARV_OK);
    }

    Code put(const QByteArray& package)
    {
        // The code is returned and not asserted, since many tests expect a refusal here: a bad
        // message is reported by the put that brings it.
        return SARVSAPutPackage(m_agent, std::uint32_t(package.size()),
                                reinterpret_cast<const std::uint8_t*>(package.constData()), 300, 0);
    }

    Code get(QByteArray* message = nullptr)
    {
        // Both start out empty, so a call that fails without setting them yields an empty message.
        // Loops over get rely on that: a later search for Final in the message then fails instead
        // of finding an older one. The bytes are copied before the package is freed.
        std::uint32_t length = 0;
        std::uint8_t* package = nullptr;
        const Code code = SARVSAGetPackage(m_agent, &length, &package, 5, 0);
        if (message)
            *message = QByteArray(reinterpret_cast<const char*>(package), length);
        SARVSAFreePackage(package);
        return code;
    }

    /// The notification put and package 1 got.
    void begin()
    {
        // An ASSERT that fails here leaves this helper alone: the test is marked as failed but
        // goes on with its next line. Package 1 is dropped, so a test that looks into it calls
        // open, put and get itself.
        open();
        ASSERT_EQ(put(binaryNotification("Harvane", kContactsOnly)), SARV_OK);
        ASSERT_EQ(get(), SARV_OK);
    }

    /// A whole slow sync in which the server takes the phone's package and sends nothing: the
    /// store has an anchor after it.
    void slowSyncWithoutChanges()
    {
        // Tests of two-way syncs start with this. Without it a new contact would go in a slow
        // sync, where items are sent as Replace; after it the contact is a change since the anchor
        // and goes as Add.
        begin();
        ASSERT_EQ(put(serverAnswer()), SARV_OK);
        QByteArray package3;
        ASSERT_EQ(get(&package3), SARV_OK);
        // The status of the phone's Sync comes with Final, which ends the session properly.
        // Closing the agent before this message would count as a cut.
        ASSERT_EQ(put(answering(package3, "Sync", 200)), SARV_OK);
        SARVCloseSA(std::exchange(m_agent, nullptr));
    }

    /// The phone's user deletes the item of that uid.
    void removeItem(const QString& uid)
    {
        // Works on the phone's store directly and loads the state afresh, so it sees what earlier
        // sessions and commands left. The uid is turned into the store's own number first, where 0
        // stands for no such item.
        const std::optional<virtualphone::PhoneState> state =
            virtualphone::loadPhone(m_phone.serial());
        ASSERT_TRUE(state);
        virtualphone::ItemStore store(m_phone.serial());
        const virtualphone::ItemNumber number = store.numberOf(uid.toUtf8());
        ASSERT_NE(number, 0);
        virtualphone::Editor editor(store, *state);
        ASSERT_TRUE(editor.remove(number, virtualphone::Kind::Contact));
    }

    support::VirtualPhone m_phone{{u"--model"_qs, u"KV-500"_qs}};
    SAHandle m_agent = nullptr;
};

TEST_F(Packages, NotificationsThatAreNoneAreRefused)
{
    const QByteArray whole = binaryNotification("Harvane", kContactsOnly);
    const QByteArray message = alertMessage("Harvane", "IMEI:1", kContactsOnly);
    // The cuts fall at different depths: after 20 bytes, and 3 bytes before the end. One byte too
    // many is refused as well, so the reader has to account for the whole package.
    const std::pair<const char*, QByteArray> refused[] = {
        {"empty", {}},
        {"garbage", "\x7f\x45\x4c\x46 not a notification at all"},
        {"binary cut in its header", whole.first(20)},
        {"binary cut in its alert", whole.first(whole.size() - 3)},
        {"binary with bytes after its end", whole + "x"},
        {"message cut", message.first(message.size() / 2)},
        {"message without alerts", alertMessage("Harvane", "IMEI:1", {})},
        {"nested without end", endlessNesting()},
    };
    for (const auto& [name, package] : refused) {
        // Each case gets an agent of its own, because a refusal stays with the agent: the get
        // after the put reports the same code.
        open();
        EXPECT_EQ(put(package), ESARV_BAD_ARGUMENT) << name;
        EXPECT_EQ(get(), ESARV_BAD_ARGUMENT) << name;
        SARVCloseSA(std::exchange(m_agent, nullptr));
    }
}

TEST_F(Packages, AnAnswerCutShortOrGarbageEndsTheSession)
{
    // The last 20 bytes are exactly the two end tags, 11 for SyncBody and 9 for SyncML. The cut
    // answer thus still holds its Status, its Alert and Final, and has to be refused for its open
    // elements alone.
    const QByteArray answer = serverAnswer();
    for (const QByteArray& bad :
         {answer.first(answer.size() - 20), QByteArray("<SyncML><SyncBody>"),
          QByteArray("<NotSyncML/>"), endlessNesting()}) {
        begin();
        EXPECT_EQ(put(bad), ESARV_BAD_ARGUMENT) << bad.left(40).toStdString();
        SARVCloseSA(std::exchange(m_agent, nullptr));
    }
}

TEST_F(Packages, AnAnswerLargerThanThePhoneTakesIsRefused)
{
    m_phone.set({u"syncml"_qs, u"max-message-size"_qs, u"4000"_qs});
    begin();
    // The 5000 bytes of data exceed the phone's limit of 4000 by themselves. The message is well
    // formed, so the code is the one for size and not the one for a bad argument.
    const QByteArray padding =
        "<Put><CmdID>3</CmdID><Item><Data>" + QByteArray(5000, 'x') + "</Data></Item></Put>";
    EXPECT_EQ(put(serverAnswer({}, padding)), ESARV_NOT_ENOUGH_MEMORY);
}

/// The server's answer to a first message that did not end the phone's package: the statuses of
/// its header and its Alert, and what the server takes.
QByteArray statusesOfFirstMessage(int serverTakes)
{
    // Without an Alert and without Final the server only hands the turn back, and the phone goes
    // on with its own package. CmdRef 0 answers the phone's header and CmdRef 1 its Alert.
    // MaxMsgSize is the one thing here that the phone learns for its next message.
    return "<SyncML xmlns=\"SYNCML:SYNCML1.2\"><SyncHdr><VerDTD>1.2</VerDTD><VerProto>SyncML/1.2"
           "</VerProto><SessionID>1</SessionID><MsgID>1</MsgID><Target><LocURI>IMEI:1</LocURI>"
           "</Target><Source><LocURI>Harvane</LocURI></Source><Meta><MaxMsgSize "
           "xmlns=\"syncml:metinf\">"
           + QByteArray::number(serverTakes)
           + "</MaxMsgSize></Meta></SyncHdr><SyncBody><Status><CmdID>1</CmdID><MsgRef>1</MsgRef>"
             "<CmdRef>0</CmdRef><Cmd>SyncHdr</Cmd><Data>200</Data></Status><Status><CmdID>2"
             "</CmdID><MsgRef>1</MsgRef><CmdRef>1</CmdRef><Cmd>Alert</Cmd><Data>200</Data>"
             "</Status></SyncBody></SyncML>";
}

TEST_F(Packages, DeviceInformationLargerThanThePhonesMessagesGoesInAMessageOfItsOwn)
{
    // Until the server has named its limit, the phone keeps its messages within its own, 2048
    // bytes. The device information does not fit into that, so it waits for a second message,
    // which may grow up to the server's 20 000.
    constexpr int kPhoneTakes = 2048;
    m_phone.set({u"syncml"_qs, u"max-message-size"_qs, QString::number(kPhoneTakes)});
    open();
    ASSERT_EQ(put(binaryNotification("Harvane", kContactsOnly)), SARV_OK);
    QByteArray first;
    ASSERT_EQ(get(&first), SARV_OK);
    EXPECT_LE(first.size(), kPhoneTakes);
    EXPECT_TRUE(first.contains("<Alert>")) << first.toStdString();
    EXPECT_FALSE(first.contains("<Put>")) << "its declaration waits for what the server takes";
    EXPECT_FALSE(first.contains("<Final/>")) << "the phone's package goes on";

    ASSERT_EQ(put(statusesOfFirstMessage(20'000)), SARV_OK);
    QByteArray second;
    ASSERT_EQ(get(&second), SARV_OK);
    // Shows that the declaration really needs more than the phone's own limit. Were it smaller,
    // the test would pass without a reason for the second message.
    EXPECT_GT(second.size(), kPhoneTakes);
    EXPECT_TRUE(second.contains("<Put>")) << second.toStdString();
    EXPECT_TRUE(second.contains("<CTCap>"));
    EXPECT_TRUE(second.contains("<Final/>"));
}

TEST_F(Packages, DeviceInformationLargerThanWhatTheServerTakesEndsTheSession)
{
    m_phone.set({u"syncml"_qs, u"max-message-size"_qs, u"2048"_qs});
    open();
    ASSERT_EQ(put(binaryNotification("Harvane", kContactsOnly)), SARV_OK);
    ASSERT_EQ(get(), SARV_OK);
    // The same phone as above, but now the server takes no more than 2048 bytes either, so the
    // device information fits nowhere. The put that brings this limit fails at once, and the get
    // after it repeats the code.
    EXPECT_EQ(put(statusesOfFirstMessage(2048)), ESARV_NOT_ENOUGH_MEMORY);
    EXPECT_EQ(get(), ESARV_NOT_ENOUGH_MEMORY);
}

TEST_F(Packages, APhoneThatTakesNoMessageSendsNone)
{
    m_phone.set({u"syncml"_qs, u"max-message-size"_qs, u"0"_qs});
    open();
    // The refusal comes with the notification, before any package is asked for.
    EXPECT_EQ(put(binaryNotification("Harvane", kContactsOnly)), ESARV_NOT_ENOUGH_MEMORY);
}

TEST_F(Packages, AServerThatTakesNoMessageGetsNone)
{
    begin();
    // A limit of 0 is taken as it stands and does not mean that there is none.
    const QByteArray none = "<Meta><MaxMsgSize xmlns=\"syncml:metinf\">0</MaxMsgSize></Meta>";
    EXPECT_EQ(put(serverAnswer(none)), ESARV_NOT_ENOUGH_MEMORY);
    EXPECT_EQ(get(), ESARV_NOT_ENOUGH_MEMORY);
}

TEST_F(Packages, ALinkThatDropsKeepsTheLastAnchors)
{
    // The link drops after one message, so the put of the server's first answer already fails. No
    // session had ended before it, and keeping the last anchors therefore means that they stay
    // null.
    m_phone.set({u"syncml"_qs, u"drop-after"_qs, u"1"_qs});
    begin();
    EXPECT_EQ(put(serverAnswer()), ESARV_CONNECTION_LOST);
    EXPECT_EQ(get(), ESARV_CONNECTION_LOST);
    for (const QJsonValue store : m_phone.dump(u"syncml"_qs)[0][u"stores"].toArray())
        EXPECT_TRUE(store[u"last"].isNull());
}

TEST_F(Packages, AnItemInChunksIsTakenWholeAndMapped)
{
    begin();
    ASSERT_EQ(put(serverAnswer()), SARV_OK);
    ASSERT_EQ(get(), SARV_OK);

    // Half of 3061 is 1530, which falls inside the note, so the first part is no card by itself.
    // The second part has 1531 bytes.
    const qsizetype half = kChunkedCard.size() / 2;
    ASSERT_EQ(put(chunkMessage(2, kChunkedCard.first(half), false)), SARV_OK);
    QByteArray answer;
    ASSERT_EQ(get(&answer), SARV_OK);
    // In SyncML, status 213 says that a part was accepted and is buffered, not that the item was
    // added. Alert 222 asks the server for its next message.
    EXPECT_TRUE(answer.contains("<Cmd>Add</Cmd><SourceRef>s1</SourceRef><Data>213</Data>"))
        << answer.toStdString();
    EXPECT_TRUE(answer.contains("<Data>222</Data>")) << "asks for the rest";

    ASSERT_EQ(put(chunkMessage(3, kChunkedCard.sliced(half), true)), SARV_OK);
    ASSERT_EQ(get(&answer), SARV_OK);
    // Once the last part is in, the Add is answered with 201, and the Map pairs the server's s1
    // with the phone's new item. A single contact in the store shows that the two parts did not
    // become two items.
    EXPECT_TRUE(answer.contains("<Data>201</Data>")) << answer.toStdString();
    EXPECT_TRUE(answer.contains("<MapItem><Target><LocURI>s1</LocURI></Target>"));
    const QJsonArray contacts = m_phone.dump(u"contacts"_qs);
    ASSERT_EQ(contacts.size(), 1);
    EXPECT_EQ(contacts[0][u"name"].toString(), u"Carla Chunked");
}

TEST_F(Packages, TheMailFoldersGoFirstAndAServerChangesAMessagesStateAndFolderAlone)
{
    m_phone.run(u"seed"_qs, {u"--mails"_qs, u"5"_qs});
    // The test picks its messages by their place in the dump, 4 for the unread one and 2 for the
    // draft. The asserts on status and folder stop it if the seeded order ever changes.
    const QJsonArray before = m_phone.dump(u"email"_qs);
    const QJsonObject unread = before[4].toObject();
    ASSERT_EQ(unread[u"status"].toString(), u"UNREAD");
    const QJsonObject draft = before[2].toObject();
    ASSERT_EQ(draft[u"folder"].toString(), u"Draft");

    open();
    ASSERT_EQ(put(binaryNotification("Harvane", {{"email", "./Email", 0x000306}})), SARV_OK);
    QByteArray first;
    ASSERT_EQ(get(&first), SARV_OK);
    EXPECT_TRUE(first.contains("<SupportHierarchicalSync/>")) << first.toStdString();
    ASSERT_EQ(put(emailMessage(1, {})), SARV_OK);
    QByteArray changes;
    ASSERT_EQ(get(&changes), SARV_OK);
    const qsizetype folder = changes.indexOf("<Folder><name>Drafts</name><role>drafts</role>");
    EXPECT_GE(folder, 0) << changes.toStdString();
    // Should either text be absent, the check still fails: a folder at -1 is caught by the line
    // above, and a mail type at -1 is less than any folder's place.
    EXPECT_LT(folder, changes.indexOf("application/vnd.omads-email+xml")) << "folders first";
    EXPECT_TRUE(changes.contains("<SourceParent><LocURI>drafts</LocURI></SourceParent>"));

    // The data holds the read mark and no message, so the phone has to change the state and leave
    // the rest of the mail as it is. The item is named by the phone's own uid in Target.
    const QByteArray state = "<Replace><CmdID>2</CmdID><Meta><Type xmlns=\"syncml:metinf\">"
                             "application/vnd.omads-email+xml</Type></Meta><Item><Target><LocURI>"
                             + unread[u"uid"].toString().toLatin1()
                             + "</LocURI></Target><Data><![CDATA[<Email><read>true</read>"
                               "</Email>]]></Data></Item></Replace>";
    // A Move carries no data at all, only the new parent folder.
    const QByteArray move = "<Move><CmdID>3</CmdID><Item><Target><LocURI>"
                            + draft[u"uid"].toString().toLatin1()
                            + "</LocURI></Target><TargetParent><LocURI>sent</LocURI>"
                              "</TargetParent></Item></Move>";
    ASSERT_EQ(put(emailMessage(2, state + move)), SARV_OK);
    QByteArray answer;
    ASSERT_EQ(get(&answer), SARV_OK);
    // Finds the first status for that command and takes the three digits after "<Data>", which is
    // 6 characters long. A command without a status gives an empty text, which equals no code.
    const auto statusOf = [&](const QByteArray& command) {
        const qsizetype at = answer.indexOf("<Cmd>" + command + "</Cmd>");
        const qsizetype data = at < 0 ? -1 : answer.indexOf("<Data>", at);
        return data < 0 ? QByteArray() : answer.mid(data + 6, 3);
    };
    EXPECT_EQ(statusOf("Replace"), "200") << answer.toStdString();
    EXPECT_EQ(statusOf("Move"), "200");

    const QJsonArray after = m_phone.dump(u"email"_qs);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after[4][u"status"].toString(), u"READ");
    EXPECT_EQ(after[4][u"subject"], unread[u"subject"]) << "the message stays as it was";
    EXPECT_EQ(after[2][u"folder"].toString(), u"Sent");
    EXPECT_EQ(after[2][u"body"], draft[u"body"]);
}

TEST_F(Packages, AnItemTooLargeForAMessageGoesInPieces)
{
    // A phone that declares nothing, whose device information fits in messages this small.
    m_phone.set({u"syncml"_qs, u"capabilities"_qs, u"off"_qs});
    // The card's note of 9000 bytes is larger than one message of 6000, so the card needs at least
    // two.
    m_phone.set({u"syncml"_qs, u"max-message-size"_qs, u"6000"_qs});
    m_phone.importData(u"vcf"_qs, "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Large;Lena\r\nNOTE:"
                                      + QByteArray(9000, 'w') + "\r\nEND:VCARD\r\n");
    begin();
    ASSERT_EQ(put(serverAnswer()), SARV_OK);
    QByteArray pieces;
    QByteArray message;
    // The server's answers count from 2, since serverAnswer was 1. The loop ends with the message
    // that holds Final: it carries the last piece and is not added to `pieces`. The other messages
    // have to announce more data, and an empty answer from the server lets the phone go on.
    for (int id = 2; get(&message) == SARV_OK && !message.contains("<Final/>"); ++id) {
        EXPECT_LE(message.size(), 6000);
        EXPECT_TRUE(message.contains("<MoreData/>")) << message.toStdString();
        pieces += message;
        const QByteArray statuses =
            "<SyncML xmlns=\"SYNCML:SYNCML1.2\"><SyncHdr><VerDTD>1.2</VerDTD>"
            "<VerProto>SyncML/1.2</VerProto><SessionID>1</SessionID><MsgID>"
            + QByteArray::number(id)
            + "</MsgID><Target><LocURI>IMEI:1</LocURI></Target><Source><LocURI>"
              "Harvane</LocURI></Source></SyncHdr><SyncBody/></SyncML>";
        ASSERT_EQ(put(statuses), SARV_OK);
        ASSERT_LT(id, 10);
    }
    EXPECT_TRUE(pieces.contains("<Size xmlns=\"syncml:metinf\">"));
    EXPECT_FALSE(message.contains("<MoreData/>"));
    EXPECT_TRUE(message.contains("END:VCARD"));
    // Had the card gone whole in the first message, the loop would have ended at once and `pieces`
    // would be empty.
    EXPECT_GE(pieces.count("<MoreData/>"), 1);
}

/// A message of the server's package 4 that adds `count` small contacts, s1 to s<count>.
QByteArray manyAdds(int count)
{
    // The Sync takes command id 1, so the Add of s1 gets 2, that of s2 gets 3 and so on. The
    // message id is fixed at 2, so this follows directly on serverAnswer, and its Final tells the
    // phone that no more changes come.
    QByteArray adds;
    for (int index = 1; index <= count; ++index) {
        const QByteArray number = QByteArray::number(index);
        adds += "<Add><CmdID>" + QByteArray::number(index + 1)
                + "</CmdID><Meta><Type xmlns=\"syncml:metinf\">text/x-vcard</Type></Meta><Item>"
                  "<Source><LocURI>s"
                + number + "</LocURI></Source><Data>BEGIN:VCARD\r\nVERSION:2.1\r\nN:Many;M" + number
                + "\r\nEND:VCARD\r\n</Data></Item></Add>";
    }
    return "<SyncML xmlns=\"SYNCML:SYNCML1.2\"><SyncHdr><VerDTD>1.2</VerDTD><VerProto>SyncML/1.2"
           "</VerProto><SessionID>1</SessionID><MsgID>2</MsgID><Target><LocURI>IMEI:1</LocURI>"
           "</Target><Source><LocURI>Harvane</LocURI></Source></SyncHdr><SyncBody><Sync><CmdID>1"
           "</CmdID><Target><LocURI>./Contacts</LocURI></Target><Source><LocURI>contacts</LocURI>"
           "</Source>"
           + adds + "</Sync><Final/></SyncBody></SyncML>";
}

/// A message of the server with nothing but its header, and Final when it ends its package.
QByteArray emptyServerMessage(int id, bool isFinal)
{
    // Without Final this only passes the turn, so that the phone sends its next message. With
    // Final it closes the server's package, which ends a session in which nothing else is open.
    return "<SyncML xmlns=\"SYNCML:SYNCML1.2\"><SyncHdr><VerDTD>1.2</VerDTD>"
           "<VerProto>SyncML/1.2</VerProto><SessionID>1</SessionID><MsgID>"
           + QByteArray::number(id)
           + "</MsgID><Target><LocURI>IMEI:1</LocURI></Target><Source><LocURI>"
             "Harvane</LocURI></Source></SyncHdr><SyncBody>"
           + (isFinal ? "<Final/>" : "") + "</SyncBody></SyncML>";
}

TEST_F(Packages, AStoreThatTheServerNeverTakesUpIsNotReportedAsSynchronised)
{
    using namespace virtualphone::syncml;
    const std::optional<virtualphone::PhoneState> phone = virtualphone::loadPhone(m_phone.serial());
    ASSERT_TRUE(phone);
    // Drives the session without an agent, since the test reads the report of each store. Both
    // stores are asked for, but serverAnswer alerts the contacts alone.
    ClientSession session(*phone, ClientSettings::of(*phone));
    ASSERT_TRUE(session.start({.mode = 200, .stores = {"Contacts", "Calendar"}}));
    // The server answers the Alert of the contacts alone, and ends the session.
    ASSERT_TRUE(session.receive(serverAnswer()));
    ASSERT_TRUE(session.receive(emptyServerMessage(2, true)));
    ASSERT_TRUE(session.hasEnded());
    std::map<QByteArray, QString> failures;
    for (const StoreReport& report : session.report())
        failures[report.store] = report.failure;
    EXPECT_EQ(failures["Contacts"], QString());
    EXPECT_EQ(failures["Calendar"], u"the server did not take up the store"_qs);
}

TEST_F(Packages, AMapTooLargeForOneMessageGoesInSeveralWithEveryIdOnce)
{
    // A MapItem takes 89 bytes before the phone's own id is counted, so 40 of them need over 3560
    // bytes, well beyond the 1200 that the server takes.
    constexpr int kAdds = 40;
    constexpr int kLimit = 1200;
    begin();
    ASSERT_EQ(put(serverAnswer("<Meta><MaxMsgSize xmlns=\"syncml:metinf\">"
                               + QByteArray::number(kLimit) + "</MaxMsgSize></Meta>")),
              SARV_OK);
    ASSERT_EQ(get(), SARV_OK);
    ASSERT_EQ(put(manyAdds(kAdds)), SARV_OK);

    std::map<QByteArray, int> mapped;
    int messagesWithMaps = 0;
    QByteArray message;
    for (int id = 3; get(&message) == SARV_OK; ++id) {
        EXPECT_LE(message.size(), kLimit);
        const QByteArray mapItem = "<MapItem><Target><LocURI>";
        messagesWithMaps += message.contains("<Map>") ? 1 : 0;
        for (qsizetype at = message.indexOf(mapItem); at >= 0;
             at = message.indexOf(mapItem, at + 1)) {
            // Takes the server's id out of each MapItem and counts it. The search goes on one
            // character further, so several items in one message are all found.
            const qsizetype start = at + mapItem.size();
            ++mapped[message.sliced(start, message.indexOf('<', start) - start)];
        }
        if (message.contains("<Final/>"))
            break;
        ASSERT_EQ(put(emptyServerMessage(id, false)), SARV_OK);
        ASSERT_LT(id, 100);
    }
    EXPECT_TRUE(message.contains("<Final/>"));
    EXPECT_GT(messagesWithMaps, 1);
    // Together with a count of 1 for each id, the 40 distinct ids show that none was lost or sent
    // twice where one message ends and the next begins.
    ASSERT_EQ(mapped.size(), std::size_t(kAdds));
    for (const auto& [source, count] : mapped)
        EXPECT_EQ(count, 1) << source.toStdString();
    EXPECT_EQ(m_phone.dump(u"contacts"_qs).size(), kAdds);
}

TEST_F(Packages, AnItemLargerThanTheServerTakesIsHeldForTheNextSession)
{
    const QByteArray large = "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Large;Lena\r\nNOTE:"
                             + QByteArray(9000, 'w') + "\r\nEND:VCARD\r\n";
    m_phone.importData(u"vcf"_qs, "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Small;Sam\r\nEND:VCARD\r\n");
    m_phone.importData(u"vcf"_qs, large);
    const QByteArray serverTakes = "<MaxObjSize xmlns=\"syncml:metinf\">4000</MaxObjSize>";

    // A session that ends well, the server's MaxObjSize given in its Alert or not.
    const auto session = [&](int mode, const QByteArray& alertMeta) {
        // EXPECT is used in here because ASSERT returns without a value, which a lambda that
        // returns a package does not allow.
        begin();
        QByteArray package3;
        EXPECT_EQ(put(serverAnswer({}, {}, mode, alertMeta)), SARV_OK);
        EXPECT_EQ(get(&package3), SARV_OK);
        // A package 4 of statuses alone ends the session, and is not answered.
        EXPECT_EQ(put(emptyServerMessage(2, true)), SARV_OK);
        SARVCloseSA(m_agent);
        m_agent = nullptr;
        return package3;
    };
    const auto heldOfContacts = [&] {
        // Gives the held items of the contacts alone, and an empty array when the phone has no
        // such store on record.
        for (const QJsonValue store : m_phone.dump(u"syncml"_qs)[0][u"stores"].toArray()) {
            if (store[u"store"].toString() == u"Contacts")
                return store[u"held"].toArray();
        }
        return QJsonArray();
    };

    // The slow sync sends the small card and holds back the large one, whose note of 9000 bytes
    // exceeds the 4000 that the server takes.
    const QByteArray slow = session(201, serverTakes);
    EXPECT_TRUE(slow.contains("N:Small;Sam"));
    EXPECT_FALSE(slow.contains("N:Large;Lena"));
    ASSERT_EQ(heldOfContacts().size(), 1);

    // Still too large: held again, not lost.
    EXPECT_FALSE(session(200, serverTakes).contains("N:Large;Lena"));
    ASSERT_EQ(heldOfContacts().size(), 1);

    // The server names no limit this time, so the held card goes although it has not changed
    // since. The small one does not go again: it was sent in a session that ended well, even
    // though the server gave no status for it.
    const QByteArray twoWay = session(200, {});
    EXPECT_TRUE(twoWay.contains("N:Large;Lena")) << twoWay.left(2000).toStdString();
    EXPECT_FALSE(twoWay.contains("N:Small;Sam"));
    EXPECT_TRUE(heldOfContacts().isEmpty());
}

TEST_F(Packages, AnItemLargerThanTheServersPiecesGoesWholeInAMessageThatHoldsIt)
{
    m_phone.importData(u"vcf"_qs, "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Large;Lena\r\nNOTE:"
                                      + QByteArray(9000, 'w') + "\r\nEND:VCARD\r\n");
    begin();
    // The server takes pieces of 4000 bytes and messages of 100 000.
    ASSERT_EQ(put(serverAnswer("<Meta><MaxMsgSize xmlns=\"syncml:metinf\">100000</MaxMsgSize>"
                               "</Meta>",
                               {}, 201, "<MaxObjSize xmlns=\"syncml:metinf\">4000</MaxObjSize>")),
              SARV_OK);
    QByteArray package3;
    ASSERT_EQ(get(&package3), SARV_OK);
    // What differs from the server of the test above is its MaxMsgSize. With room for 100 000
    // bytes in a message, the card is neither held back nor cut, although it exceeds MaxObjSize.
    EXPECT_TRUE(package3.contains("N:Large;Lena")) << package3.left(2000).toStdString();
    EXPECT_FALSE(package3.contains("<MoreData"));
}

TEST_F(Packages, ACommandWithoutRoomBesideTheStatusesBeginsTheNextMessage)
{
    // A Status with its five elements takes about 100 bytes, so the statuses of 60 Puts need some
    // 6000 and do not fit into one message of 4000. The results of the Get have to find room
    // beside them.
    constexpr int kLimit = 4000;
    constexpr int kPuts = 60;
    // A phone that declares nothing, whose device information fits in messages this small.
    m_phone.set({u"syncml"_qs, u"capabilities"_qs, u"off"_qs});
    QByteArray commands = "<Get><CmdID>3</CmdID><Item><Target><LocURI>./devinf12</LocURI></Target>"
                          "</Item></Get>";
    // The ids run from 4 to 63, after the Status, the Alert and the Get of the same message.
    for (int index = 0; index < kPuts; ++index)
        commands += "<Put><CmdID>" + QByteArray::number(index + 4)
                    + "</CmdID><Item><Source>"
                      "<LocURI>./devinf12</LocURI></Source><Data/></Item></Put>";
    begin();
    ASSERT_EQ(put(serverAnswer("<Meta><MaxMsgSize xmlns=\"syncml:metinf\">"
                                   + QByteArray::number(kLimit) + "</MaxMsgSize></Meta>",
                               commands)),
              SARV_OK);

    int results = 0;
    int statuses = 0;
    QByteArray message;
    for (int id = 2; get(&message) == SARV_OK; ++id) {
        EXPECT_LE(message.size(), kLimit);
        // Results are counted over all messages, so that both a lost and a repeated one would
        // show. "<Cmd>Put</Cmd>" occurs in a status, whereas a Put of the phone's own would read
        // "<Put>".
        results += int(message.count("<Results>"));
        statuses += int(message.count("<Cmd>Put</Cmd>"));
        if (message.contains("<Final/>"))
            break;
        ASSERT_EQ(put(emptyServerMessage(id, false)), SARV_OK);
        ASSERT_LT(id, 50);
    }
    EXPECT_TRUE(message.contains("<Final/>"));
    EXPECT_EQ(results, 1);
    EXPECT_EQ(statuses, kPuts);
}

/// What a server answers a message of the phone with before its own package: a Status of each
/// command, with the phone's id of each item.
QByteArray statusesOf(const QByteArray& message, int id)
{
    // The captures are the command's name, its id and the id of its item. The part for the item is
    // optional and lazy: it takes the nearest Source, and a command without one still matches,
    // with an empty third capture.
    static const QRegularExpression commandPattern(
        u"<(Replace|Add|Delete|Sync|Alert|Put|Map)><CmdID>(\\d+)</CmdID>(?:.*?<Source><LocURI>"
        "([^<]*)</LocURI>)?"_qs);
    const QByteArray messageId = QRegularExpression(u"<MsgID>(\\d+)</MsgID>"_qs)
                                     .match(QString::fromUtf8(message))
                                     .captured(1)
                                     .toUtf8();
    QByteArray statuses;
    // The status of the header already has id 1, so the first command's status gets 2.
    int commandId = 1;
    for (const QRegularExpressionMatch& command :
         commandPattern.globalMatch(QString::fromUtf8(message))) {
        statuses += "<Status><CmdID>" + QByteArray::number(++commandId) + "</CmdID><MsgRef>"
                    + messageId + "</MsgRef><CmdRef>" + command.captured(2).toUtf8()
                    + "</CmdRef><Cmd>" + command.captured(1).toUtf8() + "</Cmd><SourceRef>"
                    + command.captured(3).toUtf8() + "</SourceRef><Data>200</Data></Status>";
    }
    return "<SyncML xmlns=\"SYNCML:SYNCML1.2\"><SyncHdr><VerDTD>1.2</VerDTD>"
           "<VerProto>SyncML/1.2</VerProto><SessionID>1</SessionID><MsgID>"
           + QByteArray::number(id)
           + "</MsgID><Target><LocURI>IMEI:1</LocURI></Target><Source><LocURI>"
             "Harvane</LocURI></Source><RespURI>http://127.0.0.1:9000/sync?session=1</RespURI>"
             "</SyncHdr><SyncBody><Status><CmdID>1</CmdID><MsgRef>"
           + messageId + "</MsgRef><CmdRef>0</CmdRef><Cmd>SyncHdr</Cmd><Data>200</Data></Status>"
           + statuses + "</SyncBody></SyncML>";
}

TEST_F(Packages, APhoneSendsNoMoreCommandsThanTheAnswerToThemCanHoldWithinItsOwnLimit)
{
    // The server takes messages far larger than the phone, which takes its default 16 KB.
    constexpr int kCards = 300;
    // Here a status takes about 130 bytes besides the item's id, so the statuses of 300 cards need
    // some 39 000 bytes. Two answers of 16 384 bytes cannot hold them, hence more than two
    // messages.
    m_phone.run(u"seed"_qs, {u"--contacts"_qs, QString::number(kCards)});
    begin();
    ASSERT_EQ(put(serverAnswer("<Meta><MaxMsgSize xmlns=\"syncml:metinf\">1000000</MaxMsgSize>"
                               "</Meta>")),
              SARV_OK);
    int changes = 0;
    int messages = 0;
    QByteArray message;
    for (int id = 2; get(&message) == SARV_OK && id < 100; ++id) {
        ++messages;
        changes += int(message.count("<Replace>"));
        // The size that counts is that of the answer, not of the phone's message: the server would
        // take 1 000 000 bytes, but its statuses for so many commands would no longer fit into
        // what the phone takes. The phone therefore has to limit the number of commands in a
        // message.
        const QByteArray answer = statusesOf(message, id);
        EXPECT_LE(answer.size(), 16 * 1024) << "message " << messages;
        if (message.contains("<Final/>"))
            break;
        ASSERT_EQ(put(answer), SARV_OK);
    }
    EXPECT_TRUE(message.contains("<Final/>"));
    EXPECT_EQ(changes, kCards);
    EXPECT_GT(messages, 2);
}

TEST_F(Packages, AServerThatAlertsInAnotherVersionIsAnsweredInItsDeviceInformationToo)
{
    open();
    // Here the alert comes as a SyncML message and not as the binary notification that begin puts.
    ASSERT_EQ(put(alertMessage("Harvane", "IMEI:" + m_phone.serial().toLatin1(), kContactsOnly)),
              SARV_OK);
    QByteArray package1;
    ASSERT_EQ(get(&package1), SARV_OK);
    // One of the two is the header's and the other stands in the device information, so both have
    // to follow the version of the server's alert.
    EXPECT_EQ(package1.count("<VerDTD>1.1</VerDTD>"), 2) << package1.toStdString();
    EXPECT_TRUE(package1.contains("./devinf11"));
    EXPECT_FALSE(package1.contains("<VerDTD>1.2")) << package1.toStdString();
}

TEST_F(Packages, TheModeThatTheServersAlertAsksForIsObeyed)
{
    struct Case
    {
        int alert;
        // Among these modes only 208, the refresh from the phone, sends a card that has not
        // changed. The others send changes or nothing, and the card was already sent in the slow
        // sync before the loop.
        bool sendsEverything;
        /// Whether the phone's items stay once the server's Sync has come.
        bool keepsItems;
    };
    // Refreshing from the server, which empties the phone, comes last.
    const Case cases[] = {
        {206, false, true}, {207, false, true},  {208, true, true},
        {209, false, true}, {210, false, false},
    };
    m_phone.importData(u"vcf"_qs, "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Phone;Paula\r\nEND:VCARD\r\n");
    // A slow sync that ends well, so that only a mode that sends everything sends the card again.
    begin();
    ASSERT_EQ(put(serverAnswer()), SARV_OK);
    ASSERT_EQ(get(), SARV_OK);
    ASSERT_EQ(put(emptyServerMessage(2, true)), SARV_OK);

    for (const Case& test : cases) {
        SCOPED_TRACE(test.alert);
        // The agent of the round before is still open at this point, as each round ends with a
        // look at the store.
        SARVCloseSA(m_agent);
        m_agent = nullptr;
        begin();
        QByteArray package3;
        ASSERT_EQ(put(serverAnswer({}, {}, test.alert)), SARV_OK);
        ASSERT_EQ(get(&package3), SARV_OK);
        // Every mode sends a Sync for the store, without changes when the server sends alone.
        EXPECT_TRUE(package3.contains("<Sync>"));
        EXPECT_EQ(package3.contains("N:Phone;Paula"), test.sendsEverything);
        // Nothing is removed before the server's own items come.
        const qsizetype before = m_phone.dump(u"contacts"_qs).size();
        ASSERT_GE(before, 1);
        ASSERT_EQ(put(manyAdds(1)), SARV_OK);
        // The server adds one contact in each round, so the store grows from 1 to 5 over the first
        // four modes. After 210 it holds the server's contact alone.
        EXPECT_EQ(m_phone.dump(u"contacts"_qs).size(), test.keepsItems ? before + 1 : 1);
    }
}

/// The text of the first element of that name in a message.
QByteArray firstText(const QByteArray& message, const QByteArray& name)
{
    // Finds a tag without attributes only, so "<Size xmlns=...>" is not found as Size. The text
    // runs to the next '<', which makes it empty for an element that begins with a child. A name
    // that does not occur gives an empty array.
    const QByteArray start = '<' + name + '>';
    const qsizetype at = message.indexOf(start);
    if (at < 0)
        return {};
    const qsizetype from = at + start.size();
    return message.sliced(from, message.indexOf('<', from) - from);
}

/// The server's package 4, which answers each of the phone's commands of `name` in `package3`
/// with `code` and, unless the link goes before it ends, ends the session.
QByteArray answering(const QByteArray& package3, const QByteArray& name, int code, bool isFinal)
{
    QByteArray statuses;
    // The '>' belongs to the search: without it "<Sync" would also match SyncML, SyncHdr and
    // SyncBody. The first CmdID after the tag is the command's own, as it stands first in the
    // element. When no command has that name, no status is added and the message is just an empty
    // one.
    for (qsizetype at = package3.indexOf('<' + name + '>'); at >= 0;
         at = package3.indexOf('<' + name + '>', at + 1)) {
        statuses += "<Status><CmdID>1</CmdID><MsgRef>" + firstText(package3, "MsgID")
                    + "</MsgRef><CmdRef>" + firstText(package3.sliced(at), "CmdID")
                    + "</CmdRef><Cmd>" + name + "</Cmd><Data>" + QByteArray::number(code)
                    + "</Data></Status>";
    }
    QByteArray package4 = emptyServerMessage(2, isFinal);
    // The 10 is the length of "<SyncBody>", so the statuses go first in the body and before any
    // Final.
    package4.insert(package4.indexOf("<SyncBody>") + 10, statuses);
    return package4;
}

TEST_F(Packages, AStoreThatTheServerRefusesIsReportedSayingWhyInWords)
{
    using namespace virtualphone::syncml;
    struct Case
    {
        int status;
        const char16_t* failure;
    };
    const Case cases[] = {
        {401, u"the server refused the store: the phone's login was not accepted (401)"},
        {404, u"the server refused the store: the server has no such store (404)"},
        {406, u"the server refused the store: the server does not take this kind of "
              u"synchronisation for it (406)"},
        {415, u"the server refused the store: the server does not take the store's kind of data "
              u"(415)"},
        {503, u"the server refused the store: the server is busy; try again later (503)"},
        {599, u"the server refused the store: the server gave no reason that the phone knows "
              u"(599)"},
    };
    const std::optional<virtualphone::PhoneState> phone = virtualphone::loadPhone(m_phone.serial());
    ASSERT_TRUE(phone);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.status);
        ClientSession session(*phone, ClientSettings::of(*phone));
        // A Reply holds an error or an optional message, and an empty optional means that the
        // phone has nothing more to send. Hence the two checks here, and the two stars below to
        // reach the bytes.
        const ClientSession::Reply first = session.start({.mode = 200, .stores = {"Contacts"}});
        ASSERT_TRUE(first && first->has_value());
        // The refusal is no error of the session: receive succeeds, and the code shows up in the
        // report of the store alone.
        ASSERT_TRUE(session.receive(answering(**first, "Alert", test.status)));
        const std::vector<StoreReport> reports = session.report();
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports.front().failure, QString::fromUtf16(test.failure));
    }
}

TEST_F(Packages, AServerThatRefusesThePhonesSyncLeavesTheStoreFailedAndWhole)
{
    using namespace virtualphone::syncml;
    // A server that lost the session between its messages refuses the phone's Sync and sends
    // none of its own: a refresh from it must not empty the phone, and no mode may read as done.
    m_phone.importData(u"vcf"_qs, "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Phone;Paula\r\nEND:VCARD\r\n");
    // The order matters. 205, the refresh from the server, sends nothing of the phone's, and 201
    // and 200 then both have to offer the card, since no session has had it accepted.
    for (const int mode : {205, 201, 200}) {
        SCOPED_TRACE(mode);
        const std::optional<virtualphone::PhoneState> phone =
            virtualphone::loadPhone(m_phone.serial());
        ASSERT_TRUE(phone);
        ClientSession session(*phone, ClientSettings::of(*phone));
        ASSERT_TRUE(session.start({.mode = mode, .stores = {"Contacts"}}));
        const ClientSession::Reply package3 = session.receive(serverAnswer({}, {}, mode));
        ASSERT_TRUE(package3 && package3->has_value());
        // The phone offers the card again in each session until a server has taken it.
        EXPECT_EQ(package3->value().contains("N:Phone;Paula"), mode != 205);
        ClientSession::Reply reply = session.receive(answering(**package3, "Sync", 403));
        // Feeds the phone empty final messages until it has nothing more to say. The bound on id
        // keeps a phone that answers without end from hanging the test, and hasEnded then tells
        // the two cases apart.
        for (int id = 3; reply && *reply && id < 6; ++id)
            reply = session.receive(emptyServerMessage(id, true));
        ASSERT_TRUE(session.hasEnded());
        // A refresh from the server would empty the store, so the card that is still there shows
        // that the refusal came first.
        EXPECT_EQ(m_phone.dump(u"contacts"_qs).size(), 1);
        const std::vector<StoreReport> reports = session.report();
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports.front().failure,
                  u"the server refused the phone's changes: the phone may not synchronise it "
                  u"(403)"_qs);
    }
}

TEST_F(Packages, AServerThatOnlyAnswersThePhonesRequestsForMoreGoesRoundWithoutProgress)
{
    using namespace virtualphone::syncml;
    const std::optional<virtualphone::PhoneState> phone = virtualphone::loadPhone(m_phone.serial());
    ASSERT_TRUE(phone);
    // The server neither sends a command nor ends its package, and answers each of the phone's
    // requests for more, or the phone's Sync again and again.
    for (const QByteArray answered : {"Alert", "Sync"}) {
        SCOPED_TRACE(answered.toStdString());
        ClientSession session(*phone, ClientSettings::of(*phone));
        ASSERT_TRUE(session.start({.mode = 200, .stores = {"Contacts"}}));
        ClientSession::Reply reply = session.receive(serverAnswer());
        ASSERT_TRUE(reply && *reply);
        // Kept as a copy, because `reply` is overwritten in each round and the Sync is answered
        // again from this package.
        const QByteArray package3 = **reply;
        int rounds = 0;
        // For "Alert" each round answers the phone's latest message, for "Sync" the same package 3
        // over and over. No answer has Final, so only the phone can end this; the 50 is a bound
        // for the test, and the phone has to give up in fewer than 12 rounds.
        for (; reply && *reply && rounds < 50; ++rounds)
            reply = session.receive(
                answering(answered == "Sync" ? package3 : **reply, answered, 200, false));
        ASSERT_FALSE(reply);
        EXPECT_EQ(reply.error(), kNoProgress);
        EXPECT_LT(rounds, 12);
    }
}

TEST_F(Packages, AChangeOnThePhoneWaitsThroughAOneWaySyncFromTheServerForTheNextSession)
{
    using namespace virtualphone::syncml;
    const auto session = [&](int mode) {
        const std::optional<virtualphone::PhoneState> phone =
            virtualphone::loadPhone(m_phone.serial());
        EXPECT_TRUE(phone);
        ClientSession client(*phone, ClientSettings::of(*phone));
        EXPECT_TRUE(client.start({.mode = mode, .stores = {"Contacts"}}));
        const ClientSession::Reply package3 = client.receive(serverAnswer({}, {}, mode));
        EXPECT_TRUE(package3 && package3->has_value());
        // The EXPECT above does not stop the lambda, so a failed reply becomes an empty package
        // here and is not dereferenced.
        const QByteArray sent = package3 && *package3 ? **package3 : QByteArray();
        ClientSession::Reply reply = client.receive(answering(sent, "Add", 201));
        for (int id = 3; reply && *reply && id < 6; ++id)
            reply = client.receive(emptyServerMessage(id, true));
        EXPECT_TRUE(client.hasEnded());
        return sent;
    };
    // The first session finds no contacts and leaves the store with an anchor. The card comes
    // after it, so it is a change that the one-way sync from the server, 204, may neither send nor
    // mark as sent.
    session(201);
    m_phone.importData(u"vcf"_qs, "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Later;Lena\r\nEND:VCARD\r\n");
    EXPECT_FALSE(session(204).contains("N:Later;Lena"));
    EXPECT_TRUE(session(200).contains("N:Later;Lena"));
    // The session before answered the Add with 201, so the server has the card and it is not
    // offered a third time.
    EXPECT_FALSE(session(200).contains("N:Later;Lena"));
}

TEST_F(Packages, AChangeThatTheServerDidNotTakeIsOfferedInEachSessionUntilItHasIt)
{
    m_phone.importData(u"vcf"_qs, "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Phone;Paula\r\nEND:VCARD\r\n");
    // A fault of the server, a full store, too large, of a type it does not take, an item that it
    // holds already and would not change: the server may take it once it has changed, so each
    // session offers it again, until the server has it.
    const int answers[] = {500, 420, 413, 415, 418, 200};
    int mode = 201;
    QByteArray package3;
    for (const int code : answers) {
        SCOPED_TRACE(code);
        begin();
        ASSERT_EQ(put(serverAnswer({}, {}, mode)), SARV_OK);
        ASSERT_EQ(get(&package3), SARV_OK);
        ASSERT_TRUE(package3.contains("N:Phone;Paula")) << package3.toStdString();
        ASSERT_EQ(put(answering(package3, "Replace", code)), SARV_OK);
        SARVCloseSA(std::exchange(m_agent, nullptr));
        mode = 200;
    }
    // One more session after the 200 shows that the phone now counts the card as taken.
    begin();
    ASSERT_EQ(put(serverAnswer({}, {}, 200)), SARV_OK);
    ASSERT_EQ(get(&package3), SARV_OK);
    EXPECT_FALSE(package3.contains("N:Phone;Paula")) << package3.toStdString();
}

TEST_F(Packages, AChangeOfAnItemThatTheServerTookInASessionCutShortGoesAsAChangeOfIt)
{
    slowSyncWithoutChanges();
    QByteArray package3;

    // The server takes the phone's two new contacts, and the link goes before the session ends:
    // the phone's log still holds them as added since its last anchor.
    m_phone.importData(u"vcf"_qs, "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Phone;Paula\r\nEND:VCARD\r\n"
                                  "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Phone;Petra\r\nEND:VCARD\r\n");
    begin();
    ASSERT_EQ(put(serverAnswer({}, {}, 200)), SARV_OK);
    ASSERT_EQ(get(&package3), SARV_OK);
    ASSERT_EQ(package3.count("<Add>"), 2) << package3.toStdString();
    // The server accepts both Adds but does not end its package. Closing the agent after the next
    // get thus cuts the session short, with the statuses received and the anchor not moved on.
    ASSERT_EQ(put(answering(package3, "Add", 201, false)), SARV_OK);
    ASSERT_EQ(get(), SARV_OK);
    SARVCloseSA(std::exchange(m_agent, nullptr));

    // Its user then changes the one and deletes the other.
    const QJsonArray contacts = m_phone.dump(u"contacts"_qs);
    ASSERT_EQ(contacts.size(), 2);
    const QString paula = contacts[0][u"uid"].toString();
    const QString petra = contacts[1][u"uid"].toString();
    for (const QJsonValue store : m_phone.dump(u"syncml"_qs)[0][u"stores"].toArray()) {
        if (store[u"store"].toString() == u"Contacts") {
            // The phone keeps the two uids as known to the server, apart from its log of changes.
            // The parentheses keep the macro from taking the comma between them as one between its
            // arguments.
            EXPECT_EQ(store[u"known"].toArray(), (QJsonArray{paula, petra}));
        }
    }
    const QString card = support::scratchPath(u"paula.vcf"_qs);
    support::writeFile(card, "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Phone;Paulina\r\nEND:VCARD\r\n");
    m_phone.run(u"edit"_qs, {paula, card});
    removeItem(petra);

    begin();
    ASSERT_EQ(put(serverAnswer({}, {}, 200)), SARV_OK);
    ASSERT_EQ(get(&package3), SARV_OK);
    // By the log alone the changed contact would be an Add, and the deleted one would not be
    // mentioned. As the server has both, the change goes as a Replace and the deletion as a
    // Delete.
    EXPECT_FALSE(package3.contains("<Add>")) << package3.toStdString();
    const qsizetype replace = package3.indexOf("<Replace>");
    ASSERT_GE(replace, 0) << package3.toStdString();
    EXPECT_TRUE(package3.indexOf("N:Phone;Paulina", replace) > replace);
    const qsizetype deletion = package3.indexOf("<Delete>");
    ASSERT_GE(deletion, 0) << package3.toStdString();
    // The first LocURI after the tag is that of the deleted item, named by the phone's uid.
    EXPECT_EQ(firstText(package3.sliced(deletion), "LocURI"), petra.toUtf8());
}

TEST_F(Packages, AnAddOfAnItemThatTheServerHoldsAlreadyGoesAgainAsAReplace)
{
    slowSyncWithoutChanges();
    QByteArray package3;

    // The server took the Add in a session whose answer the phone never had, so it answers the
    // Add again with 418; what the phone holds now may differ from what it took then.
    m_phone.importData(u"vcf"_qs, "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Phone;Paula\r\nEND:VCARD\r\n");
    // The first round sends an Add and gets 418, the second has to send a Replace and gets 200. A
    // phone that repeated the Add would get 418 in each session, and the change would never
    // arrive.
    for (const auto& [command, code] : {std::pair{"Add", 418}, std::pair{"Replace", 200}}) {
        SCOPED_TRACE(command);
        begin();
        ASSERT_EQ(put(serverAnswer({}, {}, 200)), SARV_OK);
        ASSERT_EQ(get(&package3), SARV_OK);
        const qsizetype sent = package3.indexOf('<' + QByteArray(command) + '>');
        ASSERT_GE(sent, 0) << package3.toStdString();
        EXPECT_GT(package3.indexOf("N:Phone;Paula", sent), sent);
        // The card goes once in a session: as an Add or as a Replace, not as both.
        EXPECT_EQ(package3.count("N:Phone;Paula"), 1);
        ASSERT_EQ(put(answering(package3, command, code)), SARV_OK);
        SARVCloseSA(std::exchange(m_agent, nullptr));
    }
    begin();
    ASSERT_EQ(put(serverAnswer({}, {}, 200)), SARV_OK);
    ASSERT_EQ(get(&package3), SARV_OK);
    EXPECT_FALSE(package3.contains("N:Phone;Paula")) << package3.toStdString();
}

/// A message of the server's package 4 that adds each card under the server's id, after the
/// statuses of the phone's package 3.
QByteArray serverAdds(const QByteArray& package3,
                      const std::vector<std::pair<QByteArray, QByteArray>>& cards)
{
    // The id given for a card serves both as the command's id and as the server's id of the item,
    // so the ids in `cards` have to differ from one another.
    QByteArray adds;
    for (const auto& [id, card] : cards)
        adds += "<Add><CmdID>" + id
                + "</CmdID><Meta><Type xmlns=\"syncml:metinf\">text/x-vcard"
                  "</Type></Meta><Item><Source><LocURI>"
                + id + "</LocURI></Source><Data><![CDATA[" + card + "]]></Data></Item></Add>";
    QByteArray package4 = answering(package3, "Sync", 200);
    // Inserts the Sync before Final, which is there because answering is called with its default.
    // The statuses of the phone's package thus come before the server's own changes.
    package4.insert(package4.indexOf("<Final/>"),
                    "<Sync><CmdID>90</CmdID><Target><LocURI>./Contacts</LocURI></Target><Source>"
                    "<LocURI>contacts</LocURI></Source>"
                        + adds + "</Sync>");
    return package4;
}

/// The new cards of a phone that pairs after a cut, sent in a session that the link cut short.
class PackagesAfterACut : public Packages
{
protected:
    void SetUp() override
    {
        // The fixture's own SetUp comes first, as the agent needs the initialised API. The slow
        // sync then gives the store its anchor, so that the two cards imported after it go as
        // Adds.
        Packages::SetUp();
        m_phone.set({u"syncml"_qs, u"pair-after-cut"_qs, u"on"_qs});
        slowSyncWithoutChanges();
        QByteArray package3;

        m_phone.importData(u"vcf"_qs, kPaula + kPetra);
        begin();
        ASSERT_EQ(put(serverAnswer({}, {}, 200)), SARV_OK);
        ASSERT_EQ(get(&package3), SARV_OK);
        ASSERT_EQ(package3.count("<Add>"), 2) << package3.toStdString();
        // The agent is closed with package 3 fetched and never answered. The phone cannot tell
        // whether the server has the two cards, and each test of this class starts from that
        // doubt.
        SARVCloseSA(std::exchange(m_agent, nullptr));
        const QJsonArray contacts = m_phone.dump(u"contacts"_qs);
        ASSERT_EQ(contacts.size(), 2);
        m_paula = contacts[0][u"uid"].toString().toUtf8();
        m_petra = contacts[1][u"uid"].toString().toUtf8();
    }

    /// The next two-way session's package 3, which holds back both cards.
    QByteArray heldBack()
    {
        // Leaves the session open: the caller puts the server's package 4 and closes the agent.
        begin();
        EXPECT_EQ(put(serverAnswer({}, {}, 200)), SARV_OK);
        QByteArray package3;
        EXPECT_EQ(get(&package3), SARV_OK);
        // Matches both cards by what their names share, and Petronella too, the name that one test
        // gives Petra before it calls this.
        EXPECT_FALSE(package3.contains("Phone;P")) << package3.toStdString();
        return package3;
    }

    static inline const QByteArray kPaula =
        "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Phone;Paula\r\nTEL;CELL:+358401\r\nEND:VCARD\r\n";
    static inline const QByteArray kPetra =
        "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Phone;Petra\r\nTEL;CELL:+358402\r\nEND:VCARD\r\n";
    QByteArray m_paula;
    QByteArray m_petra;
};

TEST_F(PackagesAfterACut, TheServersCopiesOfTheNewCardsAreTakenForThemAndALaterEditGoesNext)
{
    // The user changes Petra after the cut: the change goes once her copy is paired.
    const QString card = support::scratchPath(u"petra.vcf"_qs);
    support::writeFile(card, "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Phone;Petronella\r\nEND:VCARD\r\n");
    // From here the phone holds Petronella, while the server's copy below still says Petra. The
    // pairing therefore has to go by the card as it was sent, not as it is now.
    m_phone.run(u"edit"_qs, {QString::fromUtf8(m_petra), card});

    const QByteArray package3 = heldBack();
    // The server gives its copies in its own order of lines.
    ASSERT_EQ(
        put(serverAdds(package3,
                       {{"s1", "BEGIN:VCARD\r\nVERSION:2.1\r\nTEL;CELL:+358401\r\n"
                               "N:Phone;Paula\r\nEND:VCARD\r\n"},
                        {"s2", kPetra},
                        {"s3", "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Server;Sara\r\nEND:VCARD\r\n"}})),
        SARV_OK);
    QByteArray package5;
    ASSERT_EQ(get(&package5), SARV_OK);
    for (const auto& [server, local] : {std::pair{"s1", m_paula}, std::pair{"s2", m_petra}}) {
        // The Map gives the server's ids to the cards that the phone already has, under the uids
        // from before the cut.
        EXPECT_TRUE(package5.contains("<MapItem><Target><LocURI>" + QByteArray(server)
                                      + "</LocURI></Target><Source><LocURI>" + local + "</LocURI>"))
            << server << '\n'
            << package5.toStdString();
    }
    ASSERT_EQ(put(answering(package5, "Map", 200)), SARV_OK);
    SARVCloseSA(std::exchange(m_agent, nullptr));
    const QJsonArray contacts = m_phone.dump(u"contacts"_qs);
    ASSERT_EQ(contacts.size(), 3) << "the server's own card comes, the copies are no cards";

    begin();
    ASSERT_EQ(put(serverAnswer({}, {}, 200)), SARV_OK);
    QByteArray next;
    ASSERT_EQ(get(&next), SARV_OK);
    EXPECT_FALSE(next.contains("<Add>")) << next.toStdString();
    EXPECT_FALSE(next.contains("Phone;Paula")) << next.toStdString();
    // The edit goes as a Replace since the pairing made the card one that the server holds. Paula
    // has not changed and is not sent.
    const qsizetype replace = next.indexOf("<Replace>");
    ASSERT_GE(replace, 0) << next.toStdString();
    EXPECT_GT(next.indexOf("N:Phone;Petronella", replace), replace);
}

TEST_F(PackagesAfterACut, CardsWhoseCopiesTheServerDoesNotSendBackGoInTheNextSession)
{
    // A server that keeps the phone's ids at once, or that never had the message, sends none.
    const QByteArray package3 = heldBack();
    // The server's package has statuses but no cards. After it the phone stops waiting for copies,
    // and both cards go as Adds in the next session.
    ASSERT_EQ(put(answering(package3, "Sync", 200)), SARV_OK);
    SARVCloseSA(std::exchange(m_agent, nullptr));
    EXPECT_EQ(m_phone.dump(u"contacts"_qs).size(), 2);

    begin();
    ASSERT_EQ(put(serverAnswer({}, {}, 200)), SARV_OK);
    QByteArray next;
    ASSERT_EQ(get(&next), SARV_OK);
    EXPECT_EQ(next.count("<Add>"), 2) << next.toStdString();
    EXPECT_TRUE(next.contains("N:Phone;Paula") && next.contains("N:Phone;Petra"));
}

TEST_F(PackagesAfterACut, AOneWaySyncFromTheServerTakesItsCopiesForTheCardsToo)
{
    begin();
    // Mode 204 lets the phone send no changes, but the server's cards still have to be paired and
    // mapped.
    ASSERT_EQ(put(serverAnswer({}, {}, 204)), SARV_OK);
    QByteArray package3;
    ASSERT_EQ(get(&package3), SARV_OK);
    // Only Paula's copy comes back: the server never had Petra.
    ASSERT_EQ(put(serverAdds(package3, {{"s1", kPaula}})), SARV_OK);
    QByteArray package5;
    ASSERT_EQ(get(&package5), SARV_OK);
    EXPECT_TRUE(package5.contains("<MapItem><Target><LocURI>s1</LocURI></Target><Source><LocURI>"
                                  + m_paula + "</LocURI>"))
        << package5.toStdString();
    ASSERT_EQ(put(answering(package5, "Map", 200)), SARV_OK);
    SARVCloseSA(std::exchange(m_agent, nullptr));
    EXPECT_EQ(m_phone.dump(u"contacts"_qs).size(), 2) << "the copy is no card of its own";

    // The next two-way sync changes the server's Paula and adds Petra, at once.
    begin();
    ASSERT_EQ(put(serverAnswer({}, {}, 200)), SARV_OK);
    QByteArray next;
    ASSERT_EQ(get(&next), SARV_OK);
    // The single Add is Petra's, of whom no copy came back. Paula is mapped to s1, so hers goes as
    // a Replace, although the user has not touched the card.
    EXPECT_EQ(next.count("<Add>"), 1) << next.toStdString();
    const qsizetype replace = next.indexOf("<Replace>");
    ASSERT_GE(replace, 0) << next.toStdString();
    EXPECT_GT(next.indexOf("N:Phone;Paula", replace), replace);
    const qsizetype add = next.indexOf("<Add>");
    EXPECT_GT(next.indexOf("N:Phone;Petra", add), add);
}

TEST_F(Packages, APhoneThatPairsHoldsBackOnlyTheNewCardsThatTheCutMessageCarried)
{
    m_phone.set({u"syncml"_qs, u"pair-after-cut"_qs, u"on"_qs});
    slowSyncWithoutChanges();
    // More than the answer to one message can hold the statuses of, at the phone's 16 KB.
    constexpr int kCards = 150;
    QByteArray cards;
    for (int index = 0; index < kCards; ++index)
        cards += "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Cut;Card" + QByteArray::number(1000 + index)
                 + "\r\nEND:VCARD\r\n";
    m_phone.importData(u"vcf"_qs, cards);
    const QByteArray takesAll =
        "<Meta><MaxMsgSize xmlns=\"syncml:metinf\">1000000</MaxMsgSize></Meta>";
    begin();
    ASSERT_EQ(put(serverAnswer(takesAll, {}, 200)), SARV_OK);
    QByteArray cut;
    ASSERT_EQ(get(&cut), SARV_OK);
    // The number of Adds in the cut message is also the index of the first card left out: had it
    // carried 100, Card1100 would be the first to go at once. The bounds below make sure that
    // there are cards on both sides of the cut.
    const int carried = int(cut.count("<Add>"));
    ASSERT_GT(carried, 0);
    ASSERT_LT(carried, kCards);
    SARVCloseSA(std::exchange(m_agent, nullptr));

    begin();
    ASSERT_EQ(put(serverAnswer(takesAll, {}, 200)), SARV_OK);
    QByteArray next;
    ASSERT_EQ(get(&next), SARV_OK);
    EXPECT_FALSE(next.contains("N:Cut;Card1000")) << "the cut message carried it";
    EXPECT_TRUE(next.contains("N:Cut;Card" + QByteArray::number(1000 + carried)))
        << "the first card that the cut message left out goes at once";
}

TEST_F(Packages, AMapThatTheServerNeverConfirmedGoesFirstInEachSessionUntilItIsConfirmed)
{
    // The server adds a contact, and the link goes before it has confirmed the phone's Map.
    begin();
    ASSERT_EQ(put(serverAnswer()), SARV_OK);
    ASSERT_EQ(get(), SARV_OK);
    // With the whole card and isLast set, this is a plain Add and nothing is sent in parts.
    ASSERT_EQ(put(chunkMessage(2, kChunkedCard, true)), SARV_OK);
    QByteArray answer;
    ASSERT_EQ(get(&answer), SARV_OK);
    ASSERT_TRUE(answer.contains("<MapItem><Target><LocURI>s1</LocURI></Target>"))
        << answer.toStdString();
    // The Map has been fetched but not answered, so the phone still has to count s1 as not
    // confirmed.
    SARVCloseSA(std::exchange(m_agent, nullptr));

    // A server that refuses the Map learns it again in the next session.
    QByteArray package3;
    // The 500 leaves the Map open, so the second round has to send it again, and the 200 settles
    // it. The session after the loop then has no Map.
    for (const int code : {500, 200}) {
        SCOPED_TRACE(code);
        begin();
        ASSERT_EQ(put(serverAnswer({}, {}, 200)), SARV_OK);
        ASSERT_EQ(get(&package3), SARV_OK);
        const qsizetype map = package3.indexOf("<MapItem><Target><LocURI>s1</LocURI></Target>");
        ASSERT_GE(map, 0) << package3.toStdString();
        EXPECT_LT(map, package3.indexOf("<Sync>")) << "the ids go before the changes";
        ASSERT_EQ(put(answering(package3, "Map", code)), SARV_OK);
        SARVCloseSA(std::exchange(m_agent, nullptr));
    }
    begin();
    ASSERT_EQ(put(serverAnswer({}, {}, 200)), SARV_OK);
    ASSERT_EQ(get(&package3), SARV_OK);
    EXPECT_FALSE(package3.contains("<Map>")) << package3.toStdString();
}

TEST_F(Packages, AGoodAnswerIsTakenAndAnswered)
{
    // The same answer that other tests cut or enlarge is taken here as it is, which shows that
    // their refusals come from what they changed.
    begin();
    ASSERT_EQ(put(serverAnswer()), SARV_OK);
    QByteArray package3;
    ASSERT_EQ(get(&package3), SARV_OK);
    EXPECT_TRUE(package3.contains("<Sync>")) << package3.toStdString();
    EXPECT_TRUE(package3.contains("<Final/>"));
}

} // namespace
