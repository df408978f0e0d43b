#include "sync/synch/settings/heldfiles.h"

#include "support/wait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

using namespace std::chrono_literals;

namespace {

using synch::CHeldFiles;

const QString kProfile = u"/profiles/task.qsf"_qs;

/// So long that an opener that waited for it would time the test out.
CHeldFiles::Clock::time_point farOff()
{
    return CHeldFiles::Clock::now() + 24h;
}

// A run refused by a look of its process, which has the file for a moment, tries again once the
// look lets go: whether that is while the run waits, or between the refusal and the run's giving
// up of its hold.
TEST(HeldFiles, ARefusedOpenerTriesAgainOnceAnotherOpenerOfItsProcessLetsGo)
{
    for (const bool beforeTheWait : {true, false}) {
        SCOPED_TRACE(beforeTheWait ? "let go before the wait" : "let go during the wait");
        CHeldFiles files;
        files.hold(kProfile);
        const CHeldFiles::Releases seen = files.hold(kProfile);
        std::thread look([&] {
            if (!beforeTheWait)
                std::this_thread::sleep_for(50ms);
            files.release(kProfile);
        });
        if (beforeTheWait)
            look.join();
        EXPECT_TRUE(files.waitAfterRefusal(kProfile, seen, farOff()));
        if (look.joinable())
            look.join();
    }
}

// The holder that refused them is another process's: each refused opener of this one gives up
// at once, the one that waits while another still tries among them.
TEST(HeldFiles, OpenersRefusedByAnotherProcessGiveUpAtOnce)
{
    CHeldFiles files;
    const CHeldFiles::Releases first = files.hold(kProfile);
    const CHeldFiles::Releases second = files.hold(kProfile);
    auto waiting = std::async(std::launch::async,
                              [&] { return files.waitAfterRefusal(kProfile, first, farOff()); });
    EXPECT_FALSE(files.waitAfterRefusal(kProfile, second, farOff()));
    ASSERT_EQ(waiting.wait_for(support::kPatience), std::future_status::ready);
    EXPECT_FALSE(waiting.get());
}

TEST(HeldFiles, ARefusedOpenerGivesUpAtItsDeadlineWhileAnotherOpenerStillHoldsTheFile)
{
    CHeldFiles files;
    files.hold(kProfile);
    const CHeldFiles::Releases seen = files.hold(kProfile);
    EXPECT_FALSE(files.waitAfterRefusal(kProfile, seen, CHeldFiles::Clock::now() + 20ms));
    // The one that gave up holds nothing: the holder's release is the one that the next waits for.
    const CHeldFiles::Releases next = files.hold(kProfile);
    files.release(kProfile);
    EXPECT_TRUE(files.waitAfterRefusal(kProfile, next, farOff()));
}

} // namespace
