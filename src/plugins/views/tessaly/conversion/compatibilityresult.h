#pragma once

/// How an item compares with what common phones show. A state that was never judged counts as
/// compatible.
struct CompatibilityResult
{
    static constexpr int kNotJudged = -1;

    /// -1 not judged, 0 not widely supported, 1 widely supported.
    int formatState = kNotJudged;
    int resolutionState = kNotJudged;

    bool isFormatCompatible() const { return formatState != 0; }
    bool isResolutionCompatible() const { return resolutionState != 0; }
    bool isCompatible() const { return isFormatCompatible() && isResolutionCompatible(); }
    void setFormatCompatible(bool compatible) { formatState = compatible ? 1 : 0; }
    void setResolutionCompatible(bool compatible) { resolutionState = compatible ? 1 : 0; }
};
