#pragma once

#include "mediafilters/av/attachments.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <filesystem>

namespace mediafilters {

/// Writes one file, in the container that its extension stands for.
class Muxer
{
public:
    /// Creates the file, or empties it. kUnknownFileType for an extension without a container.
    static Status create(const std::filesystem::path& file, std::unique_ptr<Muxer>& muxer);
    ~Muxer();

    bool canHold(AVCodecID codec) const;

    /// Gives the stream's index. All streams are added before start().
    int addStream(const Coding& coding);
    /// An MP4 file gets its index first, with at least `freeSpace` bytes of room for tags in it.
    Status start(std::uint32_t freeSpace);
    /// The packet is stamped in graph time; `origin` becomes time 0 of the file.
    Status write(int stream, const AVPacket& packet, Time origin);

    /// Completes and closes the file.
    Status finish();

    struct Container;

private:
    std::filesystem::path m_file;
    const Container* m_container = nullptr;
    AVFormatContext* m_context = nullptr;
    bool m_leavesRoom = false;
};

} // namespace mediafilters
