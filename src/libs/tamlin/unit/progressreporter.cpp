#include "tamlin/unit/progressreporter.h"

#include "tamlin/base/logger.h"
#include "tamlin/immcu.h"

#include <algorithm>
#include <utility>

namespace tamlin {
namespace {

constexpr double kWhole = 100.0;
/// The step, in milliseconds, for a source whose duration is not known.
constexpr std::int64_t kBlindStep = 1000;

} // namespace

ProgressReporter::ProgressReporter(IComponent* component, ParameterSet& values)
    : ILogger("MMCU", component)
    , m_values(values)
{}

void ProgressReporter::reset(int resolution, std::uint32_t duration)
{
    forgetPosition();
    const std::lock_guard lock(m_mutex);
    m_resolution = resolution;
    m_duration = duration;
}

void ProgressReporter::forgetPosition()
{
    const std::lock_guard lock(m_mutex);
    m_position = 0;
    m_reportedPercent = 0;
}

void ProgressReporter::postBegin()
{
    log(kLogInfo, "Sending begin callback ");
    const std::lock_guard lock(m_mutex);
    post(IMMCU::STATUS_STARTING, 0);
}

void ProgressReporter::assumeStatus(int status)
{
    const std::lock_guard lock(m_mutex);
    m_knownStatus = status;
}

bool ProgressReporter::isNewStatus(int status) const
{
    const std::lock_guard lock(m_mutex);
    return status != m_knownStatus;
}

bool ProgressReporter::isNextStep(double percent) const
{
    return percent < m_reportedPercent || percent > m_reportedPercent + kWhole / m_resolution;
}

bool ProgressReporter::isWorthPublishing(std::uint32_t position) const
{
    const std::lock_guard lock(m_mutex);
    return position > m_position && m_resolution != 0
           && (m_duration == 0 || isNextStep(kWhole * position / m_duration));
}

void ProgressReporter::update(int status, std::uint32_t position, std::uint32_t crop)
{
    const std::lock_guard lock(m_mutex);
    const bool statusChanged = std::exchange(m_knownStatus, status) != status;
    double percent = 0;
    if (m_duration != 0) {
        percent = kWhole * position / (crop != 0 ? crop : m_duration);
        m_position = position;
    }

    if (m_resolution == 0)
        log(kLogWarning, "Progress callback resolution set to zero");
    if (statusChanged || (m_resolution != 0 && isNextStep(percent))) {
        m_reportedPercent = percent;
        post(status, percent);
    } else if (m_resolution != 0 && position > m_position + kBlindStep) {
        m_position = position;
        post(status, 0);
    }
}

void ProgressReporter::postEnd(bool complete)
{
    const std::lock_guard lock(m_mutex);
    m_knownStatus = IMMCU::STATUS_STOPPED;
    if (complete)
        post(IMMCU::STATUS_COMPLETE, kWhole);
    else
        post(IMMCU::STATUS_STOPPED, m_reportedPercent);
}

void ProgressReporter::post(int status, double percent)
{
    percent = std::min(percent, kWhole);
    m_values.setInteger(KEY::status, status);
    m_values.setDouble(KEY::percentage, percent);

    ParameterMap values;
    values.emplace(u"status", ParameterElement(status));
    values.emplace(u"percentage", ParameterElement(percent));
    values.emplace(u"position", ParameterElement(m_position));
    Logger::instance().postCallback(component(), IMMCU::CALLBACK_TYPE_PROGRESS, 0,
                                    u"process.progress", std::move(values));
}

} // namespace tamlin
