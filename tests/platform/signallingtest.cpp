/*
 * Exercises the ways in which threads and processes signal and exclude one another: events, named
 * locks, message pipes and the choice of a first instance. Peers run as child processes and print
 * a line once they are ready, which the tests read before they go on. Several tests set and reset
 * an event at once, since a waiter must learn of a signal from the event's generation even when
 * the event is no longer set.
 */
#include "platform/event.h"
#include "platform/singleinstance.h"

#include "peer.h"
#include "support/files.h"
#include "support/process.h"
#include "support/smalldisk.h"
#include "support/surroundings.h"

#include <gtest/gtest.h>

#include <future>
#include <list>

using namespace platform;
using namespace std::chrono_literals;

TEST(Event, AutomaticLetsOneWaitThroughAndManualAll)
{
    Event automatic(Reset::Automatic);
    Event manual;
    automatic.set();
    manual.set();

    EXPECT_TRUE(automatic.wait(0ms));
    // The wait before this one took the signal with it, so the automatic event is unset again,
    // while the manual one lets both of its waits through.
    EXPECT_FALSE(automatic.wait(5ms));
    EXPECT_TRUE(manual.wait(0ms));
    EXPECT_TRUE(manual.wait(0ms));
}

TEST(Event, WaitingForSeveralEndsOnAnyOfThemOrOnStop)
{
    Event local;
    NamedEvent named("several", Reset::Automatic);
    std::stop_source stop;
    const auto waitInThread = [&] {
        return std::async(std::launch::async, [&] {
            return Event::waitForAny({&local, &named}, kForever, stop.get_token());
        });
    };

    auto waiter = waitInThread();
    // Another object of the same name gives the signal. Should it come before the thread waits,
    // the automatic event stays set until that wait takes it, so the order does not matter. The
    // result 1 is the place of `named` in the list.
    NamedEvent("several", Reset::Automatic).set();
    EXPECT_EQ(waiter.get(), 1u);

    // Relies on the first wait having used up the signal: were `named` still set, this wait could
    // end with 1 instead of the empty result of a stop.
    waiter = waitInThread();
    stop.request_stop();
    EXPECT_EQ(waiter.get(), std::nullopt);
}

TEST(Event, AResetKeepsASignalThatCameSinceItsLook)
{
    NamedEvent event("looked-at");
    const std::uint32_t seen = event.generation();
    NamedEvent("looked-at").set();
    // `seen` is older than the signal, so the reset is refused and the event stays set; with the
    // current generation it goes through.
    EXPECT_FALSE(event.resetUnlessSetSince(seen));
    EXPECT_TRUE(event.isSet());
    EXPECT_TRUE(event.resetUnlessSetSince(event.generation()));
    EXPECT_FALSE(event.isSet());
}

TEST(Event, WaitingForANewGenerationMissesNoSignalThatCameAndWentBefore)
{
    Event local;
    NamedEvent named("pulsed");
    const auto generations = [&] {
        return std::vector<std::uint32_t>{local.generation(), named.generation()};
    };
    const std::vector<std::uint32_t> seen = generations();
    NamedEvent pulsed("pulsed");
    pulsed.set();
    pulsed.reset();
    EXPECT_EQ(Event::waitForAnyNewGeneration({&local, &named}, seen, 0ms), 1u);
    EXPECT_EQ(Event::waitForAnyNewGeneration({&local, &named}, generations(), 5ms), std::nullopt);

    // The capture takes the generations in the calling thread, before the new one starts, so the
    // pulse below counts as new even if it is over before the wait begins.
    auto waiter = std::async(std::launch::async, [&, now = generations()] {
        return Event::waitForAnyNewGeneration({&local, &named}, now);
    });
    local.set();
    local.reset();
    EXPECT_EQ(waiter.get(), 0u);
}

TEST(NamedEvent, OnAFullDiskIsAnEventOfItsOwnInsteadOfABusError)
{
    // The runtime folder on a disk that is full: a page of a mapped file that has no block of
    // its own would end the process with a bus error at its first write.
    const QString script = "dd if=/dev/zero of=\"$1/fill\" bs=4k 2>/dev/null\n"
                           "if printf x >>\"$1/fill\" 2>/dev/null; then exit 3; fi\n"
                           "exec \"$2\" set full-disk\n";
    // The script leaves with 3 if one more byte still fits after filling the disk, which tells a
    // failed setup from a failed peer. The exec makes the exit code the peer's own.
    const support::Finished run =
        support::runOnSmallDisk(support::root() + "/run", "64k", script,
                                {QCoreApplication::applicationDirPath() + "/platform_testpeer"});
    ASSERT_NE(run.exitCode, 3) << "the small disk did not fill";
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(run.output, "set\n");
}

TEST(NamedEvent, WakesEveryProcessAlthoughResetAtOnce)
{
    // A list builds its peers in place and never moves them.
    std::list<Peer> waiters;
    for (int index = 0; index < 4; ++index)
        ASSERT_EQ(waiters.emplace_back("await", "Global\\a/b").nextLine(), "waiting");

    NamedEvent event("Global\\a/b");
    event.set();
    event.reset();

    for (Peer& waiter : waiters)
        EXPECT_EQ(waiter.result(), 0);
}

TEST(NamedEvent, IsUnsetAgainWhenAllItsHoldersHaveGone)
{
    NamedEvent("short-lived").set();
    EXPECT_FALSE(NamedEvent("short-lived").isSet());
}

TEST(NamedLock, VanishesWithItsHolder)
{
    Peer holder("lock", "held");
    ASSERT_EQ(holder.nextLine(), "locked");

    NamedLock lock("held");
    EXPECT_TRUE(lock.isHeld());
    EXPECT_FALSE(lock.tryLock());
    holder.crash();
    EXPECT_FALSE(lock.isHeld());
    EXPECT_TRUE(lock.tryLock());
    EXPECT_TRUE(lock.isHeld());
    lock.unlock();
    EXPECT_FALSE(NamedLock("held").isHeld());
}

TEST(MessagePipe, KeepsMessagesApartAndSurvivesItsPeerUnderALongRoot)
{
    qputenv("KAVREL_ROOT", support::scratchPath(QString(200, 'r')).toUtf8());
    EXPECT_FALSE(MessagePipe::connect("pipe"));

    auto server = MessagePipeServer::listen(R"(\\.\pipe\pipe)");
    ASSERT_TRUE(server);
    EXPECT_FALSE(MessagePipeServer::listen("pipe"));

    auto client = MessagePipe::connect("pipe");
    // Connecting has already returned here, in the same thread, so it cannot depend on the server
    // accepting first.
    auto accepted = server->accept();
    ASSERT_TRUE(client && accepted);
    client->send("one");
    client->send("two");
    EXPECT_EQ(accepted->receive(), "one");
    EXPECT_EQ(accepted->receive(), "two");
    EXPECT_EQ(accepted->receive(1ms), std::nullopt);

    // Puts an error in place of the client's pipe, which ends that side; the server then receives
    // nothing and cannot send.
    client = std::errc::not_connected;
    EXPECT_EQ(accepted->receive(), std::nullopt);
    EXPECT_FALSE(accepted->send("three"));
}

TEST(SingleInstance, OneOfManySimultaneousStartsIsFirstAlsoAfterACrash)
{
    for (int round = 0; round < 2; ++round) {
        std::list<Peer> starts;
        for (int index = 0; index < 6; ++index)
            starts.emplace_back("instance", "seven..");

        const auto answered = [](const Peer& peer) {
            return peer.state() == QProcess::NotRunning && peer.exitCode() == 7;
        };
        EXPECT_TRUE(
            support::waitUntil([&] { return std::ranges::count_if(starts, answered) == 5; }));
        EXPECT_EQ(SingleInstance("peer").handOver({}), 0);
    }
}

TEST(SingleInstance, StartsAloneUnderAnUnwritableRoot)
{
    // The root would lie below a regular file, where no folder can be made.
    qputenv("KAVREL_ROOT", support::writeFile("a file", {}).toUtf8() + "/root");

    SingleInstance instance("program");
    ASSERT_TRUE(instance.isFirst());
    EXPECT_EQ(instance.handOver("request", kForever), std::nullopt);
}

TEST(SingleInstance, GivesUpARequestThatIsTooLong)
{
    const SingleInstance first("program");
    SingleInstance later("program");

    // 64 << 20 is 67108864 bytes. The call has to give up by itself, as its time limit is endless.
    EXPECT_EQ(later.handOver(QByteArray(64 << 20, 'x'), kForever), std::nullopt);
    EXPECT_FALSE(later.isFirst());
}
