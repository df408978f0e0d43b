#include "installer/services/progressmodel.h"

#include <QRegularExpression>

#include <array>
#include <optional>

namespace installer {
namespace {

/// The fields "1: x 2: y ..." of a progress record, each when it is there.
std::array<std::optional<std::int64_t>, 5> recordFields(const QString& text)
{
    std::array<std::optional<std::int64_t>, 5> fields;
    static const QRegularExpression field(QStringLiteral("(\\d): (-?\\d+)"));
    for (auto match = field.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        const int index = found.captured(1).toInt();
        if (index >= 1 && index <= 4)
            fields[std::size_t(index)] = found.captured(2).toLongLong();
    }
    return fields;
}

/// The fields after the kind that each kind of record needs.
int neededFields(std::int64_t kind)
{
    switch (kind) {
    case 0:
        return 3;
    case 1:
        return 2;
    case 2:
    case 3:
        return 1;
    default:
        return -1;
    }
}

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

void CInstallerMsi::ProgressModel::Record(const QString& text)
{
    const auto fields = recordFields(text);
    if (!fields[1])
        return;
    const int needed = neededFields(*fields[1]);
    for (int index = 2; index < 2 + needed; ++index) {
        if (!fields[std::size_t(index)])
            return;
    }
    const auto value = [&fields](int index) { return *fields[std::size_t(index)]; };
    switch (*fields[1]) {
    case 0:
        ResetProgress(std::uint64_t(std::max<std::int64_t>(value(2), 0)), value(3) == 0,
                      value(4) == 1);
        break;
    case 1:
        ActionInfo(std::uint64_t(std::max<std::int64_t>(value(2), 0)), value(3) == 1);
        break;
    case 2:
        ReportProgress(std::uint64_t(std::max<std::int64_t>(value(2), 0)));
        break;
    case 3:
        post(IWM_PROGRESS_EXTEND, std::uint64_t(std::max<std::int64_t>(value(2), 0)), false);
        break;
    default:
        break;
    }
}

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
