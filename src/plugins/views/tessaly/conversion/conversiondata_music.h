#pragma once

#include "tessaly/conversion/conversiondata.h"
#include "tessaly/conversion/formatoption.h"

/// A music track, the formats that the engine offers for it and the one chosen.
class CMEE_ConversionData_Music : public TConversionData<CMEE_ConversionData_Music>
{
public:
    int kind() const override { return Music; }
    /// Only when the engine offers a format.
    bool isConvertible() const override { return !formatOptions.isEmpty(); }

    int effectiveFormat() const { return useOriginal ? originalFormat : format; }
    /// The last offered format of the chosen code; null when there is none.
    const AudioFormatOption* selectedOption() const;

    /// An audio format code.
    int format = -1;
    /// An index into the selected option's bitrates.
    int qualityIndex = 0;
    int originalFormat = -1;
    QList<AudioFormatOption> formatOptions;
};
