// A process may end from inside a pumping wait, as one whose display goes away does: the threads
// that watch the waits' events must not hold its exit up.

#include "peer.h"

#include <gtest/gtest.h>

TEST(ExitInsideAWait, EndsTheProcessWithItsCode)
{
    Peer peer("exit-in-wait", "3");
    EXPECT_EQ(peer.nextLine(), "exiting");
    EXPECT_EQ(peer.result(), 3) << "the process did not end";
}
