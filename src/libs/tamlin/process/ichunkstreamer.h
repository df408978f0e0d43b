#pragma once

#include <cstdint>

namespace tamlin {

/// The controls of a module that runs a process by itself. A chunk pool uses it as its clock.
class IChunkStreamer
{
public:
    enum class ClockState { Running = 1, Paused = 2, Unknown = 3 };

    struct ClockTime
    {
        std::uint32_t milliseconds = 0;
        ClockState state = ClockState::Unknown;
    };

    virtual ~IChunkStreamer() = default;

    /// Gives an IMMCU::Status. Called from any thread, also while "process.progress" is notified.
    virtual bool getStatus(int& /*status*/) { return false; }
    virtual bool start() { return true; }
    virtual bool pause() { return true; }
    /// Goes on after a pause.
    virtual void play() {}
    /// May be called from a stream thread, and when nothing runs.
    virtual void stop() {}
    virtual void seek(int /*milliseconds*/) {}
    /// True when the process has ended.
    virtual bool waitForEnd() { return false; }
    virtual ClockTime currentTime() { return {}; }
};

} // namespace tamlin
