#pragma once

#include "installer/services/installermsi.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace installer {

/// Maps the phases of the layer's progress onto one bar whose range is ten times the script
/// phase's ticks. `post` sends IWM_PROGRESS_START and IWM_PROGRESS_ADVANCE.
struct CInstallerMsi::ProgressModel
{
    std::function<void(std::uint32_t message, std::uint64_t value, bool forward)> post;
    std::function<bool()> cancelRequested;

    std::uint64_t range = 0;
    std::uint64_t position = 0;
    std::uint64_t step = 0;
    std::uint64_t total = 0;
    bool forward = true;
    int resets = -1;
    bool inScript = false;
    bool bands = false;
    bool afterScript = false;
    bool rollback = false;
    bool actionData = false;

    /// Applies one progress record of the layer, "1: kind 2: a 3: b 4: c ". A record that lacks
    /// a field that its kind needs changes nothing.
    void Record(const QString& text);
    void Reset();
    void ResetProgress(std::uint64_t newTotal, bool newForward, bool newInScript);
    void ActionInfo(std::uint64_t ticks, bool useActionData);
    void ActionStart();
    void ReportProgress(std::uint64_t ticks);

private:
    double bandLimit() const;
    void advance(std::uint64_t to);
};

} // namespace installer
