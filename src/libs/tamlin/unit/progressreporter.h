#pragma once

#include "tamlin/base/ilogger.h"
#include "tamlin/parameters/parameterset.h"

#include <mutex>

namespace tamlin {

/// Decides which changes of a run's position and status are worth a progress callback, and posts
/// them. The status and percentage of each are written to the progress set as they are posted, so
/// that the set follows the run in order. Safe from any thread.
class ProgressReporter : public ILogger
{
public:
    /// `values` is "process.progress", whose position the run's producers write.
    ProgressReporter(IComponent* component, ParameterSet& values);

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

    ParameterSet& m_values;
    mutable std::mutex m_mutex;
    int m_resolution = 0;
    std::uint32_t m_duration = 0;
    std::uint32_t m_position = 0;
    double m_reportedPercent = 0;
    int m_knownStatus = 0;
};

} // namespace tamlin
