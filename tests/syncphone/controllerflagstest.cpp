// What the phone application's calls tell the server's controller: that the synchronizer has
// begun to read or update the phone's data, so that the wait for the phone may time out again;
// that the phone's data commands are to set the progress range again; and that records are
// being written towards the phone. Until that first read a silent phone is waited for without a
// time-out, but never without a way out.

#include "smlserver/support/transportbase.h"

#include "sync/duzezudaruzi/control/transportdriver.h"
#include "sync/duzezudaruzi/phoneapp/synchapp2.h"
#include "sync/duzezudaruzi/server/controller/controller.h"
#include "sync/duzezudaruzi/server/session/enginesession.h"

#include "syncml/parser/smlparser.h"

#include "syncmodel/progress/synchprogress.h"
#include "syncmodel/xml/streamhandler.h"

#include "platform/event.h"
#include "platform/storage/memorystream.h"

#include "support/engines/recordingsink.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <functional>

using namespace duzezudaruzi;

namespace {

// The type as passed to the source calls. The sync session numbers its types differently: the
// contacts store that serves this 4 has 0x2 in m_wDataType.
constexpr std::int16_t kContacts = 4;
constexpr std::int16_t kReadAdded = 1;
constexpr std::int16_t kReadKnown = 4;
constexpr std::int16_t kIdentifierPairs = 0;
/// The data type of the synchronizer's call that ends its writes for the phone.
constexpr std::int16_t kEndOfWrites = 16;
constexpr std::int16_t kAdd = 1;
constexpr std::int16_t kAnswerNo = 7;
// WriteSource2 returns this for a record it has accepted, and kNotSent for one that the sync mode
// keeps from the phone. Neither is a failure code.
constexpr std::int32_t kTaken = 3;
constexpr std::int32_t kNotSent = 1;
/// The wait for the phone's next package asks the user after this many seconds.
constexpr int kTimeoutSecs = 180;

/// A phone that says nothing more and keeps its link, on a link that asks for a failure package
/// after a Stop when `graceful`.
class SilentPhone : public smlservertest::TransportBase
{
public:
    explicit SilentPhone(bool graceful)
        : m_graceful(graceful)
    {}

    QString GetDeviceDisplayName() override { return u"Silent phone"_qs; }
    std::int32_t SendData(QByteArray, std::int16_t) override { return 0; }
    // An empty package together with a success code means that nothing has arrived yet but the
    // link still works, so the controller has no transport error to end the wait with.
    std::int32_t ReceiveData(QByteArray& package) override
    {
        package.clear();
        return 0;
    }
    bool TerminateMessageRequired() override { return m_graceful; }

private:
    bool m_graceful;
};

// One contact with the identifier pc-1, wrapped in an outer card that carries the version. A
// successful write of it adds a single record to the store's outgoing additions.
const QByteArray kCard = "BEGIN:VCARD\r\nVERSION:2.1\r\nBEGIN:VCARD\r\nUID:pc-1\r\nN:Doe;Jo\r\n"
                         "END:VCARD\r\nEND:VCARD\r\n";

class ControllerFlagsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto contacts = std::make_unique<CSMLSyncSession>();
        contacts->m_wDataType = 0x2;
        contacts->m_nSyncMode = 1;
        // The raw pointer is taken before ownership moves to the engine session. It stays valid as
        // long as that session keeps the store, and the tests use it to change the mode and read
        // the flags.
        m_contacts = contacts.get();
        m_session.AddSyncSession(std::move(contacts));
        // This is the controller's own route to the sink, over which it asks the user about
        // waiting on. It is separate from the sink that a test may hand to the application.
        m_progress.AttachDispatch(m_sink.get(), false);
    }

    /// A phone application attached to the controller, serving the test's engine session and
    /// reporting to `sink` (none when null).
    platform::ComponentPtr<CSynchApp2> application(IProgress3* sink)
    {
        // Attaching to the controller comes first, so the calls made later can set its flags. The
        // tests detach the application again before they release it, because the controller
        // belongs to the fixture and lives on.
        platform::ComponentPtr<CSynchApp2> made(new CSynchApp2);
        made->AttachController(&m_controller);
        made->BindEngineSession(&m_session, 1, nullptr);
        made->Init2(sink, nullptr, nullptr);
        return made;
    }

    /// The controller waits for the phone's package #3 and has waited past its time-out.
    void waitPastTheTimeOut()
    {
        m_controller.SetState(WAITING_FOR_MESSAGE);
        m_controller.SetPackageStage(PACKAGE_THREE);
        // With the timer marked as running, the start time set here counts as the beginning of the
        // wait. It lies 181 seconds back, one more than the limit of 180, so the time-out is due
        // at the next step without any real waiting.
        CSMLSessionInfo& info = m_controller.GetSessionInfo();
        info.m_bWaitTimerRunning = 1;
        info.m_dtWaitStart = QDateTime::currentDateTime().addSecs(-kTimeoutSecs - 1);
    }

    // Offers the sample card as an addition and returns the code unchanged, so that callers can
    // tell an accepted record from a withheld or failed one. A type other than contacts tests the
    // lookup of the store.
    std::int32_t writeContact(CSynchApp2& application, std::int16_t dataType = kContacts)
    {
        auto stream = platform::createMemoryStream(kCard);
        return application.WriteSource2(nullptr, stream.get(), dataType, kAdd, {});
    }

    // The tests set these events before the call concerned, as they run no second thread that
    // could set them while the call is in progress.
    platform::NamedEvent m_ready{u"Kavrel.Quenlo.SyncML.ReadSource2.Event"_qs};
    platform::NamedEvent m_answered{u"Kavrel.Quenlo.SyncML.UpdateSource2.Event"_qs};
    CSMLEngineSession m_session;
    CSMLSyncSession* m_contacts = nullptr;
    platform::ComponentPtr<support::RecordingSink> m_sink{new support::RecordingSink};
    syncmodel::AbortQueryClock m_clock;
    syncmodel::ISynchProgress3 m_progress{m_clock};
    syncmodel::CStreamHandler m_stream;
    syncml::CSMLParser m_parser{&m_stream};
    // Declared last because it keeps pointers to the parser and the progress object; these are
    // built before it and destroyed after it. The same holds for the clock under the progress
    // object and the stream under the parser.
    CSMLController m_controller{platform::WindowHandle(), &m_parser, &m_progress, nullptr};
};

TEST_F(ControllerFlagsTest, TheWaitForThePhoneTimesOutOnlyOnceTheSynchronizerReadsOrUpdates)
{
    struct Case
    {
        const char* call;
        std::function<std::int32_t(CSynchApp2&)> run;
    };
    // Two calls count as touching the phone's data: reading the known identifiers and asking for
    // the identifier pairs. The second needs its event set first.
    const Case cases[] = {
        {"the known identifiers read",
         [](CSynchApp2& application) {
             auto stream = platform::createMemoryStream();
             return application.ReadSource2(nullptr, stream.get(), kContacts, kReadKnown, {});
         }},
        {"the phone's identifiers asked for",
         [this](CSynchApp2& application) {
             m_answered.set();
             auto stream = platform::createMemoryStream();
             return application.UpdateSource2(nullptr, stream.get(), kContacts, kIdentifierPairs,
                                              {});
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.call);
        // The previous case has ended the suspension and closed the session, so the controller is
        // reset to make the next case start suspended again.
        m_controller.ResetSession();
        platform::ComponentPtr<CSynchApp2> phone = application(nullptr);
        waitPastTheTimeOut();
        // The time-out has already passed, so a step that neither asks nor changes state shows
        // that the wait is suspended, not that it is still too short.
        m_controller.ProcessSessionState();
        EXPECT_TRUE(m_sink->reports.isEmpty())
            << "no question while the synchronizer has not touched the phone's data";
        EXPECT_EQ(m_controller.GetState(), WAITING_FOR_MESSAGE);

        // Writing alone does not end the suspension.
        EXPECT_EQ(writeContact(*phone.get()), kTaken);
        m_controller.ProcessSessionState();
        EXPECT_TRUE(m_sink->reports.isEmpty());

        EXPECT_EQ(test.run(*phone.get()), 0);
        // The answer has to be in place before the step, since the controller asks during it. With
        // No the session goes to closing with a failure result; the start time is still the one
        // set above, so the read alone makes the difference.
        m_sink->answers = {kAnswerNo};
        m_controller.ProcessSessionState();
        EXPECT_EQ(m_sink->reports.size(), 1) << "the user is asked whether to wait on";
        EXPECT_EQ(m_controller.GetState(), WAIT_FOR_CLOSING);
        EXPECT_EQ(m_controller.GetResult(), HRESULT(0x80004002u));
        // The sink is shared by both cases, so a report left here would break the next case's
        // check that no question was asked.
        m_sink->reports.clear();
        phone->AttachController(nullptr);
    }
}

// Uses no fixture, because every case needs its own transport and controller, one of them without
// a progress object.
TEST(ControllerWaitTest, AWaitForASilentPhoneBeforeTheSynchronizerReadsHasAWayOut)
{
    constexpr std::int16_t kAnswerNo = 7;
    constexpr HRESULT kConnectionFailed = HRESULT(0x80004002u);
    constexpr HRESULT kCancelled = HRESULT(0x80004004u);
    struct Case
    {
        const char* way;
        bool sink;
        bool graceful;
        bool stop;
        bool unplugged;
        /// Seconds the controller has waited for package #3.
        int waited;
        HRESULT result;
        /// Whether the user was asked whether to wait on.
        bool asked;
    };
    // Where the wait is 1 second, the time-out cannot be the cause, so Stop or the lost link must
    // have ended it. Where it is 181 seconds, the time-out is due. The graceful Stop therefore
    // ends with the connection failure and not with the cancel code, and it is the one case in
    // which the user is asked.
    const Case cases[] = {
        {"no sink: nobody can stop it, so the time-out ends it", false, false, false, false,
         kTimeoutSecs + 1, kConnectionFailed, false},
        {"Stop ends it at once", true, false, true, false, 1, kCancelled, false},
        {"a Stop that waits for a failure package runs into its time-out", true, true, true, false,
         kTimeoutSecs + 1, kConnectionFailed, true},
        {"a lost connection ends it", true, false, false, true, 1, kConnectionFailed, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.way);
        platform::ComponentPtr<support::RecordingSink> sink(new support::RecordingSink);
        sink->answers = {kAnswerNo};
        syncmodel::AbortQueryClock clock;
        syncmodel::ISynchProgress3 progress(clock);
        progress.AttachDispatch(sink.get(), false);
        platform::ComponentPtr<SilentPhone> phone(new SilentPhone(test.graceful));
        CSynchTransportDriver transport;
        transport.AttachDispatch(phone.get());
        syncmodel::CStreamHandler stream;
        syncml::CSMLParser parser(&stream);
        // A null progress object leaves the controller with nobody to ask and nobody who could
        // press Stop.
        CSMLController controller(platform::WindowHandle(), &parser,
                                  test.sink ? &progress : nullptr, &transport);

        controller.SetState(WAITING_FOR_MESSAGE);
        controller.SetPackageStage(PACKAGE_THREE);
        // Guards the premise of the test: the controller starts with the synchronizer idle, so the
        // wait is suspended and none of the endings below comes from the ordinary time-out after a
        // read.
        ASSERT_EQ(controller.m_bSynchronizerIdle, 1);
        CSMLSessionInfo& info = controller.GetSessionInfo();
        info.m_bWaitTimerRunning = 1;
        info.m_dtWaitStart = QDateTime::currentDateTime().addSecs(-test.waited);
        sink->cancel = test.stop;
        if (test.unplugged)
            controller.SetDisconnected();

        // Runs until the controller leaves the waiting state, for at most three steps, so that a
        // wait without a way out fails the check below instead of hanging the test.
        for (int tick = 0; tick < 3 && controller.GetState() == WAITING_FOR_MESSAGE; ++tick)
            controller.ProcessSessionState();
        // The comparison relies on the order of the states: closing and whatever follows it count
        // as ending.
        EXPECT_GE(controller.GetState(), WAIT_FOR_CLOSING) << "the session is ending";
        EXPECT_EQ(controller.GetResult(), test.result);
        // Even the case without a progress object may be checked here, since its sink is attached
        // to nothing the controller knows and must stay empty.
        EXPECT_EQ(sink->reports.size(), test.asked ? 1 : 0);
        transport.DetachDispatch();
    }
}

TEST_F(ControllerFlagsTest, ReadingWithAProgressSinkRestartsTheControllersProgressRange)
{
    for (const bool withSink : {false, true}) {
        SCOPED_TRACE(withSink ? "with a sink" : "without a sink");
        // Set again on every pass, so that each case starts from 1 and a 0 left by the other
        // cannot be mistaken for a result. The field is a plain integer, and atomic_ref gives
        // atomic access to it.
        std::atomic_ref<std::int32_t>(m_controller.GetSessionInfo().m_bStarted).store(1);
        platform::ComponentPtr<CSynchApp2> phone = application(withSink ? m_sink.get() : nullptr);
        m_ready.set();
        auto stream = platform::createMemoryStream();
        EXPECT_EQ(phone->ReadSource2(nullptr, stream.get(), kContacts, kReadAdded, {}), 0);
        // The flag falls to 0 when the application has a sink, which makes the data commands set
        // the range again. Without a sink it stays 1.
        EXPECT_EQ(std::atomic_ref<std::int32_t>(m_controller.GetSessionInfo().m_bStarted).load(),
                  withSink ? 0 : 1);
        phone->Term2(nullptr);
        phone->AttachController(nullptr);
    }
}

TEST_F(ControllerFlagsTest, AStoreIsEndedOnlyByThePairsAskedForOnceTheWritesForThePhoneEnded)
{
    platform::ComponentPtr<CSynchApp2> phone = application(nullptr);
    // The same request is made twice, and the difference in outcome comes from what happened in
    // between. The event is set anew each time, so the second call does not depend on what the
    // first left of it.
    const auto askForThePairs = [&] {
        m_answered.set();
        auto stream = platform::createMemoryStream();
        return phone->UpdateSource2(nullptr, stream.get(), kContacts, kIdentifierPairs, {});
    };
    // As the synchronizer hands the phone's side its shadow, before it reads it.
    EXPECT_EQ(askForThePairs(), 0);
    EXPECT_EQ(m_contacts->m_bEnded, 0) << "the pairs asked for before the read ended the store";

    // This call carries no record: the stream is null and the type alone marks the end of the
    // writes. It does not end the store itself; the next request for the pairs does that.
    EXPECT_EQ(phone->WriteSource2(nullptr, nullptr, kEndOfWrites, 0, {}), 0);
    EXPECT_EQ(askForThePairs(), 0);
    EXPECT_EQ(m_contacts->m_bEnded, 1);
    phone->AttachController(nullptr);
}

TEST_F(ControllerFlagsTest, WritesHaveStartedOnlyOnceARecordMayGoToThePhone)
{
    platform::ComponentPtr<CSynchApp2> phone = application(nullptr);
    struct Case
    {
        const char* why;
        std::int32_t mode;
        bool stopped;
        std::int16_t dataType;
        std::int32_t result;
    };
    // The two modes that send nothing to the phone give kNotSent, which is no error. A stopped
    // session and a type without a store give failure codes. None of the four may mark writes as
    // started.
    const Case refused[] = {
        {"one-way from the phone", 3, false, kContacts, kNotSent},
        {"refresh from the phone", 4, false, kContacts, kNotSent},
        {"a stopped session", 1, true, kContacts, std::int32_t(0x80004004u)},
        {"no store for the data type", 1, false, 5, std::int32_t(0x80004005u)},
    };
    for (const Case& test : refused) {
        SCOPED_TRACE(test.why);
        m_contacts->m_nSyncMode = test.mode;
        m_contacts->m_bStopped = test.stopped ? 1 : 0;
        EXPECT_EQ(writeContact(*phone.get(), test.dataType), test.result);
        EXPECT_EQ(m_controller.m_bWritesStarted, 0);
    }

    // Puts the store back into a state that allows writing, whatever the last row of the table
    // left behind. The same card that was refused above is now accepted and queued.
    m_contacts->m_nSyncMode = 1;
    m_contacts->m_bStopped = 0;
    EXPECT_EQ(writeContact(*phone.get()), kTaken);
    EXPECT_EQ(m_controller.m_bWritesStarted, 1);
    EXPECT_EQ(m_contacts->m_OutgoingAddArray.GetSize(), 1);

    // The reset must clear the flag, or the next session would count as already writing.
    m_controller.ResetSession();
    EXPECT_EQ(m_controller.m_bWritesStarted, 0) << "a new session has written nothing yet";
    phone->AttachController(nullptr);
}

} // namespace
