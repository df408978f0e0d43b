#include "gantry/codec/files.h"

#include "gantry/resultcodes.h"
#include "gantry/wsp/codepages.h"

#include <QSaveFile>

#include <cerrno>
#include <filesystem>
#include <limits>
#include <memory>

#include <unistd.h>

namespace gantry {
namespace {

namespace fs = std::filesystem;

/// The permission bits count even for a privileged user: they say what the owner wants.
bool isWritable(const fs::path& path, fs::perms permissions)
{
    constexpr fs::perms kAnyWrite =
        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    return (permissions & kAnyWrite) != fs::perms::none && ::access(path.c_str(), W_OK) == 0;
}

/// Closes the stream and answers the system's error number, if anything did not reach the file.
int finish(std::FILE* stream)
{
    const bool written = !std::ferror(stream) && std::fflush(stream) == 0;
    const int error = written ? 0 : (errno ? errno : EIO);
    if (std::fclose(stream) != 0 && written)
        return errno;
    return error;
}

} // namespace

int readWholeFile(const char16_t* path, Octets& data, std::size_t spareRoom)
{
    const std::string name = toUtf8(path);
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(name.c_str(), "rbe"),
                                                               std::fclose);
    if (!file)
        return kCannotOpenFile;

    std::error_code error;
    const std::uintmax_t size = fs::file_size(name, error);
    if (error || size > std::uintmax_t(std::numeric_limits<int>::max()))
        return kCannotReadOrCreateFile;
    if (size == 0)
        return kEmptyFile;

    data.reserve(size + spareRoom);
    data.resize(size);
    data.resize(std::fread(data.data(), 1, size, file.get()));
    return data.empty() ? kCannotReadOrCreateFile : kOk;
}

int replaceFile(const char16_t* path, const std::function<int(std::FILE*)>& write)
{
    std::error_code error;
    const fs::path target = fs::weakly_canonical(toUtf8(path), error);
    const fs::file_status earlier = fs::status(target, error);
    if (target.empty() || (fs::exists(earlier) && !fs::is_regular_file(earlier)))
        return kCannotReadOrCreateFile;
    if (fs::exists(earlier) && !isWritable(target, earlier.permissions()))
        return kFileNotWritable;

    QSaveFile file(QString::fromStdString(target));
    std::FILE* stream =
        file.open(QIODevice::WriteOnly) ? ::fdopen(::dup(file.handle()), "wb") : nullptr;
    if (!stream)
        return kCannotReadOrCreateFile;

    const int result = write(stream);
    if (const int streamError = finish(stream))
        return streamError;
    if (result != kOk)
        return result;
    return file.commit() ? kOk : kCannotReadOrCreateFile;
}

int writeOctets(std::FILE* stream, OctetView octets)
{
    if (!stream || octets.empty())
        return 0;
    return int(std::fwrite(octets.data(), 1, octets.size(), stream));
}

} // namespace gantry
