#include "mediafilters/av/userdatabox.h"

#include <fstream>
#include <optional>

namespace mediafilters {
namespace {

constexpr std::streamoff kHeaderSize = 8;
constexpr std::streamoff kTypeOffset = 4;

struct Box
{
    std::streamoff start;
    std::streamoff end;
};

std::optional<Box> findBox(std::fstream& file, std::string_view type, Box within)
{
    char header[kHeaderSize];
    for (std::streamoff at = within.start; at < within.end;) {
        if (!file.seekg(at).read(header, kHeaderSize))
            break;
        std::streamoff size = 0;
        for (int i = 0; i < kTypeOffset; ++i)
            size = size << 8 | static_cast<unsigned char>(header[i]);
        if (size < kHeaderSize)
            break;
        if (std::string_view(header + kTypeOffset, type.size()) == type)
            return Box{at, at + size};
        at += size;
    }
    return std::nullopt;
}

} // namespace

bool blankUserDataBox(const std::filesystem::path& path)
{
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary | std::ios::ate);
    const auto movie = findBox(file, "moov", {0, file.tellg()});
    if (!movie)
        return false;
    const auto userData = findBox(file, "udta", {movie->start + kHeaderSize, movie->end});
    if (!userData)
        return false;

    std::string blank = "free";
    blank.resize(std::size_t(userData->end - userData->start - kTypeOffset));
    file.seekp(userData->start + kTypeOffset).write(blank.data(), std::streamsize(blank.size()));
    return file.flush().good();
}

} // namespace mediafilters
