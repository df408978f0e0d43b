// The transport object over the virtual phone's sync agent: a session that the PC starts, its
// cancel, injected codes and an unplugged phone, and the events that come during an agent call.

#include "phonetransport.h"

#include "quenlo2/environment/environment.h"
#include "quenlo2/transport/messages.h"

#include "platform/event.h"
#include "platform/messages/windowmessages.h"
#include "support/wait.h"
#include "syncapi/deviceconnection.h"
#include "syncmodel/environment/environmentcontrol.h"
#include "syncmodel/results.h"

#include <QTimer>

using namespace quenlo2;

namespace {

using syncmodel::E_FAIL;

// The low 16 bits of a transport error's lParam hold the message number; the bits above them tell
// sending from receiving.
constexpr std::int64_t kMessageNumberMask = 0xFFFF;

/// The SyncML message that the phone answers the server's alert with.
bool isPhonesFirstPackage(const QByteArray& package)
{
    // The search runs over the raw bytes, so it matches only a package in plain XML text. The
    // ./Contacts part ties the answer to the alert that contactsAlert builds.
    return package.contains("SyncML") && package.contains("<Alert>")
           && package.contains("./Contacts");
}

} // namespace

using PcSession = PhoneTransport;

TEST_F(PcSession, ThePhoneAnswersTheAlertThroughTheTransport)
{
    ASSERT_TRUE(connectPhone());
    // The result is a status code and not a truth value: 0 means that the phone is connected.
    EXPECT_EQ(m_transport->IsConnected(), 0);
    EXPECT_EQ(m_transport->GetDeviceType(), kKindOmaDs);
    EXPECT_EQ(m_transport->GetDeviceUniqueID(), m_phone.serial());
    EXPECT_NE(m_transport->GetDataSupported() & kContacts, 0);
    EXPECT_NE(m_transport->GetCustomClientOptions() & kOptionPhoneStartsSessions, 0u);

    // An open session closes the door to sessions started by the phone, and CloseConnectionSession
    // opens it again. A second open is turned away with 1, which is neither success nor a negative
    // error, and the first session carries on undisturbed, as the exchange below shows.
    ASSERT_EQ(m_transport->OpenConnectionSession(kKindOmaDs, 0), 0);
    EXPECT_FALSE(m_handler.IsConnectionAllowed()) << "no phone starts a session meanwhile";
    EXPECT_EQ(m_transport->OpenConnectionSession(kKindOmaDs, 0), 1) << "one session at a time";
    ASSERT_EQ(m_transport->SendData(contactsAlert(m_phone.serial()), 0), 0);
    // The buffer starts with other content, so the call is shown to deliver into an array that has
    // been used before.
    QByteArray package = "left as it was";
    ASSERT_EQ(m_transport->ReceiveData(package), 0);
    EXPECT_TRUE(isPhonesFirstPackage(package)) << package.toStdString();
    EXPECT_EQ(m_transport->CloseConnectionSession(5), 0);
    EXPECT_TRUE(m_handler.IsConnectionAllowed());
    EXPECT_TRUE(m_transport->GetLastErrorText().isEmpty());
    EXPECT_TRUE(m_control.messagesOf(kTransportErrorMessage).empty());
}

TEST_F(PcSession, EventsThatAnotherProgramHoldsSetLeaveEachCallToThisTransportsOwnWorker)
{
    // Another of the user's programs holds events set under the names that the start and the end
    // of a call to the phone once had; so would one that died while a third held them.
    syncmodel::CEnvironmentControl& environment = GetEnvironmentControl();
    // Both events are set before the phone connects, so every call below runs while they are
    // signalled. A transport that waited on these names would take a call for finished as soon as
    // it began, and the package would be missing or incomplete. The local pointers keep the events
    // for the whole test.
    const auto started =
        environment.CreateNamedEvent(u"%COMPANY%.%PRODUCT%.Initiate.Call.Event"_qs);
    const auto ended = environment.CreateNamedEvent(u"%COMPANY%.%PRODUCT%.Completed.Call.Event"_qs);
    started->set();
    ended->set();

    ASSERT_TRUE(connectPhone());
    ASSERT_EQ(m_transport->OpenConnectionSession(kKindOmaDs, 0), 0);
    EXPECT_TRUE(m_handler.IsAgentSessionOpen()) << "the open ended before the worker made it";
    ASSERT_EQ(m_transport->SendData(contactsAlert(m_phone.serial()), 0), 0);
    QByteArray package;
    ASSERT_EQ(m_transport->ReceiveData(package), 0);
    EXPECT_TRUE(isPhonesFirstPackage(package)) << package.toStdString();
    EXPECT_EQ(m_transport->CloseConnectionSession(0), 0);
    EXPECT_TRUE(m_control.messagesOf(kTransportErrorMessage).empty());
}

TEST_F(PcSession, ACancelThatAnotherProgramLeftSetCancelsNoCallOfTheNextRun)
{
    // Another of the user's programs holds the cancel event, set by a run of its own that was
    // stopped, or by one that was killed while a third held it.
    const auto cancelled = GetEnvironmentControl().CreateNamedEvent(
        u"%COMPANY%.%PRODUCT%.Progress.Terminate.Event"_qs);
    // The event is already set when the run begins. A cancel left over from elsewhere must not
    // count, while one that arrives during a call must, as the stalled get below shows.
    cancelled->set();
    // Slow enough that the phone asks whether to go on while it takes the package.
    m_phone.fault({u"slow"_qs, u"600"_qs, u"--function"_qs, u"SARVSAPutPackage"_qs});

    ASSERT_TRUE(connectPhone());
    EXPECT_EQ(m_transport->GetProgressOptions() & 0x400, 0x400);
    ASSERT_EQ(m_transport->OpenConnectionSession(kKindOmaDs, 0), 0);
    // If the leftover cancel were still noticed, it would show here, because the slowed call gives
    // the phone time to ask whether to go on. A result of 0 means that the answer was yes.
    EXPECT_EQ(m_transport->SendData(contactsAlert(m_phone.serial()), 0), 0)
        << m_transport->GetLastErrorText().toStdString();
    QByteArray package;
    ASSERT_EQ(m_transport->ReceiveData(package), 0);
    EXPECT_TRUE(isPhonesFirstPackage(package)) << package.toStdString();
    EXPECT_EQ(m_transport->CloseConnectionSession(0), 0);
    EXPECT_TRUE(m_control.messagesOf(kTransportErrorMessage).empty());
}

TEST_F(PcSession, AProprietaryPhoneOpensNoAgent)
{
    ASSERT_TRUE(connectPhone());
    // For this kind the open returns 1 and starts no agent, so a later SendData has no session to
    // use and fails with E_FAIL.
    EXPECT_EQ(m_transport->OpenConnectionSession(kKindProprietary, 0), 1);
    EXPECT_FALSE(m_handler.IsAgentSessionOpen());
    EXPECT_EQ(m_transport->SendData("package", 0), E_FAIL);
}

TEST_F(PcSession, ACancelEndsAStalledGetAndTheNextSessionWorks)
{
    ASSERT_TRUE(connectPhone());
    EXPECT_EQ(m_transport->GetProgressOptions() & 0x400, 0x400);
    ASSERT_EQ(m_transport->OpenConnectionSession(kKindOmaDs, 0), 0);
    ASSERT_EQ(m_transport->SendData(contactsAlert(m_phone.serial()), 0), 0);
    // The fault is set only after SendData has succeeded, so that the get is the call that hangs.
    m_phone.fault(
        {QStringLiteral("hang"), QStringLiteral("--function"), QStringLiteral("SARVSAGetPackage")});
    // The progress sink sets the event when the user presses Stop.
    QTimer::singleShot(200, [] {
        // The timer can fire only while ReceiveData is waiting, so that call has to keep handling
        // events on this thread. If it blocked outright, the cancel would never be set and the
        // test would hang.
        GetEnvironmentControl().SetNamedEvent(
            QStringLiteral("%COMPANY%.%PRODUCT%.Progress.Terminate.Event"), true);
    });
    QByteArray package;
    EXPECT_EQ(m_transport->ReceiveData(package), E_FAIL);
    // A cancelled call is written with the ABORTED mark between its brackets, whereas a call that
    // failed with an injected code has empty ones.
    EXPECT_TRUE(m_transport->GetLastErrorText().contains(
        QStringLiteral("SARVSAGetPackage(*** ABORTED ***)")))
        << m_transport->GetLastErrorText().toStdString();
    EXPECT_TRUE(m_transport->GetLastErrorText().contains(QStringLiteral("ESARV_CANCELLED")));
    // The session outlives the cancelled call and still has to be closed, or the next open would
    // be refused.
    EXPECT_EQ(m_transport->CloseConnectionSession(0), 0);

    m_phone.clearFaults();
    // The error text remains until it is cleared, and the last check of this test needs it to be
    // empty.
    EXPECT_EQ(m_transport->ClearLastErrorText(), 0);
    // The result is dropped on purpose. A run asks for its progress options before it opens the
    // session, and the run after a cancel has to repeat that step.
    m_transport->GetProgressOptions();
    ASSERT_EQ(m_transport->OpenConnectionSession(kKindOmaDs, 0), 0);
    ASSERT_EQ(m_transport->SendData(contactsAlert(m_phone.serial()), 0), 0);
    ASSERT_EQ(m_transport->ReceiveData(package), 0);
    EXPECT_TRUE(isPhonesFirstPackage(package));
    EXPECT_TRUE(m_transport->GetLastErrorText().isEmpty());
}

TEST_F(PcSession, InjectedCodesReachTheControlWindowAsMessages)
{
    struct Case
    {
        std::uint32_t code;
        std::int64_t number;
    };
    // Several agent codes share one message number: 0x80200006 and 0x80200007 both become 4006,
    // for example, and 0x80100015 and 0x80300001 both become 4015.
    const Case cases[] = {
        {0x80700000, 4000}, {0x80700001, 4000}, {0x80200008, 4002},
        {0x80200006, 4006}, {0x80200007, 4006}, {0x80100015, 4015},
        {0x80300001, 4015}, {0x80100022, 4027}, {0x80100011, 4026},
    };
    ASSERT_TRUE(connectPhone());
    // One session serves all the cases, nine codes with a put and a get each, so an injected
    // failure must not end it.
    ASSERT_EQ(m_transport->OpenConnectionSession(kKindOmaDs, 0), 0);
    for (const Case& test : cases) {
        const auto code = QStringLiteral("0x%1").arg(test.code, 0, 16);
        for (const bool isPut : {true, false}) {
            // Messages left from the round before would otherwise satisfy the wait below at once,
            // and front() would return the old one.
            m_control.clear();
            m_phone.run(
                QStringLiteral("fault"),
                {QStringLiteral("call"),
                 isPut ? QStringLiteral("SARVSAPutPackage") : QStringLiteral("SARVSAGetPackage"),
                 code, QStringLiteral("--nth"), QStringLiteral("1")});
            QByteArray package;
            const std::int32_t result =
                isPut ? m_transport->SendData(contactsAlert(m_phone.serial()), 0)
                      : m_transport->ReceiveData(package);
            // The two directions report differently. SendData passes the agent's code through,
            // while ReceiveData turns any of these codes into E_FAIL, so after a get the code's
            // meaning is found only in the message and the error text. The casts compare the bits,
            // as these codes are negative when signed.
            EXPECT_EQ(std::uint32_t(result), isPut ? test.code : std::uint32_t(E_FAIL))
                << m_transport->GetLastErrorText().toStdString();
            // The message may arrive after the call has returned, so the test waits for it instead
            // of looking once.
            ASSERT_TRUE(support::waitUntil(
                [&] { return !m_control.messagesOf(kTransportErrorMessage).empty(); }));
            const MessageRecorder::Message message =
                m_control.messagesOf(kTransportErrorMessage).front();
            EXPECT_EQ(message.message, kTransportErrorMessage);
            EXPECT_EQ(message.wParam, kTransportErrorWParam);
            // The upper bits are compared apart from the number. A put with 0x80200006, for
            // example, gives kTransportErrorSending together with 4006.
            EXPECT_EQ(message.lParam & ~kMessageNumberMask,
                      isPut ? kTransportErrorSending : kTransportErrorReceiving);
            EXPECT_EQ(message.lParam & kMessageNumberMask, test.number) << code.toStdString();
            EXPECT_TRUE(m_transport->GetLastErrorText().contains(
                isPut ? QStringLiteral("SARVSAPutPackage()")
                      : QStringLiteral("SARVSAGetPackage()")));
        }
    }
}

TEST_F(PcSession, AnUnplugDuringAGetIsSeenOnceTheCallHasEnded)
{
    ASSERT_TRUE(connectPhone());
    ASSERT_EQ(m_transport->OpenConnectionSession(kKindOmaDs, 0), 0);
    ASSERT_EQ(m_transport->SendData(contactsAlert(m_phone.serial()), 0), 0);
    m_phone.fault(
        {QStringLiteral("hang"), QStringLiteral("--function"), QStringLiteral("SARVSAGetPackage")});
    // Each event is stored with the value that this flag has on arrival, which shows whether
    // ReceiveData was still running at that moment.
    bool hasReturned = false;
    std::vector<std::pair<int, bool>> serviceEvents;
    m_helper.onMessage = [&](const MessageRecorder::Message& message) {
        if (message.message == WM_DEVICE_SERVICE_EVENT)
            serviceEvents.emplace_back(int(message.wParam), hasReturned);
    };
    QTimer::singleShot(200, [&] {
        // The loss is posted first and the change of names second, but they are expected in the
        // opposite order: the names pass through during the call, while the loss waits until the
        // call has ended.
        platform::postMessage(m_helper.handle(), WM_DEVICE_SERVICE_EVENT, kServiceGone, 0);
        platform::postMessage(m_helper.handle(), WM_DEVICE_SERVICE_EVENT, kServiceNamesChanged, 0);
        // The unplug is what ends the hanging get, which then fails with a lost connection and not
        // with a cancel.
        m_phone.unplug();
    });
    QByteArray package;
    EXPECT_EQ(m_transport->ReceiveData(package), E_FAIL);
    hasReturned = true;
    EXPECT_TRUE(m_transport->GetLastErrorText().contains(QStringLiteral("ESARV_CONNECTION_LOST")));
    // The wait lets further events in, so the loss that was held back can arrive now that the flag
    // is true.
    ASSERT_TRUE(support::waitUntil([&] { return serviceEvents.size() == 2; }));
    EXPECT_EQ(serviceEvents[0], std::make_pair(kServiceNamesChanged, false));
    EXPECT_EQ(serviceEvents[1], std::make_pair(kServiceGone, true)) << "held back, not dropped";
    // The number is 4006, the same one that the injected code 0x80200006 leads to.
    EXPECT_EQ(m_control.messagesOf(kTransportErrorMessage).at(0).lParam,
              kTransportErrorReceiving | 4006);
}

TEST_F(PcSession, APhoneThatGoesBetweenTwoCallsIsReportedOnceToTheControlWindow)
{
    ASSERT_TRUE(connectPhone());
    ASSERT_EQ(m_transport->OpenConnectionSession(kKindOmaDs, 0), 0);
    ASSERT_EQ(m_transport->SendData(contactsAlert(m_phone.serial()), 0), 0);
    // The run waits for its next step, where no agent call is pending.
    m_handler.Disconnect();
    ASSERT_TRUE(
        support::waitUntil([&] { return !m_control.messagesOf(kTransportErrorMessage).empty(); }));
    // The loss is reported as a receiving error although no receive was running.
    EXPECT_EQ(m_control.messagesOf(kTransportErrorMessage).front().lParam,
              kTransportErrorReceiving | 4006);
    QByteArray package;
    // The next call fails, but must not report the same loss again. Pending events are handled
    // before the count, so that a second message still in the queue would be seen.
    EXPECT_EQ(m_transport->ReceiveData(package), E_FAIL);
    support::processPendingEvents();
    EXPECT_EQ(m_control.messagesOf(kTransportErrorMessage).size(), 1u);
}

TEST_F(PcSession, AStopEndsAnOpenThatThePhoneNeverAnswersAndTheNextSessionWorks)
{
    ASSERT_TRUE(connectPhone());
    EXPECT_EQ(m_transport->GetProgressOptions() & 0x400, 0x400);
    // Here the open itself hangs, so the stop arrives before any session exists.
    m_phone.fault({u"hang"_qs, u"--function"_qs, u"SARVOpenSA"_qs});
    QTimer::singleShot(300, [] {
        GetEnvironmentControl().SetNamedEvent(u"%COMPANY%.%PRODUCT%.Progress.Terminate.Event"_qs,
                                              true);
    });
    // A stopped open gives a negative result, unlike the 1 of a refused one. It must leave nothing
    // behind: no agent session, no call marked as running and no block on sessions that the phone
    // starts, since there is no session to close that would clear them.
    EXPECT_LT(m_transport->OpenConnectionSession(kKindOmaDs, 0), 0);
    EXPECT_FALSE(m_handler.IsAgentSessionOpen());
    EXPECT_EQ(m_handler.CallUnderWay(), CSarvelConnectionHandler::kNoCall);
    EXPECT_TRUE(m_handler.IsConnectionAllowed()) << "no session holds the phone";
    EXPECT_TRUE(m_transport->GetLastErrorText().contains(u"SARVOpenSA(*** ABORTED ***)"_qs))
        << m_transport->GetLastErrorText().toStdString();

    // The phone answers again, the abandoned open among its calls; the next session is its own.
    m_phone.clearFaults();
    EXPECT_EQ(m_transport->ClearLastErrorText(), 0);
    m_transport->GetProgressOptions();
    // The abandoned open may still be answered late. This session has to work with its own handle
    // all the same, which the complete exchange and the close confirm.
    ASSERT_EQ(m_transport->OpenConnectionSession(kKindOmaDs, 0), 0);
    ASSERT_EQ(m_transport->SendData(contactsAlert(m_phone.serial()), 0), 0);
    QByteArray package;
    ASSERT_EQ(m_transport->ReceiveData(package), 0);
    EXPECT_TRUE(isPhonesFirstPackage(package)) << package.toStdString();
    EXPECT_EQ(m_transport->CloseConnectionSession(0), 0);
    EXPECT_TRUE(m_handler.IsConnectionAllowed());
    EXPECT_TRUE(m_transport->GetLastErrorText().isEmpty());
    // The recorder was not cleared on the way, so this covers the stopped open as well: a stop by
    // the user sends no error message to the control window.
    EXPECT_TRUE(m_control.messagesOf(kTransportErrorMessage).empty());
}
