#pragma once

#include "tessaly/conversion/conversiondata.h"
#include "tessaly/conversion/formatoption.h"

#include <QSize>

/// A video clip, the formats that the engine offers for it and the one chosen.
class CMEE_ConversionData_Video : public TConversionData<CMEE_ConversionData_Video>
{
public:
    int kind() const override { return Video; }

    int effectiveFormat() const { return useOriginal ? originalFormat : format; }
    /// The output's pixel size; invalid when it cannot be known.
    QSize effectiveSize() const;
    const VideoFormatOption* selectedOption() const;

    /// A video format code; 0 is 3GP.
    int format = 0;
    /// An index into the selected option's resolutions.
    int resolutionIndex = 0;
    /// An index into the selected option's video bitrates.
    int qualityIndex = 0;
    int originalFormat = -1;
    QSize originalSize{-1, -1};
    QList<VideoFormatOption> formatOptions;
};
