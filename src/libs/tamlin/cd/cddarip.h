#pragma once

#include "mediagraph/cdrom.h"

namespace tamlin {

class ParameterSet;

/// Reads the samples of one audio track of a CD: 44100 Hz, stereo, 16 bits.
class CDDARip
{
public:
    static constexpr int kChannels = 2;
    static constexpr int kSamplerate = 44100;
    static constexpr int kBitsPerSample = 16;
    static constexpr int kBlockAlign = 4;
    static constexpr int kBytesPerSecond = kSamplerate * kBlockAlign;
    /// The most that one read gives.
    static constexpr std::size_t kReadSize = 26 * mediagraph::kCdSectorSize;

    /// `location` is of the form "/dev/sr0/Track05.cda". Throws when the track cannot be read.
    void openTrack(std::string_view location);
    void close() { m_drive.reset(); }

    /// In milliseconds.
    std::uint32_t length() const { return timeOf(m_track.endSector); }
    std::uint32_t position() const { return timeOf(m_sector); }

    /// Lists the length in bytes of every track, data tracks too, by its number.
    void fillToc(ParameterSet& toc) const;

    /// False, and nothing changes, for a position outside the track.
    bool seek(std::int32_t milliseconds);

    /// The bytes read, which are 0 at the end; nothing on a read error.
    std::optional<std::size_t> read(std::uint8_t* buffer);

private:
    std::uint32_t timeOf(int sector) const;

    std::unique_ptr<mediagraph::ICdDrive> m_drive;
    std::vector<mediagraph::CdTrack> m_toc;
    mediagraph::CdTrack m_track;
    int m_sector = 0;
};

} // namespace tamlin
