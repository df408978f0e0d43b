#include "mediagraph/cdrom.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <map>
#include <mutex>

#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace mediagraph {
namespace {

class SystemCdDrive : public ICdDrive
{
public:
    explicit SystemCdDrive(int descriptor)
        : m_descriptor(descriptor)
    {}
    ~SystemCdDrive() override { ::close(m_descriptor); }

    std::optional<std::vector<CdTrack>> readToc() override
    {
        cdrom_tochdr header = {};
        if (::ioctl(m_descriptor, CDROMREADTOCHDR, &header) != 0)
            return std::nullopt;

        std::vector<CdTrack> tracks;
        for (int number = header.cdth_trk0; number <= header.cdth_trk1; ++number) {
            const auto entry = readEntry(number);
            const auto next = readEntry(number == header.cdth_trk1 ? CDROM_LEADOUT : number + 1);
            if (!entry || !next)
                return std::nullopt;
            const bool isData = entry->cdte_ctrl & CDROM_DATA_TRACK;
            tracks.push_back({number, isData, entry->cdte_addr.lba, next->cdte_addr.lba});
        }
        return tracks;
    }

    std::optional<std::size_t> readAudio(int firstSector, std::span<std::uint8_t> buffer) override
    {
        cdrom_read_audio request = {};
        request.addr.lba = firstSector;
        request.addr_format = CDROM_LBA;
        request.nframes = int(buffer.size() / kCdSectorSize);
        request.buf = buffer.data();
        if (::ioctl(m_descriptor, CDROMREADAUDIO, &request) != 0)
            return std::nullopt;
        return std::size_t(request.nframes) * kCdSectorSize;
    }

private:
    std::optional<cdrom_tocentry> readEntry(int number) const
    {
        cdrom_tocentry entry = {};
        entry.cdte_track = std::uint8_t(number);
        entry.cdte_format = CDROM_LBA;
        if (::ioctl(m_descriptor, CDROMREADTOCENTRY, &entry) != 0)
            return std::nullopt;
        return entry;
    }

    int m_descriptor;
};

std::mutex virtualDrivesMutex;
std::map<std::string, VirtualCdDrive::Opener> virtualDrives;

std::vector<std::string> listSystemDrives()
{
    std::vector<std::string> drives;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/sys/block", error)) {
        const std::string name = entry.path().filename();
        if (name.starts_with("sr"))
            drives.push_back("/dev/" + name);
    }
    std::ranges::sort(drives);
    return drives;
}

VirtualCdDrive::Opener virtualDriveOpener(const std::string& path)
{
    const std::lock_guard lock(virtualDrivesMutex);
    const auto found = virtualDrives.find(path);
    return found == virtualDrives.end() ? nullptr : found->second;
}

} // namespace

std::vector<std::string> listCdDrives()
{
    std::vector<std::string> drives = listSystemDrives();
    const std::lock_guard lock(virtualDrivesMutex);
    for (const auto& [path, opener] : virtualDrives)
        drives.push_back(path);
    return drives;
}

std::optional<CdTrackLocation> parseCdTrackLocation(std::string_view location)
{
    constexpr std::string_view kPrefix = "/Track";
    const std::size_t name = location.rfind('/');
    if (name == location.npos || !location.substr(name).starts_with(kPrefix))
        return std::nullopt;

    CdTrackLocation parsed{std::string(location.substr(0, name))};
    if (std::ranges::count(listCdDrives(), parsed.drive) == 0)
        return std::nullopt;
    const std::string_view digits = location.substr(name + kPrefix.size(), 2);
    std::from_chars(digits.data(), digits.data() + digits.size(), parsed.track);
    return parsed;
}

std::unique_ptr<ICdDrive> openCdDrive(const std::string& path)
{
    if (const auto open = virtualDriveOpener(path))
        return open();
    if (std::ranges::count(listSystemDrives(), path) == 0)
        return nullptr;

    // Without O_NONBLOCK the kernel refuses a disc that has no data track.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    return descriptor < 0 ? nullptr : std::make_unique<SystemCdDrive>(descriptor);
}

VirtualCdDrive::VirtualCdDrive(std::string path, Opener open)
    : m_path(std::move(path))
{
    const std::lock_guard lock(virtualDrivesMutex);
    virtualDrives[m_path] = std::move(open);
}

VirtualCdDrive::~VirtualCdDrive()
{
    const std::lock_guard lock(virtualDrivesMutex);
    virtualDrives.erase(m_path);
}

} // namespace mediagraph
