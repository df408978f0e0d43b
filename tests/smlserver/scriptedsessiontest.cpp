// Sessions with a scripted phone: what a broken or foreign message gets, and that no such message
// ends a session with success or leaves it hanging.

#include "smlserver/standinsynchronizer.h"
#include "smlserver/support/profile.h"
#include "smlserver/support/scriptedtransport.h"

#include "sync/duzezudaruzi/control/transportdriver.h"
#include "sync/duzezudaruzi/server/controller/controller.h"

#include "syncml/commands/ardbaseobject.h"
#include "syncml/parser/smlparser.h"

#include "syncmodel/xml/streamhandler.h"

#include "syncmodel/progress/synchprogress.h"

#include "support/engines/recordingsink.h"
#include "support/files.h"
#include "support/process.h"
#include "support/surroundings.h"

#include "platform/messages/messageevent.h"
#include "platform/messages/messagereceiver.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <map>

using namespace duzezudaruzi;
using smlservertest::ScriptedTransport;

namespace {

// Upper bound in wall-clock time for one call of run(). When it passes, the loop ends and run()
// returns an empty optional, so a session that never ends shows up as a failed assertion and not
// as a test that blocks.
constexpr qint64 kSessionMilliseconds = 30000;
const QByteArray kPhone = "IMEI:350000000000009";

// The defaults make a header that belongs to one session of one phone, so a test changes only the
// field it is about. Later messages are copies with `message` raised by hand to 2, 3 and so on;
// nothing here counts them.
struct Header
{
    QByteArray session = "77";
    int message = 1;
    QByteArray source = kPhone;
    QByteArray dtd = "1.2";
    QByteArray proto = "SyncML/1.2";
};

// `final` decides whether the message closes its package. With false the next message of the
// script continues the same package, which lets a test spread an Alert or a Sync over several
// messages. `body` goes in as it is, so it must be well-formed XML with its own CmdIDs.
QByteArray clientMessage(const Header& header, const QByteArray& body, bool final = true)
{
    return "<?xml version=\"1.0\"?><SyncML xmlns=\"SYNCML:SYNCML1.2\"><SyncHdr><VerDTD>"
           + header.dtd + "</VerDTD><VerProto>" + header.proto + "</VerProto><SessionID>"
           + header.session + "</SessionID><MsgID>" + QByteArray::number(header.message)
           + "</MsgID><Target><LocURI>Harvane</LocURI></Target><Source><LocURI>" + header.source
           + "</LocURI></Source></SyncHdr><SyncBody>" + body + (final ? "<Final/>" : "")
           + "</SyncBody></SyncML>";
}

// Code 201 asks for a slow sync. The command takes CmdID 1, so what a test puts beside it in the
// same message starts at CmdID 2. Its Next anchor, 20260101T000000Z, is the value that
// contactsAnchor() finds in the profile after a session that ended well.
const QByteArray kSlowAlert =
    "<Alert><CmdID>1</CmdID><Data>201</Data><Item><Target><LocURI>Contacts</LocURI></Target>"
    "<Source><LocURI>./Contacts</LocURI></Source><Meta><Anchor xmlns=\"syncml:metinf\"><Next>"
    "20260101T000000Z</Next></Anchor></Meta></Item></Alert>";

const QByteArray kEmptySync = "<Sync><CmdID>1</CmdID><Target><LocURI>Contacts</LocURI></Target>"
                              "<Source><LocURI>./Contacts</LocURI></Source></Sync>";

/// A slow sync of the phone's contacts in which neither side has changes: its Alert, with
/// `alongside` after it, an empty Sync and a message that answers the server's.
QByteArrayList slowSessionWithoutChanges(const QByteArray& alongside = {})
{
    // Each of the three messages is final, so each closes a package: the Alert, the phone's
    // changes, and the reply to what the server sent. `alongside` travels in the first message,
    // after the Alert, and has to avoid CmdID 1.
    Header first;
    Header changes = first;
    changes.message = 2;
    Header map = first;
    map.message = 3;
    return {clientMessage(first, kSlowAlert + alongside), clientMessage(changes, kEmptySync),
            clientMessage(map, {})};
}

// The receiving end of the controller's messages. `result` stays empty until kTaskEndedMessage
// arrives and then holds its lParam, and run() loops on exactly that. A fresh window for each run
// keeps an earlier result from ending the next session at once.
class TaskWindow : public QObject
{
public:
    TaskWindow()
        : m_receiver(this, u"SmlServerScriptedTask"_qs)
    {}

    platform::WindowHandle handle() const { return m_receiver.handle(); }
    std::optional<std::int64_t> result;

    bool event(QEvent* event) override
    {
        // The type is checked before the static_cast because the cast is valid only for a
        // MessageEvent. Other Qt events go to QObject; platform messages count as handled even
        // when they are not the end of the task.
        if (event->type() != platform::MessageEvent::eventType())
            return QObject::event(event);
        const auto* message = static_cast<platform::MessageEvent*>(event);
        if (message->message() == kTaskEndedMessage)
            result = message->lParam();
        return true;
    }

private:
    platform::MessageReceiver m_receiver;
};

// Drives a real controller against a scripted phone and plays the synchronizer's part itself. A
// test sets the hooks and then calls run(); hooks, m_storesTaken and the profile stay as they are
// between two runs of one test, so a test that runs twice must reset what the second run should
// not inherit.
class ScriptedSession : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_profile = support::scratchPath(u"profile.qsf"_qs);
        ASSERT_TRUE(smlservertest::writeContactsProfile(m_profile));
    }

    /// The session's result, or none when it did not end.
    std::optional<std::int64_t> run(ScriptedTransport& transport)
    {
        // The order of these locals matters: the controller is handed the window's handle, the
        // parser and the driver, so it is built last and destroyed first. It is new in each call,
        // which leaves only the profile on disk and the fixture's members to carry anything from
        // one run to the next.
        TaskWindow window;
        syncmodel::CStreamHandler stream;
        syncml::CSMLParser parser(&stream);
        CSynchTransportDriver driver;
        driver.AttachDispatch(&transport);
        CSMLController controller(window.handle(), &parser, m_progress, &driver);
        controller.SetSetupPath(m_profile);
        QElapsedTimer elapsed;
        elapsed.start();
        bool queued = false;
        // The session is advanced by hand, one ProcessSessionState() for each turn, with the hooks
        // after it and processEvents() at the end so that events waiting for the window are
        // delivered. The loop stops as soon as the window has a result or the time is up.
        while (!window.result && elapsed.elapsed() < kSessionMilliseconds) {
            controller.ProcessSessionState();
            if (CSMLEngineSession* engine = controller.GetEngineSession()) {
                // This hook sees only the first store, and only once there is one. A test with
                // several stores uses m_eachStoresTick, which gets the whole array on every turn
                // and must cope with it being empty.
                if (m_eachTick && engine->GetSyncSessions()
                    && engine->GetSyncSessions()->GetSize() > 0)
                    m_eachTick(*engine->GetSyncSessions()->GetAt(0));
                if (m_eachStoresTick && engine->GetSyncSessions())
                    m_eachStoresTick(*engine->GetSyncSessions());
                // The two one-time hooks run on the first turn that finds a store, the changes to
                // queue before the phone application's call. `queued` is local, so a second run()
                // calls them again. They come before the synchronizer's state is looked at, so
                // what they queue is in place before that state can turn to returned.
                if (!queued && engine->GetSyncSessions()
                    && engine->GetSyncSessions()->GetSize() > 0) {
                    if (m_queueChanges)
                        m_queueChanges(*engine->GetSyncSessions()->GetAt(0));
                    if (m_phoneApplication)
                        m_phoneApplication(controller);
                    queued = true;
                }
                // Plays the synchronizer: the state stays kSynchRunning until
                // synchronizerHasReturned() agrees, then becomes kSynchReturned. The stores are
                // marked before the state changes, so that the session's next step finds both
                // together. Once returned, the block is skipped and the stores are not marked
                // again.
                if (engine->m_wSynchState != kSynchReturned) {
                    const bool returned = smlservertest::synchronizerHasReturned(controller);
                    if (returned)
                        smlservertest::markStores(*engine, m_storesTaken);
                    engine->m_wSynchState = returned ? kSynchReturned : kSynchRunning;
                }
                // No synchronizer works on the session here, so nothing else in the test reports
                // these two steps as done. They are set on every turn, so a flag that the session
                // clears is set again before its next step.
                engine->m_bUIDsReady = 1;
                engine->m_bOutgoingWritten = 1;
            }
            QCoreApplication::processEvents();
        }
        // The transport belongs to the caller, so the driver lets go of it before the locals are
        // destroyed. This runs on both ways out of the loop, with a result or after the time has
        // passed.
        driver.DetachDispatch();
        return window.result;
    }

    /// The phone's anchor of its contacts that the profile keeps.
    std::string contactsAnchor() const
    {
        // Keeps two outcomes apart: an empty text means that the profile was read and holds no
        // anchor, while a profile that cannot be read gives a text of its own. A test that expects
        // "" therefore cannot pass merely because the file was unreadable.
        return smlservertest::storedClientAnchor(m_profile, syncmodel::kContactStore)
            .value_or(u"(the profile cannot be read)"_qs)
            .toStdString();
    }

    /// Keeps what the session logs from here on, for `warnings`.
    void recordTheLog()
    {
        // Has to be called before run(), since the controller takes m_progress when it is built.
        // m_progress points into the optional, so the progress object must stay in place as long
        // as a controller uses it. Tests that run several sessions clear m_sink->log between them.
        m_sink = platform::ComponentPtr<support::RecordingSink>(new support::RecordingSink);
        m_recorded.emplace(m_clock);
        m_recorded->AttachDispatch(m_sink.get(), false);
        m_progress = &*m_recorded;
    }

    /// The texts of the warnings that the session logged since `recordTheLog`.
    QStringList warnings() const
    {
        // Needs recordTheLog() first, because m_sink is empty until then. Only records of type
        // kLogWrn count, and only their text is returned, in the order of logging.
        QStringList told;
        for (const support::LogRecord& record : m_sink->log) {
            if (record.type == kLogWrn)
                told << record.text;
        }
        return told;
    }

    QString m_profile;
    /// What the synchronizer hands the phone, queued once the session's store exists.
    std::function<void(CSMLSyncSession&)> m_queueChanges;
    /// What the phone application tells the controller, once the session's store exists.
    std::function<void(CSMLController&)> m_phoneApplication;
    /// What the test looks at in the session's store after each step of the session.
    std::function<void(CSMLSyncSession&)> m_eachTick;
    /// What the test looks at in every store of the session after each step of the session.
    std::function<void(CSMLSyncSessionArray&)> m_eachStoresTick;
    /// How far the synchronizer takes the session's stores before it returns.
    smlservertest::StoresTaken m_storesTaken;
    /// The task's progress, when the test gives one.
    syncmodel::ISynchProgress3* m_progress = nullptr;
    // Declared before m_recorded, which is built on it: members are destroyed in reverse order, so
    // the clock outlives the progress object that uses it.
    syncmodel::AbortQueryClock m_clock;
    std::optional<syncmodel::ISynchProgress3> m_recorded;
    platform::ComponentPtr<support::RecordingSink> m_sink;
};

// Queues an Add as the synchronizer would hand it over. The item is named by its source, since the
// phone has no id for it yet: number 2 gives the id PC2 and the name Pc;Person2. The session's
// array takes ownership of the command.
void queueAdd(CSMLSyncSession& session, int number)
{
    auto add = std::make_unique<syncml::CSMLAddObject>();
    add->CreateMeta();
    add->GetMeta()->SetType(u"text/x-vcard"_qs);
    add->CreateItems();
    auto item = std::make_unique<syncml::CSMLItemObject>();
    item->SetSourceLocURI(u"PC%1"_qs.arg(number));
    item->SetData(syncmodel::CByteStream("BEGIN:VCARD\r\nVERSION:2.1\r\nN:Pc;Person"
                                         + QByteArray::number(number) + "\r\nEND:VCARD\r\n"));
    add->GetItems()->Add(std::move(item));
    session.m_OutgoingAddArray.Add(std::move(add));
}

// The counterpart of queueAdd(): the item exists on the phone, so it is named by its target, the
// phone's own id, and carries neither type nor data.
void queueDelete(CSMLSyncSession& session, const QString& phoneId)
{
    auto remove = std::make_unique<syncml::CSMLDeleteObject>();
    remove->CreateItems();
    auto item = std::make_unique<syncml::CSMLItemObject>();
    item->SetTargetLocURI(phoneId);
    remove->GetItems()->Add(std::move(item));
    session.m_OutgoingDeleteArray.Add(std::move(remove));
}

TEST_F(ScriptedSession, GarbageEndsTheSessionWithAFailure)
{
    // The length is given because the first text starts with a zero byte, where a plain C string
    // would end. Its 22 bytes are 3 control bytes, 18 characters and the literal's closing zero.
    // The others fail in different ways: tags that do not match, bytes that are not UTF-8, and
    // text without any element.
    const QByteArrayList garbage = {QByteArray("\x00\x01\x02 not SyncML at all", 22),
                                    "<SyncML><SyncHdr></SyncML>", QByteArray(3000, '\xFF'),
                                    "plain text"};
    for (const QByteArray& bytes : garbage) {
        ScriptedTransport transport({bytes});
        const std::optional<std::int64_t> result = run(transport);
        // No result and a wrong result are told apart: an empty optional means that the time ran
        // out, a negative one is the failure expected here. The bytes are shown in hex since most
        // of them cannot be printed.
        ASSERT_TRUE(result) << "the session hangs on " << bytes.left(20).toHex().toStdString();
        EXPECT_LT(*result, 0);
    }
}

TEST_F(ScriptedSession, ARefusedHeaderAnswersTheMessageAndCarriesNothingOut)
{
    Header header;
    // Only the protocol version differs; the DTD version keeps its default of 1.2. The refusal
    // must therefore come from VerProto alone.
    header.proto = "SyncML/1.1";
    ScriptedTransport transport({clientMessage(header, kSlowAlert)});
    const std::optional<std::int64_t> result = run(transport);
    ASSERT_TRUE(result);
    EXPECT_LT(*result, 0) << "a refused header never ends well";
    ASSERT_EQ(transport.sent().size(), 1);
    const QByteArray& answer = transport.sent().front();
    EXPECT_TRUE(answer.contains("<Cmd>SyncHdr</Cmd>")) << answer.toStdString();
    // 505 must come twice because every command of a refused message gets the code: one Status for
    // the SyncHdr and one for the Alert in kSlowAlert. The next check looks for the element
    // <Alert>, which the <Cmd>Alert</Cmd> of that second Status does not match.
    EXPECT_EQ(answer.count("<Data>505</Data>"), 2) << "the header and its Alert";
    EXPECT_FALSE(answer.contains("<Alert>")) << "no Alert of the server: the store was not opened";
}

TEST_F(ScriptedSession, AForeignSessionAndASecondPhoneAreTurnedAway)
{
    Header first;
    Header foreign = first;
    foreign.session = "78";
    foreign.message = 2;
    Header second = first;
    second.source = "IMEI:490000000000001";
    second.message = 2;
    // The first message is not final, so the package is still open when the two strangers arrive.
    // The last entry is what ends the session with a failure, so the negative result says nothing
    // of the refusals; the second and third answers do. The second must carry the foreign
    // session's id 78, not the running session's 77.
    ScriptedTransport transport({clientMessage(first, kSlowAlert, false),
                                 clientMessage(foreign, {}), clientMessage(second, {}),
                                 "garbage to end the test"});
    const std::optional<std::int64_t> result = run(transport);
    ASSERT_TRUE(result);
    EXPECT_LT(*result, 0);
    ASSERT_GE(transport.sent().size(), 3);
    EXPECT_TRUE(transport.sent()[1].contains("<Data>512</Data>"))
        << transport.sent()[1].toStdString();
    EXPECT_TRUE(transport.sent()[1].contains("<SessionID>78</SessionID>"));
    EXPECT_TRUE(transport.sent()[2].contains("<Data>503</Data>"))
        << transport.sent()[2].toStdString();
    EXPECT_TRUE(transport.sent()[2].contains("Harvane?after="));
}

TEST_F(ScriptedSession, APhoneThatAsksForARefreshEndsTheSession)
{
    Header first;
    Header changes = first;
    changes.message = 2;
    Header answer = first;
    answer.message = 3;
    // The Status answers the server's own Sync command, so the references are seen from the
    // server: the target is the phone's store and the source the server's. Code 508 asks for a
    // refresh, and the session has to end with kRefreshRequired itself, not just any failure.
    const QByteArray refresh = "<Status><CmdID>1</CmdID><MsgRef>3</MsgRef><CmdRef>3</CmdRef>"
                               "<Cmd>Sync</Cmd><TargetRef>./Contacts</TargetRef><SourceRef>"
                               "Contacts</SourceRef><Data>508</Data></Status>";
    ScriptedTransport transport({clientMessage(first, kSlowAlert),
                                 clientMessage(changes, kEmptySync),
                                 clientMessage(answer, refresh)});
    const std::optional<std::int64_t> result = run(transport);
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, std::int64_t(kRefreshRequired));
}

TEST_F(ScriptedSession, ThePhonesChangesKeepTheProgressWithinItsRange)
{
    recordTheLog();
    // The synchronizer's first read of the phone's data.
    m_phoneApplication = [](CSMLController& controller) { controller.RestartProgressRange(); };
    // A phone that announces no changes, then fewer than it sends, then two billion.
    const auto sync = [](const QByteArray& announced, int first, int count) {
        // Builds a Sync whose Adds are numbered on from `first`. The Sync has CmdID 1, so item n
        // gets CmdID n + 1: first 3 and count 2 give items 3 and 4 with CmdIDs 4 and 5.
        // `announced` is placed ahead of the Adds, so the count is read before the changes it
        // speaks of.
        QByteArray text = "<Sync><CmdID>1</CmdID><Target><LocURI>Contacts</LocURI></Target>"
                          "<Source><LocURI>./Contacts</LocURI></Source>"
                          + announced;
        for (int number = first; number < first + count; ++number) {
            const QByteArray n = QByteArray::number(number);
            text += "<Add><CmdID>" + QByteArray::number(number + 1)
                    + "</CmdID><Meta><Type xmlns=\"syncml:metinf\">text/x-vcard</Type></Meta>"
                      "<Item><Source><LocURI>"
                    + n + "</LocURI></Source><Data>BEGIN:VCARD\nN:Phone;P" + n
                    + "\nEND:VCARD</Data></Item></Add>";
        }
        return text + "</Sync>";
    };
    const auto header = [](int message) {
        Header made;
        made.message = message;
        return made;
    };
    // Three parts of one package: two items with no count, two items where one was announced, and
    // one item where 2,000,000,000 were. Only the last part is final.
    ScriptedTransport transport(
        {clientMessage(header(1), kSlowAlert), clientMessage(header(2), sync({}, 1, 2), false),
         clientMessage(header(3), sync("<NumberOfChanges>1</NumberOfChanges>", 3, 2), false),
         clientMessage(header(4), sync("<NumberOfChanges>2000000000</NumberOfChanges>", 5, 1)),
         "garbage to end the test"});
    run(transport);
    // Searches every range that was set, not just the last one, because the later messages move
    // the end on after it has been 3.
    const auto reached = [&](std::int16_t high) {
        return std::any_of(m_sink->ranges.begin(), m_sink->ranges.end(),
                           [high](const auto& range) { return range.second == high; });
    };
    EXPECT_TRUE(reached(3)) << "the range grows with the changes that came";
    // 0x7FFF is the largest value of the 16-bit end of the range. Cut to 16 bits, 2,000,000,000
    // would become -27,648, so the count has to be limited before it is converted.
    EXPECT_TRUE(reached(0x7FFF)) << "a count past the range's type stops at its end";
    EXPECT_TRUE(m_sink->outOfRange.isEmpty()) << m_sink->outOfRange.join(u", "_qs).toStdString();
}

TEST_F(ScriptedSession, AfterARepeatedReadTheProfileMarksEveryDataTypeForANewShadow)
{
    // The run without a repeated read has to come first. The marks are kept in the profile, which
    // both runs share, and m_phoneApplication stays set once it has been assigned, so the other
    // order would carry both into the plain run.
    for (const bool repeated : {false, true}) {
        SCOPED_TRACE(repeated ? "a repeated read" : "no repeated read");
        if (repeated)
            m_phoneApplication = [](CSMLController& controller) { controller.m_bUpdateSetup = 1; };
        ScriptedTransport transport({clientMessage(Header{}, kSlowAlert), "garbage to end"});
        ASSERT_TRUE(run(transport));
        std::uint16_t marks = 0;
        // The edit function is used only to read: it copies the marks out and changes nothing.
        // Every one of the 16 bits must be set after a repeated read; after the plain run any
        // other value passes, not only 0.
        ASSERT_TRUE(smlservertest::editSynchSettings(
            m_profile, [&](syncmodel::CSynchSetup& setup) { marks = setup.GetNewShadow(); }));
        EXPECT_EQ(marks == 0xFFFF, repeated) << marks;
    }
}

/// An Alert of a slow sync of the phone's store `phoneStore` with the server's contacts.
QByteArray slowAlertOf(const QByteArray& phoneStore)
{
    // Works on a copy, since replace() changes the array it is called on. The search text includes
    // "./", so the server's own store name, Contacts, in the Target is left alone.
    QByteArray alert = kSlowAlert;
    return alert.replace("./Contacts", phoneStore);
}

TEST_F(ScriptedSession, OfTwoStoresOfOneKindAlertedInTwoMessagesOnlyTheFirstAlertedIsSetUp)
{
    // The profile keeps a second store of contacts after the first: a phone that named its
    // store anew. Its Alert comes first, in a message of its own.
    ASSERT_TRUE(smlservertest::keepClientStore(m_profile, 2, u"./Cards"_qs, 0x2));
    std::map<std::string, bool> setUp;
    // The |= keeps a store marked once it was set up on any turn, even if the flag were cleared
    // later. Looking a store up also creates its entry as false, so the map lists every store that
    // the session had, and the comparison below checks their number and names as well.
    m_eachStoresTick = [&](CSMLSyncSessionArray& stores) {
        for (const auto& store : stores)
            setUp[store->m_strClientURI.toStdString()] |= store->m_bInClientDevInf != 0;
    };
    Header first;
    Header second = first;
    second.message = 2;
    ScriptedTransport transport({clientMessage(first, slowAlertOf("./Cards"), false),
                                 clientMessage(second, kSlowAlert), "garbage to end the test"});
    run(transport);
    const std::map<std::string, bool> expected{{"./Cards", true}, {"./Contacts", false}};
    EXPECT_EQ(setUp, expected);
}

TEST_F(ScriptedSession, AChunkedObjectIsRefusedOnceItPassesItsSize)
{
    // The script sends no device information, so the profile must already say that large objects
    // are supported for the pieces to be accepted.
    ASSERT_TRUE(smlservertest::editSyncMLSettings(m_profile, [](syncmodel::CSyncMLSetup& setup) {
        setup.editBlock().supportLargeObject = 1;
    }));
    Header first;
    Header changes = first;
    changes.message = 2;
    // The object announces 40 bytes. Its first piece has 20 and is kept with 213; the second has
    // 31, and 51 is more than 40, so it gets 424. Both pieces still carry MoreData, so the refusal
    // comes from passing the size and not from reaching the end. The third Add is another item and
    // must be taken with 201, which shows that the refused object leaves nothing behind that
    // disturbs the next.
    const QByteArray chunks =
        "<Sync><CmdID>1</CmdID><Target><LocURI>Contacts</LocURI></Target><Source><LocURI>"
        "./Contacts</LocURI></Source>"
        "<Add><CmdID>2</CmdID><Meta><Type xmlns=\"syncml:metinf\">text/x-vcard</Type>"
        "<Size xmlns=\"syncml:metinf\">40</Size></Meta><Item><Source><LocURI>1</LocURI></Source>"
        "<Data>BEGIN:VCARD N:twenty</Data><MoreData/></Item></Add>"
        "<Add><CmdID>3</CmdID><Item><Source><LocURI>1</LocURI></Source>"
        "<Data>and thirty bytes past the size.</Data><MoreData/></Item></Add>"
        "<Add><CmdID>4</CmdID><Item><Source><LocURI>2</LocURI></Source>"
        "<Data>BEGIN:VCARD\nN:Next\nEND:VCARD</Data></Item></Add></Sync>";
    ScriptedTransport transport({clientMessage(first, kSlowAlert), clientMessage(changes, chunks),
                                 "garbage to end the test"});
    run(transport);
    ASSERT_GE(transport.sent().size(), 2);
    const QByteArray& answer = transport.sent()[1];
    EXPECT_TRUE(answer.contains("<CmdRef>2</CmdRef><Cmd>Add</Cmd><SourceRef>1</SourceRef>"
                                "<Data>213</Data>"))
        << answer.toStdString();
    EXPECT_TRUE(answer.contains("<CmdRef>3</CmdRef><Cmd>Add</Cmd><SourceRef>1</SourceRef>"
                                "<Data>424</Data>"))
        << answer.toStdString();
    EXPECT_TRUE(answer.contains("<CmdRef>4</CmdRef><Cmd>Add</Cmd><SourceRef>2</SourceRef>"
                                "<Data>201</Data>"))
        << "the next object is taken";
}

TEST_F(ScriptedSession, AWholeObjectLargerThanTheObjectSizeIsTakenWhole)
{
    // The phone takes large objects and the server's object size is 65,536 bytes, which bounds
    // only what is announced in pieces: a message of 1 MB that holds a larger item whole is
    // taken as it is.
    ASSERT_TRUE(smlservertest::editSyncMLSettings(m_profile, [](syncmodel::CSyncMLSetup& setup) {
        setup.editBlock().supportLargeObject = 1;
    }));
    Header first;
    Header changes = first;
    changes.message = 2;
    // The fixed text adds 35 bytes for an id of one digit. Card 1 thus has 70,035 bytes, above the
    // object size of 65,536, and card 2 has 60,035, below it, while both together pass it as well.
    const auto card = [](int id, qsizetype bytes) {
        return "BEGIN:VCARD\nN:Card" + QByteArray::number(id) + "\nNOTE:" + QByteArray(bytes, 'x')
               + "\nEND:VCARD";
    };
    const auto add = [&](int command, int id, qsizetype bytes) {
        return "<Add><CmdID>" + QByteArray::number(command)
               + "</CmdID><Meta><Type xmlns=\"syncml:metinf\">text/x-vcard</Type></Meta><Item>"
                 "<Source><LocURI>"
               + QByteArray::number(id) + "</LocURI></Source><Data>" + card(id, bytes)
               + "</Data></Item></Add>";
    };
    const QByteArray sync = "<Sync><CmdID>1</CmdID><Target><LocURI>Contacts</LocURI></Target>"
                            "<Source><LocURI>./Contacts</LocURI></Source>"
                            + add(2, 1, 70000) + add(3, 2, 60000) + "</Sync>";
    QByteArrayList taken;
    m_eachTick = [&](CSMLSyncSession& session) {
        // Starts at the number already copied, so each item is taken once however many turns
        // follow. The bytes are copied during the run because the session is gone when run()
        // returns. An entry of another type adds an empty text, which keeps the two lists in step.
        for (int i = taken.size(); i < session.m_IncomingAddArray.GetSize(); ++i) {
            const auto* item =
                dynamic_cast<syncml::CSMLItemObject*>(session.m_IncomingAddArray.GetAt(i));
            taken << (item ? item->GetData().bytes() : QByteArray());
        }
    };
    ScriptedTransport transport({clientMessage(first, kSlowAlert), clientMessage(changes, sync),
                                 "garbage to end the test"});
    run(transport);
    ASSERT_GE(transport.sent().size(), 2);
    const QByteArray& answer = transport.sent()[1];
    EXPECT_TRUE(answer.contains("<CmdRef>2</CmdRef><Cmd>Add</Cmd><SourceRef>1</SourceRef>"
                                "<Data>201</Data>"))
        << answer.left(4000).toStdString();
    EXPECT_TRUE(answer.contains("<CmdRef>3</CmdRef><Cmd>Add</Cmd><SourceRef>2</SourceRef>"
                                "<Data>201</Data>"))
        << answer.left(4000).toStdString();
    ASSERT_EQ(taken.size(), 2);
    // The comparison is made inside EXPECT_TRUE so that a failure prints the size and not two
    // texts of about 70,000 bytes.
    EXPECT_TRUE(taken[0] == card(1, 70000)) << "reached the PC whole: " << taken[0].size();
    EXPECT_TRUE(taken[1] == card(2, 60000)) << "reached the PC whole: " << taken[1].size();
}

TEST_F(ScriptedSession, InAFirstSessionTheAlertsLimitHoldsForTheLargeObjectsItsDevInfAllows)
{
    // No earlier session has learnt that the phone takes large objects: its first message says
    // so in the device information that follows its Alert.
    Header first;
    Header changes = first;
    changes.message = 2;
    // The Alert names a limit of 400,000 bytes before the Put that follows it says that the phone
    // supports large objects. The profile is left unchanged here, so the limit has to be applied
    // although the support becomes known only after the Alert was read.
    const QByteArray alertAndDevInf =
        "<Alert><CmdID>1</CmdID><Data>201</Data><Item><Target><LocURI>Contacts</LocURI></Target>"
        "<Source><LocURI>./Contacts</LocURI></Source><Meta><Anchor xmlns=\"syncml:metinf\"><Next>"
        "20260101T000000Z</Next></Anchor><MaxObjSize xmlns=\"syncml:metinf\">400000"
        "</MaxObjSize></Meta></Item></Alert>"
        "<Put><CmdID>2</CmdID><Meta><Type xmlns=\"syncml:metinf\">"
        "application/vnd.syncml-devinf+xml</Type></Meta><Item><Source><LocURI>./devinf12"
        "</LocURI></Source><Data><DevInf xmlns=\"syncml:devinf\"><VerDTD>1.2</VerDTD><DevID>"
        + kPhone
        + "</DevID><DevTyp>phone</DevTyp><SupportLargeObjs/><DataStore><SourceRef>./Contacts"
          "</SourceRef><Rx-Pref><CTType>text/x-vcard</CTType><VerCT>2.1</VerCT></Rx-Pref>"
          "<Tx-Pref><CTType>text/x-vcard</CTType><VerCT>2.1</VerCT></Tx-Pref><SyncCap>"
          "<SyncType>1</SyncType><SyncType>2</SyncType></SyncCap></DataStore></DevInf></Data>"
          "</Item></Put>";
    // The announced 300,000 bytes lie between the server's object size of 65,536 and the Alert's
    // 400,000. An answer of 213 therefore shows that the Alert's limit is in force. Only the first
    // piece is sent, since its answer is all that is checked, and so the message is not final.
    const QByteArray firstChunk =
        "<Sync><CmdID>1</CmdID><Target><LocURI>Contacts</LocURI></Target><Source><LocURI>"
        "./Contacts</LocURI></Source>"
        "<Replace><CmdID>2</CmdID><Meta><Type xmlns=\"syncml:metinf\">text/x-vcard</Type>"
        "<Size xmlns=\"syncml:metinf\">300000</Size></Meta><Item><Source><LocURI>1</LocURI>"
        "</Source><Data>BEGIN:VCARD N:Photo</Data><MoreData/></Item></Replace></Sync>";
    ScriptedTransport transport({clientMessage(first, alertAndDevInf),
                                 clientMessage(changes, firstChunk, false),
                                 "garbage to end the test"});
    run(transport);
    ASSERT_GE(transport.sent().size(), 2);
    const QByteArray& answer = transport.sent()[1];
    EXPECT_TRUE(answer.contains("<CmdRef>2</CmdRef><Cmd>Replace</Cmd><SourceRef>1</SourceRef>"
                                "<Data>213</Data>"))
        << "an object of 300,000 bytes is within the phone's limit: " << answer.toStdString();
}

/// A phone's device information, whose store of cards keeps names and numbers.
QByteArray deviceInfoOfThePhone()
{
    return "<DevInf xmlns=\"syncml:devinf\"><VerDTD>1.2</VerDTD><DevID>" + kPhone
           + "</DevID><DevTyp>phone</DevTyp><SupportLargeObjs/><DataStore><SourceRef>./Contacts"
             "</SourceRef><Rx-Pref><CTType>text/x-vcard</CTType><VerCT>2.1</VerCT></Rx-Pref>"
             "<Tx-Pref><CTType>text/x-vcard</CTType><VerCT>2.1</VerCT></Tx-Pref><CTCap><CTType>"
             "text/x-vcard</CTType><VerCT>2.1</VerCT><Property><PropName>N</PropName></Property>"
             "<Property><PropName>TEL</PropName></Property></CTCap><SyncCap><SyncType>1"
             "</SyncType><SyncType>2</SyncType></SyncCap></DataStore></DevInf>";
}

/// A Put that carries one piece of the device information, the first with the whole size.
QByteArray deviceInfoPiece(const QByteArray& piece, std::optional<qsizetype> size, bool more)
{
    // Without a size the whole Meta is left out, which is how the pieces after the first are sent.
    // A first piece without one is a case of its own in the test below.
    const QByteArray sizeMeta =
        size ? "<Meta><Size xmlns=\"syncml:metinf\">" + QByteArray::number(*size) + "</Size></Meta>"
             : QByteArray();
    // A piece is cut at any byte and is seldom well-formed by itself, so it travels in CDATA; as
    // plain markup it would make the whole message unreadable. For the same reason a piece must
    // not contain the characters that close a CDATA section.
    return "<Put><CmdID>2</CmdID><Meta><Type xmlns=\"syncml:metinf\">"
           "application/vnd.syncml-devinf+xml</Type></Meta><Item><Source><LocURI>./devinf12"
           "</LocURI></Source>"
           + sizeMeta + "<Data><![CDATA[" + piece + "]]></Data>" + (more ? "<MoreData/>" : "")
           + "</Item></Put>";
}

/// A Put that carries the whole device information as it stands.
QByteArray deviceInfoPut(const QByteArray& document)
{
    // Here the document is nested as markup, not as CDATA, so it has to be complete and
    // well-formed.
    return "<Put><CmdID>2</CmdID><Meta><Type xmlns=\"syncml:metinf\">"
           "application/vnd.syncml-devinf+xml</Type></Meta><Item><Source><LocURI>./devinf12"
           "</LocURI></Source><Data>"
           + document + "</Data></Item></Put>";
}

/// The codes of the Statuses that answer a Put, in the order of the message.
QList<int> putStatuses(const QByteArray& answer)
{
    QList<int> codes;
    // Cuts out one Status at a time and reads the Data inside it, so a code cannot be taken from a
    // neighbouring answer. The Statuses for the header and the Alert are passed over: an answer to
    // kSlowAlert with one piece beside it gives a list with a single code, such as 213.
    for (qsizetype at = answer.indexOf("<Status>"); at >= 0;
         at = answer.indexOf("<Status>", at + 1)) {
        const QByteArray status = answer.mid(at, answer.indexOf("</Status>", at) - at);
        if (!status.contains("<Cmd>Put</Cmd>"))
            continue;
        const qsizetype data = status.indexOf("<Data>") + 6;
        codes << status.mid(data, status.indexOf("</Data>", data) - data).toInt();
    }
    return codes;
}

TEST_F(ScriptedSession, DeviceInformationInPiecesIsTakenOnceWhole)
{
    const QByteArray document = deviceInfoOfThePhone();
    // The division rounds down, so the first two pieces have the same length and the last one,
    // taken up to the end, also holds the one or two bytes left over.
    const qsizetype third = document.size() / 3;
    struct Case
    {
        const char* name;
        std::optional<qsizetype> size;
        QList<QList<int>> answers;
    };
    // Each case lists the codes for each of the three messages. When the size is one byte too
    // large, every piece is kept and only the last gets 424. When the first piece is refused,
    // nothing is being collected any more: the second piece gets 411 for having no size, and the
    // last, which has no MoreData, is read as a whole document and fails with 500.
    const Case cases[] = {
        {"the pieces make the size", document.size(), {{213}, {213}, {200}}},
        {"the pieces make less", document.size() + 1, {{213}, {213}, {424}}},
        // Refused, the pieces that follow announce no size, and the last holds no document.
        {"the first piece passes the size", third - 1, {{424}, {411}, {500}}},
        {"no size", std::nullopt, {{411}, {411}, {500}}},
        {"a size larger than is taken", 0x200000, {{413}, {411}, {500}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Header header;
        // Changes the shared header through the reference, so the number passed in is the one that
        // the message carries. Only the last of the three is final, which keeps all the pieces in
        // one package.
        const auto message = [&](int number, const QByteArray& body, bool final) {
            header.message = number;
            return clientMessage(header, body, final);
        };
        const QByteArray first =
            message(1, kSlowAlert + deviceInfoPiece(document.left(third), test.size, true), false);
        const QByteArray second =
            message(2, deviceInfoPiece(document.mid(third, third), std::nullopt, true), false);
        const QByteArray last =
            message(3, deviceInfoPiece(document.mid(2 * third), std::nullopt, false), true);
        ScriptedTransport transport({first, second, last, "garbage to end the test"});
        run(transport);
        ASSERT_GE(transport.sent().size(), 3);
        for (int answer = 0; answer < 3; ++answer)
            EXPECT_EQ(putStatuses(transport.sent()[answer]), test.answers[answer])
                << transport.sent()[answer].toStdString();
    }
}

} // namespace

TEST_F(ScriptedSession, APhoneWithoutFreeIdsGetsItsDeletesAndOnlyTheAddsTheyMakeRoomFor)
{
    m_queueChanges = [](CSMLSyncSession& session) {
        queueDelete(session, u"7"_qs);
        for (int number = 1; number <= 3; ++number)
            queueAdd(session, number);
    };
    Header first;
    Header changes = first;
    changes.message = 2;
    Header map = first;
    map.message = 3;
    // The phone reports no free id at all. The one Delete makes room for one item, so of the three
    // queued Adds exactly one may go out.
    const QByteArray fullPhone =
        "<Sync><CmdID>1</CmdID><Target><LocURI>Contacts</LocURI></Target><Source><LocURI>"
        "./Contacts</LocURI></Source><Meta><Mem xmlns=\"syncml:metinf\"><FreeID>0</FreeID>"
        "</Mem></Meta></Sync>";
    ScriptedTransport transport({clientMessage(first, kSlowAlert),
                                 clientMessage(changes, fullPhone), clientMessage(map, {})});
    run(transport);
    ASSERT_GE(transport.sent().size(), 2);
    const QByteArray& changesSent = transport.sent()[1];
    EXPECT_EQ(changesSent.count("<Delete>"), 1) << changesSent.toStdString();
    EXPECT_EQ(changesSent.count("<Add>"), 1) << "the one id that the Delete freed";
    // The order counts as much as the numbers: the phone works through the commands in turn and
    // has an id to give only after the Delete. The counts above make sure that both are present,
    // so neither position is -1.
    EXPECT_TRUE(changesSent.indexOf("<Delete>") < changesSent.indexOf("<Add>"));
    for (const QByteArray& message : transport.sent().mid(2))
        EXPECT_FALSE(message.contains("<Add>")) << "the other Adds are held back";
}

TEST_F(ScriptedSession, InASlowSyncAnAddOfAnItemThatTheServerKnowsIsTakenAsItsChange)
{
    // The phone sends again as new an item whose addition the server took in a session cut short.
    m_queueChanges = [](CSMLSyncSession& session) {
        // Puts id 7 in the list of known items before the phone's changes are read, as if an
        // earlier session had taken it. Id 8 is not in the list and serves as the comparison.
        session.m_pKnownIDs = std::make_unique<CIdentifierList>();
        session.m_pKnownIDs->Add(u"7"_qs);
    };
    const auto add = [](int command, const QByteArray& id) {
        return "<Add><CmdID>" + QByteArray::number(command)
               + "</CmdID><Meta><Type xmlns=\"syncml:metinf\">text/x-vcard</Type></Meta><Item>"
                 "<Source><LocURI>"
               + id + "</LocURI></Source><Data>BEGIN:VCARD\nN:Phone;P" + id
               + "\nEND:VCARD</Data></Item></Add>";
    };
    Header changes;
    changes.message = 2;
    ScriptedTransport transport(
        {clientMessage(Header{}, kSlowAlert),
         clientMessage(changes, "<Sync><CmdID>1</CmdID><Target><LocURI>Contacts</LocURI></Target>"
                                "<Source><LocURI>./Contacts</LocURI></Source>"
                                    + add(2, "7") + add(3, "8") + "</Sync>"),
         "garbage to end the test"});
    run(transport);
    ASSERT_GE(transport.sent().size(), 2);
    const QByteArray& answers = transport.sent()[1];
    // Item 7, sent with CmdID 2, must be answered with 200 as a change, and item 8, with CmdID 3,
    // with 201 as an addition. The search for Data starts at the Status of the command, and the 6
    // skips the tag itself so that the three digits remain.
    for (const auto& [command, code] : {std::pair{"2", "200"}, std::pair{"3", "201"}}) {
        const QByteArray status = "<CmdRef>" + QByteArray(command) + "</CmdRef><Cmd>Add</Cmd>";
        const qsizetype at = answers.indexOf(status);
        ASSERT_GE(at, 0) << answers.toStdString();
        EXPECT_EQ(answers.mid(answers.indexOf("<Data>", at) + 6, 3), code) << command;
    }
}

/// While it lives, no file of this process grows past `bytes`: a write beyond fails as on a disk
/// that refuses it, instead of stopping the process.
class FileSizeLimit
{
public:
    // The signal is ignored before the limit is lowered, because by default SIGXFSZ ends the
    // process at the first write past it. Only the soft limit changes; the hard one stays, so that
    // the old value can be set again without special rights.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undone in reverse order: the limit is lifted while the signal is still ignored, so no write
    // in between can stop the process.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    // A copy would restore the old limit a second time, and possibly while another object still
    // relies on the lower one.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

TEST_F(ScriptedSession, ASessionWhoseSettingsCannotBeSavedFailsNamingTheProfile)
{
    recordTheLog();
    {
        // The same script has to succeed first. That shows that the failure of the second run
        // comes from the limit and not from the messages.
        ScriptedTransport transport(slowSessionWithoutChanges());
        const std::optional<std::int64_t> result = run(transport);
        ASSERT_TRUE(result);
        ASSERT_EQ(*result, 0) << "a good session: " << warnings().join(u" / "_qs).toStdString();
    }

    // Once the phone's store is open, the disk takes no file larger than a few bytes, so that
    // the settings that the session learnt cannot be written back at its end.
    std::unique_ptr<FileSizeLimit> limit;
    // Set from the hook and not before run(), so the session can start and open its store as
    // usual, and the limit is there when the settings are written at the end. It covers the whole
    // process, not only the profile.
    m_phoneApplication = [&](CSMLController&) { limit = std::make_unique<FileSizeLimit>(16); };
    const QByteArray before = support::readFile(m_profile);
    m_sink->log.clear();
    ScriptedTransport transport(slowSessionWithoutChanges());
    const std::optional<std::int64_t> result = run(transport);
    // Lifted before any check, so that nothing the test or the framework writes afterwards meets
    // the limit. If the hook never ran, the pointer is empty and this does nothing.
    limit.reset();
    ASSERT_TRUE(result);
    EXPECT_LT(*result, 0) << "settings that were not saved are no success";
    const QStringList told = warnings();
    ASSERT_EQ(told.size(), 1) << told.join(u" / "_qs).toStdString();
    // A file larger than the process may write fails as a write fault.
    EXPECT_EQ(told[0].toStdString(),
              "The synchronisation settings could not be saved in profile.qsf: the disk could "
              "not be read or written. Check the disk, then synchronise again.");
    EXPECT_EQ(support::readFile(m_profile), before) << "the profile stays as it was, whole";
}

TEST_F(ScriptedSession, AStoreWhoseFormThePhoneDoesNotSayFailsTheSessionNamingIt)
{
    // The phone's device information lists its store of cards without the form of its records,
    // so that the session cannot tell what the store holds and synchronises nothing of it.
    recordTheLog();
    const QByteArray formless =
        "<DevInf xmlns=\"syncml:devinf\"><VerDTD>1.2</VerDTD><DevID>" + kPhone
        + "</DevID><DevTyp>phone</DevTyp><DataStore><SourceRef>./Contacts</SourceRef><SyncCap>"
          "<SyncType>1</SyncType><SyncType>2</SyncType></SyncCap></DataStore></DevInf>";
    // The device information goes beside the Alert in the first message, and the other two are
    // those of a session that would end well. Its DataStore has no Rx-Pref, Tx-Pref or CTCap,
    // which is the only thing here that can make the session fail.
    ScriptedTransport transport(slowSessionWithoutChanges(deviceInfoPut(formless)));
    const std::optional<std::int64_t> result = run(transport);
    ASSERT_TRUE(result);
    EXPECT_LT(*result, 0) << "a store that synchronised nothing is no success";
    EXPECT_TRUE(warnings().contains(u"The phone's store ./Contacts was not synchronised: the phone "
                                    "did not say in which form it keeps its records."_qs))
        << warnings().join(u" / "_qs).toStdString();
}

TEST_F(ScriptedSession, AStoreThatTheSynchronizerDoesNotTakeToItsEndFailsTheSessionNamingIt)
{
    struct Case
    {
        smlservertest::StoresTaken taken;
        const char* told;
    };
    // The first pair stands for a store that the synchronizer never took up, the second for one
    // that it took up without taking in the phone's answers. Each must give its own warning, since
    // the user loses something different in each case.
    const Case cases[] = {
        {{false, false},
         "The phone's store ./Contacts was not synchronised: the PC did not take it up, so what "
         "the phone sent of it was not kept. Synchronise again."},
        {{true, false},
         "The phone's store ./Contacts was not synchronised to its end: the PC did not take in "
         "the phone's answers to what it was sent. Synchronise again."},
    };
    recordTheLog();
    int number = 0;
    for (const Case& store : cases) {
        SCOPED_TRACE(store.told);
        // Every case gets a new profile, because a failed session leaves the store without its
        // anchor. m_storesTaken is reset as well, or the first session of the second case would
        // inherit the values of the first.
        m_profile = support::scratchPath(u"profile%1.qsf"_qs.arg(++number));
        ASSERT_TRUE(smlservertest::writeContactsProfile(m_profile));
        m_storesTaken = {};
        m_sink->log.clear();
        ScriptedTransport good(slowSessionWithoutChanges());
        ASSERT_EQ(run(good), std::optional<std::int64_t>(0))
            << warnings().join(u" / "_qs).toStdString();
        // The anchor must be in the profile before the failing session. Otherwise the empty anchor
        // at the end could just mean that none was ever kept, and not that the failure removed it.
        ASSERT_EQ(contactsAnchor(), "20260101T000000Z");

        m_storesTaken = store.taken;
        ScriptedTransport transport(slowSessionWithoutChanges());
        const std::optional<std::int64_t> result = run(transport);
        ASSERT_TRUE(result);
        EXPECT_LT(*result, 0) << "a store that the synchronizer left is no success";
        EXPECT_EQ(warnings().join(u" / "_qs).toStdString(), store.told);
        // The next session compares every item of both sides.
        EXPECT_EQ(contactsAnchor(), "");
    }
}

/// MD5(Base64(MD5(identifier ":" password)) ":" nonce ":" Base64(MD5(notification))), as
/// Python's hashlib computes it.
QByteArray notificationDigest(const QByteArray& credentials, const QByteArray& nonce,
                              const QByteArray& notification)
{
    // The digest is computed outside the program, so that a mistake in the server's own code
    // cannot hide in the expected value. The arguments go over as hex because they may hold zero
    // bytes and other bytes that a command line cannot carry.
    const support::Finished digest = support::runPython(
        uR"(
import base64, hashlib, sys
credentials, nonce, notification = (bytes.fromhex(a) for a in sys.argv[1:4])
b64md5 = lambda data: base64.b64encode(hashlib.md5(data).digest())
print(hashlib.md5(b64md5(credentials) + b':' + nonce + b':' + b64md5(notification)).hexdigest())
)"_qs,
        {QString::fromLatin1(credentials.toHex()), QString::fromLatin1(nonce.toHex()),
         QString::fromLatin1(notification.toHex())});
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
    // return one. If Python fails, the comparison in the caller most likely fails too, with the
    // error text already shown.
    EXPECT_EQ(digest.exitCode, 0) << digest.errors.toStdString();
    return QByteArray::fromHex(digest.output.trimmed());
}

TEST_F(ScriptedSession, TheNotificationCarriesItsDigestHeaderAndOneAlertPerStore)
{
    ASSERT_TRUE(smlservertest::editSyncMLSettings(m_profile, [](syncmodel::CSyncMLSetup& setup) {
        setup.SetAuthPassword(u"pw"_qs);
        setup.SetNextNonce(u"N0NCE"_qs);
    }));
    // Set up by hand rather than through run(): SendPackage0() is a single call that is checked by
    // its return value and by the one package sent, so no session is stepped and no message of the
    // phone is scripted.
    TaskWindow window;
    syncmodel::CStreamHandler stream;
    syncml::CSMLParser parser(&stream);
    ScriptedTransport transport(QByteArrayList{});
    CSynchTransportDriver driver;
    driver.AttachDispatch(&transport);
    CSMLController controller(window.handle(), &parser, nullptr, &driver);
    controller.SetSetupPath(m_profile);
    EXPECT_EQ(controller.SendPackage0({m_profile}, QString::fromLatin1(kPhone), 0x12, 1), 0);
    driver.DetachDispatch();

    ASSERT_EQ(transport.sent().size(), 1);
    const QByteArray& package = transport.sent().front();
    // Each name follows a byte with its length: 07 before Harvane and 08, the last byte of the
    // second hex text, before Contacts. A change of either name has to change its length too.
    const QByteArray notification = QByteArray::fromHex("03180000000000") + "\x07Harvane"
                                    + QByteArray::fromHex("106000000708") + "Contacts";
    // The package is the 16 raw bytes of the MD5 followed by the notification. The notification is
    // compared first, since the digest below is computed over the expected bytes; if this check
    // fails, the digest will differ as well.
    EXPECT_EQ(package.mid(16).toHex(), notification.toHex());
    EXPECT_EQ(package.left(16).toHex(),
              notificationDigest("Harvane:pw", "N0NCE", notification).toHex());
}

// One Alert message and the one answer in it that matters. `configuredMode` is written to the
// profile as the mode for contacts before the session starts, so a case tests the Alert's code
// against that setting.
struct AlertCase
{
    const char* name;
    std::uint16_t configuredMode;
    QByteArray alerts;
    /// The CmdID of the Alert whose answer is looked at, and the code it must have.
    int cmdId;
    int code;
};

QByteArray alert(int cmdId, int code, bool withStore = true)
{
    // Without a store the item holds only a text to display, and neither names nor an anchor. With
    // one it has the same stores and Next anchor as kSlowAlert, and only the CmdID and the code
    // vary.
    QByteArray text = "<Alert><CmdID>" + QByteArray::number(cmdId) + "</CmdID><Data>"
                      + QByteArray::number(code) + "</Data>";
    if (withStore)
        text += "<Item><Target><LocURI>Contacts</LocURI></Target><Source><LocURI>./Contacts"
                "</LocURI></Source><Meta><Anchor xmlns=\"syncml:metinf\"><Next>20260101T000000Z"
                "</Next></Anchor></Meta></Item>";
    else
        text += "<Item><Data>Please wait</Data></Item>";
    return text + "</Alert>";
}

TEST_F(ScriptedSession, AlertsThatTheServerTakesAreAnsweredWithSuccess)
{
    // In the first case CmdID 1 is the display alert, and the store's own Alert follows as CmdID
    // 2. The last two cases belong together with the second: 202 and 207 are both taken when the
    // mode is 0x11, but 207 against mode 0 gets 406, so it is the configured mode that decides.
    const AlertCase cases[] = {
        {"a display alert beside the store's", 0, alert(1, 1100, false) + alert(2, 201), 1, 200},
        {"one-way from the phone, marked for server-alerted runs", 0x11, alert(1, 207), 1, 200},
        {"one-way from the server, marked for server-alerted runs", 0x12, alert(1, 209), 1, 200},
        {"one-way from the phone", 0x11, alert(1, 202), 1, 200},
        {"one-way from the phone against a two-way store", 0, alert(1, 207), 1, 406},
    };
    for (const AlertCase& test : cases) {
        SCOPED_TRACE(test.name);
        // The cases share one profile, so each sets the mode again, even when it is 0; otherwise
        // it would run with the mode of the case before it.
        ASSERT_TRUE(smlservertest::editSynchSettings(m_profile, [&](syncmodel::CSynchSetup& setup) {
            setup.SetDataSynchMode(syncmodel::kContacts, test.configuredMode);
        }));
        ScriptedTransport transport({clientMessage(Header{}, test.alerts), "garbage to end"});
        run(transport);
        ASSERT_FALSE(transport.sent().isEmpty());
        const QByteArray answer = transport.sent().front();
        const QByteArray status =
            "<CmdRef>" + QByteArray::number(test.cmdId) + "</CmdRef><Cmd>Alert</Cmd>";
        const qsizetype at = answer.indexOf(status);
        ASSERT_GE(at, 0) << answer.toStdString();
        const QByteArray code = "<Data>" + QByteArray::number(test.code) + "</Data>";
        // Compares the whole Data element that follows the Status, closing tag included, so a
        // longer number that merely starts with the expected digits does not pass.
        EXPECT_EQ(answer.mid(answer.indexOf("<Data>", at), code.size()), code)
            << answer.toStdString();
    }
}
