#pragma once

#include <QMutex>
#include <QWaitCondition>

#include <chrono>

/// Lets the full read of the messages run beside the quick first read and still hand its messages
/// over after it: the first read opens the turn once it has ended, however it ended, and the full
/// read waits for that before it hands anything over. Shared by the two reads, so that either may
/// outlive the other.
class CReadTurn
{
public:
    /// Callable from any thread, and more than once.
    void Open();
    bool IsOpen() const;
    /// True once the turn is open; false when `timeout` passed first.
    bool WaitOpen(std::chrono::milliseconds timeout);

private:
    mutable QMutex m_mutex;
    QWaitCondition m_opened;
    bool m_open = false;
};
