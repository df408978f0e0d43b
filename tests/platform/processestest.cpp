// A process is told from a later one that the system gives its id by when it started.

#include "platform/processes.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(Processes, AProcessStartsOnceAndHasNoStartOnceItEnded)
{
    const qint64 self = QCoreApplication::applicationPid();
    const std::optional<qint64> started = platform::processStartTime(self);
    ASSERT_TRUE(started);
    EXPECT_EQ(platform::processStartTime(self), started);

    int ended[2] = {};
    ASSERT_EQ(::pipe(ended), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        char stop = 0;
        ::close(ended[1]);
        ::_exit(::read(ended[0], &stop, 1) < 0 ? 1 : 0);
    }
    ::close(ended[0]);
    const std::optional<qint64> childStarted = platform::processStartTime(child);
    ASSERT_TRUE(childStarted);
    EXPECT_GE(*childStarted, *started);
    EXPECT_TRUE(platform::isProcessRunning(child));

    // Ended and not reaped yet, then reaped.
    ::close(ended[1]);
    siginfo_t info{};
    ASSERT_EQ(::waitid(P_PID, id_t(child), &info, WEXITED | WNOWAIT), 0);
    EXPECT_FALSE(platform::processStartTime(child));
    EXPECT_FALSE(platform::isProcessRunning(child));
    ::waitpid(child, nullptr, 0);
    EXPECT_FALSE(platform::processStartTime(child));
    EXPECT_FALSE(platform::processStartTime(0));
}

} // namespace
