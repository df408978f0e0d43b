/*
 * Reads one audio track of a CD in whole sectors. openTrack must succeed first: it finds the drive
 * and the track and puts m_sector at the start, after which read advances that position and seek
 * moves it. Positions are sectors of the disc, not of the track, and endSector is exclusive.
 */
#include "tamlin/cd/cddarip.h"

#include "tamlin/base/exception.h"
#include "tamlin/parameters/parameterset.h"

#include <algorithm>

namespace tamlin {

using namespace mediagraph;

void CDDARip::openTrack(std::string_view location)
{
    close();
    const auto parsed = parseCdTrackLocation(location);
    auto drive = parsed ? openCdDrive(parsed->drive) : nullptr;
    if (!drive)
        throw OutOfResourceException("(CDDARip) Cannot open device");
    auto toc = drive->readToc();
    if (!toc)
        throw OutOfResourceException("(CDDARip) Cannot get CD TOC");

    const auto track = std::ranges::find(*toc, parsed->track, &CdTrack::number);
    if (track == toc->end())
        throw FatalException("(CDDARip) Invalid track number");
    if (track->isData || track->endSector < track->firstSector)
        throw FatalException("(CDDARip) Invalid track");

    // Members change only after every check has passed. The track is copied before its list is
    // moved away, because `track` points into that list.
    m_track = *track;
    m_sector = m_track.firstSector;
    m_toc = std::move(*toc);
    m_drive = std::move(drive);
}

void CDDARip::fillToc(ParameterSet& toc) const
{
    toc.clear();
    for (const CdTrack& track : m_toc) {
        const auto bytes = std::int32_t((track.endSector - track.firstSector) * kCdSectorSize);
        toc.addInteger(formatText("%d", track.number), bytes);
    }
}

bool CDDARip::seek(std::int32_t milliseconds)
{
    // The product is formed in 64 bits because a large millisecond value would overflow 32. At 75
    // sectors a second, 500 ms gives 37 sectors, rounded down.
    const std::int64_t target =
        m_track.firstSector + std::int64_t(milliseconds) * kCdSectorsPerSecond / 1000;
    if (target < m_track.firstSector || target >= m_track.endSector)
        return false;
    m_sector = int(target);
    return true;
}

std::optional<std::size_t> CDDARip::read(std::uint8_t* buffer)
{
    const std::size_t left = std::size_t(m_track.endSector - m_sector) * kCdSectorSize;
    if (left == 0)
        return 0;

    // `buffer` must have room for kReadSize bytes. Without an open drive this counts as a read
    // error.
    const auto bytes =
        m_drive ? m_drive->readAudio(m_sector, {buffer, std::min(left, kReadSize)}) : std::nullopt;
    const std::size_t sectors = bytes.value_or(0) / kCdSectorSize;
    // The end of the track was handled above, so less than one whole sector here means failure.
    if (sectors == 0)
        return std::nullopt;
    m_sector += int(sectors);
    return sectors * kCdSectorSize;
}

std::uint32_t CDDARip::timeOf(int sector) const
{
    return std::uint32_t(std::int64_t(sector - m_track.firstSector) * 1000 / kCdSectorsPerSecond);
}

} // namespace tamlin
