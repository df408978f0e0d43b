#include "installer/services/progressmodel.h"

namespace installer {
namespace {

/// Where each later phase of a second script phase starts, and where its moves stop.
double bandStart(int resets)
{
    switch (resets) {
    case 1:
        return 0.2;
    case 2:
        return 0.55;
    case 3:
        return 0.6;
    case 4:
        return 0.95;
    default:
        return 0;
    }
}

} // namespace

void CInstallerMsi::ProgressModel::Reset()
{
    range = position = step = total = 0;
    forward = true;
    resets = -1;
    inScript = bands = afterScript = rollback = actionData = false;
}

double CInstallerMsi::ProgressModel::bandLimit() const
{
    switch (resets) {
    case 1:
        return 0.55;
    case 2:
        return 0.6;
    case 3:
        return 0.95;
    default:
        return 1.0;
    }
}

void CInstallerMsi::ProgressModel::advance(std::uint64_t to)
{
    position = to;
    post(IWM_PROGRESS_ADVANCE, position, forward);
}

void CInstallerMsi::ProgressModel::ResetProgress(std::uint64_t newTotal, bool newForward,
                                                 bool newInScript)
{
    if (cancelRequested && cancelRequested() && !newForward) {
        total = newTotal;
        rollback = true;
        range = position;
    } else if (newInScript) {
        if (!inScript) {
            position = 0;
            range = total = newTotal * 10;
            post(IWM_PROGRESS_START, range, true);
        } else {
            bands = true;
            total = newTotal * 10;
            forward = newForward;
            advance(range / 10);
        }
        resets = 0;
    } else {
        ++resets;
        forward = newForward;
        if (inScript) {
            advance(range / 10 * (bands ? 2 : 1));
            afterScript = true;
        } else if (afterScript) {
            afterScript = false;
            if (!bands) {
                position = std::uint64_t(double(range) * 0.95);
            } else {
                afterScript = true;
                position = std::uint64_t(double(range) * bandStart(resets));
            }
        }
        total = newTotal;
    }
    forward = newForward;
    inScript = newInScript;
}

void CInstallerMsi::ProgressModel::ActionInfo(std::uint64_t ticks, bool useActionData)
{
    actionData = useActionData;
    const double share = total ? double(ticks) / double(total) : 0;
    double factor = 0.35;
    if (!afterScript)
        factor = 0.05;
    else if (!bands)
        factor = 0.85;
    else if (resets == 2 || resets == 4)
        factor = 0.05;
    step = std::uint64_t(share * double(range) * factor);
}

void CInstallerMsi::ProgressModel::ActionStart()
{
    if (!actionData || range == 0)
        return;
    const std::int64_t next =
        forward ? std::int64_t(position + step) : std::int64_t(position) - std::int64_t(step);
    if (bands && double(next) > double(range) * bandLimit())
        return;
    if (next < 0 || std::uint64_t(next) > range)
        return;
    advance(std::uint64_t(next));
}

void CInstallerMsi::ProgressModel::ReportProgress(std::uint64_t ticks)
{
    if (ticks == 0 || range == 0)
        return;
    if (inScript) {
        advance(forward ? position + ticks : (position > ticks ? position - ticks : 0));
        return;
    }
    const double share = total ? double(ticks) / double(total) : 0;
    std::uint64_t delta = 0;
    if (rollback) {
        delta = std::uint64_t(share * double(range));
    } else if (!afterScript) {
        delta = std::uint64_t(share * double(range) * 0.05);
    } else if (!bands) {
        delta = std::uint64_t(share * double(range) * 0.85);
    } else {
        if (ticks > total)
            return;
        delta = std::uint64_t(share * double(range) * ((resets == 2 || resets == 4) ? 0.05 : 0.35));
        if (position + delta <= position || position + delta > range
            || double(position + delta) > double(range) * bandLimit())
            return;
    }
    advance(forward ? position + delta : (position > delta ? position - delta : 0));
}

} // namespace installer
