/*
 * Checks that waitPumping blocks its caller on an Event while timers, posted messages and calls
 * from other threads still run on that thread. Recorder stores each message together with its
 * `waiting` flag, which waitNoting holds true just while the wait runs, so a test can tell what
 * arrived inside the wait from what arrived after it. A Deferral picks posted messages to hold
 * back until its wait returns. The tests that use one therefore go on after the wait until the
 * held messages have come, and then compare order and flags.
 */
#include "platform/threads/pumpingwait.h"
#include "platform/messages/messageevent.h"
#include "platform/messages/messagereceiver.h"
#include "platform/messages/windowmessages.h"
#include "platform/threads/callonthread.h"

#include "support/wait.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include <thread>

using namespace platform;
using namespace std::chrono_literals;

namespace {

// The deferrals below pick this message, or one like it, to be held back; kAnswer is picked by
// none of them and passes through every wait.
constexpr std::uint32_t kDeviceEvent = 0x2404;
constexpr std::uint32_t kAnswer = 0x401;

/// Notes the messages it gets, and whether a pumping wait was running then.
class Recorder : public QObject
{
public:
    struct Seen
    {
        std::uint32_t message;
        std::uint64_t wParam;
        bool duringWait;
    };

    bool event(QEvent* event) override
    {
        // Anything but a message goes to QObject, which handles the object's queued calls and
        // timers.
        if (event->type() != MessageEvent::eventType())
            return QObject::event(event);
        const auto& message = *static_cast<MessageEvent*>(event);
        seen.push_back({message.message(), message.wParam(), waiting});
        return true;
    }

    // Set by waitNoting alone. An inner wait that calls waitPumping directly leaves it true, so it
    // tells whether the outer wait is still running.
    bool waiting = false;
    std::vector<Seen> seen;
};

/// Waits pumping for `event`, noting meanwhile in `recorder` that the wait runs.
bool waitNoting(Recorder& recorder, Event& event, Timeout timeout, const Deferral& deferral = {})
{
    recorder.waiting = true;
    const bool set = waitPumping(event, timeout, {}, deferral);
    recorder.waiting = false;
    return set;
}

} // namespace

TEST(WaitPumping, EndsOnTheEventTheTimeOrStop)
{
    Event event(Reset::Automatic);
    // The event may be set before the wait begins or during it; both must end the wait with true.
    std::thread setter([&] { event.set(); });
    EXPECT_TRUE(waitPumping(event, support::kPatience));
    setter.join();
    EXPECT_FALSE(event.isSet()) << "an automatic event is taken";

    EXPECT_FALSE(waitPumping(event, 10ms));

    std::stop_source stop;
    // The timer can fire only if the wait pumps, so the stop request comes from inside the wait
    // that it ends.
    QTimer::singleShot(0, [&] { stop.request_stop(); });
    EXPECT_FALSE(waitPumping(event, support::kPatience, stop.get_token()));

    // Stop is still requested here and the time is zero, yet the event wins and the result is
    // true.
    event.set();
    EXPECT_TRUE(waitPumping(event, 0ms, stop.get_token())) << "set counts before stop";
}

TEST(WaitPumping, DeliversTimersAndPostedMessagesInside)
{
    Recorder recorder;
    const MessageReceiver receiver(&recorder, QStringLiteral("Message"));
    Event done;

    // The third tick sets the event, so the wait ends in time only if it delivers timers again and
    // again, not just once.
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (++ticks == 3)
            done.set();
    });
    timer.start(1);
    // Posted before the wait starts, so the message is still pending then and must be delivered
    // inside it.
    ASSERT_TRUE(postMessage(receiver.handle(), kAnswer, 7));

    EXPECT_TRUE(waitNoting(recorder, done, support::kPatience));
    ASSERT_EQ(recorder.seen.size(), 1u);
    EXPECT_TRUE(recorder.seen[0].duringWait);
}

TEST(WaitPumping, HoldsBackWhatItsDeferralPicksUntilItReturns)
{
    Recorder recorder;
    const MessageReceiver receiver(&recorder, QStringLiteral("Message"));
    Event done;

    // Posted from another thread, in this order, while the wait runs.
    std::thread poster([&] {
        const std::pair<std::uint32_t, std::uint64_t> posts[] = {
            {kDeviceEvent, 1}, {kAnswer, 2}, {kDeviceEvent, 5}, {kDeviceEvent, 3}, {kAnswer, 4}};
        for (const auto& [message, wParam] : posts)
            postMessage(receiver.handle(), message, wParam);
        // Its sender is blocked, so a send is never held back.
        sendMessage(receiver.handle(), kDeviceEvent, 9);
        // Runs on the recorder's thread after the send has returned, so the wait does not end
        // before the messages that belong inside it have arrived.
        callOnThread(&recorder, [&] { done.set(); });
    });
    // The deferral sees the whole message, not just its number: 1 and 3 are held, while 5 passes
    // although it is the same kind of message.
    const Deferral deviceEventsButTheFifth = [](const MessageEvent& message) {
        return message.message() == kDeviceEvent && message.wParam() != 5;
    };
    EXPECT_TRUE(waitNoting(recorder, done, support::kPatience, deviceEventsButTheFifth));
    poster.join();
    // The held messages arrive after waitNoting has cleared the flag. All six must be there before
    // the loop below indexes them.
    ASSERT_TRUE(support::waitUntil([&] { return recorder.seen.size() == 6; }));

    // 2, 5 and 4 pass in the order of posting, then the sent 9. The held 1 and 3 follow after the
    // wait, in their own order.
    const std::vector<std::pair<std::uint64_t, bool>> expected = {
        {2, true}, {5, true}, {4, true}, {9, true}, {1, false}, {3, false}};
    for (std::size_t index = 0; index < expected.size(); ++index) {
        EXPECT_EQ(recorder.seen[index].wParam, expected[index].first) << index;
        EXPECT_EQ(recorder.seen[index].duringWait, expected[index].second) << index;
    }
}

TEST(WaitPumping, AnInnerWaitKeepsWhatTheOuterOneHoldsBack)
{
    Recorder recorder;
    const MessageReceiver receiver(&recorder, QStringLiteral("Message"));
    Event outerDone;
    Event innerDone;
    bool innerEnded = false;

    // The callback runs inside the outer wait, which makes the wait within it a nested one.
    QTimer::singleShot(0, [&] {
        postMessage(receiver.handle(), kDeviceEvent, 1);
        postMessage(receiver.handle(), kAnswer, 2);
        QTimer::singleShot(0, [&] { innerDone.set(); });
        // This wait has no deferral of its own, yet message 1 must stay held, since the outer
        // wait's deferral still applies.
        EXPECT_TRUE(waitPumping(innerDone, support::kPatience));
        innerEnded = true;
        // Set only from a later timer, so the outer wait goes on pumping after the inner one has
        // returned and would deliver message 1 then if it had been let go too early.
        QTimer::singleShot(0, [&] { outerDone.set(); });
    });
    const Deferral deviceEvents = [](const MessageEvent& message) {
        return message.message() == kDeviceEvent;
    };
    EXPECT_TRUE(waitNoting(recorder, outerDone, support::kPatience, deviceEvents));
    EXPECT_TRUE(innerEnded);
    ASSERT_TRUE(support::waitUntil([&] { return recorder.seen.size() == 2; }));
    EXPECT_EQ(recorder.seen[0].wParam, 2u);
    EXPECT_EQ(recorder.seen[1].wParam, 1u);
    EXPECT_FALSE(recorder.seen[1].duringWait);
}

TEST(WaitPumping, NestedWaitsThatPickDifferentMessagesDeliverEachOnceWhenItsWaitEnds)
{
    constexpr std::uint32_t kOuterPick = kDeviceEvent;
    constexpr std::uint32_t kInnerPick = 0x2405;
    Recorder recorder;
    const MessageReceiver receiver(&recorder, QStringLiteral("Message"));
    Event outerDone;
    Event innerDone;
    // Picks 2 and 5. Together with the outer deferral, which picks 1 and 4, it leaves only 3 to be
    // delivered while the inner wait runs.
    const Deferral innerPicks = [](const MessageEvent& message) {
        return message.message() == kInnerPick;
    };
    QTimer::singleShot(0, [&] {
        const std::pair<std::uint32_t, std::uint64_t> posts[] = {
            {kOuterPick, 1}, {kInnerPick, 2}, {kAnswer, 3}, {kOuterPick, 4}, {kInnerPick, 5}};
        for (const auto& [message, wParam] : posts)
            postMessage(receiver.handle(), message, wParam);
        QTimer::singleShot(0, [&] { callOnThread(&recorder, [&] { innerDone.set(); }); });
        EXPECT_TRUE(waitPumping(innerDone, support::kPatience, {}, innerPicks));
        // Posted once the inner wait has released 2 and 5, so it must come after them, but still
        // ahead of 1 and 4, which the outer wait holds.
        postMessage(receiver.handle(), kAnswer, 6);
        QTimer::singleShot(0, [&] { outerDone.set(); });
    });
    const Deferral outerPicks = [](const MessageEvent& message) {
        return message.message() == kOuterPick;
    };
    EXPECT_TRUE(waitNoting(recorder, outerDone, support::kPatience, outerPicks));
    // At least six rather than exactly six: a message delivered twice must reach the comparison of
    // the order below instead of making this wait run out.
    ASSERT_TRUE(support::waitUntil([&] { return recorder.seen.size() >= 6; }));
    QCoreApplication::processEvents(); // where a message came twice

    std::vector<std::uint64_t> order;
    for (const auto& seen : recorder.seen)
        order.push_back(seen.wParam);
    EXPECT_EQ(order, (std::vector<std::uint64_t>{3, 2, 5, 6, 1, 4}))
        << "the inner wait's picks after it, the outer's after the outer, each once";
    // Places 4 and 5 are messages 1 and 4, the outer wait's picks, which may come only after that
    // wait has returned.
    EXPECT_FALSE(recorder.seen[4].duringWait);
    EXPECT_FALSE(recorder.seen[5].duringWait);
}
