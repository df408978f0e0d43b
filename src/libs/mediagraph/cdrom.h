#pragma once

#include "platform/export.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace mediagraph {

constexpr std::size_t kCdSectorSize = 2352;
constexpr int kCdSectorsPerSecond = 75;

struct CdTrack
{
    int number = 0;
    bool isData = false;
    int firstSector = 0;
    int endSector = 0; ///< The first sector after the track.
};

/// An open CD drive.
class KAVREL_EXPORT ICdDrive
{
public:
    virtual ~ICdDrive() = default;

    /// Nothing when there is no readable disc.
    virtual std::optional<std::vector<CdTrack>> readToc() = 0;

    /// Fills `buffer`, a whole number of sectors, with audio. Gives the number of bytes read, or
    /// nothing on a read error.
    virtual std::optional<std::size_t> readAudio(int firstSector,
                                                 std::span<std::uint8_t> buffer) = 0;
};

/// The drives' paths, such as "/dev/sr0", in order.
KAVREL_EXPORT std::vector<std::string> listCdDrives();

struct CdTrackLocation
{
    std::string drive;
    int track = 0; ///< 0 when the location does not have two digits there.
};

/// A track is named like a file in its drive: "/dev/sr0/Track05.cda". Nothing for other locations.
KAVREL_EXPORT std::optional<CdTrackLocation> parseCdTrackLocation(std::string_view location);

/// Null when `path` is not a drive or cannot be opened.
KAVREL_EXPORT std::unique_ptr<ICdDrive> openCdDrive(const std::string& path);

/// Makes a disc image appear as the drive `path`, in this process and for as long as it lives.
class KAVREL_EXPORT VirtualCdDrive
{
public:
    using Opener = std::function<std::unique_ptr<ICdDrive>()>;

    VirtualCdDrive(std::string path, Opener open);
    VirtualCdDrive(const VirtualCdDrive&) = delete;
    VirtualCdDrive& operator=(const VirtualCdDrive&) = delete;
    ~VirtualCdDrive();

private:
    std::string m_path;
};

} // namespace mediagraph
