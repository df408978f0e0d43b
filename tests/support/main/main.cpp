/*
 * Sets up a test program and runs its tests: the surroundings, then an X server where
 * TESTS_NEED_X11 is defined, then the QApplication. Between tests, a listener drops leftover modal
 * answers and starts the surroundings afresh.
 */
#include "support/modal.h"
#include "support/permissions.h"
#include "support/surroundings.h"
#include "support/xserver.h"

#include <QApplication>

#include <gmock/gmock.h>

namespace {

/// CTest gives each test a process; this keeps tests apart when a whole program is run by hand.
class FreshRootForEachTest : public testing::EmptyTestEventListener
{
    void OnTestEnd(const testing::TestInfo&) override
    {
        support::dropWaitingAnswers();
        m_used = true;
    }

    void OnTestStart(const testing::TestInfo&) override
    {
        if (m_used)
            support::Surroundings::startAfresh();
    }

    bool m_used = false;
};

} // namespace

int main(int argc, char** argv)
{
    support::giveUpPermissionOverridesIfAsked();
    testing::InitGoogleMock(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();

    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const support::Surroundings surroundings;
#ifdef TESTS_NEED_X11
    const support::XServer server;
    // This has to come before the QApplication, which connects to its display while it is being
    // constructed.
    server.useForThisProcess();
#endif
    QApplication application(argc, argv);
    support::prepareApplication();

    testing::UnitTest::GetInstance()->listeners().Append(new FreshRootForEachTest);
    return RUN_ALL_TESTS();
}
