// Whole synchronisations through Synch.Control with the virtual phone's SyncML client: the
// phone's contacts reach an in-memory PC engine, both stores are read back by their own tools,
// and the next run changes nothing.

#include "smlserver/support/agenttransport.h"
#include "smlserver/support/profile.h"
#include "smlserver/support/taskrun.h"

#include "support/engines/recordingsink.h"
#include "synch/synchfixture.h"

#include "syncmodel/setup/synchsetup.h"

#include "support/phone/virtualphone.h"
#include "support/wait.h"

#include "platform/event.h"
#include "platform/threads/callonthread.h"
#include "platform/threads/pumpingwait.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <thread>

using namespace platform;

namespace {

using namespace std::chrono_literals;

/// How long a call of the worker waits for its answer, and how much longer a run may take.
constexpr auto kWorkersCallLasts = 2s;
constexpr auto kDeadlockPatience = 20s;
/// The server's alert and its answer to the phone's first package.
constexpr int kServerAnswered = 2;

/// The phone's SyncML version and encoding.
struct Dialect
{
    std::int16_t version;
    bool wbxml;
    const char* name;
};

class WholeRunTest : public synchtest::SynchTest, public ::testing::WithParamInterface<Dialect>
{
protected:
    void SetUp() override
    {
        SynchTest::SetUp();
        m_phone.set(
            {u"syncml"_qs, u"version"_qs, GetParam().version == 0x12 ? u"1.2"_qs : u"1.1"_qs});
        m_phone.set({u"syncml"_qs, u"encoding"_qs, GetParam().wbxml ? u"wbxml"_qs : u"xml"_qs});
        smlservertest::writeContactsProfile(m_profile);
        writeProfile([](syncmodel::CSynchSetup& setup) {
            setup.SetApplicationKey(0, syncmodel::kContacts, u"SYNCML"_qs);
            setup.SetApplicationKey(1, syncmodel::kContacts, u"MEMB"_qs);
            // The in-memory engine takes its cards in UTF-8, as the phone's names need.
            setup.SetPrefChar(1, syncmodel::kContacts, 65001);
        });
    }

    /// One task with the phone to its close-down: the result of both messages. `prepare` may
    /// set up the transport and the sink first.
    std::vector<std::int64_t> run(const std::function<void(smlservertest::AgentTransport&,
                                                           support::RecordingSink&)>& prepare = {})
    {
        smlservertest::AgentTransport transport(m_phone.wideSerial(), GetParam().version,
                                                GetParam().wbxml);
        platform::ComponentPtr<support::RecordingSink> sink(new support::RecordingSink);
        if (prepare)
            prepare(transport, *sink.get());
        smlservertest::TaskResults task = smlservertest::runTask(m_profile, transport, sink.get());
        return task.finishedThenClosedDown();
    }

    /// Every value of every contact on the phone, as its own dump gives them, sorted.
    QStringList phoneValues() const
    {
        QStringList values;
        for (const QJsonValue& contact : m_phone.dump(u"contacts"_qs)) {
            for (const QJsonValue& field : contact.toObject().value(u"fields"_qs).toArray())
                values << field.toObject().value(u"value"_qs).toString();
        }
        values.sort();
        return values;
    }

    /// The values of the PC side's cards that hold none of the phone's values.
    QStringList missingOnThePc()
    {
        QString cards;
        for (const auto& [uid, lines] : engine(u"MEMB"_qs).store)
            cards += lines.join(u'\n') + u'\n';
        QStringList missing;
        for (const QString& value : phoneValues()) {
            if (!cards.contains(value))
                missing << value;
        }
        return missing;
    }

    support::VirtualPhone m_phone;
};

TEST_P(WholeRunTest, ThePhonesContactsReachThePcSideAndTheNextRunChangesNothing)
{
    m_phone.seed(5);
    const std::vector<std::int64_t> results = run();
    EXPECT_EQ(results, (std::vector<std::int64_t>{0, 0}));
    EXPECT_EQ(engine(u"MEMB"_qs).store.size(), 5u);
    EXPECT_EQ(m_phone.dump(u"contacts"_qs).size(), 5);
    EXPECT_EQ(missingOnThePc(), QStringList());

    syncmodel::CSynchSetup setup;
    readProfile(setup);
    EXPECT_FALSE(setup.GetLastSynchronisedDate().isEmpty());

    const int writes = engine(u"MEMB"_qs).count(u"WriteSource"_qs);
    const QStringList before = phoneValues();
    EXPECT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    EXPECT_EQ(engine(u"MEMB"_qs).count(u"WriteSource"_qs), writes);
    EXPECT_EQ(engine(u"MEMB"_qs).store.size(), 5u);
    EXPECT_EQ(phoneValues(), before);
}

TEST_P(WholeRunTest, ThePcsContactsReachThePhoneAndTheNextRunChangesNothing)
{
    m_phone.seed(3);
    // The in-memory engine hands its lines over as they stand: a name outside Windows-1252
    // says its character set.
    engine(u"MEMB"_qs).store = {{u"b1"_qs, {u"N:Lindqvist;Maja"_qs, u"TEL;CELL:+15557000001"_qs}},
                                {u"b2"_qs,
                                 {u"N;CHARSET=UTF-8:Оленев;Пётр"_qs, u"TEL;HOME:+15557000002"_qs,
                                  u"EMAIL:peter@example.org"_qs}}};
    EXPECT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    EXPECT_EQ(m_phone.dump(u"contacts"_qs).size(), 5);
    EXPECT_EQ(engine(u"MEMB"_qs).store.size(), 5u);
    EXPECT_EQ(missingOnThePc(), QStringList());
    for (const char16_t* value :
         {u"Maja", u"Lindqvist", u"+15557000001", u"Пётр", u"Оленев", u"peter@example.org"})
        EXPECT_TRUE(phoneValues().contains(QString::fromUtf16(value)))
            << QString::fromUtf16(value).toStdString() << "\n"
            << phoneValues().join(u", "_qs).toStdString();

    const int writes = engine(u"MEMB"_qs).count(u"WriteSource"_qs);
    const QStringList before = phoneValues();
    EXPECT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    EXPECT_EQ(engine(u"MEMB"_qs).count(u"WriteSource"_qs), writes);
    EXPECT_EQ(phoneValues(), before);
}

TEST_P(WholeRunTest, ACancelOrALostLinkEndsTheTaskWithItsCodeAndTheProfileOpensAgain)
{
    m_phone.seed(3);
    const auto cancelled = run([](auto&, support::RecordingSink& sink) { sink.cancel = true; });
    ASSERT_EQ(cancelled.size(), 2u);
    EXPECT_LT(cancelled[0], 0);
    EXPECT_EQ(cancelled[1], cancelled[0]);

    const auto lost =
        run([](smlservertest::AgentTransport& transport, auto&) { transport.dropAfter(1); });
    ASSERT_EQ(lost.size(), 2u);
    EXPECT_LT(lost[0], 0);
    EXPECT_EQ(engine(u"MEMB"_qs).store.size(), 0u);

    // Nothing was left half written: the profile opens, and a run with the phone back works.
    syncmodel::CSynchSetup setup;
    readProfile(setup);
    EXPECT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    EXPECT_EQ(engine(u"MEMB"_qs).store.size(), 3u);
}

TEST_P(WholeRunTest, ALinkLostAtAnyLaterPackageFailsTheTaskAndTheNextRunMakesNoCopies)
{
    // Among the phone's names are Aino Järvelä's and Inés Carvalho's.
    m_phone.seed(3);
    engine(u"MEMB"_qs).store = {{u"b1"_qs, {u"N:Lindqvist;Maja"_qs, u"TEL;CELL:+15557000001"_qs}}};
    // After one, two or three of the server's packages the link breaks: at its answer to the
    // phone's first package, at its own changes, or at its answer to the phone's map.
    for (int delivered = 1; delivered <= 3; ++delivered) {
        SCOPED_TRACE(delivered);
        const auto lost = run([delivered](smlservertest::AgentTransport& transport, auto&) {
            transport.dropAfter(delivered);
        });
        ASSERT_EQ(lost.size(), 2u);
        EXPECT_LT(lost[0], 0);
        EXPECT_EQ(lost[1], lost[0]);
        syncmodel::CSynchSetup setup;
        readProfile(setup);
    }
    // Whatever each broken run left, the phone back makes both sides whole, once each.
    EXPECT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    EXPECT_EQ(engine(u"MEMB"_qs).store.size(), 4u);
    EXPECT_EQ(m_phone.dump(u"contacts"_qs).size(), 4);
    EXPECT_EQ(missingOnThePc(), QStringList());
    EXPECT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    EXPECT_EQ(engine(u"MEMB"_qs).store.size(), 4u);
    EXPECT_EQ(m_phone.dump(u"contacts"_qs).size(), 4);
}

TEST_P(WholeRunTest, AWorkersCallThatPumpsOnTheTasksThreadDoesNotStartAStepThatWaitsForIt)
{
    // While the phone gathers its changes, the synchronizer's worker calls the task's thread, as
    // it does for its progress, and the call waits for its answer while that thread serves its
    // events, as it does for a sink in another process. The engine's ticks come in that wait,
    // and the phone's changes with them: none may start the step that takes them in, which
    // waits for the synchronizer and so for the call to return.
    m_phone.seed(3);
    QThread* const taskThread = QThread::currentThread();
    smlservertest::AgentTransport* link = nullptr;
    bool held = false;
    bool calling = false;
    engine(u"MEMB"_qs).onCall = [&](const synchtest::EngineCall& call) {
        if (call.member != u"Init" || held)
            return;
        held = true;
        const QDeadlineTimer answered(support::kPatience);
        while (link->packagesSent() < kServerAnswered && !answered.hasExpired())
            std::this_thread::sleep_for(1ms);
        platform::callOnThread(taskThread, [&] {
            calling = true;
            platform::Event never;
            platform::waitPumping(never, kWorkersCallLasts);
        });
    };
    // Only a cancel ends a step that waits for the synchronizer's ids.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    bool deadlocked = false;
    const auto results =
        run([&](smlservertest::AgentTransport& transport, support::RecordingSink& sink) {
            link = &transport;
            transport.holdAnswersUntil(
                [&] { return calling || transport.packagesSent() < kServerAnswered; });
            QObject::connect(&watchdog, &QTimer::timeout, [&] {
                deadlocked = true;
                sink.cancel = true;
            });
            watchdog.start(kWorkersCallLasts + kDeadlockPatience);
        });
    watchdog.stop();
    engine(u"MEMB"_qs).onCall = nullptr;
    EXPECT_TRUE(calling);
    EXPECT_FALSE(deadlocked) << "the step waited for the worker, the worker for the step";
    EXPECT_EQ(results, (std::vector<std::int64_t>{0, 0}));
    EXPECT_EQ(engine(u"MEMB"_qs).store.size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Dialects, WholeRunTest,
                         ::testing::Values(Dialect{0x11, false, "SyncML11Xml"},
                                           Dialect{0x12, true, "SyncML12Wbxml"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
