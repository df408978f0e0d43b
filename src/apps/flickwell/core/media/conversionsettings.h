#pragma once

#include "flickwell/core/base/quality.h"
#include "flickwell/core/phone/confserver.h"

#include <QSize>

namespace flickwell {

/// Whom a video is converted for.
struct ConversionTarget
{
    int quality = QualityMedium;
    Kavrel_API::Phone_VideoCapabilities capabilities;
    /// Of the selected phone; 0 without one.
    std::uint32_t deviceType = 0;
    std::uint32_t deviceTypeDetail = 0;
};

/// 0 for what a file does not have.
struct SourceInfo
{
    QSize size{0, 0};
    int frameRate = 0;
    int sampleRate = 0;
    int channels = 0;
};

struct ConversionSettings
{
    QSize size;
    int frameRate = 0;
    int videoBitrate = 0; ///< In bit/s.
    int audioBitrate = 0; ///< In bit/s.
    int sampleRate = 0;
    int channels = 0;
};

/// Applies the user's preset of the quality level, then the phone's limits.
ConversionSettings chooseConversionSettings(const SourceInfo& source,
                                            const ConversionTarget& target);

} // namespace flickwell
