// The desk stand: each press of the phone into it posts the Synchronise command.

#include "recorder.h"

#include "quenlo2/triggers/deskstandeventtrigger.h"

#include "support/phone/virtualphone.h"
#include "support/wait.h"

#include <gtest/gtest.h>

using namespace quenlo2;

namespace {

constexpr std::uint32_t kCommandMessage = 0x0111;
constexpr std::uint32_t kSynchroniseCommand = 20534;

} // namespace

TEST(DeskStand, EachPressPostsTheSynchroniseCommand)
{
    const support::VirtualPhone phone;
    MessageRecorder dialog;
    CDeskStandEventTrigger trigger(dialog.handle(), kCommandMessage);
    trigger.SetParams(kSynchroniseCommand, 0);
    EXPECT_EQ(trigger.Start(), 0);
    // The repeated Start reports 1 and must not listen a second time, or the two presses below
    // would post more than two messages.
    EXPECT_EQ(trigger.Start(), 1) << "started once";
    phone.run(QStringLiteral("dock"));
    phone.run(QStringLiteral("dock"));
    ASSERT_TRUE(support::waitUntil([&] { return dialog.messagesOf(kCommandMessage).size() == 2; }));
    for (const MessageRecorder::Message& message : dialog.messagesOf(kCommandMessage)) {
        EXPECT_EQ(message.message, kCommandMessage);
        EXPECT_EQ(message.wParam, kSynchroniseCommand);
    }
    EXPECT_EQ(trigger.Stop(), 0);
    // Pressed while no trigger runs. If the stopped one still reacted, the total at the end would
    // be four instead of three.
    phone.run(QStringLiteral("dock"));
    CDeskStandEventTrigger second(dialog.handle(), kCommandMessage);
    ASSERT_EQ(second.Start(), 0);
    phone.run(QStringLiteral("dock"));
    // Waits for at least three, not exactly three, so that a surplus message does not turn into a
    // timeout; the pending events are then handled before the exact count is checked.
    ASSERT_TRUE(support::waitUntil([&] { return dialog.messagesOf(kCommandMessage).size() >= 3; }));
    support::processPendingEvents();
    EXPECT_EQ(dialog.messagesOf(kCommandMessage).size(), 3u) << "a stopped trigger fires no more";
    EXPECT_EQ(dialog.messagesOf(kCommandMessage).back().wParam, 0u)
        << "the second has no parameters set";
    // Stopping a trigger that is already stopped succeeds again.
    EXPECT_EQ(trigger.Stop(), 0);
}
