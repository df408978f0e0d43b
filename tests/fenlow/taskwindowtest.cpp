// The task window of FF.Control: what the host object hears of it, where the end messages go,
// and that the profile is stamped whether or not a parent window follows the task.

#include "fenlowfixture.h"

#include "synccontrol/task/fakeconnection.h"

#include "support/files.h"
#include "support/wait.h"

#include "platform/componentfactory.h"

#include <gtest/gtest.h>

using namespace fenlowtest;

namespace {

using synccontroltest::FakeConnection;

platform::ComponentPtr<ITaskControl> createControl()
{
    return platform::createComponent(u"Kavrel.Quenlo.FF.Control"_qs).as<ITaskControl>();
}

TEST_F(FenlowTest, TheHostLearnsTheTaskWindowAndIsLetGoBeforeTheTearDown)
{
    writeTestFile(pcFile(u"a.txt"_qs), "a");
    writeProfile();
    platform::ComponentPtr<FakeConnection> host(new FakeConnection);
    support::TaskParentWindow parent;
    auto control = createControl();
    ASSERT_TRUE(control);

    EXPECT_EQ(control->BeginTask(parent.handle(), m_profile, 7, 0, m_sink.get(), host.get()), 0);
    const std::int32_t window = host->controlWindow;
    EXPECT_GT(window, 0);
    EXPECT_NE(window, parent.handle());
    ASSERT_TRUE(support::waitUntil([&] { return parent.closedDown(); }, std::chrono::minutes(2)));
    support::processPendingEvents();

    // The object lets go of the host before its window goes: the host never hears 0.
    control = {};
    EXPECT_EQ(host->controlWindow, window);
    EXPECT_EQ(host->foreignCalls.load(), 0);
    ASSERT_EQ(parent.messages.size(), 2u);
    EXPECT_EQ(parent.messages[0].number, kTaskFinishedMessage);
    EXPECT_EQ(parent.messages[1].number, kTaskCloseDownMessage);
    EXPECT_EQ(parent.messages[0].lParam, 0);
    EXPECT_EQ(support::readFile(phoneFile(u"a.txt"_qs)), "a");
}

TEST_F(FenlowTest, WithoutAParentWindowTheRunStillHappensAndTheProfileIsStamped)
{
    writeTestFile(pcFile(u"a.txt"_qs), "a");
    writeProfile();
    ASSERT_TRUE(lastSynchronised().isEmpty());
    auto control = createControl();
    ASSERT_TRUE(control);

    EXPECT_EQ(control->BeginTask(0, m_profile, 7, 0, m_sink.get(), nullptr), 0);
    // Nobody is told of the end: the run's last progress call, then the stamp on this thread.
    ASSERT_TRUE(support::waitUntil([&] { return m_sink->count(u"SetStageComplete(8)"_qs) == 1; },
                                   std::chrono::minutes(2)));
    EXPECT_TRUE(support::waitUntil([&] { return !lastSynchronised().isEmpty(); },
                                   std::chrono::seconds(30)));
    EXPECT_EQ(support::readFile(phoneFile(u"a.txt"_qs)), "a");
    control = {};
}

} // namespace
