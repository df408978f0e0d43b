// Whole sessions between the server engine and the virtual phone's SyncML client: package 0 sent
// by the server, every message of the phone answered, the phone's changes taken in and the PC's
// sent, for each version and encoding. The synchronizer's part is played by the test's task
// window, which marks the engine session as the phone application does.

#include "smlserver/standinsynchronizer.h"
#include "smlserver/support/agenttransport.h"
#include "smlserver/support/profile.h"
#include "smlserver/support/wiremessages.h"

#include "sync/duzezudaruzi/control/transportdriver.h"
#include "sync/duzezudaruzi/server/controller/controller.h"

#include "syncml/commands/ardbaseobject.h"
#include "syncml/parser/smlparser.h"

#include "syncapi/synchu.h"

#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/setup/syncmlsetup.h"
#include "syncmodel/xml/streamhandler.h"

#include "support/phone/virtualphone.h"
#include "support/surroundings.h"
#include "support/wait.h"

#include "platform/componentfactory.h"
#include "platform/messages/messageevent.h"
#include "platform/messages/messagereceiver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QThread>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <iostream>

using namespace duzezudaruzi;
using smlservertest::AgentTransport;

namespace {

// The time is counted anew for each runSession() call. When it runs out the loop ends with the
// result still empty, so a stuck session fails its test after two minutes instead of hanging the
// run.
constexpr qint64 kSessionMilliseconds = 120000;
constexpr std::uint16_t kVCards = 0x2;

/// The task window: it starts the "synchronizer" on 0x403 and keeps the result of 0x405.
class TaskWindow : public QObject
{
public:
    TaskWindow()
        : m_receiver(this, u"SmlServerTestTask"_qs)
    {}

    platform::WindowHandle handle() const { return m_receiver.handle(); }

    // Null until runSession() has built the controller, which itself needs this window's handle
    // first. startSynchronizer() therefore checks it before use.
    CSMLController* controller = nullptr;
    // Empty until the end message arrives, which keeps a session that ended with 0 apart from one
    // that never ended. runSession() loops until it is filled.
    std::optional<std::int64_t> result;
    bool synchronizerStarted = false;
    /// vCards that the PC side sends to the phone as new entries.
    QList<QByteArray> outgoingCards;

    // The type check has to come first, since the static cast below is valid only for a
    // platform::MessageEvent. Events of other types go on to QObject.
    bool event(QEvent* event) override
    {
        if (event->type() != platform::MessageEvent::eventType())
            return QObject::event(event);
        const auto* message = static_cast<platform::MessageEvent*>(event);
        if (message->message() == kStartSynchronizerMessage)
            startSynchronizer();
        else if (message->message() == kTaskEndedMessage)
            result = message->lParam();
        // A message number that is neither of the two above is also reported as handled.
        return true;
    }

private:
    /// What the phone application does once the synchronizer runs: it knows no phone ids yet,
    /// has nothing to send, and has its identifiers ready.
    void startSynchronizer()
    {
        synchronizerStarted = true;
        CSMLEngineSession* engine = controller ? controller->GetEngineSession() : nullptr;
        if (!engine)
            return;
        // The adds are queued before m_bOutgoingWritten is set below, so the flag never stands for
        // a list that is still being filled.
        queueOutgoing(*engine);
        // observe() moves the session on to kSynchReturned only from this state; if it were not
        // set here, the stores would never be marked.
        engine->m_wSynchState = kSynchRunning;
        engine->m_bReadDone = 1;
        engine->m_bUIDsReady = 1;
        engine->m_bOutgoingWritten = 1;
    }

    // Builds one add command for each card in the contacts session, with a status entry that
    // observe() later reads. Without a session for data type 0x2 nothing is queued.
    void queueOutgoing(CSMLEngineSession& engine)
    {
        CSMLSyncSession* contacts = engine.GetSyncSessions()->FindByDataType(0x2);
        if (!contacts)
            return;
        int number = 0;
        for (const QByteArray& card : outgoingCards) {
            // Numbering starts at PC1 in each session. The same id goes into the status entry and
            // into the item's source URI, so both name the same card.
            const QString id = u"PC%1"_qs.arg(++number);
            auto status = std::make_unique<syncml::CEntryStatusObject>(
                QString(), id, nullptr, nullptr, syncml::kEntryPending);
            auto add = std::make_unique<syncml::CSMLAddObject>();
            // The add keeps a plain pointer to the status, which m_EntryStatuses owns after the
            // next line. The pointer must be taken before the move, because status is null
            // afterwards.
            add->SetEntryStatus(status.get());
            contacts->m_EntryStatuses.Add(std::move(status));
            // The meta has to exist before GetMeta() can be used to set its type; CreateItems()
            // and GetItems() below follow the same order.
            add->CreateMeta();
            add->GetMeta()->SetType(u"text/x-vcard"_qs);
            add->CreateItems();
            auto item = std::make_unique<syncml::CSMLItemObject>();
            item->SetSourceLocURI(id);
            item->SetData(syncmodel::CByteStream(card));
            add->GetItems()->Add(std::move(item));
            contacts->m_OutgoingAddArray.Add(std::move(add));
        }
    }

    platform::MessageReceiver m_receiver;
};

// The number goes into both the name and the telephone number, so cards with different numbers
// differ in both. For example, card(7) has the name Pcside;Person7 and the number +15559007.
QByteArray card(int number)
{
    return QByteArray("BEGIN:VCARD\r\nVERSION:2.1\r\nN:Pcside;Person") + QByteArray::number(number)
           + "\r\nTEL;CELL:+1555900" + QByteArray::number(number) + "\r\nEND:VCARD\r\n";
}

// The parameter is the protocol version and whether WBXML is used. The phone and the profile live
// as long as one test, so several runSession() calls in a test continue from each other's state.
// The counters below live as long, and a test that needs a fresh count resets it itself.
class ServerSession : public ::testing::TestWithParam<std::tuple<std::int16_t, bool>>
{
protected:
    void SetUp() override
    {
        m_profile = support::scratchPath(u"profile.qsf"_qs);
        ASSERT_TRUE(smlservertest::writeContactsProfile(m_profile));
        const auto [version, wbxml] = GetParam();
        // The phone is given the same version and encoding that runSession() passes to
        // SendPackage0(). Version 0x12 becomes "1.2", and the other value in use, 0x11, becomes
        // "1.1".
        m_phone.set({u"syncml"_qs, u"version"_qs, version == 0x12 ? u"1.2"_qs : u"1.1"_qs});
        m_phone.set({u"syncml"_qs, u"encoding"_qs, wbxml ? u"wbxml"_qs : u"xml"_qs});
    }

    void editSyncML(const std::function<void(syncmodel::CSyncMLSetup&)>& edit)
    {
        ASSERT_TRUE(smlservertest::editSyncMLSettings(m_profile, edit));
    }

    /// Runs one session as the task's timer would; the result that the task window got.
    std::optional<std::int64_t> runSession(AgentTransport& transport,
                                           const QList<QByteArray>& outgoing = {})
    {
        const auto [version, wbxml] = GetParam();
        // The order of these locals matters: the controller takes the window's handle and pointers
        // to the parser and the driver, and the parser takes the stream. Being declared last, the
        // controller is destroyed first, while everything it points to still exists.
        TaskWindow window;
        window.outgoingCards = outgoing;
        syncmodel::CStreamHandler stream;
        syncml::CSMLParser parser(&stream);
        CSynchTransportDriver driver;
        driver.AttachDispatch(&transport);
        CSMLController controller(window.handle(), &parser, nullptr, &driver);
        window.controller = &controller;
        controller.SetSetupPath(m_profile);
        // A failed start is recorded with EXPECT because gtest's fatal assertions cannot be used
        // in a function that returns a value. The loop below runs in that case too.
        EXPECT_EQ(controller.SendPackage0({m_profile}, u"IMEI:"_qs + m_phone.serial(),
                                          std::uint16_t(version), wbxml ? 1 : 0),
                  0);
        QElapsedTimer elapsed;
        elapsed.start();
        // Each turn lets the controller advance, looks at the engine and then lets Qt deliver
        // events, through which the task window gets its messages. Without processEvents() a
        // posted end message would not reach the window, and the loop would run to its time limit.
        while (!window.result && elapsed.elapsed() < kSessionMilliseconds) {
            controller.ProcessSessionState();
            observe(controller);
            QCoreApplication::processEvents();
            QThread::msleep(2);
        }
        // The transport belongs to the test, which still reads its sent and received messages
        // after the driver is gone.
        driver.DetachDispatch();
        return window.result;
    }

    /// What the phone application would see of the session.
    void observe(CSMLController& controller)
    {
        // Called after every step of the session. It keeps the highest counts seen instead of the
        // last ones, so the totals do not depend on what the arrays hold when the session ends.
        // Until the engine and its sync sessions exist there is nothing to look at.
        CSMLEngineSession* engine = controller.GetEngineSession();
        if (!engine || !engine->GetSyncSessions())
            return;
        for (const auto& session : *engine->GetSyncSessions()) {
            int accepted = 0;
            // Only entries whose status has become 0 count; those still pending or refused by the
            // phone do not.
            for (int i = 0; i < session->m_EntryStatuses.GetSize(); ++i)
                accepted += session->m_EntryStatuses.GetAt(i)->m_hrStatus == 0;
            m_accepted = std::max(m_accepted, accepted);
        }
        for (const auto& session : *engine->GetSyncSessions()) {
            // Only replace commands are measured here, so m_largestReceived stays 0 if the phone
            // sends its entries as adds. The cast passes over array members that are not items.
            for (int i = 0; i < session->m_IncomingReplaceArray.GetSize(); ++i) {
                const auto* item =
                    dynamic_cast<syncml::CSMLItemObject*>(session->m_IncomingReplaceArray.GetAt(i));
                if (item)
                    m_largestReceived = std::max(m_largestReceived, item->GetData().GetLength());
            }
        }
        // Once true, this stays true for the rest of the test, even if a later session does not
        // list the property.
        m_declared = m_declared || engine->m_SyncMLSetup.IsPropertyListed(u"N"_qs, kVCards);
        // Adds and replaces are summed, so the count is the same whichever command the phone uses
        // for a contact. With several sync sessions the largest sum is kept, not the total over
        // all.
        for (const auto& session : *engine->GetSyncSessions())
            m_received = std::max(m_received, session->m_IncomingAddArray.GetSize()
                                                  + session->m_IncomingReplaceArray.GetSize());
        // The state check makes this happen once per session, because the state is changed inside
        // the block. The stores are marked first, so they are already done when the engine is in
        // the returned state.
        if (smlservertest::synchronizerHasReturned(controller)
            && engine->m_wSynchState == kSynchRunning) {
            smlservertest::markStores(*engine);
            engine->m_wSynchState = kSynchReturned;
        }
    }

    /// The messages both ways, for the log of a failed test.
    static void dump(const AgentTransport& transport)
    {
        // Runs to the length of the longer list, since the two sides need not have sent equally
        // many messages; the shorter one is simply left out at the end.
        for (qsizetype i = 0; i < std::max(transport.sent().size(), transport.received().size());
             ++i) {
            if (i < transport.sent().size())
                std::cerr << "== server " << i << "\n" << transport.sent()[i].toStdString() << "\n";
            if (i < transport.received().size())
                std::cerr << "== phone " << i << "\n"
                          << transport.received()[i].toStdString() << "\n";
        }
    }

    /// Every message read by the independent decoder.
    static void expectDecodable(const QByteArrayList& messages)
    {
        for (const QByteArray& message : messages)
            EXPECT_TRUE(smlservertest::messageAsXml(message).contains("SyncML"))
                << message.toHex().toStdString();
    }

    support::VirtualPhone m_phone;
    QString m_profile;
    int m_received = 0;
    int m_accepted = 0;
    int m_largestReceived = 0;
    /// The server took the phone's device information, which names what its cards keep.
    bool m_declared = false;
};

TEST_P(ServerSession, ASlowSyncTakesInEveryContactOfThePhone)
{
    m_phone.seed(5);
    const auto [version, wbxml] = GetParam();
    AgentTransport transport(m_phone.wideSerial(), version, wbxml);
    const std::optional<std::int64_t> result = runSession(transport);
    ASSERT_TRUE(result) << "the session did not end";
    EXPECT_EQ(*result, 0);
    EXPECT_EQ(m_received, 5);
    EXPECT_GE(transport.received().size(), 2);
    // The package 0 of SyncML 1.2 is no SyncML message.
    expectDecodable(version == 0x12 ? transport.sent().mid(1) : transport.sent());
    // A failed ASSERT leaves the test before this point, so the messages are printed only after
    // failed EXPECTs.
    if (HasFailure())
        dump(transport);
}

TEST_P(ServerSession, AFastSyncFollowsAndThePCsContactsReachThePhone)
{
    m_phone.seed(2);
    const auto [version, wbxml] = GetParam();
    {
        AgentTransport transport(m_phone.wideSerial(), version, wbxml);
        // An empty optional is not equal to 0, so a session that ran out of time fails here as
        // well as one that ended with an error.
        ASSERT_EQ(runSession(transport), 0);
    }
    AgentTransport transport(m_phone.wideSerial(), version, wbxml);
    // The slow sync left 2 here, and observe() only ever raises the value, so without the reset
    // the check for 0 below could not hold.
    m_received = 0;
    ASSERT_EQ(runSession(transport, {card(1), card(2), card(3)}), 0);
    EXPECT_EQ(m_accepted, 3);
    // The phone's own 2 contacts and the 3 from the PC.
    EXPECT_EQ(m_phone.dump(u"contacts"_qs).size(), 5);
    EXPECT_EQ(m_received, 0) << "nothing changed on the phone";
    // The second session runs two-way with the anchors of the first.
    ASSERT_GE(transport.sent().size(), 2);
    EXPECT_FALSE(transport.received().front().contains("<Data>201</Data>"));
    if (HasFailure())
        dump(transport);
}

TEST_P(ServerSession, ACutLinkFailsTheSession)
{
    m_phone.seed(3);
    const auto [version, wbxml] = GetParam();
    // The limit given to dropAfter() is 1, 2 and 3 in turn. Each run has a new transport, but all
    // share one phone and one profile.
    for (int messages = 0; messages < 3; ++messages) {
        AgentTransport transport(m_phone.wideSerial(), version, wbxml);
        transport.dropAfter(messages + 1);
        const std::optional<std::int64_t> result = runSession(transport);
        ASSERT_TRUE(result) << messages;
        EXPECT_LT(*result, 0) << "the link went after message " << messages + 1;
    }
    // This run uses the phone and profile that the three broken sessions left behind, so it also
    // shows that those sessions did not spoil either for later use.
    AgentTransport transport(m_phone.wideSerial(), version, wbxml);
    EXPECT_EQ(runSession(transport), 0) << "the next run ends well";
}

TEST_P(ServerSession, ManySmallMessagesCarryManyContacts)
{
    m_phone.seed(120);
    m_phone.set({u"syncml"_qs, u"max-message-size"_qs, u"4096"_qs});
    const auto [version, wbxml] = GetParam();
    AgentTransport transport(m_phone.wideSerial(), version, wbxml);
    QList<QByteArray> outgoing;
    for (int i = 1; i <= 60; ++i)
        outgoing.append(card(i));
    ASSERT_EQ(runSession(transport, outgoing), 0);
    EXPECT_EQ(m_received, 120);
    EXPECT_EQ(m_accepted, 60);
    // The 120 contacts seeded on the phone plus the 60 sent by the PC.
    EXPECT_EQ(m_phone.dump(u"contacts"_qs).size(), 180);
    // The limit set on the phone is checked against every server message, package 0 included.
    for (const QByteArray& message : transport.sent())
        EXPECT_LE(message.size(), 4096);
    expectDecodable(version == 0x12 ? transport.sent().mid(1) : transport.sent());
}

TEST_P(ServerSession, APhoneOfSmallMessagesDeclaresWhatItKeeps)
{
    // Far smaller than the phone's device information, which goes in a message of its own
    // once the server has said that it takes more.
    m_phone.set({u"syncml"_qs, u"max-message-size"_qs, u"2048"_qs});
    m_phone.seed(3);
    const auto [version, wbxml] = GetParam();
    AgentTransport transport(m_phone.wideSerial(), version, wbxml);
    ASSERT_EQ(runSession(transport, {card(1)}), 0);
    EXPECT_TRUE(m_declared);
    EXPECT_EQ(m_received, 3);
    EXPECT_EQ(m_accepted, 1);
    const QByteArrayList answers = transport.sent().mid(version == 0x12 ? 1 : 0);
    for (const QByteArray& message : answers) {
        EXPECT_LE(message.size(), 2048);
        EXPECT_TRUE(smlservertest::messageAsXml(message).contains("<MaxMsgSize"))
            << "every answer says what the server takes";
    }
    if (HasFailure())
        dump(transport);
}

/// A card with a photo of about `bytes` bytes.
QByteArray cardWithPhoto(int number, int bytes)
{
    QByteArray photo;
    // The bytes are computed, not random, so each run sends the same photo, and the number shifts
    // every byte so that two photos differ. With number 1 the first two bytes are 1 and 240 (7920
    // & 0xFF). At 200 * 1024 bytes the largest product is about 1.62 billion, which still fits an
    // int.
    for (int i = 0; photo.size() < bytes; ++i)
        photo.append(char((i * 7919 + number) & 0xFF));
    const QByteArray base64 = photo.toBase64();
    QByteArray folded;
    // Each line carries 72 characters of base64 behind a space, which marks it as a continuation
    // of the property. 200 * 1024 bytes become 273068 characters, on 3793 lines.
    for (qsizetype i = 0; i < base64.size(); i += 72)
        folded += " " + base64.mid(i, 72) + "\r\n";
    // The folded text already ends with a line break, so the one added before END:VCARD makes an
    // empty line, which closes the base64 value in vCard 2.1.
    return "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Photo;Person" + QByteArray::number(number)
           + "\r\nPHOTO;ENCODING=BASE64;TYPE=JPEG:\r\n" + folded + "\r\nEND:VCARD\r\n";
}

TEST_P(ServerSession, ALargePhotoCrossesBothWaysInChunks)
{
    // Folded, a card with a 200 * 1024 byte photo is about 284000 bytes. That is far above the
    // 4096 of one message, so it must be split, and below the 400000 allowed for one object, so it
    // may be sent.
    m_phone.set({u"syncml"_qs, u"max-message-size"_qs, u"4096"_qs});
    m_phone.set({u"syncml"_qs, u"max-object-size"_qs, u"400000"_qs});
    m_phone.importData(u"vcf"_qs, cardWithPhoto(1, 200 * 1024));
    // What an earlier session learnt of the phone: it takes large objects.
    editSyncML([](syncmodel::CSyncMLSetup& setup) { setup.editBlock().supportLargeObject = 1; });
    const auto [version, wbxml] = GetParam();
    AgentTransport transport(m_phone.wideSerial(), version, wbxml);
    ASSERT_EQ(runSession(transport, {cardWithPhoto(2, 200 * 1024)}), 0);
    EXPECT_EQ(m_received, 1);
    // The base64 text of the photo alone has 273068 characters, while a single chunk cannot exceed
    // a 4096-byte message. Only a reassembled entry passes this limit.
    EXPECT_GT(m_largestReceived, 270000) << "the phone's photo came whole";
    EXPECT_EQ(m_accepted, 1) << "the PC's photo was taken";
    const QJsonArray contacts = m_phone.dump(u"contacts"_qs);
    EXPECT_EQ(contacts.size(), 2);
    for (const QByteArray& message : transport.sent())
        EXPECT_LE(message.size(), 4096);
    // About 284000 bytes at no more than 4096 per message need some 70 messages, so 50 leaves a
    // margin.
    EXPECT_GT(transport.sent().size(), 50) << "many messages";
    if (HasFailure())
        dump(transport);
}

TEST_P(ServerSession, AFullPhoneFailsTheSession)
{
    m_phone.set({u"syncml"_qs, u"device-full"_qs, u"on"_qs});
    const auto [version, wbxml] = GetParam();
    AgentTransport transport(m_phone.wideSerial(), version, wbxml);
    const std::optional<std::int64_t> result = runSession(transport, {card(1), card(2)});
    ASSERT_TRUE(result);
    EXPECT_NE(*result, 0) << "the phone took nothing";
    EXPECT_EQ(m_accepted, 0);
    // The phone was not seeded in this test, so any contact found here would have come from the
    // PC.
    EXPECT_EQ(m_phone.dump(u"contacts"_qs).size(), 0);
}

// The phone's login is one "user:password" string, while the server's side is set as separate name
// and password. A row is accepted when the two agree.
struct Login
{
    const char* phone;
    const char* user;
    const char* password;
    bool md5;
    bool accepted;
};

TEST_P(ServerSession, LoginsBasicAndMd5)
{
    m_phone.seed(2);
    const auto [version, wbxml] = GetParam();
    const Login logins[] = {
        {"ann:secret", "ann", "secret", false, true},
        {"ann:secret", "ann", "secret", true, true},
        {"ann:wrong", "ann", "secret", false, false},
        {"ann:wrong", "ann", "secret", true, false},
    };
    bool first = true;
    for (const Login& login : logins) {
        m_phone.set({u"syncml"_qs, u"login"_qs, QString::fromLatin1(login.phone)});
        editSyncML([&](syncmodel::CSyncMLSetup& setup) {
            setup.SetAuthUserName(QString::fromLatin1(login.user));
            setup.SetAuthPassword(QString::fromLatin1(login.password));
            // The md5 column acts on the session only through this call; the name and password are
            // set the same way for both kinds of login.
            setup.SetNextNonce(login.md5 ? u"4F2A19C3"_qs : QString());
        });
        AgentTransport transport(m_phone.wideSerial(), version, wbxml);
        // The counter would otherwise still hold the 2 contacts of the first login, and the check
        // for 0 after a refused login would fail.
        m_received = 0;
        const std::optional<std::int64_t> result = runSession(transport);
        ASSERT_TRUE(result) << login.phone << login.md5;
        // True in the first turn only. The later logins use the same phone and profile, whose
        // contacts have by then been taken in, so the count is not checked for the second accepted
        // login.
        if (std::exchange(first, false)) {
            EXPECT_EQ(m_received, 2) << "the first login's session takes the phone's contacts";
        }
        // 212 is the SyncML status for accepted authentication. The messages are decoded to XML
        // first so that the search also works for WBXML, and for 1.2 the leading package 0 is
        // skipped.
        const bool authenticated =
            smlservertest::messagesAsXml(transport.sent().mid(version == 0x12 ? 1 : 0))
                .contains("<Data>212</Data>");
        if (login.accepted) {
            EXPECT_EQ(*result, 0) << login.phone << login.md5;
            EXPECT_TRUE(authenticated) << login.phone << login.md5;
        } else {
            EXPECT_FALSE(authenticated) << login.phone << login.md5;
            EXPECT_LT(*result, 0) << login.phone << login.md5;
            EXPECT_EQ(m_received, 0) << login.phone << login.md5;
        }
        // Searched in the raw messages for all four logins: the password set in the server's
        // profile must not appear in them as plain text.
        for (const QByteArray& message : transport.sent())
            EXPECT_FALSE(message.contains("secret"));
        // Stops at the first login that fails, so the log holds the messages of that session
        // alone.
        if (HasFailure()) {
            dump(transport);
            return;
        }
    }
}

// Each test above runs four times, with versions 1.2 and 1.1 each in XML and in WBXML.
INSTANTIATE_TEST_SUITE_P(VersionsAndEncodings, ServerSession,
                         ::testing::Values(std::tuple{std::int16_t(0x12), false},
                                           std::tuple{std::int16_t(0x12), true},
                                           std::tuple{std::int16_t(0x11), false},
                                           std::tuple{std::int16_t(0x11), true}));

} // namespace
