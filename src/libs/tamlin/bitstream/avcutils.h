#pragma once

#include "tamlin/bitstream/bytes.h"

#include <optional>

namespace tamlin {

/// Converts H.264 between the start-code form of a stream and the length-prefixed form of an MP4
/// track, whose decoder configuration it holds. Reading a cut record throws MalformedData.
class CAVCUtils
{
public:
    enum class Profile { Other, Baseline, Main, Extended };

    struct VideoInfo
    {
        int width = 0; ///< in whole macroblocks
        int height = 0;
        Profile profile = Profile::Other;
    };

    struct StartCode
    {
        std::size_t begin;
        std::size_t end;
    };

    struct Sample
    {
        Bytes bytes;
        Bytes record; ///< empty unless the access unit brought a parameter set for it
    };

    /// Takes over a decoder configuration record.
    void parseConfig(ByteView record);
    /// Takes over the record and reads its first sequence parameter set.
    VideoInfo videoInfo(ByteView record);

    static std::optional<StartCode> findStartCode(ByteView bytes);

    /// The first parameter set of each kind goes into the record; one that differs from it stays
    /// in the sample. Nothing when a unit is too long for its length field, or there are too many.
    std::optional<Sample> toLengthPrefixed(ByteView accessUnit);

    /// Empty when a unit reaches beyond the sample.
    Bytes toStartCodes(ByteView sample, bool withParameterSets) const;

private:
    VideoInfo parseSequenceParameterSet() const;
    bool keepInRecord(ByteView unit);
    Bytes buildRecord() const;

    std::size_t m_lengthSize = 2;
    std::vector<Bytes> m_sequenceSets;
    std::vector<Bytes> m_pictureSets;
    bool m_setsInSamples = false;
};

} // namespace tamlin
