#pragma once

#include "tamlin/base/ilogger.h"

#include <mutex>

namespace tamlin {

/// Decides which changes of a run's position and status are worth a progress callback, and posts
/// them. Safe from any thread.
class ProgressReporter : public ILogger
{
public:
    explicit ProgressReporter(IComponent* component);

    /// `resolution` is the number of steps that 100 % are reported in; `duration` may be 0.
    void reset(int resolution, std::uint32_t duration);
    /// After a seek.
    void forgetPosition();

    void postBegin();
    /// Takes a status as known to the client, without a callback.
    void assumeStatus(int status);
    bool isNewStatus(int status) const;
    /// Whether a pump has come far enough to publish its position.
    bool isWorthPublishing(std::uint32_t position) const;
    /// With a `crop`, that is the position of 100 %.
    void update(int status, std::uint32_t position, std::uint32_t crop);
    void postEnd(bool complete);

private:
    bool isNextStep(double percent) const;
    void post(int status, double percent);

    mutable std::mutex m_mutex;
    int m_resolution = 0;
    std::uint32_t m_duration = 0;
    std::uint32_t m_position = 0;
    double m_reportedPercent = 0;
    int m_knownStatus = 0;
};

} // namespace tamlin
