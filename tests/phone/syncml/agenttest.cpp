// The sync agent through the layer's functions, as the sync application calls them: a get that
// blocks, its notify callback, cancelling and unplugging, injected codes, and the sessions that the
// phone starts.

#include "relay.h"
#include "syncevolution.h"

#include "phone/api/conversions.h"
#include "platform/threads/pumpingwait.h"
#include "support/phone/virtualphone.h"
#include "support/wait.h"

#include <QDir>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <thread>

using namespace phone;

namespace {

// Far longer than a test should take, so a get that returns has been ended by what the test did
// and not by its own time running out.
constexpr std::uint32_t kGetSeconds = 600;

// One store, known to the server as "contacts" and to the phone as "./Contacts".
const std::vector<StoreAlert> kContactsOnly = {{"contacts", "./Contacts", 0x000007}};

/// What the notify callback has seen, and what it answers.
struct NotifyLog
{
    // Atomic because the callback can run on the thread of a blocked get while the test's thread
    // reads the count and changes the answer.
    std::atomic<int> calls = 0;
    std::atomic<Code> answer = SARV_OK;
};

// The callback is a plain function without a parameter for its owner, so it reaches the running
// test's log through this pointer. It is set before the callback is registered and cleared after
// it is unregistered.
NotifyLog* notifyLog = nullptr;

Code countNotify(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t)
{
    ++notifyLog->calls;
    return notifyLog->answer;
}

class SyncAgent : public testing::Test
{
protected:
    void SetUp() override
    {
        notifyLog = &m_notify;
        ASSERT_EQ(SARVInitializeAPI(kSarvelApiVersion, u"Kavrel", nullptr), SARV_OK);
        std::uint32_t options = 1;
        std::uint32_t reserved = 0;
        ASSERT_EQ(SARVOpenSA(m_phone.wideSerial(), kSyncAgentSyncML, &options, &m_agent, &reserved),
                  SARV_OK);
        ASSERT_EQ(SARVRegisterSANotifyCallback(m_agent, kAgentRegister, countNotify), SARV_OK);
    }

    void TearDown() override
    {
        // TearDown also runs when SetUp stopped at a failed ASSERT, and the agent is then still
        // null.
        if (m_agent) {
            SARVRegisterSANotifyCallback(m_agent, kAgentUnregister, countNotify);
            SARVSACancelPackage(m_agent);
            SARVCloseSA(m_agent);
        }
        SARVTerminateAPI(nullptr);
        notifyLog = nullptr;
    }

    /// A get on a thread of its own, as the sync application's worker makes it.
    std::future<Code> getLater()
    {
        // The handle is copied into the thread, which therefore does not touch the fixture.
        return std::async(std::launch::async, [agent = m_agent] {
            std::uint32_t length = 0;
            std::uint8_t* package = nullptr;
            const Code code = SARVSAGetPackage(agent, &length, &package, kGetSeconds, 0);
            // Called whatever the code was; package starts as null, so the call has a defined
            // value even when the get delivers nothing.
            SARVSAFreePackage(package);
            return code;
        });
    }

    Code put(const QByteArray& package)
    {
        return SARVSAPutPackage(m_agent, std::uint32_t(package.size()),
                                reinterpret_cast<const std::uint8_t*>(package.constData()), 300, 0);
    }

    /// Until the callback has come that many times more, while `call` still blocks.
    void expectNotifiesWhileBlocked(std::future<Code>& call, int more)
    {
        // Taken first, so that callbacks from before this point do not count towards the number
        // asked for.
        const int start = m_notify.calls;
        EXPECT_TRUE(support::waitUntil([&] { return m_notify.calls >= start + more; }));
        // A wait of zero seconds just looks: timeout means that the get has not returned and the
        // callbacks came while it blocked.
        EXPECT_EQ(call.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
    }

    support::VirtualPhone m_phone{{u"--model"_qs, u"KV-500"_qs}};
    NotifyLog m_notify;
    SAHandle m_agent = nullptr;
};

TEST_F(SyncAgent, AHangingGetEndsWithTheNotifyCallbacksRefusal)
{
    // The fault is limited to the get, so the agent's other functions still work, among them those
    // that TearDown needs.
    m_phone.fault({u"hang"_qs, u"--function"_qs, u"SARVSAGetPackage"_qs});
    std::future<Code> get = getLater();
    expectNotifiesWhileBlocked(get, 3);
    // Three callbacks have been answered with SARV_OK by now. The next one returns this code, and
    // the get hands it on as its own result.
    m_notify.answer = ESARV_CANCELLED;
    EXPECT_EQ(get.get(), ESARV_CANCELLED);
}

TEST_F(SyncAgent, AHangingGetEndsWithTheUnplug)
{
    m_phone.fault({u"hang"_qs, u"--function"_qs, u"SARVSAGetPackage"_qs});
    std::future<Code> get = getLater();
    expectNotifiesWhileBlocked(get, 2);
    m_phone.unplug();
    EXPECT_EQ(get.get(), ESARV_CONNECTION_LOST);
}

TEST_F(SyncAgent, AGetWithNothingToGetEndsWithTheCancel)
{
    // No fault is set here. Nothing was put, so the get has nothing to deliver, blocks by itself
    // and still calls back.
    std::future<Code> get = getLater();
    expectNotifiesWhileBlocked(get, 1);
    EXPECT_EQ(SARVSACancelPackage(m_agent), SARV_OK);
    EXPECT_EQ(get.get(), ESARV_CANCELLED);
    // Also when nothing blocks.
    EXPECT_EQ(SARVSACancelPackage(m_agent), SARV_OK);
}

TEST_F(SyncAgent, InjectedCodesEndThePutAndTheGet)
{
    for (const Code code :
         {ESARV_FAILED_TIMEOUT, ESARV_NOT_ENOUGH_MEMORY, ESARV_MEMORY_FULL, ESARV_CONNECTION_LOST,
          ESARV_CONNECTION_REMOVED, ESARV_UI_NOT_IDLE_DEVICE, ESARV_SYNC_CLIENT_BUSY_DEVICE}) {
        // The fault strikes the next call and is then used up, so every code in the list meets a
        // put and a get of its own.
        m_phone.failCall(u"SARVSAPutPackage"_qs, code, 1);
        EXPECT_EQ(put(binaryNotification("Harvane", kContactsOnly)), code) << std::hex << code;
        m_phone.failCall(u"SARVSAGetPackage"_qs, code, 1);
        EXPECT_EQ(getLater().get(), code) << std::hex << code;
    }
}

TEST_F(SyncAgent, TheServersNotificationIsAnsweredByPackageOne)
{
    ASSERT_EQ(put(binaryNotification("Harvane", kContactsOnly)), SARV_OK);
    std::uint32_t length = 0;
    std::uint8_t* package = nullptr;
    ASSERT_EQ(SARVSAGetPackage(m_agent, &length, &package, kGetSeconds, 0), SARV_OK);
    // Copied with its length before the package is freed, since the pointer may not be used after
    // that.
    const QByteArray message(reinterpret_cast<const char*>(package), length);
    SARVSAFreePackage(package);
    // The message is the phone's, so the target is the server's store and the source its own.
    EXPECT_TRUE(message.contains("<Target><LocURI>contacts</LocURI></Target>"));
    EXPECT_TRUE(message.contains("<Source><LocURI>./Contacts</LocURI></Source>"));
    EXPECT_TRUE(message.contains("<Data>201</Data>")) << "a first sync is slow";
    EXPECT_EQ(message.count("<?xml"), 1) << "no inner declaration";
}

/// A server session of the layer with its callbacks, registered on the test's thread.
class PhoneStarted : public testing::Test
{
protected:
    struct Call
    {
        std::uint32_t notification;
        QByteArray data;
    };

    void SetUp() override
    {
        // Set before the callbacks are registered, because they are static and find the test
        // through it. TearDown clears it last, once they are unregistered and the session is
        // closed.
        current = this;
        ASSERT_EQ(SARVInitializeAPI(kSarvelApiVersion, u"Kavrel", nullptr), SARV_OK);
        ASSERT_EQ(SARVOpenServerSession(u"Harvane", kServerSessionSyncML, kServerSessionVersion,
                                        &m_session),
                  SARV_OK);
        ASSERT_EQ(SARVRegisterServerCallbacks(m_session, kAgentRegister, packages, statuses),
                  SARV_OK);
    }

    void TearDown() override
    {
        SARVRegisterServerCallbacks(m_session, kAgentUnregister, packages, statuses);
        SARVCloseServerSession(m_session);
        SARVTerminateAPI(nullptr);
        current = nullptr;
    }

    /// What the sync application does with each message: it runs the exchange elsewhere and
    /// waits for the answer while its own thread goes on serving.
    static Code packages(const PhoneDeviceRecord* device, std::uint32_t notification,
                         std::uint32_t length, const std::uint8_t* data, std::uint32_t* replyLength,
                         std::uint8_t** reply, std::uint32_t)
    {
        PhoneStarted& test = *current;
        EXPECT_TRUE(device && fromWide(device->serialNumber) == test.m_phone.serial());
        const QByteArray message(reinterpret_cast<const char*>(data), data ? length : 0);
        test.m_calls.push_back({notification, message});
        // A request carries no exchange: it is accepted or refused by the code alone, and the
        // reply is left untouched.
        if (notification == kSessionRequest)
            return test.m_acceptsSession ? SARV_OK : ESARV_CANCELLED;

        platform::Event answered;
        std::optional<QByteArray> answer;
        // Uses answered and answer by reference. Both are declared before the thread, and jthread
        // joins when it is destroyed, so they outlive it on every way out of this function.
        std::jthread exchange([&] {
            answer = test.m_answer(message);
            answered.set();
        });
        // The wait goes on handling this thread's events. Only after the event is set may answer
        // be read, since the other thread writes it before that.
        EXPECT_TRUE(platform::waitPumping(answered));
        // Ends the session from within its own callback, before the reply has been handed over.
        if (test.m_endsInside)
            SARVEndServerSession(test.m_session);
        if (!answer)
            return ESARV_CANCELLED;
        *replyLength = std::uint32_t(answer->size());
        *reply = SARVSAAllocPackage(*replyLength);
        // The buffer comes from the layer's own allocator and is not freed here, because it passes
        // to the caller with the reply.
        std::memcpy(*reply, answer->constData(), answer->size());
        return SARV_OK;
    }

    static Code statuses(const PhoneDeviceRecord*, Code status)
    {
        current->m_statuses.push_back(status);
        return SARV_OK;
    }

    void syncFromPhone() { m_phone.run(u"sync"_qs); }

    // Lets the static callbacks reach the fixture. It holds one test at a time, which suffices
    // because tests run one after another.
    inline static PhoneStarted* current = nullptr;
    support::VirtualPhone m_phone{{u"--model"_qs, u"KV-500"_qs}};
    ServerSessionHandle m_session = nullptr;
    bool m_acceptsSession = true;
    bool m_endsInside = false;
    // Answers nothing unless a test replaces it, and the callback then refuses the message with
    // ESARV_CANCELLED. It runs on the exchange thread.
    std::function<std::optional<QByteArray>(const QByteArray&)> m_answer = [](const QByteArray&) {
        return std::optional<QByteArray>();
    };
    std::vector<Call> m_calls;
    std::vector<Code> m_statuses;
};

TEST_F(PhoneStarted, ARefusedRequestBringsNoMessage)
{
    m_acceptsSession = false;
    syncFromPhone();
    ASSERT_TRUE(support::waitUntil([&] { return !m_calls.empty(); }));
    // Lets anything already queued arrive first, so that a message sent despite the refusal would
    // be counted below.
    support::processPendingEvents();
    ASSERT_EQ(m_calls.size(), 1u);
    EXPECT_EQ(m_calls[0].notification, kSessionRequest);
    EXPECT_TRUE(m_statuses.empty());
}

TEST_F(PhoneStarted, AnInjectedTimeOutArrivesAsAStatus)
{
    // The name is that of the callback and not of a function: the fault strikes the delivery to
    // the application, which then hears of it through the status callback.
    m_phone.failCall(u"ServerPackageCallback"_qs, ESARV_FAILED_TIMEOUT, 1);
    syncFromPhone();
    ASSERT_TRUE(support::waitUntil([&] { return !m_statuses.empty(); }));
    EXPECT_EQ(m_statuses, std::vector<Code>{ESARV_FAILED_TIMEOUT});
}

TEST_F(PhoneStarted, EndingTheSessionInsideTheCallbackStopsIt)
{
    m_endsInside = true;
    // Echoes the message, so that there is an answer to give and the sync stops because the
    // session was ended, not because the answer was missing.
    m_answer = [](const QByteArray& message) { return std::optional(message); };
    syncFromPhone();
    ASSERT_TRUE(support::waitUntil([&] { return m_calls.size() >= 2; }));
    (void)support::waitUntil([] { return false; }, std::chrono::milliseconds(500));
    // The two calls are the request and the first message. Half a second has passed since they
    // came, time for a third one to show itself.
    EXPECT_EQ(m_calls.size(), 2u);
    EXPECT_TRUE(m_statuses.empty());
}

TEST_F(PhoneStarted, ASyncThatThePhoneStartsRunsWithTheServer)
{
    ASSERT_TRUE(SyncEvolutionServer::isInstalled())
        << "syncevolution-http is not installed: packages.txt lists it";
    // The phone's own names of its stores are the server's.
    SyncEvolutionServer server({.deviceId = u"IMEI:"_qs + m_phone.serial()});
    ASSERT_TRUE(server.isReady()) << server.output().toStdString();
    // Fills the phone before the sync starts; the three contacts are counted on the server at the
    // end.
    m_phone.run(u"seed"_qs, {u"--contacts"_qs, u"3"_qs, u"--notes"_qs, u"2"_qs});
    HttpRelay relay(server.url());
    // Passes each message to the real server and brings back its reply. When the post fails there
    // is no answer, and the callback refuses the message.
    m_answer = [&](const QByteArray& message) {
        QString error;
        std::optional<QByteArray> answer = relay.post(message, error);
        EXPECT_TRUE(answer) << error.toStdString();
        return answer;
    };
    syncFromPhone();
    // The first store's "last" becomes a string when its sync is recorded, so the phone's own dump
    // tells when the exchange is over.
    ASSERT_TRUE(support::waitUntil([&] {
        return m_phone.dump(u"syncml"_qs)[0][u"stores"][0][u"last"].isString();
    })) << server.output().toStdString();
    EXPECT_EQ(m_calls.front().notification, kSessionRequest);
    // The request and at least three messages of the exchange.
    EXPECT_GE(m_calls.size(), 4u);
    EXPECT_TRUE(m_statuses.empty());
    // The server keeps one file for each contact, so the three seeded contacts make three files.
    EXPECT_EQ(QDir(server.storeFolder(u"contacts"_qs)).entryList(QDir::Files).size(), 3);
}

} // namespace
